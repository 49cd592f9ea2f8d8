#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

#include "pixels/neighborhood/box/box_drivers.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The mean of `count` samples whose sum is `sum`, as each depth divides: 8 bits by the
// rounded-down reciprocal, unless that would give a flat window of 255 back darker, and 16 bits
// (and those 8-bit windows) exactly, halves rounded up.
template <class Sample>
double NaiveMean(double sum, int64_t count) {
  const double exact = std::floor((sum + static_cast<double>(count / 2)) / count);
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    const auto reciprocal = static_cast<uint32_t>((uint64_t{1} << 23) / count);
    const auto byReciprocal = [&](double total) {
      return static_cast<uint32_t>((static_cast<uint32_t>(total) + count / 2) * reciprocal) >> 23;
    };
    return byReciprocal(255.0 * count) == 255 ? byReciprocal(sum) : exact;
  } else if constexpr (std::is_same_v<Sample, uint16_t>) {
    return exact;
  } else {
    return sum / count;
  }
}

template <class Sample>
void ExpectNear(const MarginPlane<Sample>& out, const std::vector<double>& model) {
  const std::vector<Sample> band = out.Band();
  ASSERT_EQ(band.size(), model.size());
  for (size_t i = 0; i < band.size(); ++i) {
    if constexpr (std::is_same_v<Sample, float>) {
      ASSERT_NEAR(band[i], model[i], 1e-5) << i;
    } else {
      ASSERT_EQ(band[i], model[i]) << i;
    }
  }
}

// The window [top, top + height) by [left, left + width) around each output, summed.
template <class Sample>
std::vector<double> NaiveBox(const MarginPlane<Sample>& in, int32_t rows, int32_t cols, int32_t top,
                             int32_t left, int32_t height, int32_t width) {
  std::vector<double> model;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      double sum = 0;
      for (int32_t dy = 0; dy < height; ++dy) {
        for (int32_t dx = 0; dx < width; ++dx) sum += in(y + top + dy, x + left + dx);
      }
      model.push_back(NaiveMean<Sample>(sum, int64_t{height} * width));
    }
  }
  return model;
}

template <class Sample>
class BoxKernels : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t, float>;
TYPED_TEST_SUITE(BoxKernels, Depths);

TYPED_TEST(BoxKernels, EqualTheNaiveMeansAcrossTheColumnStore) {
  using Sample = TypeParam;
  struct Case {
    int32_t rows, cols, window;
  };
  Random random(7);
  for (const Case& c : {Case{3, 5, 1}, Case{4, 17, 6}, Case{2, 2100, 9}, Case{3, 3000, 2},
                        Case{2, 3, 67}, Case{2, 3, 68}, Case{1, 3, 127}}) {
    MarginPlane<Sample> square(c.rows, c.cols, c.window);
    square.Randomize(random);
    MarginPlane<Sample> out(c.rows, c.cols, 0, 3);
    BoxPassOf<Sample>(kFilterKernels)(square.First(), out.First(), c.rows, c.cols,
                                      square.RowBytes(), out.RowBytes(), c.window);
    ExpectNear(out, NaiveBox(square, c.rows, c.cols, -c.window, -c.window, 2 * c.window + 1,
                             2 * c.window + 1));

    // The runs start at the output and reach window - 1 further, and not a sample more.
    MarginPlane<Sample> run(c.rows + c.window - 1, c.cols + c.window - 1, 0, 1);
    run.Randomize(random);
    RowBoxOf<Sample>(kFilterKernels)(run.First(), out.First(), c.rows, c.cols, run.RowBytes(),
                                     out.RowBytes(), c.window);
    ExpectNear(out, NaiveBox(run, c.rows, c.cols, 0, 0, 1, c.window));
    ColumnBoxOf<Sample>(kFilterKernels)(run.First(), out.First(), c.rows, c.cols, run.RowBytes(),
                                        out.RowBytes(), c.window);
    ExpectNear(out, NaiveBox(run, c.rows, c.cols, 0, 0, c.window, 1));
  }
}

