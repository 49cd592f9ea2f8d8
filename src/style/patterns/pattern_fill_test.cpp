/*
 * Checks pattern fills against ModelFill, a plain bilinear model that works out one pixel at a
 * time and neither splits nor halves on its own. The fixture makes a gray pattern from a plane and
 * fills another plane whole or in pieces, so the fill and the model start from the same source.
 * Where halving is expected, the halved planes come from the model too. The later tests state
 * values by hand or blend step by step.
 */
#include "style/patterns/pattern_fill.h"

#include <gmock/gmock.h>

#include <cmath>

#include "color/values/shared_color.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "tests/support/color_spaces.h"

namespace gvf::Teluvar {
namespace {

int RepeatedPixel(const FlatPlane& pattern, double x, double y) {
  const auto wrap = [](double value, int period) {
    // Dividing with floor keeps negative places inside the period: with a period of 10, -1 becomes
    // -1 + 10 = 9, where a truncating remainder would stay at -1.
    return static_cast<int>(value - period * std::floor(value / period));
  };
  const GPoint place(wrap(x, pattern.bounds.Width()), wrap(y, pattern.bounds.Height()));
  return pattern[pattern.bounds.TopLeft() + place];
}

FlatPlane ModelFill(const FlatPlane& pattern, const GRect& area, DoublePoint phase, double scale) {
  // At scale 1 the fill moves by whole pixels, halves going up, and blends nothing. DoublePoint
  // takes v first, so {0.4, 0.6} becomes 0 down and 1 across.
  if (scale == 1) phase = {std::floor(phase.v + 0.5), std::floor(phase.h + 0.5)};
  FlatPlane plane(area);
  ForEachPoint(area, [&](GPoint point) {
    const double x = (point.x - phase.h) / scale;
    const double y = (point.y - phase.v) / scale;
    const int right = static_cast<int>((x - std::floor(x)) * 256);
    const int down = static_cast<int>((y - std::floor(y)) * 256);
    // Half of 65536, so that the shift rounds to nearest. The four weights add up to 256 * 256 =
    // 65536, which leaves a uniform pattern unchanged.
    int sum = 32768;
    for (const int dy : {0, 1}) {
      for (const int dx : {0, 1}) {
        sum += RepeatedPixel(pattern, std::floor(x) + dx, std::floor(y) + dy) *
               (dx ? right : 256 - right) * (dy ? down : 256 - down);
      }
    }
    plane[point] = sum >> 16;
  });
  return plane;
}

class PatternFill : public ColorSpacesTest {
 protected:
  static PatternTiles GrayPattern(const FlatPlane& plane) {
    ImageTileArray pixels(plane.bounds, gray, 0, 255, false);
    pixels.SetChannel(ChannelOf(plane), 0);
    return pixels;
  }

  // Fills `area` in pieces no larger than `step`.
  static FlatPlane Fill(const PatternTiles& pattern, const GRect& area, DoublePoint phase,
                        double scale, bool allowHalving, int32_t step = 10000) {
    FlatPlane plane(area);
    // Lies on the plane's own bytes, so what is filled through its pieces ends up in the plane
    // that is returned.
    const ImageTile whole(area, gray, false, plane.Bytes(), plane.RowBytes());
    for (const GRect& cell : RectTileIterator(area, step, step)) {
      ImageTile piece(whole, cell);
      FillTileFromPattern(pattern, piece, phase, scale, allowHalving);
    }
    return plane;
  }

