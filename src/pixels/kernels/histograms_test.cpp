/*
 * Drives the histogram routines through kKernelRoutines, and FloatToBin directly, on inputs small
 * enough to work out by hand, and compares the non-empty bins with a written list. A counting call
 * is not given a histogram: it adds to the target named by an earlier begin or set call. Where a
 * check leaves that call out between two counts, it relies on the counts adding up. The 16-bit
 * channel counts are also held against a direct loop over random planes.
 */
#include "pixels/kernels/histograms.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/random.h"

namespace gvf::kernels {
namespace {

// The bins of a histogram that hold something, as (bin, count) pairs.
std::vector<std::pair<int, uint64_t>> Filled(const Histogram& histogram) {
  // Bins come out in ascending order and empty ones are left out, so an expected list must name
  // its bins lowest first to compare equal.
  std::vector<std::pair<int, uint64_t>> bins;
  for (int i = 0; i < 256; ++i) {
    if (histogram[i] != 0) bins.emplace_back(i, histogram[i]);
  }
  return bins;
}

using Bins = std::vector<std::pair<int, uint64_t>>;

TEST(Histograms, CountLuminosityOfPrimaries) {
  const std::vector<uint8_t> red = {255, 255, 0, 0, 0};
  const std::vector<uint8_t> green = {255, 0, 255, 0, 0};
  const std::vector<uint8_t> blue = {255, 0, 0, 255, 0};
  const std::vector<uint8_t> mask = {1, 0, 200, 255, 9};
  Histogram histogram;
  // Old counts of 5 in each bin show that the begin call clears its target; otherwise bin 0 would
  // end at 6.
  histogram.fill(5);
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  kKernelRoutines.countLuminosity8(red.data(), green.data(), blue.data(), nullptr, 1, 5, 5, 5, 0);
  // The bins of the three primaries add up to 28 + 76 + 150 = 254, yet white lands in 255, so the
  // channels are summed before the result becomes a bin.
  EXPECT_EQ(Filled(histogram), (Bins{{0, 1}, {28, 1}, {76, 1}, {150, 1}, {255, 1}}));
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  // At threshold 8 the mask values 200, 255 and 9 pass while 1 and 0 do not, which leaves green,
  // blue and black.
  kKernelRoutines.countLuminosity8(red.data(), green.data(), blue.data(), mask.data(), 1, 5, 5, 5,
                                   8);
  EXPECT_EQ(Filled(histogram), (Bins{{0, 1}, {28, 1}, {150, 1}}));
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  // No mask value is above 255, so this call must add nothing. The next, at -1, counts all five
  // pixels with no begin in between, so a stray count from here would show as a 2.
  kKernelRoutines.countLuminosity8(red.data(), green.data(), blue.data(), mask.data(), 1, 5, 5, 5,
                                   255);
  kKernelRoutines.countLuminosity8(red.data(), green.data(), blue.data(), mask.data(), 1, 5, 5, 5,
                                   -1);
  EXPECT_EQ(Filled(histogram), (Bins{{0, 1}, {28, 1}, {76, 1}, {150, 1}, {255, 1}}));

  const std::vector<float> one = {1.5f, 0.0f};
  const std::vector<float> none = {-0.2f, 0.0f};
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  kKernelRoutines.countLuminosityFloat(one.data(), one.data(), one.data(), nullptr, 1, 2, 8, 0, -1);
  kKernelRoutines.countLuminosityFloat(none.data(), none.data(), none.data(), nullptr, 1, 1, 8, 0,
                                       -1);
  // 1.5 is held to bin 255, while 0 and -0.2 from the two calls share bin 0.
  EXPECT_EQ(Filled(histogram), (Bins{{0, 2}, {255, 1}}));
  // A luminosity of 172.4999... / 255 in doubles, 172.5 / 255 once stored as a float: narrowed as
  // the double it is.
  const float r = 0x1.056bcep-2f, g = 0x1.aef92ep-1f, b = 0x1.e0986cp-1f;
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  kKernelRoutines.countLuminosityFloat(&r, &g, &b, nullptr, 1, 1, 0, 0, -1);
  EXPECT_EQ(Filled(histogram), (Bins{{173, 1}}));

  const std::vector<uint16_t> red16 = {32768};
  const std::vector<uint16_t> zero16 = {0};
  const std::vector<uint16_t> half16 = {16384};
  kKernelRoutines.beginLuminosityHistogram(&histogram);
  // Alpha 16384 is half of full scale 32768 and halves the 76 of pure red to 38.
  kKernelRoutines.countLuminosityOverAlpha16(red16.data(), zero16.data(), zero16.data(),
                                             half16.data(), nullptr, 1, 1, 2, 0, -1);
  EXPECT_EQ(Filled(histogram), (Bins{{38, 1}}));

  Histogram indexCounts = {};
  indexCounts[0] = 7;
  indexCounts[1] = 3;
  std::vector<uint8_t> table(768, 0);
  table[1] = 255;  // Index 1 is pure red.
  histogram.fill(0);
  kKernelRoutines.luminosityFromIndexCounts(&indexCounts, table.data(), &histogram);
  EXPECT_EQ(Filled(histogram), (Bins{{0, 7}, {76, 3}}));
}

TEST(Histograms, CountSixAxesForEachChannelCount) {
  std::array<Histogram, 6> six;
  kKernelRoutines.beginSixHistograms(six.data());
  const uint16_t a = 32768, b = 0;
  kKernelRoutines.countSix2_16(&a, &b, nullptr, 1, 1, 0, 0, -1);
  // In bins, a is 255 and b is 0, so H3 is (255 + 256) >> 1 = 255 and H4 is 255 / 2 = 127.
  EXPECT_EQ(Filled(six[0]), (Bins{{255, 1}}));
  EXPECT_EQ(Filled(six[1]), (Bins{{0, 1}}));
  EXPECT_EQ(Filled(six[2]), Bins{});
  EXPECT_EQ(Filled(six[3]), (Bins{{255, 1}}));
  EXPECT_EQ(Filled(six[4]), (Bins{{127, 1}}));
  EXPECT_EQ(Filled(six[5]), Bins{});

  kKernelRoutines.beginSixHistograms(six.data());
  const uint8_t r = 10, g = 200, bl = 90, alpha = 255;
  kKernelRoutines.countSixOverAlpha3_8(&r, &g, &bl, &alpha, nullptr, 1, 1, 0, 0, -1);
  // Adding 256 keeps differences from -255 to 255 positive, and the shift brings them into 0..255:
  // here 33, 183 and 168.
  const int expected[6] = {
      10, 200, 90, (10 - 200 + 256) >> 1, (200 - 90 + 256) >> 1, (90 - 10 + 256) >> 1};
  for (int axis = 0; axis < 6; ++axis) EXPECT_EQ(Filled(six[axis]), (Bins{{expected[axis], 1}}));
}

TEST(Histograms, ChannelCountsAgreeWithADirectCount) {
  Random random(21);
  Histogram fast;
  Histogram plain;
  for (int trial = 0; trial < 20; ++trial) {
    const int32_t rows = random.Int(1, 9);
    const int32_t cols = random.Int(1, 40);
    const PaddedPlane<uint16_t> plane(random, rows, cols);
    const PaddedPlane<uint8_t> mask(random, rows, cols);
    const int16_t threshold = static_cast<int16_t>(random.Int(-1, 255));
    Histogram direct = {};
    plane.ForEach([&](int32_t y, int32_t x) {
      // There is no clamp here, so the index relies on samples of at most full scale, 32768, which
      // gives 255.
      if (mask(y, x) > threshold) ++direct[(plane(y, x) * 255 + 16384) >> 15];
    });
    kKernelRoutines.setChannelHistogram(3, &fast);
    kKernelRoutines.countChannelFast16(plane.Data(), mask.Data(), 3, rows, cols, plane.RowBytes(),
                                       mask.RowBytes(), threshold);
    kKernelRoutines.setChannelHistogram(4, &plain);
    kKernelRoutines.countChannel16(plane.Data(), mask.Data(), 4, rows, cols, plane.RowBytes(),
                                   mask.RowBytes(), threshold);
    ASSERT_EQ(fast, direct);
    ASSERT_EQ(plain, direct);
  }
  // Every other byte of a row, with and without a mask.
  const std::vector<uint8_t> pixels = {1, 9, 2, 9, 1, 9};
  const std::vector<uint8_t> mask = {0, 5, 5};
  kKernelRoutines.setChannelHistogram(0, &plain);
  kKernelRoutines.countChannelMasked8(pixels.data(), nullptr, 0, 1, 3, 2, 1, 6, 3, 0);
  EXPECT_EQ(Filled(plain), (Bins{{1, 2}, {2, 1}}));
  // The target is not set again, so the pixels under mask value 5, one 2 and one 1, add to the
  // counts above.
  kKernelRoutines.countChannelMasked8(pixels.data(), mask.data(), 0, 1, 3, 2, 1, 6, 3, 0);
  EXPECT_EQ(Filled(plain), (Bins{{1, 3}, {2, 2}}));
  // Channels run from 0, so kHistogramChannels itself is the first number refused.
  EXPECT_THROW(kKernelRoutines.setChannelHistogram(kHistogramChannels, &plain),
               Quellmark::AssertionFailedException);
  // 0.5 * 255 is 127.5, which rounds up.
  EXPECT_EQ(FloatToBin(0.5f), 128);
  // Float strides are rounded down to whole samples: -9 bytes steps back by three floats.
  const std::vector<float> floats = {0.0f, 1.0f, 0.5f, 1.0f};
  kKernelRoutines.setChannelHistogram(1, &plain);
  // The second row is floats[0]. Rounding toward zero would step back two floats to a 1.0 and put
  // both counts in bin 255.
  kKernelRoutines.countChannelFastFloat(floats.data() + 3, nullptr, 1, 2, 1, -9, 0, -1);
  EXPECT_EQ(Filled(plain), (Bins{{0, 1}, {255, 1}}));
}

TEST(Histograms, CountValuesBesideTheBoundaryOncePerNeighbour) {
  Histogram histogram;
  kKernelRoutines.beginBoundaryHistogram(&histogram);
  const std::vector<uint8_t> column = {0, 200, 0, 100, 127, 128};
  // Each 0 has 200 as its one high neighbour, and 127 has 128, the lowest value that counts as
  // high. 100 lies between two low values and is not counted.
  kKernelRoutines.countBoundaryColumns8(column.data(), 6, 1, 1);
  EXPECT_EQ(Filled(histogram), (Bins{{0, 2}, {127, 1}}));
  kKernelRoutines.beginBoundaryHistogram(&histogram);
  const std::vector<uint16_t> row = {16383, 16384, 0};
  // Half is 16384 here, so 16383 is still low; it falls in bin (16383 * 255 + 16384) >> 15 = 127.
  kKernelRoutines.countBoundaryRows16(row.data(), 1, 3, 6);
  EXPECT_EQ(Filled(histogram), (Bins{{0, 1}, {127, 1}}));
}

}  // namespace
}  // namespace gvf::kernels
