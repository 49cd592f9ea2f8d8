/*
 * Tests matting in both directions at all three depths. Whole planes are compared with formulas
 * through ExpectDirectLoop, while the loops that work on a row of pixels get short literal rows
 * whose results can be worked out by hand. The Matted helpers take their pixels by value, so a
 * loop that works in place changes a copy, which is then returned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

template <class T>
void ExpectMatte(int matte, MatteLoop<T> premultiply, MatteLoop<T> unpremultiply) {
  constexpr int kTop = kFull<T>;
  SCOPED_TRACE(matte);
  // The two forms part at halves. At 16 bits, 32767 under 16384 is half a step from white: the
  // distance rounds up to 1 and gives 32767, where rounding the colour itself upward would give
  // 32768.
  ExpectDirectLoop<T, T, T>(premultiply, [matte](int color, T& out, int coverage) {
    // Over white it is the distance from white whose halves round up.
    out = matte == kTop ? kTop - Product(kTop - color, coverage, kTop)
                        : Toward(matte, color, coverage, kTop);
  });
  ExpectDirectLoop<T, T, T>(unpremultiply, [matte](int color, T& out, int coverage) {
    out = Unmatted(color, matte, coverage, kTop);
  });
}

TEST(MatteLoops, PlanesGoOntoAndComeOffEachMatte) {
  ExpectMatte<uint8_t>(0, loops.premultiplyBlack8, loops.unpremultiplyBlack8);
  ExpectMatte<uint8_t>(128, loops.premultiplyGray8, loops.unpremultiplyGray8);
  ExpectMatte<uint8_t>(255, loops.premultiplyWhite8, loops.unpremultiplyWhite8);
  ExpectMatte<uint16_t>(0, loops.premultiplyBlack16, loops.unpremultiplyBlack16);
  // Full is 32768 at 16 bits, so the gray matte is 16384 and white is 32768 itself.
  ExpectMatte<uint16_t>(16384, loops.premultiplyGray16, loops.unpremultiplyGray16);
  ExpectMatte<uint16_t>(32768, loops.premultiplyWhite16, loops.unpremultiplyWhite16);
  ExpectDirectLoop<float, float, float>(loops.premultiplyBlackFloat,
                                        [](float x, float& out, float y) { out = x * y; });
  // The source divides the destination, not the reverse.
  ExpectDirectLoop<uint8_t, uint8_t>(loops.dividePlanes8,
                                     [](int s, uint8_t& d) { d = Share(d, s); });
}

template <class T>
std::vector<T> Matted(MattePixelsLoop<T> loop, std::vector<T> pixels) {
  loop(pixels.data(), pixels.size() / 4);
  return pixels;
}

// The pixel count comes from the transparency, so pixels must hold that many times the loop's
// channel count.
template <class T>
std::vector<T> Matted(MatteRowLoop<T> loop, std::vector<T> pixels,
                      const std::vector<T>& transparency) {
  loop(pixels.data(), transparency.data(), transparency.size());
  return pixels;
}

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;
using Floats = std::vector<float>;

TEST(MatteLoops, PixelsGoOverWhiteAndKeepOnlyAFullTransparencySample) {
  // Under 128, the sample 100 is 155 from white, keeps 78 of that and becomes 177. The second
  // pixel has transparency 0 and turns white; the third is full and stays whole, its first sample
  // included.
  EXPECT_EQ(Matted(loops.matteWhiteXRGB8, {128, 0, 100, 255, 0, 10, 20, 30, 255, 1, 2, 3}),
            (Bytes{0, 127, 177, 255, 0, 255, 255, 255, 255, 1, 2, 3}));
  EXPECT_EQ(Matted(loops.matteWhiteXRGB16, {16384, 0, 32767, 100, 32768, 1, 2, 3}),
            (Words{0, 16384, 32767, 16434, 32768, 1, 2, 3}));
  // The 2 becomes 1.5, so floats are not clamped. NaN under 0 turns into 1, and 1e-20 survives
  // only because full transparency bypasses the formula, where 1 - (1 - 1e-20) would give 0.
  EXPECT_EQ(Matted(loops.matteWhiteXRGBFloat, {0.5, 0, 0.5, 2, 0, NAN, 0, 0, 1, 1e-20f, 0, 0}),
            (Floats{0, 0.5, 0.75, 1.5, 0, 1, 1, 1, 1, 1e-20f, 0, 0}));
  EXPECT_EQ(Matted(loops.matteWhiteXLab8, {0, 9, 9, 9, 51, 0, 28, 228}),
            (Bytes{0, 255, 128, 128, 0, 204, 108, 148}));
  // One step either side of neutral, half the distance rounds up to 1 again, so 16383 and 16385
  // both stay put.
  EXPECT_EQ(Matted(loops.matteWhiteXLab16, {16384, 0, 0, 0, 16384, 0, 16383, 16385}),
            (Words{0, 16384, 8192, 8192, 0, 16384, 16383, 16385}));
}

TEST(MatteLoops, RowsGoOverWhiteByASeparateTransparency) {
  // 51 is a fifth of 255: 5 lies 250 from white, keeps 50 and becomes 205.
  EXPECT_EQ(Matted(loops.matteWhiteQuad8, {0, 5, 155, 255, 1, 2, 3, 4}, {51, 0}),
            (Bytes{204, 205, 235, 255, 255, 255, 255, 255}));
  EXPECT_EQ(Matted(loops.matteWhiteQuad16, {1, 2, 3, 4, 0, 2, 4, 6}, {32768, 16384}),
            (Words{1, 2, 3, 4, 16384, 16385, 16386, 16387}));
  EXPECT_EQ(Matted(loops.matteWhitePlane8, {0, 0, 0}, {0, 55, 255}), (Bytes{255, 200, 0}));
  // Black ends at full minus its transparency, 32768 - 768 = 32000.
  EXPECT_EQ(Matted(loops.matteWhitePlane16, {0, 0}, {0, 768}), (Words{32768, 32000}));
  EXPECT_EQ(Matted(loops.matteWhitePlaneFloat, {0, 0.5}, {0, 0.5}), (Floats{1, 0.75}));
}

TEST(MatteLoops, InterleavedRowsTakeOneThreeOrFourChannels) {
  constexpr int kCount = 40;
  Random random;
  // Five samples per pixel, enough for the largest channel count tried.
  const Bytes src = random.Bytes(5 * kCount);
  const Bytes transparency = random.Bytes(kCount);
  const std::pair<int, MatteIntoRowLoop> kMattes[] = {{0, loops.matteBlackInterleaved8},
                                                      {128, loops.matteGrayInterleaved8},
                                                      {255, loops.matteWhiteInterleaved8}};
  for (const auto& [matte, loop] : kMattes) {
    for (int channels = 0; channels <= 5; ++channels) {
      Bytes dst(src.size(), 7);
      Bytes expected = dst;
      // For 2 and 5 channels the expected bytes stay at 7, as the loop must refuse them. With 0
      // channels the bound is 0, so the body and its division by channels are not reached.
      for (int i = 0; channels != 2 && channels != 5 && i < kCount * channels; ++i) {
        // One formula serves white too, since a product divided by 255, an odd number, cannot end
        // in a half.
        expected[i] = Toward(matte, src[i], transparency[i / channels]);
      }
      loop(src.data(), dst.data(), transparency.data(), channels, kCount);
      EXPECT_EQ(dst, expected) << "matte " << matte << ", " << channels << " channels";
    }
  }
}

}  // namespace
}  // namespace gvf::blend_test
