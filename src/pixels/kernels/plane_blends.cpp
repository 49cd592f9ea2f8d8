/*
 * Moves samples of one plane toward those of another, weighted by a mask plane, an opacity or
 * both. The public functions supply the arithmetic for a row or a plane as a lambda and leave the
 * walk over rows, channels and planes to the templates of the anonymous namespace. Masked blends
 * write into caller buffers, while plane runs write back into the kernel source itself. Functions
 * with Rows in their name make no LoadKernelPlanes call, so a direct caller has to load the mask
 * and source planes first; the others load what they use. Noise goes by a sample's place in the
 * kernel source, so choosing another block does not change its rounding.
 */
#include "pixels/kernels/plane_blends.h"

#include <array>

#include "pixels/kernels/dithered_product.h"
#include "pixels/kernels/mask_words.h"
#include "pixels/kernels/source_rows.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// Weighted mean in 15-bit fixed point: the weights of s and d add up to kFull16, and kHalf16 turns
// the truncating shift into rounding. With d = 0 and s = 1, m = 16384 gives 32768 >> 15 = 1, while
// m = 16383 gives 0. A weight of 0 returns d and a full one returns s, both exactly. m must not
// exceed kFull16, or the unsigned subtraction wraps.
constexpr uint16_t Mix16(uint32_t d, uint32_t s, uint32_t m) {
  return static_cast<uint16_t>((s * m + (kFull16 - m) * d + kHalf16) >> 15);
}

// Product of two weights on the scale 0..32768: 16384 by 16384, a half of a half, gives 8192. An
// opacity of at most 32768 cannot lift the result above m, which keeps it in the range Mix16
// needs.
constexpr uint16_t ScaleMask16(uint32_t m, uint32_t opacity) {
  return static_cast<uint16_t>((m * opacity + kHalf16) >> 15);
}

// visit(mask row, source row, caller row, place of the row) for each row of the block.
template <class Sample, class Visit>
void ForEachMaskedRow(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col, int32_t rows,
                      int32_t cols, Sample* dst, ptrdiff_t dstRowBytes, Visit visit) {
  // Mask and source blocks start at the same row and column, so one y and one x address matching
  // samples in both.
  const SourceBlock source{srcPlane, row, col};
  ForEachRow<Sample>({maskPlane, row, col}, rows, cols, dst, dstRowBytes,
                     [&](int32_t y, const Sample* mask, Sample* out) {
                       // The cast passes the source row on as read-only, since Row gives a pointer
                       // that can be written through. The noise place stays at the block's left
                       // column and only its row moves, so a visitor can index noise, mask and
                       // samples with the same x.
                       visit(mask, static_cast<const Sample*>(source.Row<Sample>(y)), out,
                             NoisePlace{col, row}.Moved(0, y));
                     });
}

// Runs a one-plane blend once per channel, always through the same mask plane. Channel c reads
// plane firstSrcPlane + c, so the channels must lie in consecutive planes in the order of dsts:
// from plane 1, three channels read planes 1, 2 and 3. Both loads come before the first blend
// because the row kernels called from it do not load.
template <size_t kChannels, class Sample, class Blend>
void ForChannelPlanes(int32_t maskPlane, int32_t firstSrcPlane,
                      const std::array<Sample*, kChannels>& dsts, Blend blend) {
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(firstSrcPlane, kChannels);
  for (size_t c = 0; c < kChannels; ++c) blend(firstSrcPlane + int32_t(c), dsts[c]);
}

// Goes through the channels inside the sample loop instead of plane by plane, so one mask test and
// one noise lookup serve all channels of a sample.
template <size_t kChannels>
void BlendColourPlanes(int32_t maskPlane, int32_t firstColourPlane, int32_t row, int32_t col,
                       int32_t rows, int32_t cols, const std::array<uint8_t*, kChannels>& dsts,
                       ptrdiff_t dstRowBytes) {
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(firstColourPlane, kChannels);
  // Tested after the loads, so even an empty block requests its planes.
  if (rows < 1 || cols < 1) return;
  const SourceBlock mask{maskPlane, row, col};
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* weights = mask.Row<uint8_t>(y);
    std::array<const uint8_t*, kChannels> colours;
    std::array<uint8_t*, kChannels> outs;
    for (size_t c = 0; c < kChannels; ++c) {
      colours[c] = SourceBlock{firstColourPlane + int32_t(c), row, col}.Row<uint8_t>(y);
      // The caller's buffers begin at the block's first sample, so the offset counts from y and
      // not from row + y. The step is in bytes and shared by all channels.
      outs[c] = dsts[c] + y * dstRowBytes;
    }
    NoiseRow<kChannels> noise(NoisePlace{col, row}.Moved(0, y));
    for (int32_t x = 0; x < cols; ++x) {
      const uint8_t m = weights[x];
      // Leaving a sample out does not shift the noise of later ones, because it is looked up by x
      // and not drawn in sequence.
      if (m == 0) continue;
      if (m == kFull8) {
        for (size_t c = 0; c < kChannels; ++c) outs[c][x] = colours[c][x];
        continue;
      }
      // Only partly covered samples get here, with mask values 1..254.
      const uint8_t* bytes = noise.At(x);
      for (size_t c = 0; c < kChannels; ++c) {
        outs[c][x] = DitherToward(outs[c][x], colours[c][x], m, bytes[c]);
      }
    }
  }
}

