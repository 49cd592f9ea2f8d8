/*
 * Checks the mask filters against values worked out by hand and against slow reference versions.
 * RandomMask builds repeatable input, Pixels flattens a channel for comparison, and BruteRank and
 * BruteBlur1024 recompute the median and the fallback blur directly from their definitions. The
 * blur tests also provoke a memory shortage to reach the second of its two paths. The expected
 * numbers depend on exact integer rounding and truncation, so a change of rounding in the filters
 * shows up here.
 */
#include "web/zoned/mask_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/memory.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using MaskFilters = PixelStorageTest;

// Row-major with no padding: pixel (x, y) is at (y - top) * width + (x - left). The area may reach
// beyond the channel, where the mode decides what is read.
std::vector<uint8_t> Pixels(const TiledChannel& channel, const GRect& area,
                            EdgeMode mode = EdgeMode::kFill) {
  std::vector<uint8_t> pixels(static_cast<size_t>(area.Area()));
  channel.ReadPlane(area, pixels.data(), area.Width(), mode);
  return pixels;
}

// Equal bounds and seed rebuild the same mask, which the blur test uses to get at the original
// after the mask has changed.
TiledChannel RandomMask(const GRect& bounds, uint64_t seed) {
  Random random(seed);
  TiledChannel mask(bounds, 0);
  for (int i = 0; i < 80; ++i) {
    const int32_t x = random.Int(bounds.left, bounds.right - 1);
    const int32_t y = random.Int(bounds.top, bounds.bottom - 1);
    // Clipped because a rectangle may start at the last column or row. The 255s provide windows
    // whose rank meets the cap.
    mask.FillRect(GRect{x, y, x + random.Int(1, 30), y + random.Int(1, 30)}.Intersect(bounds),
                  random.OneIn(3) ? 255 : random.Byte());
  }
  return mask;
}

// The rank of the window by sorting: the smallest value with `target` samples below it.
uint8_t BruteRank(std::vector<uint8_t> window, size_t target) {
  std::sort(window.begin(), window.end());
  // No sample need lie below, and window[target - 1] would index before the start.
  if (target == 0) return 0;
  // In sorted order this sample is the last of the first `target`, so one more than it is the
  // smallest value above them all. For 10, 20 .. 90 and a target of 4 that is 40 + 1 = 41.
  return static_cast<uint8_t>(std::min(window[target - 1] + 1, 255));
}

