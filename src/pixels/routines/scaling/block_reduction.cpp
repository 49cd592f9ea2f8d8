/*
 * Shrinks bitmaps and byte planes by averaging square blocks into 8-bit, 16-bit or float samples.
 * SumBlock adds up what an accessor from BytesAt or Weighted returns over a block, and MeanOfBytes
 * or WeightedMean turns the sum into one sample; bitmaps take their sums from SumBitPlane instead.
 * ReduceOpaque writes through a running pointer, while the other reductions hand GeneratePlane a
 * lambda that computes the sample at (y, x).
 */
#include "pixels/routines/scaling/block_reduction.h"

#include <algorithm>
#include <type_traits>

#include "foundation/math/multiples.h"
#include "pixels/routines/bit_access.h"
#include "pixels/routines/invariant_division.h"
#include "pixels/routines/planes/bit_planes.h"
#include "pixels/routines/scaling/reduction_loops.h"

namespace gvf::routines {
namespace {

constexpr int32_t kBlockSide = 4;

// The mean of `count` bytes as a sample of any depth.
template <class To>
To MeanOfBytes(uint64_t sum, uint64_t count) {
  if constexpr (std::is_same_v<To, float>) {
    return static_cast<float>(sum / (255.0 * count));
  } else {
    // Scaling and dividing in one step rounds only once. For 16-bit output, eight bytes of 255
    // among 16 give (2040 * 32768 + 2040) / 4080 = 16384. The count must not be 0.
    return (sum * SampleTraits<To>::kFull + kFull8 * count / 2) / (kFull8 * count);
  }
}

// The sum of valueAt(row, col) over block (y, x).
template <class ValueAt>
uint64_t SumBlock(int32_t y, int32_t x, int32_t side, ValueAt valueAt) {
  // Weighted sums at factor 255 reach 255^4, just under 2^32, and are then multiplied by steps, so
  // 32 bits would not do.
  uint64_t sum = 0;
  for (int32_t row = y * side; row < (y + 1) * side; ++row) {
    for (int32_t col = x * side; col < (x + 1) * side; ++col) sum += valueAt(row, col);
  }
  return sum;
}

// An integer mean is rounded to `steps` parts of an 8-bit level before it takes its depth.
template <class To>
To WeightedMean(uint64_t sum, uint64_t weight, uint32_t steps) {
  if (weight == 0) return 0;
  if constexpr (std::is_same_v<To, float>) {
    return MeanOfBytes<To>(sum, weight);
  } else {
    // With sum 302 and weight 3, 16 steps give 4833 / 3 = 1611, or 100.69 levels, which is 12939
    // in 16 bits; a single step gives level 101 and 12979.
    return MeanOfBytes<To>((steps * sum + weight / 2) / weight, steps);
  }
}

auto BytesAt(const ConstPlaneDescriptor& plane, int32_t offset = 0) {
  // The lambda holds a reference to the descriptor, which must therefore outlive it. The offset
  // counts bytes from the start of the pixel.
  return
      [&plane, offset](int32_t y, int32_t x) { return (&plane.At<const uint8_t>(y, x))[offset]; };
}

template <class ValueAt, class WeightAt>
auto Weighted(ValueAt valueAt, WeightAt weightAt) {
  return [=](int32_t y, int32_t x) { return valueAt(y, x) * weightAt(y, x); };
}

}  // namespace

template <class To>
void ReduceBitmap4(const ConstBitmapDescriptor& src, const PlaneDescriptor& dst) {
  if (src.colBits == 0) {
    return FillDescribedPlane<To>(dst, BitAt(src.data, 0) ? 0 : SampleTraits<To>::kFull);
  }
  const auto blocksIn = [](int32_t extent) { return CeilDivide(extent, kBlockSide); };
  GeneratePlane<To>(dst, blocksIn(src.rows), blocksIn(src.cols), [&](int32_t y, int32_t x) {
    // Ten columns make three blocks, the last only 2 wide. The mean divides by the bits really
    // covered, so a cut-off block keeps its true gray.
    const int32_t rows = std::min(kBlockSide, src.rows - y * kBlockSide);
    const int32_t cols = std::min(kBlockSide, src.cols - x * kBlockSide);
    const uint32_t sum = SumBitPlane(src.Row(y * kBlockSide), rows, cols, src.rowBytes,
                                     src.bitOffset + x * kBlockSide);
    return MeanOfBytes<To>(sum, rows * cols);
  });
}
// The header only declares the template, so each depth that its aliases name has to be
// instantiated here or it will not link.
template decltype(ReduceBitmap4<uint8_t>) ReduceBitmap4<uint8_t>;
template decltype(ReduceBitmap4<uint16_t>) ReduceBitmap4<uint16_t>;
template decltype(ReduceBitmap4<float>) ReduceBitmap4<float>;

void ReduceBitmapToGray8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                         int32_t srcBitOffset, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                         int16_t factor) {
  const uint32_t area = factor * factor;
  // Every block here has the full area, so one precomputed divisor serves them all.
  const DivisionMagic magic = ComputeDivisionMagic(area);
  GeneratePlane<uint8_t>({dst, rows, dstRowBytes, cols, 1}, rows, cols, [&](int32_t y, int32_t x) {
    const uint32_t sum = SumBitPlane(RowAt(src, y * factor, srcRowBytes), factor, factor,
                                     srcRowBytes, srcBitOffset + x * factor);
    return magic.Divide(sum + area / 2);
  });
}

