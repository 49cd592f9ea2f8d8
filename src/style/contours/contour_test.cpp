/*
 * Checks the contour curve, its lookup tables, its editing operations and its stored forms. Curve
 * tests go through SplineOf, which turns points into a prepared CurveSpline, and compare it with
 * NaturalSplineAt, a second solution by another method, or with values worked out by hand. Storage
 * tests build the expected bytes themselves, so an error made alike in reading and writing still
 * shows. Failures are told apart by their key or exception type, because the forms refuse bad
 * points differently.
 */
#include "style/contours/contour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "style/contours/contour_storage.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Points = std::vector<ContourPoint>;
using testing::HasSubstr;

Points PointsOf(const Contour& contour) {
  return {contour.GetPoints().begin(), contour.GetPoints().end()};
}

// The slopes start at 0 and Evaluate depends on them, so the spline is prepared before it is
// handed out.
CurveSpline SplineOf(const Points& points) {
  CurveSpline spline;
  Contour(points).ToSpline(spline);
  spline.Prepare();
  return spline;
}

// The natural spline in its other form, by second derivatives, which are found by relaxation.
double NaturalSplineAt(const Points& points, double x) {
  const auto width = [&](size_t i) -> double { return points[i + 1].input - points[i].input; };
  const auto rise = [&](size_t i) { return (points[i + 1].output - points[i].output) / width(i); };
  // The first and last entries are never written and stay 0, which is the end condition of a
  // natural spline.
  std::vector<double> bend(points.size());
  // In each row the neighbours weigh half as much as the diagonal, so a sweep at least halves the
  // error, and 60 sweeps leave it far below the tolerance of the test.
  for (int round = 0; round < 60; ++round) {
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      bend[i] =
          (6 * (rise(i) - rise(i - 1)) - width(i - 1) * bend[i - 1] - width(i) * bend[i + 1]) /
          (2 * (width(i - 1) + width(i)));
    }
  }
  // The search has no upper bound: x must not exceed the input of the last point.
  size_t i = 0;
  while (x > points[i + 1].input) ++i;
  const double b = (x - points[i].input) / width(i);
  const double a = 1 - b;
  return a * points[i].output + b * points[i + 1].output +
         ((a * a * a - a) * bend[i] + (b * b * b - b) * bend[i + 1]) * width(i) * width(i) / 6;
}

TEST(CurveSpline, IsANaturalSplineBetweenCorners) {
  Random random;
  for (int round = 0; round < 40; ++round) {
    // Round 0 takes 16 points that are all corners. Its 14 interior ones are doubled, which fills
    // the 30 knots a spline can hold.
    Points points(round == 0 ? 16 : random.Int(2, 16));
    int32_t input = 0;
    for (ContourPoint& point : points) {
      // Steps of 1 to 15 keep the inputs strictly rising and at most 240, so 0 and 255 lie outside
      // the curve, where it is level.
      point = {input += random.Int(1, 15), random.Byte(), round > 0 && !random.OneIn(4)};
    }
    const CurveSpline spline = SplineOf(points);
    EXPECT_EQ(spline.Evaluate(0), points.front().output);
    EXPECT_EQ(spline.Evaluate(255), points.back().output);

    Points piece;
    for (const ContourPoint& point : points) {
      piece.push_back(point);
      // A piece ends at a corner or at the last point. The very first point, even a corner, only
      // opens one.
      if (piece.size() < 2 || (point.smooth && &point != &points.back())) continue;
      // Steps of 0.5 are exact in binary, so the knots themselves are hit as well as the places
      // between them.
      for (double x = piece.front().input; x <= point.input; x += 0.5) {
        ASSERT_NEAR(spline.Evaluate(x), NaturalSplineAt(piece, x), 1e-7) << round << " at " << x;
      }
      // The corner belongs to both pieces, so the next one starts with it.
      piece = {point};
    }
  }
}

TEST(CurveSpline, DropsPointsThatDoNotAdvance) {
  const CurveSpline clean = SplineOf({{0, 0}, {100, 200}, {255, 255}});
  // The first point at an input wins: {0, 9} and {100, 7} repeat one, and {50, 3} goes back behind
  // 100.
  const CurveSpline sloppy = SplineOf({{0, 0}, {0, 9}, {100, 200}, {100, 7}, {50, 3}, {255, 255}});
  for (int x = 0; x < 256; ++x) ASSERT_EQ(sloppy.Evaluate(x), clean.Evaluate(x));
  // One knot is left after the drop. It forms no piece, and the curve is level at 40.
  EXPECT_EQ(SplineOf({{7, 40}, {7, 90}}).Evaluate(100), 40);
}

