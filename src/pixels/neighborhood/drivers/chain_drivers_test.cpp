#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "foundation/geometry/rect.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;

using Offsets = std::set<std::pair<int32_t, int32_t>>;

Offsets SquareStep() {
  Offsets step;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) step.insert({dy, dx});
  }
  return step;
}

Offsets CrossStep() { return {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}; }

// Every offset that a series of steps reaches.
Offsets Reach(const std::vector<Offsets>& steps) {
  Offsets reach = {{0, 0}};
  for (const Offsets& step : steps) {
    Offsets next;
    for (const auto& [y, x] : reach) {
      for (const auto& [dy, dx] : step) next.insert({y + dy, x + dx});
    }
    reach = next;
  }
  return reach;
}

template <class Sample>
class MinMax : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(MinMax, Depths);

TYPED_TEST(MinMax, EqualsBruteForceOverSquaresAndOctagons) {
  using Sample = TypeParam;
  Random random(21);
  const int32_t rows = 4;
  const int32_t cols = 7;
  for (int32_t n = 0; n <= 4; ++n) {
    for (const bool maximum : {false, true}) {
      for (const bool alternate : {false, true}) {
        std::vector<Offsets> steps;
        bool square = !alternate || maximum;
        for (int32_t i = 0; i < n; ++i, square = alternate ? !square : square) {
          steps.push_back(square ? SquareStep() : CrossStep());
        }
        const Offsets shape = Reach(steps);
        MarginPlane<Sample> in(rows, cols, n, 1);
        in.Randomize(random);
        MarginPlane<Sample> out(rows, cols, n, 2);
        std::vector<Sample> scratch0((rows + 2 * n + 3) * out.rowSamples);
        std::vector<Sample> scratch1(scratch0.size());
        kFilterKernels.setScratchRow(13, 0, scratch0.data());
        kFilterKernels.setScratchRow(13, 1, scratch1.data());
        kFilterKernels.setKernelParameters(13, maximum, alternate, n);
        ByDepth<Sample>(kFilterKernels.runMinMax8, kFilterKernels.runMinMax16, nullptr)(
            in.First(), out.First(), rows, cols, in.RowBytes(), out.RowBytes());
        for (int32_t y = 0; y < rows; ++y) {
          for (int32_t x = 0; x < cols; ++x) {
            Sample expected = in(y, x);
            for (const auto& [dy, dx] : shape) {
              const Sample v = in(y + dy, x + dx);
              expected = maximum ? std::max(expected, v) : std::min(expected, v);
            }
            ASSERT_EQ(out(y, x), expected) << n << maximum << alternate << " at " << y << x;
          }
        }
      }
    }
  }
}

// Edge maps that keep every source sample or none.
struct EdgeMaps {
  std::array<uint8_t, 256> keep;
  std::array<uint8_t, 256> none = {};
  EdgeMaps() { keep.fill(255); }
};

TEST(EdgeMaskedFilters, KeepTheSourceWhereTheEdgeIsFull) {
  Random random(5);
  MarginPlane<uint8_t> in(3, 8, 1);
  in.Randomize(random);
  MarginPlane<uint8_t> out(3, 8, 0, 1);
  MarginPlane<uint8_t> plain(3, 8, 0, 1);
  std::vector<uint8_t> scratch(3 * out.rowSamples);
  kFilterKernels.setScratchRow(11, 0, scratch.data());
  EdgeMaps maps;
  const auto source = MarginPlane<uint8_t>(in).Band();

  kFilterKernels.setKernelParameters(11, reinterpret_cast<intptr_t>(maps.keep.data()), 0, 0);
  kFilterKernels.runEdgeMaskedSharpen8(in.First(), out.First(), 3, 8, in.RowBytes(),
                                       out.RowBytes());
  EXPECT_EQ(out.Band(), source);
  kFilterKernels.runEdgeMaskedBlur8(in.First(), out.First(), 3, 8, in.RowBytes(), out.RowBytes());
  EXPECT_EQ(out.Band(), source);

  kFilterKernels.setKernelParameters(11, reinterpret_cast<intptr_t>(maps.none.data()), 0, 0);
  kFilterKernels.runEdgeMaskedSharpen8(in.First(), out.First(), 3, 8, in.RowBytes(),
                                       out.RowBytes());
  kFilterKernels.sharpen8(in.First(), plain.First(), 3, 8, in.RowBytes(), plain.RowBytes());
  EXPECT_EQ(out.Band(), plain.Band());
}

TEST(EdgeMaskedFilters, SixteenBitEdgesBlendTheSameWay) {
  Random random(6);
  MarginPlane<uint16_t> in(2, 5, 1);
  in.Randomize(random);
  MarginPlane<uint16_t> out(2, 5, 0);
  MarginPlane<uint16_t> plain(2, 5, 0);
  std::vector<uint16_t> scratch(2 * 5);
  kFilterKernels.setScratchRow(10, 0, scratch.data());
  for (const uint16_t edge : {uint16_t{kFull16}, uint16_t{0}}) {
    const std::vector<uint16_t> map(4097, edge);
    kFilterKernels.setKernelParameters(10, 0, reinterpret_cast<intptr_t>(map.data()), 0);
    kFilterKernels.runEdgeMaskedBlur16(in.First(), out.First(), 2, 5, in.RowBytes(),
                                       out.RowBytes());
    kFilterKernels.blurMore16(in.First(), plain.First(), 2, 5, in.RowBytes(), plain.RowBytes());
    EXPECT_EQ(out.Band(), edge == 0 ? plain.Band() : MarginPlane<uint16_t>(in).Band());
  }
}

