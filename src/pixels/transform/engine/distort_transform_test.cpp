#include "pixels/transform/engine/distort_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/pixel_transform.h"
#include "platform/memory.h"
#include "tests/support/failures.h"
#include "tests/support/pixel_storage.h"

namespace gvf::engine {
namespace {

using Distortion = PixelStorageTest;

const DoubleRect kSource(0, 0, 100, 200);

struct SchemeCase {
  const char* name;
  Quad quad;
  bool affine;
  int16_t passes;
};

const SchemeCase kSchemes[] = {
    {"axis-aligned", {DoublePoint{0, 20}, {0, 420}, {100, 420}, {100, 20}}, true, 1},
    {"moved and scaled", {DoublePoint{10, 20}, {10, 420}, {110, 420}, {110, 20}}, true, 2},
    {"exact trapezoid", {DoublePoint{0, 0}, {0, 200}, {100, 250}, {100, 50}}, true, 1},
    {"trapezoid", {DoublePoint{0, 0}, {0, 200}, {100, 180}, {100, 20}}, false, 2},
    {"parallelogram", {DoublePoint{0, 0}, {30, 200}, {130, 220}, {100, 20}}, true, 2},
    {"general", {DoublePoint{0, 0}, {20, 200}, {130, 230}, {100, -10}}, false, 4},
};

// The centroid of the plane's samples as weights.
DoublePoint Centroid(const PixelPlaneRef& plane) {
  const VRect b = plane->GetBounds();
  double sum = 0, v = 0, h = 0;
  for (int32_t y = b.top; y < b.bottom; ++y) {
    for (int32_t x = b.left; x < b.right; ++x) {
      const double w = plane->GetPixel({y, x});
      sum += w;
      v += w * (y + 0.5);
      h += w * (x + 0.5);
    }
  }
  return {v / sum, h / sum};
}

TEST_F(Distortion, EverySchemeMapsCornersPointsAndPixels) {
  for (const SchemeCase& c : kSchemes) {
    SCOPED_TRACE(c.name);
    DistortTransform distortion(kSource, c.quad, PlanningMode::kAllowTwist);
    ASSERT_TRUE(distortion.IsPlanValid());
    EXPECT_EQ(distortion.GetAffineMatrix().has_value(), c.affine);
    EXPECT_EQ(distortion.GetPlan().count, c.passes);
    const Quad corners{DoublePoint{0, 0}, {0, 200}, {100, 200}, {100, 0}};
    for (size_t k = 0; k < 4; ++k) {
      const DoublePoint mapped = distortion.MapPoint(corners[k]);
      EXPECT_NEAR(mapped.v, c.quad[k].v, 1.0) << k;
      EXPECT_NEAR(mapped.h, c.quad[k].h, 1.0) << k;
    }
    for (const DoublePoint p : {DoublePoint{30, 40}, DoublePoint{70, 150}, DoublePoint{50, 100}}) {
      const DoublePoint back = distortion.UnmapPoint(distortion.MapPoint(p));
      EXPECT_NEAR(back.v, p.v, 1e-6);
      EXPECT_NEAR(back.h, p.h, 1e-6);
    }
    // A blob lands where its centre maps.
    const PixelPlaneRef source = MakeBlankPlane(VRect(0, 0, 100, 200));
    source->FillRect(VRect(40, 60, 48, 68), 255);
    distortion.SetInterpolation(1);
    const PixelPlaneRef destination = MakeBlankPlane(distortion.MapBounds(VRect(0, 0, 100, 200)));
    platform::StMemoryConditions memory;
    distortion.Apply(destination, source, 0, false);
    // Its bands fit the budget's floor, so the free memory is not asked for.
    EXPECT_EQ(memory.memoryQueries, 0);
    const DoublePoint centroid = Centroid(destination);
    const DoublePoint expected = distortion.MapPoint({44, 64});
    EXPECT_NEAR(centroid.v, expected.v, 1.5);
    EXPECT_NEAR(centroid.h, expected.h, 1.5);
  }
}

// A quarter turn is planned as a reorientation alone, which carries every sample exactly, those
// outside the source rectangle included; with a clear frame the turn goes through a turned copy.
TEST_F(Distortion, AQuarterTurnCarriesSamplesBeyondTheSourceRectangle) {
  const Quad turned{DoublePoint{0, 100}, {200, 100}, {200, 0}, {0, 0}};
  DistortTransform turn(kSource, turned, PlanningMode::kAffineOnly);
  ASSERT_TRUE(turn.IsPlanValid());
  ASSERT_EQ(turn.GetPlan().count, 0);
  turn.SetInterpolation(1);
  const VRect overhanging(-7, -5, 110, 215);
  const auto value = [](int32_t y, int32_t x) {
    return static_cast<uint8_t>(((y * 7 + x * 3) & 0xfe) | 1);
  };
  for (const int32_t frame : {0, 2}) {
    SCOPED_TRACE(frame);
    const PixelPlaneRef source = MakeBlankPlane(overhanging);
    const VRect inside = overhanging.GrownBy(-frame);
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
      for (int32_t x = inside.left; x < inside.right; ++x) {
        source->FillRect(VRect(y, x, y + 1, x + 1), value(y, x));
      }
    }
    const PixelPlaneRef destination = MakeBlankPlane(turn.MapBounds(overhanging));
    ASSERT_EQ(destination->GetBounds(), VRect(-5, -10, 215, 107));
    turn.Apply(destination, source, 0, false);
    // (v, h) lands on (h, 100 - v): the sample at (y, x) on (x, 99 - y).
    for (int32_t y = overhanging.top; y < overhanging.bottom; ++y) {
      for (int32_t x = overhanging.left; x < overhanging.right; ++x) {
        ASSERT_EQ(destination->GetPixel({x, 99 - y}), source->GetPixel({y, x})) << y << ", " << x;
      }
    }
  }
}

TEST_F(Distortion, AffineOnlyPlanningAndDegenerateQuadrilaterals) {
  const DistortTransform affine(kSource, kSchemes[5].quad, PlanningMode::kAffineOnly);
  EXPECT_FALSE(affine.IsPlanValid());
  EXPECT_FALSE(CanPlanDistortion(kSource, kSchemes[5].quad, PlanningMode::kAffineOnly));
  EXPECT_TRUE(CanPlanDistortion(kSource, kSchemes[5].quad, PlanningMode::kAllowTwist));
  EXPECT_EQ(affine.MapBounds(VRect(0, 0, 100, 200)), VRect());

  const Quad line{DoublePoint{5, 0}, {5, 100}, {5.5, 200}, {5.2, 50}};
  const DistortTransform flat(kSource, line, PlanningMode::kAllowTwist);
  EXPECT_TRUE(flat.IsDegenerate());
  EXPECT_EQ(flat.MapBounds(VRect(0, 0, 100, 200)), VRect());
  const PixelPlaneRef destination = MakeBlankPlane(VRect(0, 0, 10, 10));
  flat.Apply(destination, MakeFilledPlane(200, VRect(0, 0, 100, 200)), 9, false);
  EXPECT_EQ(destination->IsConstantIn(VRect(0, 0, 10, 10)), 9);

  // A clone applies the same pixels.
  const DistortTransform general(kSource, kSchemes[5].quad, PlanningMode::kAllowTwist);
  const auto clone = general.Clone();
  const PixelPlaneRef source = MakeBlankPlane(VRect(0, 0, 100, 200));
  source->FillRect(VRect(10, 10, 90, 190), 140);
  const VRect out = general.MapBounds(VRect(0, 0, 100, 200));
  const PixelPlaneRef a = MakeBlankPlane(out);
  const PixelPlaneRef b = MakeBlankPlane(out);
  general.Apply(a, source, 0, false);
  clone->Apply(b, source, 0, false);
  EXPECT_TRUE(a->Channel() == b->Channel());
}

TEST_F(Distortion, AFailedPlanThrowsAndLeavesTheLayer) {
  const GRect bounds(0, 0, 200, 100);
  Teluvar::ImageTileArray layer(bounds, Teluvar::RGBColorSpace::Instance(), 60, 255, true);
  const Teluvar::ImageTileArray before = layer;
  // One diagonal shorter than a sample.
  const Teluvar::DistortTransform failed(bounds,
                                         {DoublePoint{0, 0}, {0, 200}, {0.5, 0.5}, {100, 0}}, 0);
  EXPECT_FALSE(failed.IsValid());
  LProgressScope progress;
  EXPECT_THROW(failed.TransformTileArray(layer, 2, 255, progress),
               Quellmark::OperationFailedException);
  EXPECT_TRUE(layer.Equals(before));
  // Corners beyond any plane, or no numbers at all.
  for (const double far : {1e303, -0x1p30, std::nan("")}) {
    const Quad quad{DoublePoint{0, 0}, {0, 200}, {far, 180}, {100, 20}};
    EXPECT_FALSE(CanPlanDistortion(DoubleRect(0, 0, 100, 200), quad, PlanningMode::kAllowTwist));
    const Teluvar::DistortTransform distant(bounds, quad, 0);
    EXPECT_FALSE(distant.IsValid()) << far;
    EXPECT_THROW(distant.TransformTileArray(layer, 2, 255, progress),
                 Quellmark::OperationFailedException);
  }
  EXPECT_TRUE(layer.Equals(before));
  // A source at the far left of the plane offsets a trapezoid's or a general shape's passes past
  // 32 bits in every way of planning them: too large, where a parallelogram's passes, which are
  // not offset, plan.
  const double farLeft = -2147483548;
  const DoubleRect source(0, farLeft, 100, farLeft + 200);
  const struct {
    Quad quad;
    bool planned;
  } offsetCases[] = {
      {{DoublePoint{1000, 1000}, {1000, 1200}, {1100, 1180}, {1100, 1020}}, false},
      {{DoublePoint{1000, 1000}, {1020, 1200}, {1130, 1230}, {1100, 990}}, false},
      {{DoublePoint{1000, 1000}, {1030, 1200}, {1130, 1220}, {1100, 1020}}, true},
  };
  for (const auto& [quad, planned] : offsetCases) {
    DistortPlan plan;
    const PlanOutcome outcome = PlanDistortion(plan, VRect(0, -2147483548, 100, -2147483348),
                                               source, quad, PlanningMode::kAllowTwist);
    EXPECT_EQ(outcome.planned, planned);
    EXPECT_EQ(outcome.tooLarge, !planned);
    const DistortTransform distortion(source, quad, PlanningMode::kAllowTwist);
    EXPECT_EQ(FailureOf([&] { distortion.RequireWithinLimits(VRect()); }),
              planned ? "none" : "ShapeTooBig");
  }
  // Near-vertical sides that offset a pass by some 1.2e10 samples in one way of planning them
  // are planned another way, and refused before any work for the height they reach.
  const GRect overhanging(-3, 4, 12, 21);
  const Quad steep{DoublePoint{0, 1.4916681462400413e-154},
                   {0.0001220703125, -23.000000000000455},
                   {1.0012832363282406e-307, 22},
                   {131063.99986304715, -34}};
  const Teluvar::DistortTransform tall(overhanging, steep, 0);
  EXPECT_TRUE(tall.IsValid());
  Teluvar::ImageTileArray small(overhanging, Teluvar::RGBColorSpace::Instance(), 60, 255, true);
  const Teluvar::ImageTileArray smallBefore = small;
  EXPECT_EQ(FailureOf([&] { tall.TransformTileArray(small, 2, 255, progress); }), "ShapeTooBig");
  EXPECT_TRUE(small.Equals(smallBefore));
  // The free transform of scales 1, angle 0 and skews 0 keeps the layer.
  const Teluvar::DistortTransform identity(bounds, 1, 1, 0, 0, 0);
  ASSERT_TRUE(identity.IsValid());
  identity.TransformTileArray(layer, 2, 255, progress);
  EXPECT_TRUE(layer.Equals(before));
}

}  // namespace
}  // namespace gvf::engine
