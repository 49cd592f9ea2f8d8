// Operations on areas of 1-bit masks.
#pragma once

#include <cstdint>
#include <span>

#include "paths/raster/mask_context.h"

namespace gvf {

struct CrossingTable;

void SetMaskBits(MaskContext& mask, const VRect& area);

// Widens the area to whole bytes, and writes back what it cleared: all zeros for nothing.
void ClearMaskArea(MaskContext& mask, VRect& area);

// Keeps the bits that are set in `source`, whose pixel `sourcePoint` lies at the area's top left.
void AndMaskWithBitMap(MaskContext& mask, const VRect& area, const BitMapRecord& source,
                       VPoint sourcePoint);

// Keeps the bits that are set in a pattern of 8 by 8, which starts at the mask's top left.
void AndPatternRect(MaskContext& mask, const VRect& area, std::span<const uint8_t, 8> pattern);

// These cut `area` down to both masks, then work on the whole words that it reaches into. The two
// masks' words must line up, as they do after AlignMaskColumns.
void XorMask(MaskContext& mask, const MaskContext& source, VRect& area);
void OrMask(MaskContext& mask, const MaskContext& source, VRect& area);
void SubtractMask(MaskContext& mask, const MaskContext& source, VRect& area);

// Sets the bits of every span of a table that has one subsample to a pixel.
void PaintCrossingsIntoMask(MaskContext& mask, const VRect& area, const CrossingTable& table);

enum class HighlightMode : int32_t { kFlipTopBits = 0, kInvert = 1 };

// Changes the 32-bit pixels of `pixelRect` that lie under set bits, with the top left of `area` on
// its own; doing so again restores them. Pixels of any other size are left alone.
void HighlightMaskPixelsMode(const MaskContext& mask, const VRect& area, const BitMapRecord& pixels,
                             const VRect& pixelRect, HighlightMode mode);
void HighlightMaskPixels(const MaskContext& mask, const VRect& area, const BitMapRecord& pixels,
                         const VRect& pixelRect);

}  // namespace gvf
