/*
 * Tests points against rectangles, ellipses and polygons, and moves, transforms and compares lists
 * of them. A list holds a point when at least one of its pieces does, so overlapping pieces add
 * up. Polygons are tested through PolygonEdgeCrossing, which ImageMapRowScan calls too, so both
 * place an edge on the same column. Transforms are worked out in double and then rounded to whole
 * pixels; polygon vertices are changed in place, and UpdateBounds must run before the next point
 * test.
 */
#include "web/imagemaps/image_map_shapes.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "foundation/math/rounding.h"
#include "foundation/math/wide.h"

namespace gvf {
namespace {

// Whether (x, y), relative to the centre, lies on or within the ellipse of semi-axes a and b.
bool WithinEllipse(double x, double y, double a, double b) {
  // Multiplied out rather than divided, so a semi-axis of zero divides nothing. With a = 0 and b =
  // 5 the test becomes 25 * x * x <= 0: x must be 0 but y is unlimited, which is why the point
  // test checks the box first.
  return x * x * b * b + y * y * a * a <= a * a * b * b;
}

int64_t Square(int64_t value) { return value * value; }

DoublePoint Map(const AffineMatrix& m, double x, double y) {
  return {m.b * x + m.d * y + m.ty, m.a * x + m.c * y + m.tx};
}

}  // namespace

int32_t RoundShapeCoordinate(double value) { return RoundToInt32(value); }

bool GEllipse::Contains(GPoint point) const {
  const GRect inclusive = box_;
  if (point.x < inclusive.left || point.x > inclusive.right || point.y < inclusive.top ||
      point.y > inclusive.bottom) {
    return false;
  }
  return Contains(GEllipse(GRect(point.x, point.y, point.x, point.y)));
}

bool GEllipse::Contains(const GEllipse& other) const {
  const GRect& e = box_;
  const GRect& r = other.box_;
  const double a = (static_cast<double>(e.right) - e.left) * 0.5;
  const double b = (static_cast<double>(e.bottom) - e.top) * 0.5;
  const double dx =
      (static_cast<double>(e.left) + e.right) * 0.5 - (static_cast<double>(r.left) + r.right) * 0.5;
  const double dy =
      (static_cast<double>(e.top) + e.bottom) * 0.5 - (static_cast<double>(r.top) + r.bottom) * 0.5;
  const double hw = (static_cast<double>(r.right) - r.left) * 0.5;
  const double hh = (static_cast<double>(r.bottom) - r.top) * 0.5;
  // dx and dy run from the other centre to this one, so each point tested is a side's midpoint
  // with both signs turned, which squaring undoes. For a single point hw and hh are 0: in the box
  // (0, 0, 10, 10), (9, 6) gives 16 * 25 + 1 * 25 = 425 <= 625 and is held, while (10, 6) gives
  // 650 and is not.
  return WithinEllipse(dx, dy + hh, a, b) && WithinEllipse(dx + hw, dy, a, b) &&
         WithinEllipse(dx, dy - hh, a, b) && WithinEllipse(dx - hw, dy, a, b);
}

bool GEllipse::Intersects(const GRect& r) const {
  const int64_t cx = (int64_t{box_.left} + box_.right) >> 1;
  const int64_t cy = (int64_t{box_.top} + box_.bottom) >> 1;
  const int64_t radius =
      std::max(int64_t{box_.right} - box_.left, int64_t{box_.bottom} - box_.top) / 2;
  const auto near = [&](int64_t x, int64_t y) {
    return static_cast<double>(Square(x - cx) + Square(y - cy)) <
           static_cast<double>(Square(radius));
  };
  const bool above = r.bottom - cy < 0;
  const bool below = r.top - cy > 0;
  if (r.right - cx < 0) {
    if (above) return near(r.right, r.bottom);
    if (below) return near(r.right, r.top);
    return cx - r.right < radius;
  }
  // The right edge is at or past cx here, so a left edge at or before cx means that the rectangle
  // spans the centre column and only the vertical distance counts. Comparisons with the radius are
  // strict: at radius 5, an edge exactly 5 away does not meet the circle.
  if (r.left - cx < 1) {
    if (above) return cy - r.bottom < radius;
    if (r.top - cy < 1) return true;
    return r.top - cy < radius;
  }
  if (above) return near(r.left, r.bottom);
  if (below) return near(r.left, r.top);
  return r.left - cx < radius;
}

bool GPolygon::Contains(GPoint p) const {
  const std::vector<GPoint>& v = GetVertices();
  const GRect& bounds = GetBounds();
  if (v.empty() || p.x < bounds.left || p.x > bounds.right || p.y < bounds.top ||
      p.y > bounds.bottom) {
    return false;
  }
  bool inside = false;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    const GPoint& a = v[i];
    const GPoint& b = v[(i + 1) % n];
    // Half-open in y, so a vertex where the outline passes through the row counts once. A
    // horizontal edge fails both halves, which keeps the divisor in PolygonEdgeCrossing from being
    // zero.
    if (!((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y))) continue;
    if (p.x < PolygonEdgeCrossing(a, b, p.y)) inside = !inside;
  }
  return inside;
}

