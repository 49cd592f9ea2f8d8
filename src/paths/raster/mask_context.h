// 1-bit masks over a caller's memory. Areas and points are in the caller's pixels, and whatever
// lies outside a mask is clipped away.
#pragma once

#include <cstdint>

#include "foundation/geometry/rect_mapping.h"
#include "pixels/kernels/bit_map_record.h"

namespace gvf {

struct MaskContext {
  VPoint origin;  // Where the record's (0, 0) lies.
  intptr_t callerWord = 0;
  BitMapRecord record;
  RectMapping mapping;          // From the coordinates of outlines to the caller's pixels.
  RectMapping subpixelMapping;  // The same in 1/32 pixel.
};

// `bits` holds rows of whole 32-bit words. Three masks can be open at a time; a fourth fails an
// assertion.
MaskContext& OpenMaskContext(const VRect& bitRect, const VRect& from, const VRect& to,
                             uint8_t* bits, intptr_t callerWord);

// Answers the word that the mask was opened with.
intptr_t CloseMaskContext(MaskContext& mask);

VRect GetMaskBounds(const MaskContext& mask);
void GetMaskMappingRects(const MaskContext& mask, VRect& from, VRect& to);

// The part of `area` inside the mask, in the coordinates of its record.
VRect ToRecordArea(const MaskContext& mask, const VRect& area);

// The pixels that a rectangle of an outline, in 1/32 pixel, reaches into.
VRect MapRectToMaskPixels(const MaskContext& mask, const VRect& sourceRect);

// Pass an area on to BitmapRectHook.
void MaskAreaHook(const MaskContext& mask, const VRect& area, int32_t word);
void MaskAreaHook2(const MaskContext& mask, const VRect& area, int32_t word, bool flag);

}  // namespace gvf
