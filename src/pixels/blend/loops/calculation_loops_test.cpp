/*
 * Runs the calculation loops of kBlendLoops against models written in ordinary arithmetic, or
 * against literal results where the rounding is the point. ExpectDirectLoop gets a loop, a model
 * of one pixel and then the loop's own extra arguments. Models that leave the pixel alone express
 * the parameters for which a loop must do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

// The comparison with `invert` folds both cases into one: without inversion a sample below the
// level gives 0, with it the full value.
template <class T>
void ExpectThreshold(ThresholdLoop<T> loop) {
  for (const T level : {T{0}, SampleTraits<T>::kHalf, SampleTraits<T>::kFull}) {
    for (const bool invert : {false, true}) {
      ExpectDirectLoop<T, T>(
          loop, [=](T s, T& d) { d = (s < level) == invert ? kFull<T> : 0; }, level, invert);
    }
  }
}

TEST(CalculationLoops, ThresholdsCountTheLevelAsWhite) {
  ExpectThreshold<uint8_t>(loops.threshold8);
  ExpectThreshold<uint16_t>(loops.threshold16);
  ExpectThreshold<float>(loops.thresholdFloat);

  // NaN is not less than the level, so it has to come out as white.
  float value = NAN;
  loops.thresholdFloat(&value, &value, 1, 1, 0, 0, 0.5f, false);
  EXPECT_EQ(value, 1);
}

// `sign` is 1 for the sum and -1 for dst minus src. The model's integer division drops the
// fraction toward zero, and the loops must too: a difference of -1 at scale 2000 is 0, so offset
// 128 gives 128 and not 127.
template <class T>
void ExpectScaled(ScaledArithmeticLoop<T> loop, int sign) {
  for (const int scale : {0, 333, 1000, 2000, 65535}) {
    for (const int offset : {0, 128, -255}) {
      const auto model = [=](int s, T& d) {
        if (scale != 0) d = std::clamp<int>((d + sign * s) * 1000 / scale + offset, 0, kFull<T>);
      };
      ExpectDirectLoop<T, T>(loop, model, scale, offset);
    }
  }
}

TEST(CalculationLoops, SumsAndDifferencesAreScaledOffsetAndPinned) {
  ExpectScaled<uint8_t>(loops.addPlanesScaled8, 1);
  ExpectScaled<uint8_t>(loops.subtractPlanesScaled8, -1);
  ExpectScaled<uint16_t>(loops.subtractPlanesScaled16, -1);

  ExpectDirectLoop<uint8_t, uint8_t>(loops.xorPlanes8, [](int s, uint8_t& d) { d ^= s; });
  // The constants are three times the full value: 765 for 8 bits and 98304 for 16.
  ExpectDirectLoop<uint8_t, uint8_t>(
      loops.steepSumClamp8, [](int s, uint8_t& d) { d = std::clamp(4 * d + 3 * s - 765, 0, 255); });
  ExpectDirectLoop<uint16_t, uint16_t>(loops.steepSumClamp16, [](int s, uint16_t& d) {
    d = std::clamp(4 * d + 3 * s - 98304, 0, 32768);
  });
}

TEST(CalculationLoops, PosterizingNeedsTwoLevels) {
  using Row = std::array<uint16_t, 6>;
  // The inner values sit on both sides of one third and two thirds of 32768, where the results for
  // 3 levels change. The loop runs in place, so for 0 and 1 levels the row must come back
  // untouched.
  const Row values = {0, 10922, 10923, 21845, 21846, 32768};
  const std::pair<uint16_t, Row> kCases[] = {
      {0, values},
      {1, values},
      {2, {0, 0, 0, 32768, 32768, 32768}},
      {3, {0, 0, 16384, 16384, 32768, 32768}},
      {4, {0, 10922, 10922, 21845, 21845, 32768}},
  };
  for (const auto& [levels, expected] : kCases) {
    Row row = values;
    loops.posterize16(row.data(), row.data(), 1, 6, 0, 0, levels);
    EXPECT_EQ(row, expected) << levels;
  }
}

// The rows are 10 bytes apart, or five samples, for one pixel of four; the 7 is padding that must
// survive. The factors are a half, a quarter and one for channels 1 to 3, and channel 0 keeps its
// value.
TEST(CalculationLoops, EachColorChannelHasItsOwnFactor) {
  using Pixels = std::array<uint16_t, 9>;
  Pixels pixels = {400, 400, 400, 400, 7, 800, 800, 800, 800};
  loops.scaleChannels16(pixels.data(), 2, 1, 10, 8192 << 16 | 16384, 32768);
  EXPECT_EQ(pixels, (Pixels{400, 200, 100, 400, 7, 800, 400, 200, 800}));
}

// Each output needs the old value of another plane, so a loop that stored one result before
// reading all its inputs would fail here. The model copies its results into a tuple first for the
// same reason.
TEST(CalculationLoops, AMatrixTransformsPlanesInPlace) {
  const float matrix[] = {0, 1, 0, 0, 0, 2, 1, 10, 100};
  const auto run = [&](auto& a, auto& b, auto& c) {
    loops.transformThreeFloat(a.First(), b.First(), c.First(), a.First(), b.First(), c.First(),
                              kRows, kCols, a.RowBytes(), a.RowBytes(), matrix);
  };
  const auto model = [](float& a, float& b, float& c) {
    std::tie(a, b, c) = std::tuple(b, 2 * c, a + 10.0 * b + 100.0 * c);
  };
  using P = TestPlane<float>;
  ExpectLoopNear(0, run, model, P(1, 1), P(2, 1), P(3, 1));
}

}  // namespace
}  // namespace gvf::blend_test
