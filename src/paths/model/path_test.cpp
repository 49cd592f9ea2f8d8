/*
 * Checks paths from their parts upward: edits and measures of a sub-path, then bounds, cloning,
 * removal and transformation of a whole path, and last the builder. Expected values are worked out
 * by hand from boxes, circles and short rings. Many cases also look at the source after an edit,
 * because parts are shared between paths and a write in the wrong place would show there.
 */
#include "paths/model/path.h"

#include <gtest/gtest.h>

#include <numbers>

#include "foundation/errors/exceptions.h"
#include "paths/model/path_builder.h"
#include "paths/model/path_utilities.h"
#include "paths/model/segment_geometry.h"
#include "pixels/transform/pixel_transform.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

using enum PathOperation;
using Quellmark::AssertionFailedException;

// Reduces an outline to the horizontal positions of its anchors, so that knots can be told apart
// and their order compared as a plain list.
std::vector<double> Columns(const GVSubPathRef& outline) {
  std::vector<double> columns;
  for (const GVPathKnotRef& knot : outline->Knots()) columns.push_back(knot->Anchor().h);
  return columns;
}

TEST(SubPath, EditsLeaveTheSourceAsItIs) {
  const GVSubPathRef ring = PolygonOutline({{0, 0}, {0, 1}, {0, 2}});
  const GVPathKnot seven({0, 7}), eight({0, 8}), nine({0, 9});
  // Segment 2 closes the ring, from knot 2 back to knot 0. So 7 replaces the last knot, 8 follows
  // it, and 9 lands at the front.
  EXPECT_EQ(Columns(ring->SplitSegment(2, seven, eight, nine)), std::vector<double>({9, 1, 7, 8}));
  // Index -1 wraps to the last knot, and the range goes once round the ring, so column 2 stands at
  // both ends.
  EXPECT_EQ(Columns(ring->SubRange(-1, 3)), std::vector<double>({2, 0, 1, 2}));
  EXPECT_EQ(Columns(ring->RemoveKnot(1)), std::vector<double>({0, 2}));
  GVPathKnotRef first, second;
  // The two handles come back pointing at the edited outline's own end knots. Writing through them
  // must change that outline and not the ring, while the knot between them stays shared.
  const GVSubPathRef edited = ring->EditSegment(2, first, second);
  *first = seven;
  *second = nine;
  EXPECT_EQ(Columns(edited), std::vector<double>({9, 1, 7}));
  EXPECT_EQ(edited->KnotAt(1), ring->KnotAt(1));
  EXPECT_EQ(Columns(ring), std::vector<double>({0, 1, 2}));

  EXPECT_EQ(ring->GetKnot(-1).Anchor().h, 2);
  // The ring wraps an index of -1, but the range cut from it does not.
  EXPECT_THROW(ring->SubRange(0, 2)->GetKnot(-1), Quellmark::OperationFailedException);
  EXPECT_THROW(ring->AppendKnot(first), AssertionFailedException);
  EXPECT_THROW(PathOf(ring)->GetSubPath({0, 1}), AssertionFailedException);
}

TEST(SubPath, WithoutKnotsHasNoBoundsAndDrawsNothing) {
  // The only knot is removed, and a box is added behind the emptied sub-path to show that drawing
  // carries on past it. The box covers the first of the two pixels.
  const GVSubPathRef emptied = MakeSubPath(1, true)->RemoveKnot(0);
  EXPECT_TRUE(emptied->GetBounds().IsEmpty());
  const GVPathRef path = PathOf(emptied)->AppendComponents(*PathOf(BoxOutline(0, 0, 1, 1)));
  EXPECT_EQ(CoverageOf(*path, {0, 0, 1, 2}), std::vector<uint8_t>({255, 0}));
}

TEST(SubPath, IsMeasuredAlongItsCurves) {
  EXPECT_EQ(BoxOutline(0, 0, 3, 4)->Length(), 14);
  const GVSubPathRef circle = CircleOutline({}, 100);
  EXPECT_NEAR(circle->Length(), 200 * std::numbers::pi, 3);
  const CubicSegment quarter = circle->GetSegment(0).Points();
  // The middle of the quarter lies at 100 / sqrt(2), about 70.7 both ways, inside this small
  // square. The next square is wholly within the circle, its far corner 99 from the centre, and
  // the last wholly outside, its near corner 101.8 away. So only the curve itself counts, not the
  // area it encloses.
  EXPECT_TRUE(SegmentTouchesRect(quarter, {70, 70, 71, 71}));
  EXPECT_FALSE(SegmentTouchesRect(quarter, {10, 10, 70, 70}));
  EXPECT_FALSE(SegmentTouchesRect(quarter, {72, 72, 200, 200}));
}

