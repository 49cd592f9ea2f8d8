// Operations on whole paths.
#pragma once

#include <span>

#include "foundation/geometry/curve_fitting.h"
#include "foundation/geometry/double_rect.h"
#include "paths/model/path_ref.h"

namespace gvf {

namespace Teluvar {
class PixelTransform;
}

// Maps points through a transform, which must outlive it.
class PixelTransformMapper final : public FloatPointMapper {
 public:
  explicit PixelTransformMapper(const Teluvar::PixelTransform& transform) : transform_(transform) {}

  void MapPoint(DoublePoint& point, double t) const override;

 private:
  const Teluvar::PixelTransform& transform_;
};

// Points the handle at a transformed copy; other holders keep the path as it was. An empty handle
// stays empty.
void TransformPath(GVPathRef& path, const Teluvar::PixelTransform& transform);

// One closed sub-path through one or more points, leaving out repeats.
GVPathRef MakePolygonPath(std::span<const DoublePoint> points);

// Cuts a rectangle that has area down to the path's combined bounds, or to all zeros when the path
// has none. An empty handle changes nothing.
void ClipRectToPath(DoubleRect& rect, const GVPathRef& path);

}  // namespace gvf