// The rows of one plane of a run, source into destination.
template <class Sample, class Blend>
void BlendPlaneRun(int32_t firstSrcPlane, int32_t firstDstPlane, int32_t planeCount, int32_t row,
                   int32_t col, int32_t rows, int32_t cols, uint8_t opacity, Blend blend) {
  // Source and destination are both planes of the kernel source, so both runs have to be loaded
  // before any row is touched.
  LoadKernelPlanes(firstSrcPlane, planeCount);
  LoadKernelPlanes(firstDstPlane, planeCount);
  if (opacity == 0 || rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  // Planes go in rising order, each finished before the next. If the runs overlap, as with 0..1
  // into 1..2, plane 1 has already been blended when it is read as a source.
  for (int32_t p = 0; p < planeCount; ++p) {
    const SourceBlock from{firstSrcPlane + p, row, col};
    const SourceBlock to{firstDstPlane + p, row, col};
    if (opacity == kFull8) {
      // The width is passed in bytes, so 9 columns of 16-bit samples are 18. Both planes belong to
      // one kernel source, hence the same row step twice.
      routines::CopyPlane(from.Row<Sample>(0), to.Row<Sample>(0), rows,
                          cols * int32_t{sizeof(Sample)}, source.RowStep(), source.RowStep());
      continue;
    }
    for (int32_t y = 0; y < rows; ++y) {
      // The place does not depend on p, so a sample is rounded by the same noise in every plane of
      // the run.
      blend(from.Row<Sample>(y), to.Row<Sample>(y), NoisePlace{col, row}.Moved(0, y));
    }
  }
}

}  // namespace

void BlendPlaneThroughMask8(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes) {
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(srcPlane, 1);
  // ForEachMaskedSample splits the samples by their mask: the first callback handles partial
  // weights with noise, the second copies where the mask is full. Samples with a mask of 0 reach
  // neither.
  ForEachMaskedRow(
      maskPlane, srcPlane, row, col, rows, cols, dst, dstRowBytes,
      [&](const uint8_t* mask, const uint8_t* in, uint8_t* out, NoisePlace place) {
        NoiseRow noise(place);
        ForEachMaskedSample(
            mask, cols,
            [&](int32_t x) { out[x] = DitherToward(out[x], in[x], mask[x], *noise.At(x)); },
            [&](int32_t x) { out[x] = in[x]; });
      });
}

// Scales the distance between the samples by the mask and then by the opacity, and moves the
// destination by the result. Each product has its own noise byte.
void BlendPlaneThroughMaskOpacityRows8(int32_t maskPlane, int32_t srcPlane, int32_t row,
                                       int32_t col, int32_t rows, int32_t cols, uint8_t* dst,
                                       ptrdiff_t dstRowBytes, uint8_t opacity) {
  ForEachMaskedRow(maskPlane, srcPlane, row, col, rows, cols, dst, dstRowBytes,
                   [&](const uint8_t* mask, const uint8_t* in, uint8_t* out, NoisePlace place) {
                     NoiseRow<2> noise(place);
                     for (int32_t x = 0; x < cols; ++x) {
                       if (mask[x] == 0) continue;
                       const uint8_t first = noise.At(x)[0];
                       const uint8_t second = noise.At(x)[1];
                       const uint8_t s = in[x];
                       const uint8_t d = out[x];
                       // The distance is taken without a sign, since a signed difference of two
                       // bytes would not fit in one; the same comparison later picks adding or
                       // subtracting. For d = 200 and s = 100 the distance is 100, a mask of 128
                       // leaves about 50, an opacity of 128 about 25, and the result is near 175.
                       const uint8_t distance = s >= d ? s - d : d - s;
                       // The order is part of the result: the first byte belongs to the mask
                       // product and the second to the opacity product.
                       const uint8_t step = DitheredProduct(
                           DitheredProduct(distance, mask[x], first), opacity, second);
                       out[x] = static_cast<uint8_t>(s >= d ? d + step : d - step);
                     }
                   });
}

