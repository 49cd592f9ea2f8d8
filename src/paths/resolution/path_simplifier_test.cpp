/*
 * Compares a path with its resolved form point by point. Covers folds the components in their
 * order, asking Encloses about each one, and so forms a reference that uses neither the planar map
 * nor the segment streams. The remaining tests bound the cost of long runs, exhaust the budget
 * step by step, and check curves and input that resolves to nothing.
 */
#include "paths/resolution/path_simplifier.h"

#include <gtest/gtest.h>

#include "paths/model/path_builder.h"
#include "paths/segments/segment_stream_combination.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

void AddRectangle(GVPathBuilder& builder, const GRect& rect) {
  builder.MoveTo(rect.left, rect.top);
  builder.LineTo(rect.right, rect.top);
  builder.LineTo(rect.right, rect.bottom);
  builder.LineTo(rect.left, rect.bottom);
  // Closing supplies the left side. Encloses needs it as a segment, since its ray from an inside
  // point crosses that side.
  builder.ClosePath();
}

// For paths of straight lines, by casting a ray to the left.
bool Encloses(const GVPathComponent& component, double h, double v) {
  int winding = 0;
  for (const GVSubPathRef& subPath : component.SubPaths()) {
    for (int32_t i = 0; i < subPath->GetSegmentCount(); ++i) {
      const DoublePoint a = subPath->GetSegment(i).first.Anchor();
      const DoublePoint b = subPath->GetSegment(i).second.Anchor();
      // An edge counts when exactly one end lies above v, so a vertex level with the ray is not
      // counted twice, and a level edge is skipped before its zero height could divide. For the
      // point (3, 4) the edge from (2, 6) to (2, 2) crosses at h = 2, which is not beyond 3, and
      // adds -1.
      if ((a.v < v) == (b.v < v) || a.h + (v - a.v) / (b.v - a.v) * (b.h - a.h) > h) continue;
      winding += a.v < v ? 1 : -1;
    }
  }
  // The remainder of a negative odd number is -1 in C++, hence the comparison with 0 rather than
  // 1.
  return component.IsNonZeroWinding() ? winding != 0 : winding % 2 != 0;
}

bool Covers(const GVPath& path, double h, double v) {
  bool covered = path.IsInitiallyInverted();
  for (const GVPathComponentRef& component : path.Components()) {
    const bool inside = Encloses(*component, h, v);
    // The entries must stand in the order of the PathOperation values, because the operation is
    // the index.
    const bool results[] = {covered || inside, covered && !inside, covered && inside,
                            covered != inside};
    covered = results[static_cast<int>(component->GetOperation())];
  }
  return covered;
}

TEST(ResolvePathOperations, CoversTheSameAreaWithOneComponent) {
  Random random;
  for (int scene = 0; scene < 400; ++scene) {
    GVPathBuilder builder;
    builder.SetInitialFill(random.Bool());
    for (int components = random.Int(1, 5); components > 0; --components) {
      builder.SetOperation(static_cast<PathOperation>(random.Int(0, 3)));
      builder.SetNonZeroWinding(random.OneIn(3));
      // Two overlapping rectangles in one component are what sets the two winding rules apart.
      for (int rectangles = random.Int(1, 2); rectangles > 0; --rectangles) {
        AddRectangle(builder, random.RectIn(GRect(0, 0, 8, 8)));
      }
      builder.EndComponent();
    }
    const GVPathRef path = builder.GetPath()->WithName("outline");
    const GVPathRef resolved = ResolvePathOperations(*path);
    ASSERT_LE(resolved->GetComponentCount(), 1);
    ASSERT_EQ(resolved->GetName(), "outline");
    // The samples run from -0.5 to 8.5. Halves stay off edges at whole coordinates, and the
    // outermost ring shows whether the surroundings of the 8 by 8 area are filled.
    for (double v = -0.5; v < 9; ++v) {
      for (double h = -0.5; h < 9; ++h) {
        ASSERT_EQ(Covers(*resolved, h, v), Covers(*path, h, v)) << "scene " << scene;
      }
    }
  }
}

