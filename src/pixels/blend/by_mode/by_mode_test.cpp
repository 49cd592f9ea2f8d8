/*
 * Checks the planar blend, the blend of 4-byte pixels and the backdrop routines against models and
 * worked values. Seeded random pixels go through the routine under test and through a model that
 * works on one sample or pixel at a time, and both must give equal results. The planar blend is
 * held to BlendSample8; the interleaved blend is held to the planar one on opaque pixels and to
 * ModelPixel on translucent ones. Where painting a colour differs from blending a tile of it, and
 * for the backdrops, the expected pixels are written out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/by_mode/backdrops.h"
#include "pixels/blend/by_mode/interleaved_blend.h"
#include "pixels/blend/by_mode/planar_blend.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"
#include "tests/support/pixel_tables.h"

namespace gvf::blend_test {
namespace {

using enum BlendMode;
using Pixels = std::vector<NativeQuad>;

// The rectangle starts at column -40 and row -5 of the image while its buffers start at index 0,
// so a dissolve that used buffer positions instead of image positions would pick other pixels.
constexpr GRect kRect(-40, -5, kCols - 40, kRows - 5);
constexpr ptrdiff_t kRowBytes = 4 * kCols;

constexpr NativeQuad Quad(int red, int green, int blue, int alpha) {
  return NativeQuad::FromRGB(red, green, blue, alpha);
}

// Every number in the range of the modes, named or not, and one beyond each end.
std::vector<BlendMode> AllModes() {
  std::vector<BlendMode> modes;
  // A number without a name is passed on like any other mode, and the tests expect it to leave the
  // destination unchanged.
  for (int number = 11999; number <= 12039; ++number) modes.push_back(BlendMode{number});
  return modes;
}

bool IsOneOf(BlendMode mode, std::initializer_list<BlendMode> modes) {
  return std::count(modes.begin(), modes.end(), mode) != 0;
}

// Tells which modes change a plane. The ranges rely on the numeric order of the enumerators, so a
// mode added inside one of them is expected to have a planar loop.
bool HasPlanarLoop(BlendMode mode) {
  return IsOneOf(mode, {kNormal, kDarken, kLighten, kOverlay, kHardLight, kSoftLight}) ||
         (mode >= kMultiply && mode <= kBurnHighlights) ||
         (mode >= kDifference && mode <= kColorBurn) || (mode >= kLinearBurn && mode <= kPinLight);
}

Pixels RandomPixels(uint64_t seed) {
  Random random(seed);
  Pixels pixels(kRows * kCols);
  const auto byte = [&random] { return RandomSample<uint8_t>(random); };
  // The braces evaluate the four calls from left to right, so a seed gives the same pixels on each
  // run.
  for (NativeQuad& pixel : pixels) pixel = {byte(), byte(), byte(), byte()};
  return pixels;
}

// Points at one channel's byte in the first pixel; a step of 4 then walks that channel. Channels 0
// to 2 are the colours and -1 is the alpha.
uint8_t* Channel(Pixels& pixels, int channel) {
  return NativeQuadChannelByte(reinterpret_cast<uint8_t*>(pixels.data()), channel);
}

// Takes the destination by value, so one set of random pixels can serve each mode afresh.
Pixels Blended(const Pixels& src, Pixels dst, BlendMode mode, bool preserveAlpha = false) {
  BlendPixelsByMode(kRect, src.data(), kRowBytes, dst.data(), kRowBytes, mode, preserveAlpha);
  return dst;
}

TEST(PlanarBlend, FollowsTheModelForAPlaneAndForAValue) {
  StartPixelTables();
  for (const BlendMode mode : AllModes()) {
    SCOPED_TRACE(static_cast<int>(mode));
    using P = TestPlane<uint8_t>;
    for (const int value : {-1, 0, 128, 255}) {  // -1 is the plane.
      const auto run = [&](P& src, P& dst, P& mask) {
        if (value < 0) {
          BlendPlaneByMode(kRect, src.First(), src.RowBytes(), 1, dst.First(), dst.RowBytes(), 1,
                           mask.First(), mask.RowBytes(), 1, mode);
        } else {
          BlendValueByMode(kRect, value, mask.First(), mask.RowBytes(), 1, dst.First(),
                           dst.RowBytes(), 1, mode);
        }
        // The model of dissolve thresholds the mask, so it is given the dissolved one.
        if (mode == kDissolve) {
          // This comes after the blend, which therefore still sees the original weights and has to
          // do its own thresholding.
          kBlendLoops.dissolveMask8(mask.First(), kRect.top, kRect.left, kRows, kCols,
                                    mask.RowBytes());
        }
      };
      // Counts the model's calls to recover the position, which relies on one call per pixel in
      // row order: index kCols is the first pixel of the second row. It must advance in modes that
      // change nothing, too.
      int index = 0;
      const auto model = [&](int s, uint8_t& d, uint8_t& m) {
        if (mode == kDissolve) {
          kBlendLoops.dissolveMask8(&m, kRect.top + index / kCols, kRect.left + index % kCols, 1, 1,
                                    0);
        }
        ++index;
        if (HasPlanarLoop(mode)) d = BlendSample8(mode, value < 0 ? s : value, d, m);
      };
      ExpectLoopNear(0, run, model, P(1, 1), P(2, 2), P(3, 3));
    }
  }
}

TEST(InterleavedBlend, OnOpaquePixelsEqualsThePlanarBlendOfEachChannel) {
  StartPixelTables();
  Pixels src = RandomPixels(1);
  Pixels dst = RandomPixels(2);
  // With an opaque destination no coverage is added, so the three colour channels can be blended
  // as separate planes with the source's alpha as their mask.
  for (NativeQuad& pixel : dst) pixel.alpha = 255;
  for (const BlendMode mode : AllModes()) {
    if (!HasPlanarLoop(mode)) continue;
    Pixels expected = dst;
    for (int channel = 0; channel < 3; ++channel) {
      BlendPlaneByMode(kRect, Channel(src, channel), kRowBytes, 4, Channel(expected, channel),
                       kRowBytes, 4, Channel(src, -1), kRowBytes, 4, mode);
    }
    EXPECT_EQ(Blended(src, dst, mode), expected) << static_cast<int>(mode);
  }
}

Triple ColorOf(NativeQuad pixel) { return {pixel.red, pixel.green, pixel.blue}; }

// Blends a whole colour at the given weight. The six modes listed need all three channels at once
// and go to ColorModel; for the others the channels are independent.
Triple BlendColors(BlendMode mode, const Triple& src, Triple dst, int weight) {
  if (IsOneOf(mode, {kHue, kSaturation, kColor, kLuminosity, kSaturate, kDesaturate})) {
    return ColorModel{255, false}.Blend(mode, src, dst, weight);
  }
  for (int i = 0; i < 3; ++i) dst[i] = BlendSample8(mode, src[i], dst[i], weight);
  return dst;
}

// Predicts an unlocked pixel. The early returns come first because the steps below divide by the
// united alpha, which must not be 0; the order also decides which rule wins when both pixels are
// transparent.
NativeQuad ModelPixel(BlendMode mode, NativeQuad src, NativeQuad dst) {
  if (mode == kClear)
    return Quad(dst.red, dst.green, dst.blue, Product(255 - src.alpha, dst.alpha));
  // Behind is let through because over an empty destination it stores the source pixel, colour
  // included, even at alpha 0.
  if (src.alpha == 0 && mode != kBehind) return dst;
  // These two modes ignore the source's colour and act as a screen or a multiply with a fixed
  // gray, at the source's alpha. A transparent destination thus ends up with the gray.
  if (mode == kDodgeShadows) return ModelPixel(kScreen, Quad(128, 128, 128, src.alpha), dst);
  if (mode == kBurnHighlights) return ModelPixel(kMultiply, Quad(127, 127, 127, src.alpha), dst);
  const bool overWhite = IsOneOf(mode, {kBurnShadows, kBurnMidtones, kSaturate, kDesaturate});
  if (dst.alpha == 0 && !overWhite) return src;

  // The union of both coverages: alphas of 85 and 102 have a product of 34 and give 85 + 102 - 34
  // = 153.
  const int alpha = src.alpha + dst.alpha - Product(src.alpha, dst.alpha);
  Triple color = ColorOf(dst);
  if (overWhite || mode == kDodgeMidtones || mode == kDodgeHighlights) {
    const int matte = overWhite ? 255 : 0;
    // The tool works on the colour as seen over the matte. A wholly transparent destination counts
    // as opaque here, or its colour would vanish into the matte.
    for (int& v : color) v = Toward(matte, v, dst.alpha == 0 ? 255 : dst.alpha);
    color = BlendColors(mode, {}, color, src.alpha);
    // Takes the matte out again at the new alpha, not at the old one, since the source has added
    // coverage.
    for (int& v : color) v = Unmatted(v, matte, alpha);
  } else if (mode == kNormal) {
    // Normal needs a single mix, weighted by the source's share of the united alpha.
    color = BlendColors(kNormal, ColorOf(src), color, Share(src.alpha, alpha));
  } else {
    color = BlendColors(mode, ColorOf(src), color, src.alpha);
    // The mode has acted only where the destination was. The part covered by the source alone
    // takes the source's own colour: with alphas of 85 and 102 it is 153 - 102 = 51 of 153, a
    // weight of 85.
    color = BlendColors(kNormal, ColorOf(src), color, Share(alpha - dst.alpha, alpha));
  }
  return Quad(color[0], color[1], color[2], alpha);
}

// Predicts a pixel with a locked alpha: blended as if opaque, then given its old alpha back. Only
// the listed modes skip transparent pixels; the others may change their hidden colour.
NativeQuad ModelLockedPixel(BlendMode mode, NativeQuad src, NativeQuad dst) {
  if (dst.alpha == 0 &&
      IsOneOf(mode, {kNormal, kMultiply, kScreen, kDodgeShadows, kBurnHighlights})) {
    return dst;
  }
  const NativeQuad blended = ModelPixel(mode, src, Quad(dst.red, dst.green, dst.blue, 255));
  return Quad(blended.red, blended.green, blended.blue, dst.alpha);
}

TEST(InterleavedBlend, FollowsTheModelOnTranslucentAndOnLockedPixels) {
  const Pixels src = RandomPixels(1);
  const Pixels dst = RandomPixels(2);
  for (const BlendMode mode : AllModes()) {
    // The result of dissolve depends on the pixel's position, which ModelPixel is not given.
    if (mode == kDissolve) continue;
    const bool acts =
        HasPlanarLoop(mode) || IsOneOf(mode, {kHue, kSaturation, kColor, kLuminosity, kSaturate,
                                              kDesaturate, kClear, kBehind});
    const Pixels free = Blended(src, dst, mode);
    const Pixels locked = Blended(src, dst, mode, true);
    for (size_t i = 0; i < dst.size(); ++i) {
      ASSERT_EQ(free[i], acts ? ModelPixel(mode, src[i], dst[i]) : dst[i])
          << static_cast<int>(mode);
      ASSERT_EQ(locked[i], acts ? ModelLockedPixel(mode, src[i], dst[i]) : dst[i])
          << static_cast<int>(mode);
    }
  }
}

TEST(InterleavedBlend, AColorActsAsATileOfThatColor) {
  StartPixelTables();
  const Pixels dst = RandomPixels(2);
  const NativeQuad color = Quad(200, 30, 140, 90);
  Pixels masked = RandomPixels(1);
  // The mask stops at 254 because at 255 a clear with a colour leaves that colour behind, while a
  // clear with a tile keeps the destination's.
  for (NativeQuad& pixel : masked) pixel = Quad(200, 30, 140, std::min<int>(pixel.alpha, 254));

  for (const BlendMode mode : AllModes()) {
    Pixels painted = dst;
    BlendColorByMode(kRect, color, Channel(masked, -1), kRowBytes, 4, painted.data(), kRowBytes,
                     mode, false);
    EXPECT_EQ(painted, Blended(masked, dst, mode)) << static_cast<int>(mode);

    painted = dst;
    BlendColorByMode(kRect, color, nullptr, 0, 0, painted.data(), kRowBytes, mode, false);
    const bool fullWeight = mode == kDodgeShadows || mode == kBurnHighlights;
    // Without a mask these two modes use their gray's full alpha instead of the colour's 90, so
    // the matching tile is opaque. Its black does not matter, as the gray replaces it.
    const Pixels flat(dst.size(), fullWeight ? Quad(0, 0, 0, 255) : color);
    EXPECT_EQ(painted, Blended(flat, dst, mode)) << static_cast<int>(mode);
  }
}

// Covers the results that depend on whether a mask is given, even one of full weight, and on the
// lock. The one destination pixel starts as 50, 60, 70 with the alpha of the case.
TEST(InterleavedBlend, SomeColorLoopsHaveRulesOfTheirOwn) {
  StartPixelTables();
  constexpr uint8_t kFullMask = 255;
  const struct {
    BlendMode mode;
    const uint8_t* mask;
    bool preserveAlpha;
    int alphaBefore;
    NativeQuad expected;
  } kCases[] = {
      {kNormal, nullptr, false, 9, Quad(1, 2, 3, 255)},
      {kClear, nullptr, false, 9, Quad(1, 2, 3, 0)},
      {kClear, &kFullMask, false, 9, Quad(1, 2, 3, 0)},
      {kClear, &kFullMask, true, 9, Quad(50, 60, 70, 9)},
      {kScreen, nullptr, true, 0, Quad(1, 2, 3, 0)},
      {kScreen, &kFullMask, true, 0, Quad(50, 60, 70, 0)},
      {kDissolve, nullptr, true, 9, Quad(1, 2, 3, 255)},
      {kDissolve, &kFullMask, true, 9, Quad(1, 2, 3, 9)},
  };
  for (const auto& [mode, mask, preserveAlpha, alphaBefore, expected] : kCases) {
    NativeQuad pixel = Quad(50, 60, 70, alphaBefore);
    BlendColorByMode({0, 0, 1, 1}, Quad(1, 2, 3, 255), mask, 0, 0, &pixel, 4, mode, preserveAlpha);
    EXPECT_EQ(pixel, expected) << static_cast<int>(mode);
  }
  // The null destination is rejected before the mode or the rectangle is looked at.
  EXPECT_THROW(BlendColorByMode(kRect, {}, &kFullMask, 0, 0, nullptr, 0, kDarken, false),
               Quellmark::NullPointerException);
}

TEST(Backdrops, TheCheckerboardIsTiedToTheImage) {
  constexpr NativeQuad kLight = Quad(250, 250, 250, 7);
  constexpr NativeQuad kDark = Quad(50, 50, 50, 8);
  constexpr GRect kArea(-1, 1, 2, 3);
  Pixels board(6);
  FillCheckerboard(kArea, board.data(), 12, kLight, kDark, 2);
  // Column -1 belongs to the square left of the origin, so it is dark while columns 0 and 1 are
  // light. Row 2 starts the next row of squares, where the two swap.
  EXPECT_EQ(board, (Pixels{kDark, kLight, kLight, kLight, kDark, kDark}));

  const Pixels row = {Quad(0, 0, 100, 51), Quad(1, 2, 3, 0), Quad(1, 2, 3, 255)};
  Pixels dropped = row;
  CompositeOverCheckerboard({-1, 1, 2, 2}, dropped.data(), 12, kLight, kDark, 2);
  // The first pixel lies on a dark square and has an alpha of 51, a fifth of 255: 50 moves a fifth
  // of the way to 0 and gives 40, and to 100 and gives 60.
  EXPECT_EQ(dropped, (Pixels{Quad(40, 40, 60, 0), kLight, Quad(1, 2, 3, 0)}));
  Pixels kept = row;
  CompositeOverCheckerboardKeepAlpha({-1, 1, 2, 2}, kept.data(), 12, kLight, kDark, 2);
  EXPECT_EQ(kept, (Pixels{Quad(40, 40, 60, 51), Quad(250, 250, 250, 0), row[2]}));
}

TEST(Backdrops, FlatteningAndScalingTreatTheAlphaAsTheySay) {
  const Pixels column = {Quad(0, 0, 100, 51), Quad(1, 2, 3, 0), Quad(1, 2, 3, 255)};
  constexpr NativeQuad kBackdrop = Quad(50, 50, 50, 8);
  const Pixels expected = {Quad(40, 40, 60, 8), kBackdrop, Quad(1, 2, 3, 8)};

  Pixels flattened = column;
  FlattenOntoColor(flattened.data(), 3, 1, kBackdrop);
  EXPECT_EQ(flattened, expected);
  Pixels mixed(3, kBackdrop);
  // The backdrop's pixels already hold the alpha of 8, so leaving it alone gives the same result
  // as flattening.
  BlendColorOnlyPixels({0, 0, 1, 3}, column.data(), 4, mixed.data(), 4);
  EXPECT_EQ(mixed, expected);
  Pixels scaled = column;
  ScaleAlphaBytes({0, 0, 1, 3}, scaled.data(), 4, 100);
  // Only the alpha is scaled, in 255ths: 51 * 100 / 255 = 20, and 255 becomes 100.
  EXPECT_EQ(scaled, (Pixels{Quad(0, 0, 100, 20), column[1], Quad(1, 2, 3, 100)}));
}

}  // namespace
}  // namespace gvf::blend_test