void BlendPlaneThroughMaskOpacity8(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                   int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes,
                                   uint8_t opacity) {
  ForChannelPlanes<1, uint8_t>(maskPlane, srcPlane, {dst}, [&](int32_t plane, uint8_t* out) {
    BlendPlaneThroughMaskOpacityRows8(maskPlane, plane, row, col, rows, cols, out, dstRowBytes,
                                      opacity);
  });
}

// The row kernel runs anew for each channel with the same row and column, so all three channels of
// a sample take the same two noise bytes. BlendColourPlanes differs here, giving each channel a
// byte of its own.
void BlendPlaneThroughMaskOpacity8x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                     int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                     uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                                     uint8_t opacity) {
  ForChannelPlanes<3, uint8_t>(maskPlane, firstSrcPlane, {dst0, dst1, dst2},
                               [&](int32_t plane, uint8_t* out) {
                                 BlendPlaneThroughMaskOpacityRows8(maskPlane, plane, row, col, rows,
                                                                   cols, out, dstRowBytes, opacity);
                               });
}

void BlendPlaneThroughMaskOpacity8x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                     int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                     uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                     ptrdiff_t dstRowBytes, uint8_t opacity) {
  // The order of the list pairs the buffers with planes: dst3 receives the blend of plane
  // firstSrcPlane + 3.
  ForChannelPlanes<4, uint8_t>(maskPlane, firstSrcPlane, {dst0, dst1, dst2, dst3},
                               [&](int32_t plane, uint8_t* out) {
                                 BlendPlaneThroughMaskOpacityRows8(maskPlane, plane, row, col, rows,
                                                                   cols, out, dstRowBytes, opacity);
                               });
}

// Ignores the noise place, as Mix16 rounds by itself. The full mask needs no branch of its own
// because Mix16 then returns the source exactly. The row step is in bytes although dst points to
// 16-bit samples.
void BlendPlaneThroughMaskRows16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                 int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes) {
  ForEachMaskedRow(maskPlane, srcPlane, row, col, rows, cols, dst, dstRowBytes,
                   [&](const uint16_t* mask, const uint16_t* in, uint16_t* out, NoisePlace) {
                     for (int32_t x = 0; x < cols; ++x) {
                       if (mask[x] != 0) out[x] = Mix16(out[x], in[x], mask[x]);
                     }
                   });
}

void BlendPlaneThroughMask16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes) {
  ForChannelPlanes<1, uint16_t>(maskPlane, srcPlane, {dst}, [&](int32_t plane, uint16_t* out) {
    BlendPlaneThroughMaskRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes);
  });
}

void BlendPlaneThroughMask16x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row, int32_t col,
                               int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                               uint16_t* dst2, ptrdiff_t dstRowBytes) {
  ForChannelPlanes<3, uint16_t>(
      maskPlane, firstSrcPlane, {dst0, dst1, dst2}, [&](int32_t plane, uint16_t* out) {
        BlendPlaneThroughMaskRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes);
      });
}

void BlendPlaneThroughMask16x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row, int32_t col,
                               int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                               uint16_t* dst2, uint16_t* dst3, ptrdiff_t dstRowBytes) {
  ForChannelPlanes<4, uint16_t>(
      maskPlane, firstSrcPlane, {dst0, dst1, dst2, dst3}, [&](int32_t plane, uint16_t* out) {
        BlendPlaneThroughMaskRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes);
      });
}

// Folds the opacity into the mask first and mixes once with the combined weight. If a faint mask
// and a low opacity round to a weight of 0, Mix16 gives back the old sample unchanged.
void BlendPlaneThroughMaskOpacityRows16(int32_t maskPlane, int32_t srcPlane, int32_t row,
                                        int32_t col, int32_t rows, int32_t cols, uint16_t* dst,
                                        ptrdiff_t dstRowBytes, uint16_t opacity) {
  ForEachMaskedRow(maskPlane, srcPlane, row, col, rows, cols, dst, dstRowBytes,
                   [&](const uint16_t* mask, const uint16_t* in, uint16_t* out, NoisePlace) {
                     for (int32_t x = 0; x < cols; ++x) {
                       if (mask[x] != 0)
                         out[x] = Mix16(out[x], in[x], ScaleMask16(mask[x], opacity));
                     }
                   });
}

