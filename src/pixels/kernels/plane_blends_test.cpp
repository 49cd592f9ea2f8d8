/*
 * Checks the plane blends and related filter, coverage and scaling kernels through the
 * kKernelRoutines table. A test builds a Planes object, whose constructor registers its buffer as
 * the kernel source, fills planes by index, runs kernels by plane number and then reads the planes
 * or its own buffers back. The registered source is shared state: building another Planes
 * redirects later kernel calls to it. Expected values are either worked out by hand or computed by
 * a scalar model that repeats the kernel's arithmetic with the noise of each place.
 */
#include "pixels/kernels/plane_blends.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "pixels/kernels/dithered_product.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/tables/shared_tables.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// A kernel source of `planes` planes of rows x cols samples, each row padded by 2 samples.
template <class Sample = uint8_t>
class Planes {
 public:
  // The fill is a non-deduced parameter, so a plain Planes(...) keeps uint8_t samples even if an
  // int is passed for it. The initialisers rely on the order of the members, as samples_ is sized
  // from rowSamples_.
  Planes(int32_t planes, int32_t rows, int32_t cols, std::type_identity_t<Sample> fill = 0)
      : rows_(rows), rowSamples_(cols + 2), samples_(size_t(planes) * rows * rowSamples_, fill) {
    // The kernels work directly on this buffer, so samples_ is never resized afterwards and the
    // object has to outlive the calls made on it.
    kKernelRoutines.setKernelSource(samples_.data(), rows, cols,
                                    uint32_t(rowSamples_ * sizeof(Sample)), 0, 8 * sizeof(Sample));
  }
  // Planes follow one another without a gap: with 3 rows of 21 + 2 samples, plane 1 starts at
  // index 69. x may run into the two padding samples; nothing is checked.
  Sample& operator()(int32_t plane, int32_t y, int32_t x) {
    return samples_[(size_t(plane) * rows_ + y) * rowSamples_ + x];
  }
  void Randomize(int32_t plane, Random& random, int32_t high = 255) {
    // Covers the padding as well, so a kernel that reads beyond the block meets random values
    // there and not zeros.
    for (int32_t y = 0; y < rows_; ++y) {
      for (int32_t x = 0; x < rowSamples_; ++x) (*this)(plane, y, x) = Sample(random.Int(0, high));
    }
  }
  std::vector<Sample> Row(int32_t plane, int32_t y, int32_t from, int32_t count) {
    return {&(*this)(plane, y, from), &(*this)(plane, y, from) + count};
  }
  ptrdiff_t RowBytes() const { return rowSamples_ * ptrdiff_t{sizeof(Sample)}; }

 private:
  int32_t rows_;
  int32_t rowSamples_;
  std::vector<Sample> samples_;
};

using PlaneBlends = PixelTablesTest;

TEST_F(PlaneBlends, FullMaskCopiesAndEmptyMaskKeeps) {
  Random random(1);
  Planes planes(2, 3, 21);
  planes.Randomize(1, random);
  // Rows are 24 bytes apart for 21 columns, which leaves three bytes after each row that the
  // kernel must not touch.
  std::vector<uint8_t> dst = random.Bytes(3 * 24);
  const std::vector<uint8_t> before = dst;
  // Plane 0 still holds its zero fill and serves as the empty mask.
  kKernelRoutines.blendPlaneThroughMask8(0, 1, 0, 0, 3, 21, dst.data(), 24);
  EXPECT_EQ(dst, before);
  for (int32_t y = 0; y < 3; ++y) {
    // Sets the mask in the two padding samples too. A kernel running past column 21 would then
    // copy into the spare bytes and fail the comparison below.
    for (int32_t x = 0; x < 23; ++x) planes(0, y, x) = 255;
  }
  kKernelRoutines.blendPlaneThroughMask8(0, 1, 0, 0, 3, 21, dst.data(), 24);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 24; ++x) {
      EXPECT_EQ(dst[y * 24 + x], x < 21 ? planes(1, y, x) : before[y * 24 + x]) << y << " " << x;
    }
  }
}

