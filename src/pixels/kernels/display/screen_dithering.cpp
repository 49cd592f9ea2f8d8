/*
 * Reduces 32-bit or gray pixels to the few levels of a screen format, hiding the loss with ordered
 * dithering or error diffusion. The ordered routines share one pattern: a walker calls back for
 * each zoomed output pixel, a matrix threshold chosen by position and phase is added to the
 * sample, and the sum is cut to a level and stored in the format's layout. Diffusion to the colour
 * cube instead makes three passes over the area, one per channel, each adding its part to the
 * output index, and falls back to an ordered routine when its error row cannot be allocated.
 */
#include "pixels/kernels/display/screen_dithering.h"

#include <cstring>
#include <memory>

#include "pixels/kernels/display/display_dither.h"
#include "pixels/kernels/display/display_routine_table.h"
#include "pixels/routines/bit_access.h"
#include "pixels/routines/planes/copy_fill.h"
#include "platform/memory.h"

namespace gvf::display {
namespace {

constexpr int32_t kPixelBytes = 4;
constexpr int32_t kFourPlanes = 4;
constexpr int32_t kIntensityPlane = 3;
constexpr int32_t kBrightLimit = 84;
// Steps of 51 split 0 to 255 into levels 0 to 5.
constexpr int32_t kCubeStep = 51;
// The index is 36 * red + 6 * green + blue in levels, so it runs from 0 to 215.
constexpr int32_t kCubeWeights[3] = {36, 6, 1};

// The four planes of a row lie one after another, planeBytes apart.
void SetPlaneBit(uint8_t* row, ptrdiff_t planeBytes, int32_t plane, int64_t x) {
  SetBitAt(row + plane * planeBytes, x, true);
}

// Clears the bit of x in every plane, so that a new output byte starts cleared.
void ClearPlaneBits(uint8_t* row, ptrdiff_t planeBytes, int64_t x) {
  for (int32_t plane = 0; plane < kFourPlanes; ++plane)
    SetBitAt(row + plane * planeBytes, x, false);
}

// The row comes from GlobalAlloc, so it has to go back through GlobalFree and not delete.
struct ErrorRowDeleter {
  void operator()(int16_t* row) const { platform::GlobalFree(row); }
};

// One channel's pass of the diffusion over the whole area, adding its share of the index.
void DiffuseChannel(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t rowPhase,
                    ptrdiff_t dstRowBytes, int16_t zoom, int32_t channel, int16_t* errors) {
  const int64_t width = int64_t{cols} * zoom;
  // Clears cols * zoom + 2 entries, the size the caller allocated, so that no error leaks from one
  // channel into the next.
  std::memset(errors, 0, static_cast<size_t>(2 * width + 4));
  int16_t* error = errors + 1;  // One spare entry on each side.
  for (int64_t y = 0; y < int64_t{rows} * zoom; ++y) {
    // Rows alternate in direction, which keeps the error from drifting to one side; rowPhase keeps
    // the alternation in step when an area is drawn in bands.
    const bool rightwards = ((y + rowPhase) & 1) == 0;
    const int64_t direction = rightwards ? 1 : -1;
    const uint8_t* row = src + y / zoom * cols * kPixelBytes;
    uint8_t* out = dst + y * dstRowBytes;
    int32_t carried = 0;
    int32_t heldForNext = 0;
    for (int64_t i = 0; i < width; ++i) {
      const int64_t x = rightwards ? i : width - 1 - i;
      // Adds what the previous pixel of this row passed on and what the row above left for x.
      const int32_t v = row[x / zoom * kPixelBytes + channel] + carried + error[x];
      int32_t level;
      int32_t e;
      // Pinning the level keeps the cube digit within 0 to 5; an unpinned 300 would give 6 and
      // spill into the next channel's weight. The overshoot is still passed on as error.
      if (v > 255) {
        level = 255;
        e = v - 255;
      } else if (v < 0) {
        level = 0;
        e = v;
      } else {
        level = v;
        // The error is measured from the nearest step: 100 rounds to level 2, which is 102, and
        // leaves -2.
        e = v - kCubeStep * ((v + 25) / kCubeStep);
      }
      const int32_t sixteenth = e >> 4;
      const int32_t fiveSixteenths = (5 * e) >> 4;
      const int32_t sevenSixteenths = (7 * e) >> 4;
      // From here error[x] belongs to the next row. The sixteenth meant for the pixel ahead waits
      // in heldForNext, because that entry still holds the error from the row above, which the
      // next step must read.
      error[x] = static_cast<int16_t>(heldForNext + fiveSixteenths);
      // The pixel behind gets the remainder, about 3/16, so the four shares add up to e exactly:
      // 20 splits into 1, 6, 8 and 5. At the first pixel of a row this lands in a spare entry.
      error[x - direction] +=
          static_cast<int16_t>(e - sixteenth - fiveSixteenths - sevenSixteenths);
      heldForNext = sixteenth;
      carried = sevenSixteenths;
      out[x] += kCubeWeights[channel - 1] * ((level + 25) / kCubeStep);
    }
  }
}

}  // namespace

void DitherTo555(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t rowPhase,
                 int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  ForEachZoomedPixel(
      src, rows, cols, zoom, kPixelBytes, [&](int64_t y, int64_t x, const uint8_t* p) {
        const int32_t t = Threshold(kMatrix5, y, x, rowPhase, colPhase);
        // One threshold serves all three colours. Red starts at bit 10, green at bit 5 and blue at
        // bit 0, stored in the machine's byte order.
        const auto pixel = static_cast<uint16_t>(Quantize5(p[1] + t) << 10 |
                                                 Quantize5(p[2] + t) << 5 | Quantize5(p[3] + t));
        std::memcpy(dst + y * dstRowBytes + 2 * x, &pixel, sizeof pixel);
      });
}

void DiffuseToColorCube(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  // The diffusion divides by zoom, and the sizes below need positive counts.
  if (zoom < 1 || rows < 1 || cols < 1) return;
  const size_t errorBytes = static_cast<size_t>(2 * int64_t{cols} * zoom + 4);
  const std::unique_ptr<int16_t, ErrorRowDeleter> errors(
      static_cast<int16_t*>(platform::GlobalAlloc(platform::kGlobalFixed, errorBytes)));
  // Only this fallback uses colPhase; the diffusion has no use for it.
  if (!errors) {
    return kDisplayRoutines.ditherToColorCube(src, dst, rows, cols, rowPhase, colPhase, dstRowBytes,
                                              zoom);
  }
  const int64_t outRows = int64_t{rows} * zoom;
  const int64_t outCols = int64_t{cols} * zoom;
  // The channel passes add to the output bytes, so these must start at zero.
  for (int64_t y = 0; y < outRows; ++y) routines::FillBytes(dst + y * dstRowBytes, outCols, 0);
  for (int32_t channel = 1; channel <= 3; ++channel)
    DiffuseChannel(src, dst, rows, cols, rowPhase, dstRowBytes, zoom, channel, errors.get());
}

void DitherToFourPlanes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  const ptrdiff_t planeBytes = dstRowBytes / kFourPlanes;
  ForEachZoomedPixel(
      src, rows, cols, zoom, kPixelBytes, [&](int64_t y, int64_t x, const uint8_t* p) {
        uint8_t* row = dst + y * dstRowBytes;
        // The code below only sets bits, so old ones must go first.
        ClearPlaneBits(row, planeBytes, x);
        // One component above 84 is enough to choose the bright matrix and make the intensity bit
        // possible.
        const bool bright = p[1] > kBrightLimit || p[2] > kBrightLimit || p[3] > kBrightLimit;
        const int32_t t = Threshold(bright ? kMatrixBright : kMatrixDark, y, x, rowPhase, colPhase);
        bool any = false;
        for (int32_t plane = 0; plane < 3; ++plane) {
          // A component of 200 sets its bit from a threshold of 56 upwards.
          if (p[plane + 1] + t <= 255) continue;
          SetPlaneBit(row, planeBytes, plane, x);
          any = true;
        }
        // Without a colour bit the pixel stays at 0 instead of showing intensity alone.
        if (bright && any) SetPlaneBit(row, planeBytes, kIntensityPlane, x);
      });
}

