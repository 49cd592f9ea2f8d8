#pragma once

// The one-axis resize passes of the transform engine and the scaling built from them. They cut
// the work into bands that fit the VM buffer budget, read the source through area buffers with
// edge margins, and call the resampling kernels on each band.

#include <cstdint>

#include "foundation/geometry/double_rect.h"
#include "foundation/geometry/rect.h"
#include "pixels/engine/buffers/edged_plane_ref.h"

namespace gvf {

class PixelPlaneRef;
class TResizeTable;

// Edge values are those of the filter engine: a byte fills what lies outside the source,
// kEdgeReplicate repeats the edge sample and kEdgeLeaveBytes leaves the samples as read.
// Only the VM buffer budget limits the bands.
inline constexpr int32_t kUnlimitedRows = 2147483647;

// Resamples along rows (columns): the rows (columns) stay, the other axis maps through `table`.
// `area` is the part of the destination rect to write; `exact` the destination's double ends.
void ResizeRows(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                const DoubleRect& exact, const TResizeTable& table, int16_t edge,
                int32_t rowBudget);
void ResizeColumns(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                   const DoubleRect& exact, const TResizeTable& table, int16_t edge,
                   int32_t rowBudget);
// Both tables hold nearest positions only.
void ResizeNearest(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const TResizeTable& horizontal, const TResizeTable& vertical, const VRect& area);

// Any scaling of a rectangle; `area` lies inside the destination rect.
void ScalePlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                const VRect& sourceRect, const VRect& destinationRect, const VRect& area,
                const DoubleRect& exact, int32_t kind, int16_t edge, int32_t rowBudget);

}  // namespace gvf