// Short 8-bit windows along rows are summed afresh, longer ones block by block or a stride of
// outputs at a time, the longest by a running sum; down columns, short windows keep narrower
// running sums. Every length gives the running sum's means, bright lines included, across the
// chunks of outputs, also where the last chunk is shorter than a stride.
TEST(BoxKernels, EightBitBoxesEqualTheRunningSumAtEveryLength) {
  std::vector<int32_t> lengths;
  for (int32_t n = 1; n <= 40; ++n) lengths.push_back(n);
  for (const int32_t n : {63, 64, 65, 79, 80, 81, 127, 128, 129, 153, 200, 255, 256, 257, 300}) {
    lengths.push_back(n);
  }
  Random random(11);
  for (const int32_t n : lengths) {
    const int32_t rows = 3;
    const int32_t cols = n % 2 == 0 ? random.Int(1000, 4200) : 2048 + n % 17;
    MarginPlane<uint8_t> across(rows, cols + n - 1, 0, 1);
    across.Randomize(random);
    for (int32_t x = 0; x < across.cols; ++x) across(1, x) = 255;
    MarginPlane<uint8_t> out(rows, cols, 0, 2);
    kFilterKernels.rowBox8(across.First(), out.First(), rows, cols, across.RowBytes(),
                           out.RowBytes(), n);
    ExpectNear(out, NaiveBox(across, rows, cols, 0, 0, 1, n));

    MarginPlane<uint8_t> down(rows + n - 1, cols, 0, 1);
    down.Randomize(random);
    for (int32_t y = 0; y < down.rows; ++y) down(y, 7) = 255;
    kFilterKernels.columnBox8(down.First(), out.First(), rows, cols, down.RowBytes(),
                              out.RowBytes(), n);
    ExpectNear(out, NaiveBox(down, rows, cols, 0, 0, n, 1));
  }
}

// Short 8-bit windows divide on narrower lanes than their reciprocal. Each window of these lengths
// is given every sum from 0 to 255n, through a column or a row apiece whose samples differ by at
// most one, so the bright and the dark ends are reached.
TEST(BoxKernels, ShortEightBitWindowsGiveTheMeanOfEverySum) {
  for (const int32_t n : {1, 2, 3, 5, 7, 9, 16, 17, 31, 64, 127, 129, 200, 255, 256}) {
    const int32_t sums = 255 * n + 1;
    // Sample i of window s.
    const auto share = [n](int32_t s, int32_t i) { return s / n + (i < s % n ? 1 : 0); };
    MarginPlane<uint8_t> down(n, sums, 0);
    down.Fill([&](int32_t y, int32_t x) { return share(x, y); });
    MarginPlane<uint8_t> across(sums, n, 0);
    across.Fill([&](int32_t y, int32_t x) { return share(y, x); });
    MarginPlane<uint8_t> row(1, sums, 0);
    MarginPlane<uint8_t> column(sums, 1, 0);
    kFilterKernels.columnBox8(down.First(), row.First(), 1, sums, down.RowBytes(), row.RowBytes(),
                              n);
    kFilterKernels.rowBox8(across.First(), column.First(), sums, 1, across.RowBytes(),
                           column.RowBytes(), n);
    for (int32_t s = 0; s < sums; ++s) {
      ASSERT_EQ(row(0, s), NaiveMean<uint8_t>(s, n)) << n << " " << s;
      ASSERT_EQ(column(s, 0), NaiveMean<uint8_t>(s, n)) << n << " " << s;
    }
  }
}

TEST(BoxKernels, WideSixteenBitSquaresDivideExactly) {
  Random random(3);
  MarginPlane<uint16_t> in(2, 3, 190);
  in.Randomize(random, kFull16 - 3, kFull16);
  MarginPlane<uint16_t> out(2, 3, 0);
  kFilterKernels.boxPass2D16(in.First(), out.First(), 2, 3, in.RowBytes(), out.RowBytes(), 190);
  ExpectNear(out, NaiveBox(in, 2, 3, -190, -190, 381, 381));
}