void DitherGrayToFourPlanes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                            int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes,
                            int16_t zoom) {
  const ptrdiff_t planeBytes = dstRowBytes / kFourPlanes;
  ForEachZoomedPixel(src, rows, cols, zoom, 1, [&](int64_t y, int64_t x, const uint8_t* g) {
    uint8_t* row = dst + y * dstRowBytes;
    ClearPlaneBits(row, planeBytes, x);
    const int32_t level = Level4(*g + Threshold(kMatrix4, y, x, rowPhase, colPhase));
    // Level 1 sets the three colour planes, level 2 the intensity plane alone and level 3 all
    // four.
    if (level == 2 || level == 3) SetPlaneBit(row, planeBytes, kIntensityPlane, x);
    if (level == 1 || level == 3) {
      for (int32_t plane = 0; plane < 3; ++plane) SetPlaneBit(row, planeBytes, plane, x);
    }
  });
}

void DitherGrayToSixteen(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                         int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  ForEachZoomedPixel(src, rows, cols, zoom, 1, [&](int64_t y, int64_t x, const uint8_t* g) {
    // Each output pixel takes a whole byte; levels are not packed in pairs.
    dst[y * dstRowBytes + x] = Level16(*g + Threshold(kMatrix16, y, x, rowPhase, colPhase));
  });
}

void DitherGrayTo2Bit(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  ForEachZoomedPixel(src, rows, cols, zoom, 1, [&](int64_t y, int64_t x, const uint8_t* g) {
    // The leftmost pixel sits in the top two bits: x = 1 gives a shift of 4, so level 2 is stored
    // as 0x20 and the byte's other pixels are kept.
    const int32_t shift = (3 - (x & 3)) * 2;
    uint8_t& byte = dst[y * dstRowBytes + x / 4];
    const int32_t level = Level4(*g + Threshold(kMatrix4, y, x, rowPhase, colPhase));
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | level << shift);
  });
}

void DitherGrayTo1Bit(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  ForEachZoomedPixel(src, rows, cols, zoom, 1, [&](int64_t y, int64_t x, const uint8_t* g) {
    // Writes the bit whether set or clear, so the destination needs no clearing beforehand.
    SetBitAt(dst + y * dstRowBytes, x,
             *g + Threshold(kMatrixBright, y, x, rowPhase, colPhase) > 255);
  });
}

void DitherPreview555(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase) {
  // Uses the matrix and quantizer of DitherTo555 but writes 32-bit pixels at zoom 1, in packed
  // rows.
  ForEachZoomedPixel(src, rows, cols, 1, kPixelBytes, [&](int64_t y, int64_t x, const uint8_t* p) {
    const int32_t t = Threshold(kMatrix5, y, x, rowPhase, colPhase);
    uint8_t* out = dst + (y * cols + x) * kPixelBytes;
    out[0] = p[0];
    for (int32_t k = 1; k < kPixelBytes; ++k) {
      const int32_t q = Quantize5(p[k] + t);
      // Refills the low three bits from the top of q so that the range stays full: 31 becomes 255
      // and 16 becomes 132.
      out[k] = static_cast<uint8_t>(q * 8 + (q >> 2));
    }
  });
}

}  // namespace gvf::display
