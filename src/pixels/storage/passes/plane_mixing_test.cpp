/*
 * Checks the three mixing passes against simple models that work pixel by pixel. Each test builds
 * planes from seeded noise, runs a pass, applies the expected formula to a FlatPlane and compares
 * the flattened result with it. Constant regions are added to reach the shortcuts for tiles
 * without pixels. Models use GRect and planes use VRect, so rectangles pass through SwapRectAxes
 * on their way between them.
 */
#include "pixels/storage/passes/plane_mixing.h"

#include <gtest/gtest.h>

#include "pixels/storage/plane/plane_set.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using PlaneMixingTest = PixelStorageTest;

// x * y / 255, rounded the blend loops' way.
int32_t Scale255(int32_t x, int32_t y) {
  int32_t t = x * y;
  // Makes negative products round like positive ones: 128 gives 1 and -128 gives -1, where without
  // this step -128 would give 0.
  if (t < 0) t -= 1;
  t += 128;
  return (t + (t >> 8)) >> 8;
}

// The filtered byte `r` kept by the selection byte `m` against the unfiltered byte `u`.
uint8_t MixedByte(uint8_t u, uint8_t r, uint8_t m) {
  if (m == 0) return u;
  if (m == 255 || u == r) return r;
  // Counting from the smaller byte keeps the product positive. With u = 200, r = 100 and m = 128,
  // t is 100 * 127 + 128 = 12828 and the result is 100 + 50 = 150.
  if (u > r) {
    const int32_t t = (u - r) * (255 - m) + 128;
    return static_cast<uint8_t>(r + (((t >> 8) + t) >> 8));
  }
  const int32_t t = (r - u) * m + 128;
  return static_cast<uint8_t>(u + ((t + (t >> 8)) >> 8));
}

// Fills a region of a plane and of its model; whole tiles of it hold no pixels.
void Fill(const PixelPlaneRef& plane, FlatPlane& model, const GRect& rect, uint8_t value) {
  // The plane and its model must change together, or later comparisons would fail for reasons that
  // have nothing to do with the pass.
  plane->FillRect(SwapRectAxes(rect), value);
  model.Fill(rect, value);
}

TEST_F(PlaneMixingTest, MixingMatchesThePerPixelFormulaAcrossUnalignedGrids) {
  Random random(21);
  const GRect area(-20, -10, 820, 700);
  // The three bounds start at different offsets modulo 128 on both axes, so no two of the grids
  // share a line.
  FlatPlane before = FlatPlane::Noise(GRect(-60, -40, 900, 800), random);
  const FlatPlane after = FlatPlane::Noise(GRect(-37, -50, 870, 820), random);
  // The selection's bounds leave part of the area out.
  FlatPlane weights = FlatPlane::Noise(GRect(13, 7, 810, 900), random);

  PlaneSet unfiltered, filtered;
  const PixelPlaneRef original = PlaneOf(before);
  // Where the selection is constant, an unfiltered constant is blended without its pixels.
  Fill(original, before, GRect(-60, -40, 300, 500), 9);
  for (const int32_t slot : {0, 2}) {
    unfiltered.SetSlot(slot, original);
    filtered.SetSlot(slot, PlaneOf(after));
  }
  filtered.SetSlot(5, PlaneOf(after));  // Only in one set: left alone.
  const PixelPlaneRef selection = PlaneOf(weights);
  // Constant weights of 128, 0 and 255 stand for a partial mix, a full restore and no change; the
  // noise that remains covers the weights between.
  Fill(selection, weights, GRect(13, 7, 400, 900), 128);
  Fill(selection, weights, GRect(400, 7, 600, 400), 0);
  Fill(selection, weights, GRect(600, 7, 810, 400), 255);
  MixPlaneSetsThroughMask(unfiltered, filtered, selection, SwapRectAxes(area));

  FlatPlane expected = after;
  ForEachPoint(area.Intersect(after.bounds), [&](GPoint point) {
    const uint8_t u = before[point];
    // Points outside the selection's bounds expect the unfiltered byte, as RestoreOutside leaves
    // it.
    expected[point] =
        weights.bounds.ContainsPoint(point) ? MixedByte(u, after[point], weights[point]) : u;
  });
  EXPECT_EQ(Flatten(filtered[0]->Channel()), expected);
  EXPECT_EQ(Flatten(filtered[2]->Channel()), expected);
  EXPECT_EQ(Flatten(filtered[5]->Channel()), after);
}

