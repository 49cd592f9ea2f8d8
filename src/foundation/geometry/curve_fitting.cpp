/*
 * Fits the lengths of a segment's handles to sampled points while the anchors and the handles'
 * lines stay put. Each sample gets a parameter and a pair of lines at the start. The fit then
 * alternates between solving two linear equations for the handle scales and moving the parameters
 * closer to the points. It ends when the worst distance is small enough, a step no longer lowers
 * the error, no solution exists or the step limit is reached.
 */
#include "foundation/geometry/curve_fitting.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

constexpr size_t kMappedSamples = 13;
constexpr double kMappedTolerance = 0.5;

// Sliding along the curve matters far less than leaving it.
constexpr double kNormalWeight = 0.1;
constexpr double kNewtonDamping = 0.5;
constexpr int kMaxAcceptedSteps = 20;

constexpr double Square(double value) { return value * value; }

DoublePoint LeavingHandle(const CubicSegment& segment) { return segment[1] - segment[0]; }
DoublePoint ArrivingHandle(const CubicSegment& segment) { return segment[2] - segment[3]; }

CubicSegment WithScaledHandles(const CubicSegment& segment, HandleScales scales) {
  return {segment[0], segment[0] + scales.leaving * LeavingHandle(segment),
          segment[3] + scales.arriving * ArrivingHandle(segment), segment[3]};
}

// leaving * leavingWeight + arriving * coupling       = leavingTarget
// leaving * coupling      + arriving * arrivingWeight = arrivingTarget
struct NormalEquations {
  double leavingWeight = 0;
  double coupling = 0;
  double arrivingWeight = 0;
  double leavingTarget = 0;
  double arrivingTarget = 0;

  // Splits the curve's point at t into a fixed part, as if both handles had no length, and a part
  // proportional to each scale. Setting the derivatives of the summed squared readings to zero
  // gives the terms added here.
  void Add(const CubicSegment& segment, const FitSample& sample) {
    // Each of these pairs a reading of the tangent with one of the normal.
    const auto& [tangent, normal] = sample.lines;
    // Handles are vectors, not places, so only the gradients apply to them; the anchors below need
    // the offsets too.
    const auto along = [&lines = sample.lines](DoublePoint handle) {
      return DoublePoint(DotProduct(lines.tangent.gradient, handle),
                         DotProduct(lines.normal.gradient, handle));
    };
    const DoublePoint leaving = along(LeavingHandle(segment));
    const DoublePoint arriving = along(ArrivingHandle(segment));
    const DoublePoint start(tangent.ValueAt(segment[0]), normal.ValueAt(segment[0]));
    const DoublePoint end(tangent.ValueAt(segment[3]), normal.ValueAt(segment[3]));

    const Cubic<double> weights = BernsteinWeights(sample.t);
    // The four weights add up to 1, so the lines' offsets count exactly once in this sum.
    const auto anchorError = [&](DoublePoint handle) {
      return DotProduct(end, handle) * (weights[2] + weights[3]) +
             DotProduct(start, handle) * (weights[0] + weights[1]);
    };
    leavingWeight += leaving.LengthSquared() * Square(weights[1]);
    coupling += DotProduct(leaving, arriving) * weights[1] * weights[2];
    arrivingWeight += arriving.LengthSquared() * Square(weights[2]);
    leavingTarget -= anchorError(leaving) * weights[1];
    arrivingTarget -= anchorError(arriving) * weights[2];
  }

  std::optional<HandleScales> SolveWithLeaving(double leaving) const {
    const auto arriving = SafeDivide(arrivingTarget - leaving * coupling, arrivingWeight);
    if (!arriving) return std::nullopt;
    return HandleScales{leaving, std::max(*arriving, 0.0)};
  }

  std::optional<HandleScales> SolveWithArriving(double arriving) const {
    const auto leaving = SafeDivide(leavingTarget - arriving * coupling, leavingWeight);
    if (!leaving) return std::nullopt;
    return HandleScales{std::max(*leaving, 0.0), arriving};
  }
};

void PrepareSamples(const CubicSegment& segment, std::span<const DoublePoint> points,
                    std::span<FitSample> samples) {
  const auto linesAt = [](DoublePoint direction, DoublePoint point) {
    // Lines with zero gradients read 0 everywhere, so a sample without a direction adds nothing to
    // the equations.
    return SampleLines(direction, point, kNormalWeight).value_or(TangentAndNormal());
  };
  const size_t last = points.size() - 1;
  samples[0] = {0, linesAt(LeavingHandle(segment), segment[0])};
  for (size_t i = 1; i < last; ++i) {
    samples[i] = {static_cast<double>(i) / static_cast<double>(last),
                  linesAt(points[i + 1] - points[i - 1], points[i])};
  }
  // This direction runs backward along the curve. That flips the sign of both readings, which only
  // enter in products of two.
  samples[last] = {1, linesAt(ArrivingHandle(segment), segment[3])};
}

// Both are squared distances.
struct FitError {
  double worstPoint = 0;
  double allLines = 0;
};

// The two figures have different jobs: worstPoint tells whether the fit is good enough, while
// allLines, the sum that the solver minimizes, tells whether a step helped.
FitError MeasureFit(const CubicSegment& segment, std::span<const DoublePoint> points,
                    std::span<const FitSample> samples) {
  FitError error;
  for (size_t i = 0; i < points.size(); ++i) {
    const DoublePoint onCurve = CubicPoint(segment, samples[i].t);
    const auto& [tangent, normal] = samples[i].lines;
    error.worstPoint = std::max(error.worstPoint, (points[i] - onCurve).LengthSquared());
    error.allLines += Square(tangent.ValueAt(onCurve)) + Square(normal.ValueAt(onCurve));
  }
  return error;
}

