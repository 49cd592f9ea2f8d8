/*
 * Checks the photo filter from end to end, with real transforms between each space's default
 * profile and XYZ. A clear filter shows the error of the round trip by itself, and a warm one is
 * compared with the same calculation done by Little CMS in floating point. The luminosity option
 * is checked by the brightness that must survive a tint.
 */
#include <gmock/gmock.h>
#include <lcms2.h>

#include "color/engine/transform_ref.h"
#include "pixels/routines/sample_math.h"
#include "tests/support/color_engine.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

using namespace Teluvar;

// 32768 is a factor of 1, so this filter changes nothing but rounding. The warm one below scales
// X, Y and Z by about 0.95, 0.85 and 0.49.
constexpr PhotoFilterColor kClear = {32768, 32768, 32768};
constexpr PhotoFilterColor kWarm = {31000, 28000, 16000};

class PhotoFilter : public ColorSpacesTest {
 protected:
  static std::vector<PixelBytes> Filtered(const TestTile& source, const PhotoFilterColor& color,
                                          bool preserve = false) {
    const ColorSpace* space = source.GetColorSpace();
    const HKWProfileRef profile = space->GetDefaultProfile();
    TestTile result(space, source.GetBounds(), false, 1);
    space->ApplyPhotoFilter(
        source, result, color,
        HKWMakeTransform(profile, HKWXYZProfile(), kHKWRelativeColorimetric, true),
        HKWMakeTransform(HKWXYZProfile(), profile, kHKWRelativeColorimetric, true), preserve);
    return result.Pixels();
  }

  // Goes by the size of `a`, so `b` must have at least as many pixels and planes.
  static int LargestDifference(const std::vector<PixelBytes>& a, const std::vector<PixelBytes>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      for (size_t plane = 0; plane < a[i].size(); ++plane)
        largest = std::max(largest, std::abs(a[i][plane] - b[i][plane]));
    }
    return largest;
  }

  // Built before each test body and destroyed after it, so it outlives the transforms made there.
  StColorEngine engine;
  Random random;
};

TEST_F(PhotoFilter, AClearOneChangesLittleHoweverWideTheTile) {
  // The first tile is 20007 wide, so its rows are split into bands of 8192, 8192 and 3623 pixels.
  // The second takes several rows to a band: 81, 81 and 38.
  for (const GRect bounds : {GRect(-7, 3, 20000, 5), GRect(5, 5, 105, 205)}) {
    TestTile tile(rgb, bounds);
    tile.Randomize(random);
    EXPECT_LE(LargestDifference(Filtered(tile, kClear), tile.Pixels()), 1);
  }

  std::vector<PixelBytes> pixels;
  for (int i = 0; i < 1000; ++i)
    pixels.push_back({random.Int(80, 255), random.Int(90, 170), random.Int(90, 170)});
  EXPECT_LE(LargestDifference(Filtered(TestTile(lab, pixels), kClear), pixels), 1);

  pixels = {{255, 255, 255, 255}, {255, 255, 255, 128}, {255, 128, 64, 200}};
  const auto inks = Filtered(TestTile(cmyk, pixels), kClear);
  EXPECT_EQ(inks[0], pixels[0]);
  EXPECT_LE(LargestDifference(inks, pixels), 2);

  // Gray passes through unchanged even under the warm filter.
  EXPECT_THAT(Filtered(TestTile(gray, {PixelBytes{9}}), kWarm)[0], testing::ElementsAre(9));
}

TEST_F(PhotoFilter, ATintIsWhatLittleCMSGivesInFloatingPoint) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE xyz = cmsCreateXYZProfile();
  // Intent 1 is relative colorimetric, the same as in Filtered. The flag keeps Little CMS from
  // swapping in a precalculated shortcut, which would blur the reference.
  cmsHTRANSFORM forward =
      cmsCreateTransform(srgb, TYPE_RGB_8, xyz, TYPE_XYZ_DBL, 1, cmsFLAGS_NOOPTIMIZE);
  cmsHTRANSFORM backward =
      cmsCreateTransform(xyz, TYPE_XYZ_DBL, srgb, TYPE_RGB_8, 1, cmsFLAGS_NOOPTIMIZE);
  TestTile tile(rgb, GRect(0, 0, 50, 50));
  tile.Randomize(random);
  std::vector<PixelBytes> expected;
  for (const PixelBytes& pixel : tile.Pixels()) {
    std::vector<uint8_t> bytes(pixel.begin(), pixel.end());
    double color[3];
    cmsDoTransform(forward, bytes.data(), color, 1);
    for (int i = 0; i < 3; ++i) color[i] *= kWarm[i] / 32768.0;
    cmsDoTransform(backward, color, bytes.data(), 1);
    expected.emplace_back(bytes.begin(), bytes.end());
  }
  EXPECT_LE(LargestDifference(Filtered(tile, kWarm), expected), 1);
  for (cmsHTRANSFORM transform : {forward, backward}) cmsDeleteTransform(transform);
  for (cmsHPROFILE profile : {srgb, xyz}) cmsCloseProfile(profile);
}

TEST_F(PhotoFilter, CanPreserveLuminosity) {
  const PixelBytes tinted = Filtered(TestTile(rgb, {{140, 140, 140}}), kWarm, true)[0];
  // The tint has to be plainly visible, or keeping the gray value would prove nothing.
  EXPECT_GT(tinted[0], tinted[2] + 30);
  EXPECT_NEAR(GrayOfRGB(tinted[0], tinted[1], tinted[2]), 140, 1);
  // Lab must keep its lightness exactly, while b moves from the neutral 128 toward yellow.
  EXPECT_THAT(Filtered(TestTile(lab, {{140, 128, 128}}), kWarm, true)[0],
              testing::ElementsAre(140, testing::_, testing::Gt(140)));
}

}  // namespace
}  // namespace gvf
