/*
 * Draws rectangles, frames, lines and ellipse outlines into a canvas of 4-byte pixels. Shapes are
 * broken into rectangles, which end in a solid fill or a pattern fill; those two clip to the
 * canvas, so the shapes above them may pass areas that lie partly or wholly outside. Positions
 * stay in image coordinates until the address of a clipped area is taken.
 */
#include "pixels/routines/quads/quad_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/math/rounding.h"
#include "pixels/routines/ellipse_pixel.h"
#include "pixels/routines/native_quad.h"
#include "pixels/routines/quads/quad_rect.h"
#include "pixels/routines/row_loops.h"

namespace gvf {
namespace {

// `rect` must already be clipped and not empty, as the address is computed without a check.
uint8_t* AddressOf(const QuadCanvas& canvas, const GRect& rect) {
  return QuadPixelAddress(canvas.bounds, canvas.rowBytes, canvas.base, rect);
}

// Four bands that each cover one corner, so that no pixel is drawn twice.
template <class Fill>
void ForEachFrameBand(const GRect& rect, int32_t thickX, int32_t thickY, Fill fill) {
  if (rect.IsEmpty()) return;
  // Twice the thickness is taken in 64 bits, since it may not fit in 32. A width of 4 with sides
  // of 2 leaves no hole and is filled whole.
  if (rect.Width() <= 2 * int64_t{thickX} || rect.Height() <= 2 * int64_t{thickY})
    return fill(rect);
  // The bands run round the hole like a pinwheel: (-2, 0, 3, 4) with sides 2 and 1 has the hole
  // (0, 1, 1, 3), and its top band ends at x = 1, where the right one begins.
  const GRect hole = rect + GRect(thickX, thickY, -thickX, -thickY);
  fill(GRect(rect.left, rect.top, hole.right, hole.top));
  fill(GRect(hole.right, rect.top, rect.right, hole.bottom));
  fill(GRect(hole.left, hole.bottom, rect.right, rect.bottom));
  fill(GRect(rect.left, hole.top, hole.left, rect.bottom));
}

// Bresenham's walk: plot(major, minor) for every step along the axis on which the line moves more.
template <class Plot>
void WalkLine(int64_t major, int64_t minor, int64_t majorEnd, int64_t minorEnd, Plot plot) {
  const int64_t majorSpan = std::abs(majorEnd - major);
  const int64_t minorSpan = std::abs(minorEnd - minor);
  int64_t error = 2 * minorSpan - majorSpan;
  plot(major, minor);
  while (major != majorEnd) {
    if (error >= 0) {
      minor += SignOf(minorEnd - minor);
      error -= 2 * majorSpan;
    }
    major += SignOf(majorEnd - major);
    error += 2 * minorSpan;
    plot(major, minor);
  }
}

// Pixels that the ellipse only grazes, or all but covers, are left out.
bool IsOnOutline(ellipse::SquaredReach across, ellipse::SquaredReach down) {
  const uint8_t coverage = ellipse::Coverage(down, across);
  return coverage >= 33 && coverage <= 254;
}

}  // namespace

void FillQuadRectClipped(const QuadCanvas& canvas, const GRect& rect, uint32_t value) {
  const GRect area = rect & canvas.bounds;
  if (!area.IsEmpty()) FillQuadRect(area, AddressOf(canvas, area), canvas.rowBytes, value);
}

void PatternFillQuadRect(const QuadCanvas& canvas, const GRect& rect, const QuadPattern& pattern) {
  const GRect area = rect & canvas.bounds;
  if (area.IsEmpty()) return;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The row comes from the image's y, not from the top of the area, so bands filled one by one
    // join without a seam. FloorMod keeps this true left of and above the origin: -1 in a pattern
    // of 3 gives 2.
    const uint8_t* patternRow =
        RowAt(routines::BytesOf(pattern.pixels), FloorMod(y, pattern.rows), pattern.rowBytes);
    uint8_t* pixel = RowAt(AddressOf(canvas, area), y - area.top, canvas.rowBytes);
    for (int32_t x = area.left; x < area.right; ++x, pixel += kQuadBytes) {
      const auto quad =
          routines::LoadSample<uint32_t>(patternRow + FloorMod(x, pattern.cols) * kQuadBytes);
      // A drawn pixel replaces all four bytes, alpha included; nothing is blended.
      if (NativeQuad::FromWord(quad).alpha != 0) routines::StoreSample(pixel, quad);
    }
  }
}

void FrameQuadRect(const QuadCanvas& canvas, const GRect& rect, uint32_t value, int32_t thickX,
                   int32_t thickY) {
  ForEachFrameBand(rect, thickX, thickY,
                   [&](const GRect& band) { FillQuadRectClipped(canvas, band, value); });
}

void PatternFrameQuadRect(const QuadCanvas& canvas, const GRect& rect, int32_t thickX,
                          int32_t thickY, const QuadPattern& pattern) {
  ForEachFrameBand(rect, thickX, thickY,
                   [&](const GRect& band) { PatternFillQuadRect(canvas, band, pattern); });
}

void DrawQuadLine(const QuadCanvas& canvas, GPoint from, GPoint to, uint32_t value,
                  int32_t thickness) {
  // An odd thickness puts the extra pixel after the line: 3 gives one before and two from the line
  // on.
  const int32_t before = thickness / 2;
  const int32_t after = thickness - before;
  // Differences are taken in 64 bits, as those of far apart points overflow 32. An exact diagonal
  // is walked along y.
  if (std::abs(int64_t{to.x} - from.x) <= std::abs(int64_t{to.y} - from.y)) {
    WalkLine(from.y, from.x, to.y, to.x, [&](int64_t y, int64_t x) {
      // Each step fills a strip one pixel long, clipped by itself. Steps outside the canvas are
      // still walked, so the time grows with the full length of the line.
      FillQuadRectClipped(canvas, GRect::FromEdges(x - before, y, x + after, y + 1), value);
    });
  } else {
    WalkLine(from.x, from.y, to.x, to.y, [&](int64_t x, int64_t y) {
      FillQuadRectClipped(canvas, GRect::FromEdges(x, y - before, x + 1, y + after), value);
    });
  }
}

void DrawQuadEllipseEdge(const QuadCanvas& canvas, const GRect& rect, uint32_t value) {
  const GRect area = rect & canvas.bounds;
  if (area.IsEmpty()) return;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // Measured from the whole rectangle and not from the clipped area, so clipping hides part of
    // the ellipse without changing its shape.
    const auto down = ellipse::ReachOfPixel(int64_t{y} - rect.top, rect.Height());
    for (int32_t x = area.left; x < area.right; ++x) {
      if (IsOnOutline(ellipse::ReachOfPixel(int64_t{x} - rect.left, rect.Width()), down)) {
        FillQuadRectClipped(canvas, GRect(x, y, x + 1, y + 1), value);
      }
    }
  }
}

}  // namespace gvf
