// Cubic Bezier segments, in doubles and on an integer grid.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "foundation/geometry/double_point.h"
#include "foundation/math/fixed.h"

namespace gvf {

// Anchor, leaving control, arriving control, anchor: as points, or as one coordinate of each.
template <class Value>
using Cubic = std::array<Value, 4>;

using CubicSegment = Cubic<DoublePoint>;
using FixedCubicSegment = Cubic<VPoint>;

// A segment cut in two: left[3] and right[0] are the split point.
template <class Value>
struct CubicHalves {
  Cubic<Value> left;
  Cubic<Value> right;
};

// `a` at t = 0 and `b` at t = 1.
constexpr double Lerp(double a, double b, double t) { return (b - a) * t + a; }
constexpr DoublePoint Lerp(DoublePoint a, DoublePoint b, double t) { return (b - a) * t + a; }

// What each of the four points contributes to the curve, and to its derivative, at t.
Cubic<double> BernsteinWeights(double t);
Cubic<double> BernsteinDerivativeWeights(double t);

DoublePoint CubicPoint(const CubicSegment& segment, double t);
DoublePoint CubicDerivative(const CubicSegment& segment, double t);

// The point at t of a curve of one to four points, by de Casteljau's algorithm.
DoublePoint EvaluateBezier(std::span<const DoublePoint> points, double t);

CubicHalves<DoublePoint> SplitCubic(const CubicSegment& segment, double t);
CubicHalves<double> SplitCubic(const Cubic<double>& coordinates, double t);
CubicHalves<VPoint> SplitCubicFixed(const FixedCubicSegment& segment, Fract t);
CubicHalves<int32_t> SplitCubicFixed(const Cubic<int32_t>& coordinates, Fract t);

inline constexpr size_t kMaxMonotonePieces = 3;

// Cut a run of segments (an anchor, then three points for each) into pieces that do not turn back
// in v, or in h, and return how many pieces there are. `pieces` gets a run of the same form; it
// needs room for kMaxMonotonePieces for each segment and must not overlap `run`.
size_t SplitAtVerticalExtrema(std::span<const VPoint> run, std::span<VPoint> pieces);
size_t SplitAtHorizontalExtrema(std::span<const VPoint> run, std::span<VPoint> pieces);

// The parameter in 0..1 at which the segment comes nearest to the point. On a tie the start wins,
// then the end.
double NearestPointParameter(const CubicSegment& segment, DoublePoint point);

}  // namespace gvf
