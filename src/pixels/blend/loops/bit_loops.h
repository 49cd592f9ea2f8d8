#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf::blend {

// Which source bits reach the destination. A set bit is black.
enum class BitChoice { kAll, kBlack, kWhite };

// Copies the chosen bits wherever the mask is at least 128.
template <BitChoice kChoice>
void CopyBitsMasked(const uint8_t* src, uint8_t* dst, const uint8_t* mask, int32_t rows,
                    int32_t cols, int32_t srcBitOffset, int32_t dstBitOffset, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  for (ptrdiff_t y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < cols; ++x) {
      if (mask[y * maskRowBytes + x] < 128) continue;
      const ptrdiff_t from = srcBitOffset + x;
      const ptrdiff_t to = dstBitOffset + x;
      const bool black = src[y * srcRowBytes + from / 8] & (0x80 >> from % 8);
      uint8_t& byte = dst[y * dstRowBytes + to / 8];
      const uint8_t bit = 0x80 >> to % 8;
      if (black && kChoice != BitChoice::kWhite) byte |= bit;
      if (!black && kChoice != BitChoice::kBlack) byte &= ~bit;
    }
  }
}

}  // namespace gvf::blend