template <int kPixelBytes, class To>
void ReduceOpaque(const ConstPlaneDescriptor& src, To* out) {
  for (int32_t y = 0; y < src.rows / kBlockSide; ++y) {
    for (int32_t x = 0; x < src.cols / kBlockSide; ++x, out += kPixelBytes) {
      const uint64_t weight = SumBlock(y, x, kBlockSide, BytesAt(src));
      out[0] = MeanOfBytes<To>(weight, kBlockSide * kBlockSide);
      for (int channel = 1; channel < kPixelBytes; ++channel) {
        const uint64_t sum =
            SumBlock(y, x, kBlockSide, Weighted(BytesAt(src, channel), BytesAt(src)));
        // The test is on the rounded opacity, not the weight: at 8 bits a weight of 7 gives (7 *
        // 255 + 2040) / 4080 = 0, so the channels become 0 too. The single step rounds channels to
        // whole 8-bit levels even in 16-bit output.
        out[channel] = out[0] == 0 ? 0 : WeightedMean<To>(sum, weight, 1);
      }
    }
  }
}
template decltype(ReduceOpaque<4, uint8_t>) ReduceOpaque<4, uint8_t>;
template decltype(ReduceOpaque<4, uint16_t>) ReduceOpaque<4, uint16_t>;
template decltype(ReduceOpaque<4, float>) ReduceOpaque<4, float>;
template decltype(ReduceOpaque<5, uint8_t>) ReduceOpaque<5, uint8_t>;
template decltype(ReduceOpaque<5, uint16_t>) ReduceOpaque<5, uint16_t>;
template decltype(ReduceOpaque<5, float>) ReduceOpaque<5, float>;

template <class To>
void ReduceBlocks(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst, uint8_t factor) {
  // The mean would divide by 0, so the destination is left untouched.
  if (factor == 0) return;
  GeneratePlane<To>(dst, dst.rows, dst.cols, [&](int32_t y, int32_t x) {
    return MeanOfBytes<To>(SumBlock(y, x, factor, BytesAt(src)), factor * factor);
  });
}
template decltype(ReduceBlocks<uint8_t>) ReduceBlocks<uint8_t>;
template decltype(ReduceBlocks<uint16_t>) ReduceBlocks<uint16_t>;
template decltype(ReduceBlocks<float>) ReduceBlocks<float>;

template <class To>
void ReduceBlocksWeighted(const ConstPlaneDescriptor& src, const ConstPlaneDescriptor& weights,
                          const PlaneDescriptor& dst, uint8_t factor) {
  // At factor 1 a sample of weight 0 thus keeps its value, whereas larger factors turn a block
  // without weight into 0.
  if (factor <= 1) return ReduceBlocks<To>(src, dst, factor);
  // With one step the second division in WeightedMean is exact, so 8-bit results are rounded once.
  // More steps keep a fraction of a level for 16-bit output; float output ignores them.
  const uint32_t steps = std::is_same_v<To, uint8_t> ? 1 : factor == kBlockSide ? 256 : 16;
  GeneratePlane<To>(dst, dst.rows, dst.cols, [&](int32_t y, int32_t x) {
    return WeightedMean<To>(SumBlock(y, x, factor, Weighted(BytesAt(src), BytesAt(weights))),
                            SumBlock(y, x, factor, BytesAt(weights)), steps);
  });
}
template decltype(ReduceBlocksWeighted<uint8_t>) ReduceBlocksWeighted<uint8_t>;
template decltype(ReduceBlocksWeighted<uint16_t>) ReduceBlocksWeighted<uint16_t>;
template decltype(ReduceBlocksWeighted<float>) ReduceBlocksWeighted<float>;

}  // namespace gvf::routines