// The rounded-down 8-bit reciprocal gives every flat window its level back in squares up to radius
// 67 and runs of up to 16,743 samples; beyond, where it would make some bright levels one darker
// (255 gives 254 at radius 68), the windows divide exactly. Every square of the plans and every
// run that a motion blur can ask for keeps every level. Elsewhere the reciprocal's rounding
// stays: 2/3 rounds to 0.
TEST(BoxKernels, EightBitBoxesKeepEveryFlatLevel) {
  const auto squareOf = [](int32_t level, int32_t r) {
    MarginPlane<uint8_t> in(1, 1, r);
    in.Fill([level](int32_t, int32_t) { return level; });
    MarginPlane<uint8_t> out(1, 1, 0);
    kFilterKernels.boxPass2D8(in.First(), out.First(), 1, 1, in.RowBytes(), out.RowBytes(), r);
    return out(0, 0);
  };
  for (int32_t r = 0; r <= kMaxBoxRadius; ++r) ASSERT_EQ(squareOf(255, r), 255) << r;
  for (const int32_t r : {67, 68, kMaxBoxRadius}) {
    for (int32_t level = 0; level <= 255; ++level) ASSERT_EQ(squareOf(level, r), level) << r;
  }
  for (const int32_t n : {16743, 16744, 32768}) {
    MarginPlane<uint8_t> across(1, n, 0);
    MarginPlane<uint8_t> down(n, 1, 0);
    uint8_t mean = 0;
    for (int32_t level = 0; level <= 255; ++level) {
      const auto flat = [level](int32_t, int32_t) { return level; };
      across.Fill(flat);
      down.Fill(flat);
      kFilterKernels.rowBox8(across.First(), &mean, 1, 1, across.RowBytes(), 1, n);
      ASSERT_EQ(mean, level) << n;
      kFilterKernels.columnBox8(down.First(), &mean, 1, 1, down.RowBytes(), 1, n);
      ASSERT_EQ(mean, level) << n;
    }
  }

  // Any samples: the exact quotients, halves rounded up.
  Random random(13);
  MarginPlane<uint8_t> across(1, 30000 + 40, 0);
  across.Randomize(random);
  MarginPlane<uint8_t> down(30000 + 2, 40, 0);
  down.Randomize(random);
  MarginPlane<uint8_t> out(1, 40, 0);
  kFilterKernels.rowBox8(across.First(), out.First(), 1, 40, across.RowBytes(), out.RowBytes(),
                         30001);
  ExpectNear(out, NaiveBox(across, 1, 40, 0, 0, 1, 30001));
  kFilterKernels.columnBox8(down.First(), out.First(), 1, 40, down.RowBytes(), out.RowBytes(),
                            30001);
  ExpectNear(out, NaiveBox(down, 1, 40, 0, 0, 30001, 1));

  MarginPlane<uint8_t> column(3, 1, 0);
  column.Fill([](int32_t y, int32_t) { return y < 2 ? 1 : 0; });
  MarginPlane<uint8_t> mean(1, 1, 0);
  kFilterKernels.columnBox8(column.First(), mean.First(), 1, 1, 1, 1, 3);
  EXPECT_EQ(mean(0, 0), 0);

  const uint16_t pair[] = {1, 2};
  uint16_t halfUp = 0;
  kFilterKernels.rowBox16(pair, &halfUp, 1, 1, 4, 2, 2);
  EXPECT_EQ(halfUp, 2);
}

