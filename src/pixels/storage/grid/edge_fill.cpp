/*
 * Fills the part of a requested buffer that lies outside an image, as the edge mode demands.
 * FillEdges wraps the buffer's layout in ByteRegions or QuadRegions, and FillRegionsOutside cuts
 * the outside into up to eight regions. Each is filled with the outside value or, for kClamp, with
 * the nearest image pixels, which ClampRegion fetches through `readInside`. Pixels inside the
 * bounds are left to the caller.
 */
#include "pixels/storage/grid/edge_fill.h"

#include <algorithm>
#include <array>

#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/quads/quad_rect.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf {
namespace {

// The three ways to fill a region of a buffer of bytes.
struct ByteRegions {
  using Pixel = uint8_t;
  ptrdiff_t rowBytes;
  // Bytes from one pixel to the next within a row, so a plane can also be written into one byte of
  // each quad.
  ptrdiff_t stride;

  void Fill(const GRect& region, uint8_t* first, uint8_t value) const {
    kPixelRoutines.fillPlaneStrided(first, region.Height(), region.Width(), rowBytes, stride,
                                    value);
  }
  void ReplicateRowDown(const GRect& region, uint8_t* first, const uint8_t* row) const {
    // A source row step of 0 reads the same row again for every row of the region.
    kPixelRoutines.copyPlaneStrided(row, first, region.Height(), region.Width(), 0, rowBytes, 1,
                                    stride);
  }
  void ReplicateColumnAcross(const GRect& region, uint8_t* first, const uint8_t* column) const {
    // Here the step along a row is 0, so each source byte fills a whole row. The column must be
    // packed, one byte per row.
    kPixelRoutines.copyPlaneStrided(column, first, region.Height(), region.Width(), 1, rowBytes, 0,
                                    stride);
  }
};

struct QuadRegions {
  using Pixel = NativeQuad;
  ptrdiff_t rowBytes;
  static constexpr ptrdiff_t stride = sizeof(NativeQuad);

  void Fill(const GRect& region, uint8_t* first, NativeQuad value) const {
    FillQuadRect(region, first, rowBytes, value.Word());
  }
  void ReplicateRowDown(const GRect& region, uint8_t* first, const NativeQuad* row) const {
    ReplicateQuadRow(region, first, rowBytes, row);
  }
  void ReplicateColumnAcross(const GRect& region, uint8_t* first, const NativeQuad* column) const {
    ReplicateQuadColumn(region, first, rowBytes, column);
  }
};

// The four corners and four sides of `request` around `bounds`; some may be empty.
std::array<GRect, 8> RegionsOutside(const GRect& bounds, const GRect& request) {
  // Intersecting with the request drops sides it does not reach. Bounds (0, 0, 10, 10) and request
  // (5, 5, 15, 15) leave three regions: (10, 5, 15, 10), (10, 10, 15, 15) and (5, 10, 10, 15).
  const auto region = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return request.Intersect({left, top, right, bottom});
  };
  return {region(request.left, request.top, bounds.left, bounds.top),
          region(bounds.left, request.top, bounds.right, bounds.top),
          region(bounds.right, request.top, request.right, bounds.top),
          region(bounds.right, bounds.top, request.right, bounds.bottom),
          region(bounds.right, bounds.bottom, request.right, request.bottom),
          region(bounds.left, bounds.bottom, bounds.right, request.bottom),
          region(request.left, bounds.bottom, bounds.left, request.bottom),
          region(request.left, bounds.top, bounds.left, bounds.bottom)};
}

GPoint NearestInside(const GRect& bounds, GPoint point) {
  // std::clamp needs a lower limit that is not above the upper one, which empty bounds cannot
  // give.
  if (bounds.IsEmpty()) throw OutOfImageBounds();
  // Right and bottom are exclusive, hence the 1: in bounds (0, 0, 10, 10), the point (12, -3)
  // becomes (9, 0).
  return {std::clamp(point.x, bounds.left, bounds.right - 1),
          std::clamp(point.y, bounds.top, bounds.bottom - 1)};
}

// The pixels nearest to a region are one corner pixel, or part of a border row or column.
template <class Regions>
void ClampRegion(const GRect& bounds, const InsideReader& readInside, const GRect& region,
                 uint8_t* first, const Regions& regions) {
  using Pixel = typename Regions::Pixel;
  // Clamping both corners of a region gives the border it copies. With bounds (0, 0, 10, 10),
  // region (10, 5, 15, 10) gives column 9 in rows 5 to 9, and region (10, 10, 15, 15) gives the
  // single pixel (9, 9).
  const GPoint start = NearestInside(bounds, region.TopLeft());
  const GPoint last = NearestInside(bounds, {region.right - 1, region.bottom - 1});
  const GRect border(start.x, start.y, last.x + 1, last.y + 1);

  const StScratchBuffer scratch(border.Area() * sizeof(Pixel));
  // The border is read without gaps between rows, the layout that both replicate methods expect.
  readInside(border, scratch.Data(), border.Width() * sizeof(Pixel));
  const auto* pixels = reinterpret_cast<const Pixel*>(scratch.Data());

  if (border.Width() > 1) {
    regions.ReplicateRowDown(region, first, pixels);
  } else if (border.Height() > 1) {
    regions.ReplicateColumnAcross(region, first, pixels);
  } else {
    regions.Fill(region, first, *pixels);
  }
}

template <class Regions>
void FillRegionsOutside(const GRect& bounds, const InsideReader& readInside, const GRect& request,
                        uint8_t* buffer, const Regions& regions, EdgeMode mode,
                        typename Regions::Pixel outside) {
  // Throws without comparing the rectangles, so kThrow may come here only if the request does
  // reach outside. Nothing has been written by then.
  if (mode == EdgeMode::kThrow) throw OutOfImageBounds();
  // Other modes leave the outside of the buffer as it was.
  if (mode != EdgeMode::kFill && mode != EdgeMode::kClamp) return;

  for (const GRect& region : RegionsOutside(bounds, request)) {
    if (region.IsEmpty()) continue;
    // `buffer` stands for the request's top-left pixel, so the region's first pixel has to be
    // located relative to the request.
    uint8_t* first = BufferAt(buffer, request, regions.rowBytes, regions.stride, region);
    if (mode == EdgeMode::kFill) {
      regions.Fill(region, first, outside);
    } else {
      ClampRegion(bounds, readInside, region, first, regions);
    }
  }
}

}  // namespace

void FillEdges(const GRect& bounds, const InsideReader& readInside, const GRect& request,
               uint8_t* bytes, ptrdiff_t rowBytes, ptrdiff_t stride, EdgeMode mode,
               uint8_t outside) {
  FillRegionsOutside(bounds, readInside, request, bytes, ByteRegions{rowBytes, stride}, mode,
                     outside);
}

void FillEdges(const GRect& bounds, const InsideReader& readInside, const GRect& request,
               uint8_t* quads, ptrdiff_t rowBytes, EdgeMode mode, NativeQuad outside) {
  FillRegionsOutside(bounds, readInside, request, quads, QuadRegions{rowBytes}, mode, outside);
}

// Gives the image pixel that answers for `point`: itself when inside, the nearest one under
// kClamp. No value means that the caller must decide without reading the image, as for kFill.
std::optional<GPoint> ResolveEdgePoint(const GRect& bounds, GPoint point, EdgeMode mode) {
  if (bounds.ContainsPoint(point)) return point;
  if (mode == EdgeMode::kThrow) throw OutOfImageBounds();
  if (mode == EdgeMode::kClamp) return NearestInside(bounds, point);
  return std::nullopt;
}

}  // namespace gvf
