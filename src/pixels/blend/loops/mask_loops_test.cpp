/*
 * Tests the mask loops of the table, mostly by comparing them with formulas on single samples.
 * Dissolving has no such formula here, so it is judged by its properties: how many pixels are
 * taken, that pieces agree with the whole, and that empty and full masks survive. ExpectStrided
 * covers the loops with column steps, giving source and destination different ones so that a
 * mix-up would show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"
#include "tests/support/pixel_tables.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

TEST(MaskLoops, DissolvingInPiecesGivesThePatternOfTheWhole) {
  StartPixelTables();
  constexpr int kSide = 64;
  // The origins reach both ends of the int32_t range. From INT32_MAX - 64, the last column is
  // INT32_MAX - 64 + 1 + 63, exactly INT32_MAX, so the sums made in the test itself do not
  // overflow.
  for (const int32_t origin : {0, -20, INT32_MAX - kSide, INT32_MIN}) {
    std::vector<uint8_t> whole(kSide * kSide, 64);
    loops.dissolveMask8(whole.data(), origin, origin + 1, kSide, kSide, kSide);
    const auto taken = std::count(whole.begin(), whole.end(), 255);
    // A level of 64 is about a quarter of 255, so some 1024 of the 4096 pixels should be taken;
    // the tolerance allows for an uneven pattern.
    EXPECT_NEAR(taken, whole.size() / 4, 150);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 0) + taken, whole.size());

    // The same mask at 16 bits, dissolved in eight pieces of 32 rows by 16 columns. Each piece
    // passes its own origin but the row bytes of the whole, 2 * 64.
    std::vector<uint16_t> pieces(kSide * kSide, Widen8To16Sample(64));
    for (const int top : {0, 32}) {
      for (const int left : {0, 16, 32, 48}) {
        loops.dissolveMask16(&pieces[top * kSide + left], origin + top, origin + 1 + left, 32, 16,
                             2 * kSide);
      }
    }
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(pieces[i], Widen8To16Sample(whole[i])) << i;
  }
}

TEST(MaskLoops, DissolvingKeepsEmptyAndFullMasks) {
  StartPixelTables();
  for (const uint8_t level : {0, 255}) {
    std::vector<uint8_t> mask(10000, level);
    loops.dissolveMask8(mask.data(), 0, 0, 100, 100, 100);
    EXPECT_EQ(mask, std::vector<uint8_t>(10000, level));
  }
}

template <class T>
void ExpectMaskProduct(MultiplyMasksLoop<T> loop) {
  // The bits of flags stand for invertA, invertB and invertOut, so the eight rounds cover every
  // combination.
  for (int flags = 0; flags < 8; ++flags) {
    const auto model = [flags](double a, double b, T& out) {
      const double exact =
          (flags & 1 ? kFull<T> - a : a) * (flags & 2 ? kFull<T> - b : b) / kFull<T>;
      // Integer products are rounded before the output is inverted, in the order MultiplyMasks
      // uses; the other order can differ where a product ends in a half.
      const double product = std::is_same_v<T, float> ? exact : Nearest(exact);
      out = flags & 4 ? kFull<T> - product : product;
    };
    ExpectDirectLoop<T, T, T>(loop, model, flags & 1, flags & 2, flags & 4);
  }
}

TEST(MaskLoops, ProductsInvertWhatTheyAreToldTo) {
  ExpectMaskProduct<uint8_t>(loops.multiplyMasks8);
  ExpectMaskProduct<uint16_t>(loops.multiplyMasks16);
  ExpectMaskProduct<float>(loops.multiplyMasksFloat);
}

template <class T>
void ExpectCombinations(CombineLoop<T> intersect, FillWhereZeroLoop<T> fill,
                        MaskedLoop<T, uint8_t> lerp) {
  constexpr int kTop = kFull<T>;
  ExpectDirectLoop<T, T, T>(intersect, [](int a, int b, T& out) {
    // The pair holds references to a and b, which is sound because both are parameters that live
    // as long as the lambda's call.
    const auto [low, high] = std::minmax(a, b);
    out = low - Product(low - Product(a, b, kTop), high - low, kTop);
  });
  // The last 99 is handed on to the loop as its fill value and has to equal the one in the
  // formula.
  ExpectDirectLoop<T, T>(
      fill, [](T s, T& d) { d = s == 0 ? 99 : d; }, 99);
  // The mask tells how much of d is kept, so the step toward s is its complement. It is on the 255
  // scale at both depths.
  ExpectDirectLoop<T, T, uint8_t>(lerp, [](int s, T& d, int m) { d = Toward(d, s, 255 - m); });
}

TEST(MaskLoops, IntersectionsFillsAndMixesFollowTheirFormulas) {
  ExpectCombinations<uint8_t>(loops.softIntersect8, loops.fillWhereZero8, loops.mixTowardSource8);
  ExpectCombinations<uint16_t>(loops.softIntersect16, loops.fillWhereZero16, loops.maskedLerp16);
  ExpectDirectLoop<uint8_t, uint8_t>(loops.setOpaqueWhereZero8,
                                     [](int s, uint8_t& d) { d = s == 0 ? 255 : d; });

  // The NaNs sit where the mask gives them no weight, and would fail the comparison if they got
  // through, as NaN equals nothing. The third pixel mixes: 1 + (2 - 1) * 51 / 255 = 1.2. With a
  // single row, the row bytes can be 0.
  const float src[] = {0.25f, NAN, 1};
  float dst[] = {NAN, 0.5f, 2};
  const uint8_t keep[] = {0, 255, 51};
  loops.maskedLerpFloat(src, dst, keep, 1, 3, 0, 0, 0);
  EXPECT_EQ((std::array{dst[0], dst[1], dst[2]}), (std::array{0.25f, 0.5f, 1.2f}));
}

template <class T, class Loop, class Formula, class... Extras>
void ExpectStrided(Loop loop, Formula formula, Extras... extras) {
  const auto run = [&](TestPlane<uint8_t>& src, TestPlane<T>& dst) {
    // The column steps 2 and 3 must match the last arguments of the two TestPlanes below.
    loop(src.First(), dst.First(), kRows, kCols, src.RowStep(), dst.RowStep(), 2, 3, extras...);
  };
  ExpectLoopNear(
      0, run, [&](int s, T& d) { d = formula(s, d); }, TestPlane<uint8_t>(1, 1, 2),
      TestPlane<T>(2, -5, 3));
}

TEST(MaskLoops, StridedLoopsCountTheirStepsInSamples) {
  const auto product = [](int s, int d) { return Product(s, d); };
  ExpectStrided<uint8_t>(loops.scaleMaskByPlaneStrided8, product);
  ExpectStrided<uint16_t>(loops.scaleMask16ByPlaneStrided8, product);
  ExpectStrided<float>(loops.multiplyPlaneFloatByMask8,
                       [](int s, double d) { return s * d / 255; });
  ExpectStrided<uint8_t>(loops.multiplyMaskStrided8, product, false);
  ExpectStrided<uint8_t>(
      loops.multiplyMaskStrided8, [](int s, int d) { return Product(255 - s, d); }, true);

  // These loops take the mask first and change the colour in place; the three differ only in the
  // matte they remove, 0, 128 or 255.
  ExpectStrided<uint8_t>(loops.divideByMask8, [](int m, int d) { return Unmatted(d, 0, m); });
  ExpectStrided<uint8_t>(loops.divideByMaskGray8, [](int m, int d) { return Unmatted(d, 128, m); });
  ExpectStrided<uint8_t>(loops.divideByMaskWhite8,
                         [](int m, int d) { return Unmatted(d, 255, m); });
}

}  // namespace
}  // namespace gvf::blend_test
