/*
 * Copies, interleaves, table-maps and masks rows of bytes or bits. Routines that turn single
 * samples into 32-bit pixels mostly share one walker, which steps through the source by `step` and
 * through packed 4-byte pixels in the destination, and pass it a small function that says which
 * bytes to write. The others run their own loops, because their destinations have a row step or
 * hold bytes or bits. The routines keep no state between calls.
 */
#include "pixels/kernels/display/screen_conversions.h"

#include <bit>
#include <cstring>

#include "pixels/routines/bit_access.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/planes/interleave.h"
#include "pixels/routines/sample_math.h"

namespace gvf::display {
namespace {

constexpr int32_t kPixelBytes = 4;
constexpr int32_t kRed = 1;
constexpr int32_t kGreen = 2;
constexpr int32_t kBlue = 3;
// Also the distance between the red, green and blue parts of a palette.
constexpr int32_t kPaletteEntries = 256;

// Calls write(pixel, sample) for each 4-byte destination pixel and its source sample.
template <class Write>
void ForEachSampleInto32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowBytes, ptrdiff_t step, Write write) {
  // The destination row is computed from cols alone, so rows follow each other with no padding. A
  // caller may pass a dst moved on by k bytes to have the callback's first byte be byte k of each
  // pixel.
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* sample = src + y * srcRowBytes;
    uint8_t* pixel = dst + ptrdiff_t{y} * cols * kPixelBytes;
    for (int32_t x = 0; x < cols; ++x, sample += step, pixel += kPixelBytes) write(pixel, *sample);
  }
}

void SetPixel(uint8_t* pixel, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  pixel[0] = a;
  pixel[kRed] = r;
  pixel[kGreen] = g;
  pixel[kBlue] = b;
}

}  // namespace

void GatherBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t step, ptrdiff_t dstRowBytes) {
  // Keeps a negative count from turning into a huge size_t in the block copy below.
  if (rows < 1 || cols < 1) return;
  if (step == 1) {
    // Only when neither side has padding do the rows form one block; otherwise they are copied
    // singly, and the destination's bytes past cols stay as they were.
    if (cols == srcRowBytes && cols == dstRowBytes)
      return routines::CopyBytes(src, dst, static_cast<size_t>(ptrdiff_t{rows} * cols));
    for (int32_t y = 0; y < rows; ++y)
      routines::CopyBytes(src + y * srcRowBytes, dst + y * dstRowBytes, cols);
    return;
  }
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* sample = src + y * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x, sample += step) out[x] = *sample;
  }
}

void ScatterBytesTo32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t step) {
  ForEachSampleInto32(src, dst, rows, cols, srcRowBytes, step,
                      [](uint8_t* pixel, uint8_t sample) { pixel[0] = sample; });
}

void InterleaveFourPlanes(const uint8_t* plane0, const uint8_t* plane1, const uint8_t* plane2,
                          const uint8_t* plane3, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t step) {
  const ptrdiff_t dstRowBytes = ptrdiff_t{cols} * kPixelBytes;
  // Adjacent samples can go to the packing routine, which takes no step; other spacings need the
  // loop below.
  if (step == 1)
    return routines::PackQuad8(plane0, plane1, plane2, plane3, dst, rows, cols, srcRowBytes,
                               dstRowBytes);
  const uint8_t* planes[] = {plane0, plane1, plane2, plane3};
  // One pass over the image for each plane, with the destination moved on by k so that plane k
  // fills byte k of the pixels.
  for (int k = 0; k < kPixelBytes; ++k) {
    ForEachSampleInto32(planes[k], dst + k, rows, cols, srcRowBytes, step,
                        [](uint8_t* pixel, uint8_t sample) { *pixel = sample; });
  }
}