// Combined one by one, these would far exceed the budget.
TEST(ResolvePathOperations, TakesLongRunsOfOneOperationInItsStride) {
  Random random;
  GVPathBuilder builder;
  for (const PathOperation operation : {PathOperation::kUnion, PathOperation::kSubtract}) {
    for (int i = 0; i < 500; ++i) {
      builder.SetOperation(operation);
      AddRectangle(builder, GRect(0, 0, 2, 3) + random.PointIn(GRect(0, 0, 100, 100)));
      builder.EndComponent();
    }
  }
  const GVPathRef path = builder.GetPath();
  // In force until the end of the test, so the whole resolution has to fit into it.
  const StCombinationBudget budget(3'000'000);
  const GVPathRef resolved = ResolvePathOperations(*path);
  for (int i = 0; i < 1000; ++i) {
    const GPoint point = random.PointIn(GRect(0, 0, 100, 100));
    const double h = point.x + 0.5;
    const double v = point.y + 0.5;
    ASSERT_EQ(Covers(*resolved, h, v), Covers(*path, h, v));
  }
}

TEST(GVPathSimplifier, GivesUpOnceTheBudgetIsSpentWhereverThatHappens) {
  GVPathBuilder builder;
  for (const GRect& rect : {GRect(0, 0, 4, 4), GRect(2, 2, 6, 6)}) {
    builder.SetOperation(PathOperation::kUnion);
    AddRectangle(builder, rect);
    builder.EndComponent();
  }
  const GVPathSimplifier simplifier(*builder.GetPath());
  // Raising the budget by one record at a time makes the failure strike at successively later
  // places, until a round succeeds.
  for (int64_t records = 0;; ++records) {
    const StCombinationBudget budget(records);
    if (simplifier.Simplify().empty()) continue;
    // Shows that failures really occurred: the budgets from 0 to 10 must all have been too small.
    EXPECT_GT(records, 10);
    EXPECT_TRUE(simplifier.Simplify().empty()) << "The first has left nothing for a second";
    break;
  }
  // The loop's budget is gone here, and the same simplifier works again, so its earlier failures
  // left no trace.
  EXPECT_EQ(simplifier.Simplify().size(), 1);
}

TEST(GVPathSimplifier, KeepsCurvesAndTheirLinkedKnots) {
  GVPathBuilder builder;
  builder.MoveTo(0, 0);
  // The handles at (40, 0) are (30, -20) and (50, 20), which lie on one line through the knot.
  builder.CurveTo(10, -20, 30, -20, 40, 0, true);
  builder.CurveTo(50, 20, -10, 30, 0, 0, false);
  builder.ClosePath();
  const std::vector<GVPathRef> results = GVPathSimplifier(*builder.GetPath()).Simplify();

  ASSERT_EQ(results.size(), 1);
  const GVSubPathRef subPath = results[0]->GetSubPath({0, 0});
  ASSERT_EQ(subPath->GetKnotCount(), 2);
  EXPECT_TRUE(subPath->GetKnot(1).IsLinked());
  EXPECT_NEAR(subPath->GetKnot(1).PrevControl().v, -20, 1e-6);
  // Knot 0 is also where the closing curve ends, so its previous control is that curve's second
  // one.
  EXPECT_NEAR(subPath->GetKnot(0).PrevControl().h, -10, 1e-6);
}

TEST(GVPathSimplifier, GivesNothingForAPathWithoutComponentsOrExtent) {
  EXPECT_TRUE(GVPathSimplifier(*GVPath::EmptyPath()).Simplify().empty());

  // So far out that a pixel's margin is lost in rounding.
  GVPathBuilder builder;
  // Doubles near 1e20 are 16384 apart, so adding 1 changes nothing and the width stays zero.
  builder.MoveTo(1e20, 0);
  builder.LineTo(1e20, 5);
  EXPECT_TRUE(GVPathSimplifier(*builder.GetPath()).Simplify().empty());
}

}  // namespace
}  // namespace gvf
