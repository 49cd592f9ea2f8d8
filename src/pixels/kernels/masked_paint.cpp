/*
 * Blends, lightens or thresholds constant values into caller buffers, with a mask plane of the
 * current kernel source deciding how much each sample changes. Most exported kernels are thin:
 * they wrap a per-sample rule in a lambda and hand it to a shared row walker, which pairs each
 * mask row with a destination row. A plane has to go through LoadKernelPlanes before its rows are
 * walked. Functions with Rows in their name leave that to the caller, while the others do it
 * themselves, once for all their channels. SubtractThresholdPlane stands apart, working from plane
 * to plane with no caller buffer.
 */
#include "pixels/kernels/masked_paint.h"

#include <algorithm>
#include <array>

#include "pixels/kernels/dithered_product.h"
#include "pixels/kernels/mask_words.h"
#include "pixels/kernels/source_rows.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// 8-bit rows.

// Each masked sample moved by change(d, m, noise) with the noise byte of its place; samples under
// a full mask word become full(d).
template <class Change, class Full>
void PaintByPosition(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                     uint8_t* dst, ptrdiff_t dstRowBytes, Change change, Full full) {
  // The kernels that use this helper add no load of their own, so the mask plane has to be loaded
  // here before the first row is read.
  LoadKernelPlanes(plane, 1);
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, dst, dstRowBytes,
                      [&](int32_t y, const uint8_t* mask, uint8_t* out) {
                        // The noise belongs to the sample's place in the plane, row + y and col +
                        // x, and not to its place in dst. Moving the output to another buffer
                        // therefore leaves the choice of noise unchanged.
                        NoiseRow noise(NoisePlace{col, row}.Moved(0, y));
                        // Which callback a sample gets depends on the address of the mask row, not
                        // just on its mask. With an address 2 past a word boundary and cols = 10,
                        // samples 0 and 1 form the head, and 2..5 and 6..9 are whole words. A mask
                        // of 255 in the head, in the tail or in a mixed word goes to change, and
                        // only a word of four 255s goes to full. The two callbacks have to agree
                        // at 255 for the output not to vary with alignment.
                        ForEachMaskedSample(
                            mask, cols,
                            [&](int32_t x) { out[x] = change(out[x], mask[x], *noise.At(x)); },
                            [&](int32_t x) { out[x] = full(out[x]); });
                      });
}

// The row loop of the channel wrappers: change(d, m, noise) with the kBytes noise bytes of the
// sample's place.
template <uint32_t kBytes, class Change>
void PaintMasked(int32_t rows, int32_t plane, int32_t row, int32_t col, int32_t cols, uint8_t* dst,
                 ptrdiff_t dstRowBytes, Change change) {
  // The plane must already be loaded: a wrapper runs this loop once per channel, and a load here
  // would repeat for each of them.
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, dst, dstRowBytes,
                      [&](int32_t y, const uint8_t* mask, uint8_t* out) {
                        // A wrapper passes the same plane, row and col for each of its channels,
                        // so all channels of a pixel take the noise of one place.
                        NoiseRow<kBytes> noise(NoisePlace{col, row}.Moved(0, y));
                        for (int32_t x = 0; x < cols; ++x) {
                          // Samples are tested one by one, so a mask of 255 also goes through
                          // change with its noise, unlike the full words in PaintByPosition. A
                          // mask of 0 leaves the destination unwritten and asks for no noise.
                          if (mask[x] != 0) out[x] = change(out[x], mask[x], noise.At(x));
                        }
                      });
}

// Calls paint(channel) for each channel after one hook call for the mask.
template <size_t kChannels, class Paint>
void ForChannels(int32_t plane, Paint paint) {
  // This must precede the first paint call, because the row loops that paint runs read the plane
  // without loading it.
  LoadKernelPlanes(plane, 1);
  // A channel finishes all its rows before the next one starts. If two destinations overlap, the
  // later channel works on what the earlier one left.
  for (size_t c = 0; c < kChannels; ++c) paint(c);
}

// 16-bit rows.

constexpr uint16_t Mix16(uint32_t d, uint32_t v, uint32_t m) {
  // Weighted mean of d and v in 1/32768 steps, where adding half before the shift rounds to
  // nearest. With d = 1000, v = 3000 and m = 8192 (a quarter), 24576 * 1000 + 3000 * 8192 =
  // 49152000, which gives 1500. A mask of 0 returns d and a full mask returns v exactly. m must
  // not exceed kFull16, or the unsigned subtraction wraps; within that range the sum fits in 32
  // bits.
  return static_cast<uint16_t>(((kFull16 - m) * d + v * m + kHalf16) >> 15);
}