// There is no shortcut for the ends of the opacity range: at 0 the masked samples are still
// rewritten, with their own values.
void BlendPlaneThroughMaskOpacity16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                    int32_t rows, int32_t cols, uint16_t* dst,
                                    ptrdiff_t dstRowBytes, uint16_t opacity) {
  ForChannelPlanes<1, uint16_t>(maskPlane, srcPlane, {dst}, [&](int32_t plane, uint16_t* out) {
    BlendPlaneThroughMaskOpacityRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes,
                                       opacity);
  });
}

void BlendPlaneThroughMaskOpacity16x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                      int32_t col, int32_t rows, int32_t cols, uint16_t* dst0,
                                      uint16_t* dst1, uint16_t* dst2, ptrdiff_t dstRowBytes,
                                      uint16_t opacity) {
  ForChannelPlanes<3, uint16_t>(
      maskPlane, firstSrcPlane, {dst0, dst1, dst2}, [&](int32_t plane, uint16_t* out) {
        BlendPlaneThroughMaskOpacityRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes,
                                           opacity);
      });
}

void BlendPlaneThroughMaskOpacity16x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                      int32_t col, int32_t rows, int32_t cols, uint16_t* dst0,
                                      uint16_t* dst1, uint16_t* dst2, uint16_t* dst3,
                                      ptrdiff_t dstRowBytes, uint16_t opacity) {
  ForChannelPlanes<4, uint16_t>(
      maskPlane, firstSrcPlane, {dst0, dst1, dst2, dst3}, [&](int32_t plane, uint16_t* out) {
        BlendPlaneThroughMaskOpacityRows16(maskPlane, plane, row, col, rows, cols, out, dstRowBytes,
                                           opacity);
      });
}

void BlendColourPlanesThroughMask3(int32_t maskPlane, int32_t firstColourPlane, int32_t row,
                                   int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                   uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes) {
  BlendColourPlanes<3>(maskPlane, firstColourPlane, row, col, rows, cols, {dst0, dst1, dst2},
                       dstRowBytes);
}

void BlendColourPlanesThroughMask4(int32_t maskPlane, int32_t firstColourPlane, int32_t row,
                                   int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                   uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                   ptrdiff_t dstRowBytes) {
  BlendColourPlanes<4>(maskPlane, firstColourPlane, row, col, rows, cols, {dst0, dst1, dst2, dst3},
                       dstRowBytes);
}

// The lambda sees only opacities 1..254, since BlendPlaneRun deals with 0 and 255 before calling
// it.
void BlendPlaneRun8(int32_t firstSrcPlane, int32_t firstDstPlane, int32_t planeCount, int32_t row,
                    int32_t col, int32_t rows, int32_t cols, uint8_t opacity) {
  BlendPlaneRun<uint8_t>(firstSrcPlane, firstDstPlane, planeCount, row, col, rows, cols, opacity,
                         [&](const uint8_t* in, uint8_t* out, NoisePlace place) {
                           NoiseRow noise(place);
                           for (int32_t x = 0; x < cols; ++x) {
                             out[x] = DitherToward(out[x], in[x], opacity, *noise.At(x));
                           }
                         });
}

// The opacity stays on the scale 0..255 here, unlike the 0..32768 of the masked 16-bit blends, so
// the step is divided by 255 instead of shifted.
void BlendPlaneRun16(int32_t firstSrcPlane, int32_t firstDstPlane, int32_t planeCount, int32_t row,
                     int32_t col, int32_t rows, int32_t cols, uint8_t opacity) {
  BlendPlaneRun<uint16_t>(
      firstSrcPlane, firstDstPlane, planeCount, row, col, rows, cols, opacity,
      [&](const uint16_t* in, uint16_t* out, NoisePlace) {
        for (int32_t x = 0; x < cols; ++x) {
          const uint32_t s = in[x];
          const uint32_t d = out[x];
          // Branching on the larger sample keeps the unsigned difference from wrapping and makes
          // steps up and down equally long. Adding 127 before dividing by 255 rounds to nearest: a
          // distance of 32768 at opacity 51 gives 1671295 / 255 = 6554, so 0 rises to 6554 and
          // 32768 falls to 26214.
          out[x] = static_cast<uint16_t>(s >= d ? d + ((s - d) * opacity + 127) / 255
                                                : d - ((d - s) * opacity + 127) / 255);
        }
      });
}

}  // namespace gvf::kernels
