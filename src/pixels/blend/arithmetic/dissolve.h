#pragma once

#include <cstdint>

#include "pixels/routines/environment/noise.h"

namespace gvf::blend {

// Decides which pixels of one image row the dissolve mode takes from the source. The answer depends
// only on the position and the weight, so an image dissolves alike however it is cut into tiles.
// Coordinates wrap; a negative one is simply a large one.
class DissolveRow {
 public:
  explicit DissolveRow(uint32_t y) : rowHash_((y * 413293 + 12345) >> 3) {}

  uint32_t NoiseIndex(uint32_t x) const {
    return (((rowHash_ ^ x) * 20077 + 12345) >> 3) % kNoiseTableSize;
  }

  bool TakesSource(uint32_t x, uint8_t weight) const {
    return (weight != 0) & (noise_[NoiseIndex(x)] <= weight);
  }

 private:
  uint32_t rowHash_;
  const uint8_t* noise_ = GetNoiseTableBase();
};

}  // namespace gvf::blend
