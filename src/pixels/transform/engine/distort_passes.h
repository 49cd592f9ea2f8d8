#pragma once

// The one-dimensional passes that a distortion is made of, and the plan that strings them
// together: an orientation change, then at most four passes, each moving samples along one axis
// only (every row, or every column, resampled into one row or column, perhaps shifted by whole
// lines). Geometry is vertical first.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/geometry/double_point.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/rect.h"
#include "pixels/transform/engine/reorientation.h"

namespace gvf {

enum class DistortPassKind : int32_t {
  kNone = 0,
  kPerspectiveRows = 1,     // perspective along h
  kPerspectiveColumns = 2,  // perspective along v
  kSkewRows = 3,            // skew along h
  kSkewColumns = 4,         // skew along v
};

// Perspective kinds: p0, p1 the source interval on the moving axis, p2, p3 the destination's,
// p4, p5 the two edge lengths. Skew kinds: p0, p1 two line positions, p2, p3 the low edge at
// them, p4, p5 the high edge, p6, p7 the source interval on the moving axis. The offset moves
// everything by whole lines.
struct DistortPass {
  DistortPassKind kind = DistortPassKind::kNone;
  std::array<double, 8> p{};
  int32_t offset = 0;
};

struct PerspectivePassH {
  static VRect MapRect(const DistortPass& pass, const VRect& r);
  static void LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later);
  static DoublePoint MapPoint(const DistortPass& pass, DoublePoint point);
  static DoublePoint UnmapPoint(const DistortPass& pass, DoublePoint point);
};
struct PerspectivePassV {
  static VRect MapRect(const DistortPass& pass, const VRect& r);
  static void LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later);
  static DoublePoint MapPoint(const DistortPass& pass, DoublePoint point);
  static DoublePoint UnmapPoint(const DistortPass& pass, DoublePoint point);
};

// The mapped moving coordinate of a at y0, b at y0, a at y1 and b at y1.
struct SkewCorners {
  double ay0, by0, ay1, by1;
};

struct SkewPassH {
  static VRect MapRect(const DistortPass& pass, const VRect& r);
  static void LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later);
  static DoublePoint MapPoint(const DistortPass& pass, DoublePoint point);
  static DoublePoint UnmapPoint(const DistortPass& pass, DoublePoint point);
  static SkewCorners MapCorners(const DistortPass& pass, double a, double b, double y0, double y1);
  static double EdgeMap(const DistortPass& pass, double moving, double line);
  static double EdgeUnmap(const DistortPass& pass, double moving, double line);
};
struct SkewPassV {
  static VRect MapRect(const DistortPass& pass, const VRect& r);
  static void LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later);
  static DoublePoint MapPoint(const DistortPass& pass, DoublePoint point);
  static DoublePoint UnmapPoint(const DistortPass& pass, DoublePoint point);
  static SkewCorners MapCorners(const DistortPass& pass, double a, double b, double y0, double y1);
  static double EdgeMap(const DistortPass& pass, double moving, double line);
  static double EdgeUnmap(const DistortPass& pass, double moving, double line);
};

// By kind; a pass of no kind copies and limits nothing.
VRect MapPassRect(const DistortPass& pass, const VRect& r);
void LimitPassRect(const DistortPass& pass, VRect& earlier, const VRect& later);
DoublePoint MapPassPoint(const DistortPass& pass, DoublePoint point);
DoublePoint UnmapPassPoint(const DistortPass& pass, DoublePoint point);
void MapQuadThroughPass(const DistortPass& pass, Quad& quad);

inline constexpr int32_t kMaxDistortPasses = 4;

struct DistortPlan {
  Orientation orientation;
  VRect rect;  // the source the orientation change refers to
  int16_t count = 0;
  std::array<DistortPass, kMaxDistortPasses> passes{};

  void Clear();
  VRect OrientedRect() const;
  VRect OrientRect(const VRect& r) const;
  DoublePoint OrientPoint(DoublePoint point) const;
  void OrientQuad(Quad& quad) const;
  VRect MapRect(const VRect& r) const;
  DoublePoint MapPoint(DoublePoint point) const;
  DoublePoint UnmapPoint(DoublePoint point) const;
  std::span<const DistortPass> Used() const { return {passes.data(), static_cast<size_t>(count)}; }

  // The rectangle each pass must produce, each earlier one limited to the lines the next needs,
  // and the final one within `clip`.
  VRect PassBounds(const VRect& source, const std::optional<Quad>& quad, const VRect& clip,
                   std::array<VRect, kMaxDistortPasses>& out) const;
};

// Whether the points span less than 30000 along each axis.
bool QuadWithin30000(const std::array<VPoint, 4>& points);
void SwapPointPairAxes(DoublePoint& a, DoublePoint& b);

}  // namespace gvf
