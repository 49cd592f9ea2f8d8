// How far long work has come. A listener stops the work by throwing from a report.

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/broadcast/broadcaster.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/geometry/rect.h"
#include "foundation/text/string_key.h"

namespace gvf {

// Sixtieths of a second; wraps.
uint32_t GetTicks();

// Maps its own 0..1 onto a slice of its parent, which must outlive it. Reports are throttled, so
// tight loops may set the progress freely.
class LProgressScope : public SBroadcaster {
 public:
  // The data of both messages is the scope.
  static constexpr MessageID kProgressMessage = FourCC("pscp");
  static constexpr MessageID kCaptionMessage = FourCC("pcap");

  static constexpr double kIndeterminate = -1.0;
  static constexpr uint32_t kNow = 0xDEADBEEF;

  // The slice runs from the parent's last reported value to `end`.
  LProgressScope() : LProgressScope(nullptr) {}
  explicit LProgressScope(LProgressScope* parent, double end = 1.0);
  LProgressScope(LProgressScope* parent, double end, const Quellmark::StringKey& caption);

  // A `begin` of 0 stands for the parent's last reported value.
  virtual void SetRange(LProgressScope* parent, double begin, double end);

  // Reports after a rise of over a tenth, after half a second, at the end, and on a switch to or
  // from kIndeterminate. The parent is told in any case.
  virtual void SetProgress(double value);
  void ReportNow();

  // The last reported value.
  double GetProgress() const { return current_; }
  bool IsIndeterminate() const { return current_ == kIndeterminate; }

  // The caption passes up through the ancestors that take their children's captions.
  void SetCaption(const Quellmark::StringKey& caption);
  void SetCaptionIfShared(const Quellmark::StringKey& caption);
  const Quellmark::StringKey& GetCaption() const { return caption_; }
  void SetTakesChildCaptions(bool takes) { takesChildCaptions_ = takes; }

  void SetStartTick(uint32_t tick = kNow);
  uint32_t ElapsedTicks() const;
  void Restart(const Quellmark::StringKey& caption);

  // A scope is active only if all its ancestors are.
  void SetActive(bool active) { active_ = active; }
  bool IsActive() const;

 private:
  bool IsDue(double value) const;
  void PulseIndeterminate();

  LProgressScope* parent_ = nullptr;
  double current_ = 0.0;
  double begin_ = 0.0;
  double end_ = 1.0;
  bool parentIndeterminate_ = false;
  Quellmark::StringKey caption_;
  bool takesChildCaptions_ = false;
  uint32_t startTick_ = GetTicks();
  uint32_t lastReportTick_ = 0;
  bool active_ = true;
};

// Calls `step(index, scope)` for each of `count` indexes, with a scope over an equal share each.
template <class Step>
void ForEachInSubScope(LProgressScope& progress, size_t count, Step step) {
  for (size_t index = 0; index < count; ++index) {
    LProgressScope scope(&progress, static_cast<double>(index + 1) / static_cast<double>(count));
    step(index, scope);
  }
}

// The current scope, through which kernels report with the free functions below. When it ends there
// is no current scope, even if there was one before it.
class GVProgressScope : public LProgressScope {
 public:
  explicit GVProgressScope(LProgressScope* parent, double end = 1.0);
  ~GVProgressScope() override;

  // Opens a sub-range over this fraction of what remains of the enclosing one. Beyond 19 levels
  // they are only counted.
  void PushRange(double fraction);

  // Moves the progress to the sub-range's end.
  void PopRange();
  int32_t GetDepth() const { return depth_; }

  // Ignored when called from within a report.
  void Report(double value);
  void ReportCurrent() { Report(GetProgress()); }

 private:
  static constexpr int32_t kLevels = 20;

  std::array<double, kLevels> ends_ = {1.0};
  int32_t depth_ = 0;
};

// Without a current scope these only keep `done` up to date.
bool HasProgressScope();
void PushProgressRange(double fraction);
void PushProgressRest();
void PopProgressRange();

// One step of a loop that has `end - start` to go.
void PushProgressFraction(int32_t start, int32_t end);

// The next `count` of `total` units, of which `done` are behind; adds them to `done`.
void PushProgressStep(int32_t count, int32_t& done, int32_t total);
void PushProgressColumns(const VRect& piece, int32_t& done, int32_t total);
void PushProgressRows(const VRect& piece, int32_t& done, int32_t total);
void PushProgressArea(const VRect& piece, int64_t& done, int64_t total);

// Walks `area` from the top in bands of `bandRows` rows, each a share of the progress by its rows,
// with a chance to cancel before each.
template <class Visit>
void ForEachBandOfRows(const VRect& area, int32_t bandRows, Visit visit);

// Captions the current scope, if there is one.
void SetProgressCaption(const Quellmark::StringKey& caption);

// Gives the listeners a chance to cancel, if the gate agrees. Answers what the gate did.
bool TickProgress();

// Null restores the default, which always agrees.
void SetTickGate(bool (*gate)());

template <class Visit>
void ForEachBandOfRows(const VRect& area, int32_t bandRows, Visit visit) {
  int32_t done = 0;
  for (int64_t top = area.top; top < area.bottom; top += bandRows) {
    const VRect band(static_cast<int32_t>(top), area.left,
                     static_cast<int32_t>(std::min<int64_t>(area.bottom, top + bandRows)),
                     area.right);
    TickProgress();
    PushProgressRows(band, done, area.Height());
    visit(band);
    PopProgressRange();
  }
}

}  // namespace gvf
