#pragma once

#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "host/sdk/host_calls.h"
#include "host/sdk/progress.h"

namespace gvf {

// The root of the progress scopes of a band read. It shows nothing, but ends the work with the
// host's cancel code and a CancelException once the user has cancelled.
class MyScope final : public LProgressScope {
 public:
  // Without a progress object nobody can cancel.
  explicit MyScope(IProgress* progress) : progress_(progress) {}

  void SetProgress(double) override { CheckCancel(); }

  void CheckCancel() const {
    if (!progress_ || !progress_->WasCancelled()) return;
    ErrorUtils::QVSetGlobalErrorCode(kHostUserCancelled);
    ThrowCancel();
  }

 private:
  IProgress* const progress_;
};

// Lets the user cancel in the middle of a band, which may take a long time to composite. The work
// ticks far too often for the host to be asked each time.
class StCancelAtTicks final : public GVProgressScope {
 public:
  explicit StCancelAtTicks(const MyScope& root) : GVProgressScope(nullptr), root_(root) {}

  void SetProgress(double) override {
    if (++ticks_ % kTicksPerQuestion == 0) root_.CheckCancel();
  }

 private:
  static constexpr uint32_t kTicksPerQuestion = 64;

  const MyScope& root_;
  uint32_t ticks_ = 0;
};

}  // namespace gvf