TEST(Path, BoundsFollowTheOperations) {
  struct Case {
    PathOperation first, second;
    DoubleRect combined;
    bool inverted;
  };
  // The box spans 0 to 10 and the circle 5 to 15, both ways. Subtracting keeps the box's bounds
  // and intersecting leaves 5 to 10. A first component that intersects gives just its own box,
  // while one that subtracts makes the path inverted.
  const Case cases[] = {{kUnion, kExclusiveOr, {0, 0, 15, 15}, false},
                        {kUnion, kSubtract, {0, 0, 10, 10}, false},
                        {kUnion, kIntersect, {5, 5, 10, 10}, false},
                        {kIntersect, kSubtract, {0, 0, 10, 10}, false},
                        {kSubtract, kUnion, {5, 5, 15, 15}, true}};
  for (const Case& test : cases) {
    const GVPathRef path = PathOf(BoxOutline(0, 0, 10, 10), test.first)
                               ->AppendComponents(*PathOf(CircleOutline({10, 10}, 5), test.second));
    DoubleRect bounds;
    bool inverted;
    EXPECT_TRUE(path->ComputeBounds(bounds, inverted, PathScope::kAll, true));
    EXPECT_EQ(bounds, test.combined);
    EXPECT_EQ(inverted, test.inverted);
    path->GetBounds(bounds, inverted);
    // These bounds ignore the operations: both shapes together span 0 to 15, and the knots' handle
    // bounds add a pixel on every side.
    EXPECT_EQ(bounds, DoubleRect(-1, -1, 16, 16));
    EXPECT_EQ(inverted, test.inverted);
    EXPECT_FALSE(path->ComputeBounds(bounds, inverted, PathScope::kSelectedComponents, false));
  }

  // The two boxes do not overlap, so their intersection leaves nothing of the rectangle.
  DoubleRect clipped(1, 1, 50, 50);
  ClipRectToPath(clipped, PathOf(BoxOutline(0, 0, 10, 10))
                              ->AppendComponents(*PathOf(BoxOutline(20, 20, 30, 30), kIntersect)));
  EXPECT_EQ(clipped, DoubleRect());
}

TEST(Path, OnlyADeepCloneMovesAlone) {
  const GVPathRef path = PathOf(CircleOutline({20, 30}, 10), kSubtract);
  const GVPathRef moved = path->Clone(true);
  moved->Offset({1, 2});
  EXPECT_EQ(moved->GetReferencePoint(), DoublePoint(11, 22));
  EXPECT_EQ(path->GetReferencePoint(), DoublePoint(10, 20));
  // The clone is shallow and shares its knots, so offsetting it by 5 moves the source from (10,
  // 20) to (15, 25). This has to come after the check that the deep clone left the source alone.
  path->Clone(false)->Offset({5, 5});
  EXPECT_EQ(path->GetReferencePoint(), DoublePoint(15, 25));
  EXPECT_EQ(GVPath::EmptyPath()->GetReferencePoint(), DoublePoint());
}

TEST(Path, RemovingASubPathKeepsTrackOfAnother) {
  const GVSubPathRef box = BoxOutline(0, 0, 1, 1);
  // The same box stands in all four places, so only an index can tell one sub-path from another.
  const GVPathRef path =
      PathOf(box)->AddComponent(MakeComponentFromList({box, box, box}, false, kUnion, true));
  // Each case gives the sub-path removed, the one tracked and where that one ends up. Removing {0,
  // 0} empties the first component, which goes away, so {1, 2} becomes {0, 2}. Removing {1, 1}
  // moves only the later {1, 2} down. A tracked sub-path that is itself removed leaves a default
  // index.
  const std::array<GVSubPathIndex, 3> cases[] = {{{{0, 0}, {1, 2}, {0, 2}}},
                                                 {{{0, 0}, {0, 0}, {}}},
                                                 {{{1, 1}, {1, 2}, {1, 1}}},
                                                 {{{1, 1}, {1, 0}, {1, 0}}},
                                                 {{{1, 1}, {1, 1}, {}}}};
  for (auto [removed, current, expected] : cases) {
    EXPECT_EQ(path->RemoveSubPath(removed, current)->GetComponentCount(), 1 + removed.component);
    EXPECT_EQ(current, expected);
  }
  EXPECT_EQ(path->WithName("")->SelectionSummary(true), PathSelection::kSeveralSubPaths);
  EXPECT_EQ(path->WithName("other")->SelectionSummary(false), PathSelection::kWholePath);
}

