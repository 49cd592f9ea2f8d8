/*
 * Runs the tone and colour rows on small planes at both sample depths and compares them with
 * results that can be worked out by hand. Most cases begin with settings that must change nothing,
 * such as identity tables or zero amounts, then alter one setting so that a single effect shows.
 * Single pixels are passed as plain variables with a row count of 1, where the row step has no
 * next row to reach. Expected values derive from the full-scale value of the sample type, so one
 * body serves both depths.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;

template <class Sample>
class ToneRows : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(ToneRows, Depths);

template <class Sample>
std::vector<Sample> Identity() {
  // One entry per level including full scale, hence the + 1: 256 entries for 8 bits and 32769 for
  // 16 bits.
  std::vector<Sample> table(SampleTraits<Sample>::kFull + 1);
  std::iota(table.begin(), table.end(), 0);
  return table;
}

TYPED_TEST(ToneRows, ShadowHighlightWithoutAmountsKeepsTheColour) {
  using Sample = TypeParam;
  Random random(40);
  MarginPlane<Sample> red(2, 9, 0), green(2, 9, 0), blue(2, 9, 0), masks(2, 9, 0);
  for (auto* plane : {&red, &green, &blue, &masks}) plane->Randomize(random);
  MarginPlane<Sample> outR(2, 9, 0, 1), outG(2, 9, 0, 1), outB(2, 9, 0, 1);
  const std::vector<Sample> identity = Identity<Sample>();
  std::array<uint8_t, 256> weights;
  // Full weights with zero amounts show that the amounts alone switch the corrections off.
  weights.fill(255);
  ToneMix<Sample> mix{0, weights.data(), identity.data(), 0, weights.data(), identity.data()};
  // One plane serves as both masks. The identity midtone table moves no luminance, so the contrast
  // of 0.5 has nothing to act on and the colour must come back exactly.
  ShadowHighlightRowsRGB<Sample>(red.First(), green.First(), blue.First(), masks.First(),
                                 masks.First(), outR.First(), outG.First(), outB.First(), 2, 9,
                                 red.RowBytes(), masks.RowBytes(), outR.RowBytes(), mix,
                                 identity.data(), 0.5);
  EXPECT_EQ(outR.Band(), red.Band());
  EXPECT_EQ(outG.Band(), green.Band());
  EXPECT_EQ(outB.Band(), blue.Band());

  // A full shadow correction to a constant turns a grey into that constant.
  const Sample lifted = SampleTraits<Sample>::kFull / 4 * 3;
  const std::vector<Sample> constant(identity.size(), lifted);
  // Amount 1 times a weight of 255 replaces the sample entirely: in 8 bits the grey 51 becomes
  // 189. A grey equals its own luminance, so the contrast pull cannot shift it afterwards.
  mix.shadowAmount = 1;
  mix.shadowCorrection = constant.data();
  const Sample grey = SampleTraits<Sample>::kFull / 5;
  Sample r = 0, g = 0, b = 0;
  ShadowHighlightRowsRGB<Sample>(&grey, &grey, &grey, &grey, &grey, &r, &g, &b, 1, 1, 2, 2, 2, mix,
                                 identity.data(), 0.5);
  EXPECT_THAT((std::array{r, g, b}), Each(lifted));
}

TYPED_TEST(ToneRows, LevelsMapRangesAndKeepLuminanceWhenClipping) {
  using Sample = TypeParam;
  constexpr double kFull = SampleTraits<Sample>::kFull;
  std::vector<Sample> ramp = Identity<Sample>();
  std::vector<Sample> out(ramp.size());
  const auto count = static_cast<int32_t>(ramp.size());
  // The ramp holds each level once, so equal input and output ranges are checked over the whole
  // table.
  LinearLevelsRows<Sample>(ramp.data(), out.data(), 1, count, 0, 0, 0, kFull, 0, kFull);
  EXPECT_EQ(out, ramp);
  // A quarter of the range is stretched over all of it, a slope of 4. In 8 bits the input starts
  // at 63.75, so 100 gives 145, 50 is held at 0 and 200 at 255.
  LinearLevelsRows<Sample>(ramp.data(), out.data(), 1, count, 0, 0, kFull / 4, kFull / 2, 0, kFull);
  for (int32_t v = 0; v < count; ++v) {
    const double mapped = (v - kFull / 4) * 4;
    ASSERT_NEAR(out[v], std::clamp(mapped, 0.0, kFull), 1.0) << v;
  }

  // Mapped below black, a grey has a negative luminance: it becomes black, not a division by 0.
  const Sample grey = SampleTraits<Sample>::kFull / 10;
  // Starting from 1 proves that the zeros expected below were written.
  Sample r = 1, g = 1, b = 1;
  // The output range makes this 2 * v - kFull, so the 8-bit grey 25 lands on -205.
  ChannelLevelsRGB<Sample>(&grey, &grey, &grey, &r, &g, &b, 1, 1, 2, 2, {0, 0, 0},
                           {kFull, kFull, kFull}, -kFull, kFull);
  EXPECT_THAT((std::array{r, g, b}), Each(0));
  // Above white the colour keeps its luminance and gives up saturation.
  const Sample bright = SampleTraits<Sample>::kFull / 4 * 3;
  const Sample dark = SampleTraits<Sample>::kFull / 4;
  // Halving the red input range doubles red: 189 becomes 378 in 8 bits, while green and blue stay
  // at 63.
  ChannelLevelsRGB<Sample>(&bright, &dark, &dark, &r, &g, &b, 1, 1, 2, 2, {0, 0, 0},
                           {kFull / 2, kFull, kFull}, 0, kFull);
  EXPECT_EQ(r, SampleTraits<Sample>::kFull);
  // The expectation takes 382 for the 8-bit red rather than 378, since kFull / 4 * 3 is truncated
  // early. The tolerance has to cover that difference as well as rounding.
  EXPECT_NEAR(GrayOfRGB(r, g, b), GrayOfRGB(SampleTraits<Sample>::kFull * 3 / 2, dark, dark), 2);
}

TYPED_TEST(ToneRows, MixesHistogramsAndDifferences) {
  using Sample = TypeParam;
  constexpr Sample kFull = SampleTraits<Sample>::kFull;
  const Sample red[] = {kFull, 0};
  const Sample green[] = {0, kFull / 2};
  const Sample blue[] = {0, 0};
  Sample out[2];
  LumaToMaxMixRows<Sample>(red, green, blue, out, 1, 2, 4, 4, 0);
  EXPECT_THAT(out, ElementsAre(GrayOfRGB(kFull, 0, 0), GrayOfRGB(0, kFull / 2, 0)));
  LumaToMaxMixRows<Sample>(red, green, blue, out, 1, 2, 4, 4, 1);
  EXPECT_THAT(out, ElementsAre(kFull, kFull / 2));

  ToneHistogram counts = {};
  // The counts add up over calls because they are not cleared: red gives one full sample and one
  // 0, green another 0 and a half. The 16-bit full scale, 32768, must still land in bin 255.
  HistogramRows<Sample>(red, 1, 2, 4, counts);
  HistogramRows<Sample>(green, 1, 2, 4, counts);
  EXPECT_EQ(counts[255], 1u);
  EXPECT_EQ(counts[0], 2u);
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), uint64_t{0}), 4u);

  // Equal planes leave X and Y; a difference table of zeros pulls the target onto the reference.
  const Sample lit[] = {kFull / 2, kFull / 3};
  Sample x[] = {kFull / 3, 7}, dx[2], dy[2];
  // The same plane is passed as P and Q, so no sample differs and the low contrast has no effect.
  ContrastToGreyRows<Sample>(lit, x, x, lit, dx, dy, 1, 2, 4, 4, 0.3);
  EXPECT_THAT(dx, ElementsAre(kFull / 3, 7));
  const std::vector<Sample> zeros(kFull + 1, 0);
  const std::vector<Sample> identity = Identity<Sample>();
  std::array<uint8_t, 256> weights;
  weights.fill(255);
  Sample target[] = {kFull / 2, 3};
  const Sample reference[] = {kFull / 4, 9};
  ToneMix<Sample> none{0, weights.data(), zeros.data(), 0, weights.data(), zeros.data()};
  ToneDifferenceRows<Sample>(reference, red, red, target, 1, 2, 4, 4, 4, none);
  EXPECT_THAT(target, ElementsAre(kFull / 2, 3));
  // In 8 bits the first target lies 64 above its reference and the second 6 below. Both
  // differences look up 0, which leaves the references 63 and 9.
  ToneMix<Sample> full{1, weights.data(), zeros.data(), 0, weights.data(), identity.data()};
  ToneDifferenceRows<Sample>(reference, red, red, target, 1, 2, 4, 4, 4, full);
  EXPECT_THAT(target, ElementsAre(kFull / 4, 9));
}

TEST(ToneRows, TablesAndRangesOfEightBits) {
  std::array<uint8_t, 256> identity;
  std::iota(identity.begin(), identity.end(), 0);
  const uint8_t source[] = {255, 128, 0};
  uint8_t product[3], looked[3];
  // The product is scaled back by 255: 128 * 128 / 255 is 64.25, stored as 64.
  TableMaskRows<uint8_t>(source, product, looked, 1, 3, 3, 3, 3, identity.data());
  EXPECT_THAT(looked, ElementsAre(255, 128, 0));
  EXPECT_THAT(product, ElementsAre(255, 64, 0));

  const uint8_t a[] = {100, 105, 120};
  const uint8_t n[] = {50, 50, 50};
  uint8_t sum[] = {0, 0, 7};
  // The equal planes n / n give weight 1, so only nearness counts. At 105 it is 1 - 5 / 10, and
  // half of 255 rounds to 128.
  RangeWeightedAddRows<uint8_t>(a, n, n, sum, 1, 3, 3, 3, 3, 3, 100, 10);
  EXPECT_EQ(sum[0], 255);  // Full weight at the target.
  EXPECT_EQ(sum[1], 128);  // Half way to the tolerance.
  EXPECT_EQ(sum[2], 7);    // Beyond it.
}

}  // namespace
}  // namespace gvf