TEST_F(PlaneBlends, PlaneRunsAtNoAndFullOpacity) {
  Random random(2);
  Planes planes(4, 3, 9);
  for (int32_t p = 0; p < 4; ++p) planes.Randomize(p, random);
  const std::vector<uint8_t> untouched = planes.Row(2, 1, 0, 9);
  // Planes 0 and 1 are the source run, 2 and 3 the destination run.
  kKernelRoutines.blendPlaneRun8(0, 2, 2, 0, 0, 3, 9, 0);
  EXPECT_EQ(planes.Row(2, 1, 0, 9), untouched);
  // The block starts at row 1 and column 1, so its last row is row 2 of the plane and its columns
  // are 1..7.
  kKernelRoutines.blendPlaneRun8(0, 2, 2, 1, 1, 2, 7, 255);
  EXPECT_EQ(planes.Row(3, 2, 1, 7), planes.Row(1, 2, 1, 7));
  EXPECT_EQ(planes(3, 2, 0), planes(3, 2, 0));

  // From here on this object is the kernel source, and plane numbers refer to its two planes.
  Planes<uint16_t> deep(2, 1, 2);
  deep(0, 0, 0) = 32768;
  deep(0, 0, 1) = 0;
  deep(1, 0, 0) = 0;
  deep(1, 0, 1) = 32768;
  kKernelRoutines.blendPlaneRun16(0, 1, 1, 0, 0, 1, 2, 51);  // a fifth
  // One sample rises from 0 and the other falls from 32768, so both directions of the step are
  // covered: 6554 and 26214.
  EXPECT_EQ(deep(1, 0, 0), (32768 * 51 + 127) / 255);
  EXPECT_EQ(deep(1, 0, 1), 32768 - (32768 * 51 + 127) / 255);
}

TEST_F(PlaneBlends, SixteenBitBlendsMixToNearest) {
  Planes<uint16_t> planes(2, 1, 2);
  planes(0, 0, 0) = 16384;
  planes(0, 0, 1) = 0;
  planes(1, 0, 0) = 30000;
  planes(1, 0, 1) = 30000;
  uint16_t dst[2] = {10000, 10000};
  // The row step of 4 is in bytes, for two 16-bit samples. A mask of 16384 is half, which puts the
  // first sample midway between 10000 and 30000; the second has a mask of 0.
  kKernelRoutines.blendPlaneThroughMask16(0, 1, 0, 0, 1, 2, dst, 4);
  EXPECT_EQ(dst[0], 20000);
  EXPECT_EQ(dst[1], 10000);
  uint16_t faded[2] = {10000, 10000};
  kKernelRoutines.blendPlaneThroughMaskOpacity16(0, 1, 0, 0, 1, 2, faded, 4, 16384);
  // Half the mask at half the opacity is a weight of 8192, a quarter of the way: 10000 + 20000 /
  // 4.
  EXPECT_EQ(faded[0], 15000);
}

TEST_F(PlaneBlends, ColourPlanesShareOneMask) {
  Planes planes(4, 1, 3);
  planes(0, 0, 0) = 255;
  planes(0, 0, 1) = 0;
  planes(0, 0, 2) = 255;
  for (int32_t c = 1; c < 4; ++c) {
    // Each value tells its plane and column apart: 82 can only be plane 2, column 2. With a mask
    // of just 0 and 255 the noise has no part in the result.
    for (int32_t x = 0; x < 3; ++x) planes(c, 0, x) = uint8_t(40 * c + x);
  }
  uint8_t r[3] = {1, 1, 1}, g[3] = {2, 2, 2}, b[3] = {3, 3, 3};
  kKernelRoutines.blendColourPlanesThroughMask3(0, 1, 0, 0, 1, 3, r, g, b, 3);
  EXPECT_EQ(r[0], 40);
  EXPECT_EQ(g[2], 82);
  EXPECT_EQ(b[1], 3);
}

