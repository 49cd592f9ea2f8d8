/*
 * Checks the coverage bytes that shapes render, in three ways. Simple outlines are compared with
 * bytes worked out from the subsample grid, random paths with a separate point-in-path model made
 * of Probe and Covers, and renderings of one path with each other when the area is cut
 * differently. Further tests narrow the scratch budget or crowd a row with edges, to reach the
 * cases where anti-aliasing is dropped or a scan is repeated. Rectangles here are given as top,
 * left, bottom, right, and points as v, h.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <numeric>

#include "foundation/geometry/rect_tile_iterator.h"
#include "paths/model/path_bands.h"
#include "paths/raster/mask_routine_table.h"
#include "paths/shapes/basic_shapes.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Shapes = PixelStorageTest;

// The winding number of a point, and whether an edge passes within `margin` of it.
struct Probe {
  // Adds one outline to the totals, so a component's outlines can be visited one after another.
  // Coordinates are taken relative to the point, and the crossings of a ray from it toward larger
  // h are counted by direction.
  void Visit(const GVSubPath& outline) {
    DoublePoint from = outline.Knots().back()->Anchor() - point;
    const auto lineTo = [&](DoublePoint end) {
      const DoublePoint to = end - point;
      const DoublePoint step = to - from;
      // A step of no length would divide by zero below.
      if (step == DoublePoint()) return;
      // Counting zero as not above makes the test half-open, so a corner exactly on the ray is not
      // counted twice. The second part is the h at which the edge meets the ray: from v -1, h 2 to
      // v 1, h 4 it is 2 + 1 * 2 / 2 = 3, a crossing, and as v grows it adds 1.
      if ((from.v > 0) != (to.v > 0) && from.h - from.v * step.h / step.v > 0) {
        winding += step.v > 0 ? 1 : -1;
      }
      // The place on the edge nearest to the point, held between the edge's two ends.
      const double t = std::clamp(-DotProduct(from, step) / step.LengthSquared(), 0.0, 1.0);
      isNearEdge |= (from + t * step).Length() < margin;
      from = to;
    };
    // An open outline is filled as if a straight line joined its last knot to its first.
    if (!outline.IsClosed()) lineTo(outline.GetKnot(0).Anchor());
    from = outline.GetKnot(0).Anchor() - point;
    for (int32_t i = 0; i < outline.GetSegmentCount(); ++i) {
      const CubicSegment curve = outline.GetSegment(i).Points();
      // A segment whose handles sit on its anchors is straight and needs one step; a curve is
      // taken as 24 chords.
      const int steps = curve[0] == curve[1] && curve[2] == curve[3] ? 1 : 24;
      for (int step = 1; step < steps; ++step) lineTo(CubicPoint(curve, double(step) / steps));
      // The end is taken from the curve's own last point, so neighbouring segments meet exactly.
      lineTo(curve[3]);
    }
  }

  DoublePoint point;
  double margin;
  int winding = 0;
  bool isNearEdge = false;
};

// Whether the path covers the point, or nothing if an edge of a component passes within the
// margin, where the model and the renderer may rightly differ.
std::optional<bool> Covers(const GVPath& path, DoublePoint point, double margin) {
  const PathOperation first = path.GetComponent(0)->GetOperation();
  // What the first component is combined with: nothing for a union, everything for a subtraction
  // or an intersection, and the path's initial fill for an exclusive or.
  bool inside =
      first == PathOperation::kExclusiveOr ? path.GetInitialFill() : first != PathOperation::kUnion;
  for (const GVPathComponentRef& component : path.Components()) {
    Probe probe = {point, margin};
    for (const GVSubPathRef& outline : component->SubPaths()) probe.Visit(*outline);
    if (probe.isNearEdge) return std::nullopt;
    // The remainder of a negative odd winding is -1, hence the comparison with zero instead of
    // one.
    const bool own = component->IsNonZeroWinding() ? probe.winding != 0 : probe.winding % 2 != 0;
    // The order must match the values of PathOperation: union, subtract, intersect, exclusive or.
    const bool results[] = {inside || own, inside && !own, inside && own, inside != own};
    inside = results[static_cast<int>(component->GetOperation())];
  }
  return inside;
}

GVPathRef RandomPath(Random& random, double reach, bool curved) {
  const auto point = [&] {
    return DoublePoint{random.Real(-reach, reach), random.Real(-reach, reach)};
  };
  GVPathRef path = MakeEmptyPath(UnicodeString(), random.Bool());
  for (int components = random.Int(1, 3); components > 0; --components) {
    std::vector<GVSubPathRef> outlines(random.Int(1, 2));
    for (GVSubPathRef& outline : outlines) {
      outline = MakeSubPath(random.Int(2, 5), true);
      for (const GVPathKnotRef& knot : outline->Knots()) {
        *knot = curved ? GVPathKnot{point(), point(), point()} : GVPathKnot(point());
      }
      if (random.OneIn(3)) outline = outline->SubRange(0, outline->GetKnotCount());
    }
    const auto operation = static_cast<PathOperation>(random.Int(0, 3));
    path = path->AddComponent(MakeComponentFromList(outlines, random.Bool(), operation, false));
  }
  return path;
}

TEST_F(Shapes, PathEdgesFallOnTheSubsampleGrid) {
  EXPECT_EQ(CoverageOf(*PathOf(BoxOutline(1, 1, 2, 3)), {0, 0, 3, 4}),
            Bytes({0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}));
  const GVPathRef halves = PathOf(BoxOutline(0.5, 0.5, 2, 2));
  // A pixel has 5 rows of 17 subsamples, each worth 3, so a full one is 85 * 3 = 255. An edge at
  // 0.5 leaves 2 rows below it and 8 columns to its right: 2 * 8 * 3 = 48 at the corner, 2 * 17 *
  // 3 = 102 along the top and 5 * 8 * 3 = 120 along the left.
  EXPECT_EQ(CoverageOf(*halves, {0, 0, 2, 2}), Bytes({48, 102, 120, 255}));
  // The mapping doubles the columns, which moves the left edge from 0.5 to 1, so only the top edge
  // still cuts pixels.
  EXPECT_EQ(CoverageOf(*halves, {0, 0, 1, 3}, true, RectMapping(VPoint(1, 1), VPoint(1, 2))),
            Bytes({0, 102, 102}));
  // A path that begins with a subtraction starts from full coverage, so the box leaves a hole.
  EXPECT_EQ(CoverageOf(*PathOf(BoxOutline(0, 0, 1, 1), PathOperation::kSubtract), {0, 0, 1, 4}),
            Bytes({0, 255, 255, 255}));
}

TEST_F(Shapes, ACircleCoversItsArea) {
  const Bytes pixels = CoverageOf(*PathOf(CircleOutline({50.3, 49.6}, 40)), {0, 0, 100, 100});
  const double area = std::numbers::pi * 40 * 40;
  EXPECT_NEAR(std::accumulate(pixels.begin(), pixels.end(), 0) / 255.0, area, area / 100);
}

TEST_F(Shapes, RandomPathsAgreeWithWindingNumbers) {
  Random random;
  const VRect area(-12, -12, 12, 12);
  for (int round = 0; round < 200; ++round) {
    const bool curved = round % 2 == 1;
    const bool antiAlias = curved || round % 4 == 0;
    // A reach of 10 keeps the knots within the area; 30 lets outlines run past its sides.
    const GVPathRef path = RandomPath(random, round % 3 == 0 ? 10 : 30, curved);
    const Bytes pixels = CoverageOf(*path, area, antiAlias);
    for (int32_t i = 0; i < area.Area(); ++i) {
      const DoublePoint middle(area.top + i / 24 + 0.5, area.left + i % 24 + 0.5);
      // With anti-aliasing, the margin exceeds half a pixel's diagonal, about 0.71, so a point
      // that passes lies in a pixel which no edge cuts and which must be exactly 0 or 255. Without
      // it only the pixel's middle counts.
      if (const auto inside = Covers(*path, middle, antiAlias ? 1.2 : 0.1)) {
        ASSERT_EQ(pixels[i], *inside ? 255 : 0) << "round " << round << " at " << middle;
      }
    }
  }
}

TEST_F(Shapes, SlantedEdgesCoverTheSubsamplesWhoseMiddlesTheyEnclose) {
  Random random;
  const auto corner = [&] {
    return FromSubpixelPoint({random.Int(-160, 320), random.Int(-160, 320)});
  };
  for (int round = 0; round < 100; ++round) {
    const GVPathRef path = PathOf(PolygonOutline({corner(), corner(), corner()}));
    const Bytes pixels = CoverageOf(*path, {0, 0, 5, 5});
    for (int32_t i = 0; i < 25; ++i) {
      int surely = 0, perhaps = 0;
      // Subsamples are 1/5 of a pixel high and 1/17 wide. The largest nudge is thus 1/160 =
      // 0.00625 of a pixel, just under the margin given to Covers.
      for (int32_t sample = 0; sample < 85; ++sample) {
        const DoublePoint middle(i / 5 + (sample / 17 + 0.5) / 5, i % 5 + (sample % 17 + 0.5) / 17);
        // The ends of an edge are nudged by up to 1/32 of a subsample.
        const std::optional<bool> inside = Covers(*path, middle, 0.007);
        // A subsample too close to an edge to be sure of counts only toward the upper bound.
        surely += inside.value_or(false);
        perhaps += inside.value_or(true);
      }
      ASSERT_GE(pixels[i], 3 * surely) << "round " << round << " pixel " << i;
      ASSERT_LE(pixels[i], 3 * perhaps) << "round " << round << " pixel " << i;
    }
  }
}

TEST_F(Shapes, TilesMatchAWholeRendering) {
  Random random;
  const VRect area(-40, -40, 40, 40);
  for (int round = 0; round < 60; ++round) {
    const GVPathRef path = RandomPath(random, 60, round % 2 == 1);
    const Bytes whole = CoverageOf(*path, area);
    const VRect tile = random.RectIn(area);
    const Bytes part = CoverageOf(*path, tile);
    for (int32_t i = 0; i < tile.Area(); ++i) {
      const VPoint at =
          tile.TopLeft() - area.TopLeft() + VPoint(i / tile.Width(), i % tile.Width());
      // The tolerance is one subsample.
      ASSERT_NEAR(part[i], whole[at.v * 80 + at.h], 3) << "round " << round << " at " << at;
    }
  }
}

// A row drawn alone across the whole outline meets no edge that passes beside it, and has room for
// its anti-aliasing or not by its own crossings: the plain rule. Tiles of any width and height,
// under budgets that leave some rows without anti-aliasing, must give the same pixels, bit for bit.
TEST_F(Shapes, PiecesOfAnyShapeGiveTheRowsDrawnAloneAcrossTheOutline) {
  struct Budget {
    // Restores the budget even when a failed assertion leaves the test early.
    ~Budget() { SetScratchBudget(kept); }
    int32_t kept = ScratchBudget();
  } const budget;
  Random random(75);
  const VRect area(-30, -40, 50, 60);
  // Knots lie within 70 of the origin, or within the area grown by 25, so columns from -120 to 140
  // take in the whole outline.
  const VRect across(area.top, area.left - 80, area.bottom, area.right + 80);
  for (int round = 0; round < 120; ++round) {
    GVPathRef path = RandomPath(random, 70, round % 2 == 1);
    if (round % 3 == 0) {
      // Many knots, or a zigzag whose every edge crosses a run of rows.
      const VRect reach = random.RectIn(area.GrownBy(25));
      const GVSubPathRef outline =
          round % 2 ? ZigzagOutline(random.Int(50, 1500), reach) : MakeSubPath(600, true);
      if (round % 2 == 0) {
        for (const GVPathKnotRef& knot : outline->Knots()) {
          *knot = GVPathKnot(DoublePoint{random.Real(reach.top, reach.bottom),
                                         random.Real(reach.left, reach.right)});
        }
      }
      path = path->AddComponent(MakeComponentFromList(
          {outline}, random.Bool(), static_cast<PathOperation>(random.Int(0, 3)), false));
    }
    const bool antiAlias = !random.OneIn(4);
    // The budget is set before the rows are drawn, so rows and pieces are rendered under the same
    // one.
    SetScratchBudget(random.Pick(std::array{budget.kept, 40'000, 6'000, 1'500}));
    Bytes rows;
    for (int32_t v = area.top; v < area.bottom; ++v) {
      const Bytes row = CoverageOf(*path, {v, across.left, v + 1, across.right}, antiAlias);
      // Cuts the 260 columns drawn back to the 100 of the area.
      rows.insert(rows.end(), row.begin() + (area.left - across.left),
                  row.begin() + (area.right - across.left));
    }
    std::vector<VRect> pieces = {area};
    for (int i = 0; i < 12; ++i) pieces.push_back(random.RectIn(area));
    const int32_t column = random.Int(area.left, area.right - 1);
    // A piece one pixel wide and as high as the area.
    pieces.emplace_back(area.top, column, area.bottom, column + 1);
    const auto check = [&](const VRect& piece, const Bytes& part) {
      for (int32_t i = 0; i < piece.Area(); ++i) {
        const VPoint at =
            piece.TopLeft() - area.TopLeft() + VPoint(i / piece.Width(), i % piece.Width());
        // A failure here returns from the lambda only, so the remaining pieces are still checked.
        ASSERT_EQ(part[i], rows[at.v * area.Width() + at.h])
            << "round " << round << " piece " << piece << " at " << at;
      }
    };
    for (const VRect& piece : pieces) check(piece, CoverageOf(*path, piece, antiAlias));
    if (!antiAlias) continue;
    // Tiles as a composite asks for them, copied out of bands drawn once across the area.
    const StPathBands bands(SwapRectAxes(area));
    const int32_t side = random.Int(7, 60);
    for (const GRect& tile : RectTileIterator(SwapRectAxes(area), side, side)) {
      Bytes part(tile.Area());
      RenderPathCoverage(path, part.data(), tile, tile.Width());
      check(SwapRectAxes(tile), part);
    }
  }
}

TEST_F(Shapes, BandsThatAreCutIntoStripsHaveNoSeams) {
  EXPECT_EQ(CoverageOf(*PathOf(BoxOutline(0.5, -5, 9, 4000)), {0, 0, 1, 3000}), Bytes(3000, 102));
  EXPECT_EQ(CoverageOf(*PathOf(BoxOutline(-5, 0.5, 8000, 9)), {0, 0, 7000, 1}), Bytes(7000, 120));
}

// Columns are cut where anti-aliasing needs them, and rows that lose it are scanned together; the
// pixels depend on neither.
TEST_F(Shapes, RowsWithoutAntiAliasingAreScannedTogetherAcrossAWideBand) {
  const VRect area(0, 0, 3, 4000);
  for (const auto& [knots, scans] : {std::pair(500, 3), {8000, 1}}) {
    const GVPathRef path = PathOf(ZigzagOutline(knots, area));
    // The count runs on from earlier renderings, so only the difference is compared.
    const int64_t before = GVPolygon::GetScanCount();
    const Bytes whole = CoverageOf(*path, area);
    // One band in three columns, or three rows of too many crossings each.
    EXPECT_EQ(GVPolygon::GetScanCount() - before, scans) << knots;
    for (const int32_t top : {0, 1, 2}) {
      for (const int32_t left : {0, 1000, 2000, 3000}) {
        const Bytes part = CoverageOf(*path, {top, left, top + 1, left + 1000});
        ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + top * 4000 + left))
            << knots << " at " << VPoint(top, left);
      }
    }
  }
}

// Each row has room for its anti-aliasing, but no two of them together.
TEST_F(Shapes, RowsThatKeepTheirAntiAliasingOnlyApartAreDrawnApart) {
  std::vector<GVSubPathRef> teeth;
  // Rows 0 and 3 get 1600 teeth each, which is 3200 upright edges to a row.
  for (const double top : {0.2, 3.2}) {
    for (int i = 0; i < 1600; ++i) {
      teeth.push_back(PolygonOutline({{top, 2 * i + 0.25},
                                      {top, 2 * i + 1.0},
                                      {top + 0.6, 2 * i + 1.0},
                                      {top + 0.6, 2 * i + 0.25}}));
    }
  }
  const GVPathRef path = MakePathWithComponent(
      UnicodeString(), false, MakeComponentFromList(teeth, true, PathOperation::kUnion, false));
  const Bytes whole = CoverageOf(*path, {0, 0, 4, 4});
  // A tooth covers 0.6 by 0.75 of its pixel: 0.45 * 255 is about 115.
  EXPECT_NEAR(whole[0], 115, 3);
  // Index 12 is the first pixel of row 3, whose tooth sits in its pixel just as the one in row 0
  // does.
  EXPECT_EQ(whole[12], whole[0]);
  for (int32_t row = 0; row < 4; ++row) {
    EXPECT_EQ(CoverageOf(*path, {row, 0, row + 1, 4}),
              Bytes(whole.begin() + 4 * row, whole.begin() + 4 * row + 4))
        << row;
  }
}

TEST_F(Shapes, ARowOfTooManyEdgesLosesOnlyItsAntiAliasing) {
  // The first two counts straddle the limit. A tooth 0.75 wide gives about 192 with anti-aliasing;
  // without it the pixel's middle decides, which lies inside, so 255.
  for (const auto& [teeth, value] : {std::pair(3069, 192), {3070, 255}, {10000, 255}}) {
    std::vector<GVSubPathRef> comb;
    for (int i = 0; i < teeth; ++i) {
      comb.push_back(PolygonOutline(
          {{-9, 2 * i + 0.25}, {-9, 2 * i + 1.0}, {9, 2 * i + 1.0}, {9, 2 * i + 0.25}}));
    }
    const GVPathRef path = MakePathWithComponent(
        UnicodeString(), false, MakeComponentFromList(comb, true, PathOperation::kUnion, false));
    const Bytes pixels = CoverageOf(*path, {0, 0, 2, 2});
    EXPECT_NEAR(pixels[0], value, value == 255 ? 0 : 3) << teeth;
    // The second column falls in the gap between teeth and stays 0, so losing anti-aliasing must
    // not spread coverage sideways.
    EXPECT_EQ(pixels, Bytes({pixels[0], 0, pixels[0], 0})) << teeth;
  }
}

TEST_F(Shapes, FarCoordinatesDoNotOverflow) {
  for (const double far : {127 * 30000.0, 1e300}) {
    EXPECT_EQ(CoverageOf(*PathOf(CircleOutline({}, far)), {0, 0, 4, 4}), Bytes(16, 255));
  }
  const double far = 127 * 30000.0;
  // The triangle holds the side of the diagonal where v exceeds h. Index 2 is row 1, column 0,
  // with its middle at 1.5, 0.5, and so inside.
  EXPECT_EQ(CoverageOf(*PathOf(PolygonOutline({{-far, -far}, {far, far}, {far, -far}})),
                       {0, 0, 2, 2}, false)[2],
            255);
  Random random;
  for (int round = 0; round < 200; ++round) {
    const VPoint place{random.Int(-1, 1) * 3'947'570, random.Int(-1, 1) * 3'947'570};
    // The pixels are not compared; this only has to run to its end for areas around the origin and
    // far from it.
    CoverageOf(*RandomPath(random, round % 3 ? far : 1e10, round % 2), VRect(0, 0, 20, 20) + place);
  }
}

TEST_F(Shapes, RectanglesAndEllipses) {
  // A rectangle is not anti-aliased: columns 1.9 to 2.1 fill pixels 1 and 2 wholly.
  EXPECT_EQ(CoverageOf(*MakeRectangleShape({0.5, 1.9, 0.6, 2.1}), {0, 0, 1, 4}),
            Bytes({0, 255, 255, 0}));
  GVEllipse ellipse;
  ellipse.SetRect({10, 20, 14, 24});
  // The lower half of a circle of radius 2, with one column beyond its bounds that must be 0.
  EXPECT_EQ(CoverageOf(ellipse, {12, 20, 14, 25}),
            Bytes({192, 255, 255, 192, 0, 85, 192, 192, 85, 0}));
  // The corner pixel's middle is 2.12 from the centre, beyond the radius, and its neighbour's is
  // 1.58, so partial values become 0 and 255.
  EXPECT_EQ(CoverageOf(ellipse, {13, 20, 14, 24}, false), Bytes({0, 255, 255, 0}));
}

TEST_F(Shapes, ChannelsGetWhatBuffersGet) {
  const GRect bounds(-10, -20, 500, 480);
  const GVPathRef path = PathOf(CircleOutline({220, 230}, 210), PathOperation::kSubtract);
  const Bytes expected = CoverageOf(*path, SwapRectAxes(bounds));
  Bytes pixels(bounds.Area());

  TiledChannel channel(bounds, 9);
  path->RenderChannel(channel, true);
  channel.ReadPlane(bounds, pixels.data(), bounds.Width());
  EXPECT_EQ(pixels, expected);

  uint8_t tripled[256];
  // With 5 by 17 subsamples the counts end at 85, which the table turns into 255.
  for (int count = 0; count < 256; ++count) tripled[count] = static_cast<uint8_t>(3 * count);
  // Wipes the first rendering, so that its pixels cannot make the second comparison succeed.
  channel.FillRect(bounds, 9);
  path->RenderIntoDirect(channel, SwapRectAxes(bounds), {5, 17}, tripled);
  channel.ReadPlane(bounds, pixels.data(), bounds.Width());
  EXPECT_EQ(pixels, expected);
}

// Claims one crossing to a row, and has four.
class BoastfulPolygon final : public GVPolygon {
  void GetBounds(DoubleRect& bounds, bool&) const override { bounds = {0, 0, 1, 4}; }
  // Too low on purpose, so that the crossings added below do not fit the room asked for.
  int32_t CountCrossings(int32_t, int32_t) const override { return 1; }
  void RenderBitMapArea(MaskContext&, const VRect&, int32_t) const override {}
  void AddCrossings(CrossingTable& table, const VRect&) const override {
    // The boxes span columns 0 to 2 and 1 to 3, so they overlap in column 1.
    for (const double left : {0.0, 1.0}) {
      const DoublePoint box[] = {{0, left}, {0, left + 2}, {1, left + 2}, {1, left}};
      AddPolygonCrossings(table, box);
    }
  }
};

TEST_F(Shapes, AFullRowIsScannedAgainWithMoreRoom) {
  BoastfulPolygon polygon;
  EXPECT_EQ(CoverageOf(polygon, {0, 0, 1, 4}), Bytes({255, 255, 255, 0}));
  polygon.SetWindingRule(false);
  // Under the even-odd rule the overlap has winding 2 and becomes a hole.
  EXPECT_EQ(CoverageOf(polygon, {0, 0, 1, 4}), Bytes({255, 0, 255, 0}));
}

}  // namespace
}  // namespace gvf