// Bends points toward the origin, or follows a matrix when it has one.
class BendingTransform final : public engine::PixelTransform {
 public:
  BendingTransform() : engine::PixelTransform(false) {}
  DoublePoint MapPoint(DoublePoint point) const override {
    // Without a matrix, a point at (100, 100) is scaled by 500 / 600 to about (83.3, 83.3), while
    // points at h = 0 stay put. The scale varies with h, so no affine matrix can stand for it.
    return matrix ? matrix->TransformPoint(point) : point * (500 / (500 + point.h));
  }
  VRect MapBounds(const VRect& rect) const override { return rect; }
  void Apply(const PixelPlaneRef&, const PixelPlaneRef&, int16_t, bool) const override {}
  std::optional<AffineMatrix> GetAffineMatrix() const override { return matrix; }
  engine::TransformKind GetKind() const override { return engine::TransformKind::kDistort; }
  std::unique_ptr<engine::PixelTransform> Clone() const override {
    return std::make_unique<BendingTransform>(*this);
  }

  std::optional<AffineMatrix> matrix;
};

struct TestTransform final : Teluvar::PixelTransform {
  TestTransform() : Teluvar::PixelTransform(std::make_unique<BendingTransform>()) {}
  void SetMatrix(const AffineMatrix& matrix) {
    // The cast holds because the constructor puts a BendingTransform into engine_.
    static_cast<BendingTransform&>(*engine_).matrix = matrix;
  }
};

TEST(Path, IsTransformedIntoACopy) {
  const GVPathRef source = PathOf(CircleOutline({100, 100}, 80));
  TestTransform transform;
  GVPathRef bent = source;
  TransformPath(bent, transform);
  for (int32_t i = 0; i < 4; ++i) {
    const CubicSegment curve = bent->GetSubPath({0, 0})->GetSegment(i).Points();
    // Maps the middle of each source curve and asks how far the bent curve passes from it. The
    // nearest point is used because the same parameter need not give the same place on both
    // curves.
    const DoublePoint image =
        transform.MapPoint(CubicPoint(source->GetSubPath({0, 0})->GetSegment(i).Points(), 0.5));
    EXPECT_LT((CubicPoint(curve, NearestPointParameter(curve, image)) - image).Length(), 0.5);
  }

  transform.SetMatrix(AffineMatrix::Translation({3, 4}));
  GVPathRef shifted = source;
  TransformPath(shifted, transform);
  EXPECT_EQ(shifted->GetReferencePoint(), DoublePoint(23, 24));
  EXPECT_EQ(source->GetReferencePoint(), DoublePoint(20, 20));
}

TEST(PathBuilder, MergesALastKnotThatLiesOnTheFirst) {
  GVPathBuilder builder;
  builder.MoveTo(0, 0);
  builder.LineTo(10, 0);
  builder.CurveTo(10, 5, 2, 7, 0, 0, true);
  builder.ClosePath();
  builder.MoveTo(1, 1);
  builder.CurveToFromCurrent(2, 3, 4, 4, false);
  const GVPathRef path = builder.GetPath();
  EXPECT_EQ(path->GetComponent(0)->GetOperation(), kExclusiveOr);
  EXPECT_EQ(path->GetSubPath({0, 0})->GetKnotCount(), 2);
  // Three knots become two. The first takes over the last one's incoming handle and its link, so
  // its flags are 17, kBuilt (1) plus kLinked (16). Its outgoing handle stays on the anchor, as
  // the line left it.
  EXPECT_TRUE(path->GetSubPath({0, 0})->GetKnot(0) == GVPathKnot({7, 2}, {}, {}, 17));
  // No segment follows this knot, so it keeps the mirrored handle.
  EXPECT_TRUE(path->GetSubPath({0, 1})->GetKnot(1) == GVPathKnot({3, 2}, {4, 4}, {5, 6}));

  // The repeated corner adds no segment: three distinct corners give three sides, the closing one
  // included.
  const DoublePoint corners[] = {{0, 0}, {0, 0}, {0, 10}, {10, 10}};
  EXPECT_EQ(MakePolygonPath(corners)->GetSubPath({0, 0})->GetSegmentCount(), 3);
}

TEST(PathBuilder, FailsQuietlyUntilAskedForItsPath) {
  GVPathBuilder builder;
  builder.LineTo(1, 1);
  // A move would be a valid start, but it cannot revive a builder that has already failed.
  builder.MoveTo(0, 0);
  EXPECT_TRUE(builder.HasFailed());
  EXPECT_THROW(builder.GetPath(), AssertionFailedException);
}

}  // namespace
}  // namespace gvf
