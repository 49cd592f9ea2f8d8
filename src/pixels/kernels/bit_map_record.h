#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"

namespace gvf {

// Describes pixels for a screen, in memory that someone else owns. By default they are single bits,
// the most significant of a byte being the leftmost.
struct BitMapRecord {
  static constexpr uint16_t kRowBytesMask = 0x7FFF;  // The top bit is a flag.
  static constexpr Fixed kScreenResolution = 72 * kFixedOne;

  ptrdiff_t RowBytes() const { return rowBytes & kRowBytesMask; }
  // `v` is in the coordinates of `bounds`.
  uint8_t* Row(int32_t v) const { return baseAddress + (v - bounds.top) * RowBytes(); }

  uint8_t* baseAddress = nullptr;
  uint16_t rowBytes = 0;
  CRect bounds;
  uint16_t version = 0;
  uint16_t packType = 0;
  uint32_t packSize = 0;
  Fixed horizontalResolution = kScreenResolution;
  Fixed verticalResolution = kScreenResolution;
  uint16_t pixelType = 0;
  uint16_t pixelSize = 1;
  uint16_t componentCount = 1;
  uint16_t componentSize = 1;
  uint32_t planeBytes = 0;
  uint32_t table = 0;
  uint32_t reserved = 0;
};

// The same record describes pixel maps of bytes or of 4-byte pixels: `pixelSize` is then 8 or 32.
using PixelMapRecord = BitMapRecord;

// Where a screen would be told about an area of a bit map. This system has none.
inline void BitmapRectHook(const BitMapRecord& /*bitMap*/, const CRect& /*area*/, int32_t /*word*/,
                           bool /*flag*/) {}

}  // namespace gvf
