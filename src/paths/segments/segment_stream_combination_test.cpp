/*
 * Checks boolean operations on outlines against answers found by other means: winding numbers at
 * sampled points, areas worked out by hand or by formula, segment counts, and allocation counts as
 * a measure of work. Operand streams are built from polygons or circles and combined, and
 * OutlineOf turns a result back into polygons to be measured. AreaOf goes through OutlineOf too,
 * so an area check also checks that the sub-paths are closed.
 */
#include "paths/segments/segment_stream_combination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/planar_map_checks.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using enum PathSegmentKind;
using Polygon = std::vector<GPoint>;
using Outline = std::vector<Polygon>;

constexpr int32_t kCacheBytes = 1024000;
constexpr double kPi = std::numbers::pi;

// Pairs a combination with the truth table that it must obey at a point, so that one loop can test
// all four. The result is labelled even-odd, whatever rules the operands have.
const struct Operation {
  PathSegmentStream operator()(const PathSegmentStream& first, const PathSegmentStream& second,
                               int32_t flatness = 1) const {
    return combine(first, second, FillRule::kEvenOdd, flatness, kCacheBytes);
  }

  decltype(&UnionSegmentStreams) combine;
  bool (*covers)(bool inFirst, bool inSecond);
} kUnion = {UnionSegmentStreams, [](bool first, bool second) { return first || second; }},
  kIntersect = {IntersectSegmentStreams, [](bool first, bool second) { return first && second; }},
  kSubtract = {SubtractSegmentStreams, [](bool first, bool second) { return first && !second; }},
  kExclude = {ExcludeSegmentStreams, [](bool first, bool second) { return first != second; }};

PathSegmentStream Simplified(const PathSegmentStream& stream) {
  return SimplifySegmentStream(stream, FillRule::kNonZero, 1, kCacheBytes);
}

// The sub-paths are left open.
PathSegmentStream StreamOf(const Outline& outline, FillRule rule = FillRule::kNonZero) {
  PathSegmentStream stream(rule);
  for (const Polygon& polygon : outline) {
    stream.Append(PathSegment::Move(polygon[0]));
    for (const GPoint point : std::span(polygon).subspan(1))
      stream.Append(PathSegment::Line(point));
  }
  return stream;
}

// Squares run the same way round, so nested or repeated ones add up their windings: two copies
// give 2, which is outside under even-odd and inside under non-zero.
Polygon Square(int32_t low, int32_t high) {
  return {{low, low}, {high, low}, {high, high}, {low, high}};
}

// Four cubic quarters, each a quarter turn of the one before. Around (0, 0) with radius r the
// first runs from (r, 0) to (0, r) with control points (r, 0.55r) and (0.55r, r). Turning only
// swaps and negates integers, so the last quarter ends exactly on the first point.
PathSegmentStream Circle(GPoint center, int32_t radius) {
  const auto turned = [](GPoint point) { return GPoint(-point.y, point.x); };
  GPoint from(radius, 0);
  GPoint handle(0, static_cast<int32_t>(radius * 0.5522847));
  PathSegmentStream stream;
  stream.Append(PathSegment::Move(center + from));
  for (int quarter = 0; quarter < 4; ++quarter, from = turned(from), handle = turned(handle)) {
    const GPoint to = center + turned(from);
    stream.Append(PathSegment::Curve(center + from + handle, to - turned(handle), to));
  }
  return stream;
}

void AppendFlattened(Polygon& polygon, const PathSegment& curve) {
  // Copied, because the appends below change what back() refers to and may move the storage.
  const GPoint start = polygon.back();
  for (int step = 1; step <= 256; ++step) {
    // The last step gives t = 1 and s = 0 exactly, so the run ends on curve.point itself;
    // OutlineOf compares end points for equality.
    const double t = step / 256.0;
    const auto at = [&, s = 1 - t](int32_t GPoint::*axis) {
      return static_cast<int32_t>(
          std::lround(s * s * s * (start.*axis) + 3 * s * s * t * (curve.control1.*axis) +
                      3 * s * t * t * (curve.control2.*axis) + t * t * t * (curve.point.*axis)));
    };
    polygon.emplace_back(at(&GPoint::x), at(&GPoint::y));
  }
}

// Also checks that the stream is made of sub-paths that return to their start and close.
Outline OutlineOf(const PathSegmentStream& result) {
  Outline outline;
  bool isOpen = false;
  for (const PathSegment segment : result) {
    EXPECT_EQ(isOpen, segment.kind != kMove);
    isOpen = segment.kind != kClose;
    if (segment.kind == kMove) outline.push_back({segment.point});
    if (segment.kind == kLine) outline.back().push_back(segment.point);
    if (segment.kind == kCurve) AppendFlattened(outline.back(), segment);
    // Passes while a sub-path is open. At its close the last point must equal the first, so the
    // final edge needs a record of its own: a square counts 4 lines, not 3.
    EXPECT_TRUE(isOpen || outline.back().back() == outline.back().front());
  }
  EXPECT_FALSE(isOpen);
  return outline;
}

