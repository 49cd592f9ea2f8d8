#pragma once

#include <cstdint>

#include "foundation/broadcast/broadcaster.h"
#include "foundation/errors/exceptions.h"

namespace gvf {

// Cancels at every report from the one numbered `cancelAt` on, counting from 0. Add it to a
// progress scope to stop the work at that report; with kNever it only counts them. The scope's end
// is no report.
struct Canceller final : SListener {
  static constexpr int32_t kNever = INT32_MAX;

  void ListenToMessage(MessageID message, void*) override {
    if (message != kBroadcasterDied && heard++ >= cancelAt) ThrowCancel();
  }
  int32_t cancelAt = 0;
  int32_t heard = 0;
};

}  // namespace gvf