void CopyBits(const uint8_t* src, uint8_t* dst, int32_t startBit, int32_t rows, int32_t cols,
              ptrdiff_t srcRowBytes, int32_t bitStep, ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = src + y * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    // With startBit 3 and bitStep 4, destination bit 2 comes from source bit 11. Widening x first
    // keeps the product from overflowing 32 bits.
    for (int32_t x = 0; x < cols; ++x)
      SetBitAt(out, x, BitAt(in, startBit + ptrdiff_t{x} * bitStep));
  }
}

void ConvertToGray(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    // The source is packed 32-bit pixels; byte 0 of each plays no part in the gray.
    const uint8_t* pixel = src + ptrdiff_t{y} * cols * kPixelBytes;
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x, pixel += kPixelBytes)
      out[x] = GrayOfRGB(pixel[kRed], pixel[kGreen], pixel[kBlue]);
  }
}

void MapBytesThroughTable(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t step, ptrdiff_t dstRowBytes,
                          const uint8_t* table) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* sample = src + y * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    // The sample indexes the table directly, so the table needs an entry for each byte value that
    // occurs, up to 256.
    for (int32_t x = 0; x < cols; ++x, sample += step) out[x] = table[*sample];
  }
}

void ExpandIndexToRGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* palette) {
  ForEachSampleInto32(src, dst, rows, cols, srcRowBytes, step, [=](uint8_t* pixel, uint8_t i) {
    // Index 5 reads entries 5, 261 and 517 of the palette. The first byte is cleared, not
    // preserved.
    SetPixel(pixel, 0, palette[i], palette[kPaletteEntries + i], palette[2 * kPaletteEntries + i]);
  });
}

void ExpandGrayToRGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* table) {
  ForEachSampleInto32(src, dst, rows, cols, srcRowBytes, step, [=](uint8_t* pixel, uint8_t i) {
    // A single table serves all three colours, so the result is always neutral.
    SetPixel(pixel, 0, table[i], table[i], table[i]);
  });
}

void MapBytesToChannelOf32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* table) {
  // Which channel is filled depends on dst: passing the address of the first pixel's green byte
  // fills the greens and leaves the rest alone.
  ForEachSampleInto32(src, dst, rows, cols, srcRowBytes, step,
                      [=](uint8_t* pixel, uint8_t i) { pixel[0] = table[i]; });
}

void ExpandIndexToARGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* palette,
                       uint8_t transparentIndex) {
  ForEachSampleInto32(src, dst, rows, cols, srcRowBytes, step, [=](uint8_t* pixel, uint8_t i) {
    // Tested before the palette is read, so whatever colour the palette has at this index is
    // ignored.
    if (i == transparentIndex) return SetPixel(pixel, 0, 255, 255, 255);
    SetPixel(pixel, 255, palette[i], palette[kPaletteEntries + i],
             palette[2 * kPaletteEntries + i]);
  });
}

void MaskBitsWithPattern(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t widthInBits,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t rowPhase,
                         int32_t rotation, const uint8_t* pattern) {
  // Rounds up to whole words: 33 bits take 2 words, so bits beyond the width are read and written
  // too, and both rows must have room for them.
  const int32_t words = (widthInBits + 31) / 32;
  for (int32_t y = 0; y < rows; ++y) {
    // Masking with 7 repeats the pattern every eight rows and makes a negative rotation turn
    // right: -1 becomes 7 to the left.
    const uint8_t byte = std::rotl(pattern[(rowPhase + y) & 7], rotation & 7);
    // Copies the byte into all four positions, 0x03 giving 0x03030303, so the machine's byte order
    // has no effect on the result.
    const uint32_t mask = byte * 0x01010101u;
    for (int32_t w = 0; w < words; ++w) {
      uint32_t word;
      // Going through memcpy lets rows start at addresses that are not aligned to 4.
      std::memcpy(&word, src + y * srcRowBytes + 4 * w, sizeof word);
      word &= mask;
      std::memcpy(dst + y * dstRowBytes + 4 * w, &word, sizeof word);
    }
  }
}

}  // namespace gvf::display
