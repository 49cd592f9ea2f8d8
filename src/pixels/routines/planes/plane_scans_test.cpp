/*
 * Tests the routines that search, compare and sum planes. The searches run on nearly constant
 * random planes and are held against a plain loop over the samples, for three sample types. Fixed
 * small arrays then cover mixed values, empty planes, NaN, and a row step of 0, with which one row
 * is read again for each row of the plane.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/routines/routine_table.h"
#include "tests/support/padded_plane.h"

namespace gvf::routines {
namespace {

template <class Sample>
class PlaneScans : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t, float>;
TYPED_TEST_SUITE(PlaneScans, Depths);

// The background with up to three random samples; wide enough for several search blocks.
template <class Sample>
PaddedPlane<Sample> SparsePlane(Random& random, Sample background, int32_t stride = 1) {
  const int32_t rows = random.Int(1, 6);
  // Half of the planes are at most 8 samples wide, the others up to 600, so that narrow rows are
  // tested as often as long ones.
  const PaddedPlane<Sample> noise(random, rows, random.Int(1, random.Bool() ? 8 : 600), stride);
  auto plane = noise.With([&](int, int) { return background; });
  // A count of 0 leaves the plane constant, which gives the searches a case with nothing to find.
  for (int count = random.Int(0, 3); count > 0; --count) {
    const GPoint at = random.PointIn({0, 0, plane.cols, plane.rows});
    // Exactly half scale is put in often, as random samples would seldom hit the limit that the
    // threshold test compares with.
    plane(at.y, at.x) = random.OneIn(4) ? SampleTraits<Sample>::kHalf : noise(at.y, at.x);
  }
  return plane;
}

template <class Sample, class Predicate>
VRect NaiveBounds(const PaddedPlane<Sample>& plane, Predicate predicate) {
  // Starts as an inside-out rectangle, top left at the far corner and bottom right at 0, which
  // counts as empty if no sample matches.
  VRect bounds(plane.rows, plane.cols, 0, 0);
  plane.ForEach([&](int y, int x) {
    if (predicate(plane(y, x))) bounds = bounds | VRect(y, x, y + 1, x + 1);
  });
  return bounds;
}

TYPED_TEST(PlaneScans, FindEverySampleThatDiffers) {
  Random random;
  for (int trial = 0; trial < 400; ++trial) {
    const TypeParam background = trial % 2 ? SampleTraits<TypeParam>::kFull : 0;
    const auto plane = SparsePlane(random, background);
    const VRect bounds = NaiveBounds(plane, [&](TypeParam value) { return value != background; });
    ASSERT_EQ(BoundsOfNonValue(plane.Data(), plane.rows, plane.cols, plane.RowBytes(), background),
              bounds);
    ASSERT_EQ(IsConstantPlane(plane.Data(), plane.rows, plane.cols, plane.RowBytes(), background),
              bounds.IsEmpty());
  }
}

TYPED_TEST(PlaneScans, FindTheSamplesOnEitherSideOfHalfScale) {
  using Traits = SampleTraits<TypeParam>;
  Random random;
  for (int trial = 0; trial < 400; ++trial) {
    const bool dark = trial % 2;
    const auto plane = SparsePlane<TypeParam>(random, dark ? Traits::kFull : 0, trial % 3);
    // Taking the value as a double keeps the subtraction from wrapping or rounding in the sample's
    // own type.
    const VRect bounds = NaiveBounds(plane, [&](double value) {
      return (dark ? Traits::kFull - value : value) >= Traits::kHalf;
    });
    // Lies away from the origin, so the result must come back in the rectangle's coordinates and
    // not in those of the plane.
    const VRect place = VRect(0, 0, plane.rows, plane.cols) + VPoint(-5, 70);
    VRect rect = place;
    ASSERT_EQ(ThresholdBounds<TypeParam>(plane.Source(), rect, dark), !bounds.IsEmpty());
    // When nothing is found, the rectangle must keep what it held before the call.
    ASSERT_EQ(rect, bounds.IsEmpty() ? place : bounds + place.TopLeft());
  }
}

TEST(PlaneScans, OneRowCanStandForAll) {
  const uint8_t row[] = {0, 0, 200, 0};
  VRect rect(1, 1, 11, 5);
  EXPECT_TRUE(kPixelRoutines.thresholdBounds8({row, 10, 0, 4, 1}, rect, false));
  // The 200 in column 2 becomes column 3, as the rectangle starts at 1, and it counts in each of
  // the ten rows.
  EXPECT_EQ(rect, VRect(1, 3, 11, 4));
}

TEST(PlaneScans, TellCommonValuesFromMixedAndEmptyPlanes) {
  const uint8_t bytes[] = {7, 7, 9, 7, 7, 8};
  // Rows are 3 bytes apart but 2 wide, so the 9 and the 8 are padding here and must not count.
  EXPECT_EQ(ConstantOfPlane(bytes, 2, 2, 3), 7);
  EXPECT_EQ(ConstantOfBytes(bytes, 4), kMixedBytes);
  EXPECT_EQ(ConstantOfPlane(bytes, 0, 5, 3), 0);
  // The second plane has a step of 0: its one row, 7 7, is compared with both rows of the first.
  EXPECT_TRUE(PlanesEqual(bytes, bytes + 3, 2, 2, 3, 0));
  EXPECT_FALSE(PlanesEqual(bytes, bytes, 2, 3, 3, 0));
  const uint16_t words[] = {65535, 65535, 1};
  EXPECT_EQ(ConstantOfPlane16(words, 1, 2, 0), 65535);
  // -1 stands for mixed words and must stay distinct from a plane full of 65535.
  EXPECT_EQ(ConstantOfPlane16(words, 1, 3, 0), -1);
  const float floats[] = {1, NAN, 1};
  EXPECT_EQ(ConstantOfPlaneFloat(floats, 1, 3, 0), -1.0f);
  EXPECT_EQ(BoundsOfNonValueFloat(floats, 1, 3, 0, 1.0f), VRect(0, 1, 1, 2));
}

TEST(PlaneScans, SumsMatchNaiveLoops) {
  Random random;
  const PaddedPlane<uint8_t> plane(random, 5, 77, 1);
  // The mask holds 0, 1 and 2; a 2 must select a sample once, not weigh it double.
  const auto mask = plane.With([&](int, int) { return random.Int(0, 2); });
  const std::vector<uint8_t> table = random.Bytes(256);
  uint32_t sum = 0, mapped = 0, everyThird = 0, selected = 0, selectedSum = 0;
  plane.ForEach([&](int y, int x) {
    sum += plane(y, x);
    mapped += table[plane(y, x)];
    everyThird += x % 3 == 0 ? plane(y, x) : 0;
    selected += mask(y, x) != 0;
    selectedSum += mask(y, x) != 0 ? plane(y, x) : 0;
  });
  EXPECT_EQ(SumPlane8(plane.Data(), 5, 77, plane.RowBytes()), sum);
  EXPECT_EQ(SumMappedPlane8(plane.Data(), 5, 77, plane.RowBytes(), table.data()), mapped);
  // 77 columns hold 26 samples at a stride of 3, from column 0 to column 75.
  EXPECT_EQ(SumPlaneStrided8(plane.Data(), 5, 26, 3, plane.RowBytes()), everyThird);
  EXPECT_EQ(CountNonZero8(mask.Data(), 5, 77, mask.RowBytes()), selected);
  // Starting from 10 and 20 shows that the routine adds to both and does not reset them.
  uint32_t count = 10, total = 20;
  AccumulateMasked8(plane.Data(), mask.Data(), 5, 77, plane.RowBytes(), mask.RowBytes(), count,
                    total);
  EXPECT_EQ(std::pair(count, total), std::pair(selected + 10, selectedSum + 20));

  // One sample read 100000 times gives a total above 2^31, which a signed 32-bit sum could not
  // hold.
  const uint16_t white = 32768;
  EXPECT_EQ(SumPlane16(&white, 100000, 1, 0), 3276800000u);
}

}  // namespace
}  // namespace gvf::routines
