/*
 * Changes and combines one-bit masks, and flips the screen pixels that a mask selects. Areas
 * arrive in the coordinates that a mask's origin belongs to and are moved into its record before
 * bits are touched. Single masks are then edited with exact edges by CombineBits, while
 * CombineMasks joins two masks in whole bytes. Columns of a mask's record count from the first bit
 * of its row.
 */
#include "paths/raster/mask_bits.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "paths/raster/mask_routine_table.h"
#include "pixels/routines/bit_access.h"

namespace gvf {
namespace {

// Flipping the top bit of each colour shows only on a screen of at least 24 bits.
constexpr int kDisplayDepth = 32;
constexpr int kLeastDepthForTopBits = 24;

// Replaces the bits of an area of the record by those of `combine(byte, row, index of the byte)`.
template <class Combine>
void CombineBits(const BitMapRecord& record, const VRect& area, Combine combine) {
  // Without this, an area from column 8 to 8 would have first byte 1 and last byte 0, and byte 1
  // would still be rewritten.
  if (area.IsEmpty()) return;
  const int32_t first = area.left >> 3;
  const int32_t last = (area.right - 1) >> 3;
  // The leftmost column is a byte's highest bit. Columns 3 to 10, the end excluded, take 0x1F of
  // byte 0 and 0xC0 of byte 1; columns 3 to 6 share one byte and take 0x1C.
  const uint8_t firstBits = LowBitsOfByte(8 - (area.left & 7));
  const auto lastBits = static_cast<uint8_t>(~LowBitsOfByte(-area.right & 7));
  for (int32_t v = area.top; v < area.bottom; ++v) {
    uint8_t* const row = record.Row(v);
    const auto combineUnder = [&](int32_t index, uint8_t bits) {
      row[index] = (row[index] & ~bits) | (combine(row[index], v, index) & bits);
    };
    combineUnder(first, first == last ? firstBits & lastBits : firstBits);
    for (int32_t index = first + 1; index < last; ++index) combineUnder(index, 0xFF);
    if (last > first) combineUnder(last, lastBits);
  }
}

// The eight bits from `position` on; those outside the row's bytes are 0.
uint8_t ByteAtBit(const uint8_t* row, ptrdiff_t rowBytes, int32_t position) {
  const auto byteAt = [&](ptrdiff_t index) {
    return index >= 0 && index < rowBytes ? row[index] : 0;
  };
  // The shift and the mask round down for negative positions too: -3 joins byte -1, read as 0, to
  // byte 0 and yields three zeros and the row's first five bits.
  const int pair = byteAt(position >> 3) << 8 | byteAt((position >> 3) + 1);
  return static_cast<uint8_t>(pair >> (8 - (position & 7)));
}

template <class Combine>
void CombineMasks(MaskContext& mask, const MaskContext& source, VRect& area, Combine combine) {
  // The caller's area shrinks to what both masks cover, even if that is nothing.
  area = area & GetMaskBounds(mask) & GetMaskBounds(source);
  if (area.IsEmpty()) return;
  VRect target = ToRecordArea(mask, area);
  VRect origin = ToRecordArea(source, area);
  kMaskRoutines.alignMaskColumns(target);
  kMaskRoutines.alignMaskColumns(origin);
  // Bytes are paired without shifting, so the two origins must lie a multiple of 8 columns apart
  // for the bits to match. Bits that share a byte with the area's edge are combined too.
  const int32_t bytes = std::min(target.Width(), origin.Width()) / 8;
  for (int32_t row = 0; row < area.Height(); ++row) {
    uint8_t* const bits = mask.record.Row(target.top + row) + target.left / 8;
    const uint8_t* const others = source.record.Row(origin.top + row) + origin.left / 8;
    std::transform(bits, bits + bytes, others, bits, combine);
  }
}

void FlipPixel(uint8_t* pixel, uint32_t bits) {
  uint32_t value;
  std::memcpy(&value, pixel, sizeof value);
  value ^= bits;
  std::memcpy(pixel, &value, sizeof value);
}

}  // namespace

void SetMaskBits(MaskContext& mask, const VRect& area) {
  CombineBits(mask.record, ToRecordArea(mask, area),
              [](uint8_t, int32_t, int32_t) { return 0xFF; });
}

void ClearMaskArea(MaskContext& mask, VRect& area) {
  VRect cleared = ToRecordArea(mask, area);
  // Whole bytes are cleared, and the caller gets the widened area back: columns 3 to 10 become 0
  // to 16.
  cleared.left &= ~7;
  cleared.right = (cleared.right + 7) & ~7;
  CombineBits(mask.record, cleared, [](uint8_t, int32_t, int32_t) { return 0; });
  area = cleared.IsEmpty() ? VRect() : cleared + mask.origin;
}

void AndMaskWithBitMap(MaskContext& mask, const VRect& area, const BitMapRecord& source,
                       VPoint sourcePoint) {
  const VPoint toSource = sourcePoint - (area.TopLeft() - mask.origin);
  // Adding `toSource` to a place in the mask's record gives the place in the source. Mask bits
  // beyond the source's bounds are left as they are, not cleared.
  const VRect target = ToRecordArea(mask, area) & (VRect(source.bounds) - toSource);
  CombineBits(mask.record, target, [&](uint8_t byte, int32_t v, int32_t index) {
    return byte & ByteAtBit(source.Row(v + toSource.v), source.RowBytes(),
                            8 * index + toSource.h - source.bounds.left);
  });
}

void AndPatternRect(MaskContext& mask, const VRect& area, std::span<const uint8_t, 8> pattern) {
  // The pattern is anchored to the record rather than to the area, so row 10 takes byte 2 wherever
  // the area begins.
  CombineBits(mask.record, ToRecordArea(mask, area),
              [&](uint8_t byte, int32_t v, int32_t) { return byte & pattern[v & 7]; });
}

void XorMask(MaskContext& mask, const MaskContext& source, VRect& area) {
  CombineMasks(mask, source, area, std::bit_xor<uint8_t>());
}

void OrMask(MaskContext& mask, const MaskContext& source, VRect& area) {
  CombineMasks(mask, source, area, std::bit_or<uint8_t>());
}

void SubtractMask(MaskContext& mask, const MaskContext& source, VRect& area) {
  CombineMasks(mask, source, area, [](uint8_t bits, uint8_t others) { return bits & ~others; });
}

void PaintCrossingsIntoMask(MaskContext& mask, const VRect& area, const CrossingTable& table) {
  const VRect common = area & table.bounds;
  const int32_t left = table.bounds.left;
  for (int32_t v = common.top; v < common.bottom; ++v) {
    const std::span<const int32_t> boundaries = table.RowAt(v).Boundaries();
    for (size_t i = 0; i + 1 < boundaries.size(); i += 2) {
      // Table columns serve directly as mask columns, which needs one subsample per pixel. With
      // the table's left at 100, boundaries 2 and 5 set columns 102 to 104.
      SetMaskBits(mask, VRect(v, left + boundaries[i], v + 1, left + boundaries[i + 1]) & area);
    }
  }
}

void HighlightMaskPixelsMode(const MaskContext& mask, const VRect& area, const BitMapRecord& pixels,
                             const VRect& pixelRect, HighlightMode mode) {
  if (pixels.pixelSize != 32) return;
  const bool inverts = mode == HighlightMode::kInvert || kDisplayDepth < kLeastDepthForTopBits;
  const uint32_t flipped = inverts ? 0xFFFFFF00 : 0x80808000;

  const VPoint toPixels = pixelRect.TopLeft() - (area.TopLeft() - mask.origin);
  // Nothing is scaled: the area gives only the corner that meets that of `pixelRect`, whose size
  // limits what is flipped.
  const VRect bits = VRect(mask.record.bounds) & ((pixelRect & VRect(pixels.bounds)) - toPixels);
  for (int32_t v = bits.top; v < bits.bottom; ++v) {
    const uint8_t* const bitRow = mask.record.Row(v);
    for (int32_t h = bits.left; h < bits.right; ++h) {
      if (bitRow[h >> 3] == 0) {
        // Skips an empty byte: from column 10 this goes to 15, and the loop moves on to 16.
        h |= 7;
      } else if (BitAt(bitRow, h)) {
        const ptrdiff_t column = h + toPixels.h - pixels.bounds.left;
        FlipPixel(pixels.Row(v + toPixels.v) + column * sizeof flipped, flipped);
      }
    }
  }
}

void HighlightMaskPixels(const MaskContext& mask, const VRect& area, const BitMapRecord& pixels,
                         const VRect& pixelRect) {
  kMaskRoutines.highlightMaskPixelsMode(mask, area, pixels, pixelRect, HighlightMode::kFlipTopBits);
}

}  // namespace gvf
