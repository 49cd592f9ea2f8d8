/*
 * Edits, copies, searches and converts planes of one bit to a pixel at any bit offset. Most plane
 * operations pass each row to WalkBitRow, which splits it at the byte boundaries and calls one
 * function for whole bytes and another for the single bits at the ends. Both functions must have
 * the same effect on a pixel, or results would depend on the offset. The single-bit calls also
 * keep the neighbouring bits in shared bytes unchanged.
 */
#include "pixels/routines/planes/bit_planes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "pixels/routines/bit_access.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {
namespace {

// Walks the columns of a row of bits: onByte(column, byteIndex) for each byte that they fill, and
// onBit(column, position) for the bits before and after those.
template <class OnBit, class OnByte>
void WalkBitRow(int32_t bitOffset, int32_t cols, OnBit onBit, OnByte onByte) {
  const ptrdiff_t first = bitOffset;
  // The number of bits up to the next byte boundary: 3 for an offset of 5 and also for -3. With
  // offset 5 and 20 columns, columns 0 to 2 go singly, 3 to 18 as bytes 1 and 2, and column 19
  // singly.
  const ptrdiff_t head = std::min<ptrdiff_t>(-first & 7, cols);
  ptrdiff_t x = 0;
  for (; x < head; ++x) onBit(x, first + x);
  // The shift rounds down for negative positions too, so bit -8 is in byte -1.
  for (; x + 8 <= cols; x += 8) onByte(x, (first + x) >> 3);
  for (; x < cols; ++x) onBit(x, first + x);
}

// The eight bits from `position` on.
uint8_t ByteAtBit(const uint8_t* row, ptrdiff_t position) {
  const uint8_t* bytes = row + (position >> 3);
  const int shift = position & 7;
  // The second byte is read only if some of the eight bits lie in it, so an aligned read never
  // goes past the last one. Bits shifted above the low eight are dropped by the conversion.
  return shift == 0 ? bytes[0] : bytes[0] << shift | bytes[1] >> (8 - shift);
}

void SwapBits(uint8_t* rowA, ptrdiff_t positionA, uint8_t* rowB, ptrdiff_t positionB) {
  const bool a = BitAt(rowA, positionA);
  SetBitAt(rowA, positionA, BitAt(rowB, positionB));
  SetBitAt(rowB, positionB, a);
}

// Looks at a byte at a time and returns the distance from `start`, or -1, which is also the result
// for a count of 0.
int16_t FindBit(const uint8_t* bytes, int32_t start, int32_t count, bool wanted) {
  for (int32_t distance = 0; distance < count;) {
    const int32_t position = start + distance;
    const uint8_t byte = wanted ? bytes[position >> 3] : ~bytes[position >> 3];
    // Drops the bits before `position` and fills up with zeros. The inversion has to come first,
    // or those zeros would look like clear bits that were found.
    const uint8_t rest = byte << (position & 7);
    if (rest != 0) {
      distance += std::countl_zero(rest);
      // The byte may reach beyond the range, so a bit found in it can still be too far away.
      return distance < count ? distance : -1;
    }
    // Moves to the next byte boundary; only the first step can be shorter than 8.
    distance += 8 - (position & 7);
  }
  return -1;
}

template <class Sample>
constexpr Sample SampleOfBit(bool set) {
  return set ? Sample{0} : SampleTraits<Sample>::kFull;
}

// The four samples of every nibble.
template <class Sample>
constexpr auto kNibbleSamples = [] {
  std::array<std::array<Sample, 4>, 16> samples{};
  for (int nibble = 0; nibble < 16; ++nibble) {
    // The highest bit of the nibble is the leftmost pixel: 0b1000 gives 0 followed by three full
    // samples.
    for (int i = 0; i < 4; ++i) samples[nibble][i] = SampleOfBit<Sample>(nibble & (8 >> i));
  }
  return samples;
}();

}  // namespace

void CopyBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t bits,
                  int32_t srcBitOffset, int32_t dstBitOffset, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = RowAt(src, y, srcRowBytes);
    uint8_t* out = RowAt(dst, y, dstRowBytes);
    // The walk follows the destination's bytes so that these can be stored whole, and the source
    // bits are shifted to fit. Writing goes left to right and down, so an overlapping source must
    // not lie before the destination.
    WalkBitRow(
        dstBitOffset, bits,
        [=](ptrdiff_t x, ptrdiff_t bit) { SetBitAt(out, bit, BitAt(in, srcBitOffset + x)); },
        [=](ptrdiff_t x, ptrdiff_t byte) { out[byte] = ByteAtBit(in, srcBitOffset + x); });
  }
}

void TransposeBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t srcBitStart, int32_t dstBitOffset, ptrdiff_t srcRowBytes,
                       ptrdiff_t dstRowBytes) {
  for (ptrdiff_t y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < cols; ++x) {
      // Destination row y comes from source column y, so the source needs `cols` rows of `rows`
      // bits.
      SetBitAt(RowAt(dst, y, dstRowBytes), dstBitOffset + x,
               BitAt(RowAt(src, x, srcRowBytes), srcBitStart + y));
    }
  }
}