TEST(BoxPlan, SharesTheVarianceAmongItsPasses) {
  struct Case {
    Fixed radius;
    bool fewerPasses;
    std::vector<int16_t> radii;
  };
  for (const Case& c : {Case{kFixedOne, true, {1}}, Case{10 * kFixedOne, true, {10, 9, 9, 2, 1, 1}},
                        Case{10 * kFixedOne, false, {8, 7, 7, 7, 7, 1, 1}}, Case{0, true, {}},
                        Case{-kFixedOne, false, {}}}) {
    const int32_t sum = kFilterKernels.planGaussianBoxes(c.radius, c.fewerPasses);
    const KernelParameters& plan = KernelParams();
    const std::vector<int16_t> radii(plan.radii.begin(), plan.radii.begin() + plan.passCount);
    EXPECT_EQ(radii, c.radii) << c.radius;
    int32_t expected = 0;
    for (const int16_t r : c.radii) expected += r;
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(plan.radiusSum, expected);
  }
  kFilterKernels.planGaussianBoxes(30000 * kFixedOne, false);
  EXPECT_LE(KernelParams().passCount, kMaxBoxPasses);
  EXPECT_EQ(KernelParams().radii[0], kMaxBoxRadius);
  EXPECT_EQ(kFilterKernels.getGaussianConvolutionLimit(), 2 * kFixedOne);
}

// The planned passes through the table, from `source`, whose margin holds the plan's reach, into
// `out`, with scratch row 0 as tall as the passes need.
template <class Sample>
void RunPlannedPasses(MarginPlane<Sample>& source, MarginPlane<Sample>& out, int32_t rows,
                      int32_t cols, int32_t reach) {
  std::vector<Sample> scratch(static_cast<size_t>(rows + 2 * reach) * source.rowSamples);
  kFilterKernels.setScratchRow(20, 0, scratch.data());
  ByDepth<Sample>(kFilterKernels.runPlannedBoxPasses8, kFilterKernels.runPlannedBoxPasses16,
                  kFilterKernels.runPlannedBoxPassesF32)(source.First(), out.First(), rows, cols,
                                                         source.RowBytes(), out.RowBytes());
}

TYPED_TEST(BoxKernels, PlannedPassesEqualTheBoxesOneAfterAnother) {
  using Sample = TypeParam;
  Random random(11);
  kFilterKernels.planGaussianBoxes(4 * kFixedOne, true);
  const KernelParameters& plan = KernelParams();
  const int32_t total = plan.radiusSum;
  const int32_t rows = 5;
  const int32_t cols = 9;
  MarginPlane<Sample> source(rows, cols, total);
  source.Randomize(random);

  // The passes by hand, each over the area that the later ones still need.
  MarginPlane<Sample> model = source;
  int32_t later = total;
  for (int32_t pass = 0; pass < plan.passCount; ++pass) {
    later -= plan.radii[pass];
    MarginPlane<Sample> next(rows, cols, total);
    BoxPassOf<Sample>(kFilterKernels)(&model(-later, -later), &next(-later, -later),
                                      rows + 2 * later, cols + 2 * later, model.RowBytes(),
                                      next.RowBytes(), plan.radii[pass]);
    model = next;
  }

  MarginPlane<Sample> out(rows, cols, total, 2);
  RunPlannedPasses(source, out, rows, cols, total);
  EXPECT_EQ(out.Band(), model.Band());
}