TEST_F(MaskFilters, MedianTakesTheBiasedRank) {
  TiledChannel mask({0, 0, 3, 3}, 0);
  const uint8_t values[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  mask.WritePlane({0, 0, 3, 3}, values, 3);
  // The bounds are the centre pixel alone, whose window is the whole mask. The target is 9 / 2 =
  // 4, so the answer is 41 and not the usual median of 50.
  MedianChannel(mask, {1, 1, 2, 2}, 1, nullptr);
  EXPECT_EQ(mask.GetBounds(), GRect(1, 1, 2, 2));
  EXPECT_EQ(mask.GetPixel({1, 1}), 41);

  // A white area stays white rather than overflowing to 256.
  TiledChannel white({0, 0, 20, 20}, 255);
  MedianChannel(white, {0, 0, 20, 20}, 2, nullptr);
  EXPECT_EQ(white.GetPixel({10, 10}), 255);

  // A window of radius 128 holds 257 * 257 samples, more than 16-bit counts hold.
  TiledChannel wide({-200, -200, 200, 200}, 100);
  // The windows stay inside the mask, so no zeros from outside mix in. All 66049 samples are 100,
  // and the first value with samples below it is 101.
  MedianChannel(wide, {0, 0, 3, 2}, 128, nullptr);
  EXPECT_EQ(wide.IsConstantIn({0, 0, 3, 2}), 101);

  // Radius 0 needs no sample below: every pixel of the bounds becomes 0.
  TiledChannel single({0, 0, 3, 3}, 0);
  single.WritePlane({0, 0, 3, 3}, values, 3);
  MedianChannel(single, {0, 0, 2, 3}, 0, nullptr);
  EXPECT_EQ(single.GetBounds(), GRect(0, 0, 2, 3));
  EXPECT_EQ(single.IsConstantIn({0, 0, 2, 3}), 0);
  // Compared with the bounds left by the call before: a negative radius must not even resize the
  // mask.
  MedianChannel(single, {0, 0, 9, 9}, -1, nullptr);
  EXPECT_EQ(single.GetBounds(), GRect(0, 0, 2, 3));
}

TEST_F(MaskFilters, MedianMatchesSortedWindowsAcrossBands) {
  // The bounds below reach past this on the left, top and right, so windows there include zeros
  // from outside the mask.
  const GRect source{-4, 2, 296, 902};
  for (const int16_t r : {1, 3}) {
    SCOPED_TRACE(r);
    TiledChannel mask = RandomMask(source, 40 + r);
    const GRect bounds{-10, -3, 300, 900};
    // Read before the filter replaces the mask, and grown by r so that each window is complete.
    const std::vector<uint8_t> before = Pixels(mask, bounds.GrownBy(r));
    const int32_t stride = bounds.Width() + 2 * r;
    LProgressScope progress;
    MedianChannel(mask, bounds, r, &progress);
    EXPECT_EQ(progress.GetProgress(), 1.0);
    const int32_t side = 2 * r + 1;
    const std::vector<uint8_t> after = Pixels(mask, bounds);
    // Every third row is sorted, in full width, to keep the reference affordable over 903 rows.
    for (int32_t y = 0; y < bounds.Height(); y += 3) {
      for (int32_t x = 0; x < bounds.Width(); ++x) {
        std::vector<uint8_t> window;
        for (int32_t dy = 0; dy < side; ++dy) {
          for (int32_t dx = 0; dx < side; ++dx)
            window.push_back(before[(y + dy) * stride + x + dx]);
        }
        ASSERT_EQ(after[y * bounds.Width() + x], BruteRank(window, side * side / 2))
            << x << "," << y;
      }
    }
  }
}

TEST_F(MaskFilters, KernelOf1024SumsExactlyAndIsSymmetric) {
  EXPECT_EQ(MakeGaussianKernel1024(0.0), std::vector<int32_t>{1024});
  // Reaching 5 from the centre, whose two outer weights round to 0 and are dropped.
  EXPECT_EQ(MakeGaussianKernel1024(1.0), (std::vector<int32_t>{9, 74, 241, 376, 241, 74, 9}));
  for (const double radius : {0.3, 1.0, 2.5, 10.0, 80.0}) {
    SCOPED_TRACE(radius);
    const std::vector<int32_t> kernel = MakeGaussianKernel1024(radius);
    // An exact sum is needed because the convolution divides by 1024 whatever the kernel.
    EXPECT_EQ(std::accumulate(kernel.begin(), kernel.end(), 0), 1024);
    EXPECT_TRUE(std::equal(kernel.begin(), kernel.end(), kernel.rbegin()));
    EXPECT_NE(kernel.front(), 0);
    // A radius of 80 asks for a reach of 400 and is cut to 250, which gives at most 501 weights.
    EXPECT_LE(kernel.size(), 501u);
  }
}

// Rows then columns with the 1024 kernel, edges repeated, each pass truncated.
std::vector<uint8_t> BruteBlur1024(const TiledChannel& mask, const GRect& area, double radius) {
  const std::vector<int32_t> kernel = MakeGaussianKernel1024(radius);
  const auto h = static_cast<int32_t>(kernel.size() / 2);
  // Grown in both directions with repeated edges, so neither pass below has to treat borders.
  const GRect read = area.GrownBy(h);
  const std::vector<uint8_t> in = Pixels(mask, read, EdgeMode::kClamp);
  std::vector<uint8_t> across(in.size());
  for (int32_t y = 0; y < read.Height(); ++y) {
    // Columns within h of the sides stay 0. The second pass does not read them, since it starts at
    // column h.
    for (int32_t x = h; x < read.Width() - h; ++x) {
      int32_t sum = 0;
      for (int32_t j = -h; j <= h; ++j) sum += kernel[j + h] * in[y * read.Width() + x + j];
      // Truncated here and again after the columns; keeping full precision in between would give
      // other values than the filter.
      across[y * read.Width() + x] = static_cast<uint8_t>(sum / 1024);
    }
  }
  std::vector<uint8_t> out(static_cast<size_t>(area.Area()));
  for (int32_t y = 0; y < area.Height(); ++y) {
    for (int32_t x = 0; x < area.Width(); ++x) {
      int32_t sum = 0;
      for (int32_t j = -h; j <= h; ++j) {
        sum += kernel[j + h] * across[(y + h + j) * read.Width() + x + h];
      }
      out[y * area.Width() + x] = static_cast<uint8_t>(sum / 1024);
    }
  }
  return out;
}

TEST_F(MaskFilters, BlurTakesTheKernelOf1024WhenMemoryIsShort) {
  const GRect bounds{0, 0, 120, 90};
  const GRect area{10, 5, 110, 85};
  // This kernel reaches 8 pixels, so the blur reads 3 rows beyond the mask at the top and at the
  // bottom, while its columns stay inside.
  const double radius = 2.5;
  TiledChannel mask = RandomMask(bounds, 9);
  const std::vector<uint8_t> expected = BruteBlur1024(mask, area, radius);
  // The roads differ on this mask, so that the result tells which one ran.
  TiledChannel byBoxes = mask;
  BlurChannel(byBoxes, area, radius, nullptr);
  // A precondition of the test: if both paths gave the same pixels, the comparison below would
  // prove nothing.
  ASSERT_NE(Pixels(byBoxes, area), expected);
  {
    platform::StMemoryConditions memory;
    // One failure stops the normal blur and leaves the fallback able to allocate. The block ends
    // the conditions before the checks run.
    memory.failures = 1;
    BlurChannel(mask, area, radius, nullptr);
  }
  EXPECT_EQ(Pixels(mask, area), expected);
  // Outside the area nothing moved.
  EXPECT_EQ(mask.GetPixel({0, 0}), RandomMask(bounds, 9).GetPixel({0, 0}));
}

TEST_F(MaskFilters, BlurKeepsAConstantMaskConstantOnBothRoads) {
  for (const bool short_of_memory : {false, true}) {
    for (const double radius : {1.0, 7.0}) {
      SCOPED_TRACE(testing::Message() << short_of_memory << " " << radius);
      TiledChannel mask({0, 0, 64, 64}, 0);
      // Any level survives the fallback, as 173 * 1024 / 1024 is exact; a kernel with another sum
      // would shift it.
      mask.FillRect({0, 0, 64, 64}, 173);
      mask.SetPixel({63, 63}, 173);  // Stored pixels, not a constant page.
      platform::StMemoryConditions memory;
      memory.failures = short_of_memory ? 1 : 0;
      BlurChannel(mask, {0, 0, 64, 64}, radius, nullptr);
      EXPECT_EQ(mask.IsConstantIn({0, 0, 64, 64}), 173);
    }
  }
  // Radii without a spread copy.
  const TiledChannel varied = RandomMask({0, 0, 40, 40}, 5);
  // Zero, a negative value beyond the range of float, and NaN: none is greater than 0, so each is
  // treated as no blur.
  for (const double radius : {0.0, -1e300, std::nan("")}) {
    TiledChannel mask = varied;
    BlurChannel(mask, {0, 0, 40, 40}, radius, nullptr);
    EXPECT_EQ(Pixels(mask, {0, 0, 40, 40}), Pixels(varied, {0, 0, 40, 40})) << radius;
  }
}

TEST_F(MaskFilters, BoundaryMeanRaisesTheRingJustOutsideTheHalfLevel) {
  TiledChannel dim({0, 0, 16, 16}, 0);
  // 127 is the highest value still below half, so no pixel here can raise a neighbour and the
  // answer is the fallback 64.
  dim.FillRect({4, 4, 9, 9}, 127);
  const std::vector<uint8_t> before = Pixels(dim, {0, 0, 16, 16});
  EXPECT_EQ(BoundaryMeanChannel(dim, {0, 0, 16, 16}), 64);
  EXPECT_EQ(Pixels(dim, {0, 0, 16, 16}), before);

  // A 5 x 5 square of 200 on 10, with 30 on its left: the ring of eight neighbours is raised.
  TiledChannel mask({0, 0, 16, 16}, 0);
  mask.FillRect({0, 0, 16, 16}, 10);
  mask.FillRect({5, 5, 10, 10}, 200);
  mask.FillRect({4, 5, 5, 10}, 30);
  // 20 ring pixels of 10 (the 5 on the left are 30s): (19 * 10 + 5 * 30) / 24, rounded.
  EXPECT_EQ(BoundaryMeanChannel(mask, {0, 0, 16, 16}), (19 * 10 + 5 * 30 + 12) / 24);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool square = x >= 5 && x < 10 && y >= 5 && y < 10;
      // The corners belong to the ring although they touch the square only diagonally. The column
      // pass raises (5, 4) to 138, and the row pass then raises (4, 4) beside it.
      const bool ring = !square && x >= 4 && x < 11 && y >= 4 && y < 11;
      const int32_t base = square ? 200 : (x == 4 && y >= 5 && y < 10) ? 30 : 10;
      EXPECT_EQ(mask.GetPixel({x, y}), ring ? base + 128 : base) << x << "," << y;
    }
  }
}

