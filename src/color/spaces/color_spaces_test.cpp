// The registry, and what the spaces do with pixels apart from adjusting them.

#include "tests/support/color_spaces.h"

#include <gmock/gmock.h>

#include "color/values/shared_color.h"
#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

using enum BlendMode;
using Quellmark::OperationFailedException;
using testing::ElementsAre;
using ColorSpaces = ColorSpacesTest;

TEST_F(ColorSpaces, AreFoundByModeAndDepth) {
  using enum ImageMode;
  const std::pair<ImageMode, const Teluvar::ColorSpace*> modes[] = {{kRGB, rgb},
                                                                    {kIndexed, rgb},
                                                                    {kCMYK, cmyk},
                                                                    {kLab, lab},
                                                                    {kGray, gray},
                                                                    {kDuotone, gray},
                                                                    {kMultichannel, multichannel}};
  for (const auto& [mode, space] : modes) {
    for (const int16_t depth : {8, 16, 32}) EXPECT_EQ(FindColorSpace(mode, depth), space);
    EXPECT_THROW(FindColorSpace(mode, 1), OperationFailedException);
  }
  EXPECT_THROW(FindColorSpace(kBitmap, 8), OperationFailedException);
  EXPECT_THROW(FindColorSpace(static_cast<ImageMode>(5), 8), OperationFailedException);

  // Removing a space that is not the one registered changes nothing. Removing the right one at 8
  // bits also changes the lookup at 16, which then falls back on RGB.
  UnregisterColorSpace(kGray, 8, lab);
  EXPECT_EQ(FindColorSpace(kGray, 8), gray);
  UnregisterColorSpace(kGray, 8, gray);
  EXPECT_EQ(FindColorSpace(kGray, 16), rgb);
}

// Uses no fixture, so that the registry's life is bounded by these two objects. The end of the
// inner one must not empty the registry while the outer one lives.
TEST(ColorSpaceRegistry, LastsFromTheOuterStartToTheOuterStop) {
  {
    const StCoreColorSpaces outer;
    { const StCoreColorSpaces inner; }
    EXPECT_NO_THROW(FindColorSpace(ImageMode::kLab, 8));
  }
  EXPECT_THROW(FindColorSpace(ImageMode::kLab, 8), OperationFailedException);
}

TEST_F(ColorSpaces, AgreeWithThemselvesOnBlackWhiteAndLuminance) {
  for (const auto* space : {rgb, cmyk, lab, gray}) {
    Teluvar::PixelImageTile black(space), white(space);
    space->GetBlackAndWhitePixels(black, white);
    for (const auto& [pixel, level] : {std::pair(&black, 0), std::pair(&white, 255)}) {
      const Teluvar::PixelImageTile painted(SharedColor(level, level, level), space);
      EXPECT_TRUE(std::ranges::equal(painted.GetColorBytes(), pixel->GetColorBytes()));
    }
    // With the usual weights, 0.3 * 200 + 0.59 * 100 + 0.11 * 0 is 119. Each space has to come to
    // that from its own planes, within rounding.
    const Teluvar::PixelImageTile orange(SharedColor(200, 100, 0), space);
    uint8_t luminance = 0;
    MaskPlane mask(orange.GetBounds(), &luminance, 1);
    space->GetLuminanceMask(orange, mask);
    EXPECT_NEAR(*mask.GetBase(), 119, 1);

    EXPECT_EQ(space->GetMatteKind(kTransparencyIndex, MatteKind::kWhite), MatteKind::kNone);
    // Plane 1 of Lab is a colour axis with its neutral in the middle, so its matte is gray.
    EXPECT_EQ(space->GetMatteKind(1, MatteKind::kWhite),
              space == lab ? MatteKind::kGray : MatteKind::kWhite);
  }
}

TEST_F(ColorSpaces, InterleaveAPartOfATile) {
  Random random;
  for (const bool hasTransparency : {false, true}) {
    for (const auto* space : {rgb, gray}) {
      TestTile tile(space, GRect(10, 20, 14, 23), hasTransparency);
      tile.Randomize(random);
      const GRect part(11, 21, 13, 23);
      // The part is two pixels wide but the rows hold three, so the last column shows whether
      // anything is written past the part.
      NativeQuad quads[2][3];
      auto* bytes = reinterpret_cast<uint8_t*>(quads);
      space->PlanesToInterleaved(tile, part, bytes, sizeof quads[0]);
      // The tile is four pixels wide, so index 10 is row 2, column 2, counted from 0: the last
      // pixel of the part, which lands in quads[1][1].
      const PixelBytes pixel = tile.Pixel(10);
      const uint8_t alpha = hasTransparency ? tile.At(kTransparencyIndex, 10) : 255;
      // A gray pixel has one byte, which 0, size / 2 and back all reach, so red, green and blue
      // come out equal.
      EXPECT_EQ(quads[1][1],
                NativeQuad::FromRGB(pixel[0], pixel[pixel.size() / 2], pixel.back(), alpha));
      EXPECT_EQ(quads[1][2], NativeQuad());
      if (space != rgb) continue;

      TestTile back(space, tile.GetBounds(), hasTransparency);
      space->InterleavedToPlanes(part, bytes, sizeof quads[0], back);
      EXPECT_EQ(back.Pixel(10), pixel);
      // Index 11 is one column to the right of the part, so nothing may be written there.
      EXPECT_THAT(back.Pixel(11), ElementsAre(0, 0, 0));
    }
  }
}

