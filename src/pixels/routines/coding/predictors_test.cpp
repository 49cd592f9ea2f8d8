/*
 * Checks each predictor against known encoded values, and that decoding restores the input
 * exactly.
 */
#include "pixels/routines/coding/predictors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/random.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

// Two rows of two pixels with two channels each: 19 less 20 wraps to 65535, and the second row
// starts afresh from its own first pixel.
TEST(Predictors, DifferenceEachChannelWithinItsRow) {
  std::array<uint16_t, 8> samples = {10, 20, 12, 19, 5, 5, 5, 6};
  DifferenceRows16(samples.data(), 2, 2, 2);
  EXPECT_THAT(samples, ElementsAre(10, 20, 2, 65535, 5, 5, 0, 1));
  AccumulateRows16(samples.data(), 2, 2, 2);
  EXPECT_THAT(samples, ElementsAre(10, 20, 12, 19, 5, 5, 5, 6));
}

TEST(Predictors, FloatsBecomeBytePlanesAndComeBack) {
  std::array<uint8_t, 8> row = {40, 20, 10, 1, 45, 24, 13, 3};
  std::vector<uint8_t> scratch(7 * 3 * 5);
  FloatPredictorEncodeRows(row.data(), 1, 2, 1, 4, scratch.data());
  // The last byte of each float goes first, giving 1, 3, 10, 13, 20, 24, 40, 45; then each byte
  // has the one before it subtracted.
  EXPECT_THAT(row, ElementsAre(1, 2, 7, 3, 7, 4, 16, 5));

  Random random;
  for (int sampleBytes = 2; sampleBytes <= 5; ++sampleBytes) {
    const std::vector<uint8_t> original = random.Bytes(4 * 7 * 3 * sampleBytes);
    std::vector<uint8_t> buffer = original;
    FloatPredictorEncodeRows(buffer.data(), 4, 7, 3, sampleBytes, scratch.data());
    FloatPredictorDecodeRows(buffer.data(), 4, 7, 3, sampleBytes, scratch.data());
    EXPECT_EQ(buffer, original);
  }
}

}  // namespace
}  // namespace gvf::routines