// 16-bit counterpart of PaintMasked: change(d, m) runs for nonzero masks only and takes no noise,
// so the row number is unused. The plane must be loaded by the caller.
template <class Change>
void Paint16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols, uint16_t* dst,
             ptrdiff_t dstRowBytes, Change change) {
  ForEachRow<uint16_t>({plane, row, col}, rows, cols, dst, dstRowBytes,
                       [&](int32_t, const uint16_t* mask, uint16_t* out) {
                         for (int32_t x = 0; x < cols; ++x) {
                           if (mask[x] != 0) out[x] = change(out[x], mask[x]);
                         }
                       });
}

// The comparison is inclusive, so a threshold of 0 selects all samples, even those with a mask of
// 0. Selected samples are overwritten outright; the mask value has no further weight. The plane
// must be loaded beforehand.
template <class Sample>
void SetWhereAtLeast(int32_t rows, int32_t cols, int32_t plane, Sample threshold, int32_t row,
                     int32_t col, Sample* dst, ptrdiff_t dstRowBytes, Sample value) {
  ForEachRow<Sample>({plane, row, col}, rows, cols, dst, dstRowBytes,
                     [&](int32_t, const Sample* mask, Sample* out) {
                       for (int32_t x = 0; x < cols; ++x) {
                         if (mask[x] >= threshold) out[x] = value;
                       }
                     });
}

// Unlike SetWhereAtLeast, this loads the plane itself, because its callers are exported directly
// with no channel wrapper between.
template <class Sample>
void RaiseWhereAtLeast(int32_t plane, Sample threshold, int32_t row, int32_t col, int32_t rows,
                       int32_t cols, Sample* dst, ptrdiff_t dstRowBytes, Sample value) {
  LoadKernelPlanes(plane, 1);
  ForEachRow<Sample>({plane, row, col}, rows, cols, dst, dstRowBytes,
                     [&](int32_t, const Sample* mask, Sample* out) {
                       for (int32_t x = 0; x < cols; ++x) {
                         // Both tests must pass, which amounts to taking the maximum of out[x] and
                         // value under the selected mask. Samples already at or above the value
                         // are not written at all.
                         if (mask[x] >= threshold && out[x] < value) out[x] = value;
                       }
                     });
}

}  // namespace

// Under a full mask word the value is stored as it is and no noise is looked up. Elsewhere
// DitherToward moves the sample part of the way, up or down.
void PaintThroughMask8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value) {
  PaintByPosition(
      plane, row, col, rows, cols, dst, dstRowBytes,
      [value](uint8_t d, uint8_t m, uint8_t n) { return DitherToward(d, value, m, n); },
      [value](uint8_t) { return value; });
}

void LightenThroughMask8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value) {
  PaintByPosition(
      plane, row, col, rows, cols, dst, dstRowBytes,
      [value](uint8_t d, uint8_t m, uint8_t n) {
        // The test keeps value - d in 1..255, so the distance given to DitheredProduct is
        // positive. With value = 150, a sample of 100 has a distance of 50 to scale, while a
        // sample of 200 is returned unchanged.
        return value > d ? static_cast<uint8_t>(d + DitheredProduct(value - d, m, n)) : d;
      },
      [value](uint8_t d) { return std::max(d, value); });
}

// Applies the same DitherToward rule as PaintThroughMask8, but through the plain row loop that
// loads nothing. Note that rows comes first in the parameter list here; all five leading
// parameters are int32_t, so a call in the wrong order still compiles.
void PaintThroughMaskRows8(int32_t rows, int32_t plane, int32_t row, int32_t col, int32_t cols,
                           uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value) {
  PaintMasked<1>(rows, plane, row, col, cols, dst, dstRowBytes,
                 [value](uint8_t d, uint8_t m, const uint8_t* noise) {
                   return DitherToward(d, value, m, noise[0]);
                 });
}