// The order of the ends matters, because the offset is truncated from `to`: row 1 of the edge (0,
// 0) to (10, 4) gives 30 / -4 = -7 and so column 3, while the reversed edge gives 10 / 4 = 2.
// Callers that must agree have to walk the vertices in the same direction.
int64_t PolygonEdgeCrossing(GPoint from, GPoint to, int32_t y) {
  const int64_t rise = int64_t{y} - to.y;
  const int64_t run = int64_t{from.x} - to.x;
  const int64_t height = int64_t{from.y} - to.y;
  // Both factors reach 2^32 at worst, and their product then passes 64 bits.
  constexpr int64_t kNarrow = int64_t{1} << 31;
  const bool narrow = rise > -kNarrow && rise < kNarrow && run > -kNarrow && run < kNarrow;
  const int64_t offset =
      narrow ? rise * run / height : static_cast<int64_t>(Wide128Multiply(rise, run) / height);
  return offset + to.x;
}

template <class Piece, EImageMapShape Kind>
bool TImageMapShapeList<Piece, Kind>::IsEqual(const CImageMapShapes& other) const {
  const auto& list = dynamic_cast<const TImageMapShapeList&>(other);
  return pieces_ == list.pieces_;
}

// IsEqual is defined here rather than in the header, so a list of another piece type needs a line
// of its own.
template class TImageMapShapeList<GRect, EImageMapShape::kRectangle>;
template class TImageMapShapeList<GEllipse, EImageMapShape::kCircle>;
template class TImageMapShapeList<GPolygon, EImageMapShape::kPolygon>;

// --- Rectangles

std::unique_ptr<CImageMapShapes> CImageMapRectShapes::Clone() const {
  return std::make_unique<CImageMapRectShapes>(*this);
}

void CImageMapRectShapes::Offset(GPoint delta) {
  for (GRect& rect : pieces_) rect += delta;
}

// A rectangle stays upright, as the box around its four mapped corners. With a = 0, b = 1, c = -1,
// d = 0 and no shift, (0, 0, 10, 4) becomes (-4, 0, 0, 10).
void CImageMapRectShapes::Transform(const AffineMatrix& m) {
  for (GRect& rect : pieces_) {
    const DoublePoint corners[4] = {Map(m, rect.left, rect.top), Map(m, rect.right, rect.top),
                                    Map(m, rect.right, rect.bottom),
                                    Map(m, rect.left, rect.bottom)};
    double left = corners[0].h, right = corners[0].h, top = corners[0].v, bottom = corners[0].v;
    for (const DoublePoint& corner : corners) {
      left = std::min(left, corner.h);
      right = std::max(right, corner.h);
      top = std::min(top, corner.v);
      bottom = std::max(bottom, corner.v);
    }
    rect = {RoundShapeCoordinate(left), RoundShapeCoordinate(top), RoundShapeCoordinate(right),
            RoundShapeCoordinate(bottom)};
  }
}