TEST_F(ColorSpaces, KnowWhenAModeActsAsNormal) {
  const SharedColor black(0, 0, 0), white(255, 255, 255);
  // Black makes multiply give 0 whatever lies below, just as normal would. With a blue of 1 the
  // result depends on the destination.
  EXPECT_TRUE(rgb->IsNormalEquivalent(kMultiply, black));
  EXPECT_FALSE(rgb->IsNormalEquivalent(kMultiply, SharedColor(0, 0, 1)));
  EXPECT_TRUE(rgb->IsNormalEquivalent(kDissolve, white));
  EXPECT_FALSE(rgb->IsNormalEquivalent(kHue, black));
  EXPECT_TRUE(cmyk->IsNormalEquivalent(kScreen, white));
  EXPECT_FALSE(cmyk->IsNormalEquivalent(kDarken, black));  // Black ink alone leaves the others.
  EXPECT_FALSE(lab->IsNormalEquivalent(kNormal, black));
}

TEST_F(ColorSpaces, BlendAcrossPlanesAlikeFromAColorATileAndUnderAMask) {
  struct Case {
    const Teluvar::ColorSpace* space;
    BlendMode mode;
    PixelBytes source, destination, expected;
  };
  // In the RGB rows 120, 100, 100 has a luminance of 106. Color lifts the source 0, 0, 90, whose
  // luminance is 10, by 96 to 96, 96, 186. The Lab rows work on distances from 128: hue keeps the
  // distance of 50 but turns it from a to b, and linear dodge adds -10 to -68, which gives 50.
  const Case cases[] = {
      {rgb, kHue, {0, 0, 90}, {120, 100, 100}, {104, 104, 124}},
      {rgb, kSaturation, {9, 9, 9}, {120, 100, 100}, {106, 106, 106}},
      {rgb, kColor, {0, 0, 90}, {120, 100, 100}, {96, 96, 186}},
      {rgb, kLuminosity, {56, 56, 56}, {120, 100, 100}, {70, 50, 50}},
      {rgb, kDesaturate, {1, 2, 3}, {255, 0, 0}, {166, 38, 38}},
      {rgb, kSaturate, {1, 2, 3}, {120, 100, 100}, {134, 94, 94}},
      {cmyk, kLuminosity, {56, 56, 56, 7}, {120, 100, 100, 200}, {70, 50, 50, 7}},
      {cmyk, kColor, {0, 0, 90, 7}, {120, 100, 100, 200}, {96, 96, 186, 200}},
      {lab, kHue, {1, 128, 138}, {90, 178, 128}, {90, 128, 178}},
      {lab, kSaturation, {1, 128, 138}, {90, 178, 128}, {90, 138, 128}},
      {lab, kSaturate, {1, 2, 3}, {90, 138, 128}, {90, 148, 128}},
      {lab, kColor, {1, 2, 3}, {90, 178, 128}, {90, 2, 3}},
      {lab, kLuminosity, {1, 2, 3}, {90, 178, 128}, {1, 178, 128}},
      {lab, kDifference, {10, 2, 3}, {90, 178, 128}, {80, 178, 128}},
      {lab, kMultiply, {0, 128, 128}, {90, 178, 60}, {0, 178, 60}},
      {lab, kLinearDodge, {10, 138, 118}, {90, 178, 60}, {100, 188, 50}},
  };
  for (const auto& [space, mode, source, destination, expected] : cases) {
    for (const auto& [width, constantMask] :
         {std::pair(1, true), std::pair(2, true), std::pair(2, false)}) {
      TestTile tile(space, std::vector(width, destination));
      uint8_t weights[] = {255, 0};
      MaskPlane mask(tile.GetBounds(), weights, 2);
      if (constantMask) mask.SetConstant(255);
      tile.BlendTile(TestTile(space, std::vector(width, source)), mask, mode);
      EXPECT_EQ(tile.Pixel(0), expected) << static_cast<int>(mode);
      EXPECT_EQ(tile.Pixel(width - 1), constantMask ? expected : destination);
    }
  }
}

TEST_F(ColorSpaces, AMissingSourcePlaneBlendsAs128) {
  TestTile tile(rgb, {{200, 10, 10}, {200, 10, 10}});
  StScratchMaskPlane mask(tile.GetBounds());
  mask.SetConstant(255);
  // The gray tile has one plane, so green and blue count as 128 and the source is neutral. Color
  // then leaves just the destination's luminance: 0.3 * 200 + 0.7 * 10 = 67.
  rgb->BlendNonSeparable(TestTile(gray, {PixelBytes{128}, PixelBytes{128}}), mask, tile, kColor);
  EXPECT_THAT(tile.Pixel(1), ElementsAre(67, 67, 67));
}

TEST_F(ColorSpaces, TheGrayRangeActsAsFarAsThePixelIsThere) {
  for (const auto& [space, ignoreTransparency, expected] :
       {std::tuple(rgb, true, 100), std::tuple(rgb, false, 224), std::tuple(cmyk, true, 39),
        std::tuple(lab, true, 255)}) {
    TestTile tile(space, GRect(0, 0, 1, 1), true);
    // A transparency of 51 is a fifth of 255, so gray 100 takes away a fifth of 155, and 255 - 31
    // is 224. When transparency is ignored, RGB gives 100 itself. CMYK scales by its black as
    // well: 100 * 100 / 255 is 39. Lab is expected to keep the full 255.
    tile.Fill(100, 51);
    StScratchMaskPlane mask(tile.GetBounds());
    mask.SetConstant(255);
    space->GrayBlendRangeMask(tile, mask, IdentityTable(), ignoreTransparency);
    EXPECT_EQ(*mask.GetBase(), expected);
  }
}

}  // namespace
}  // namespace gvf