TEST_F(MaskFilters, MapChannelMapsInsideTheRectOnly) {
  TiledChannel mask({0, 0, 10, 10}, 0);
  mask.FillRect({0, 0, 10, 10}, 7);
  LevelTable table;
  for (int32_t v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(255 - v);
  // Clipped to columns 0..3 and rows 2..9. The checks take two opposite corners of that part, then
  // one pixel just right of it and one just above.
  MapChannel(mask, {-5, 2, 4, 30}, table);
  EXPECT_EQ(mask.GetPixel({0, 2}), 248);
  EXPECT_EQ(mask.GetPixel({3, 9}), 248);
  EXPECT_EQ(mask.GetPixel({4, 2}), 7);
  EXPECT_EQ(mask.GetPixel({0, 1}), 7);
}

TEST_F(MaskFilters, LevelTablesSpanTheBulkOfTheHistogram) {
  LevelHistogram histogram = {};
  LevelTable table;
  MakeLevelTable(histogram, table, 3, 10, 0.1, true);
  EXPECT_TRUE(std::ranges::all_of(table, [](uint8_t v) { return v == kFullMembership; }));

  histogram[100] = 1000;
  // The limit is 10, and both searches stop at 100, where the count jumps to 1000. Without a ramp
  // nothing beside it remains.
  MakeLevelTable(histogram, table, 0, 0, 0.01, false);
  for (int32_t v = 0; v < 256; ++v) EXPECT_EQ(table[v], v == 100 ? 127 : 0) << v;

  // A tail of 1 in 100 at each end lies outside; widening 2, and a ramp of 3 + 1.
  histogram = {};
  histogram[20] = 10;
  histogram[50] = 980;
  histogram[90] = 10;
  // The limit is 20, so the 10 samples at either end are passed over and both searches stop at 50.
  // Widening makes the span 48..52, and 56 lies 4 beyond it, where the ramp has reached 0.
  MakeLevelTable(histogram, table, 2, 3, 0.02, true);
  EXPECT_EQ(table[48], 127);
  EXPECT_EQ(table[47], 127 * 3 / 4);
  EXPECT_EQ(table[52], 127);
  EXPECT_EQ(table[53], 127 * 3 / 4);
  EXPECT_EQ(table[46], 127 * 2 / 4);
  EXPECT_EQ(table[45], 127 * 1 / 4);
  EXPECT_EQ(table[56], 0);

  // A fraction of 1 passes no count: the searches stop at the ends of the histogram.
  // Low is then 255 and top 0, which a widening of 200 turns into 55..200.
  MakeLevelTable(histogram, table, 0, 0, 1.0, false);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[255], 0);
  MakeLevelTable(histogram, table, 200, 0, 1.5, false);
  for (int32_t v = 0; v < 256; ++v) EXPECT_EQ(table[v], v >= 55 && v <= 200 ? 127 : 0) << v;
}

