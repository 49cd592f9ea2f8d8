#include "web/imagemaps/outline_tracer.h"

#include <limits>

#include "web/imagemaps/windowed_channel.h"

namespace gvf {
namespace {

// Moves of the eight directions, clockwise from up; y grows downward.
constexpr GPoint kOffsets[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
// The pixel beside a candidate, on the walk's left, which must be outside.
constexpr GPoint kSides[8] = {{-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
// For each direction of the last move, the directions of the next move in the order tried.
constexpr int32_t kSearchOrder[8][8] = {{0, 7, 1, 2, 6, 5, 3, 4}, {1, 0, 2, 7, 3, 6, 4, 5},
                                        {2, 1, 3, 0, 4, 7, 5, 6}, {3, 2, 4, 1, 5, 0, 6, 7},
                                        {4, 3, 5, 2, 6, 1, 7, 0}, {5, 4, 6, 3, 7, 2, 0, 1},
                                        {6, 5, 7, 4, 0, 3, 1, 2}, {7, 6, 0, 5, 1, 4, 2, 3}};

// A trace gives up after this many calls for each pixel of the box it has covered.
constexpr int64_t kStepsPerArea = 10;
constexpr int32_t kStartCost = 8;
constexpr int32_t kNoCost = std::numeric_limits<int32_t>::max();

}  // namespace

COutlineTracer::COutlineTracer(WindowedChannel& channel, GPoint start)
    : channel_(&channel), start_(start), current_(start) {
  Reset();
}

void COutlineTracer::Reset() {
  current_ = start_;
  direction_ = 2;
  steps_ = 0;
  visited_ = {};
  for (int32_t d = 0; d < kDirections; ++d) {
    if (IsInside(start_ + kOffsets[d])) {
      direction_ = d;
      break;
    }
  }
  done_ = false;
}

bool COutlineTracer::IsInside(GPoint point) const {
  return channel_->GetBounds().ContainsPoint(point) && channel_->GetPixel(point) != 0;
}

bool COutlineTracer::IsBoundaryStep(GPoint candidate, int32_t direction) const {
  if (direction < 0 || direction >= kDirections) return false;
  return IsInside(candidate) && !IsInside(candidate + kSides[direction]);
}

bool COutlineTracer::Next(GPoint& out) {
  ++steps_;
  if (done_) return false;
  out = current_;
  const GRect pixel(current_.x, current_.y, current_.x + 1, current_.y + 1);
  visited_ = visited_ == GRect() ? pixel : (visited_ | pixel);
  const int64_t area = int64_t{visited_.bottom - visited_.top} * (visited_.right - visited_.left);
  if (steps_ >= kStepsPerArea * area) return false;
  Step();
  return true;
}

void COutlineTracer::Step() {
  int32_t best = kNoCost;
  const GPoint from = current_;
  for (int32_t i = 0; i < kDirections; ++i) {
    // Once a candidate is taken, the rest come from the row of its direction.
    const int32_t d = kSearchOrder[direction_][i];
    const GPoint candidate = from + kOffsets[d];
    if (!IsBoundaryStep(candidate, d)) continue;
    int32_t cost;
    if (candidate == start_) {
      cost = kStartCost;
    } else {
      const int32_t value = channel_->GetPixel(candidate);
      cost = value < 2 ? i : 16 * value + i - 16;
    }
    if (cost < best) {
      current_ = candidate;
      direction_ = d;
      best = cost;
    }
  }
  if (best == kNoCost || current_ == start_) {
    done_ = true;
    return;
  }
  channel_->SetPixel(current_, static_cast<uint8_t>(channel_->GetPixel(current_) + 1));
}

}  // namespace gvf
