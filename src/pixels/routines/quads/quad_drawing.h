#pragma once

// Simple shapes in a buffer of 4-byte pixels. All coordinates are those of the image, and nothing
// is written outside the buffer's bounds.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

struct QuadCanvas {
  GRect bounds;
  void* base;  // The pixel at the top left of the bounds.
  ptrdiff_t rowBytes;
};

// Pixels that repeat from the image's origin. Those whose alpha, the top byte, is 0 are not drawn.
struct QuadPattern {
  int32_t rows;
  int32_t cols;
  const void* pixels;
  ptrdiff_t rowBytes;
};

void FillQuadRectClipped(const QuadCanvas& canvas, const GRect& rect, uint32_t value);
void PatternFillQuadRect(const QuadCanvas& canvas, const GRect& rect, const QuadPattern& pattern);

// A frame just inside `rect`; all of it when no hole would remain.
void FrameQuadRect(const QuadCanvas& canvas, const GRect& rect, uint32_t value, int32_t thickX,
                   int32_t thickY);
void PatternFrameQuadRect(const QuadCanvas& canvas, const GRect& rect, int32_t thickX,
                          int32_t thickY, const QuadPattern& pattern);

// Includes both ends. The thickness is measured along the axis on which the line moves less.
void DrawQuadLine(const QuadCanvas& canvas, GPoint from, GPoint to, uint32_t value,
                  int32_t thickness);

// The pixels through which the outline of the ellipse inscribed in `rect` passes.
void DrawQuadEllipseEdge(const QuadCanvas& canvas, const GRect& rect, uint32_t value);

}  // namespace gvf