void PaintThroughMaskOpacityRows8(int32_t rows, int32_t plane, int32_t row, int32_t col,
                                  int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value,
                                  uint8_t opacity) {
  PaintMasked<2>(rows, plane, row, col, cols, dst, dstRowBytes,
                 [value, opacity](uint8_t d, uint8_t m, const uint8_t* noise) {
                   const uint8_t first = noise[0];
                   const uint8_t second = noise[1];
                   // The larger operand always comes first, so the difference stays within 0..255
                   // and fits the unsigned byte. The direction is put back when the step is
                   // applied.
                   const uint8_t distance = value >= d ? value - d : d - value;
                   // The distance is scaled by the mask first and by the opacity second. Each
                   // product rounds with its own noise byte, which is why this loop asks for two
                   // bytes per sample.
                   const uint8_t step =
                       DitheredProduct(DitheredProduct(distance, m, first), opacity, second);
                   // The comparison must match the one used for distance, or the sample would move
                   // away from the value. With value = 40 and d = 200 the distance is 160, and a
                   // step of 40 gives 160.
                   return static_cast<uint8_t>(value >= d ? d + step : d - step);
                 });
}

// Index c ties a destination to its value, so both arrays must list the channels in the same
// order. One dstRowBytes serves all three buffers, which therefore need the same stride.
void PaintThroughMask8x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                         uint8_t value0, uint8_t value1, uint8_t value2) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    PaintThroughMaskRows8(rows, plane, row, col, cols, dsts[c], dstRowBytes, values[c]);
  });
}

void PaintThroughMask8x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                         ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1, uint8_t value2,
                         uint8_t value3) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  // The template argument has to match the array length: a larger count would index past the end
  // of dsts and values, and a smaller one would leave channels unpainted.
  ForChannels<4>(plane, [&](size_t c) {
    PaintThroughMaskRows8(rows, plane, row, col, cols, dsts[c], dstRowBytes, values[c]);
  });
}

void PaintThroughMaskOpacity8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                              uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value, uint8_t opacity) {
  // With a single channel the index is ignored; ForChannels serves here to load the plane ahead of
  // the row loop.
  ForChannels<1>(plane, [&](size_t) {
    PaintThroughMaskOpacityRows8(rows, plane, row, col, cols, dst, dstRowBytes, value, opacity);
  });
}

// The opacity is common to the three channels, as are the places the two noise bytes come from.
// Only the buffer and the value differ from pass to pass.
void PaintThroughMaskOpacity8x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                                uint8_t value0, uint8_t value1, uint8_t value2, uint8_t opacity) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    PaintThroughMaskOpacityRows8(rows, plane, row, col, cols, dsts[c], dstRowBytes, values[c],
                                 opacity);
  });
}

// The mask is read afresh in each of the four passes, so it must stay unchanged until the last one
// ends. A destination overlapping the mask plane would alter the channels that follow.
void PaintThroughMaskOpacity8x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1,
                                uint8_t value2, uint8_t value3, uint8_t opacity) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  ForChannels<4>(plane, [&](size_t c) {
    PaintThroughMaskOpacityRows8(rows, plane, row, col, cols, dsts[c], dstRowBytes, values[c],
                                 opacity);
  });
}

// Relies on the caller for the load. Since Mix16 is exact at both ends, a full mask stores the
// value itself, with no special case needed.
void PaintThroughMaskRows16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                            uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value) {
  Paint16(plane, row, col, rows, cols, dst, dstRowBytes,
          [value](uint16_t d, uint16_t m) { return Mix16(d, value, m); });
}

void PaintThroughMaskOpacityRows16(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                   int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                                   uint16_t value, uint16_t opacity) {
  Paint16(plane, row, col, rows, cols, dst, dstRowBytes, [value, opacity](uint16_t d, uint16_t m) {
    // Rounds mask times opacity back to the 0..32768 scale: 16384 * 16384 gives 8192, a quarter.
    // Widening m first makes the product unsigned 32-bit instead of int. A very small weight can
    // round to 0, as with m = 1 and opacity = 16383, and Mix16 then returns d unchanged.
    const auto scaled = static_cast<uint16_t>((uint32_t{m} * opacity + kHalf16) >> 15);
    return Mix16(d, value, scaled);
  });
}

// The value > d test makes this a one-way blend. For larger values Mix16 lands between d and
// value, so a sample cannot drop. There is no wrapper, hence the load here.
void LightenThroughMask16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value) {
  LoadKernelPlanes(plane, 1);
  Paint16(plane, row, col, rows, cols, dst, dstRowBytes,
          [value](uint16_t d, uint16_t m) { return value > d ? Mix16(d, value, m) : d; });
}