// The noise of the sample at column x and row y of the kernel source, for a reader that takes
// kBytes bytes a sample: byte k of them.
template <uint32_t kBytes = 1>
uint8_t NoiseOf(int32_t x, int32_t y, int k = 0) {
  // kBytes has to match what the kernel reads for each sample: 1 for plane runs, 2 for a mask with
  // an opacity, 3 for three colour channels.
  return NoiseAt<kBytes>({x, y})[k];
}

// Runs several kernels in turn on the same planes and buffers and follows each with a scalar
// model. The model starts from the results of the step before, so the steps cannot be reordered or
// left out singly.
TEST_F(PlaneBlends, DitheringKernelsTakeTheNoiseOfEachPlace) {
  using kernels::DitheredProduct;
  using kernels::DitherToward;
  Random random(14);
  constexpr int32_t kRows = 3, kCols = 9;
  Planes planes(6, kRows, kCols);
  for (int32_t p = 0; p < 6; ++p) planes.Randomize(p, random);
  for (int32_t x = 0; x < kCols; ++x) {
    // Columns 0, 3 and 6 get an empty mask, 1, 4 and 7 a full one, and the rest keep their random
    // value, so all three cases turn up in every row.
    planes(0, 0, x) = x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : planes(0, 0, x);  // some 0 and 255
  }
  // Copying does not run the registering constructor, so planes stays the kernel source and
  // expected is only the model's memory.
  auto expected = planes;
  // Compares all six planes and not just the destination, so a kernel that writes to a wrong plane
  // is caught as well.
  const auto check = [&](const char* name) {
    for (int32_t p = 0; p < 6; ++p) {
      for (int32_t y = 0; y < kRows; ++y) {
        EXPECT_EQ(planes.Row(p, y, 0, kCols), expected.Row(p, y, 0, kCols)) << name << " " << p;
      }
    }
  };
  std::vector<uint8_t> dst = random.Bytes(3 * kRows * kCols);
  std::vector<uint8_t> want = dst;
  // A plane run at a part opacity: every plane takes the same noise.
  kKernelRoutines.blendPlaneRun8(1, 4, 2, 0, 0, kRows, kCols, 90);
  for (int32_t p = 0; p < 2; ++p) {
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kCols; ++x) {
        uint8_t& d = expected(4 + p, y, x);
        // The noise takes no plane index, which is what makes both planes of the run share it.
        d = DitherToward(d, expected(1 + p, y, x), 90, NoiseOf(x, y));
      }
    }
  }
  check("run");

  // Through a mask with an opacity: two bytes for each masked sample.
  kKernelRoutines.blendPlaneThroughMaskOpacity8x3(0, 1, 0, 0, kRows, kCols, dst.data(),
                                                  dst.data() + kRows * kCols,
                                                  dst.data() + 2 * kRows * kCols, kCols, 200);
  for (int32_t c = 0; c < 3; ++c) {
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kCols; ++x) {
        const uint8_t m = expected(0, y, x);
        if (m == 0) continue;
        // The three channels lie one after another in a single buffer, kRows * kCols bytes apart,
        // matching the pointers passed to the kernel.
        uint8_t& d = want[(c * kRows + y) * kCols + x];
        const uint8_t s = expected(1 + c, y, x);
        const uint8_t first = NoiseOf<2>(x, y, 0), second = NoiseOf<2>(x, y, 1);
        const uint8_t step =
            DitheredProduct(DitheredProduct(s > d ? s - d : d - s, m, first), 200, second);
        d = uint8_t(s >= d ? d + step : d - step);
      }
    }
  }
  EXPECT_EQ(dst, want) << "opacity";

  // Colour planes through one mask: a byte for each channel of a part-covered sample.
  kKernelRoutines.blendColourPlanesThroughMask3(0, 1, 0, 0, kRows, kCols, dst.data(),
                                                dst.data() + kRows * kCols,
                                                dst.data() + 2 * kRows * kCols, kCols);
  for (int32_t y = 0; y < kRows; ++y) {
    for (int32_t x = 0; x < kCols; ++x) {
      const uint8_t m = expected(0, y, x);
      for (int32_t c = 0; c < 3 && m != 0; ++c) {
        uint8_t& d = want[(c * kRows + y) * kCols + x];
        // A full mask is modelled as a plain copy, and only partial ones use byte c of the three.
        d = m == 255 ? expected(1 + c, y, x)
                     : DitherToward(d, expected(1 + c, y, x), m, NoiseOf<3>(x, y, c));
      }
    }
  }
  EXPECT_EQ(dst, want) << "colours";

  // Coverage: the opacity scaling takes a byte for each non-zero sample; raising to a level one for
  // each masked sample, used for both of its products.
  kKernelRoutines.scalePlaneByOpacity8(1, 5, 0, 0, kRows, kCols, 150);
  for (int32_t y = 0; y < kRows; ++y) {
    for (int32_t x = 0; x < kCols; ++x) {
      const uint8_t m = expected(1, y, x);
      // Samples of 0 are written as 0, so plane 5 loses everything the earlier run left in it.
      expected(5, y, x) = m == 0 ? 0 : DitheredProduct(m, 150, NoiseOf(x, y));
    }
  }
  check("scale");
  std::vector<uint8_t> coverage = random.Bytes(kRows * kCols);
  std::vector<uint8_t> wantCoverage = coverage;
  kKernelRoutines.raiseCoverageToLevel8(0, 3, 0, 0, kRows, kCols, coverage.data(), kCols, 180);
  for (int32_t y = 0; y < kRows; ++y) {
    for (int32_t x = 0; x < kCols; ++x) {
      const uint8_t m = expected(0, y, x);
      if (m == 0) {
        expected(3, y, x) = 0;
        continue;
      }
      uint8_t& c = wantCoverage[y * kCols + x];
      const uint8_t n = NoiseOf(x, y);
      // Coverage already at or above the level stays as it is. The raise has to come before the
      // division on the next line, which divides by the new coverage.
      if (180 > c) c = uint8_t(c + DitheredProduct(180 - c, m, n));
      expected(3, y, x) = Divide255(DitheredProduct(m, 180, n), c);
    }
  }
  EXPECT_EQ(coverage, wantCoverage);
  check("level");
}