  Random random;
};

TEST_F(PatternFill, RepeatsAndResamplesWhateverTheSplit) {
  for (const GRect& bounds : {GRect(0, 0, 1, 1), GRect(3, -2, 10, 3), GRect(0, 0, 150, 131)}) {
    const FlatPlane source = FlatPlane::Noise(bounds, random);
    const PatternTiles pattern = GrayPattern(source);
    // Halving is allowed in both fills below while the model samples the full source, so 0.5 must
    // still be a scale that needs no halving.
    for (const double scale : {1.0, 0.5, 0.77, 3.1}) {
      const DoublePoint phase{random.Real(-500, 500), random.Real(-500, 0)};
      const GRect area(-600, -20, 500, 25);  // Too wide to be resampled at once.
      const FlatPlane expected = ModelFill(source, area, phase, scale);
      EXPECT_TRUE(Fill(pattern, area, phase, scale, true) == expected) << bounds << scale;
      EXPECT_TRUE(Fill(pattern, area, phase, scale, true, 29) == expected) << bounds << scale;
    }
  }
}

TEST_F(PatternFill, SmallScalesStartFromTheHalvedPattern) {
  const FlatPlane source = FlatPlane::Noise(GRect(0, 0, 40, 6), random);
  const PatternTiles pattern = GrayPattern(source);
  const FlatPlane half = ModelFill(source, GRect(0, 0, 20, 3), {}, 0.5);
  // A side of 3 stays 3: rows 0, 1, 2 are taken from 0, 2 and 4, and 4 wraps to 1, so rows change
  // places but none is lost. The 20 columns do shrink to 10.
  const FlatPlane quarter = ModelFill(half, GRect(0, 0, 10, 3), {}, 0.5);

  const DoublePoint phase{-3.3, 7.9};
  const GRect small(0, 0, 30, 30);
  // The scale doubles with each halving until it is at least 0.5: 0.2, 0.4, 0.8 takes two.
  EXPECT_TRUE(Fill(pattern, small, phase, 0.2, true) == ModelFill(quarter, small, phase, 0.8));
  EXPECT_TRUE(Fill(pattern, small, phase, 0.3, true) == ModelFill(half, small, phase, 0.6));
  EXPECT_TRUE(Fill(pattern, small, phase, 0.2, false) == ModelFill(source, small, phase, 0.2));
  const FlatPlane eighth = ModelFill(quarter, GRect(0, 0, 5, 3), {}, 0.5);
  EXPECT_TRUE(Fill(pattern, small, phase, 0.1, true) == ModelFill(eighth, small, phase, 0.8));

  const GRect large(0, 0, 100, 100);  // Would take 500 by 500 pixels.
  // Halved although the caller does not allow it, because of the size. The small area above needs
  // about 30 / 0.2 = 150 pixels a side and is sampled from the full source.
  EXPECT_TRUE(Fill(pattern, large, phase, 0.2, false) == ModelFill(quarter, large, phase, 0.8));
}

TEST_F(PatternFill, WildScalesAndPhasesComeToAnEnd) {
  const FlatPlane source = FlatPlane::Noise(GRect(0, 0, 5, 4), random);
  const PatternTiles pattern = GrayPattern(source);
  const GRect area(-3, -3, 9, 9);
  for (const double scale : {0.0, -2.0, double{NAN}, double{INFINITY}}) {
    // A scale that is zero, negative, NaN or infinite counts as 1, and a NaN phase as 0.
    EXPECT_TRUE(Fill(pattern, area, {NAN, 0}, scale, true) == ModelFill(source, area, {}, 1));
  }
  // Here 1 / 1e-310 overflows to infinity, so no exact pixels are expected. Blending still cannot
  // exceed the brightest source pixel.
  for (const double scale : {1e-310, 1e300}) {
    const FlatPlane plane = Fill(pattern, area, {1e300, -INFINITY}, scale, false);
    EXPECT_LE(std::ranges::max(plane.pixels), std::ranges::max(source.pixels));
  }
}

TEST_F(PatternFill, AHugeUniformPatternCostsNothing) {
  const PatternTiles pattern(ImageTileArray(GRect(0, 0, 29999, 29999), rgb, 40, 255, true));
  // Set up after the pattern, so that the count is about the fill and not about building the
  // pattern.
  const PageCounter pages;
  FlatPlane pixels(GRect(0, 0, 8, 8));
  MaskPlane plane(pixels.bounds, pixels.Bytes(), pixels.RowBytes());
  FillPlaneFromLuminance(pattern, plane, {}, 0.01, true);
  EXPECT_TRUE(plane.IsConstantValue(40));
  EXPECT_EQ(pages.Allocations(), 0);
}

TEST_F(PatternFill, PlanesTakeAChannelOrTheLuminanceOverWhite) {
  TestTile source(rgb, GRect(0, 0, 3, 1), true);
  source.FillWithColor(SharedColor(255, 0, 0));
  source.At(kTransparencyIndex, 1) = 128;
  source.At(kTransparencyIndex, 2) = 0;
  const PatternTiles pattern((ImageTileArray(source)));

  FlatPlane pixels(GRect(0, 0, 4, 1));
  MaskPlane plane(pixels.bounds, pixels.Bytes(), pixels.RowBytes());
  FillPlaneFromLuminance(pattern, plane, {}, 1, true);
  // Red has a luminance of 76. At 128 it mixes with white, (76 * 128 + 255 * 127) / 255, about
  // 165; the clear pixel is white, and the fourth column repeats the first.
  EXPECT_THAT(pixels.pixels, testing::ElementsAre(76, 165, 255, 76));
  FillPlaneFromPattern(pattern, plane, kTransparencyIndex, {0.4, 0.6}, 1, true);
  EXPECT_THAT(pixels.pixels, testing::ElementsAre(0, 255, 128, 0));
  FillPlaneFromPattern(GrayPattern(pixels), plane, kTransparencyIndex, {}, 1, true);
  EXPECT_TRUE(plane.IsKnownConstant(255));
}

TEST_F(PatternFill, OtherSpacesShowGrayAndAnEmptyPatternIsClear) {
  TestTile tile(cmyk, GRect(0, 0, 2, 2), true);
  FillTileFromPattern(GrayPattern(FlatPlane(GRect(0, 0, 1, 1), 90)), tile, {}, 1.5, true);
  // Painting with an empty pattern must leave the tile as it is, whereas filling from one, further
  // down, clears it.
  FillTileWithPattern(PatternTiles(), tile, BlendMode::kNormal, 255, {}, 1);
  EXPECT_EQ(tile.Pixel(3), (PixelBytes{255, 255, 255, 90}));
  EXPECT_TRUE(tile.IsAlphaConstant(255));

  FillTileFromPattern(PatternTiles(), tile, {}, 1, true);
  EXPECT_THAT(tile.Pixel(3), testing::Each(255));
  EXPECT_TRUE(tile.IsAlphaConstant(0));
}

TEST_F(PatternFill, PaintingBlendsTheFillUnderItsTransparency) {
  const GRect area(0, 0, 300, 200);  // Several scratch pieces.
  for (const auto& [translucent, mode, opacity] : {std::tuple(false, BlendMode::kNormal, 255),
                                                   {true, BlendMode::kNormal, 255},
                                                   {false, BlendMode::kScreen, 70}}) {
    const PatternTiles pattern(
        ImageTileArray(OwnedTile(GRect(0, 0, 9, 7), rgb, translucent, random)));
    OwnedTile filled(area, rgb, true, random);
    OwnedTile expected = filled;
    OwnedTile paint(area, rgb, true);
    // FillTileWithPattern takes no argument for halving; at 0.4 it has to match a fill that allows
    // it.
    FillTileFromPattern(pattern, paint, {2, 3}, 0.4, true);
    MaskPlane coverage(paint, kTransparencyIndex);
    coverage.ScaleBy(opacity);
    expected.BlendTile(paint, coverage, mode);

    FillTileWithPattern(pattern, filled, mode, opacity, {2, 3}, 0.4);
    EXPECT_TRUE(filled.Bytes() == expected.Bytes()) << translucent << ' ' << opacity;
  }
}

}  // namespace
}  // namespace gvf::Teluvar