double AreaOf(const PathSegmentStream& result) {
  double twice = 0;
  for (const Polygon& polygon : OutlineOf(result)) {
    // Signed, so a hole has to run against its surroundings: a 10 by 10 square with a 3 by 3 hole
    // sums to 200 - 18 = 182, halved to 91.
    twice += static_cast<double>(planar::kplare1ipl(polygon));
  }
  return twice / 2;
}

int CountOf(PathSegmentKind kind, const PathSegmentStream& stream) {
  int count = 0;
  for (const PathSegment segment : stream) count += segment.kind == kind;
  return count;
}

int Winding(const Outline& outline, GPoint point) {
  int winding = 0;
  for (const Polygon& polygon : outline) winding += planar::WindingNumber(polygon, point);
  return winding;
}

bool Covers(const Outline& outline, FillRule rule, GPoint point) {
  // The remainder of a negative odd winding is -1, so the test is against 0 and not 1: a winding
  // of -3 is inside under even-odd.
  return (rule == FillRule::kEvenOdd ? Winding(outline, point) % 2 : Winding(outline, point)) != 0;
}

TEST(SegmentStreamCombination, AgreesWithBruteForceOnDegeneratePolygons) {
  // Corners lie on a 7 by 7 grid, so coincident points, overlapping edges and edges of no length
  // can come up. kScale is 178956969, which puts the outermost corners at 536870907, just within
  // the limit.
  constexpr int32_t kReach = 3;
  constexpr int32_t kScale = kMaxCombinedCoordinate / kReach;
  for (int seed = 0; seed < 150; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    Outline outlines[2];
    for (Outline& outline : outlines) {
      outline.resize(random.Int(1, 2));
      for (Polygon& polygon : outline) {
        polygon.resize(random.Int(3, 7));
        for (GPoint& point : polygon) {
          point = {random.Int(-kReach, kReach) * kScale, random.Int(-kReach, kReach) * kScale};
        }
      }
    }
    const PathSegmentStream first = StreamOf(outlines[0], static_cast<FillRule>(seed % 2));
    const PathSegmentStream second = StreamOf(outlines[1], static_cast<FillRule>(seed / 2 % 2));

    for (const Operation& operation : {kUnion, kIntersect, kSubtract, kExclude}) {
      const Outline result = OutlineOf(operation(first, second));
      for (int sample = 0; sample < 100; ++sample) {
        const GPoint point = {random.Int(-kReach * kScale, kReach * kScale),
                              random.Int(-kReach * kScale, kReach * kScale)};
        // The winding itself has to be 0 or 1 and is not run through a fill rule, so sub-paths
        // that overlap or run the wrong way fail even where the coverage would be right.
        ASSERT_EQ(Winding(result, point),
                  operation.covers(Covers(outlines[0], first.fillRule, point),
                                   Covers(outlines[1], second.fillRule, point)));
      }
    }
    // Rounding moves each crossing by less than a unit.
    EXPECT_NEAR(AreaOf(kUnion(first, second)) + AreaOf(kIntersect(first, second)),
                AreaOf(Simplified(first)) + AreaOf(Simplified(second)), 100.0 * kScale);
  }
}

TEST(SegmentStreamCombination, GivesTheExactOutlinesOfSquares) {
  const PathSegmentStream left = StreamOf({Square(0, 10)});
  const PathSegmentStream right = StreamOf({Square(6, 16)});
  const PathSegmentStream inner = StreamOf({Square(2, 5)});
  const Outline doubled = {Square(0, 10), Square(0, 10)};
  // The first two squares share a 4 by 4 corner: their union has 100 + 100 - 16 = 184 and 8 edges,
  // and their exclusion 184 - 16 = 168 in two L-shapes of 6 edges each.
  const struct {
    const char* name;
    PathSegmentStream result;
    double area;
    int subpaths;
    int lines;
  } cases[] = {
      {"union", kUnion(left, right), 184, 1, 8},
      {"intersection", kIntersect(left, right), 16, 1, 4},
      {"difference", kSubtract(left, right), 84, 1, 6},
      {"exclusion", kExclude(left, right), 168, 2, 12},
      {"hole", kSubtract(left, inner), 91, 2, 8},
      {"covered", kSubtract(inner, left), 0, 0, 0},
      {"disjoint", kIntersect(inner, right), 0, 0, 0},
      {"with nothing", kUnion({}, inner), 9, 1, 4},
      {"doubled, even-odd", Simplified(StreamOf(doubled, FillRule::kEvenOdd)), 0, 0, 0},
      {"doubled, non-zero", Simplified(StreamOf(doubled)), 100, 1, 4},
      {"island in a hole",
       Simplified(StreamOf({Square(0, 10), Square(2, 8), Square(4, 6)}, FillRule::kEvenOdd)), 68, 3,
       12},
  };
  for (const auto& [name, result, area, subpaths, lines] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AreaOf(result), area);
    EXPECT_EQ(CountOf(kMove, result), subpaths);
    EXPECT_EQ(CountOf(kLine, result), lines);
  }
  EXPECT_EQ(kUnion(left, right).fillRule, FillRule::kEvenOdd);
}

