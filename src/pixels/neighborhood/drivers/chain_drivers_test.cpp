/*
 * Checks the chained filters through the kernel table against results obtained another way: brute
 * force over neighbourhoods, the same steps called one by one, or one pass over the whole document
 * compared with several bands. A test installs scratch buffers, parameters and sometimes a band
 * origin, calls the driver, and compares the band's samples. Those settings are shared state that
 * lasts from call to call, so each test sets what its drivers need before running them, and the
 * buffers behind them must live until the last call.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "foundation/geometry/rect.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;

using Offsets = std::set<std::pair<int32_t, int32_t>>;

// The nine offsets of a 3x3 window, as (row, column) pairs. The zero offset is among them, so a
// further step never loses a place already reached.
Offsets SquareStep() {
  Offsets step;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) step.insert({dy, dx});
  }
  return step;
}

// The centre and its four direct neighbours, without the corners.
Offsets CrossStep() { return {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}; }

// Every offset that a series of steps reaches.
Offsets Reach(const std::vector<Offsets>& steps) {
  // Begins with the sample itself, so an empty series reaches only that, which is the plain copy
  // expected for radius 0.
  Offsets reach = {{0, 0}};
  for (const Offsets& step : steps) {
    // Built apart from `reach`, which is being iterated. The set drops places reached twice: a
    // square followed by a cross makes 45 sums but only 21 offsets, a 5x5 square without its
    // corners.
    Offsets next;
    for (const auto& [y, x] : reach) {
      for (const auto& [dy, dx] : step) next.insert({y + dy, x + dx});
    }
    reach = next;
  }
  return reach;
}

// Runs at both integer depths, the only ones for which the driver is instantiated.
template <class Sample>
class MinMax : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(MinMax, Depths);

TYPED_TEST(MinMax, EqualsBruteForceOverSquaresAndOctagons) {
  using Sample = TypeParam;
  Random random(21);
  const int32_t rows = 4;
  const int32_t cols = 7;
  // Radius 0 takes the copy, 1 the single step without intermediates, and 2 to 4 the loop that
  // alternates between the scratch buffers.
  for (int32_t n = 0; n <= 4; ++n) {
    for (const bool maximum : {false, true}) {
      for (const bool alternate : {false, true}) {
        std::vector<Offsets> steps;
        // States the driver's rule again: with alternation a maximum starts with a square and a
        // minimum with a cross, otherwise all steps are squares.
        bool square = !alternate || maximum;
        for (int32_t i = 0; i < n; ++i, square = alternate ? !square : square) {
          steps.push_back(square ? SquareStep() : CrossStep());
        }
        const Offsets shape = Reach(steps);
        // A margin of n is as far as the shape reaches; the destination needs the same, because
        // the driver uses its margin as work space.
        MarginPlane<Sample> in(rows, cols, n, 1);
        in.Randomize(random);
        MarginPlane<Sample> out(rows, cols, n, 2);
        // Room for the band grown by n on both sides and three more rows, 15 rows at n = 4.
        std::vector<Sample> scratch0((rows + 2 * n + 3) * out.rowSamples);
        std::vector<Sample> scratch1(scratch0.size());
        kFilterKernels.setScratchRow(13, 0, scratch0.data());
        kFilterKernels.setScratchRow(13, 1, scratch1.data());
        // In the driver's order: maximum or minimum, alternation, radius. The flags arrive as 0 or
        // 1.
        kFilterKernels.setKernelParameters(13, maximum, alternate, n);
        ByDepth<Sample>(kFilterKernels.runMinMax8, kFilterKernels.runMinMax16, nullptr)(
            in.First(), out.First(), rows, cols, in.RowBytes(), out.RowBytes());
        for (int32_t y = 0; y < rows; ++y) {
          for (int32_t x = 0; x < cols; ++x) {
            // Starting from the sample itself is harmless, since the zero offset is in every
            // shape. For places near the band's edge the offsets read the margin.
            Sample expected = in(y, x);
            for (const auto& [dy, dx] : shape) {
              const Sample v = in(y + dy, x + dx);
              expected = maximum ? std::max(expected, v) : std::min(expected, v);
            }
            // On failure the message runs n, the two flags, the row and the column together in
            // this order.
            ASSERT_EQ(out(y, x), expected) << n << maximum << alternate << " at " << y << x;
          }
        }
      }
    }
  }
}

// Edge maps that keep every source sample or none.
struct EdgeMaps {
  // Turns any edge magnitude into full scale, so the blend puts the source back everywhere.
  std::array<uint8_t, 256> keep;
  // Turns any edge magnitude into zero, so the filtered samples stay as they are.
  std::array<uint8_t, 256> none = {};
  EdgeMaps() { keep.fill(255); }
};

// Tests the two ends of the mask, where the outcome is known exactly: the source at full scale and
// the bare filter at zero.
TEST(EdgeMaskedFilters, KeepTheSourceWhereTheEdgeIsFull) {
  Random random(5);
  MarginPlane<uint8_t> in(3, 8, 1);
  in.Randomize(random);
  MarginPlane<uint8_t> out(3, 8, 0, 1);
  MarginPlane<uint8_t> plain(3, 8, 0, 1);
  // One mask plane of three rows. The driver uses the smaller of the two strides, so the
  // destination's row length is enough.
  std::vector<uint8_t> scratch(3 * out.rowSamples);
  kFilterKernels.setScratchRow(11, 0, scratch.data());
  EdgeMaps maps;
  // Taken before the filters run, so the comparison does not depend on `in` staying unchanged.
  const auto source = MarginPlane<uint8_t>(in).Band();

  // The 8-bit edge map travels as an address in the first parameter, so `maps` has to outlive the
  // calls.
  kFilterKernels.setKernelParameters(11, reinterpret_cast<intptr_t>(maps.keep.data()), 0, 0);
  kFilterKernels.runEdgeMaskedSharpen8(in.First(), out.First(), 3, 8, in.RowBytes(),
                                       out.RowBytes());
  EXPECT_EQ(out.Band(), source);
  // Uses the same map and scratch as the sharpen call; the mask is computed afresh from the
  // source.
  kFilterKernels.runEdgeMaskedBlur8(in.First(), out.First(), 3, 8, in.RowBytes(), out.RowBytes());
  EXPECT_EQ(out.Band(), source);

  kFilterKernels.setKernelParameters(11, reinterpret_cast<intptr_t>(maps.none.data()), 0, 0);
  kFilterKernels.runEdgeMaskedSharpen8(in.First(), out.First(), 3, 8, in.RowBytes(),
                                       out.RowBytes());
  // The filter alone, without mask or blend, gives the expected band for a mask of zero.
  kFilterKernels.sharpen8(in.First(), plain.First(), 3, 8, in.RowBytes(), plain.RowBytes());
  EXPECT_EQ(out.Band(), plain.Band());
}

// Repeats the check at 16 bits with the blur, taking both ends of the mask in one loop.
TEST(EdgeMaskedFilters, SixteenBitEdgesBlendTheSameWay) {
  Random random(6);
  MarginPlane<uint16_t> in(2, 5, 1);
  in.Randomize(random);
  MarginPlane<uint16_t> out(2, 5, 0);
  MarginPlane<uint16_t> plain(2, 5, 0);
  // The destination has no margin, so its rows are five samples long and ten samples hold the
  // whole mask.
  std::vector<uint16_t> scratch(2 * 5);
  kFilterKernels.setScratchRow(10, 0, scratch.data());
  for (const uint16_t edge : {uint16_t{kFull16}, uint16_t{0}}) {
    const std::vector<uint16_t> map(4097, edge);
    // The 16-bit map goes into the second parameter, while the 8-bit map goes into the first.
    kFilterKernels.setKernelParameters(10, 0, reinterpret_cast<intptr_t>(map.data()), 0);
    kFilterKernels.runEdgeMaskedBlur16(in.First(), out.First(), 2, 5, in.RowBytes(),
                                       out.RowBytes());
    kFilterKernels.blurMore16(in.First(), plain.First(), 2, 5, in.RowBytes(), plain.RowBytes());
    // A zero mask has to leave the plain blur and a full mask the source.
    EXPECT_EQ(out.Band(), edge == 0 ? plain.Band() : MarginPlane<uint16_t>(in).Band());
  }
}

// A road to a high pass or an unsharp mask: its blur, and the drivers that combine with it.
template <class Sample>
struct BlurRoad {
  // The blur by itself, from which a test builds the expected result; the two drivers run it
  // internally before they combine.
  RowKernel<Sample>* blur;
  RowKernel<Sample>* highPassDriver;
  RowKernel<Sample>* unsharpDriver;
};

// Kept apart from the convolution road because both typed tests below use it.
template <class Sample>
BlurRoad<Sample> BoxRoad() {
  const FilterKernelTable& k = kFilterKernels;
  return {
      ByDepth<Sample>(k.runPlannedBoxPasses8, k.runPlannedBoxPasses16, k.runPlannedBoxPassesF32),
      ByDepth<Sample>(k.runHighPassBoxes8, k.runHighPassBoxes16, k.runHighPassBoxesF32),
      ByDepth<Sample>(k.runUnsharpMaskBoxes8, k.runUnsharpMaskBoxes16, k.runUnsharpMaskBoxesF32)};
}

template <class Sample>
class BlurCombines : public testing::Test {};
using AllDepths = testing::Types<uint8_t, uint16_t, float>;
// Adds float to the depths, since the blur drivers exist for all three.
TYPED_TEST_SUITE(BlurCombines, AllDepths);

// Each road's blur, then the combine, at every depth: the drivers equal their two steps.
TYPED_TEST(BlurCombines, HighPassAndUnsharpMaskCombineTheirBlur) {
  using Sample = TypeParam;
  const FilterKernelTable& k = kFilterKernels;
  // The second steps, called directly so that the test can repeat by hand what a driver chains.
  const auto highPass = ByDepth<Sample>(k.highPass8, k.highPass16, k.highPassF32);
  const auto unsharp = ByDepth<Sample>(k.unsharp8, k.unsharp16, k.unsharpF32);
  const BlurRoad<Sample> roads[] = {
      {ByDepth<Sample>(k.convolveSeparable8, k.convolveSeparable16, k.convolveSeparableF32),
       ByDepth<Sample>(k.runHighPassConvolution8, k.runHighPassConvolution16,
                       k.runHighPassConvolutionF32),
       ByDepth<Sample>(k.runUnsharpMaskConvolution8, k.runUnsharpMaskConvolution16,
                       k.runUnsharpMaskConvolutionF32)},
      BoxRoad<Sample>()};
  // Seven symmetric weights for radius 3, with a sum of 256.
  const int32_t weights[] = {1, 24, 70, 66, 70, 24, 1};
  kFilterKernels.setSeparableKernel(weights, 3);
  kFilterKernels.planGaussianBoxes(3 * kFixedOne, true);  // Two passes, so the scratch is used.
  // Guards the setup: if the plan fell to a single pass, the test would still succeed but no
  // longer cover the path through scratch.
  ASSERT_GT(KernelParams().passCount, 1);
  // One source serves both roads, so its margin must suffice for the summed box radii and for the
  // convolution's radius of 3.
  const int32_t margin = std::max(KernelParams().radiusSum, 3);
  Random random(8);
  MarginPlane<Sample> in(3, 6, margin, 1);
  in.Randomize(random);
  // The rows of the band together with its margin above and below, at the source's row length.
  std::vector<Sample> scratch(static_cast<size_t>(3 + 2 * margin) * in.rowSamples);
  kFilterKernels.setScratchRow(19, 0, scratch.data());
  for (const BlurRoad<Sample>& road : roads) {
    // The blur is made once for each road and kept as the starting point for both models.
    MarginPlane<Sample> blurred(3, 6, margin, 3);
    road.blur(in.First(), blurred.First(), 3, 6, in.RowBytes(), blurred.RowBytes());
    MarginPlane<Sample> out(3, 6, margin, 3);
    // Set before both the driver and the separate combine, so that the two work with the same
    // values.
    kFilterKernels.setKernelParameters(16, 0, 150, 3);
    road.unsharpDriver(in.First(), out.First(), 3, 6, in.RowBytes(), out.RowBytes());
    // The combine replaces the blur in its destination, so it works on a copy and `blurred` stays
    // usable for the high pass.
    MarginPlane<Sample> model = blurred;
    unsharp(in.First(), model.First(), 3, 6, in.RowBytes(), model.RowBytes());
    EXPECT_EQ(out.Band(), model.Band());
    // Without this a combine that did nothing would go unnoticed, as driver and model would both
    // hold the bare blur.
    EXPECT_NE(out.Band(), blurred.Band());
    road.highPassDriver(in.First(), out.First(), 3, 6, in.RowBytes(), out.RowBytes());
    // Puts the blur back, because the unsharp mask has overwritten the model.
    model = blurred;
    highPass(in.First(), model.First(), 3, 6, in.RowBytes(), model.RowBytes());
    EXPECT_EQ(out.Band(), model.Band());
  }
}

// A flat plane stays flat through every road of the box plans, at every radius: single boxes on
// both sides of radius 68, where the rounded-down 8-bit reciprocal begins to lose bright levels,
// and the Gaussian plans of the filter radii whose boxes first reach it (88 with five passes, 68
// with three) and far beyond. The high pass of a flat plane is mid-grey and its unsharp mask the
// plane itself.
TYPED_TEST(BlurCombines, FlatPlanesStayFlatThroughEveryBoxRoad) {
  using Sample = TypeParam;
  const FilterKernelTable& k = kFilterKernels;
  const BlurRoad<Sample> road = BoxRoad<Sample>();
  // Passes along a single axis have no driver of their own here, so they are fetched separately
  // and checked at the end of the loop.
  const auto rowBoxes =
      ByDepth<Sample>(k.runPlannedRowBoxes8, k.runPlannedRowBoxes16, k.runPlannedRowBoxesF32);
  const auto columnBoxes = ByDepth<Sample>(k.runPlannedColumnBoxes8, k.runPlannedColumnBoxes16,
                                           k.runPlannedColumnBoxesF32);
  const double full = MarginPlane<Sample>::FullScale();
  // What a high pass must give where source and blur are equal, in the units of each depth.
  const double middle = std::is_same_v<Sample, float>     ? 0.5
                        : std::is_same_v<Sample, uint8_t> ? 128
                                                          : 16384;
  // An ASSERT inside a lambda leaves only the lambda, so after a failure the remaining checks of
  // the test still run.
  const auto expectFlat = [](const MarginPlane<Sample>& plane, double level, const char* road) {
    for (const Sample sample : plane.Band()) {
      if constexpr (std::is_same_v<Sample, float>) {
        // Single-precision column sums start from a total rounded once, and moving them over
        // a flat plane adds nothing, so even fifteen passes stay within a millionth.
        ASSERT_NEAR(sample, level, 1e-6) << road;
      } else {
        ASSERT_EQ(sample, level) << road;
      }
    }
  };
  struct Plan {
    int32_t box;  // A single box of this radius, or 0 for the Gaussian plan of `radius`.
    int32_t radius;
    // Asks the planner for a smaller number of passes. The count also depends on the radius: with
    // this flag, radius 3 above gets two and radius 68 gets three.
    bool fewerPasses;
  };
  // The entries come in neighbouring pairs, 67 and 68 for one box and 87 and 88 for a Gaussian, so
  // a mistake at the limit shows in one and not in the other.
  for (const Plan& plan :
       {Plan{67, 0, false}, Plan{68, 0, false}, Plan{0, 87, false}, Plan{0, 88, false},
        Plan{0, 68, true}, Plan{0, 150, false}, Plan{0, 250, false}}) {
    // Planning comes first because it returns the margin by which the planes and scratch below are
    // sized. A single box ignores the other two fields.
    const int32_t margin = plan.box > 0
                               ? k.planSingleBox(plan.box)
                               : k.planGaussianBoxes(plan.radius * kFixedOne, plan.fewerPasses);
    const std::string name = std::to_string(plan.box) + "/" + std::to_string(plan.radius);
    SCOPED_TRACE(name);
    // Dark, middle and bright levels up to full scale, since a loss from rounding down may show
    // only in the bright ones.
    for (const double share : {40.0 / 255, 150.0 / 255, 220.0 / 255, 1.0}) {
      // Integer depths need a whole number, or the exact comparison could not hold; float keeps
      // the share as it is.
      const double level = std::is_same_v<Sample, float> ? share : std::round(share * full);
      MarginPlane<Sample> in(2, 3, margin, 1);
      // The margin must hold the level too, because the blur windows reach beyond the band.
      in.Fill([level](int32_t, int32_t) { return static_cast<Sample>(level); });
      std::vector<Sample> scratch(static_cast<size_t>(2 + 2 * margin) * in.rowSamples);
      // One buffer can serve the three kinds because their calls follow one another and none needs
      // what an earlier one left there.
      for (const int32_t kind : {20, 21, 22}) kFilterKernels.setScratchRow(kind, 0, scratch.data());
      MarginPlane<Sample> out(2, 3, margin, 2);
      road.blur(in.First(), out.First(), 2, 3, in.RowBytes(), out.RowBytes());
      expectFlat(out, level, "boxes");
      road.highPassDriver(in.First(), out.First(), 2, 3, in.RowBytes(), out.RowBytes());
      expectFlat(out, middle, "high pass");
      // On a flat plane the blur equals the source, so there is no difference to strengthen and
      // the result must be the level itself.
      kFilterKernels.setKernelParameters(16, 0, 100, 0);
      road.unsharpDriver(in.First(), out.First(), 2, 3, in.RowBytes(), out.RowBytes());
      expectFlat(out, level, "unsharp mask");
      // The passes along one axis overwrite their source.
      for (const auto oneAxis : {rowBoxes, columnBoxes}) {
        // A fresh copy for each axis keeps `in` flat and intact for the next pass.
        MarginPlane<Sample> line = in;
        oneAxis(line.First(), out.First(), 2, 3, line.RowBytes(), out.RowBytes());
        expectFlat(out, level, "one axis");
      }
    }
  }
}

// Shows that the driver takes its filter from its argument and not from the global table.
TEST(ChainDrivers, ReachTheirStepsThroughTheTableTheyAreGiven) {
  // A copy of the whole table in which only one entry changes; the global table keeps its own
  // sharpen kernel.
  static FilterKernelTable swapped = kFilterKernels;
  // Ignores the source and writes a constant that the real filter could not produce from this
  // input. The lambda captures nothing, so it converts to the plain function pointer that the
  // table holds.
  swapped.sharpen8 = [](const uint8_t*, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t,
                        ptrdiff_t dstRowBytes) {
    kPixelRoutines.fillPlane(dst, rows, cols, dstRowBytes, 7);
  };
  EdgeMaps maps;
  // A mask of zero lets the filter's output through, so the constant reaches the destination
  // unblended.
  kFilterKernels.setKernelParameters(11, reinterpret_cast<intptr_t>(maps.none.data()), 0, 0);
  MarginPlane<uint8_t> in(2, 3, 1);
  in.Fill([](int32_t, int32_t) { return 90; });
  MarginPlane<uint8_t> out(2, 3, 0);
  std::vector<uint8_t> scratch(16);
  kFilterKernels.setScratchRow(11, 0, scratch.data());
  RunEdgeMaskedSharpen<uint8_t>(swapped, in.First(), out.First(), 2, 3, in.RowBytes(),
                                out.RowBytes());
  EXPECT_THAT(out.Band(), Each(7));
  kFilterKernels.runEdgeMaskedSharpen8(in.First(), out.First(), 2, 3, in.RowBytes(),
                                       out.RowBytes());
  // A flat plane of 90 stays 90 under the real filter, so this result also shows that the global
  // entry was not replaced.
  EXPECT_THAT(out.Band(), Each(90));
}

// Takes a flat plane first, where any window gives the same mean, then random samples against a
// model of the three statistics: deviation, choice and mean.
TEST(ChainDrivers, FacetTakesTheMeanOfTheFlattestWindow) {
  // A margin of 2, because a window may be centred one sample outside the band and reaches one
  // further.
  MarginPlane<uint8_t> in(3, 5, 2, 1);
  in.Fill([](int32_t, int32_t) { return 201; });
  MarginPlane<uint8_t> out(3, 5, 0);
  // The statistics cover the band widened by one sample on each side, 5 rows of 7.
  std::vector<uint8_t> scratch(5 * 7);
  kFilterKernels.setScratchRow(12, 0, scratch.data());
  kFilterKernels.runFacet8(in.First(), out.First(), 3, 5, in.RowBytes(), out.RowBytes());
  EXPECT_THAT(out.Band(), Each(201));

  // Sums of the nine samples around (y, x), and of their squares.
  const auto sums = [&](int32_t y, int32_t x) {
    std::pair<int32_t, int32_t> s = {0, 0};
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        s.first += in(y + dy, x + dx);
        s.second += in(y + dy, x + dx) * in(y + dy, x + dx);
      }
    }
    return s;
  };
  const auto deviation = [&](int32_t y, int32_t x) {
    const auto [sum, squares] = sums(y, x);
    // Nine times the squares less the squared sum is 81 times the variance of nine samples. The
    // quotient and the root are both cut to whole numbers, so nearly equal windows can tie. The
    // greatest case, four samples of 0 and five of 255, gives 1300500 / 21 and then 248, which
    // fits a byte.
    return static_cast<int32_t>(std::sqrt((9 * squares - sum * sum) / 21));
  };
  const auto mean = [&](int32_t y, int32_t x) {
    // Division by 9 through a reciprocal: 1864135 is 2^24 / 9 rounded down, and the added 4 rounds
    // to nearest. A sum of 1809 gives 201. Because the reciprocal is slightly low, a sum of 5
    // gives 0 and not 1, so ordinary division would not match. The largest product, from a sum of
    // 2295, still fits 32 bits.
    return static_cast<int32_t>((static_cast<uint32_t>(sums(y, x).first + 4) * 1864135u) >> 24);
  };
  Random random(37);
  in.Randomize(random);
  kFilterKernels.runFacet8(in.First(), out.First(), 3, 5, in.RowBytes(), out.RowBytes());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      int32_t best = 4;
      // The order settles ties, since only a strictly smaller deviation replaces the best so far:
      // the centre wins first, then the direct neighbours, then the corners. An index counts the
      // 3x3 places row by row, so 5 is the place to the right and 6 the lower left.
      for (const int32_t index : {4, 5, 3, 1, 7, 6, 2, 8, 0}) {
        if (deviation(y + index / 3 - 1, x + index % 3 - 1) <
            deviation(y + best / 3 - 1, x + best % 3 - 1)) {
          best = index;
        }
      }
      ASSERT_EQ(out(y, x), mean(y + best / 3 - 1, x + best % 3 - 1)) << y << " " << x;
    }
  }
}

// A document of `rows` by `cols` with margins, filtered in one band and in bands of `bandRows`.
struct BandedRun {
  // Mosaic cells may be read and written up to one sample less than their size beyond a band, and
  // the widest cells used here are 5.
  static constexpr int32_t kMargin = 4;
  int32_t rows;
  int32_t cols;
  MarginPlane<uint8_t> source;
  MarginPlane<uint8_t> whole;
  MarginPlane<uint8_t> banded;

  BandedRun(int32_t rows, int32_t cols, Random& random)
      : rows(rows),
        cols(cols),
        source(rows, cols, kMargin),
        whole(rows, cols, kMargin),
        banded(rows, cols, kMargin) {
    source.Randomize(random);
  }

  // The origin and the two pointers must name the same row, or the filter would place its table or
  // grid wrongly. The pointers lead into the full planes, so reads above or below a band find the
  // document's real rows.
  void Run(RowKernel<uint8_t>* kernel, MarginPlane<uint8_t>& into, int32_t top, int32_t count) {
    kFilterKernels.setBandOrigin(top, 0);
    kernel(&source(top, 0), &into(top, 0), count, cols, source.RowBytes(), into.RowBytes());
  }

  // Filters the document in one call and then band by band into another plane. The last band may
  // be shorter: 12 rows in bands of 5 are 5, 5 and 2.
  void ExpectBandingDoesNotMatter(RowKernel<uint8_t>* kernel, int32_t bandRows) {
    Run(kernel, whole, 0, rows);
    for (int32_t top = 0; top < rows; top += bandRows) {
      Run(kernel, banded, top, std::min(bandRows, rows - top));
    }
    EXPECT_EQ(banded.Band(), whole.Band());
  }
};

TEST(ChainDrivers, NoiseDiffuseAndMosaicDoNotDependOnBanding) {
  Random random(17);
  // The rectangle covers the whole document of 12 rows and 10 columns.
  const VRect bounds(0, 0, 12, 10);
  std::vector<int16_t> noise(12 * 10 + 40);
  kFilterKernels.noiseFill16(noise.data(), static_cast<int32_t>(noise.size()), 60, 2);
  // One entry for each document row; a band finds its own by its distance from the top of the
  // bounds.
  std::vector<uint16_t> offsets(12);
  kFilterKernels.spreadOffsetFill(offsets.data(), 12, 31, 3);
  std::vector<uint8_t> indexes(12 * 10 + 40);
  kFilterKernels.diffuseCodeFill(indexes.data(), static_cast<uint16_t>(indexes.size()));

  // Passes only the address, so the vectors must neither be resized nor destroyed before the last
  // run.
  const auto table = [&](const auto& values) { return reinterpret_cast<intptr_t>(values.data()); };
  const auto bounded = reinterpret_cast<intptr_t>(&bounds);
  {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(26, table(noise), table(offsets), bounded);
    run.ExpectBandingDoesNotMatter(kFilterKernels.runAddNoiseAtPosition8, 5);
  }
  // The three modes share tables and parameters and differ only in the driver called.
  for (const auto pick : {kFilterKernels.runDiffuse8, kFilterKernels.runDiffuseDarken8,
                          kFilterKernels.runDiffuseLighten8}) {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(27, table(indexes), table(offsets), bounded);
    run.ExpectBandingDoesNotMatter(pick, 3);
  }
  // Bands of 5 rows cut through cells of each of these heights, so a cell must come out the same
  // from both bands that touch it. The width is one more than the height, which would reveal the
  // two being exchanged.
  for (const int32_t cell : {2, 3, 4}) {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(30, cell, cell + 1, bounded);
    run.ExpectBandingDoesNotMatter(kFilterKernels.runMosaicOnGrid8, 5);
    // Every cell of the grid holds one value.
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 10; ++x) {
        // Compares with the cell's upper left sample: for cells 3 high and 4 wide, (7, 9) is
        // compared with (6, 8).
        ASSERT_EQ(run.whole(y, x), run.whole(y / cell * cell, x / (cell + 1) * (cell + 1)));
      }
    }
  }
}

TEST(ChainDrivers, MosaicFromTheCornerEndsInNarrowerCells) {
  // Cells of 3 from the band's corner: 7 by 5 leaves a bottom row of 1 and a right column of 2.
  Random random(29);
  // No margin, because this mosaic stays within the band.
  MarginPlane<uint8_t> in(7, 5, 0, 2);
  in.Randomize(random);
  MarginPlane<uint8_t> out(7, 5, 0, 1);
  // The cell size is an argument here, so no kernel parameters are set.
  kFilterKernels.runMosaicFromCorner8(in.First(), out.First(), 7, 5, in.RowBytes(), out.RowBytes(),
                                      3);
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      // The cell's corner and its clipped size. Sample (6, 4) lies in the cell from (6, 3), which
      // is 1 high and 2 wide.
      const int32_t top = y / 3 * 3;
      const int32_t left = x / 3 * 3;
      const int32_t height = std::min(3, 7 - top);
      const int32_t width = std::min(3, 5 - left);
      // Starts with half the number of samples, so that the mean rounds to nearest: 4 for a full
      // cell of 9.
      uint32_t sum = height * width / 2;
      for (int32_t dy = 0; dy < height; ++dy) {
        for (int32_t dx = 0; dx < width; ++dx) sum += in(top + dy, left + dx);
      }
      // The expected mean uses a 24-bit reciprocal rounded down, so it can differ from exact
      // division when the sum is a multiple of the count.
      ASSERT_EQ(out(y, x), (sum * ((1u << 24) / (height * width))) >> 24) << y << " " << x;
    }
  }
}

// With cells of 4, a band of 2 rows from row 6 widens to [4, 8), but the bounds end at 4. The row
// split is therefore empty and the driver copies the band.
TEST(ChainDrivers, MosaicOutsideTheBoundsCopiesTheBand) {
  Random random(2);
  MarginPlane<uint8_t> in(2, 4, 3);
  in.Randomize(random);
  MarginPlane<uint8_t> out(2, 4, 3);
  const VRect bounds(0, 0, 4, 10);
  kFilterKernels.setKernelParameters(30, 4, 4, reinterpret_cast<intptr_t>(&bounds));
  kFilterKernels.setBandOrigin(6, 0);
  kFilterKernels.runMosaicOnGrid8(in.First(), out.First(), 2, 4, in.RowBytes(), out.RowBytes());
  EXPECT_EQ(out.Band(), MarginPlane<uint8_t>(in).Band());
}

}  // namespace
}  // namespace gvf