TEST(CurveSpline, DampingStraightensWhatRunsAlongTheIdentity) {
  CurveSpline spline = SplineOf({{0, 0}, {100, 100}, {200, 250}});
  // The fitted slopes are 0.875, 1.25 and 1.625, so the curve sags to 50 + 100 / 8 * (0.875 -
  // 1.25) = 45.3125 here.
  EXPECT_LT(spline.Evaluate(50), 46);
  spline.DampSlopes();
  // The first segment lies on the identity, so both of its slopes become 1 and it turns straight.
  EXPECT_NEAR(spline.Evaluate(50), 50, 1e-9);
  // The last slope, 1.625 before, keeps this share of its excess.
  const double share = std::atan(0.5) / (std::numbers::pi / 4);
  EXPECT_NEAR(spline.Evaluate(150), 175 - 100.0 / 8 * 0.625 * share, 1e-9);
}

TEST(Contour, BuildsTables) {
  ByteTable bytes;
  WordTable words;
  const auto build = [&](const Points& points) {
    Contour(points).BuildTable8(bytes);
    Contour(points).BuildTable(words);
  };

  build({{0, 0}, {255, 255}});
  // A byte widens by 257, which takes 255 to exactly 65535. The unary plus turns the entries into
  // int for the comparison.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(std::pair(+bytes[i], +words[i]), std::pair(i, 257 * i));
  build({{0, 255}, {255, 0}});
  for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], 255 - i);

  build({{0, 0}, {20, 0}, {40, 255}, {255, 255}});  // Undershoots, then overshoots.
  EXPECT_EQ(std::pair(+bytes[10], +words[10]), std::pair(0, 0));
  EXPECT_EQ(std::pair(+bytes[100], +words[100]), std::pair(255, 65535));

  // 200.25 and 200.5 are 51464.25 and 51528.5 wide, and 200.75 is 51592.75.
  build({{0, 200}, {4, 201}});
  // Words come from the unrounded curve. Widening the rounded bytes could give only 51400 or 51657
  // here.
  EXPECT_THAT(std::span(words).subspan(1, 3), testing::ElementsAre(51464, 51529, 51593));
}

TEST(Contour, KnowsItsPresetsByTheirCurves) {
  for (const int preset : {1, 2, 3, 4, 5}) {
    Contour contour(preset);
    contour.SetName("renamed");
    // The number has to come from the points, as the name no longer matches.
    EXPECT_EQ(contour.GetPresetNumber(), preset);
  }
  EXPECT_EQ(Contour(0), Contour());
  EXPECT_EQ(Contour(9), Contour());

  // Corner flags at the ends do not bend a curve, so this is still the identity, yet it is not
  // taken for a preset.
  const Contour cornered(Points{{0, 0, false}, {255, 255}});
  EXPECT_TRUE(cornered.IsIdentity());
  EXPECT_EQ(cornered.GetPresetNumber(), 0);
}

TEST(Contour, AnIntensityIsARiseThatLevelsOff) {
  // From 0 percent up, the input where 255 is reached equals 255 * 100 / (100 + percent) cut to a
  // whole number: 600 gives 255 / 7, or 36. At 30000 it is 0, and the rise collapses into the
  // first point.
  const std::pair<int32_t, Points> cases[] = {
      {100, {{0, 0, false}, {127, 255, false}, {255, 255, false}}},
      {600, {{0, 0, false}, {36, 255, false}, {255, 255, false}}},
      {30000, {{0, 255, false}, {255, 255, false}}},
      {0, {{0, 0, false}, {255, 255, false}}},
      {-100, {{0, 0, false}, {255, 0, false}}},
  };
  for (const auto& [percent, points] : cases) {
    // Starting from a preset shows that none of its points survive.
    Contour contour(3);
    contour.SetFromIntensity(LongToFixed(percent));
    EXPECT_EQ(PointsOf(contour), points) << percent;
  }
}

TEST(Contour, AddedPointsLieOnTheCurveAndFavourWideSegments) {
  Contour linear;
  linear.AddPoints(3);
  // The quarters of 255 are 63.75, 127.5 and 191.25, rounded to the nearest, with the half going
  // up.
  EXPECT_EQ(PointsOf(linear), (Points{{0, 0}, {64, 64}, {128, 128}, {191, 191}, {255, 255}}));

  Contour peak(Points{{0, 0}, {60, 120, false}, {240, 30}});
  peak.AddPoints(3);
  // The segment of 180 takes two points and the one of 60 takes one, so that every gap is 60 or
  // less. New points share the corner flag of the point to their left.
  EXPECT_EQ(
      PointsOf(peak),
      (Points{{0, 0}, {30, 60}, {60, 120, false}, {120, 90, false}, {180, 60, false}, {240, 30}}));
  // Six points and eleven more would make 17, one above the limit of 16.
  EXPECT_THROW(peak.AddPoints(11), Quellmark::AssertionFailedException);
}

