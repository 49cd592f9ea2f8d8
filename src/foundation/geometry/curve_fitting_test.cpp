/*
 * Checks the fit against a mapping that bends curves, against handles known beforehand, and in
 * cases with nothing to fit.
 */
#include "foundation/geometry/curve_fitting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gvf {
namespace {

// Shrinks things toward the right, as a wall seen at an angle.
class Perspective : public FloatPointMapper {
 public:
  explicit Perspective(double strength) : strength_(strength) {}

  // With a strength of 0.004 the factor is 1 at h = 0 and 1 / 2.6 at h = 400, so kArc's last
  // anchor moves from (0, 400) to about (0, 153.8).
  DoublePoint Image(DoublePoint point) const { return point * (1 / (1 + strength_ * point.h)); }
  void MapPoint(DoublePoint& point, double) const override { point = Image(point); }

 private:
  double strength_;
};

constexpr CubicSegment kArc = {{{400, 0}, {400, 220}, {220, 400}, {0, 400}}};

CubicSegment Mapped(CubicSegment segment, const Perspective& mapper) {
  MapCubic(segment, mapper);
  return segment;
}

// How far the true image of kArc strays from the segment.
double WorstGap(const CubicSegment& segment, const Perspective& mapper) {
  double worst = 0;
  // Steps of 1/32 add up without rounding, so the loop does reach t = 1.
  for (double t = 0; t <= 1; t += 1.0 / 32) {
    const DoublePoint image = mapper.Image(CubicPoint(kArc, t));
    const DoublePoint nearest = CubicPoint(segment, NearestPointParameter(segment, image));
    worst = std::max(worst, (nearest - image).Length());
  }
  return worst;
}

TEST(MapCubic, BeatsMappingTheControlPoints) {
  const Perspective mapper(0.004);
  CubicSegment direct = kArc;
  for (DoublePoint& point : direct) point = mapper.Image(point);
  const CubicSegment fitted = Mapped(kArc, mapper);

  EXPECT_LT(WorstGap(fitted, mapper), WorstGap(direct, mapper) / 3);
  EXPECT_EQ(fitted[0], direct[0]);
  EXPECT_EQ(fitted[3], direct[3]);
  // A cross product near 0 shows that the fit left the handle on its mapped line.
  EXPECT_NEAR(CrossProduct(fitted[1] - fitted[0], direct[1] - direct[0]), 0, 1e-6);
  EXPECT_NEAR(CrossProduct(fitted[2] - fitted[3], direct[2] - direct[3]), 0, 1e-6);
}

TEST(MapCubic, LeavesAloneWhatItNeedNotOrCannotFit) {
  EXPECT_EQ(Mapped(kArc, Perspective(0)), kArc);

  const Perspective mapper(0.004);
  // Both handles are zero, so neither scale can be solved and the control points stay as mapped.
  const CubicSegment line = Mapped({kArc[0], kArc[0], kArc[3], kArc[3]}, mapper);
  EXPECT_EQ(line[1], line[0]);
  EXPECT_EQ(line[2], line[3]);
}

TEST(FitHandleScales, RecoversKnownHandles) {
  // The zero leaving handle makes the equations singular, so only the arriving scale is solved.
  const CubicSegment oneHandle = {kArc[0], kArc[0], kArc[2], kArc[3]};
  for (const CubicSegment& target : {kArc, oneHandle}) {
    std::array<DoublePoint, 33> points;
    for (size_t i = 0; i < points.size(); ++i) points[i] = CubicPoint(target, i / 32.0);
    std::array<FitSample, 33> work;
    // The scales to find are 2 and 2/3. The points were taken at the same even parameters that the
    // fit starts with, so the right handles bring every line reading to 0.
    CubicSegment segment = {target[0], Lerp(target[0], target[1], 0.5),
                            Lerp(target[3], target[2], 1.5), target[3]};
    ASSERT_TRUE(FitHandleScales(segment, points, 0.5, work));
    EXPECT_LT((segment[1] - target[1]).Length(), 1e-6);
    EXPECT_LT((segment[2] - target[2]).Length(), 1e-6);
  }
}

TEST(SafeDivide, RefusesOnlyHugeQuotients) {
  EXPECT_EQ(SafeDivide(1e-300, 1e-300), 1);
  // The limit times 1e-39 is about 0.34, which the numerator 1 exceeds.
  EXPECT_EQ(SafeDivide(1, 1e-39), std::nullopt);
  EXPECT_EQ(SafeDivide(0, 0), std::nullopt);
}

}  // namespace
}  // namespace gvf
