#include "foundation/geometry/bezier.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

// De Casteljau's algorithm: leaves the right half in `points` and returns the left half.
template <class Value, size_t kCount, class Between>
std::array<Value, kCount> CutOffLeft(std::array<Value, kCount>& points, Between between) {
  std::array<Value, kCount> left;
  for (size_t level = 0; level < kCount; ++level) {
    left[level] = points[0];
    for (size_t i = 0; i + level + 1 < kCount; ++i) points[i] = between(points[i], points[i + 1]);
  }
  return left;
}

template <class Value, class Between>
CubicHalves<Value> Split(Cubic<Value> points, Between between) {
  const Cubic<Value> left = CutOffLeft(points, between);
  return {left, points};
}

DoublePoint WeightedSum(const CubicSegment& segment, const Cubic<double>& weights) {
  return weights[0] * segment[0] + weights[1] * segment[1] + weights[2] * segment[2] +
         weights[3] * segment[3];
}

using Axis = int32_t VPoint::*;

// Where the segment first turns back along the axis, or kNoRoot.
Fract FindTurn(const FixedCubicSegment& segment, Axis axis) {
  Wide steps[3];
  for (size_t i = 0; i < 3; ++i) steps[i] = Wide{segment[i + 1].*axis} - segment[i].*axis;
  // Steps across more than half the grid need 33 bits. Scaling all three does not move the root.
  const bool fits = std::all_of(steps, steps + 3, std::in_range<int32_t, Wide>);
  const auto step = [&](size_t i) { return static_cast<int32_t>(fits ? steps[i] : steps[i] / 2); };
  return FractRootBisect(step(0), step(1), step(2));
}

size_t SplitAtExtrema(std::span<const VPoint> run, Axis axis, std::span<VPoint> pieces) {
  Require(!run.empty() && pieces.size() > (run.size() - 1) * kMaxMonotonePieces);
  pieces[0] = run[0];
  size_t count = 0;
  const auto append = [&](const FixedCubicSegment& piece) {
    std::copy_n(&piece[1], 3, &pieces[1 + 3 * count++]);
  };

  for (; run.size() >= 4; run = run.subspan(3)) {
    FixedCubicSegment rest = {run[0], run[1], run[2], run[3]};
    for (size_t cut = 1; cut < kMaxMonotonePieces; ++cut) {
      const Fract turn = FindTurn(rest, axis);
      if (turn == kNoRoot) break;
      auto [left, right] = SplitCubicFixed(rest, turn);
      // The tangent at a turn is flat; rounding must not leave a control point beyond it.
      left[2].*axis = right[1].*axis = right[0].*axis;
      append(left);
      rest = right;
    }
    append(rest);
  }
  return count;
}

// The Bezier coefficients of a polynomial of degree five.
using Quintic = std::array<double, 6>;

// (curve - point) . curve', which is zero where the distance is least or greatest.
Quintic DistanceSlope(const CubicSegment& segment, DoublePoint point) {
  // How a quadratic and a cubic Bernstein polynomial multiply into a quintic one.
  constexpr double kProducts[3][4] = {
      {1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};
  Quintic slope = {};
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      const DoublePoint velocity = 3 * (segment[j + 1] - segment[j]);
      slope[i + j] += DotProduct(velocity, segment[i] - point) * kProducts[j][i];
    }
  }
  return slope;
}

// Calls `visit` with each root, in rising order, of a polynomial that spans `start` to `end`.
template <class Visit>
void FindRoots(Quintic polynomial, double start, double end, int depth, const Visit& visit) {
  constexpr int kFinestDepth = 32;
  const auto positives = std::count_if(polynomial.begin(), polynomial.end(),
                                       [](double coefficient) { return coefficient >= 0; });
  if (positives == 0 || positives == std::ssize(polynomial)) return;

  const double middle = (start + end) / 2;
  if (depth == kFinestDepth) return visit(middle);
  const Quintic left = CutOffLeft(polynomial, [](double a, double b) { return (a + b) / 2; });
  FindRoots(left, start, middle, depth + 1, visit);
  FindRoots(polynomial, middle, end, depth + 1, visit);
}

}  // namespace

Cubic<double> BernsteinWeights(double t) {
  const double rest = 1 - t;
  return {rest * rest * rest, 3 * t * rest * rest, 3 * t * t * rest, t * t * t};
}

Cubic<double> BernsteinDerivativeWeights(double t) {
  const double rest = 1 - t;
  return {-3 * rest * rest, (9 * t - 12) * t + 3, (6 - 9 * t) * t, 3 * t * t};
}

DoublePoint CubicPoint(const CubicSegment& segment, double t) {
  return WeightedSum(segment, BernsteinWeights(t));
}

DoublePoint CubicDerivative(const CubicSegment& segment, double t) {
  return WeightedSum(segment, BernsteinDerivativeWeights(t));
}

DoublePoint EvaluateBezier(std::span<const DoublePoint> points, double t) {
  CubicSegment padded;
  Require(!points.empty() && points.size() <= padded.size());
  std::copy(points.begin(), points.end(), padded.begin());
  // Each point of the left half depends only on the control points up to its own place.
  return SplitCubic(padded, t).left[points.size() - 1];
}

CubicHalves<DoublePoint> SplitCubic(const CubicSegment& segment, double t) {
  return Split(segment, [t](DoublePoint a, DoublePoint b) { return Lerp(a, b, t); });
}

CubicHalves<double> SplitCubic(const Cubic<double>& coordinates, double t) {
  return Split(coordinates, [t](double a, double b) { return Lerp(a, b, t); });
}

CubicHalves<VPoint> SplitCubicFixed(const FixedCubicSegment& segment, Fract t) {
  return Split(segment, [t](VPoint a, VPoint b) {
    return VPoint(FractLerp(a.v, b.v, t), FractLerp(a.h, b.h, t));
  });
}

CubicHalves<int32_t> SplitCubicFixed(const Cubic<int32_t>& coordinates, Fract t) {
  return Split(coordinates, [t](int32_t a, int32_t b) { return FractLerp(a, b, t); });
}

size_t SplitAtVerticalExtrema(std::span<const VPoint> run, std::span<VPoint> pieces) {
  return SplitAtExtrema(run, &VPoint::v, pieces);
}

size_t SplitAtHorizontalExtrema(std::span<const VPoint> run, std::span<VPoint> pieces) {
  return SplitAtExtrema(run, &VPoint::h, pieces);
}

double NearestPointParameter(const CubicSegment& segment, DoublePoint point) {
  double nearest = 0;
  double least = (segment[0] - point).LengthSquared();
  const auto consider = [&](double t, DoublePoint candidate) {
    const double distance = (candidate - point).LengthSquared();
    if (distance < least) {
      least = distance;
      nearest = t;
    }
  };
  consider(1, segment[3]);
  FindRoots(DistanceSlope(segment, point), 0, 1, 0,
            [&](double root) { consider(root, EvaluateBezier(segment, root)); });
  return nearest;
}

}  // namespace gvf
