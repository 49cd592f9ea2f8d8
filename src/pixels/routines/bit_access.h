#pragma once

// Single pixels of a row of bits. The first pixel of a byte is its most significant bit, and a set
// bit is black. A negative position lies before `row`.

#include <cstddef>
#include <cstdint>

namespace gvf {

constexpr uint8_t BitMaskAt(ptrdiff_t position) { return 0x80 >> (position & 7); }

constexpr bool BitAt(const uint8_t* row, ptrdiff_t position) {
  return (row[position >> 3] & BitMaskAt(position)) != 0;
}

constexpr void SetBitAt(uint8_t* row, ptrdiff_t position, bool value) {
  uint8_t& byte = row[position >> 3];
  byte = (byte & ~BitMaskAt(position)) | (value ? BitMaskAt(position) : 0);
}

}  // namespace gvf