TEST_F(MaskFilters, ColourTablesAndMembership) {
  std::array<LevelHistogram, kColourLevelTables> histograms = {};
  for (LevelHistogram& h : histograms) h[100] = 50;
  ColourLevelTables tables;
  // With a fraction of 0 the searches run over the empty levels to 100 from both sides.
  MakeColourLevelTables(histograms, tables, 4, 0.0, true);
  // Channels widen by 4 and ramp over 256 values; differences by 2 over 129.
  EXPECT_EQ(tables[0][104], 127);
  // The span ends at 104, so this value is 128 steps out of 256 and has 127 * 128 / 256 = 63 left.
  EXPECT_EQ(tables[0][104 + 128], 127 * 128 / 256);
  EXPECT_EQ(tables[5][102], 127);
  EXPECT_EQ(tables[5][102 + 64], 127 * 65 / 129);

  // Each table is consulted at its own index: pixel bytes (10, 50, 90).
  const uint8_t pixel[4] = {10, 50, 90, 0};
  const int32_t indexes[6] = {
      90, 50, 10, (90 - 50 + 256) / 2, (50 - 10 + 256) / 2, (10 - 90 + 256) / 2};
  for (int32_t i = 0; i < kColourLevelTables; ++i) {
    ColourLevelTables chosen;
    for (LevelTable& t : chosen) t.fill(kFullMembership);
    // The other entries hold 127, so the minimum is i + 1 exactly when table i is read at this
    // index. A swapped channel or a reversed difference would give 127.
    chosen[i][indexes[i]] = static_cast<uint8_t>(i + 1);
    uint8_t out = 0;
    ColourMembership(pixel, &out, 1, 1, 4, 1, chosen);
    EXPECT_EQ(out, i + 1) << i;
  }
}

}  // namespace
}  // namespace gvf