TEST(ChainDrivers, HighPassAndUnsharpMaskCombineTheirBlur) {
  Random random(8);
  MarginPlane<uint8_t> in(3, 6, 2);
  in.Randomize(random);
  MarginPlane<uint8_t> blurred(3, 6, 2);
  MarginPlane<uint8_t> out(3, 6, 2);
  kFilterKernels.planSingleBox(2);
  kFilterKernels.boxPass2D8(in.First(), blurred.First(), 3, 6, in.RowBytes(), blurred.RowBytes(),
                            2);
  kFilterKernels.setKernelParameters(16, 0, 150, 3);
  kFilterKernels.runUnsharpMaskBoxes8(in.First(), out.First(), 3, 6, in.RowBytes(), out.RowBytes());
  MarginPlane<uint8_t> model = blurred;
  kFilterKernels.unsharp8(in.First(), model.First(), 3, 6, in.RowBytes(), model.RowBytes());
  EXPECT_EQ(out.Band(), model.Band());
  kFilterKernels.runHighPassBoxes8(in.First(), out.First(), 3, 6, in.RowBytes(), out.RowBytes());
  model = blurred;
  kFilterKernels.highPass8(in.First(), model.First(), 3, 6, in.RowBytes(), model.RowBytes());
  EXPECT_EQ(out.Band(), model.Band());
}

TEST(ChainDrivers, ReachTheirStepsThroughTheTableTheyAreGiven) {
  static FilterKernelTable swapped = kFilterKernels;
  swapped.sharpen8 = [](const uint8_t*, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t,
                        ptrdiff_t dstRowBytes) {
    kPixelRoutines.fillPlane(dst, rows, cols, dstRowBytes, 7);
  };
  EdgeMaps maps;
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
  EXPECT_THAT(out.Band(), Each(90));
}

TEST(ChainDrivers, FacetKeepsAConstantPlane) {
  MarginPlane<uint8_t> in(3, 5, 2);
  in.Fill([](int32_t, int32_t) { return 201; });
  MarginPlane<uint8_t> out(3, 5, 0);
  std::vector<uint8_t> scratch(5 * 7);
  kFilterKernels.setScratchRow(12, 0, scratch.data());
  kFilterKernels.runFacet8(in.First(), out.First(), 3, 5, in.RowBytes(), out.RowBytes());
  EXPECT_THAT(out.Band(), Each(201));
}

// A document of `rows` by `cols` with margins, filtered in one band and in bands of `bandRows`.
struct BandedRun {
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

  void Run(RowKernel<uint8_t>* kernel, MarginPlane<uint8_t>& into, int32_t top, int32_t count) {
    kFilterKernels.setBandOrigin(top, 0);
    kernel(&source(top, 0), &into(top, 0), count, cols, source.RowBytes(), into.RowBytes());
  }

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
  const VRect bounds(0, 0, 12, 10);
  std::vector<int16_t> noise(12 * 10 + 40);
  kFilterKernels.noiseFill16(noise.data(), static_cast<int32_t>(noise.size()), 60, 2);
  std::vector<uint16_t> offsets(12);
  kFilterKernels.spreadOffsetFill(offsets.data(), 12, 31, 3);
  std::vector<uint8_t> indexes(12 * 10 + 40);
  kFilterKernels.diffuseCodeFill(indexes.data(), static_cast<uint16_t>(indexes.size()));

  const auto table = [&](const auto& values) { return reinterpret_cast<intptr_t>(values.data()); };
  const auto bounded = reinterpret_cast<intptr_t>(&bounds);
  {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(26, table(noise), table(offsets), bounded);
    run.ExpectBandingDoesNotMatter(kFilterKernels.runAddNoiseAtPosition8, 5);
  }
  for (const auto pick : {kFilterKernels.runDiffuse8, kFilterKernels.runDiffuseDarken8,
                          kFilterKernels.runDiffuseLighten8}) {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(27, table(indexes), table(offsets), bounded);
    run.ExpectBandingDoesNotMatter(pick, 3);
  }
  for (const int32_t cell : {2, 3, 4}) {
    BandedRun run(12, 10, random);
    kFilterKernels.setKernelParameters(30, cell, cell + 1, bounded);
    run.ExpectBandingDoesNotMatter(kFilterKernels.runMosaicOnGrid8, 5);
    // Every cell of the grid holds one value.
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 10; ++x) {
        ASSERT_EQ(run.whole(y, x), run.whole(y / cell * cell, x / (cell + 1) * (cell + 1)));
      }
    }
  }
}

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