// Adds only the load to PaintThroughMaskRows16. Code painting several buffers through one plane
// can load once and call the row loop for each, as the multi-channel forms below do.
void PaintThroughMask16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                        uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value) {
  ForChannels<1>(plane, [&](size_t) {
    PaintThroughMaskRows16(plane, row, col, rows, cols, dst, dstRowBytes, value);
  });
}

void PaintThroughMask16x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, ptrdiff_t dstRowBytes,
                          uint16_t value0, uint16_t value1, uint16_t value2) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    PaintThroughMaskRows16(plane, row, col, rows, cols, dsts[c], dstRowBytes, values[c]);
  });
}

// Strides are in bytes although the buffers hold 16-bit samples, so a tightly packed row of cols
// samples has a stride of 2 * cols.
void PaintThroughMask16x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, uint16_t* dst3,
                          ptrdiff_t dstRowBytes, uint16_t value0, uint16_t value1, uint16_t value2,
                          uint16_t value3) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  ForChannels<4>(plane, [&](size_t c) {
    PaintThroughMaskRows16(plane, row, col, rows, cols, dsts[c], dstRowBytes, values[c]);
  });
}

void PaintThroughMaskOpacity16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                               uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value,
                               uint16_t opacity) {
  ForChannels<1>(plane, [&](size_t) {
    PaintThroughMaskOpacityRows16(plane, row, col, rows, cols, dst, dstRowBytes, value, opacity);
  });
}

// The mask and opacity are combined anew for each channel, but from the same inputs, so the three
// channels of a pixel are blended with an identical weight.
void PaintThroughMaskOpacity16x3(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                 int32_t cols, uint16_t* dst0, uint16_t* dst1, uint16_t* dst2,
                                 ptrdiff_t dstRowBytes, uint16_t value0, uint16_t value1,
                                 uint16_t value2, uint16_t opacity) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    PaintThroughMaskOpacityRows16(plane, row, col, rows, cols, dsts[c], dstRowBytes, values[c],
                                  opacity);
  });
}

void PaintThroughMaskOpacity16x4(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                 int32_t cols, uint16_t* dst0, uint16_t* dst1, uint16_t* dst2,
                                 uint16_t* dst3, ptrdiff_t dstRowBytes, uint16_t value0,
                                 uint16_t value1, uint16_t value2, uint16_t value3,
                                 uint16_t opacity) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  ForChannels<4>(plane, [&](size_t c) {
    PaintThroughMaskOpacityRows16(plane, row, col, rows, cols, dsts[c], dstRowBytes, values[c],
                                  opacity);
  });
}

// Source and destination may be the same plane, since each byte is read before the byte at that
// index is written. A threshold of 0 makes this a plain copy.
void SubtractThresholdPlane(int32_t srcPlane, int32_t dstPlane, uint8_t threshold) {
  LoadKernelPlanes(srcPlane, 1);
  LoadKernelPlanes(dstPlane, 1);
  // The plane pointers are taken only after both loads have run.
  const KernelSource& source = CurrentKernelSource();
  const uint8_t* in = source.Plane(srcPlane);
  uint8_t* out = source.Plane(dstPlane);
  // The loop covers the whole plane stride as one run of bytes, with no row or column limits, so
  // it treats the plane as 8-bit data and includes whatever padding the stride holds.
  for (uint64_t i = 0; i < source.planeStride; ++i) {
    // The comparison comes first so that the subtraction cannot go below zero and wrap when stored
    // in a byte. With a threshold of 50, 180 becomes 130 and 50 becomes 0.
    out[i] = in[i] > threshold ? in[i] - threshold : 0;
  }
}

void SetWhereMaskAtLeastRows8(int32_t rows, int32_t cols, int32_t plane, uint8_t threshold,
                              int32_t row, int32_t col, uint8_t* dst, ptrdiff_t dstRowBytes,
                              uint8_t value) {
  SetWhereAtLeast(rows, cols, plane, threshold, row, col, dst, dstRowBytes, value);
}

// With masks in 0..32768, a threshold above 32768 selects nothing.
void SetWhereMaskAtLeastRows16(int32_t rows, int32_t cols, int32_t plane, uint16_t threshold,
                               int32_t row, int32_t col, uint16_t* dst, ptrdiff_t dstRowBytes,
                               uint16_t value) {
  SetWhereAtLeast(rows, cols, plane, threshold, row, col, dst, dstRowBytes, value);
}

