/*
 * Runs the reduction and point-sampling routines on random planes and compares the results with
 * plain formulas worked out sample by sample. Small hand-made inputs cover masks, partial blocks,
 * zero steps and bit offsets. In the bitmaps a set bit is black and a clear one white. Full scale
 * is 255 for bytes and 32768 for 16-bit samples.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/routines/routine_table.h"
#include "pixels/routines/scaling/scale_ladder.h"
#include "tests/support/padded_plane.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

// The phases shift the block grid: with phase 1 the first block holds only row or column 0. Three
// rows make two blocks either way, rows 0-1 and 2 with phase 0, row 0 and rows 1-2 with phase 1.
template <class From, class To>
void CheckHalving() {
  Random random;
  for (int trial = 0; trial < 100; ++trial) {
    const int rowPhase = trial % 2, colPhase = trial / 2 % 2, rows = random.Int(1, 5);
    const PaddedPlane<From> src(random, rows, random.Int(1, 7), trial % 3 + 1);
    PaddedPlane<To> dst(random, (rows + rowPhase + 1) / 2, (src.cols + colPhase + 1) / 2, 2);
    const auto expected = dst.With([&](int blockY, int blockX) {
      double sum = 0, count = 0;
      src.ForEach([&](int y, int x) {
        if ((y + rowPhase) / 2 != blockY || (x + colPhase) / 2 != blockX) return;
        sum += src(y, x);
        ++count;
      });
      // Only samples that lie in the plane are counted, so an edge block of one sample takes that
      // sample's value, rescaled from the full value of From to that of To.
      const double mean = sum * SampleTraits<To>::kFull / (count * SampleTraits<From>::kFull);
      return std::is_same_v<To, float> ? mean : std::round(mean);
    });
    ReduceHalf<From, To>(src.Source(), dst.Target(), rowPhase, colPhase);
    ASSERT_EQ(dst, expected);
  }
}

TEST(HalfReduction, AveragesWhatEachBlockHolds) {
  CheckHalving<uint8_t, uint8_t>();
  CheckHalving<uint8_t, uint16_t>();
  CheckHalving<uint8_t, float>();
  CheckHalving<uint16_t, uint8_t>();
  CheckHalving<uint16_t, uint16_t>();
  CheckHalving<float, float>();

  const uint8_t white = 255;
  std::array<uint16_t, 3> filled{};
  // The single white byte fills both target columns. Their step of 4 bytes skips the middle word,
  // which stays 0.
  ReduceHalf8To16({&white, 1, 0, 1, 0}, {filled.data(), 1, 0, 2, 4}, 0, 0);
  EXPECT_THAT(filled, ElementsAre(32768, 0, 32768));
}

// The expected values average the selected samples of each row first, then the rows that have any.
// For bits 7 that is (41 + 7.5) / 2 = 24.25, so 24, where a flat mean would give 19. With nothing
// selected the result is the mean of all four, 64.
TEST(HalfReduction, LeavesOutMaskedSamples) {
  const uint8_t block[] = {200, 41, 13, 2};
  const int expected[16] = {64, 2, 13, 8, 41, 22, 27, 24, 200, 101, 107, 104, 121, 61, 67, 64};
  for (int bits = 0; bits < 16; ++bits) {
    const std::array<uint8_t, 4> mask = {uint8_t(bits & 8), uint8_t(bits & 4), uint8_t(bits & 2),
                                         uint8_t(bits & 1)};
    uint8_t result;
    ReduceHalfMasked8({block, 2, 2, 2, 1}, {mask.data(), 2, 2, 2, 1}, {&result, 1, 1, 1, 1}, 0, 0);
    EXPECT_EQ(result, expected[bits]) << bits;
  }
}

TEST(BlockReduction, BitmapsBecomeTheirShareOfWhite) {
  const uint8_t bits[] = {0x0F, 0xBF, 0x0F, 0xFF, 0x00, 0x3F, 0x00, 0x3F, 0x08, 0xFF};
  std::array<uint8_t, 4> gray;
  ReduceBitmap4To8({bits, 5, 2, 6, 1, 4}, {gray.data(), 2, 2, 2, 1});
  // The first block has 8 of 16 bits clear, and 127.5 rounds to 128. Blocks at the edges divide by
  // the bits they hold: 5 clear of 8 give 159, 3 of 4 give 191.
  EXPECT_THAT(gray, ElementsAre(128, 159, 191, 0));
  ReduceBitmapToGray8(bits, gray.data(), 2, 2, 6, 2, 2, 2);
  EXPECT_THAT(gray, ElementsAre(0, 64, 255, 255));
  // Steps of 0 read the same set bit throughout. The fourth byte keeps its 255 from the call
  // before.
  ReduceBitmap4To8({bits + 1, 5, 0, 6, 0, 4}, {gray.data(), 1, 0, 3, 1});
  EXPECT_THAT(gray, ElementsAre(0, 0, 0, 255));
}

TEST(BlockReduction, MatchesTheMeansOfTheBlocks) {
  Random random;
  for (const int n : {1, 2, 3, 4, 16}) {
    const PaddedPlane<uint8_t> src(random, 2 * n, 3 * n, 2), weights(random, 2 * n, 3 * n);
    PaddedPlane<uint8_t> bytes(random, 2, 3), weightedBytes = bytes;
    PaddedPlane<uint16_t> words(random, 2, 3, 3), weightedWords = words;
    PaddedPlane<float> weightedFloats(random, 2, 3);
    ReduceBlocks8(src.Source(), bytes.Target(), n);
    ReduceBlocks8To16(src.Source(), words.Target(), n);
    ReduceBlocksWeighted8(src.Source(), weights.Source(), weightedBytes.Target(), n);
    ReduceBlocksWeighted8To16(src.Source(), weights.Source(), weightedWords.Target(), n);
    ReduceBlocksWeighted8ToFloat(src.Source(), weights.Source(), weightedFloats.Target(), n);
    bytes.ForEach([&](int y, int x) {
      double sum = 0, weighted = 0, weight = 0;
      for (int i = 0; i < n * n; ++i) {
        const int v = y * n + i / n, h = x * n + i % n;
        sum += src(v, h);
        weighted += src(v, h) * weights(v, h);
        weight += weights(v, h);
      }
      const double steps = n == 4 ? 256 : 16;
      EXPECT_EQ(bytes(y, x), std::lround(sum / (n * n)));
      EXPECT_EQ(words(y, x), std::lround(sum * 32768 / (255 * n * n)));
      EXPECT_EQ(weightedBytes(y, x), std::lround(weighted / weight));
      // The 16-bit mean is first rounded to sixteenths of a byte level, or to 1/256 when n is 4. A
      // mean of 100.3 becomes 1605 sixteenths and then 12890, not the 12889 of a direct
      // conversion.
      EXPECT_EQ(weightedWords(y, x),
                std::lround(std::round(steps * weighted / weight) * 32768 / (255 * steps)));
      EXPECT_FLOAT_EQ(weightedFloats(y, x), weighted / weight / 255);
    });
  }
}

TEST(BlockReduction, WeighsColorsByOpacity) {
  // Two blocks, with one opaque pixel and one all but transparent.
  uint8_t pixels[5][9][4] = {};
  std::ranges::copy(std::array{255, 10, 20, 30}, pixels[1][2]);
  std::ranges::copy(std::array{7, 255, 0, 51}, pixels[3][7]);
  // Neither 99 may show in the results: the first is a color under opacity 0, the second an
  // opacity in row 4, below the last whole 4 by 4 block.
  pixels[0][0][1] = pixels[4][0][0] = 99;
  const ConstPlaneDescriptor src = {pixels, 5, 36, 9, 4};
  std::array<uint8_t, 8> bytes;
  ReduceOpaque4To8(src, bytes.data());
  EXPECT_THAT(bytes, ElementsAre(16, 10, 20, 30, 0, 0, 0, 0));
  std::array<uint16_t, 8> words;
  ReduceOpaque4To16(src, words.data());
  // The opacity 7 / 16 rounds to 0 in bytes, which clears the colors too. In 16 bits it survives
  // as 56, so the second pixel keeps its colors.
  EXPECT_THAT(words, ElementsAre(2048, 1285, 2570, 3855, 56, 32768, 0, 6554));
}

TEST(PointSampling, PicksTheSamplesOfTheClosedFormula) {
  Random random;
  const auto randomStep = [&] {
    const int32_t denominator = random.Int(1, 7);
    return SamplingStep{random.Int(0, 2), random.Int(0, denominator - 1),
                        random.Int(0, denominator - 1), denominator};
  };
  const auto pick = [](const SamplingStep& step, int i) {
    return i * step.whole + (i * step.numerator + step.phase) / step.denominator;
  };
  for (int trial = 0; trial < 100; ++trial) {
    const SamplingSteps steps = {randomStep(), randomStep()};
    const PaddedPlane<uint16_t> src(random, 16, 28, trial % 3 + 1);
    PaddedPlane<uint8_t> dst(random, 5, 9, trial % 2 + 1);
    const auto expected = dst.With([&](int y, int x) {
      return std::lround(src(pick(steps.rows, y), pick(steps.cols, x)) * 255.0 / 32768);
    });
    ScaleNearest16To8(src.Source(), dst.Target(), steps);
    ASSERT_EQ(dst, expected);
  }
}

TEST(PointSampling, ReadsAndWritesBitsAndPixels) {
  const SamplingSteps steps = {{1, 1, 0, 2}, {1, 0, 0, 1}};  // Columns 0, 1, 3, 4, 6.
  const uint8_t bits = 0b01011100;
  const ConstBitmapDescriptor bitmap = {&bits, 1, 1, 7, 1, 1};
  std::array<uint8_t, 6> bytes{};
  ScaleNearestBitsTo8(bitmap, {bytes.data(), 1, 0, 5, 1}, steps);
  EXPECT_THAT(bytes, ElementsAre(0, 255, 0, 0, 255, 0));
  std::array<uint16_t, 8> pixels;
  ScaleNearestBitsToPixels16(bitmap, pixels.data(), 1, 2, steps);
  EXPECT_THAT(pixels, ElementsAre(0, 0, 0, 0, 0, 32768, 32768, 32768));

  uint8_t out = 0xFF;
  // The target starts at bit 2 and takes 1, 0, 1, 1, 0; the bits around those five keep their
  // ones.
  ScaleNearestBits(bitmap, {&out, 1, 1, 5, 1, 2}, steps);
  EXPECT_EQ(out, 0b11101101);
  const uint8_t values[] = {9, 10, 0, 20, 21, 0, 15};
  // The range includes 10 but not 20, so of the sampled 9, 10, 20, 21 and 15 only 10 and 15 set
  // their bit.
  ScaleNearestRangeToBits({values, 1, 0, 7, 1}, {&out, 1, 1, 5, 1, 1}, steps, 10, 20);
  EXPECT_EQ(out, 0b10100101);

  ScaleNearestInterleave3({values, 1, 0, 2, 1}, {values + 3, 1, 0, 2, 1}, {values, 1, 0, 2, 6},
                          {bytes.data(), 1, 0, 2, 3}, steps);
  EXPECT_THAT(bytes, ElementsAre(9, 20, 9, 10, 21, 15));
}

TEST(ScaleLadder, StepsToTheNeighbouringRungAndStopsAtTheEnds) {
  // 1.0 lies on a rung and must move off it in both directions. 0.07 lies between two rungs, and
  // the last two lie beyond the ends, where both directions lead to the end rung.
  for (const auto& [scale, smaller, larger] : {std::array{1.0, 2.0 / 3, 2.0},
                                               {0.07, 0.0625, 1.0 / 12},
                                               {100, 16, 16},
                                               {0.001, 0.01, 0.01}}) {
    EXPECT_EQ(NextSmallerScale(scale), smaller);
    EXPECT_EQ(NextLargerScale(scale), larger);
  }
}

}  // namespace
}  // namespace gvf::routines