// One Newton step of each parameter toward the place where the curve is nearest to its point.
void Reparameterize(const CubicSegment& segment, std::span<const DoublePoint> points,
                    std::span<FitSample> samples) {
  for (size_t i = 0; i < points.size(); ++i) {
    double& t = samples[i].t;
    const DoublePoint velocity = CubicDerivative(segment, t);
    const double lead = DotProduct(velocity, points[i] - CubicPoint(segment, t));
    // Where the curve's velocity is zero, SafeDivide gives nothing and t stays put.
    t += SafeDivide(kNewtonDamping * lead, velocity.LengthSquared()).value_or(0);
  }
}

}  // namespace

void MapCubic(CubicSegment& segment, const FloatPointMapper& mapper) {
  std::array<DoublePoint, kMappedSamples> points;
  for (size_t i = 0; i < points.size(); ++i) {
    const double t = static_cast<double>(i) * (1.0 / (kMappedSamples - 1));
    points[i] = CubicPoint(segment, t);
    mapper.MapPoint(points[i], t);
  }
  // This must follow the sampling, which reads the unmapped curve. A handle's end is mapped with
  // the t of its anchor.
  for (size_t i = 0; i < segment.size(); ++i) mapper.MapPoint(segment[i], i < 2 ? 0.0 : 1.0);

  std::array<FitSample, kMappedSamples> work;
  FitHandleScales(segment, points, kMappedTolerance, work);
}

std::optional<double> SafeDivide(double numerator, double denominator) {
  constexpr double kLargestQuotient = 3.4028e38;
  const double size = std::abs(denominator);
  // Multiplying instead of dividing lets the test handle a zero denominator: 0 >= 0 refuses 0 / 0.
  // From size 1 up, the quotient can't exceed the numerator.
  if (size < 1 && std::abs(numerator) >= kLargestQuotient * size) return std::nullopt;
  return numerator / denominator;
}

std::optional<TangentAndNormal> SampleLines(DoublePoint direction, DoublePoint point,
                                            double normalScale) {
  const double length = direction.Length();
  const auto v = SafeDivide(direction.h, length);
  const auto h = SafeDivide(-direction.v, length);
  if (!v || !h) return std::nullopt;
  // For direction (0, 2), point (3, 4) and scale 0.1, across is (1, 0) and along (0, -0.1). The
  // point (5, 14) then reads 2 on the tangent and -1 on the normal, so ten units of sliding weigh
  // less than two of straying.
  const DoublePoint across(*v, *h);
  const DoublePoint along = normalScale * DoublePoint(*h, -*v);
  return TangentAndNormal{.tangent = {across, -DotProduct(point, across)},
                          .normal = {along, -CrossProduct(point * normalScale, across)}};
}

std::optional<HandleScales> SolveHandleScales(const CubicSegment& segment,
                                              std::span<const FitSample> samples) {
  NormalEquations sums;
  for (const FitSample& sample : samples) sums.Add(segment, sample);

  // This is Cramer's rule. A handle of zero length has no weight and no coupling, which makes the
  // determinant 0 and leads to the one-handle case below.
  const double determinant = sums.arrivingWeight * sums.leavingWeight - Square(sums.coupling);
  const auto leaving = SafeDivide(
      sums.arrivingWeight * sums.leavingTarget - sums.arrivingTarget * sums.coupling, determinant);
  const auto arriving = SafeDivide(
      sums.arrivingTarget * sums.leavingWeight - sums.coupling * sums.leavingTarget, determinant);

  if (!leaving || !arriving) {
    // Only one scale can be found, so the shorter handle stays as it is.
    return LeavingHandle(segment).LengthSquared() < ArrivingHandle(segment).LengthSquared()
               ? sums.SolveWithLeaving(1)
               : sums.SolveWithArriving(1);
  }
  // Fixing one scale at 0 moves the best value of the other, so that one is solved again.
  if (*leaving < 0) return sums.SolveWithLeaving(0);
  if (*arriving < 0) return sums.SolveWithArriving(0);
  return HandleScales{*leaving, *arriving};
}

bool FitHandleScales(CubicSegment& segment, std::span<const DoublePoint> points, double tolerance,
                     std::span<FitSample> work) {
  Require(points.size() >= 2 && work.size() >= points.size());
  const std::span<FitSample> samples = work.first(points.size());
  PrepareSamples(segment, points, samples);
  FitError error = MeasureFit(segment, points, samples);
  if (error.worstPoint <= Square(tolerance)) return false;

  // Every round scales these handles, not the last candidate's, so a handle once shrunk to 0 still
  // has a direction to grow along.
  const CubicSegment original = segment;
  int accepted = 0;
  while (accepted < kMaxAcceptedSteps) {
    const auto scales = SolveHandleScales(original, samples);
    if (!scales) break;
    const CubicSegment candidate = WithScaledHandles(original, *scales);
    const FitError candidateError = MeasureFit(candidate, points, samples);
    // A NaN error also fails this comparison and ends the loop, with the last accepted segment in
    // place.
    if (!(candidateError.allLines < error.allLines)) break;

    segment = candidate;
    error = candidateError;
    ++accepted;
    if (error.worstPoint < Square(tolerance)) break;
    // Only t changes; the lines stay as prepared. The next candidate must still beat the error
    // measured at the old parameters.
    Reparameterize(segment, points, samples);
  }
  // True means that the segment changed, not that it reached the tolerance.
  return accepted > 0;
}

}  // namespace gvf