TEST(Contour, InterpolatesFromTheOtherToItself) {
  Contour peak(Points{{0, 0}, {100, 228, false}, {255, 55}});
  peak.SetName("peak");
  EXPECT_EQ(peak.Interpolate(peak, 0.3).GetName(), "peak");
  EXPECT_EQ(peak.Interpolate(Contour(), 1), peak);

  const Contour blend = peak.Interpolate(Contour(), 0.25);
  // The numbers fit an identity that first gains a middle point at 128: 0.25 * 100 + 0.75 * 128 =
  // 121, and 0.25 * 228 + 0.75 * 128 = 153.
  EXPECT_EQ(PointsOf(blend), (Points{{0, 0}, {121, 153, false}, {255, 205}}));
  EXPECT_TRUE(blend.GetName().IsEmpty());
}

TEST(ContourStorage, RecordsHoldOutputBeforeInput) {
  Contour contour(Points{{1, 2}, {3, 4, false}});
  contour.SetName("A");
  // The count comes first, then output and input of each point.
  const auto plain = ByteBuilder().U16(2).U16(2).U16(1).U16(4).U16(3).Bytes();
  const auto record =
      ByteBuilder().U32(2).U32(1).U16('A').U16(2).Append(plain).U8(1).U8(0).U64(0).Bytes();
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { WriteContour(out, contour); }), record);
  EXPECT_EQ(GetContourSize(contour), std::ssize(record));

  // A version 1 record follows in the same stream, with an empty name and no corner bytes. It
  // reads correctly only if the first read also consumed its two unused words.
  ByteSource source(ByteBuilder().Append(record).U32(1).U32(0).Append(plain).U64(0).Bytes());
  const Contour read = ReadContour(source.stream);
  EXPECT_EQ(read, contour);
  EXPECT_EQ(read.GetName(), "A");
  contour.SetAllSmooth();
  EXPECT_EQ(ReadContour(source.stream), contour);
  EXPECT_EQ(source.stream.BytesLeft(), 0);
}

TEST(ContourStorage, EachFormRefusesBadPointsWithItsOwnFailure) {
  // The counts 1, 17 and -1 are out of range, then an output of 256 and an input of -1. Each
  // stream ends there, so nothing follows that could be read instead.
  for (const ByteBuilder& points :
       {ByteBuilder().U16(1), ByteBuilder().U16(17), ByteBuilder().U16(-1),
        ByteBuilder().U16(2).U16(256).U16(0), ByteBuilder().U16(2).U16(0).U16(-1)}) {
    ByteSource plain(points.Bytes());
    ByteSource body(ByteBuilder().U16(2).Append(points.Bytes()).Bytes());
    EXPECT_THAT(FailureKeyOf([&] { Contour().ReadBinary(plain.stream); }),
                HasSubstr("UnknownFormat"));
    EXPECT_THAT(FailureKeyOf([&] { ReadContourBody(body.stream); }), HasSubstr("NotCompatible"));
  }
  ByteSource future(ByteBuilder().U32(3).Bytes());
  EXPECT_THAT(FailureKeyOf([&] { ReadContour(future.stream); }), HasSubstr("NotCompatible"));
}

TEST(ContourStorage, DescriptorsMentionCornersAndNamesOnlyWhenThereAreAny) {
  const TActionDescriptor plain = MakeContourDescriptor(Contour(4)).GetDescriptorConst();
  EXPECT_FALSE(plain.HasKey("_Nm__"));
  EXPECT_FALSE(plain.GetList("_Crv_").GetDescriptorAt(0).HasKey("_Cnty"));
  EXPECT_EQ(plain.GetList("_Crv_").GetDescriptorAt(1).GetDouble("_Vrtc"), 74);
  EXPECT_EQ(ReadContourDescriptor(TActionValue(plain)), Contour(4));

  Contour cornered(Points{{0, 9}, {70, 80, false}, {255, 3}});
  cornered.SetName("cornered");
  const Contour read = ReadContourDescriptor(MakeContourDescriptor(cornered));
  EXPECT_EQ(read, cornered);
  EXPECT_EQ(read.GetName(), "cornered");
  EXPECT_EQ(ReadContourDescriptor(TActionValue(TActionDescriptor())), Contour());
}

TEST(ContourStorage, DescriptorsWithWildPointsAreSafeOrRefused) {
  const auto read = [](int count) {
    TActionList points;
    for (int i = 0; i < count; ++i) {
      TActionDescriptor point;
      // After the first point the inputs are all the same huge number, so the later points do not
      // advance.
      point.PutDouble("_Hrzn", i == 0 ? -1e300 : 1e300);
      point.PutDouble("_Vrtc", i % 2 ? 1e300 : std::nan(""));
      points.AppendDescriptor(point);
    }
    TActionDescriptor descriptor;
    descriptor.PutList("_Crv_", points);
    return ReadContourDescriptor(TActionValue(descriptor));
  };
  WordTable table;
  // This has no expectation of its own; it has to finish without a failure.
  read(3).Interpolate(Contour(2), 0.5).BuildTable(table);
  read(16).BuildTable(table);
  EXPECT_EQ(table[0], 65535);
  // 1 and 17 lie just outside the 2 to 16 points that a contour can have.
  EXPECT_THROW(read(1), Quellmark::AssertionFailedException);
  EXPECT_THROW(read(17), Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
