/*
 * Spreads mask samples by table noise, in place. DitherByNoise walks the block, hashes each
 * absolute position to a noise byte and hands sample, byte and strength to a rule, Dither8 or
 * Dither16, that does the arithmetic for its depth.
 */
#include "pixels/kernels/noise_dither.h"

#include "pixels/kernels/kernel_rows.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

constexpr uint32_t kHashMultiplier = 1103515245;
constexpr uint32_t kHashIncrement = 12345;
constexpr uint32_t kNoiseIndexMask = 0x3FFF;

// The cast to unsigned makes overflow wrap, so negative positions are valid too.
constexpr uint32_t HashOf(int32_t position) {
  return static_cast<uint32_t>(position) * kHashMultiplier + kHashIncrement;
}

// Divides by 255 without a division; the callers add 128 first to round. 255 * 255 + 128 = 65153
// gives 255.
constexpr uint32_t Reduce(uint32_t t) { return (t + (t >> 8)) >> 8; }

struct Dither8 {
  static uint8_t Apply(uint32_t v, uint32_t n, uint32_t strength) {
    if (v == 0 || v == kFull8) return static_cast<uint8_t>(v);
    // The result ranges over 0 to 2v in the lower half and 2v - 255 to 255 in the upper, so it
    // cannot leave the byte: v = 64 gives 0 to 128, v = 200 gives 145 to 255.
    const uint32_t spread =
        v < 128 ? Reduce(2 * v * n + 128) : kFull8 - Reduce(2 * (kFull8 - v) * n + 128);
    if (strength == kFull8) return static_cast<uint8_t>(spread);
    // Works on the unsigned distance, since spread - v may be negative. From 64 toward 128 at
    // strength 128 the change is 32, giving 96.
    const uint32_t change = Reduce((spread >= v ? spread - v : v - spread) * strength + 128);
    return static_cast<uint8_t>(spread >= v ? v + change : v - change);
  }
};

struct Dither16 {
  static uint16_t Apply(uint32_t v, uint32_t n, uint32_t strength) {
    if (v == 0 || v >= kFull16) return static_cast<uint16_t>(v);
    const uint32_t spread =
        v < kHalf16 ? (n * v * 2 + 127) / 255 : kFull16 - ((kFull16 - v) * n * 2 + 127) / 255;
    if (strength == kFull8) return static_cast<uint16_t>(spread);
    const uint32_t change = ((spread >= v ? spread - v : v - spread) * strength + 127) / 255;
    return static_cast<uint16_t>(spread >= v ? v + change : v - change);
  }
};

template <class Rule, class Sample>
void DitherByNoise(Sample* plane, int32_t firstRow, int32_t firstCol, int32_t rows, int32_t cols,
                   ptrdiff_t rowBytes, uint32_t seed, uint8_t strength) {
  if (strength == 0 || rows < 1 || cols < 1) return;
  const uint8_t* noise = GetNoiseTableBase();
  for (int32_t y = 0; y < rows; ++y) {
    Sample* row = RowOf(plane, y, rowBytes);
    const uint32_t rowHash = HashOf(firstRow + y) >> 3;
    for (int32_t x = 0; x < cols; ++x) {
      // The shift drops the hash's lowest bits, which repeat in short cycles: bit 0 merely
      // alternates. The mask keeps the index within 0 to 16383, so only the low 14 bits of the
      // seed count.
      const uint32_t n = noise[((HashOf(firstCol + x) >> 3) ^ rowHash ^ seed) & kNoiseIndexMask];
      row[x] = Rule::Apply(row[x], n, strength);
    }
  }
}

}  // namespace

void DitherByNoise8(uint8_t* plane, int32_t firstRow, int32_t firstCol, int32_t rows, int32_t cols,
                    ptrdiff_t rowBytes, uint32_t seed, uint8_t strength) {
  DitherByNoise<Dither8>(plane, firstRow, firstCol, rows, cols, rowBytes, seed, strength);
}

void DitherByNoise16(uint16_t* plane, int32_t firstRow, int32_t firstCol, int32_t rows,
                     int32_t cols, ptrdiff_t rowBytes, uint32_t seed, uint8_t strength) {
  DitherByNoise<Dither16>(plane, firstRow, firstCol, rows, cols, rowBytes, seed, strength);
}

}  // namespace gvf::kernels
