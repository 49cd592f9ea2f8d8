#pragma once

// Whole-plane operations of the transforms and filters that work through masks: tables, matting
// under a selection, and the bleeding of colours out of a mask before resampling.

#include <array>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

class PlaneSet;

// Every pixel of `plane` becomes its entry of `table`, a constant staying a constant.
void MapPlaneThroughTablePieces(PixelPlane& plane, const std::array<uint8_t, 256>& table);

// `destination` receives `source` where `mask` is 255, and where it is 0 the fill byte (matte kind
// 0) or the matte of `matteKind` (MatteKind); between them, kind 0 keeps the source and the
// others matte the source by the mask. Without a mask plane the source is copied. A mask of 0
// everywhere makes `destination` a filled plane over the source's bounds.
void MatteUnderMaskPlane(const PixelPlaneRef& source, PixelPlaneRef& destination,
                         const PixelPlaneRef& mask, int32_t matteKind, uint8_t fill);

}  // namespace gvf
