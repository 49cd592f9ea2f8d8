/*
 * Checks how scaled coordinates are rounded, first in the bare multiply and divide and then in
 * mappings between rectangles. Random trials compare the results with floating-point arithmetic or
 * with a second route to the same point, while fixed cases pin zero sizes, ties and limits.
 * Rectangles here list the vertical first: top, left, bottom, right.
 */
#include "foundation/geometry/rect_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(MulDivRound, EqualsRationalArithmetic) {
  Random random;
  for (int trial = 0; trial < 20000; ++trial) {
    // Small numbers meet ties, large ones saturate. A long double is exact enough for both.
    const int32_t reach = trial % 2 == 0 ? 12 : 1 << 30;
    const int32_t value = random.Int(-reach, reach);
    const int32_t denominator = random.Int(1, reach);
    const int32_t numerator = random.Int(0, reach);
    const long double exact = static_cast<long double>(value) * numerator / denominator;
    // For 1 * 1 / 2 the rules give 0, 1, 1, 0 and 0 in this order. The unit center rule adds its
    // half before scaling and floors 0.75, while the half rules shift the finished quotient.
    const std::pair<MapRounding, long double> kRules[] = {
        {MapRounding::kFloor, std::floor(exact)},
        {MapRounding::kHalfUp, std::floor(exact + 0.5L)},
        {MapRounding::kCeiling, std::ceil(exact)},
        {MapRounding::kUnitCenter, std::floor((value + 0.5L) * numerator / denominator)},
        {MapRounding::kHalfDown, std::ceil(exact - 0.5L)}};
    for (const auto& [rounding, rounded] : kRules) {
      ASSERT_EQ(MulDivRound(value, denominator, numerator, rounding),
                std::clamp<long double>(rounded, -INT32_MAX, INT32_MAX))
          << value << " * " << numerator << " / " << denominator;
    }
  }
}

TEST(RectMapping, SurvivesZeroSizesAndDistantPoints) {
  EXPECT_EQ(RectMapping().MapPoint({-7, 9}, MapRounding::kUnitCenter), VPoint(-7, 9));
  // With a source size of zero, a coordinate goes to the limit on its own side of the origin, and
  // one at the origin stays there.
  const RectMapping fromNothing(VPoint(0, 0), VPoint(5, 5));
  EXPECT_EQ(fromNothing.MapPoint({-7, 9}, MapRounding::kFloor), VPoint(INT32_MIN, INT32_MAX));
  EXPECT_EQ(fromNothing.MapPoint({}, MapRounding::kFloor), VPoint());
  EXPECT_THROW(fromNothing.StartStepping({}), Quellmark::AssertionFailedException);

  const RectMapping quarter(VRect(-8, 0, 0, 8), VRect(0, 0, 2, 2));
  // The distance from the top edge is INT32_MAX + 8, more than int32_t holds. A quarter of it is
  // 2^29 + 1.75, hence the floor.
  EXPECT_EQ(quarter.MapCoordinate(INT32_MAX, false, MapRounding::kFloor), (1 << 29) + 1);
}

TEST(RectMapping, RoundsCornersByEachRule) {
  const RectMapping mapping(VRect(0, 0, 10, 10), VRect(0, 100, 3, 103));
  const VRect rect(3, 5, 4, 15);  // Exactly (0.9, 101.5, 1.2, 104.5).
  // For the far edges, both unit rules map the last unit inside and add 1. Bottom 4 gives
  // floor(3.5 * 0.3) + 1 = 2 by unit center, but floor(3 * 0.3) + 1 = 1 by unit floor.
  const std::pair<CornerRounding, VRect> kCases[] = {
      {CornerRounding::kFloor, {0, 101, 1, 104}},
      {CornerRounding::kHalfUp, {1, 102, 1, 105}},
      {CornerRounding::kCeiling, {1, 102, 2, 105}},
      {CornerRounding::kUnitCenter, {1, 101, 2, 105}},
      {CornerRounding::kHalfDown, {1, 101, 1, 104}},
      {CornerRounding::kOutward, {0, 101, 2, 105}},
      {CornerRounding::kInward, {1, 102, 1, 104}},
      {CornerRounding::kUnitFloor, {0, 101, 1, 105}}};
  for (const auto& [rounding, mapped] : kCases) EXPECT_EQ(mapping.MapRect(rect, rounding), mapped);
  EXPECT_EQ(mapping.MapRectToDouble(rect), DoubleRect(0.9, 101.5, 1.2, 104.5));
}

TEST(RectMapping, ComparesRatiosAndOrigins) {
  RectMapping mapping(VRect(1, 2, 11, 22), VRect(3, 4, 8, 9));
  mapping.ScaleDestination({2, 3});
  // This leaves a mapping from (6, 12, 16, 27) to (1, 2, 11, 22). Its ratios, 10:10 and 20:15,
  // reduce to the 1:1 and 4:3 expected below.
  mapping.Invert();
  EXPECT_TRUE(mapping == RectMapping(VRect(6, 12, 7, 15), VRect(1, 2, 2, 6)));
  EXPECT_FALSE(mapping == RectMapping(VRect(6, 12, 7, 15), VRect(1, 2, 2, 7)));
  EXPECT_FALSE(RectMapping() == RectMapping());
  EXPECT_FALSE(RectMapping(VRect(0, 0, 5, 5), VRect(1, 0, 6, 5)).IsIdentity());
}

TEST(RectMapping, SteppingFollowsTheUnitCenters) {
  Random random;
  const VRect area(-50, -50, 50, 50);
  for (int trial = 0; trial < 200; ++trial) {
    const RectMapping mapping{random.RectIn(area), random.RectIn(area)};
    auto [mapped, horizontal, vertical] = mapping.StartStepping(area.TopLeft());
    for (VPoint unit = area.TopLeft(); unit.v < area.bottom; unit += {1, 1}) {
      ASSERT_EQ(mapped, mapping.MapPoint(unit, MapRounding::kUnitCenter)) << trial;
      // The point is never mapped afresh, so one wrong step would carry into the later
      // comparisons.
      mapped += {vertical.Step(), horizontal.Step()};
    }
  }
}

}  // namespace
}  // namespace gvf
