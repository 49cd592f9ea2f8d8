/*
 * Checks where gradients are placed and what they paint. A table compares layouts with their
 * endpoints, and the fixture supplies an opaque and a translucent gradient for drawing into real
 * tiles. The drawing tests look at single pixels, compare a tile drawn in pieces with one drawn
 * whole, and compare filling with a separate rendering and blending.
 */
#include "style/gradients/gradient_rendering.h"

#include <cmath>
#include <set>

#include "foundation/geometry/rect_tile_iterator.h"
#include "tests/support/color_spaces.h"

namespace gvf::Teluvar {
namespace {

using enum GradientStyle;

// Top, left, bottom, right: 100 high and 200 wide, with its centre at x 100, y 50.
constexpr DoubleRect kWide(0, 0, 100, 200);

TEST(GradientEndpoints, FollowAngleScaleAndOffset) {
  // Points are x, y. At 20 degrees the exact ends are y 94.4 and 5.6, and their fractions are
  // dropped. The bounds 2 high and 98 wide need an exact diagonal: a hair less would move the
  // start from 48 to 47.
  const std::pair<GradientLayout, GradientEndpoints> cases[] = {
      {{kWide, kLinear, 0}, {{0, 50}, {200, 50}}},
      {{kWide, kLinear, 45}, {{50, 100}, {150, 0}}},
      {{kWide, kLinear, 90}, {{100, 100}, {100, 0}}},
      {{kWide, kLinear, -89.5}, {{100, 0}, {100, 100}}},
      {{kWide, kLinear, -135}, {{150, 0}, {50, 100}}},
      {{kWide, kLinear, 180}, {{200, 50}, {0, 50}}},
      {{kWide, kLinear, 765}, {{50, 100}, {150, 0}}},
      {{kWide, kLinear, INFINITY}, {{0, 50}, {200, 50}}},
      {{kWide, kLinear, 20}, {{0, 94}, {200, 5}}},
      {{{0, 0, 10, 101}, kLinear, 90}, {{50, 10}, {50, 0}}},
      {{{0, 0, 11, 100}, kLinear, 0}, {{0, 5}, {100, 5}}},
      {{{0, 0, 2, 98}, kLinear, 45}, {{48, 2}, {50, 0}}},
      {{kWide, kRadial, 20}, {{100, 50}, {200, 5}}},
      {{kWide, kDiamond, 160}, {{100, 50}, {0, 5}}},
      {{kWide, kRadial, 0, 0.5}, {{100, 50}, {150, 50}}},
      {{kWide, kLinear, 0, 1, {-10, 50}}, {{100, 40}, {300, 40}}},
      {{kWide, kLinear, 0, 1e300}, {{INT32_MIN, 50}, {INT32_MAX, 50}}},
      {{{7.5, 3.5, 7.5, 3.5}, kLinear, 30}, {{3, 7}, {3, 7}}},
      {{{0, 10, 100, 10}, kLinear, 90}, {{10, 100}, {10, 0}}},
  };
  for (const auto& [layout, expected] : cases) {
    const GradientEndpoints found = ComputeGradientEndpoints(layout);
    EXPECT_EQ(found, expected) << layout.angle << ": " << found.start << ' ' << found.end;
  }
}

class GradientRendering : public ColorSpacesTest {
 protected:
  GradientRendering() {
    translucent.SetTransparencyStops({{0, 0.5, 255}, {1, 0.5, 20}});
    // Without smoothing, the values halfway between two stops are easy to predict.
    translucent.SetSmoothness(0);
  }

  const Gradient opaque{SharedColor(255, 0, 40), SharedColor(0, 255, 200)};
  // Copies the member above, so it has to stay declared after it.
  Gradient translucent = opaque;
};

TEST_F(GradientRendering, EachPlaneRunsFromTheStartToTheEnd) {
  // One row from x -10 to 210, so pixels 0 and 220 lie beyond the ends of the gradient and show
  // its end colours. Pixel 110 is at x 100, halfway, where the third channel is (200 + 40) / 2 =
  // 120.
  TestTile tile(rgb, GRect(-10, 50, 211, 51), true);
  RenderIntoTile(translucent, tile, {.bounds = kWide, .reverse = true});
  EXPECT_EQ(tile.Pixel(0), (PixelBytes{0, 255, 200}));
  EXPECT_EQ(tile.Pixel(220), (PixelBytes{255, 0, 40}));
  EXPECT_NEAR(tile.At(2, 110), 120, 1);
  EXPECT_EQ(tile.At(kTransparencyIndex, 0), 20);

  MaskPlane plane(tile, 0);
  RenderIntoPlane(opaque, plane, 0, {kWide});
  EXPECT_EQ(tile.At(0, 0), opaque.GetFirstColor().GetGray8());
  RenderIntoPlane(opaque, plane, Gradient::kOpacityChannel, {kWide});
  EXPECT_TRUE(plane.IsKnownConstant(255));
}

TEST_F(GradientRendering, PiecesEqualTheWholeInEveryStyle) {
  const GRect area(-20, -10, 130, 90);
  std::set<std::vector<uint8_t>> pictures;
  for (const GradientStyle style : {kLinear, kRadial, kAngle, kReflected, kDiamond}) {
    const GradientLayout layout{kWide, style, 33, 0.8, {5, -20}};
    OwnedTile whole(area, cmyk, true);
    OwnedTile pieced(area, cmyk, true);
    RenderIntoTile(translucent, whole, layout);
    // The cells do not divide the area of 150 by 100 evenly, so narrower ones at the edges are
    // tested too.
    for (const GRect& cell : RectTileIterator(area, 37, 23)) {
      ImageTile piece(pieced, cell);
      RenderIntoTile(translucent, piece, layout);
    }
    EXPECT_TRUE(pieced.Bytes() == whole.Bytes()) << static_cast<int>(style);
    pictures.insert(whole.Bytes());
  }
  // Guards against styles that draw alike, which the comparison of pieces would not notice.
  EXPECT_EQ(pictures.size(), 5u);
}

TEST_F(GradientRendering, FillingBlendsTheRenderingUnderItsOpacity) {
  const GRect area(0, 0, 400, 150);  // Several scratch pieces.
  const GradientLayout layout{kWide, kRadial, 10};
  Random random;
  // The first case meets the conditions for overwriting, the other two have to go through the
  // scratch pieces.
  for (const auto& [gradient, mode, opacity] : {std::tuple(opaque, BlendMode::kNormal, 255),
                                                {opaque, BlendMode::kNormal, 100},
                                                {translucent, BlendMode::kMultiply, 200}}) {
    OwnedTile filled(area, rgb, true, random);
    OwnedTile expected = filled;
    OwnedTile paint(area, rgb, true);
    RenderIntoTile(gradient, paint, layout);
    MaskPlane coverage(paint, kTransparencyIndex);
    // The mask refers to the transparency plane of the paint, and the blending takes its opacity
    // from there.
    coverage.ScaleBy(opacity);
    expected.BlendTile(paint, coverage, mode);

    FillTileWithGradient(gradient, filled, layout, mode, opacity);
    EXPECT_TRUE(filled.Bytes() == expected.Bytes()) << opacity;
  }
}

}  // namespace
}  // namespace gvf::Teluvar