TYPED_TEST(BoxKernels, OneAxisPassesBounceBetweenTheBuffers) {
  using Sample = TypeParam;
  const FilterKernelTable& k = kFilterKernels;
  Random random(19);
  // Two passes end in the source buffer and are copied; three end in the destination.
  for (const bool acrossRows : {true, false}) {
    const auto box = acrossRows ? RowBoxOf<Sample>(k) : ColumnBoxOf<Sample>(k);
    const auto driver = acrossRows
                            ? ByDepth<Sample>(k.runPlannedRowBoxes8, k.runPlannedRowBoxes16,
                                              k.runPlannedRowBoxesF32)
                            : ByDepth<Sample>(k.runPlannedColumnBoxes8, k.runPlannedColumnBoxes16,
                                              k.runPlannedColumnBoxesF32);
    for (const int32_t passes : {2, 3}) {
      KernelParameters& plan = KernelParams();
      plan.passCount = passes;
      plan.radii = {2, 1, 1};
      plan.radiusSum = 0;
      for (int32_t i = 0; i < passes; ++i) plan.radiusSum += plan.radii[i];
      const int32_t total = plan.radiusSum;
      const int32_t rows = 3;
      const int32_t cols = 6;
      MarginPlane<Sample> source(rows, cols, total, 1);
      source.Randomize(random);
      MarginPlane<Sample> model = source;
      int32_t later = total;
      for (int32_t pass = 0; pass < passes; ++pass) {
        const int32_t r = plan.radii[pass];
        later -= r;
        MarginPlane<Sample> next(rows, cols, total, 1);
        if (acrossRows) {
          box(&model(0, -later - r), &next(0, -later), rows, cols + 2 * later, model.RowBytes(),
              next.RowBytes(), 2 * r + 1);
        } else {
          box(&model(-later - r, 0), &next(-later, 0), rows + 2 * later, cols, model.RowBytes(),
              next.RowBytes(), 2 * r + 1);
        }
        model = next;
      }
      MarginPlane<Sample> out(rows, cols, total, 2);
      driver(source.First(), out.First(), rows, cols, source.RowBytes(), out.RowBytes());
      EXPECT_EQ(out.Band(), model.Band()) << passes << acrossRows;
      EXPECT_EQ(source.Band() == model.Band(), passes % 2 == 0) << passes << acrossRows;
    }
  }
}

TYPED_TEST(BoxKernels, RunsOfALengthCentreTheirBoxes) {
  using Sample = TypeParam;
  const FilterKernelTable& k = kFilterKernels;
  Random random(23);
  MarginPlane<Sample> in(3, 5, 4, 1);
  in.Randomize(random);
  for (const int32_t extent : {-4, 3, 0}) {
    const int32_t length = std::abs(extent) + 1;
    const int32_t before = std::abs(extent) / 2;
    MarginPlane<Sample> out(3, 5, 0, 2);
    MarginPlane<Sample> model(3, 5, 0, 1);
    kFilterKernels.setKernelParameters(33, 0, extent, 0);
    ByDepth<Sample>(k.runRowBoxOfLength8, k.runRowBoxOfLength16, k.runRowBoxOfLengthF32)(
        in.First(), out.First(), 3, 5, in.RowBytes(), out.RowBytes());
    RowBoxOf<Sample>(k)(&in(0, -before), model.First(), 3, 5, in.RowBytes(), model.RowBytes(),
                        length);
    EXPECT_EQ(out.Band(), model.Band()) << extent;
    kFilterKernels.setKernelParameters(34, extent, 0, 0);
    ByDepth<Sample>(k.runColumnBoxOfLength8, k.runColumnBoxOfLength16, k.runColumnBoxOfLengthF32)(
        in.First(), out.First(), 3, 5, in.RowBytes(), out.RowBytes());
    ColumnBoxOf<Sample>(k)(&in(-before, 0), model.First(), 3, 5, in.RowBytes(), model.RowBytes(),
                           length);
    EXPECT_EQ(out.Band(), model.Band()) << extent;
  }
}

// RunPlannedBoxPasses over `rows` by `cols` outputs at (top, left) of `picture`, read from a plane
// that holds the picture's edge samples repeated as far as the plan reaches around them.
template <class Sample>
std::vector<Sample> ThroughThePaddedRoad(const MarginPlane<Sample>& picture, int32_t top,
                                         int32_t left, int32_t rows, int32_t cols) {
  const int32_t reach = KernelParams().radiusSum;
  MarginPlane<Sample> source(rows, cols, reach);
  source.Fill([&](int32_t y, int32_t x) {
    return picture(std::clamp(top + y, 0, picture.rows - 1),
                   std::clamp(left + x, 0, picture.cols - 1));
  });
  MarginPlane<Sample> out(rows, cols, reach, 3);
  RunPlannedPasses(source, out, rows, cols, reach);
  return out.Band();
}

