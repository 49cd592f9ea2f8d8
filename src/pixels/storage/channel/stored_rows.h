#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// Narrows big-endian rows of the size of `rect` in place, leaving the bytes at the start of each
// row. 16-bit samples run from 0 to `maximum`, 32-bit ones are floats from 0 to 1. A depth other
// than 8, 16 or 32 throws AssertionFailedException.
void ConvertRowsTo8Bit(int depth, const GRect& rect, uint8_t* rows, ptrdiff_t rowBytes,
                       uint16_t maximum);

// The failure of a stored channel or tile array that cannot be read.
[[noreturn]] void ThrowUnknownStoredFormat();

// Throws it unless `count` bytes lie between the stream's position and the position `end`.
void RequireStoredBytes(const SReadStream& stream, int64_t end, int64_t count);

// Top, left, bottom and right, in 32 bits each.
GRect ReadStoredBounds(SReadStream& stream, int64_t end);
void WriteStoredBounds(SWriteStream& stream, const GRect& bounds);

}  // namespace gvf
