/*
 * Checks the passes against small models of what they should draw. Shadows, glows and satin are
 * compared pixel for pixel with TentOf, a slow and direct version of the soft blur; chokes and
 * strokes are measured by the radii at which a disc's edge lands; bevels are judged by which edges
 * light up. The fixture renders a mask or a bevel tone through the extracting functions and lays
 * it out over the asked rectangle. The budget test at the end needs no layer and pins exact byte
 * counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/kernels/finishing.h"
#include "effects/passes/bevel_pass.h"
#include "effects/passes/effect_mask_pass.h"
#include "effects/passes/piece_budget.h"
#include "effects/passes/satin_pass.h"
#include "effects/passes/stroke_pass.h"
#include "effects/processors/coverage_procs.h"
#include "tests/support/effect_layers.h"

namespace gvf::fx {
namespace {

using FlatRamp = FlatImage<uint16_t>;

// The tent by its definition, in 8.8. For radii up to 50.
FlatRamp TentOf(const FlatPlane& shape, int32_t radius) {
  const GRect bounds = shape.bounds.GrownBy(radius);
  // Runs once along each axis. The weights radius - |k| add up to radius squared, so for radius 7
  // they sum to 49 and full coverage gives 255 * 49 * 256 / 49 = 65280. Each run truncates its
  // division, and the tests compare exactly, so the order and the rounding are part of the model.
  const auto along = [&](const auto& source, GPoint step, int32_t scale) {
    FlatRamp result(bounds);
    ForEachPoint(bounds, [&](GPoint point) {
      int32_t sum = 0;
      for (int32_t k = 1 - radius; k < radius; ++k) {
        const GPoint from = point + GPoint(k * step.x, k * step.y);
        // Points outside the source count as clear.
        if (source.bounds.ContainsPoint(from)) sum += (radius - std::abs(k)) * source[from];
      }
      result[point] = static_cast<uint16_t>(sum * scale / (radius * radius));
    });
    return result;
  };
  return along(along(shape, {1, 0}, 256), {0, 1}, 1);
}

// The ramp's bounds hold everything that the tent reaches, so outside them it is zero.
int32_t ValueAt(const FlatRamp& ramp, GPoint point) {
  return ramp.bounds.ContainsPoint(point) ? ramp[point] : 0;
}

template <class Model>
FlatPlane PlaneBy(const GRect& rect, Model model) {
  FlatPlane plane(rect);
  ForEachPoint(rect, [&](GPoint point) { plane[point] = static_cast<uint8_t>(model(point)); });
  return plane;
}

// The least and the greatest distance from the origin at which the plane is above half.
std::pair<double, double> RadiiOf(const FlatPlane& plane) {
  // A plane with nothing above half keeps these values, which no radius check in these tests
  // accepts. Distances are taken to pixel centres, so the shape must be centred on the origin.
  std::pair radii(1e9, 0.0);
  ForEachPoint(plane.bounds, [&](GPoint point) {
    const double radius = std::hypot(point.x + 0.5, point.y + 0.5);
    if (plane[point] < 128) return;
    radii = {std::min(radii.first, radius), std::max(radii.second, radius)};
  });
  return radii;
}

class Passes : public DocumentTest {
 protected:
  FlatPlane Mask(const CLayer& layer, const GRect& rect, const EffectMaskSettings& settings) {
    return PlaneOver(rect, ExtractEffectMaskToChannel(layer, rect, settings, progress));
  }
  FlatPlane Tone(const CLayer& layer, const GRect& rect, const BevelSettings& settings,
                 BevelTone tone) {
    return PlaneOver(rect, ExtractBevelMaskToChannel(layer, rect, settings, tone, progress));
  }

  CImage image{100, 100};
  LProgressScope progress;
};

TEST_F(Passes, TheShapeIsCutByTheMasksThatAreNotGlobal) {
  const GRect rect(0, 0, 40, 40);
  const GRect pixels(2, 2, 20, 30), layerMask(6, 0, 30, 25), path(0, 9, 35, 38);
  // Each bit lets one part count. Both masks exist in all eight cases, so a cleared bit also
  // checks that a global mask is ignored.
  for (int flags = 0; flags < 8; ++flags) {
    const bool byPixels = flags & 1, byLayerMask = flags & 2, byPath = flags & 4;
    CLayer& layer = AddShapeLayer(image, FlatPlane(pixels, 128));
    GiveLayerMask(layer, FlatPlane(layerMask, 128));
    layer.SetVectorMask(RectanglePath(path));
    EditSettings(layer, [&](LayerSettings& settings) {
      settings.SetTransparencyShapesLayer(byPixels);
      settings.SetLayerMaskAsGlobalMask(!byLayerMask);
      settings.SetVectorMaskAsGlobalMask(!byPath);
    });

    const GRect shape =
        (byPixels ? pixels : rect) & (byLayerMask ? layerMask : rect) & (byPath ? path : rect);
    FlatPlane expected(rect);
    // Pixels and layer mask each halve the coverage: 256 with neither, capped to 255, then 128,
    // then 64. The path is full inside its rectangle and only cuts.
    expected.Fill(shape, std::min(256 >> (byPixels + byLayerMask), 255));
    // Starts at 77 so that a pixel which ReadMask leaves unwritten shows up.
    FlatPlane read(rect, 77);
    LayerEffectSource source(layer, rect);
    source.ReadMask({rect, read.Bytes(), read.RowBytes()});
    EXPECT_EQ(read, expected) << flags;
    const GRect bounds = source.GetBounds(rect);
    // The bounds must hold the whole shape, and may be one pixel too large on each side when the
    // path counts, since its bounds are not asked for exactly.
    EXPECT_TRUE(bounds.Contains(shape) && shape.GrownBy(byPath).Contains(bounds)) << flags;
  }
}

TEST_F(Passes, AShadowIsTheMovedTentOfTheShape) {
  // At 730 pixels the shape is wider than the widest strip, so the comparison also runs across a
  // seam between pieces.
  const FlatPlane shape = Blobs({-30, 10, 700, 260}, 30);
  const CLayer& layer = AddShapeLayer(image, shape);
  const GRect rect = shape.bounds.GrownBy(20);
  const FlatRamp ramp = TentOf(shape, 7);
  EffectMaskSettings settings;
  settings.offset = {5, -3};
  // A blur of 6.5 pixels must match the tent of radius 7 above.
  settings.blur = LongToFixed(6) + kFixedHalf;
  const auto moved = [&](GPoint point) { return ValueAt(ramp, point - settings.offset); };

  EXPECT_TRUE(Mask(layer, rect, settings) ==
              PlaneBy(rect, [&](GPoint p) { return moved(p) >> 8; }));
  settings.invertResult = true;
  EXPECT_TRUE(Mask(layer, rect, settings) ==
              PlaneBy(rect, [&](GPoint p) { return (65280 - moved(p)) >> 8; }));

  // A contour that is full everywhere leaves only the toe.
  settings.invertResult = false;
  const ContourPoint full[] = {{0, 255}, {255, 255}};
  settings.contour = Contour(full);
  settings.dither = true;
  settings.ditherAmount = kOutsideDitherAmount;
  EXPECT_TRUE(Mask(layer, rect, settings) == PlaneBy(rect, [&](GPoint p) {
                // Below 7833 the toe rises in a straight line to full. At 3916 it is 3916 * 546175
                // >> 24 = 127, and from 7833 on the full contour shows through as 255.
                return moved(p) < 7833 ? (moved(p) * (4278190080 / 7833)) >> 24 : 255;
              }));
}

TEST_F(Passes, AGlowIsStretchedOverItsRangeThenJitteredThenScattered) {
  const FlatPlane shape = Disc({0, 0}, 20);
  const CLayer& layer = AddShapeLayer(image, shape);
  FlatRamp ramp = TentOf(shape, 9);
  const GRect rect = ramp.bounds;
  EffectMaskSettings settings;
  settings.blur = LongToFixed(9);
  settings.range = {255, 170};
  settings.jitter = 20;
  settings.noise = 7;

  ForEachPoint(rect, [&](GPoint point) {
    // The range of 255 to 170 spans 85 levels, so it is stretched by 255 / 85 = 3: level 200
    // becomes 3 * 30 = 90. Whatever ends up under one level, 256 in 8.8, counts as clear.
    const int32_t stretched = 3 * (ramp[point] - 170 * 256);
    ramp[point] = static_cast<uint16_t>(stretched < 256 ? 0 : stretched);
  });
  // The jitter goes first and the noise second, both into the same ramp, because this processor
  // takes only the mask and the two simply add up in its coverage.
  for (const int32_t amplitude : {20 * 512, 7 * 512}) {
    AddNoise16({ramp.pixels.data(), ramp.RowBytes()}, rect.TopLeft(), rect.Height(), rect.Width(),
               amplitude);
  }
  EXPECT_TRUE(Mask(layer, rect, settings) == PlaneBy(rect, [&](GPoint p) { return ramp[p] >> 8; }));
}

TEST_F(Passes, EveryTechniqueMovesTheEdgeByTheChoke) {
  const CLayer& layer = AddShapeLayer(image, Disc({0, 0}, 50));
  for (const int technique : {1, 2, 3}) {
    for (const int32_t blur : {0, 4}) {
      for (const int32_t choke : {-9, 0, 9}) {
        EffectMaskSettings settings;
        settings.technique = MatteTechnique{technique};
        settings.blur = LongToFixed(blur);
        settings.choke = LongToFixed(choke);
        // A positive choke shrinks the disc: 9 gives 41, -9 gives 59. The blur must not move the
        // edge, as it is measured at half coverage.
        EXPECT_NEAR(RadiiOf(Mask(layer, {-80, -80, 80, 80}, settings)).second, 50 - choke, 1.25)
            << technique << ' ' << blur << ' ' << choke;
      }
    }
  }
}

TEST_F(Passes, AChokeTooLargeForAnyPiecePaintsNothing) {
  EffectMaskSettings settings;
  settings.choke = LongToFixed(-300);
  const CLayer& layer = AddShapeLayer(image, Disc({0, 0}, 5));
  // Nine columns are halved down to single ones, and as even those don't fit, no piece is ever
  // processed.
  EXPECT_TRUE(ExtractEffectMaskToChannel(layer, {0, 0, 9, 9}, settings, progress).IsEmpty());
}

TEST_F(Passes, AStrokeEndsItsSizeFromTheEdge) {
  const CLayer& layer = AddShapeLayer(image, Disc({0, 0}, 50));
  const auto band = [&](int32_t size, StrokeStyle style) {
    TiledChannel channel;
    GetFXMaskProc processor(channel, progress);
    RenderStrokeMask(layer, {-80, -80, 80, 80}, LongToFixed(size), style, false, processor);
    return Flatten(channel);
  };

  const FlatPlane outside = band(10, StrokeStyle::kOutside);
  ForEachPoint(outside.bounds, [&](GPoint point) {
    const double radius = std::hypot(point.x + 0.5, point.y + 0.5);
    // Pixels within one of the edge may fall on either side of half. All others are checked,
    // including those inside the shape, where an outside stroke's mask is full too.
    if (std::abs(radius - 60) < 1) return;
    ASSERT_EQ(outside[point] > 127, radius < 60) << point;
  });
  // A stroke of size 0 still shows, about one pixel wide.
  EXPECT_NEAR(RadiiOf(band(0, StrokeStyle::kOutside)).second, 51, 1);
  EXPECT_NEAR(RadiiOf(band(10, StrokeStyle::kInside)).first, 40, 1);
  // A centred stroke takes its size on both sides, so 5 reaches from 45 to 55.
  EXPECT_NEAR(RadiiOf(band(5, StrokeStyle::kCenter)).first, 45, 1);
  EXPECT_NEAR(RadiiOf(band(5, StrokeStyle::kCenter)).second, 55, 1);
  // 292 is the largest size that still fits a piece; one pixel more paints nothing at all.
  EXPECT_EQ(band(292, StrokeStyle::kOutside), FlatPlane({-80, -80, 80, 80}, 255));
  EXPECT_TRUE(band(293, StrokeStyle::kOutside).bounds.IsEmpty());
}

TEST_F(Passes, SatinIsTheDifferenceOfTwoMovedRamps) {
  const FlatPlane shape = Blobs({0, 0, 900, 420}, 40);
  const CLayer& layer = AddShapeLayer(image, shape);
  const FlatRamp ramp = TentOf(shape, 5);
  SatinFX satin;
  satin.blur = LongToFixed(5);
  satin.mappingShape = Contour();

  // The offsets run from none, where both ramps cancel to zero, to 30000, where neither ramp
  // reaches the shape's bounds and the result must be zero again. Those between move the copies up
  // to 800 pixels apart. Only (11, -4) has a negative y and so tests the inversion.
  for (const GPoint offset : {GPoint(0, 0), {11, -4}, {290, 3}, {400, 0}, {-7, 400}, {30000, 9}}) {
    satin.offsetCache = offset;
    satin.invert = offset.y < 0;
    const FlatPlane expected = PlaneBy(shape.bounds, [&](GPoint point) {
      const int32_t difference =
          std::abs(ValueAt(ramp, point + offset) - ValueAt(ramp, point - offset));
      return (satin.invert ? 65280 - difference : difference) >> 8;
    });
    const TiledChannel mask = ExtractSatinMaskToChannel(layer, shape.bounds, satin, progress);
    EXPECT_TRUE(PlaneOver(shape.bounds, mask) == expected) << offset;
  }
}

TEST_F(Passes, LightFromAboveBrightensTheTopEdgeAndLeavesLevelGroundAlone) {
  const CLayer& layer = AddShapeLayer(image, FlatPlane({0, 0, 60, 60}, 255));
  const GPoint top(30, 1), bottom(30, 58), middle(30, 30);
  // The low three bits are the switches and the rest picks the technique. Variant 13 is 8 + 5:
  // technique 2, shape anti-aliasing and softening on, gloss anti-aliasing off.
  for (int variant = 0; variant < 24; ++variant) {
    BevelSettings settings;
    settings.size = LongToFixed(6);
    settings.angle = 90;
    settings.altitude = 30;
    settings.antiAliasShape = variant & 1;
    settings.antiAliasGloss = variant & 2;
    settings.soften = variant & 4 ? LongToFixed(3) : 0;
    settings.technique = MatteTechnique{1 + variant / 8};
    const FlatPlane lit = Tone(layer, layer.GetBounds(), settings, BevelTone::kHighlights);
    const FlatPlane unlit = Tone(layer, layer.GetBounds(), settings, BevelTone::kShadows);

    SCOPED_TRACE(variant);
    EXPECT_GT(lit[top], 100);
    EXPECT_GT(unlit[bottom], 100);
    // None of these can be negative, so a sum of 0 means that each of the four is 0.
    EXPECT_EQ(lit[bottom] + unlit[top] + lit[middle] + unlit[middle], 0);
  }
}

TEST_F(Passes, ABevelBeyondTheBudgetIsStillDrawn) {
  const CLayer& layer = AddShapeLayer(image, FlatPlane({0, 0, 600, 600}, 255));
  for (const MatteTechnique technique : {MatteTechnique::kSoft, MatteTechnique::kPrecise}) {
    for (const int32_t soften : {16, 250}) {
      BevelSettings settings;
      settings.technique = technique;
      settings.size = LongToFixed(250);
      settings.soften = LongToFixed(soften);
      settings.angle = 90;
      settings.altitude = 30;
      // In a plane 40 wide, index 820 is row 20, column 20, which is the point (300, 20) on the
      // slope of the top edge.
      EXPECT_GT(Tone(layer, {280, 0, 320, 40}, settings, BevelTone::kHighlights).pixels[820], 50);
    }
  }
}

TEST(PieceBudget, EachCheckTurnsAtTheBytesThatItsPlanesTake) {
  // One byte less than the need must fail, so a check that is too strict or too lax is caught.
  const auto expectNeed = [](int64_t need, auto fits) {
    EXPECT_TRUE(fits(need)) << need;
    EXPECT_FALSE(fits(need - 1)) << need;
  };
  const auto effect = [](int32_t blur, int32_t choke, int technique, int32_t planes) {
    return [=](int64_t budget) {
      return EffectPieceFits(false, 100, 100, LongToFixed(blur), LongToFixed(choke),
                             MatteTechnique{technique}, planes, budget);
    };
  };
  expectNeed(60000, effect(0, 0, 1, 3));
  // The ramp takes 20000 bytes and a soft blur works on the piece's width by the grown height of
  // 119. The other techniques below need the full grown square of 124.
  expectNeed(20000 + 2 * 100 * 119, effect(10, 0, 1, 1));
  expectNeed(20000 + 2 * 124 * 124, effect(10, 0, 2, 1));
  expectNeed(3 * 159 * 159, effect(10, -18, 1, 1));
  expectNeed(3 * 124 * 124,
             [](int64_t budget) { return SpreadPieceFits(LongToFixed(10), 100, 100, budget); });
  // The piece grows to 100 + 19 + 2 = 121 a side, whose 14641 pixels are rounded up to 14642.
  // Softening by 4 makes the height 128, and the width of 121 is rounded to 122.
  expectNeed(2 * 14642 + 2 * 128 * 122, [](int64_t budget) {
    return BevelPieceFits(100, 100, LongToFixed(10), LongToFixed(4), MatteTechnique::kSoft, false,
                          false, budget);
  });

  EXPECT_TRUE(SpreadPieceFits(0, 100, 100, 0));
  EXPECT_EQ(FailureOf([] { SpreadPieceFits(kFixedHalf, 1, 1, 0); }), "BadLayerFXLogic");
  EXPECT_EQ(EstimateEffectScratch(99, 99), 3 * 608 * 608);
}

}  // namespace
}  // namespace gvf::fx