TEST_F(PlaneBlends, FiltersWorkInPlaceOneSampleUpAndLeft) {
  // A 4 x 4 block at (1, 1) of a 6 x 6 plane.
  Planes planes(1, 6, 6);
  for (int32_t y = 1; y < 5; ++y) {
    for (int32_t x = 1; x < 5; ++x) planes(0, y, x) = 90;
  }
  kKernelRoutines.smoothPlanes8(0, 1, 1, 1, 4, 4, 1, 1, 1, 1);
  // The block's corner (1, 1) lands at (0, 0). The samples around the block are 0, yet even the
  // outermost results are 90, so with the last four arguments at 1 the surroundings do not enter.
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(planes.Row(0, y, 0, 4), std::vector<uint8_t>(4, 90)) << y;
  }

  Planes single(1, 5, 5);
  // The lone peak at (2, 2) is expected at (1, 1), still 255, and its neighbours at 0.
  single(0, 2, 2) = 255;
  kKernelRoutines.sharpenPlanes8(0, 1, 1, 1, 3, 3, 0, 0, 0, 0);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(single(0, y, x), y == 1 && x == 1 ? 255 : 0);
  }

  // At 16 bits the sharpened peak clamps at 32768, and a smoothed step keeps its exact weights.
  Planes<uint16_t> deep(1, 5, 5);
  deep(0, 2, 2) = 32768;
  kKernelRoutines.sharpenPlanes16(0, 1, 1, 1, 3, 3, 0, 0, 0, 0);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(deep(0, y, x), y == 1 && x == 1 ? 32768 : 0);
  }
  Planes<uint16_t> step(1, 5, 5);
  for (int32_t y = 0; y < 5; ++y) step(0, y, 3) = 1600;
  kKernelRoutines.smoothPlanes16(0, 1, 1, 1, 3, 3, 0, 0, 0, 0);
  // Beside the step it weighs one edge neighbour and two corners; on it, itself and two edges.
  EXPECT_EQ(step(0, 1, 1), (4 * 1600 + 8) >> 4);
  EXPECT_EQ(step(0, 1, 2), (4 * 1600 + 2 * 2 * 1600 + 8) >> 4);
}

