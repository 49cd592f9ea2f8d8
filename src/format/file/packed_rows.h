// PackBits for rows that lie in a caller's buffer, possibly interleaved with other planes:
// `sampleStride` is the distance between the bytes of a row.

#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

// No row of that width packs to more.
constexpr int32_t MaxPackedRowSize(int32_t width) { return width + (width + 126) / 127; }

// Adds the packed size of each row to its count.
void PackBitsCount(const uint8_t* source, uint16_t* counts, int32_t rows, int32_t width,
                   ptrdiff_t rowStride, ptrdiff_t sampleStride);

// Packs each row at its destination, and moves that pointer past it.
void PackBitsPack(const uint8_t* source, uint8_t** destinations, int32_t rows, int32_t width,
                  ptrdiff_t rowStride, ptrdiff_t sampleStride);

// Unpacks the first `width` bytes of each row; the rows may be longer. False when one of them would
// have to be read at or beyond `sourceEnd`.
[[nodiscard]] bool PackBitsUnpack(const uint8_t* const* sources, uint8_t* destination, int32_t rows,
                                  int32_t width, ptrdiff_t rowStride, const uint8_t* sourceEnd);

// The same for rows that lie one after another: row y is read from bounds[y] up to bounds[y + 1].
// False when one of them ends early.
[[nodiscard]] bool PackBitsUnpackRows(const uint8_t* const* bounds, uint8_t* destination,
                                      int32_t rows, int32_t width, ptrdiff_t rowStride);

}  // namespace gvf
