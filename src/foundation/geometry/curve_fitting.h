// Bending a segment through a mapping that is not affine. The mapped control points alone would
// not follow the bent curve, so the handles keep their mapped directions and get lengths that are
// fitted to samples of it.
#pragma once

#include <optional>
#include <span>

#include "foundation/geometry/bezier.h"

namespace gvf {

class FloatPointMapper {
 public:
  virtual ~FloatPointMapper() = default;

  // `t` is the point's place on the segment being mapped, 0 to 1; a mapper may ignore it.
  virtual void MapPoint(DoublePoint& point, double t) const = 0;
};

// Replaces the segment by one that follows its image, aiming at half a pixel.
void MapCubic(CubicSegment& segment, const FloatPointMapper& mapper);

// Nothing when the quotient would pass the range of a float because the denominator is small.
std::optional<double> SafeDivide(double numerator, double denominator);

// A line as the function that gives a point's scaled, signed distance from it.
struct ImplicitLine {
  DoublePoint gradient;
  double offset = 0;

  constexpr double ValueAt(DoublePoint point) const { return DotProduct(gradient, point) + offset; }
};

// The lines through a sample along the curve and across it.
struct TangentAndNormal {
  ImplicitLine tangent;
  ImplicitLine normal;
};

// The tangent measures true distances, the normal `normalScale` times them. Nothing when
// `direction` is zero.
std::optional<TangentAndNormal> SampleLines(DoublePoint direction, DoublePoint point,
                                            double normalScale);

// What a fit keeps for each sample.
struct FitSample {
  double t = 0;  // Where the curve is thought to pass it.
  TangentAndNormal lines;
};

// Factors for the lengths of a segment's two handles; never negative.
struct HandleScales {
  double leaving = 1;
  double arriving = 1;
};

// The scales that bring the curve nearest to the samples' lines, by least squares. Nothing when the
// equations are singular.
std::optional<HandleScales> SolveHandleScales(const CubicSegment& segment,
                                              std::span<const FitSample> samples);

// Fits the handles' lengths to two or more points taken at even steps from anchor to anchor, with
// `work` holding one entry for each. False, with the segment unchanged, when it is already within
// `tolerance` of them or cannot be improved.
bool FitHandleScales(CubicSegment& segment, std::span<const DoublePoint> points, double tolerance,
                     std::span<FitSample> work);

}  // namespace gvf
