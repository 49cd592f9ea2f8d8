/*
 * Compares the distance maps with a brute-force search over chains of chamfer steps, then checks
 * size zero and partial coverage by their expected ramps. DistanceToEdge looks around a pixel for
 * the nearest one of the other kind and has ChainLength price each offset. Results are smaller
 * than the mask, so a result at (y, x) belongs to the mask's (y + margin, x + margin).
 */
#include "effects/kernels/distance_maps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/sample_grid.h"

namespace gvf::fx {
namespace {

// The length of the shortest chain of steps over an offset, with each step's weight truncated.
int ChainLength(int dy, int dx, double unit) {
  const int major = std::max(std::abs(dy), std::abs(dx));
  const int minor = std::min(std::abs(dy), std::abs(dx));
  const auto weight = [unit](double length) { return static_cast<int>(length * unit); };
  // A knight's step covers 2 by 1. For an offset of 4 by 3 this gives one knight, two diagonals
  // and no straight step. Double steps need no terms, being no shorter than two single ones.
  const int knights = std::min(minor, major - minor);
  return knights * weight(std::sqrt(5)) + (minor - knights) * weight(std::sqrt(2)) +
         (major - minor - knights) * weight(1);
}

// From a pixel to the nearest one of the other kind, at most `full`.
int DistanceToEdge(const SampleGrid<uint8_t>& mask, int y, int x, int size, int full) {
  int best = full;
  // The search must pass the size itself, since truncated steps can stay below full: at size 6 in
  // 8 bits, 7 * 36 = 252 is still under 255.
  for (int dy = -size - 2; dy <= size + 2; ++dy) {
    for (int dx = -size - 2; dx <= size + 2; ++dx) {
      if (mask(y + dy, x + dx) == mask(y, x)) continue;
      best = std::min(best, ChainLength(dy, dx, full / (size + 1.0)));
    }
  }
  return best;
}

// Discs with holes, wide enough that a row is relaxed in two runs.
SampleGrid<uint8_t> HardShapes() {
  return {44, 1060, [](int y, int x) {
            // The discs repeat every 49 columns. Of the 1060 columns 1056 are relaxed, 1024 in one
            // run and 32 in the other.
            const double distance = std::hypot(y - 21, x % 49 - 30);
            return distance > 2.5 && distance < 17 ? 255 : 0;
          }};
}

TEST(DistanceMaps, MatchTheShortestChainsOfSteps) {
  SampleGrid<uint8_t> mask = HardShapes();
  for (const int size : {1, 3, 6}) {
    const DistanceJob job = {mask.Rows(), mask.rows, mask.cols, size << 16};
    const int margin = DistanceMargin(job.size);
    SampleGrid<uint8_t> choked(mask.rows - 2 * margin, mask.cols - 2 * margin);
    SampleGrid<uint8_t> band = choked;
    SampleGrid<uint16_t> field(choked.rows, choked.cols);
    SampleGrid<uint16_t> linear = field;
    SampleGrid<uint16_t> map(mask.rows, mask.cols);
    SampleGrid<int16_t> signedMap(mask.rows, mask.cols);
    SampleGrid<uint8_t> map8(mask.rows, mask.cols);
    ChokeMask8(job, map8.Rows(), choked.Rows());
    ChokeMask16(job, true, map.Rows(), {}, choked.Rows());
    SignedDistanceMap(job, signedMap.Rows(), {field.Rows(), {}, band.Rows()});
    SignedDistanceMapLinear(job, signedMap.Rows(), linear.Rows());

    const int pixel = 32640 / (size + 1);
    for (int y = 0; y < choked.rows; ++y) {
      for (int x = 0; x < choked.cols; ++x) {
        const bool inside = mask(y + margin, x + margin) != 0;
        const int depth = inside ? DistanceToEdge(mask, y + margin, x + margin, size, 65280) : 0;
        ASSERT_EQ(map(y + margin, x + margin), depth) << size << " at " << x << "," << y;
        ASSERT_EQ(map8(y + margin, x + margin),
                  inside ? DistanceToEdge(mask, y + margin, x + margin, size, 255) : 0);
        // Scaled to 255 per pixel, less the size: at size 3 a depth of 48960 gives 765 - 765 = 0
        // and 65280 gives 1020 - 765 = 255.
        ASSERT_NEAR(choked(y, x), std::max(depth * (size + 1) / 256.0 - 255 * size, 0.0), 1.1);

        const int distance = DistanceToEdge(mask, y + margin, x + margin, size, 32640);
        ASSERT_EQ(linear(y, x), 32640 + (inside ? distance : -distance));
        // Outside, this field goes on falling for a pixel after DistanceToEdge has reached its
        // cap, so capped places are not compared.
        if (distance < 32640) {
          ASSERT_EQ(field(y, x), 32640 + (inside ? distance : pixel - distance));
        }
        ASSERT_NEAR(band(y, x), std::max(distance * (size + 1) / 128.0 - 255 * size, 0.0), 1.1);
      }
    }
  }
}

TEST(DistanceMaps, SizeZeroReproducesTheCoverage) {
  // Columns 2 to 257 hold the coverages 0 to 255 in order, and the margin at size 0 is just the 2
  // columns on either side. A single step then costs the full value, so relaxing lowers nothing.
  SampleGrid<uint8_t> mask(5, 260, [](int, int x) { return x - 2; });
  const DistanceJob job = {mask.Rows(), mask.rows, mask.cols, 0};
  SampleGrid<uint16_t> map16(mask.rows, mask.cols);
  SampleGrid<uint8_t> map8(mask.rows, mask.cols);
  const SampleGrid<uint8_t> expected(1, 256, [](int, int x) { return x; });
  SampleGrid<uint8_t> choked(1, 256);
  SampleGrid<uint8_t> distances(1, 256);
  for (const bool smooth : {false, true}) {
    ChokeMask16(job, smooth, map16.Rows(), distances.Rows(), choked.Rows());
    EXPECT_EQ(choked.samples, expected.samples);
    EXPECT_EQ(distances.samples, expected.samples);
  }
  ChokeMask8(job, map8.Rows(), choked.Rows());
  EXPECT_EQ(choked.samples, expected.samples);
}

TEST(DistanceMaps, PartialCoverageMovesTheEdgeByPartOfAPixel) {
  // Coverage 102 is 0.4 of a pixel, and the margin of 5 puts result column 13 over mask column 18.
  SampleGrid<uint8_t> mask(11, 30, [](int, int x) { return x < 15 ? 0 : x == 15 ? 102 : 255; });
  const DistanceJob job = {mask.Rows(), mask.rows, mask.cols, 3 << 16};
  SampleGrid<uint8_t> map(mask.rows, mask.cols);
  SampleGrid<int16_t> signedMap(mask.rows, mask.cols);
  SampleGrid<uint8_t> choked(1, 20);
  SampleGrid<uint8_t> band(1, 20);
  ChokeMask8(job, map.Rows(), choked.Rows());
  SignedDistanceMap(job, signedMap.Rows(), {{}, {}, band.Rows()});
  EXPECT_EQ(choked(0, 12), 0);
  // The depth is 3.4 pixels, 0.4 past the size, and 0.4 * 255 = 102. The tolerance is wide because
  // a pixel is just 63 in this 8-bit map.
  EXPECT_NEAR(choked(0, 13), 102, 16);
  EXPECT_NEAR(band(0, 13), 102, 1);
  EXPECT_NEAR(band(0, 8), 0, 1);
  // Mask column 12 lies 3.6 pixels from the edge, 0.6 past the size, and 0.6 * 255 = 153.
  EXPECT_NEAR(band(0, 7), 153, 1);
}

}  // namespace
}  // namespace gvf::fx
