/*
 * Checks the window kernels through kFilterKernels, the table that holds them, against slow models
 * or values worked by hand. The settings passed to setKernelParameters persist between calls, so
 * several kernels may run on one setting, and the table or kernel it points to must stay alive
 * meanwhile. The blur is compared with a direct weighted mean, the sparse kernel with a plain
 * convolution, and the contrast row with a short example.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;

// Weights by difference, -32768..32768, as the selective blur is given them.
std::vector<float> WeightTable(double threshold) {
  // Difference 0 lies at index kFull16, and callers pass the address of that element. With a
  // threshold of 20 a difference of 25 weighs 0.5, and 50 or more weighs 0.
  std::vector<float> table(2 * kFull16 + 1);
  for (int32_t d = -kFull16; d <= kFull16; ++d) {
    table[d + kFull16] = static_cast<float>(std::max(0.0, 1 - std::abs(d) / (2.5 * threshold)));
  }
  return table;
}

// Recomputes each window from scratch and truncates the mean as the kernels do. Results are in row
// order, so they can be compared index by index with an output plane that has no margin.
template <class Sample>
std::vector<Sample> NaiveSelective(const MarginPlane<Sample>& in, int32_t r, const float* zero) {
  std::vector<Sample> out;
  for (int32_t y = 0; y < in.rows; ++y) {
    for (int32_t x = 0; x < in.cols; ++x) {
      double weighted = 0;
      double weights = 0;
      for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
          const int32_t v = in(y + dy, x + dx);
          weighted += v * double{zero[in(y, x) - v]};
          weights += zero[in(y, x) - v];
        }
      }
      out.push_back(static_cast<Sample>(std::trunc(weighted / weights)));
    }
  }
  return out;
}

TEST(SelectiveBlur, WeighsNeighboursByNearness) {
  const std::vector<float> weights = WeightTable(20);
  const float* zero = weights.data() + kFull16;
  Random random(31);
  // Radii 1 and 3 take the direct 16-bit path, while 50 is the first radius to use the histogram.
  for (const int32_t r : {1, 3, 50}) {
    MarginPlane<uint8_t> in(2, 5, r, 1);
    // The range is wider than the table's reach of 50, so some neighbours can drop out while
    // others count in part.
    in.Randomize(random, 100, 160);
    MarginPlane<uint8_t> out(2, 5, 0);
    kFilterKernels.setKernelParameters(37, r, 20, reinterpret_cast<intptr_t>(zero));
    kFilterKernels.selectiveBlur8(in.First(), out.First(), 2, 5, in.RowBytes(), out.RowBytes());
    const std::vector<uint8_t> model = NaiveSelective(in, r, zero);
    for (size_t i = 0; i < model.size(); ++i) ASSERT_NEAR(out.Band()[i], model[i], 1) << r;

    // The 16-bit kernel runs on the parameters set above; the radius and table are the same.
    MarginPlane<uint16_t> deep(2, 5, r);
    deep.Randomize(random, 100, 160);
    MarginPlane<uint16_t> deepOut(2, 5, 0);
    kFilterKernels.selectiveBlur16(deep.First(), deepOut.First(), 2, 5, deep.RowBytes(),
                                   deepOut.RowBytes());
    const std::vector<uint16_t> deepModel = NaiveSelective(deep, r, zero);
    for (size_t i = 0; i < deepModel.size(); ++i) {
      ASSERT_NEAR(deepOut.Band()[i], deepModel[i], 1) << r;
    }
  }
  // Far values get no weight: the centre stays.
  MarginPlane<uint8_t> speck(1, 1, 2);
  // The 24 zeros differ from the centre by 200 and weigh 0, which leaves 200 * 1 / 1.
  speck.Fill([](int32_t y, int32_t x) { return y == 0 && x == 0 ? 200 : 0; });
  uint8_t centre = 0;
  kFilterKernels.setKernelParameters(37, 2, 20, reinterpret_cast<intptr_t>(zero));
  kFilterKernels.selectiveBlur8(speck.First(), &centre, 1, 1, speck.RowBytes(), 1);
  EXPECT_EQ(centre, 200);
  MarginPlane<float> flat(2, 2, 2);
  // Equal samples all weigh 1, so the mean is 25 * 0.75 / 25. The radius of 2 is still set from
  // the call before.
  flat.Fill([](int32_t, int32_t) { return 0.75f; });
  MarginPlane<float> flatOut(2, 2, 0);
  kFilterKernels.selectiveBlurF32(flat.First(), flatOut.First(), 2, 2, flat.RowBytes(),
                                  flatOut.RowBytes());
  EXPECT_THAT(flatOut.Band(), Each(0.75f));

  // Float weighs by its own line: 1 - |c - v| * 255 / (2.5 * threshold), nothing below 0.
  MarginPlane<float> busy(2, 3, 2, 1);
  busy.Randomize(random);
  MarginPlane<float> busyOut(2, 3, 0);
  // The table address is 0 here because the float kernel computes its weights from the threshold
  // alone.
  kFilterKernels.setKernelParameters(37, 2, 40, 0);
  kFilterKernels.selectiveBlurF32(busy.First(), busyOut.First(), 2, 3, busy.RowBytes(),
                                  busyOut.RowBytes());
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      double weighted = 0;
      double weights = 0;
      for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
          const double v = busy(y + dy, x + dx);
          const double w = std::max(0.0, 1 - std::abs(busy(y, x) - v) * 255 / (2.5 * 40));
          weighted += v * w;
          weights += w;
        }
      }
      ASSERT_NEAR(busyOut(y, x), weighted / weights, 1e-6) << y << " " << x;
    }
  }
}

// A kernel with the steps that move it along a row, from its weights.
SparseKernel MakeSparseKernel(const std::vector<std::vector<uint8_t>>& cells, uint32_t divisor,
                              std::vector<uint8_t>& storage) {
  // `storage` must come in empty and outlive the kernel, which keeps a pointer to its first byte.
  SparseKernel kernel;
  kernel.rows = static_cast<int32_t>(cells.size());
  kernel.columns = kernel.rows == 0 ? 0 : static_cast<int32_t>(cells[0].size());
  kernel.weightRowBytes = kernel.columns;
  kernel.divisor = divisor;
  for (const auto& row : cells) {
    storage.insert(storage.end(), row.begin(), row.end());
    // The span covers the whole row, zeros included; they add nothing to the first sum.
    kernel.spans.push_back({0, static_cast<uint32_t>(row.size())});
    std::vector<int16_t> pairs;
    // Columns outside the kernel count as weight 0, so o runs one past the end. The row 1, 1, 1
    // yields (0, -1) and (3, 1), stored as 2, 0, -1, 3, 1.
    for (int32_t o = 0; o <= kernel.columns; ++o) {
      const int32_t before = o > 0 ? row[o - 1] : 0;
      const int32_t here = o < kernel.columns ? row[o] : 0;
      if (before != here)
        pairs.insert(pairs.end(), {static_cast<int16_t>(o), static_cast<int16_t>(before - here)});
    }
    kernel.steps.push_back(static_cast<int16_t>(pairs.size() / 2));
    kernel.steps.insert(kernel.steps.end(), pairs.begin(), pairs.end());
  }
  // Taken after the last insert, since growing the vector may move its bytes.
  kernel.weights = storage.data();
  return kernel;
}

TEST(SparseKernel, EqualsThePlainConvolutionAcrossChunks) {
  std::vector<uint8_t> storage;
  // The weights add up to 28 over a divisor of 24, so bright windows can pass 255 and exercise the
  // clamp.
  const SparseKernel kernel =
      MakeSparseKernel({{0, 1, 2, 1, 0}, {3, 3, 3, 3, 3}, {0, 0, 9, 0, 0}}, 24, storage);
  kFilterKernels.setKernelParameters(36, 0, 0, reinterpret_cast<intptr_t>(&kernel));
  Random random(13);
  // 1200 columns make chunks of 512, 512 and 176, so two seams are crossed.
  MarginPlane<uint8_t> in(2, 1200, 2, 1);
  in.Randomize(random);
  MarginPlane<uint8_t> out(2, 1200, 0, 3);
  kFilterKernels.sparseKernel8(in.First(), out.First(), 2, 1200, in.RowBytes(), out.RowBytes());
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 1200; ++x) {
      // Starts from half the divisor, as the kernel does, to round to nearest.
      int64_t sum = 12;
      for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 5; ++j) sum += storage[i * 5 + j] * in(y + i - 1, x + j - 2);
      }
      ASSERT_EQ(out(y, x), std::min<int64_t>(sum / 24, 255)) << x;
    }
  }

  std::vector<uint8_t> mean3;
  const SparseKernel mean = MakeSparseKernel({{1, 1, 1}}, 3, mean3);
  kFilterKernels.setKernelParameters(36, 0, 0, reinterpret_cast<intptr_t>(&mean));
  const uint16_t row[] = {0, 1, 1, 0, 5};
  uint16_t means[3] = {};
  // Source and destination rows are 10 and 6 bytes long. The sum starts at 2 + 1 = 3, then changes
  // by 0 - 0 and by 5 - 1, giving 3, 3 and 7 over 3.
  kFilterKernels.sparseKernel16(row + 1, means, 1, 3, 10, 6);
  EXPECT_THAT(means, ElementsAre(1, 1, 2));  // 2/3, 2/3 and 6/3, rounded to nearest.

  // Without a divisor the block at the kernel's corner is copied.
  std::vector<uint8_t> none;
  const SparseKernel undivided = MakeSparseKernel({{1, 1, 1}}, 0, none);
  kFilterKernels.setKernelParameters(36, 0, 0, reinterpret_cast<intptr_t>(&undivided));
  const float floats[] = {0.5f, 0.25f, 0.125f};
  float copied[2] = {};
  // The corner of a three-column kernel is one sample left of the source pointer, so the copy
  // starts at floats[0].
  kFilterKernels.sparseKernelF32(floats + 1, copied, 1, 2, 12, 8);
  EXPECT_THAT(copied, ElementsAre(0.5f, 0.25f));
}

TEST(HalfWindowContrast, OnlyRaisesTheDestination) {
  const uint8_t first[] = {10, 50, 20, 30, 10, 0};
  const uint8_t second[] = {10, 50, 20, 30, 10, 0};
  uint8_t out[6] = {0, 0, 0, 0, 0, 250};
  // Each scratch row needs cols + n = 6 + 2 bytes.
  uint8_t maxima[8];
  uint8_t minima[8];
  kFilterKernels.halfWindowContrast8(first, second, out, 1, 6, 6, 6, 2, maxima, minima);
  // The last sample equals the minimum of both its half windows, so its contrast is 0 and the
  // larger value stays.
  EXPECT_EQ(out[5], 250);
  // Left half 10, 50, 20: min(20 - 10, 50 - 20); right half 20, 30, 10: min(20 - 10, 30 - 20).
  EXPECT_EQ(out[2], 10);
}

}  // namespace
}  // namespace gvf
