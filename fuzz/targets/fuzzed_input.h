// An input read as a series of choices and numbers, for the targets that build their parameters
// from it. Past its end every number is 0, so that a short input still makes a whole set of them.
// Numbers are big-endian, as the mutator plants them.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry/rect.h"
#include "fuzz/targets/targets.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf::fuzz {

class FuzzedInput {
 public:
  explicit FuzzedInput(Input input) : rest_(input) {}

  bool Empty() const { return rest_.empty(); }

  uint8_t Byte() { return static_cast<uint8_t>(Number(1)); }
  bool Flag() { return (Byte() & 1) != 0; }
  int32_t Integer() { return static_cast<int32_t>(static_cast<uint32_t>(Number(4))); }
  double Real() { return std::bit_cast<double>(Number(8)); }
  // One of `count` choices; `count` must not be 0.
  size_t Choice(size_t count) { return Byte() % count; }
  template <class T, size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Choice(N)];
  }

 private:
  uint64_t Number(size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      value <<= 8;
      if (!rest_.empty()) {
        value |= rest_.front();
        rest_ = rest_.subspan(1);
      }
    }
    return value;
  }

  Input rest_;
};

// Pixels with ramps and edges in every channel, so that any filter or resampling changes them;
// the transparency, when there is one, is a ramp too.
inline Teluvar::ImageTileArray PatternedTiles(const GRect& bounds, const Teluvar::ColorSpace* space,
                                              bool hasTransparency) {
  Teluvar::ImageTileArray tiles(bounds, space, 0, 255, hasTransparency);
  const int32_t width = bounds.Width();
  std::vector<uint8_t> plane(static_cast<size_t>(bounds.Area()));
  for (int channel = 0; channel <= tiles.GetColorChannelCount(); ++channel) {
    const bool transparency = channel == tiles.GetColorChannelCount();
    if (transparency && !hasTransparency) break;
    for (size_t i = 0; i < plane.size(); ++i) {
      const int32_t x = static_cast<int32_t>(i) % width;
      const int32_t y = static_cast<int32_t>(i) / width;
      plane[i] =
          static_cast<uint8_t>(transparency ? 40 + 9 * x : (x * 29 + y * 13) * (channel + 1));
    }
    tiles.ChannelAt(transparency ? kTransparencyIndex : channel)
        .WritePlane(bounds, plane.data(), width);
  }
  return tiles;
}

}  // namespace gvf::fuzz