void ClearBitPlane(uint8_t* base, int32_t rows, int32_t bits, int32_t bitOffset,
                   ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = RowAt(base, y, rowBytes);
    WalkBitRow(
        bitOffset, bits, [=](ptrdiff_t, ptrdiff_t bit) { SetBitAt(row, bit, false); },
        [=](ptrdiff_t, ptrdiff_t byte) { row[byte] = 0; });
  }
}

void InvertBitPlane(uint8_t* base, int32_t rows, int32_t bits, int32_t bitOffset,
                    ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = RowAt(base, y, rowBytes);
    WalkBitRow(
        bitOffset, bits, [=](ptrdiff_t, ptrdiff_t bit) { row[bit >> 3] ^= BitMaskAt(bit); },
        [=](ptrdiff_t, ptrdiff_t byte) { row[byte] ^= 0xFF; });
  }
}

void MirrorBitPlane(uint8_t* base, int32_t rows, int32_t bits, int32_t bitOffset,
                    ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = RowAt(base, y, rowBytes);
    // With an odd width the middle bit stays. Pixels go singly because the two ends seldom line up
    // on byte boundaries.
    for (ptrdiff_t x = 0; x < bits / 2; ++x) {
      SwapBits(row, bitOffset + x, row, bitOffset + (bits - 1 - x));
    }
  }
}

void FlipBitPlane(uint8_t* base, int32_t rows, int32_t bits, int32_t bitOffset,
                  ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows / 2; ++y) {
    uint8_t* upper = RowAt(base, y, rowBytes);
    uint8_t* lower = RowAt(base, rows - 1 - y, rowBytes);
    // Both rows have the same bit offset, so their bytes line up and can be exchanged whole. An
    // odd middle row stays as it is.
    WalkBitRow(
        bitOffset, bits, [=](ptrdiff_t, ptrdiff_t bit) { SwapBits(upper, bit, lower, bit); },
        [=](ptrdiff_t, ptrdiff_t byte) { std::swap(upper[byte], lower[byte]); });
  }
}

bool TestAndClearBit(uint8_t* bytes, int16_t index) {
  const bool wasSet = BitAt(bytes, index);
  SetBitAt(bytes, index, false);
  return wasSet;
}

int16_t FindSetBit(const uint8_t* bytes, int16_t start, int16_t count) {
  return FindBit(bytes, start, count, true);
}

int16_t FindClearBit(const uint8_t* bytes, int16_t start, int16_t count) {
  return FindBit(bytes, start, count, false);
}

uint32_t SumBitPlane(const uint8_t* base, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                     int32_t bitOffset) {
  // Counting first leaves a single multiplication. The 32-bit result wraps above 16,843,009 clear
  // bits, where 255 times the count no longer fits.
  uint32_t clearBits = 0;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = RowAt(base, y, rowBytes);
    WalkBitRow(
        bitOffset, cols, [&](ptrdiff_t, ptrdiff_t bit) { clearBits += !BitAt(row, bit); },
        [&](ptrdiff_t, ptrdiff_t byte) { clearBits += 8 - std::popcount(row[byte]); });
  }
  return clearBits * kFull8;
}

template <class Sample>
void ExpandBits(const uint8_t* bits, Sample* dst, int32_t rows, int32_t cols, int32_t bitOffset,
                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = RowAt(bits, y, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    WalkBitRow(
        bitOffset, cols,
        [=](ptrdiff_t x, ptrdiff_t bit) { out[x] = SampleOfBit<Sample>(BitAt(in, bit)); },
        [=](ptrdiff_t x, ptrdiff_t byte) {
          const uint8_t eight = in[byte];
          // The high nibble holds the four pixels on the left, so it is written first.
          std::memcpy(out + x, &kNibbleSamples<Sample>[eight >> 4], 4 * sizeof(Sample));
          std::memcpy(out + x + 4, &kNibbleSamples<Sample>[eight & 15], 4 * sizeof(Sample));
        });
  }
}
// The header only declares the template, so a further sample type needs its own line here to link.
template decltype(ExpandBits<uint8_t>) ExpandBits<uint8_t>;
template decltype(ExpandBits<uint16_t>) ExpandBits<uint16_t>;
template decltype(ExpandBits<float>) ExpandBits<float>;

template <class Sample>
void ThresholdToBits(const Sample* src, uint8_t* bits, int32_t rows, int32_t cols,
                     int32_t bitOffset, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(src, y, srcRowBytes);
    uint8_t* out = RowAt(bits, y, dstRowBytes);
    // A sample of exactly half scale is not dark and gives a clear bit.
    const auto isDark = [in](ptrdiff_t x) { return in[x] < SampleTraits<Sample>::kHalf; };
    WalkBitRow(
        bitOffset, cols, [=](ptrdiff_t x, ptrdiff_t bit) { SetBitAt(out, bit, isDark(x)); },
        [=](ptrdiff_t x, ptrdiff_t byte) {
          uint8_t eight = 0;
          // Column x is shifted in first and ends in the highest bit, the leftmost pixel.
          for (int i = 0; i < 8; ++i) eight = eight << 1 | isDark(x + i);
          out[byte] = eight;
        });
  }
}
template decltype(ThresholdToBits<uint8_t>) ThresholdToBits<uint8_t>;
template decltype(ThresholdToBits<uint16_t>) ThresholdToBits<uint16_t>;

}  // namespace gvf::routines
