#pragma once

// The arithmetic of the dithering paint kernels, and their access to the shared noise table.
//
// A kernel moves a sample toward a target by the product of the distance and a weight, rounded by a
// noise byte instead of to nearest, so that a flat weight leaves no banding. The noise of a sample
// is that of its place in the kernel source (its column and row there), or in the caller's buffer
// for the kernels that have no source; so a block painted in pieces is the block painted whole.

#include <climits>
#include <cstdint>

#include "pixels/routines/environment/noise.h"

namespace gvf::kernels {

// About a * w / 255, dithered by n: exactly a when w is 255, whatever n.
constexpr uint8_t DitheredProduct(uint32_t a, uint32_t w, uint32_t n) {
  const uint32_t x = a * w * 257;
  const uint32_t t = (x + (x >> 16) + 128) >> 8;
  return static_cast<uint8_t>((t + n) >> 8);
}

// d moved toward v by the dithered product of their distance and w.
constexpr uint8_t DitherToward(uint8_t d, uint8_t v, uint8_t w, uint8_t n) {
  return v >= d ? d + DitheredProduct(v - d, w, n) : d - DitheredProduct(d - v, w, n);
}

// s * w / 255, rounded to nearest, for bytes.
constexpr uint8_t ScaleByte(uint32_t s, uint32_t w) {
  const uint32_t y = s * w + 128;
  return static_cast<uint8_t>((y + (y >> 8)) >> 8);
}

// The noise of the samples of one row, by their place: sample i lies i columns on from `first`,
// and takes `kBytes` bytes of noise. Looks a run of the table up only when a sample leaves the
// last.
template <uint32_t kBytes = 1>
class NoiseRow {
 public:
  explicit NoiseRow(NoisePlace first) : first_(first) {}

  // The first of the bytes of sample i, for i >= 0.
  const uint8_t* At(int32_t i) {
    if (i < runFirst_ || i >= runEnd_) Seek(i);
    return run_ + kBytes * static_cast<uint32_t>(i - runFirst_);
  }

 private:
  void Seek(int32_t i) {
    const NoisePlace at = first_.Moved(i, 0);
    run_ = NoiseAt<kBytes>(at);
    runFirst_ = i;
    runEnd_ = i + NoiseRunLength<kBytes>(at, INT32_MAX - i);
  }

  NoisePlace first_;
  const uint8_t* run_ = nullptr;
  int32_t runFirst_ = 0;
  int32_t runEnd_ = 0;
};

}  // namespace gvf::kernels
