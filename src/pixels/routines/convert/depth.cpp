/*
 * Converts planes between 8-bit, 16-bit and float samples. Plain narrowing rounds, block by block
 * through a small buffer; dithered narrowing adds a word of noise to each pixel and truncates. The
 * noise is found by the pixel's place in the picture, not by its place in the call, so a picture
 * may be converted in pieces and in any order. The strided entry takes the packed loops when both
 * column steps allow it and never dithers.
 */
#include "pixels/routines/convert/depth.h"

#include <array>
#include <type_traits>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/row_loops.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

// Goes through a buffer: were the loop to write where it reads, it would not be vectorised.
template <class From, class To>
void NarrowRounded(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes) {
  Vectorized([=] {
    constexpr ptrdiff_t kBufferSamples = 2048;
    To buffer[kBufferSamples];
    // Rows may be joined only if both planes are gapless, since one x runs through both.
    const Runs runs =
        RunsOf(rows, cols, IsGapless<From>(cols, srcRowBytes) && IsGapless<To>(cols, dstRowBytes));
    for (int32_t y = 0; y < runs.count; ++y) {
      // A block is read in full before it is written, and its narrower output ends before the next
      // block's source begins. From 16 to 8 bits in place, the second block reads bytes 4096..8191
      // and writes 2048..4095.
      for (ptrdiff_t x = 0; x < runs.length; x += kBufferSamples) {
        const From* in = RowAt(src, y, srcRowBytes) + x;
        const ptrdiff_t count = std::min(kBufferSamples, runs.length - x);
        for (ptrdiff_t i = 0; i < count; ++i)
          buffer[i] = ConvertSample<To>(LoadSample<From>(in + i));
        CopyBytes(buffer, RowAt(dst, y, dstRowBytes) + x, count * sizeof(To));
      }
    }
  });
}

// `noise` is a fraction of one output level, in 32768ths.
template <class To, class From>
To DitherSample(From value, int32_t noise) {
  if constexpr (std::is_same_v<From, float>) {
    // Pinned first, so that the noise cannot carry past the ends. In double, full scale plus
    // 32767/32768 still truncates to full scale; as a float, 32768 plus that much would round up
    // to 32769.
    const double scaled = double{PinUnitSample(value)} * SampleTraits<To>::kFull;
    return static_cast<int32_t>(scaled + noise / 32768.0);
  } else {
    // Used only from 16 to 8 bits. Value 16384 is 127.5 levels, so noise from 16384 up gives 128
    // and less gives 127; value 32768 gives 255 whatever the noise.
    return (value * kFull8 + noise) >> 15;
  }
}

// Planes converted in step: all sources share one row step, and all destinations another.
template <class From, class To, size_t kPlanes>
struct PlanePairs {
  std::array<const From*, kPlanes> src;
  std::array<To*, kPlanes> dst;
  int32_t rows;
  ptrdiff_t srcRowBytes;
  ptrdiff_t dstRowBytes;
};

// With a 15-bit word of noise for each pixel.
template <class From, class To, size_t kPlanes>
void NarrowDithered(const PlanePairs<From, To, kPlanes>& planes, int32_t cols, NoisePlace place) {
  for (int32_t y = 0; y < planes.rows; ++y) {
    const auto narrowRun = [&](int32_t first, int32_t count, const uint8_t* noise) {
      for (int32_t x = first; x < first + count; ++x, noise += sizeof(uint16_t)) {
        // The top bit is dropped to leave 0..32767, always less than one output level.
        const int32_t word = LoadSample<uint16_t>(noise) & 0x7FFF;
        // The planes are the innermost loop so that one word serves every channel of the pixel.
        // Going left to right, each sample is read before a narrower one is written over its
        // bytes, which allows work in place.
        for (size_t i = 0; i < kPlanes; ++i) {
          const From value = LoadSample<From>(RowAt(planes.src[i], y, planes.srcRowBytes) + x);
          StoreSample(RowAt(planes.dst[i], y, planes.dstRowBytes) + x,
                      DitherSample<To>(value, word));
        }
      }
    };
    // Moves down one row of noise with each row of samples; the columns follow from the run.
    ForEachNoiseRun<sizeof(uint16_t)>(place.Moved(0, y), cols, narrowRun);
  }
}

}  // namespace

template <class From, class To>
void NarrowPlane(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, bool dither, NoisePlace place) {
  if (!dither) return NarrowRounded(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  // The plane count is spelled out because it cannot be deduced from a braced list. Without dither
  // the place goes unused.
  NarrowDithered<From, To, 1>({{src}, {dst}, rows, srcRowBytes, dstRowBytes}, cols, place);
}
// These are the pairs that the header gives names to; a further pair needs its own line here to
// link.
template decltype(NarrowPlane<uint16_t, uint8_t>) NarrowPlane<uint16_t, uint8_t>;
template decltype(NarrowPlane<float, uint8_t>) NarrowPlane<float, uint8_t>;
template decltype(NarrowPlane<float, uint16_t>) NarrowPlane<float, uint16_t>;

void ConvertThree16To8(const uint16_t* src0, const uint16_t* src1, const uint16_t* src2,
                       uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, bool dither,
                       NoisePlace place) {
  const PlanePairs<uint16_t, uint8_t, 3> planes{
      {src0, src1, src2}, {dst0, dst1, dst2}, rows, srcRowBytes, dstRowBytes};
  if (dither) return NarrowDithered(planes, cols, place);
  // Without noise the channels have nothing to share, so each plane goes through the faster
  // rounded path alone.
  for (size_t i = 0; i < planes.src.size(); ++i) {
    NarrowRounded(planes.src[i], planes.dst[i], rows, cols, srcRowBytes, dstRowBytes);
  }
}

// No dither is offered, as a wider depth has room for every level: byte 1 becomes 129 in 16 bits
// and narrows to 1 again.
template <class From, class To>
void WidenPlane(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes) {
  TransformPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes,
                 [](From value) { return ConvertSample<To>(value); });
}
template decltype(WidenPlane<uint8_t, uint16_t>) WidenPlane<uint8_t, uint16_t>;
template decltype(WidenPlane<uint8_t, float>) WidenPlane<uint8_t, float>;
template decltype(WidenPlane<uint16_t, float>) WidenPlane<uint16_t, float>;

template <class From, class To>
void ConvertStrided(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstColBytes) {
  // Both steps must equal the sample size before the packed loops apply; one wide step is enough
  // to need the general path.
  if (srcColBytes != sizeof(From) || dstColBytes != sizeof(To)) {
    TransformStrided<From, To>(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes,
                               dstColBytes, [](From value) { return ConvertSample<To>(value); });
  } else if constexpr (sizeof(To) < sizeof(From)) {
    NarrowRounded(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  } else {
    WidenPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  }
}
template decltype(ConvertStrided<uint16_t, uint8_t>) ConvertStrided<uint16_t, uint8_t>;
template decltype(ConvertStrided<uint8_t, uint16_t>) ConvertStrided<uint8_t, uint16_t>;
template decltype(ConvertStrided<float, uint8_t>) ConvertStrided<float, uint8_t>;
template decltype(ConvertStrided<float, uint16_t>) ConvertStrided<float, uint16_t>;
template decltype(ConvertStrided<uint8_t, float>) ConvertStrided<uint8_t, float>;

}  // namespace gvf::routines
