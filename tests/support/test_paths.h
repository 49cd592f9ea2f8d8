// Simple outlines for tests, and their coverage.

#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "paths/model/path.h"

namespace gvf {

inline GVSubPathRef PolygonOutline(const std::vector<DoublePoint>& corners, bool closed = true) {
  std::vector<GVPathKnotRef> knots;
  for (const DoublePoint corner : corners) knots.push_back(Quellmark::MakeRef<GVPathKnot>(corner));
  return MakeSubPathFromList(knots, closed);
}

// Points are given as vertical, then horizontal. The corners run clockwise on a page whose rows go
// down.
inline GVSubPathRef BoxOutline(double top, double left, double bottom, double right) {
  return PolygonOutline({{top, left}, {top, right}, {bottom, right}, {bottom, left}});
}

// Four knots, at the right, bottom, left and top, joined by curves. Each handle is its spoke
// turned by a quarter, so it lies along the tangent: at the right knot the outgoing one points
// down, toward the next knot. A length of 0.5523 of the radius brings each curve very close to a
// quarter circle.
inline GVSubPathRef CircleOutline(DoublePoint center, double radius) {
  std::vector<GVPathKnotRef> knots;
  for (const DoublePoint spoke : {DoublePoint(0, 1), {1, 0}, {0, -1}, {-1, 0}}) {
    const DoublePoint anchor = center + radius * spoke;
    const DoublePoint handle = 0.5523 * radius * DoublePoint(spoke.h, -spoke.v);
    knots.push_back(Quellmark::MakeRef<GVPathKnot>(anchor - handle, anchor, anchor + handle));
    knots.back()->SetLinked(true);
  }
  return MakeSubPathFromList(knots, true);
}

// `knots` corners that alternate between the top and the bottom of `area` from left to right, so
// that every edge crosses every row.
inline GVSubPathRef ZigzagOutline(int32_t knots, const VRect& area) {
  std::vector<DoublePoint> corners;
  // Five knots over a width of 10 stand 2.5 apart. The lower limit of 1 keeps a single knot from
  // dividing by zero.
  const double step = static_cast<double>(area.Width()) / std::max(knots - 1, 1);
  for (int32_t i = 0; i < knots; ++i) {
    corners.emplace_back(i % 2 ? area.bottom - 0.3 : area.top + 0.3, area.left + 0.1 + i * step);
  }
  return PolygonOutline(corners);
}

inline GVPathRef PathOf(const GVSubPathRef& outline,
                        PathOperation operation = PathOperation::kUnion) {
  return MakePathWithSubPath(UnicodeString(), false, outline, false, operation, false);
}

// Row by row.
inline std::vector<uint8_t> CoverageOf(const GVShape& shape, const VRect& area,
                                       bool antiAlias = true, const RectMapping& mapping = {}) {
  // Filled with a value that is neither clear nor full, so that a pixel which the rendering leaves
  // alone stays at 77 and can be told from one set to 0.
  std::vector<uint8_t> pixels(area.Area(), 77);
  shape.RenderBuffer(pixels.data(), area, area.Width(), mapping, antiAlias);
  return pixels;
}

}  // namespace gvf
