/*
 * Checks the float tone curves against short lists of hand-computed results, including negative,
 * zero and NaN samples. Sample curves run through a helper that feeds them a gapped column;
 * luminance curves get whole pixels or planes directly. The weights 0.5, 0.375 and 0.125 are exact
 * in binary, which keeps the expected values simple.
 */
#include "pixels/neighborhood/toning/tone_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gvf::neighborhood {
namespace {

using Floats = std::vector<float>;

// NaN matches NaN here, which plain float equality would refuse.
auto Are(const Floats& expected) {
  return testing::Pointwise(testing::NanSensitiveFloatEq(), expected);
}

// Runs `row` from a column of samples that has gaps between them into one that has none.
template <class Row, class... Parameters>
Floats Mapped(Row row, const Floats& samples, Parameters&&... parameters) {
  Floats source;
  // Each sample is followed by a 99, so a wrong source step shows up in the result.
  for (const float sample : samples) source.insert(source.end(), {sample, 99});
  Floats result(samples.size());
  // The parameters are passed on as lvalues, which lets LogLuminanceRow update the caller's
  // minimum and maximum.
  row(source.data(), result.data(), samples.size(), 1, 8, 4, parameters...);
  return result;
}

TEST(ToneRows, MapSampleBySample) {
  const Floats samples = {-2, 0, 1, 3, NAN};
  EXPECT_THAT(Mapped(ToneCompressRow, samples), Are({0, 0, 0.5, 0.75, NAN}));
  EXPECT_THAT(Mapped(TonePowerRow, samples, 2, 2), Are({0, 0, 4, 36, NAN}));
  // -2 maps to -3 and then, with its sign kept, to -9; 3 maps to 7 and then 49.
  EXPECT_THAT(Mapped(LevelsGammaRow, samples, 2, 1, 2), Are({-9, 1, 9, 49, NAN}));
  EXPECT_THAT(Mapped(LevelsGammaRow, samples, 1, 1, 1), Are({-1, 1, 2, 4, NAN}));
  EXPECT_THAT(Mapped(LevelsGammaRow, samples, 1, 0, 1), Are(samples));

  // Starting at -5, below all the logarithms, the minimum must stay while the maximum rises to ln
  // 4.
  float minimum = -5;
  float maximum = -5;
  EXPECT_THAT(Mapped(LogLuminanceRow, samples, minimum, maximum, 1),
              Are({0, 0, std::log(2.0f), std::log(4.0f), NAN}));
  EXPECT_THAT((Floats{minimum, maximum}), Are({-5, std::log(4.0f)}));
}

TEST(ToneRows, LuminanceCurvesKeepTheRatiosAndBlackenWhatIsNotLit) {
  // With these weights the luminances are 3, 0, -1 and NaN.
  const Floats pixels = {7, 4, 2, 2, 8, 0, 0, 0, 9, -4, 2, 2, 6, 1, NAN, 1};
  Floats out(pixels.size());
  // The first pixel has luminance 2 + 0.75 + 0.25 = 3, so its channels are scaled by 1 / 4.
  ToneCompressLuminanceRow(pixels.data(), out.data(), 2, 2, 32, 32, 0.5, 0.375, 0.125);
  EXPECT_THAT(out, Are({7, 1, 0.5, 0.5, 8, 0, 0, 0, 9, 0, 0, 0, 6, NAN, NAN, NAN}));
  TonePowerLuminanceRow(pixels.data(), out.data(), 2, 2, 32, 32, 0.5, 0.375, 0.125, 2, 2);
  EXPECT_THAT(out, Are({7, 48, 24, 24, 8, 0, 0, 0, 9, 0, 0, 0, 6, NAN, NAN, NAN}));
}

TEST(ToneRows, WorkOnPlanes) {
  // Two rows of one pixel, each row holding the three planes side by side.
  const Floats source = {4, 2, 2, -4, 2, 2};
  Floats planes = source;
  // Each plane starts one float after the last, and the shared step of 12 bytes skips all three.
  CompressLuminancePlanar(&planes[0], &planes[1], &planes[2], 2, 1, 12, 0.5, 0.375, 0.125);
  EXPECT_THAT(planes, Are({1, 0.5, 0.5, 0, 0, 0}));
  planes = source;
  PowerLuminancePlanar(&planes[0], &planes[1], &planes[2], 2, 1, 12, 0.5, 0.375, 0.125, 2, 2);
  EXPECT_THAT(planes, Are({48, 24, 24, 0, 0, 0}));

  Floats luminance(2);
  LuminancePlaneRow(&source[0], &source[1], &source[2], luminance.data(), 2, 1, 12, 4, 0.5, 0.375,
                    0.125);
  EXPECT_THAT(luminance, Are({3, 0}));
}

}  // namespace
}  // namespace gvf::neighborhood
