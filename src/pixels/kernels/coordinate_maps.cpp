/*
 * Resamples pixels by looking up a source position worked out beforehand for each destination
 * sample. The exported functions only fix the sample type, edge rule and coordinate type, then
 * hand over to one of two loop templates. These turn each coordinate into a whole index and a
 * fraction, form a byte offset into the source, and mix in the next sample along a mapped axis
 * when the fraction is not 0. Range check and mixing depend on each other: the last index of a
 * range comes out with fraction 0, so its neighbour outside the range is not read.
 */
#include "pixels/kernels/coordinate_maps.h"

#include <algorithm>
#include <optional>

namespace gvf::kernels {
namespace {

constexpr int64_t kInterpolatedBias = 128;  // half a step of the 8-bit fraction
constexpr int64_t kNearestBias = 32768;     // half a sample

// A source position along one axis: index k from the first of the range, fraction f in 1/256.
struct AxisPosition {
  int32_t k;
  int32_t f;
};

// Chosen at compile time; with kClamp, PositionOf returns a position for every coordinate.
enum class Edge { kClamp, kClip };

template <Edge kEdge, class Coord>
std::optional<AxisPosition> PositionOf(Coord coord, int32_t first, int32_t end, bool interpolate) {
  const int64_t bias = interpolate ? kInterpolatedBias : kNearestBias;
  int64_t y = static_cast<int64_t>(coord) - ((int64_t{first} << 16) + bias);
  // Unsigned coordinates are read modulo 2^32 as signed distances from first, so 0xFFFF0000 with
  // first 0 counts as -1.0 and falls below the range. Wrapping after the subtraction lets
  // coordinates from 32768.0 up work when first is close to them. A narrow coordinate can thus
  // reach at most index 32767 past first.
  if constexpr (!std::is_signed_v<Coord>) y = static_cast<int32_t>(static_cast<uint32_t>(y));
  // The limit is the exact start of the last index, in both modes. For a range of 4 it is 196608:
  // that value gives k = 3 and f = 0, and 196609 is already outside.
  const int64_t last = (int64_t{end} - first - 1) << 16;
  if (y < 0 || y > last) {
    if constexpr (kEdge == Edge::kClip) return std::nullopt;
    // An empty range makes last negative, and std::clamp needs its bounds in order, so the upper
    // bound is held at 0.
    y = std::clamp<int64_t>(y, 0, std::max<int64_t>(last, 0));
  }
  const AxisPosition position{static_cast<int32_t>(y >> 16), static_cast<int32_t>((y >> 8) & 255)};
  return interpolate ? position : AxisPosition{position.k, 0};
}

// a moved toward b by f / 255.
template <class Sample>
Sample Mix(int32_t a, int32_t b, int32_t f) {
  const int32_t e = b - a;
  if constexpr (sizeof(Sample) == 1) {
    // Divides by 255 with rounding, using shifts. For a = 10, b = 20, f = 128, t is 1408 and the
    // step (1408 + 5) >> 8 = 5, giving 15. The extra -1 makes falling steps mirror rising ones,
    // because >> rounds down: e = -1 with f = 128 gives t = -1 and a step of -1, where t = 0 would
    // give no step.
    const int32_t t = e * f - (e < 0 ? 1 : 0) + 128;
    return static_cast<Sample>((a + ((t + (t >> 8)) >> 8)) & 255);
  } else {
    // Division truncates toward zero, so 16-bit steps are not rounded: e = 10 with f = 200 moves
    // by 7, not 8.
    return static_cast<Sample>(a + e * f / 255);
  }
}

// Sample memory addressed in bytes, whatever the sample.
template <class Sample>
struct Samples {
  const Sample* base;
  Sample At(ptrdiff_t bytes) const {
    // There is no bounds check, and the offset must be a multiple of the sample size to keep the
    // read aligned; the loops pass their strides through Bytes for this.
    return *reinterpret_cast<const Sample*>(reinterpret_cast<const uint8_t*>(base) + bytes);
  }
};

template <class Sample>
ptrdiff_t Bytes(ptrdiff_t offset) {
  // Clears the low bit for 16-bit samples, so 7 becomes 6 and -7 becomes -8; 8-bit offsets pass
  // unchanged. Strides are rounded before they are multiplied by a row or column number.
  return offset & ~static_cast<ptrdiff_t>(sizeof(Sample) - 1);
}

template <class Sample, Edge kEdge, class Coord>
void CoordMap1D(const Coord* coords, const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                ptrdiff_t dstSampleBytes, int32_t first, int32_t end, uint16_t interpolate) {
  const Samples<Sample> source{src};
  const ptrdiff_t rowStep = Bytes<Sample>(srcRowBytes);
  for (int32_t r = 0; r < rows && cols > 0; ++r) {
    auto* out = reinterpret_cast<uint8_t*>(dst) + r * Bytes<Sample>(dstRowBytes);
    const ptrdiff_t column = r * Bytes<Sample>(colStep);
    // Coordinates are packed with no row stride. They advance in the loop header so that a skipped
    // sample still uses up its own.
    for (int32_t c = 0; c < cols; ++c, ++coords) {
      const auto position = PositionOf<kEdge>(*coords, first, end, interpolate != 0);
      if (!position) continue;
      // src points at source row 0, not at row first, so first is added back here.
      const ptrdiff_t at = (ptrdiff_t{first} + position->k) * rowStep + column;
      auto* samples = reinterpret_cast<Sample*>(out + c * Bytes<Sample>(dstSampleBytes));
      for (int32_t ch = 0; ch < channels; ++ch) {
        const ptrdiff_t here = at + ch * ptrdiff_t{sizeof(Sample)};
        const Sample a = source.At(here);
        samples[ch] = position->f == 0 ? a : Mix<Sample>(a, source.At(here + rowStep), position->f);
      }
    }
  }
}

// Like the one-axis loop, but both source indexes come from the coordinate pair, and a sample is
// skipped when either axis has no position.
template <class Sample, Edge kEdge, class Coord>
void CoordMap2D(const Coord* coords, const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                int32_t channels, ptrdiff_t srcSampleBytes, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t hFirst, int32_t hEnd,
                int32_t vFirst, int32_t vEnd, uint16_t interpolate) {
  const Samples<Sample> source{src};
  const ptrdiff_t rowStep = Bytes<Sample>(srcRowBytes);
  const ptrdiff_t sampleStep = Bytes<Sample>(srcSampleBytes);
  for (int32_t r = 0; r < rows && cols > 0; ++r) {
    auto* out = reinterpret_cast<uint8_t*>(dst) + r * Bytes<Sample>(dstRowBytes);
    for (int32_t c = 0; c < cols; ++c, coords += 2) {
      const auto h = PositionOf<kEdge>(coords[0], hFirst, hEnd, interpolate != 0);
      const auto v = PositionOf<kEdge>(coords[1], vFirst, vEnd, interpolate != 0);
      if (!h || !v) continue;
      const ptrdiff_t at =
          (ptrdiff_t{vFirst} + v->k) * rowStep + (ptrdiff_t{hFirst} + h->k) * sampleStep;
      auto* samples = reinterpret_cast<Sample*>(out + c * Bytes<Sample>(dstSampleBytes));
      for (int32_t ch = 0; ch < channels; ++ch) {
        const ptrdiff_t here = at + ch * ptrdiff_t{sizeof(Sample)};
        // Mixes vertically within one source column. The row below is read only for a non-zero
        // fraction, which keeps row vEnd untouched.
        const auto down = [&](ptrdiff_t p) {
          const Sample a = source.At(p);
          return v->f == 0 ? a : Mix<Sample>(a, source.At(p + rowStep), v->f);
        };
        const Sample left = down(here);
        // The horizontal mix works on two values already rounded to Sample, so swapping the axes
        // could change results. With 0 and 10 above 20 and 30 and both fractions 128, the columns
        // give 10 and 20, and the result is 15.
        samples[ch] = h->f == 0 ? left : Mix<Sample>(left, down(here + sampleStep), h->f);
      }
    }
  }
}

}  // namespace

// Clamping leaves no gaps: each of the rows * cols destination samples is written.
void CoordMap1D8(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                 int32_t cols, int32_t colStep, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                 ptrdiff_t dstSampleBytes, int32_t first, int32_t end, uint16_t interpolate) {
  CoordMap1D<uint8_t, Edge::kClamp>(coords, src, dst, rows, cols, 1, colStep, srcRowBytes,
                                    dstRowBytes, dstSampleBytes, first, end, interpolate);
}

void CoordMap1D8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                     int32_t cols, int32_t colStep, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                     ptrdiff_t dstSampleBytes, int32_t first, int32_t end, uint16_t interpolate) {
  CoordMap1D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, 1, colStep, srcRowBytes,
                                   dstRowBytes, dstSampleBytes, first, end, interpolate);
}

