/*
 * Passes progress values up a chain of scopes and limits how often each scope reports them.
 * SetProgress maps a scope's 0 to 1 onto its part of the parent and goes on upward even when the
 * scope itself has nothing due. The free functions work on the current GVProgressScope: a caller
 * pushes a range, does its work and pops the range, which moves progress to the range's end.
 * Pushes and pops must therefore come in pairs.
 */
#include "foundation/progress/progress_scope.h"

#include <algorithm>

#include "platform/clock.h"

namespace gvf {
namespace {

constexpr double kReportRise = 0.1;
constexpr uint32_t kReportTicks = 30;
constexpr uint32_t kPulseTicks = 6;
constexpr double kSmallestStep = 0.0001;

GVProgressScope* currentScope = nullptr;
bool isReporting = false;
bool (*tickGate)() = nullptr;

// A difference, so that reports go on when the tick count has wrapped.
bool HavePassed(uint32_t ticks, uint32_t since) { return GetTicks() - since > ticks; }

void PushShare(int64_t count, int64_t remaining) {
  const double share =
      remaining == 0 ? 1.0 : static_cast<double>(count) / static_cast<double>(remaining);
  // The floor keeps a zero or negative share from making an empty range; a share above 1 is capped
  // in PushRange.
  PushProgressRange(std::max(share, kSmallestStep));
}

}  // namespace

// Three ticks for every 50 platform counts: 1000 counts give 60.
uint32_t GetTicks() { return platform::TickCount() * 3 / 50; }

LProgressScope::LProgressScope(LProgressScope* parent, double end)
    : LProgressScope(parent, end, Quellmark::StringKey()) {}

LProgressScope::LProgressScope(LProgressScope* parent, double end,
                               const Quellmark::StringKey& caption) {
  LProgressScope::SetRange(parent, 0.0, end);
  SetCaption(caption);
}

void LProgressScope::SetRange(LProgressScope* parent, double begin, double end) {
  parent_ = parent;
  parentIndeterminate_ = parent && parent->IsIndeterminate();
  begin_ = parent ? begin : 0.0;
  end_ = parent ? end : 1.0;
  // A begin of 0 means where the parent stands now. With the parent at 0.4 and an end of 0.6, a
  // value of 0.5 here becomes 0.4 + 0.2 * 0.5 = 0.5 there.
  if (parent && begin == 0.0 && !parentIndeterminate_) begin_ = parent->current_;
}

// SetProgress stores a value only when it is due, so small rises add up: from 0, steps of 0.04 are
// reported at 0.12. An ordinary fall waits for the 30 ticks.
bool LProgressScope::IsDue(double value) const {
  return (value == kIndeterminate) != IsIndeterminate() || value - current_ > kReportRise ||
         (value == 1.0 && current_ < 1.0) || HavePassed(kReportTicks, lastReportTick_);
}

void LProgressScope::SetProgress(double value) {
  if (IsDue(value)) {
    current_ = value;
    ReportNow();
  }
  if (!parent_) return;
  if (IsIndeterminate()) {
    parent_->SetProgress(kIndeterminate);
  } else if (parentIndeterminate_) {
    // A number would end the parent's indeterminate state, so it is only told that work goes on.
    parent_->PulseIndeterminate();
  } else {
    parent_->SetProgress(begin_ + (end_ - begin_) * value);
  }
}

void LProgressScope::ReportNow() {
  BroadcastMessageUnguarded(kProgressMessage, this);
  // Taken after the broadcast, so the time that listeners spend does not count towards the next
  // report.
  lastReportTick_ = GetTicks();
}

void LProgressScope::PulseIndeterminate() {
  for (LProgressScope* scope = this; scope && scope->IsIndeterminate(); scope = scope->parent_) {
    if (HavePassed(kPulseTicks, scope->lastReportTick_)) scope->ReportNow();
  }
}

void LProgressScope::SetCaption(const Quellmark::StringKey& caption) {
  if (caption != caption_) {
    caption_ = caption;
    BroadcastMessageUnguarded(kCaptionMessage, this);
  }
  // Offered even when the caption is unchanged here, since the parent may show another one.
  if (parent_) parent_->SetCaptionIfShared(caption);
}

void LProgressScope::SetCaptionIfShared(const Quellmark::StringKey& caption) {
  if (takesChildCaptions_) SetCaption(caption);
}

void LProgressScope::SetStartTick(uint32_t tick) { startTick_ = tick == kNow ? GetTicks() : tick; }

uint32_t LProgressScope::ElapsedTicks() const { return GetTicks() - startTick_; }

void LProgressScope::Restart(const Quellmark::StringKey& caption) {
  SetStartTick();
  SetCaption(caption);
}

bool LProgressScope::IsActive() const { return active_ && (!parent_ || parent_->IsActive()); }

GVProgressScope::GVProgressScope(LProgressScope* parent, double end) : LProgressScope(parent, end) {
  currentScope = this;
}

GVProgressScope::~GVProgressScope() { currentScope = nullptr; }

void GVProgressScope::PushRange(double fraction) {
  if (depth_ + 1 < kLevels) {
    const double current = GetProgress();
    // With progress at 0.2, an end of 1.0 and a fraction of 0.25, the new end is 0.2 + 0.8 * 0.25
    // = 0.4.
    ends_[depth_ + 1] = std::min(current + (ends_[depth_] - current) * fraction, 1.0);
  }
  // Counted even past the last level, so that each pop still meets its own push.
  ++depth_;
}

void GVProgressScope::PopRange() {
  if (depth_ == 0) return;
  // A level too deep to have an end leaves progress where it is.
  const double end = depth_ < kLevels ? ends_[depth_] : GetProgress();
  --depth_;
  Report(end);
}

void GVProgressScope::Report(double value) {
  // A listener that reports progress during a report would recurse; its value is dropped.
  if (isReporting) return;
  const StValueChange reporting(isReporting, true);
  SetProgress(value);
}

bool HasProgressScope() { return currentScope != nullptr; }

void SetProgressCaption(const Quellmark::StringKey& caption) {
  if (currentScope) currentScope->SetCaption(caption);
}

void PushProgressRange(double fraction) {
  if (currentScope) currentScope->PushRange(fraction);
}

void PushProgressRest() { PushProgressRange(1.0); }

void PopProgressRange() {
  if (currentScope) currentScope->PopRange();
}

void PushProgressFraction(int32_t start, int32_t end) {
  // The fraction is of what is left: from 0 to 4, successive starts take 1/4, 1/3, 1/2 and 1 of
  // the rest, which makes equal quarters. Subtracting in double cannot overflow.
  PushProgressRange(start == end ? 1.0 : 1.0 / (static_cast<double>(end) - start));
}

void PushProgressStep(int32_t count, int32_t& done, int32_t total) {
  PushShare(count, int64_t{total} - done);
  done = static_cast<int32_t>(int64_t{done} + count);
}

void PushProgressColumns(const VRect& piece, int32_t& done, int32_t total) {
  PushProgressStep(piece.Width(), done, total);
}

void PushProgressRows(const VRect& piece, int32_t& done, int32_t total) {
  PushProgressStep(piece.Height(), done, total);
}

void PushProgressArea(const VRect& piece, int64_t& done, int64_t total) {
  // Widened before multiplying, so that a large area does not overflow int32_t.
  const int64_t area = int64_t{piece.Height()} * piece.Width();
  PushShare(area, total - done);
  done += area;
}

bool TickProgress() {
  // A gate that refuses stops the report as well, and is the one cause of a false result.
  if (tickGate && !tickGate()) return false;
  if (currentScope) currentScope->ReportCurrent();
  return true;
}

void SetTickGate(bool (*gate)()) { tickGate = gate; }

}  // namespace gvf
