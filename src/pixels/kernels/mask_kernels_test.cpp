/*
 * Checks the mask, propagation and upscaling kernels with small hand-worked planes and with random
 * trials compared against a simple model. Calls go through kKernelRoutines, except
 * ThresholdToBits8, which is called directly. Strides and steps are passed in bytes, so 16-bit and
 * float cases scale them by the sample size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pixels/kernels/mask_bitmaps.h"
#include "pixels/kernels/mask_classification.h"
#include "pixels/kernels/plane_upscale.h"
#include "pixels/kernels/strength_propagation.h"
#include "pixels/routines/bit_access.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/random.h"

namespace gvf::kernels {
namespace {

// A plane of rows x cols samples with two spare samples at the end of each row.
template <class Sample>
struct Area {
  // The spare samples hold 77, which is neither 0 nor full, so a kernel that read past cols would
  // miss the empty and full classes.
  Area(int32_t rows, int32_t cols, std::vector<Sample> values)
      : rows(rows), cols(cols), samples(rows * (cols + 2), Sample(77)) {
    // Maps a packed index to a padded one: with 2 columns, value 3 goes to 3 / 2 * 4 + 1 = 5. With
    // no columns the loop doesn't run, so nothing divides by 0.
    for (int32_t i = 0; i < rows * cols; ++i) samples[i / cols * (cols + 2) + i % cols] = values[i];
  }
  ptrdiff_t RowBytes() const { return (cols + 2) * ptrdiff_t{sizeof(Sample)}; }
  // Through slot 179, 222 or 265.
  uint16_t Classify() const {
    if constexpr (std::is_same_v<Sample, uint8_t>) {
      return kKernelRoutines.classifyMask8(samples.data(), rows, cols, RowBytes());
    } else if constexpr (std::is_same_v<Sample, uint16_t>) {
      return kKernelRoutines.classifyMask16(samples.data(), rows, cols, RowBytes());
    } else {
      return kKernelRoutines.classifyMaskFloat(samples.data(), rows, cols, RowBytes());
    }
  }

  int32_t rows;
  int32_t cols;
  std::vector<Sample> samples;
};

TEST(ClassifyMask, NamesTheClassOfEachArea) {
  EXPECT_EQ(Area<uint8_t>(0, 3, {}).Classify(), kMaskEmpty);
  EXPECT_EQ(Area<uint8_t>(2, 0, {}).Classify(), kMaskEmpty);
  EXPECT_EQ(Area<uint8_t>(2, 2, {0, 0, 0, 0}).Classify(), kMaskEmpty);
  EXPECT_EQ(Area<uint8_t>(2, 2, {255, 255, 255, 255}).Classify(), kMaskFull);
  EXPECT_EQ(Area<uint8_t>(2, 2, {200, 200, 200, 200}).Classify(), kMaskAboveHalf);
  EXPECT_EQ(Area<uint8_t>(2, 2, {100, 100, 100, 100}).Classify(), kMaskBelowHalf);
  // The first row is wholly above half, so the answer depends on the scan going on to the second.
  EXPECT_EQ(Area<uint8_t>(2, 2, {200, 200, 100, 200}).Classify(), kMaskMixed);
  // 127 and 128 lie directly on either side of the 8-bit half.
  EXPECT_EQ(Area<uint8_t>(1, 3, {127, 128, 0}).Classify(), kMaskMixed);
  EXPECT_EQ(Area<uint16_t>(1, 2, {20000, 32768}).Classify(), kMaskAboveHalf);
  EXPECT_EQ(Area<uint16_t>(1, 2, {32768, 32768}).Classify(), kMaskFull);
  EXPECT_EQ(Area<uint16_t>(1, 2, {16383, 1}).Classify(), kMaskBelowHalf);
  // Negative samples are not 0, so they count as below half and not as empty.
  EXPECT_EQ(Area<float>(1, 2, {-0.5f, -1.0f}).Classify(), kMaskBelowHalf);
  EXPECT_EQ(Area<float>(1, 2, {0.5f, 0.5f}).Classify(), kMaskAboveHalf);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Area<float>(1, 2, {nan, nan}).Classify(), kMaskEmpty);
  // The NaN must not hide the samples on both sides of half that follow it.
  EXPECT_EQ(Area<float>(1, 3, {nan, 0.7f, 0.2f}).Classify(), kMaskMixed);
}

struct Line {
  std::vector<uint8_t> strength;
  std::vector<uint8_t> data;
};

// Data starts as 10, 11, 12 and so on, so a value in the result tells which position it came from.
// The row step can be 0 because there is one row.
Line Propagated(std::vector<uint8_t> strength) {
  Line line{strength, {}};
  for (size_t i = 0; i < strength.size(); ++i) line.data.push_back(static_cast<uint8_t>(10 + i));
  kKernelRoutines.propagateStrength8(line.strength.data(), line.data.data(), 1,
                                     static_cast<int32_t>(strength.size()), 0, 1);
  return line;
}

TEST(PropagateStrength, DecaysToOneAndCarriesUntilAStrongerSample) {
  // The strength falls by 1 per position and stays at 1 once there, so the data of position 0
  // reaches the end.
  const Line decay = Propagated({5, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(decay.strength, (std::vector<uint8_t>{5, 4, 3, 2, 1, 1, 1}));
  EXPECT_EQ(decay.data, std::vector<uint8_t>(7, 10));
  // At the last position the carried strength would be 2, weaker than the 3 found there, so that
  // sample keeps its data and strength.
  const Line stronger = Propagated({5, 0, 0, 3});
  EXPECT_EQ(stronger.strength, (std::vector<uint8_t>{5, 4, 3, 3}));
  EXPECT_EQ(stronger.data, (std::vector<uint8_t>{10, 10, 10, 13}));
  // Here the carried strength is 3 as well, and on a tie the carried data wins: 12 becomes 10.
  const Line equal = Propagated({5, 0, 3});
  EXPECT_EQ(equal.strength, (std::vector<uint8_t>{5, 4, 3}));
  EXPECT_EQ(equal.data, (std::vector<uint8_t>{10, 10, 10}));
  // A strength of 0 carries nothing in 8 bits, so position 1 keeps its 11.
  EXPECT_EQ(Propagated({0, 0, 2}).data, (std::vector<uint8_t>{10, 11, 12}));
  EXPECT_EQ(Propagated({9}).strength, (std::vector<uint8_t>{9}));
}

// Colour spreading runs the kernel backwards along rows and up columns, with negative steps.
TEST(PropagateStrength, WalksBackwardsAsItWalksForwards) {
  Random random(3);
  for (int trial = 0; trial < 50; ++trial) {
    const int32_t rows = random.Int(1, 6);
    const int32_t cols = random.Int(2, 9);
    std::vector<uint16_t> strength(rows * cols);
    std::vector<uint16_t> data(rows * cols);
    // Strengths of at most 8 let runs fade, meet and tie within these short rows.
    for (auto& s : strength) s = random.OneIn(3) ? random.Int(0, 8) : 0;
    for (auto& d : data) d = random.Int(0, 32768);
    // Forwards along mirrored rows is backwards along the originals.
    auto mirroredS = strength;
    auto mirroredD = data;
    for (int32_t y = 0; y < rows; ++y) {
      // Reversed row by row, since the kernel treats rows as separate lines.
      std::reverse(mirroredS.begin() + y * cols, mirroredS.begin() + (y + 1) * cols);
      std::reverse(mirroredD.begin() + y * cols, mirroredD.begin() + (y + 1) * cols);
    }
    kKernelRoutines.propagateStrength16(mirroredS.data(), mirroredD.data(), rows, cols, 2 * cols,
                                        2);
    // Starts at the last sample of the first row and steps back 2 bytes, one 16-bit sample, at a
    // time.
    kKernelRoutines.propagateStrength16(strength.data() + cols - 1, data.data() + cols - 1, rows,
                                        cols, 2 * cols, -2);
    // Turns the mirrored results back so that both runs can be compared position by position.
    for (int32_t y = 0; y < rows; ++y) {
      std::reverse(mirroredS.begin() + y * cols, mirroredS.begin() + (y + 1) * cols);
      std::reverse(mirroredD.begin() + y * cols, mirroredD.begin() + (y + 1) * cols);
    }
    ASSERT_EQ(strength, mirroredS) << trial;
    ASSERT_EQ(data, mirroredD) << trial;
  }
}

TEST(PropagateStrength, FloatsCarryTheLeastStepEvenFromZero) {
  // Small multiples of a power of two are exact in float, so the results can be compared for
  // equality.
  constexpr float kLeast = 0x1p-15f;
  std::vector<float> strength = {0.0f, 0.0f, 3 * kLeast, 0.0f, 0.0f, -1.0f, 2 * kLeast};
  std::vector<float> data = {1, 2, 3, 4, 5, 6, 7};
  kKernelRoutines.propagateStrengthFloat(strength.data(), data.data(), 1, 7, 0, 4);
  // Unlike 8 and 16 bits, a float strength of 0 hands its data on at the least step; a stronger
  // position keeps its own.
  EXPECT_EQ(data, (std::vector<float>{1, 1, 3, 3, 3, 3, 7}));
  EXPECT_EQ(strength,
            (std::vector<float>{0, kLeast, 3 * kLeast, 2 * kLeast, kLeast, kLeast, 2 * kLeast}));
  // A negative strength counts as 0.
  strength = {-1.0f, 0.0f};
  data = {8, 9};
  kKernelRoutines.propagateStrengthFloat(strength.data(), data.data(), 1, 2, 0, 4);
  // The 8 is handed on although its own strength is -1.
  EXPECT_EQ(data, (std::vector<float>{8, 8}));
}

TEST(SpreadWithFalloff, FallsByTheFalloffAndTakesUpHigherSamples) {
  std::vector<uint8_t> line = {200, 0, 0, 0, 0, 120, 0};
  kKernelRoutines.spreadWithFalloff8(line.data(), 1, 7, 0, 1, 50);
  // 200 loses 50 per position and reaches 0 at the fifth. The 120 is above what arrives there, so
  // it starts a new fall to 70.
  EXPECT_EQ(line, (std::vector<uint8_t>{200, 150, 100, 50, 0, 120, 70}));
  std::vector<uint16_t> column = {0, 30000, 0, 0};
  // Lines of one position change nothing.
  kKernelRoutines.spreadWithFalloff16(column.data(), 4, 1, 0, 0, 1);
  // 30000 - 20000 leaves 10000, and the next step stops at 0 instead of wrapping.
  kKernelRoutines.spreadWithFalloff16(column.data(), 1, 4, 0, 2, 20000);
  EXPECT_EQ(column, (std::vector<uint16_t>{0, 30000, 10000, 0}));
}

TEST(UpscaleByFactor8, ReplicatesEachPixelIntoItsBlockFromThePhase) {
  Random random(5);
  for (int trial = 0; trial < 60; ++trial) {
    const auto factor = static_cast<int16_t>(random.Int(1, 5));
    const int32_t rows = random.Int(1, 13);
    const int32_t cols = random.Int(1, 13);
    // A phase is below the factor: it says how far into its first block the output begins.
    const int32_t rowPhase = random.Int(0, factor - 1);
    const int32_t colPhase = random.Int(0, factor - 1);
    // The highest index read is (rows - 1 + rowPhase) / factor, so this size always covers it.
    const PaddedPlane<uint8_t> src(random, (rows + rowPhase) / factor + 1,
                                   (cols + colPhase) / factor + 1);
    PaddedPlane<uint8_t> dst(random, rows, cols);
    // Built before the kernel runs, from the block rule alone: an output position plus its phase,
    // divided by the factor, gives the source position.
    const PaddedPlane<uint8_t> expected = dst.With([&](int32_t y, int32_t x) {
      return src((y + rowPhase) / factor, (x + colPhase) / factor);
    });
    kKernelRoutines.upscaleByFactor8(src.Data(), dst.Data(), rows, cols, rowPhase, colPhase,
                                     src.RowBytes(), dst.RowBytes(), factor);
    ASSERT_EQ(dst, expected) << trial;
  }
}

TEST(UpscaleByFactor8, UsesTwoSourceRowsForFiveRowsAtPhaseOne) {
  // Output rows 0 to 4 map to (y + 1) / 3 = 0, 0, 1, 1, 1. The third source row would show up as a
  // 3 if the kernel advanced too early.
  const uint8_t src[3][1] = {{1}, {2}, {3}};
  uint8_t dst[5] = {};
  kKernelRoutines.upscaleByFactor8(&src[0][0], dst, 5, 1, 1, 0, 1, 1, 3);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 5), (std::vector<uint8_t>{1, 1, 2, 2, 2}));
}

// A 5 x 5 plane whose centre 3 x 3 is the area, with the margin the kernel reads.
TEST(MarkEdgeBits8, MarksTheInsideOfEdges) {
  const auto edges = [](std::vector<uint8_t> plane, uint8_t mode) {
    // Starts with every bit set, so bits that the kernel fails to clear show up.
    uint8_t bits[3] = {0xFF, 0xFF, 0xFF};
    // Offset 6 is row 1, column 1 of the 5-wide plane, which leaves one sample of margin on every
    // side.
    kKernelRoutines.markEdgeBits8(plane.data() + 6, bits, 3, 3, 5, 1, mode);
    return std::vector<uint8_t>(bits, bits + 3);
  };
  std::vector<uint8_t> isolated(25, 0);
  // Index 12 is the centre, pixel 1 of area row 1, hence bit 128 >> 1 = 0x40.
  isolated[12] = 255;
  EXPECT_EQ(edges(isolated, 0), (std::vector<uint8_t>{0, 0x40, 0}));
  // 200 and 255 are both inside under mode 0, so the centre has no outside neighbour.
  std::vector<uint8_t> surrounded(25, 200);
  surrounded[12] = 255;
  EXPECT_EQ(edges(surrounded, 0), (std::vector<uint8_t>{0, 0, 0}));
  std::vector<uint8_t> faint(25, 0);
  // These indices are the whole 3 x 3 area, with zeros left in the margin.
  for (int i : {6, 7, 8, 11, 12, 13, 16, 17, 18}) faint[i] = 1;
  // The ring touches the zero margin and is marked; the centre has four non-zero neighbours, so
  // the middle row is 0xA0.
  EXPECT_EQ(edges(faint, 1), (std::vector<uint8_t>{0xE0, 0xA0, 0xE0}));
  // Under mode 0 a 1 is below 128, so nothing is inside.
  EXPECT_EQ(edges(faint, 0), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(ThresholdBits, SetAndClearFactorBitsPerPixelAndRepeatRows) {
  const uint8_t src[2] = {127, 128};
  uint8_t bits[2][2] = {{0xFF, 0xFF}, {0xFF, 0xFF}};
  ThresholdToBits8(src, &bits[0][0], 1, 2, 1, 2, 2, 0, 0, 2);
  // Bits 1-2 for 127 (clear) and 3-4 for 128 (set); the rest untouched; the row is repeated.
  EXPECT_EQ(bits[0][0], 0x98 | 0x07);
  EXPECT_EQ(bits[1][0], bits[0][0]);
  // Factor 1 at offset 0 uses the top two bits, which the shift by 6 picks out.
  ThresholdToBits8(src, &bits[0][0], 1, 2, 0, 2, 2, 1, 1, 1);
  EXPECT_EQ(bits[0][0] >> 6, 0);  // Both at or above 1, inverted.

  const uint8_t pixels[4] = {10, 99, 200, 99};  // Every other byte, at a pixel step of 2.
  uint8_t kept[1] = {0xFF};
  kKernelRoutines.clearBitsBelowThreshold8(pixels, kept, 1, 2, 0, 2, 4, 1, 100, 0, 1);
  // 10 clears bit 0 and 200 keeps bit 1. Reading the 99 beside the 10 instead would clear bit 1
  // too.
  EXPECT_EQ(kept[0], 0x7F);
  // The kernel clears bits but never sets them, so the byte must be refilled.
  kept[0] = 0xFF;
  kKernelRoutines.clearBitsBelowThreshold8(pixels, kept, 1, 2, 0, 2, 4, 1, 100, 1, 1);
  EXPECT_EQ(kept[0], 0xBF);  // Inverted: 200 is above 155.
}

}  // namespace
}  // namespace gvf::kernels