void CoordMap1DN8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                      int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first, int32_t end,
                      uint16_t interpolate) {
  CoordMap1D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, channels, colStep, srcRowBytes,
                                   dstRowBytes, dstSampleBytes, first, end, interpolate);
}

// Signed 64-bit coordinates skip the 32-bit wrap, so negative positions are taken as they are and
// indexes beyond 32767 past first can be reached.
void CoordMap1DWideN8Clip(const int64_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                          int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first,
                          int32_t end, uint16_t interpolate) {
  CoordMap1D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, channels, colStep, srcRowBytes,
                                   dstRowBytes, dstSampleBytes, first, end, interpolate);
}

void CoordMap1DWideN16Clip(const int64_t* coords, const uint16_t* src, uint16_t* dst, int32_t rows,
                           int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first,
                           int32_t end, uint16_t interpolate) {
  CoordMap1D<uint16_t, Edge::kClip>(coords, src, dst, rows, cols, channels, colStep, srcRowBytes,
                                    dstRowBytes, dstSampleBytes, first, end, interpolate);
}

// Each axis is pinned on its own, so a position outside both ranges takes a corner sample.
void CoordMap2D8(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                 int32_t cols, ptrdiff_t srcSampleBytes, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t hFirst, int32_t hEnd,
                 int32_t vFirst, int32_t vEnd, uint16_t interpolate) {
  CoordMap2D<uint8_t, Edge::kClamp>(coords, src, dst, rows, cols, 1, srcSampleBytes, srcRowBytes,
                                    dstRowBytes, dstSampleBytes, hFirst, hEnd, vFirst, vEnd,
                                    interpolate);
}

