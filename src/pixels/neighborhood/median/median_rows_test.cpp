/*
 * Checks the median and local statistic kernels through the kernel table. The medians must equal
 * those found by sorting each window, over several radii, both sample depths, and narrow and wide
 * value ranges. The statistics are checked on small planes whose results can be worked out by
 * hand.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;

// The (k + 1)-th smallest of the square of radius r around each sample, k being half its area.
template <class Sample>
std::vector<Sample> SortedMedians(const MarginPlane<Sample>& in, int32_t r) {
  std::vector<Sample> out;
  for (int32_t y = 0; y < in.rows; ++y) {
    for (int32_t x = 0; x < in.cols; ++x) {
      std::vector<Sample> window;
      for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) window.push_back(in(y + dy, x + dx));
      }
      std::sort(window.begin(), window.end());
      // Window areas are odd, so this index has exactly as many samples before it as after it,
      // which matches the kernel's rank.
      out.push_back(window[window.size() / 2]);
    }
  }
  return out;
}

TEST(Medians, EqualSorting) {
  Random random(12);
  for (const int32_t r : {0, 1, 2, 4}) {
    for (const int32_t high : {3, 255}) {  // Few levels make many ties.
      MarginPlane<uint8_t> in(4, 13, r, 2);
      in.Randomize(random, 0, high);
      MarginPlane<uint8_t> out(4, 13, 0, 1);
      // The kernel takes its radius from the shared parameters, not from an argument, so this must
      // precede the calls. The 16-bit call below relies on the same setting.
      kFilterKernels.setKernelParameters(8, r, 0, 0);
      kFilterKernels.histogramMedian8(in.First(), out.First(), 4, 13, in.RowBytes(),
                                      out.RowBytes());
      ASSERT_EQ(out.Band(), SortedMedians(in, r)) << r;
      if (r == 1) {
        kFilterKernels.median3x3Of8(in.First(), out.First(), 4, 13, in.RowBytes(), out.RowBytes());
        ASSERT_EQ(out.Band(), SortedMedians(in, 1));
      }
      MarginPlane<uint16_t> deep(4, 13, r, 3);
      // The narrow range starts at 32768 - 150 = 32618, in coarse bin 254, so it exercises the top
      // end of the 16-bit histogram.
      deep.Randomize(random, kFull16 - high * 50, kFull16);
      MarginPlane<uint16_t> deepOut(4, 13, 0);
      kFilterKernels.histogramMedian16(deep.First(), deepOut.First(), 4, 13, deep.RowBytes(),
                                       deepOut.RowBytes());
      ASSERT_EQ(deepOut.Band(), SortedMedians(deep, r)) << r;
    }
  }
  MarginPlane<uint8_t> speck(1, 1, 1);
  speck.Fill([](int32_t y, int32_t x) { return y == 0 && x == 0 ? 255 : 0; });
  // Starting from 1 shows that the kernel really wrote the 0: one bright sample among eight zeros
  // cannot be the median.
  uint8_t out = 1;
  kFilterKernels.median3x3Of8(speck.First(), &out, 1, 1, speck.RowBytes(), 1);
  EXPECT_EQ(out, 0);
}

TEST(LocalStatistics, DeviationMeanFlatnessAndPick) {
  MarginPlane<uint8_t> in(1, 1, 1);
  // Positions 0..3 are 255 and the other five are 0. The sum is 1020 and the squares add up to
  // 260100, so the spread is (2340900 - 1040400) / 21 = 61928, with root 248.
  in.Fill([](int32_t y, int32_t x) { return (y + 1) * 3 + x + 1 < 4 ? 255 : 0; });
  uint8_t out = 0;
  kFilterKernels.localDeviation8(in.First(), &out, 1, 1, in.RowBytes(), 1);
  EXPECT_EQ(out, 248);
  kFilterKernels.mean3x3Of8(in.First(), &out, 1, 1, in.RowBytes(), 1);
  EXPECT_EQ(out, 113);  // (4 * 255 + 4) * 1864135 >> 24

  MarginPlane<uint8_t> flat(3, 4, 1);
  flat.Fill([](int32_t, int32_t) { return 77; });
  MarginPlane<uint8_t> result(3, 4, 0);
  kFilterKernels.localDeviation8(flat.First(), result.First(), 3, 4, flat.RowBytes(), 4);
  EXPECT_THAT(result.Band(), Each(0));
  kFilterKernels.flattestWindow8(flat.First(), result.First(), 3, 4, flat.RowBytes(), 4);
  EXPECT_THAT(result.Band(), Each(4));

  // The smallest deviation wins; of equals, the first in the order 4, 5, 3, 1, 7, 6, 2, 8, 0.
  MarginPlane<uint8_t> deviations(1, 1, 1);
  // Indices 6 and 8 hold 3, while index 7 between them and the rest hold 9.
  deviations.Fill([](int32_t y, int32_t x) { return y == 1 && x != 0 ? 3 : 9; });
  kFilterKernels.flattestWindow8(deviations.First(), &out, 1, 1, deviations.RowBytes(), 1);
  EXPECT_EQ(out, 6);  // Down-left and down-right tie.

  Random random(3);
  MarginPlane<uint8_t> source(3, 5, 1);
  source.Randomize(random);
  MarginPlane<uint8_t> picks(3, 5, 0);
  // Index 0 names the up-left neighbour, so the first row and column of the result must come from
  // the margin.
  picks.Fill([](int32_t, int32_t) { return 0; });
  kFilterKernels.pickNeighbour8(source.First(), picks.First(), 3, 5, source.RowBytes(),
                                picks.RowBytes());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) ASSERT_EQ(picks(y, x), source(y - 1, x - 1));
  }
}

}  // namespace
}  // namespace gvf