TEST(SegmentStreamCombination, IgnoresSegmentsOutsideASubpath) {
  // Two lines come before the move, and a line and a curve after the close. Only the triangle
  // between them counts, with 4 * 4 / 2 = 8.
  PathSegmentStream stream;
  for (const PathSegment& segment :
       {PathSegment::Line({50, 0}), PathSegment::Line({50, 50}), PathSegment::Move({0, 0}),
        PathSegment::Line({4, 0}), PathSegment::Line({0, 4}), PathSegment::Close(),
        PathSegment::Line({-9, 0}), PathSegment::Curve({-9, -9}, {0, -9}, {0, 0})}) {
    stream.Append(segment);
  }
  EXPECT_EQ(AreaOf(Simplified(stream)), 8);
}

TEST(SegmentStreamCombination, HandsCirclesBackAsCurves) {
  constexpr double kRadius = 1e8;
  const PathSegmentStream left = Circle({0, 0}, kRadius);
  // The centres are 100000000 apart, a 3-4-5 triangle scaled up. That equals the radius, and the
  // lens formula below holds only for this distance.
  const PathSegmentStream right = Circle({60000000, 80000000}, kRadius);
  const double disc = kPi * kRadius * kRadius;
  const double lens = (2 * kPi / 3 - std::sqrt(3.0) / 2) * kRadius * kRadius;

  // The finer flatness is beyond one run of forward differences.
  for (const int32_t flatness : {1000, 3}) {
    const PathSegmentStream both = kIntersect(left, right, flatness);
    const PathSegmentStream either = kUnion(left, right, flatness);
    EXPECT_EQ(CountOf(kLine, both) + CountOf(kLine, either), 0);
    // Both crossings fall inside quarters, so each circle is cut into 6 pieces: 3 bound the lens
    // and 3 the union, which makes 12 for the two circles.
    EXPECT_EQ(CountOf(kCurve, both) + CountOf(kCurve, either), 12);
    EXPECT_NEAR(AreaOf(both), lens, lens / 1000);
    EXPECT_NEAR(AreaOf(either), 2 * disc - lens, disc / 1000);
    EXPECT_TRUE(kExclude(left, left, flatness).IsEmpty());
    EXPECT_EQ(CountOf(kCurve, kUnion(left, left, flatness)), 4);
  }
}

TEST(SegmentStreamCombination, FailsBeyondTheCoordinateLimitAndRecovers) {
  const planar::SystemBlockCounter blocks;
  constexpr int32_t kLimit = kMaxCombinedCoordinate;
  const PathSegmentStream widest = StreamOf({Square(-kLimit, kLimit)});
  EXPECT_THROW(kUnion(widest, StreamOf({Square(0, kLimit + 1)})), zml::zml_exception);
  EXPECT_THROW(kUnion(widest, widest, 0), zml::zml_exception);
  // A combination after the two failures still works, and is exact at the limit itself: 3 by 3 is
  // 9.
  EXPECT_EQ(AreaOf(kIntersect(widest, StreamOf({Square(kLimit - 3, kLimit)}))), 9);
  EXPECT_EQ(blocks.live, 0);
}

TEST(SegmentStreamCombination, WorkGrowsInStepWithLongOutlines) {
  const auto cogwheel = [](int count, int32_t centerX) {
    Polygon polygon;
    for (int index = 0; index < count; ++index) {
      // The depth of a tooth shrinks with the count as its width does, 4% of the radius at 500
      // points and 0.4% at 5000, so that teeth keep their proportions.
      const double radius = 2e8 * (1 + (index % 2) * 20.0 / count);
      const double angle = 2 * kPi * index / count;
      polygon.emplace_back(centerX + static_cast<int32_t>(radius * std::cos(angle)),
                           static_cast<int32_t>(radius * std::sin(angle)));
    }
    return StreamOf({polygon});
  };
  // Every step of a trace allocates, so the allocator's count is a measure of the work.
  const auto work = [&](int count) {
    const PathSegmentStream result = kUnion(cogwheel(count, 0), cogwheel(count, 200000000));
    // The centres are about one radius apart, so a third of each rim lies inside the other wheel
    // and two thirds remain: 2 * 2/3 * count.
    EXPECT_NEAR(CountOf(kLine, result), count * 4 / 3, count / 10);
    return planar::alloc1s;
  };
  const int64_t tenth = work(500);
  // Ten times the points may cost up to 15 times the work; quadratic growth would come to about
  // 100 times.
  EXPECT_LT(work(5000), 15 * tenth);

  // Thousands of points with the same x, as in a traced selection.
  Polygon saw;
  for (int32_t index = 0; index < 5000; ++index) saw.emplace_back(index % 2 * 1000, index * 100);
  EXPECT_EQ(AreaOf(kExclude(StreamOf({saw}), StreamOf({saw}))), 0);
  EXPECT_LT(planar::alloc1s, 15 * tenth);
}

}  // namespace
}  // namespace gvf
