/*
 * Transforms whole paths, builds polygons and cuts rectangles down to a path. The transform reads
 * the original while writing a deep clone, and the handle changes only after that, so an exception
 * midway leaves it as it was.
 */
#include "paths/model/path_utilities.h"

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"
#include "paths/model/path_builder.h"
#include "pixels/transform/pixel_transform.h"

namespace gvf {

void PixelTransformMapper::MapPoint(DoublePoint& point, double /*t*/) const {
  point = transform_.MapPoint(point);
}

void TransformPath(GVPathRef& path, const Teluvar::PixelTransform& transform) {
  if (!path) return;
  const GVPathRef copy = path->Clone(true);
  // An affine map keeps a cubic a cubic, so moving the knots is enough; other transforms go
  // through the curve mapping.
  if (const std::optional<AffineMatrix> matrix = transform.GetAffineMatrix()) {
    copy->Transform(*path, PathScope::kAll, *matrix);
  } else {
    copy->MapPoints(*path, true, PixelTransformMapper(transform));
  }
  path = copy;
}

GVPathRef MakePolygonPath(std::span<const DoublePoint> points) {
  Require(!points.empty());
  GVPathBuilder builder;
  builder.MoveTo(points[0].h, points[0].v);
  for (size_t i = 1; i < points.size(); ++i) {
    // Only neighbours are compared: A, A, B, A gives A, B, A.
    if (points[i] != points[i - 1]) builder.LineTo(points[i].h, points[i].v);
  }
  builder.ClosePath();
  return builder.GetPath();
}

void ClipRectToPath(DoubleRect& rect, const GVPathRef& path) {
  if (!rect.HasArea() || !path) return;
  DoubleRect bounds;
  bool inverted;
  if (path->ComputeBounds(bounds, inverted, PathScope::kAll, true)) {
    rect.Intersect(bounds);
  } else {
    rect = DoubleRect();
  }
}

}  // namespace gvf