template <class Sample>
class BoxesOverAPicture : public testing::Test {};
using WholeDepths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(BoxesOverAPicture, WholeDepths);

// Over pictures smaller than the reach (one of a single sample, so of one value), in one call and
// in bands of rows, and over a strip of a larger picture whose reach passes its top edge alone.
TYPED_TEST(BoxesOverAPicture, GiveThePaddedRoadsSamples) {
  using Sample = TypeParam;
  struct Size {
    int32_t rows, cols;
    bool strip;
  };
  constexpr int32_t kBandRows = 5;
  Random random(29);
  for (const int32_t radius : {1, 5, 67, 68, 88, 150, 250}) {
    const int32_t reach = kFilterKernels.planGaussianBoxes(radius * kFixedOne, false);
    for (const Size size : {Size{1, 1, false}, Size{24, 24, false}, Size{48, 64, false},
                            Size{reach + 21, reach + 40, true}}) {
      MarginPlane<Sample> picture(size.rows, size.cols, 0);
      picture.Randomize(random);
      const bool large = size.strip;
      const int32_t top = large ? 2 : 0;
      const int32_t left = large ? reach / 2 : 0;
      const int32_t rows = large ? 2 * kBandRows + 1 : size.rows;
      const int32_t cols = large ? 30 : size.cols;
      const EdgeRepeatedPicture<Sample> edged{picture.First(), picture.RowBytes(), size.rows,
                                              size.cols};
      const std::vector<Sample> expected = ThroughThePaddedRoad(picture, top, left, rows, cols);
      MarginPlane<Sample> whole(rows, cols, 0, 1);
      RunPlannedBoxPassesOverPicture(kFilterKernels, edged, top, left, whole.First(), rows, cols,
                                     whole.RowBytes());
      EXPECT_EQ(whole.Band(), expected) << radius << " on " << size.rows << "x" << size.cols;
      MarginPlane<Sample> banded(rows, cols, 0);
      for (int32_t y = 0; y < rows; y += kBandRows) {
        RunPlannedBoxPassesOverPicture(kFilterKernels, edged, top + y, left, &banded(y, 0),
                                       std::min(kBandRows, rows - y), cols, banded.RowBytes());
      }
      EXPECT_EQ(banded.Band(), expected) << radius << " on " << size.rows << "x" << size.cols;
    }
  }
}

TEST(BoxDrivers, RunsOfALengthLeanRightWhenEven) {
  MarginPlane<uint8_t> in(1, 1, 4);
  in.Fill([](int32_t, int32_t x) { return x == -2 ? 250 : 0; });
  uint8_t out = 0;
  kFilterKernels.setKernelParameters(33, 0, -4, 0);  // Five samples: -2..2.
  kFilterKernels.runRowBoxOfLength8(in.First(), &out, 1, 1, in.RowBytes(), 1);
  EXPECT_EQ(out, 50);
  kFilterKernels.setKernelParameters(33, 0, 3, 0);  // Four samples: -1..2.
  kFilterKernels.runRowBoxOfLength8(in.First(), &out, 1, 1, in.RowBytes(), 1);
  EXPECT_EQ(out, 0);
  in.Fill([](int32_t y, int32_t) { return y == 2 ? 200 : 0; });
  kFilterKernels.setKernelParameters(34, 3, 0, 0);
  kFilterKernels.runColumnBoxOfLength8(in.First(), &out, 1, 1, in.RowBytes(), 1);
  EXPECT_EQ(out, 50);
}

TEST(BoxKernels, RadiiBeyondTheStoreStillFinish) {
  MarginPlane<uint16_t> in(1, 2, 1100);
  in.Fill([](int32_t, int32_t) { return 1000; });
  MarginPlane<uint16_t> out(1, 2, 0);
  kFilterKernels.boxPass2D16(in.First(), out.First(), 1, 2, in.RowBytes(), out.RowBytes(), 1100);
  EXPECT_THAT(out.Band(), ElementsAre(1000, 1000));
}

}  // namespace
}  // namespace gvf