void CoordMap2D8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                     int32_t cols, ptrdiff_t srcSampleBytes, ptrdiff_t srcRowBytes,
                     ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t hFirst, int32_t hEnd,
                     int32_t vFirst, int32_t vEnd, uint16_t interpolate) {
  CoordMap2D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, 1, srcSampleBytes, srcRowBytes,
                                   dstRowBytes, dstSampleBytes, hFirst, hEnd, vFirst, vEnd,
                                   interpolate);
}

void CoordMap2DN8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                      int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                      int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                      uint16_t interpolate) {
  CoordMap2D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, channels, srcSampleBytes,
                                   srcRowBytes, dstRowBytes, dstSampleBytes, hFirst, hEnd, vFirst,
                                   vEnd, interpolate);
}

void CoordMap2DWideN8Clip(const int64_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                          int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                          int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                          uint16_t interpolate) {
  CoordMap2D<uint8_t, Edge::kClip>(coords, src, dst, rows, cols, channels, srcSampleBytes,
                                   srcRowBytes, dstRowBytes, dstSampleBytes, hFirst, hEnd, vFirst,
                                   vEnd, interpolate);
}

// Strides stay in bytes here too, although src and dst are uint16_t pointers; an odd stride loses
// its low bit.
void CoordMap2DWideN16Clip(const int64_t* coords, const uint16_t* src, uint16_t* dst, int32_t rows,
                           int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                           int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                           uint16_t interpolate) {
  CoordMap2D<uint16_t, Edge::kClip>(coords, src, dst, rows, cols, channels, srcSampleBytes,
                                    srcRowBytes, dstRowBytes, dstSampleBytes, hFirst, hEnd, vFirst,
                                    vEnd, interpolate);
}

}  // namespace gvf::kernels