// The row loop takes rows and cols first, while this wrapper takes them after row and col. The
// integer types convert silently, so the order in the call below needs care when either list
// changes.
void SetWhereMaskAtLeast8(int32_t plane, uint8_t threshold, int32_t row, int32_t col, int32_t rows,
                          int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value) {
  ForChannels<1>(plane, [&](size_t) {
    SetWhereMaskAtLeastRows8(rows, cols, plane, threshold, row, col, dst, dstRowBytes, value);
  });
}

// One threshold serves all channels, so the same pixels are selected in each buffer and only the
// stored value differs.
void SetWhereMaskAtLeast8x3(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst0, uint8_t* dst1, uint8_t* dst2,
                            ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1, uint8_t value2) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    SetWhereMaskAtLeastRows8(rows, cols, plane, threshold, row, col, dsts[c], dstRowBytes,
                             values[c]);
  });
}

void SetWhereMaskAtLeast8x4(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst0, uint8_t* dst1, uint8_t* dst2,
                            uint8_t* dst3, ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1,
                            uint8_t value2, uint8_t value3) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  ForChannels<4>(plane, [&](size_t c) {
    SetWhereMaskAtLeastRows8(rows, cols, plane, threshold, row, col, dsts[c], dstRowBytes,
                             values[c]);
  });
}

void SetWhereMaskAtLeast16(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                           uint16_t value) {
  ForChannels<1>(plane, [&](size_t) {
    SetWhereMaskAtLeastRows16(rows, cols, plane, threshold, row, col, dst, dstRowBytes, value);
  });
}

void SetWhereMaskAtLeast16x3(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                             uint16_t* dst2, ptrdiff_t dstRowBytes, uint16_t value0,
                             uint16_t value1, uint16_t value2) {
  const std::array dsts{dst0, dst1, dst2};
  const std::array values{value0, value1, value2};
  ForChannels<3>(plane, [&](size_t c) {
    SetWhereMaskAtLeastRows16(rows, cols, plane, threshold, row, col, dsts[c], dstRowBytes,
                              values[c]);
  });
}

void SetWhereMaskAtLeast16x4(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                             uint16_t* dst2, uint16_t* dst3, ptrdiff_t dstRowBytes, uint16_t value0,
                             uint16_t value1, uint16_t value2, uint16_t value3) {
  const std::array dsts{dst0, dst1, dst2, dst3};
  const std::array values{value0, value1, value2, value3};
  ForChannels<4>(plane, [&](size_t c) {
    SetWhereMaskAtLeastRows16(rows, cols, plane, threshold, row, col, dsts[c], dstRowBytes,
                              values[c]);
  });
}

// Pixels below the threshold keep their present bit, so the result is merged into the bitmap and
// not written afresh. Clear the bitmap first if it is to hold this mask alone.
void ThresholdToBitmap(int32_t plane, uint8_t threshold, int32_t row, int32_t col, int32_t rows,
                       int32_t cols, uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes,
                       int32_t set) {
  LoadKernelPlanes(plane, 1);
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, bitmap, bitmapRowBytes,
                      [&](int32_t, const uint8_t* mask, uint8_t* bits) {
                        for (int32_t x = 0; x < cols; ++x) {
                          if (mask[x] < threshold) continue;
                          // bitOffset applies again at the start of each row, counted from the
                          // row's first byte. The sum is formed in ptrdiff_t so that a large
                          // offset plus x is not computed in 32 bits on 64-bit targets.
                          const ptrdiff_t bit = ptrdiff_t{bitOffset} + x;
                          // The leftmost pixel of a byte is its highest bit. With bitOffset = 3
                          // and x = 6, bit is 9, which selects byte 1 and flag 0x40.
                          const auto flag = static_cast<uint8_t>(0x80 >> (bit & 7));
                          // Only the flagged bit changes, and the other seven are written back as
                          // read. Zero and negative values of set both clear.
                          bits[bit >> 3] = set > 0 ? bits[bit >> 3] | flag : bits[bit >> 3] & ~flag;
                        }
                      });
}

void RaiseWhereMaskAtLeast8(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes,
                            uint8_t value) {
  RaiseWhereAtLeast(plane, threshold, row, col, rows, cols, dst, dstRowBytes, value);
}

// With a threshold of 16384 and a value of 20000, a sample of 12000 under a mask of 16384 rises to
// 20000, while one of 25000 stays as it is.
void RaiseWhereMaskAtLeast16(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                             uint16_t value) {
  RaiseWhereAtLeast(plane, threshold, row, col, rows, cols, dst, dstRowBytes, value);
}

}  // namespace gvf::kernels