TEST_F(PlaneBlends, FringeColoursSpreadToTheEightNeighbours) {
  Planes planes(2, 5, 5);
  planes(0, 2, 2) = 200;  // the mask
  planes(1, 2, 2) = 77;
  kKernelRoutines.spreadFringeColours8(1, 1, 0, 9, 9, 5, 5);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      // Marks the 3 x 3 square around the single masked sample; everything outside it has to stay
      // 0.
      const bool near = std::abs(y - 2) <= 1 && std::abs(x - 2) <= 1;
      EXPECT_EQ(planes(1, y, x), near ? 77 : 0) << y << " " << x;
    }
  }
  // Only the colour spreads; the mask beside the sample is still 0.
  EXPECT_EQ(planes(0, 1, 1), 0);
}

TEST_F(PlaneBlends, CoverageKernels) {
  Planes planes(3, 1, 3);
  planes(0, 0, 0) = 255;
  planes(0, 0, 1) = 100;
  planes(0, 0, 2) = 0;
  planes(1, 0, 2) = 33;
  uint8_t coverage[3] = {0, 255, 9};
  // Changes both the coverage and plane 1. Where the mask is 0, the coverage of 9 is kept but the
  // 33 in the plane is cleared.
  kKernelRoutines.screenCoverage8(0, 1, 0, 0, 1, 3, coverage, 3);
  EXPECT_EQ(coverage[0], 255);
  EXPECT_EQ(planes(1, 0, 0), 255);
  EXPECT_EQ(coverage[1], 255);
  EXPECT_EQ(planes(1, 0, 1), 100);
  EXPECT_EQ(coverage[2], 9);
  EXPECT_EQ(planes(1, 0, 2), 0);

  planes(2, 0, 0) = 0;
  planes(2, 0, 1) = 50;
  planes(2, 0, 2) = 1;
  kKernelRoutines.dividePlanesByMask8(2, 1, 1, 0, 0, 1, 3);  // mask plane 1 is 255, 100, 0
  EXPECT_EQ(planes(2, 0, 0), 0);
  // 50 over a mask of 100 is 127.5 on the scale of 255 and rounds to 128. Over a mask of 0, the
  // next sample gives 255.
  EXPECT_EQ(planes(2, 0, 1), 128);
  EXPECT_EQ(planes(2, 0, 2), 255);

  Planes<uint16_t> deep(2, 1, 1);
  deep(0, 0, 0) = 16384;
  uint16_t covered[1] = {16384};
  kKernelRoutines.raiseCoverageToLevel16(0, 1, 0, 0, 1, 1, covered, 2, 32768);
  // Half of the remaining 16384 up to the level is added to the coverage: 16384 + 8192.
  EXPECT_EQ(covered[0], 24576);
  // Adding half of the divisor, 12288, rounds the quotient to nearest: two thirds of 32768, or
  // 21845.
  EXPECT_EQ(deep(1, 0, 0), (16384u * 32768 + 12288) / 24576);
}

TEST_F(PlaneBlends, ScalingBySizeOneKeepsThePlane) {
  Random random(5);
  Planes planes(3, 7, 9);
  planes.Randomize(0, random);
  kKernelRoutines.scaleKernelPlane8(0, 1, 2, 2, 2, 255);
  for (int32_t y = 0; y < 7; ++y) EXPECT_EQ(planes.Row(1, y, 0, 9), planes.Row(0, y, 0, 9)) << y;
  // Halving the size shrinks the image toward the top-left; what it leaves is 0.
  kKernelRoutines.scaleKernelPlane8(0, 1, 2, 2, 2, 128);
  // Plane 1 still held the full-size copy from the first call, so zeros here show that the kernel
  // also clears the rows its smaller image does not reach.
  EXPECT_EQ(planes.Row(1, 6, 0, 9), std::vector<uint8_t>(9, 0));
}

}  // namespace
}  // namespace gvf
