#include "web/imagemaps/region_seed_fill.h"

#include <algorithm>
#include <vector>

#include "web/imagemaps/windowed_channel.h"

namespace gvf {
namespace {

struct FillSegment {
  int32_t runLeft;
  int32_t runRight;
  int32_t parentLeftMinus1;
  int32_t parentRightPlus1;
  int32_t row;
  int32_t direction;
};

class SeedFill {
 public:
  SeedFill(const GRect& limit, ImageMapSeedFillData& data) : limit_(limit), data_(data) {}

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
  ImageMapSeedFillData& data_;
  std::vector<FillSegment> stack_;
};

}  // namespace

void ImageMapSeedFillData::Visit(int32_t x, int32_t y) {
  channel_->SetPixel({x, y}, 0);
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

bool ImageMapSeedFillData::IsInside(int32_t x, int32_t y) const {
  return channel_->GetPixel({x, y}) != 0;
}

void SeedFillRegion(GPoint seed, const GRect& limit, ImageMapSeedFillData& data) {
  SeedFill(limit, data).Run(seed);
}

}  // namespace gvf
