/*
 * Moves samples between packed layouts and whole bytes or 16-bit words, and applies a few bytewise
 * changes such as a table lookup. The unpackers for 1 to 12 bits share one row loop, which hands a
 * lambda the source row and a sample index. The lambda finds the bits from that index alone, so
 * start and step may land in the middle of a byte. Packing instead builds each byte from
 * consecutive samples.
 */
#include "pixels/routines/convert/packed_samples.h"

#include "foundation/bytes/byte_swap.h"
#include "pixels/routines/bit_access.h"
#include "pixels/routines/row_loops.h"

namespace gvf::routines {
namespace {

template <int kBits>
constexpr int32_t kSampleMax = (1 << kBits) - 1;

// kBits must divide 8, so that no sample straddles two bytes. With 2 bits, index 5 starts at bit
// 10: byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
template <int kBits>
int32_t PackedSampleAt(const uint8_t* row, ptrdiff_t index) {
  const ptrdiff_t bit = index * kBits;
  return row[bit >> 3] >> (8 - kBits - (bit & 7)) & kSampleMax<kBits>;
}

// dst = unpack(source row, index of the sample in it).
template <class Sample, class Unpack>
void UnpackRows(const uint8_t* src, Sample* dst, int32_t rows, int32_t cols, int32_t start,
                int32_t step, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, Unpack unpack) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = RowAt(src, y, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (ptrdiff_t x = 0; x < cols; ++x) out[x] = unpack(in, start + x * step);
  }
}

template <int kBits>
void PackRow(const uint8_t* src, uint8_t* dst, int32_t count) {
  constexpr int32_t kPerByte = 8 / kBits;
  for (int32_t first = 0; first < count; first += kPerByte) {
    uint8_t byte = 0;
    for (int32_t i = first; i < first + kPerByte; ++i) {
      // Samples past the end count as 0 and are not read. Nothing is masked, so a sample that is
      // too large spills into its neighbour: with 4 bits, 1 followed by 18 gives 34, which reads
      // back as 2 and 2.
      byte = (byte << kBits) + (i < count ? src[i] : 0);
    }
    *dst++ = byte;
  }
}

}  // namespace

template <int kBits>
void UnpackSamples(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t start,
                   int32_t step, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, bool scale) {
  UnpackRows(src, dst, rows, cols, start, step, srcRowBytes, dstRowBytes,
             [scale](const uint8_t* row, ptrdiff_t index) {
               const int32_t value = PackedSampleAt<kBits>(row, index);
               // The factors 17, 85 and 255 are exact, so the largest sample comes out as exactly
               // 255; a 4-bit 10 becomes 170.
               if (scale) return value * (kFull8 / kSampleMax<kBits>);
               // The mask follows the sample's index in the source row, not its output column.
               return kBits == 1 ? value * BitMaskAt(index) : value;
             });
}
// The template's body is visible in this file alone, so another width needs its own line here to
// link.
template decltype(UnpackSamples<4>) UnpackSamples<4>;
template decltype(UnpackSamples<2>) UnpackSamples<2>;
template decltype(UnpackSamples<1>) UnpackSamples<1>;

void Unpack12BitSamples(const uint8_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                        int32_t start, int32_t step, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  UnpackRows(src, dst, rows, cols, start, step, srcRowBytes, dstRowBytes,
             [](const uint8_t* row, ptrdiff_t index) {
               // Twelve bits do not divide a byte, so a sample is read as three 4-bit pieces, high
               // one first; sample 1 takes pieces 3, 4 and 5.
               int32_t value = 0;
               for (int i = 0; i < 3; ++i)
                 value = value << 4 | PackedSampleAt<4>(row, 3 * index + i);
               // Half the divisor is added to round to nearest: 1 gives (32768 + 2047) / 4095 = 8.
               // Even for 4095 the sum fits in 32 bits.
               return (value * kFull16 + kSampleMax<12> / 2) / kSampleMax<12>;
             });
}

void Unpack4BitRow(const uint8_t* src, uint8_t* dst, int16_t count, int16_t start) {
  Unpack4BitSamples(src, dst, 1, count, start, 1, 0, 0, false);
}

void Unpack2BitRow(const uint8_t* src, uint8_t* dst, int16_t count, int16_t start) {
  Unpack2BitSamples(src, dst, 1, count, start, 1, 0, 0, false);
}

void Pack4BitRow(const uint8_t* src, uint8_t* dst, int16_t count) { PackRow<4>(src, dst, count); }

void Pack2BitRow(const uint8_t* src, uint8_t* dst, int16_t count) { PackRow<2>(src, dst, count); }

void UnpackRGB555(const uint8_t* words, uint8_t* red, uint8_t* green, uint8_t* blue,
                  int32_t count) {
  // Repeating the top three bits at the bottom makes the range reach both ends: 31 becomes 248 + 7
  // = 255, and 16 becomes 128 + 4 = 132.
  const auto widen = [](int32_t field) { return field << 3 | field >> 2; };
  for (ptrdiff_t i = 0; i < count; ++i) {
    const auto word = LoadBigEndian<uint16_t>(words + 2 * i);
    red[i] = widen(word >> 10 & kSampleMax<5>);
    green[i] = widen(word >> 5 & kSampleMax<5>);
    blue[i] = widen(word & kSampleMax<5>);
  }
}

void PackRGB555(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* words,
                int32_t count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    // The low three bits are cut off, not rounded. A field widened by UnpackRGB555 therefore
    // returns to its old value.
    StoreBigEndian<uint16_t>((red[i] >> 3) << 10 | (green[i] >> 3) << 5 | blue[i] >> 3,
                             words + 2 * i);
  }
}

void ExpandThroughTable64(const uint8_t* src, void* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t srcColBytes, const void* table) {
  constexpr ptrdiff_t kEntryBytes = sizeof(uint64_t);
  TransformStrided<uint8_t, uint64_t>(
      src, dst, rows, cols, srcRowBytes, cols * kEntryBytes, srcColBytes, kEntryBytes,
      [table](uint8_t index) {
        // The index is not checked against the table, which must cover every byte value in the
        // source.
        return LoadSample<uint64_t>(BytesOf(table) + index * kEntryBytes);
      });
}

void ShiftInBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const ptrdiff_t first = y * rowBytes;
    // Repeated calls build numbers from planes of 0s and 1s, the most significant plane first:
    // starting from 0, the bits 1, 0, 1 give 1, 2, 5.
    for (ptrdiff_t i = first; i < first + cols; ++i) dst[i] = 2 * dst[i] + src[i];
  }
}

void ToggleSign8(uint8_t* bytes, int16_t step, int32_t count) {
  // Adding 128 modulo 256 flips the top bit, so a second call undoes the first: 200 becomes 72,
  // then 200 again.
  for (ptrdiff_t i = 0; i < count; ++i) bytes[i * step] += 128;
}

}  // namespace gvf::routines