TEST_F(PlaneMixingTest, FillsThroughASelection) {
  Random random(22);
  const FlatPlane source = FlatPlane::Noise(GRect(0, 0, 300, 200), random);
  const FlatPlane weights = FlatPlane::Noise(GRect(0, 0, 300, 200), random);
  const VRect area(10, 20, 150, 290);
  const PixelPlaneRef destination = MakeBlankPlane({0, 0, 200, 300});

  FillPlaneThroughMask(PlaneOf(source), destination, area, PixelPlaneRef(), 40);
  EXPECT_EQ(destination->IsConstantIn(area), 40);

  // A selection of 0 everywhere must leave a plain copy of the source, which also replaces the 40s
  // of the previous fill.
  FillPlaneThroughMask(PlaneOf(source), destination, area, MakeFilledPlane(0, {0, 0, 200, 300}),
                       40);
  FlatPlane expected(GRect(0, 0, 300, 200));
  expected.Paste(source, SwapRectAxes(area));
  EXPECT_EQ(Flatten(destination->Channel()), expected);

  FillPlaneThroughMask(PlaneOf(source), destination, area, PlaneOf(weights), 40);
  ForEachPoint(SwapRectAxes(area), [&](GPoint point) {
    // The difference is negative for sources above 40. A source of 100 with weight 128 gives 100 -
    // 30 = 70.
    expected[point] =
        static_cast<uint8_t>(source[point] + Scale255(40 - source[point], weights[point]));
  });
  EXPECT_EQ(Flatten(destination->Channel()), expected);
}

TEST_F(PlaneMixingTest, CompensationSkipsOpaqueAndClearTiles) {
  Random random(23);
  const FlatPlane colors = FlatPlane::Noise(GRect(0, 0, 256, 128), random);
  FlatPlane alpha = FlatPlane::Noise(GRect(0, 0, 256, 128), random);
  // The left tile is opaque throughout and must be skipped; the right one keeps its noise.
  alpha.Fill(GRect(0, 0, 128, 128), 255);

  struct Case {
    int32_t mode;
    uint8_t (*unmatte)(uint8_t color, uint8_t alpha);
  };
  const auto divide = [](uint8_t n, uint8_t d) -> uint8_t {
    // The first branch caps the quotient at 255 and also keeps a divisor of 0 away from the
    // division. For n = 64 and d = 128 the other gives 16384 / 128 = 128.
    return d <= n ? 255 : static_cast<uint8_t>((255 * n + d / 2) / d);
  };
  // A static pointer can be used in the lambdas below without a capture, which they can't have if
  // they are to convert to plain function pointers.
  static uint8_t (*const kDivide)(uint8_t, uint8_t) = +divide;
  // Mode 0 changes nothing, 1 divides from black, 3 from white, and 7 tests that an unlisted
  // number is treated as gray. For gray, colour 160 with alpha 128 gives 128 + 64 = 192.
  const Case cases[] = {
      {0, [](uint8_t c, uint8_t) { return c; }},
      {1, [](uint8_t c, uint8_t a) { return kDivide(c, a); }},
      {3, [](uint8_t c, uint8_t a) { return static_cast<uint8_t>(255 - kDivide(255 - c, a)); }},
      {7,
       [](uint8_t c, uint8_t a) {
         return c > 127 ? static_cast<uint8_t>(std::min(255, 128 + kDivide(c - 128, a)))
                        : static_cast<uint8_t>(std::max(0, 128 - kDivide(128 - c, a)));
       }},
  };
  for (const Case& c : cases) {
    // Every mode needs fresh colours, because the pass overwrites the plane.
    const PixelPlaneRef color = PlaneOf(colors);
    CompensateTransparency({c.mode, PlaneOf(alpha)}, color, {0, 0, 128, 256});
    FlatPlane expected = colors;
    ForEachPoint(GRect(128, 0, 256, 128),
                 [&](GPoint point) { expected[point] = c.unmatte(colors[point], alpha[point]); });
    EXPECT_EQ(Flatten(color->Channel()), expected) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace gvf