void CImageMapRectShapes::GetBounds(GRect& out, int32_t index) const {
  out = pieces_.empty() ? GRect() : pieces_[index];
}

bool CImageMapRectShapes::Contains(GPoint p) const {
  return std::ranges::any_of(pieces_, [&](const GRect& r) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
  });
}

// --- Circles

std::unique_ptr<CImageMapShapes> CImageMapCircleShapes::Clone() const {
  return std::make_unique<CImageMapCircleShapes>(*this);
}

void CImageMapCircleShapes::Offset(GPoint delta) {
  for (GEllipse& ellipse : pieces_) ellipse.GetBox() += delta;
}

void CImageMapCircleShapes::Transform(const AffineMatrix& m) {
  // The longer of the lengths that the matrix gives a unit step across and a unit step down. With
  // a = 2, d = 3 and the rest 0, the box (0, 0, 10, 6) gets the centre (10, 9) and the diameter 10
  // * 3 = 30, which makes (-5, -6, 25, 24).
  const double scale = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
  for (GEllipse& ellipse : pieces_) {
    GRect& box = ellipse.GetBox();
    const auto cx = static_cast<double>((int64_t{box.left} + box.right) >> 1);
    const auto cy = static_cast<double>((int64_t{box.top} + box.bottom) >> 1);
    const DoublePoint centre = Map(m, cx, cy);
    const int32_t diameter =
        RoundShapeCoordinate((static_cast<double>(box.right) - box.left) * scale);
    // An odd diameter leaves its extra pixel on the right and bottom: 5 around column 20 gives 18
    // to 23, whose halved sum is 20 again.
    const int32_t left = RoundShapeCoordinate(centre.h) - diameter / 2;
    const int32_t top = RoundShapeCoordinate(centre.v) - diameter / 2;
    box = {left, top, left + diameter, top + diameter};
  }
}

void CImageMapCircleShapes::GetBounds(GRect& out, int32_t index) const {
  out = pieces_.empty() ? GRect() : pieces_[index].GetBox();
}

bool CImageMapCircleShapes::Contains(GPoint point) const {
  return std::ranges::any_of(pieces_, [&](const GEllipse& e) { return e.Contains(point); });
}

// --- Polygons

std::unique_ptr<CImageMapShapes> CImageMapPolyShapes::Clone() const {
  return std::make_unique<CImageMapPolyShapes>(*this);
}

void CImageMapPolyShapes::Offset(GPoint delta) {
  for (GPolygon& polygon : pieces_) {
    for (GPoint& vertex : polygon.MutableVertices()) vertex += delta;
    // GPolygon::Contains turns away points outside the bounds before it looks at an edge, so stale
    // bounds would lose parts of the moved polygon.
    polygon.UpdateBounds();
  }
}

void CImageMapPolyShapes::Transform(const AffineMatrix& m) {
  for (GPolygon& polygon : pieces_) {
    for (GPoint& vertex : polygon.MutableVertices()) {
      const DoublePoint mapped = Map(m, vertex.x, vertex.y);
      vertex = {RoundShapeCoordinate(mapped.h), RoundShapeCoordinate(mapped.v)};
    }
    polygon.UpdateBounds();
  }
}

void CImageMapPolyShapes::GetBounds(GRect& out, int32_t index) const {
  out = pieces_.empty() ? GRect() : pieces_[index].GetBounds();
}

bool CImageMapPolyShapes::Contains(GPoint point) const {
  return std::ranges::any_of(pieces_, [&](const GPolygon& p) { return p.Contains(point); });
}

std::unique_ptr<CImageMapShapes> MakeImageMapShapes(EImageMapShape kind) {
  switch (kind) {
    case EImageMapShape::kCircle:
      return std::make_unique<CImageMapCircleShapes>();
    case EImageMapShape::kPolygon:
      return std::make_unique<CImageMapPolyShapes>();
    case EImageMapShape::kRectangle:
    // An unknown kind gives an empty rectangle list rather than a null pointer.
    default:
      return std::make_unique<CImageMapRectShapes>();
  }
}

}  // namespace gvf
