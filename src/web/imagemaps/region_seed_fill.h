// Clears the 4-connected region of non-zero pixels around a seed in the fitting's work mask, and
// measures the region's bounding box on the way. It runs on a stack of row segments, never
// recursing, and touches each pixel of the region a bounded number of times.

#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/geometry/rect.h"

namespace gvf {

class WindowedChannel;

class ImageMapSeedFillData {
 public:
  explicit ImageMapSeedFillData(WindowedChannel& channel) : channel_(&channel) {}
  virtual ~ImageMapSeedFillData() = default;

  // Clears the pixel and widens the bounds to take it in.
  void Visit(int32_t x, int32_t y);
  bool IsInside(int32_t x, int32_t y) const;
  // Nothing was found when left > right.
  bool FoundNothing() const { return left > right; }
  // Right and bottom inclusive.
  GRect GetBounds() const { return {left, top, right, bottom}; }

  int32_t left = std::numeric_limits<int32_t>::max();
  int32_t top = std::numeric_limits<int32_t>::max();
  int32_t right = std::numeric_limits<int32_t>::min();
  int32_t bottom = std::numeric_limits<int32_t>::min();

 private:
  WindowedChannel* channel_;
};

// `limit` has exclusive right and bottom edges; nothing outside it is touched.
void SeedFillRegion(GPoint seed, const GRect& limit, ImageMapSeedFillData& data);

namespace seed_fill_detail {

struct FillSegment {
  int32_t runLeft;
  int32_t runRight;
  int32_t parentLeftMinus1;
  int32_t parentRightPlus1;
  int32_t row;
  int32_t direction;
};

template <class Data>
class Filler {
 public:
  Filler(const GRect& limit, Data& data) : limit_(limit), data_(data) {}

  void Run(GPoint seed) {
    if (data_.IsInside(seed.x, seed.y)) data_.Visit(seed.x, seed.y);
    const int32_t left = ExtendLeft(seed.x - 1, seed.y, seed.x);
    int32_t right = seed.x;
    for (int32_t x = seed.x + 1; x < limit_.right && data_.IsInside(x, seed.y); ++x) {
      data_.Visit(x, seed.y);
      right = x;
    }
    stack_.push_back({left, right, left, right, seed.y + 1, +1});
    stack_.push_back({left, right, left, right, seed.y - 1, -1});
    while (!stack_.empty()) {
      const FillSegment segment = stack_.back();
      stack_.pop_back();
      Explore(segment);
    }
  }

 private:
  // Visits the inside pixels from `x` leftward to the first outside one; answers the leftmost
  // visited x, or `none` when there was none.
  int32_t ExtendLeft(int32_t x, int32_t y, int32_t none) {
    int32_t leftmost = none;
    for (; x >= limit_.left && data_.IsInside(x, y); --x) {
      data_.Visit(x, y);
      leftmost = x;
    }
    return leftmost;
  }

  void Explore(const FillSegment& s) {
    const int32_t y = s.row;
    if (y < limit_.top || y >= limit_.bottom) return;
    bool inRun =
        s.runLeft >= limit_.left && s.runRight < limit_.right && data_.IsInside(s.runLeft, y);
    int32_t runStart = s.runLeft;
    if (inRun) {
      data_.Visit(s.runLeft, y);
      runStart = ExtendLeft(s.runLeft - 1, y, s.runLeft);
    }
    int32_t x = s.runLeft + 1;
    for (; x < limit_.right; ++x) {
      const bool inside = data_.IsInside(x, y);
      if (inRun) {
        if (inside) {
          data_.Visit(x, y);
        } else {
          PushRun(s, runStart, x - 1);
          inRun = false;
        }
      } else if (x > s.runRight) {
        break;
      } else if (inside) {
        data_.Visit(x, y);
        inRun = true;
        runStart = x;
      }
    }
    if (inRun) PushRun(s, runStart, x - 1);
  }

  void PushRun(const FillSegment& s, int32_t start, int32_t end) {
    const int32_t d = s.direction;
    stack_.push_back({start, end, start - 1, end + 1, s.row + d, d});
    if (end > s.parentRightPlus1) {
      stack_.push_back({s.parentRightPlus1 + 1, end, start - 1, end + 1, s.row - d, -d});
    }
    if (start < s.parentLeftMinus1) {
      stack_.push_back({start, s.parentLeftMinus1 - 1, start - 1, end + 1, s.row - d, -d});
    }
  }

  const GRect& limit_;
  Data& data_;
  std::vector<FillSegment> stack_;
};

}  // namespace seed_fill_detail

// The same walk over any data that answers IsInside and Visit for the pixels of `limit`; Visit
// must make the pixel answer false from then on.
template <class Data>
void SeedFill(GPoint seed, const GRect& limit, Data& data) {
  seed_fill_detail::Filler<Data>(limit, data).Run(seed);
}

}  // namespace gvf
