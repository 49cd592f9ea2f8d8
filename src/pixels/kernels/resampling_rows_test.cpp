/*
 * Runs the scaling kernels through the pointers in kKernelRoutines, apart from one direct call,
 * and compares them with slow reference arithmetic or small results worked by hand. The random
 * checks draw a source and its tables, build the expected plane before the kernel writes its
 * destination, then compare exactly, floats included. Tap count and weights are state shared by
 * the weighted kernels: a test installs them with setKernelWeights before calling a kernel and
 * ends by setting them back to 0 and null. A template for each family with several sample types
 * holds the check, and its test passes in the routines of each depth.
 */
#include "pixels/kernels/resampling_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/random.h"
#include "tests/support/stepped_columns.h"

namespace gvf {
namespace {

// Matches the range of a phase byte, 0..127. A weight table is therefore 128 rows of T weights,
// and row p starts at p * T.
constexpr int32_t kPhases = 128;

// Random weights whose rows sum to about 16384, some of them negative.
std::vector<int16_t> RandomWeights(Random& random, int32_t taps) {
  std::vector<int16_t> weights(size_t(kPhases) * taps);
  // Each weight is drawn on its own, so a weighted sum can fall below 0 or pass full scale, which
  // takes the integer kernels through their clamps.
  for (int16_t& weight : weights) weight = static_cast<int16_t>(random.Int(-3000, 9000));
  return weights;
}

// The weighted sum as written out: taps start 1 - T/2 samples before the index.
template <class Sample>
Sample PlainWeighted(const std::vector<double>& taps, const int16_t* weights) {
  // Floats are summed in double and rounded to single precision once, at the end. They are not
  // clamped, so negative results and results above 1 stay as they are.
  if constexpr (std::is_same_v<Sample, float>) {
    double sum = 0;
    for (size_t t = 0; t < taps.size(); ++t) sum += double(weights[t]) * taps[t];
    return static_cast<float>(sum * (1.0 / 16384));
  } else {
    // 8192 is half of 16384, so the shift by 14 rounds to nearest with halves going up: sample 5
    // at weight 8192 gives 40960 + 8192 = 49152, and 49152 >> 14 = 3 for an exact 2.5.
    int64_t sum = 8192;
    for (size_t t = 0; t < taps.size(); ++t) sum += int64_t(taps[t]) * weights[t];
    const int64_t value = sum >> 14;
    // The clamp has to come after the shift and in 64 bits. Narrowing first would wrap a negative
    // or too large sum into a plausible sample.
    return static_cast<Sample>(std::clamp<int64_t>(value, 0, SampleTraits<Sample>::kFull));
  }
}

// One signature serves both directions. The table holds column indexes along rows and row indexes
// along columns, and the two strides at the end are in bytes even for wider samples.
template <class Sample>
using WeightedRoutine = void (*)(const Sample*, Sample*, int32_t, int32_t, const uint32_t*,
                                 const uint8_t*, ptrdiff_t, ptrdiff_t);

// Compares both directions of one depth with PlainWeighted, for each size and tap count. Both
// passes read the same source with the same weights, so a mismatch in only one of them points to
// that direction's indexing or arithmetic.
template <class Sample>
void CheckWeightedAgainstPlainSums(WeightedRoutine<Sample> alongRows,
                                   WeightedRoutine<Sample> alongColumns) {
  Random random(sizeof(Sample));
  // Many rows go down the columns in groups, the last group short; evenly stepped columns go
  // along the row.
  struct Size {
    int32_t rows, cols;
    bool stepped;
  };
  for (const auto [rows, cols, stepped] :
       {Size{5, 7, false}, Size{45, 37, false}, Size{3, 300, true}, Size{40, 200, true}}) {
    // Covers odd and even counts up to 16. With T / 2 rounded down, 1 tap sits at offset 1, 3 taps
    // cover 0..2, and 16 taps cover -7..8.
    for (int32_t taps : {1, 2, 3, 4, 6, 8, 16}) {
      const std::vector<int16_t> weights = RandomWeights(random, taps);
      // Both kernel calls below use this table, and the vector stays alive until the end of the
      // iteration, after the second call.
      kKernelRoutines.setKernelWeights(static_cast<uint16_t>(taps), weights.data());
      const int32_t margin = taps;  // the taps reach this far either side of an index
      std::vector<uint32_t> colIndex(cols), rowIndex(rows);
      std::vector<uint8_t> colPhase(cols), rowPhase(rows);
      int32_t srcCols = cols + 13;
      if (stepped) {
        SteppedColumnTable table = MakeSteppedColumns(random, cols);
        colIndex = std::move(table.index);
        colPhase = std::move(table.phases);
        // The pass down the columns reads every column of the result.
        srcCols = std::max(table.sourceCols, srcCols);
      } else {
        // Indexes are drawn without order and may repeat or step backwards, so a kernel cannot
        // pass here by assuming that they ascend.
        for (auto& i : colIndex) i = random.Int(0, srcCols - 1);
        for (auto& p : colPhase) p = random.Int(0, kPhases - 1);
      }
      const int32_t srcRows = rows + 7;
      PaddedPlane<Sample> src(random, srcRows + 2 * margin, srcCols + 2 * margin);
      // Index 0 points past the margins, so taps before the first row or column still land inside
      // the plane. With 16 taps, index 0 reads from -7, within a margin of 16.
      const Sample* origin = &src(margin, margin);
      for (auto& i : rowIndex) i = random.Int(0, srcRows - 1);
      for (auto& p : rowPhase) p = random.Int(0, kPhases - 1);

      PaddedPlane<Sample> horizontal(random, rows, cols);
      PaddedPlane<Sample> expected = horizontal.With([&](int32_t y, int32_t x) {
        std::vector<double> samples;
        for (int32_t t = 0; t < taps; ++t) {
          // With 4 taps and index 10 this collects source columns 9, 10, 11 and 12. With 3 taps it
          // collects 10, 11 and 12.
          samples.push_back(src(margin + y, margin + int32_t(colIndex[x]) + 1 - taps / 2 + t));
        }
        // The phase picks the weight row: phase 5 with 4 taps starts at weight 20.
        return PlainWeighted<Sample>(samples, weights.data() + colPhase[x] * taps);
      });
      alongRows(origin, horizontal.Data(), rows, cols, colIndex.data(), colPhase.data(),
                src.RowBytes(), horizontal.RowBytes());
      EXPECT_EQ(horizontal, expected) << "rows, taps " << taps;

      PaddedPlane<Sample> vertical(random, rows, cols);
      expected = vertical.With([&](int32_t y, int32_t x) {
        std::vector<double> samples;
        for (int32_t t = 0; t < taps; ++t) {
          // The roles swap here: index and phase depend on y alone, and x passes straight through.
          // That is why the source must be at least as wide as the destination.
          samples.push_back(src(margin + int32_t(rowIndex[y]) + 1 - taps / 2 + t, margin + x));
        }
        return PlainWeighted<Sample>(samples, weights.data() + rowPhase[y] * taps);
      });
      alongColumns(origin, vertical.Data(), rows, cols, rowIndex.data(), rowPhase.data(),
                   src.RowBytes(), vertical.RowBytes());
      EXPECT_EQ(vertical, expected) << "columns, taps " << taps;
    }
  }
  // The weights are shared by later tests in the same process, so the last table, whose vector is
  // gone by now, must not stay installed.
  kKernelRoutines.setKernelWeights(0, nullptr);
}

// check(along rows, along columns) with the weighted kernels of each depth.
template <class Check>
void WithWeightedKernelsOfEachDepth(const Check& check) {
  check(kKernelRoutines.weightedResampleH8, kKernelRoutines.weightedResampleV8);
  check(kKernelRoutines.weightedResampleH16, kKernelRoutines.weightedResampleV16);
  check(kKernelRoutines.weightedResampleHFloat, kKernelRoutines.weightedResampleVFloat);
}

TEST(WeightedResample, MatchesPlainWeightedSumsAtEachDepthAndPhase) {
  // The parameters are auto because each depth passes pointers of a different type. The sample
  // type is then deduced from them.
  WithWeightedKernelsOfEachDepth([](auto alongRows, auto alongColumns) {
    CheckWeightedAgainstPlainSums(alongRows, alongColumns);
  });
}

TEST(WeightedResample, ClampsAtEachDepth) {
  // One tap, at the sample after the index, weighted by k / 16384.
  struct Case {
    int16_t weight;
    int32_t sample;
    int32_t expected8;
    int32_t expected16;
  };
  // Each row gives weight, sample and the two expected results. In the last one the 8-bit sample
  // is first limited to 255, so (255 * 8192 + 8192) >> 14 = 128, while 16 bits give 32000 / 2 =
  // 16000.
  const Case cases[] = {
      {-16384, 5, 0, 0},           // -5 x 16384
      {24576, 200, 255, 300},      // 300 x 16384
      {24576, 32000, 255, 32768},  // beyond full scale
      {8192, 32000, 128, 16000},
  };
  const uint32_t index[] = {0};
  const uint8_t phase[] = {0};
  for (const Case& c : cases) {
    // With one tap the table is one weight per phase. Filling it with a single value makes the
    // result independent of the phase.
    const std::vector<int16_t> weights(kPhases, c.weight);
    kKernelRoutines.setKernelWeights(1, weights.data());
    // The sample at the index is 0 and the one after it carries the value, so a tap placed at the
    // index itself would give 0.
    const uint8_t row8[] = {0, static_cast<uint8_t>(std::min(c.sample, 255))};
    const uint16_t row16[] = {0, static_cast<uint16_t>(c.sample)};
    // 77 is not an expected result of any case, so an output that the kernel leaves unwritten
    // fails the comparison.
    uint8_t out8 = 77;
    uint16_t out16 = 77;
    kKernelRoutines.weightedResampleH8(row8, &out8, 1, 1, index, phase, 2, 1);
    kKernelRoutines.weightedResampleH16(row16, &out16, 1, 1, index, phase, 4, 2);
    EXPECT_EQ(out8, c.expected8) << c.weight << " " << c.sample;
    EXPECT_EQ(out16, c.expected16) << c.weight << " " << c.sample;
  }
  kKernelRoutines.setKernelWeights(0, nullptr);
}

template <class Sample>
void CheckWithoutWeights(WeightedRoutine<Sample> alongRows, WeightedRoutine<Sample> alongColumns) {
  kKernelRoutines.setKernelWeights(0, nullptr);
  Random random(20 + sizeof(Sample));
  PaddedPlane<Sample> src(random, 6, 6);
  // The sample after each index is 1, 4 or 3, inside the 6 by 6 source. The phases differ to show
  // that they have no effect while no weights are installed.
  const uint32_t index[] = {0, 3, 2};
  const uint8_t phase[] = {5, 0, 127};
  // The 8-bit kernels take the sample after the index; the 16-bit and float kernels write 0.
  const auto expectedAt = [&](int32_t y, int32_t x) {
    return std::is_same_v<Sample, uint8_t> ? src(y, x) : Sample{0};
  };
  PaddedPlane<Sample> horizontal(random, 2, 3);
  PaddedPlane<Sample> expected =
      horizontal.With([&](int32_t y, int32_t x) { return expectedAt(y, int32_t(index[x]) + 1); });
  alongRows(src.Data(), horizontal.Data(), 2, 3, index, phase, src.RowBytes(),
            horizontal.RowBytes());
  EXPECT_EQ(horizontal, expected) << "rows, " << sizeof(Sample) << " bytes";

  PaddedPlane<Sample> vertical(random, 3, 4);
  expected =
      vertical.With([&](int32_t y, int32_t x) { return expectedAt(int32_t(index[y]) + 1, x); });
  alongColumns(src.Data(), vertical.Data(), 3, 4, index, phase, src.RowBytes(),
               vertical.RowBytes());
  EXPECT_EQ(vertical, expected) << "columns, " << sizeof(Sample) << " bytes";
}

TEST(WeightedResample, WithoutWeightsCopiesAt8BitsAndWritesZeroAbove) {
  WithWeightedKernelsOfEachDepth(
      [](auto alongRows, auto alongColumns) { CheckWithoutWeights(alongRows, alongColumns); });
}

template <class Sample>
using NearestRoutine = void (*)(const Sample*, Sample*, int32_t, int32_t, int32_t, int32_t,
                                const uint32_t*, const uint32_t*, ptrdiff_t, ptrdiff_t);

template <class Sample>
void CheckNearest(NearestRoutine<Sample> nearest) {
  Random random(3 + sizeof(Sample));
  PaddedPlane<Sample> src(random, 10, 10);
  PaddedPlane<Sample> dst(random, 4, 4);
  // Row 1 repeats 105 and may be copied from the row before it. Row 3 returns to 105 after 106, so
  // copying its predecessor would be wrong.
  const uint32_t rows[] = {105, 105, 106, 105};  // absolute, from source top 100
  // Less the source left of 50, these are columns 0, 3, 1 and 9: out of order, and reaching the
  // last source column.
  const uint32_t cols[] = {50, 53, 51, 59};
  PaddedPlane<Sample> expected = dst.With(
      [&](int32_t y, int32_t x) { return src(int32_t(rows[y]) - 100, int32_t(cols[x]) - 50); });
  nearest(src.Data(), dst.Data(), 4, 4, 100, 50, rows, cols, src.RowBytes(), dst.RowBytes());
  EXPECT_EQ(dst, expected) << sizeof(Sample);
}

TEST(NearestResample, GathersThroughItsTablesAndCopiesRepeatedRowsAtEachDepth) {
  CheckNearest<uint8_t>(kKernelRoutines.nearestResample8);
  CheckNearest<uint16_t>(kKernelRoutines.nearestResample16);
  CheckNearest<uint32_t>(kKernelRoutines.nearestResample32);
}

TEST(NearestResample, BitmapsMoveBitByBitFromOffsetToOffset) {
  Random random(12);
  constexpr int32_t kRows = 3, kCols = 13, kRowBytes = 4;
  const std::vector<uint8_t> src = random.Bytes(4 * kRowBytes);
  std::vector<uint8_t> dst = random.Bytes(kRows * kRowBytes);
  // Starting from the random destination keeps the bits outside the 13 written ones. A kernel that
  // disturbs its neighbours in the first or last byte then fails.
  std::vector<uint8_t> expected = dst;
  const uint32_t rows[] = {21, 23, 21};  // from source top 20
  std::vector<uint32_t> cols(kCols);
  // The relative columns are 0..25. With the source offset of 3 they read bits 3..28, inside a
  // 32-bit row.
  for (uint32_t& c : cols) c = uint32_t(random.Int(7, 7 + 25));  // from source left 7
  constexpr int32_t kSrcBit = 3, kDstBit = 6;
  const auto bitOf = [](const uint8_t* row, int32_t bit) {
    // Bit 0 is the most significant: bit 10 is in byte 1, shifted down by 7 - 2 = 5.
    return (row[bit >> 3] >> (7 - (bit & 7))) & 1;
  };
  for (int32_t y = 0; y < kRows; ++y) {
    for (int32_t x = 0; x < kCols; ++x) {
      // Column entry 20 at x = 4 reads source bit 20 - 7 + 3 = 16 and writes bit 10, which is mask
      // 0x20 of byte 1. The destination covers bits 6..18, so it starts and ends in the middle of
      // a byte.
      const int32_t from = int32_t(cols[x]) - 7 + kSrcBit, to = kDstBit + x;
      uint8_t& byte = expected[y * kRowBytes + (to >> 3)];
      const auto bit = uint8_t(0x80 >> (to & 7));
      byte = bitOf(&src[(rows[y] - 20) * kRowBytes], from) ? byte | bit : byte & ~bit;
    }
  }
  kKernelRoutines.nearestResample1(src.data(), dst.data(), kRows, kCols, 20, 7, kSrcBit, kDstBit,
                                   rows, cols.data(), kRowBytes, kRowBytes);
  EXPECT_EQ(dst, expected);
}

TEST(NearestResample, FirstRowIsGatheredWhateverItsIndex) {
  // An index of all ones is row 0 when the source top is -1; there is no row before it to copy.
  const uint8_t src[] = {4, 5, 6};
  uint8_t dst[2][2] = {{0, 0}, {0, 0}};
  const uint32_t rows[] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  const uint32_t cols[] = {2, 0};
  // In 32-bit arithmetic 0xFFFFFFFF - (-1) is 0, a valid row. A kernel that used all ones to mean
  // "no previous index" would take the first row for a repeat and read in front of the
  // destination.
  kKernelRoutines.nearestResample8(src, &dst[0][0], 2, 2, -1, 0, rows, cols, 3, 2);
  EXPECT_EQ(dst[0][0], 6);
  EXPECT_EQ(dst[0][1], 4);
  // The second row has the same index, so it must equal the first, not the zeros it started with.
  EXPECT_EQ(dst[1][0], 6);
}

TEST(BoxReduce, AveragesRunsOfCounts) {
  const uint8_t row[] = {10, 20, 30, 40};
  uint8_t out[] = {99, 99, 99};
  // Column 0 takes nothing, column 1 takes the 10, and column 2 averages 20, 30 and 40. Had the
  // count of 0 consumed a sample, the later columns would be shifted.
  const uint32_t counts[] = {0, 1, 3};
  kKernelRoutines.boxReduceH8(row, out, 1, 3, counts, 4, 3);
  EXPECT_EQ(out[0], 99);
  EXPECT_EQ(out[1], 10);
  EXPECT_EQ(out[2], 30);

  // The sum of 2295 needs more than 8 bits, and dividing it by 9 must return exactly 255, with no
  // loss at full scale.
  std::vector<uint8_t> nine(9, 255);
  const uint32_t nineCount[] = {9};
  kKernelRoutines.boxReduceH8(nine.data(), out, 1, 1, nineCount, 9, 1);
  EXPECT_EQ(out[0], 255);

  // A count of 0 skips the column at every depth, without dividing by it.
  const uint16_t row16[] = {100, 300};
  uint16_t out16[] = {7, 7};
  const uint32_t counts16[] = {0, 2};
  kKernelRoutines.boxReduceH16(row16, out16, 1, 2, counts16, 4, 4);
  EXPECT_EQ(out16[0], 7);
  EXPECT_EQ(out16[1], 200);
  const float rowF[] = {0.25f, 0.75f};
  float outF[] = {-1, -1};
  // The strides of 8 are bytes, two floats. The values and their average are exact in binary, so
  // an exact comparison holds.
  kKernelRoutines.boxReduceHFloat(rowF, outF, 1, 2, counts16, 8, 8);
  EXPECT_EQ(outF[0], -1);
  EXPECT_EQ(outF[1], 0.5f);
}

TEST(BoxReduce, ColumnsUseReciprocalsAndSkipEmptyRows) {
  // A width of 1 and strides of 1 byte turn this array into a column. The runs are 1, 2, 4 and
  // then 200..207, as the count of 0 between them consumes no row.
  const uint8_t column[] = {1, 2, 4, 200, 201, 202, 203, 204, 205, 206, 207};
  uint8_t out[] = {9, 9, 9};
  const uint32_t counts[] = {3, 0, 8};
  kKernelRoutines.boxReduceV8(column, out, 3, 1, counts, 1, 1);
  // (7 + 1) * 5592405 >> 24 = 2; (1628 + 4) * 2097152 >> 24 = 204.
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(out[2], 204);

  // 16-bit columns average exactly; float ones scale by 1/n rounded to single precision.
  const uint16_t deep[] = {1, 2, 32768, 32768, 32767};
  uint16_t deepOut[] = {9, 9, 9};
  const uint32_t deepCounts[] = {2, 0, 3};
  kKernelRoutines.boxReduceV16(deep, deepOut, 3, 1, deepCounts, 2, 2);
  // 1.5 rounds up to 2. The last sum, 98303, needs more than 16 bits, and a third of it, 32767.67,
  // rounds to 32768.
  EXPECT_EQ(std::vector<uint16_t>(deepOut, deepOut + 3), (std::vector<uint16_t>{2, 9, 32768}));
  const float shallow[] = {0.5f, 1.0f, 0.1f, 0.2f, 0.3f};
  float shallowOut[] = {9, 9, 9};
  kKernelRoutines.boxReduceVFloat(shallow, shallowOut, 3, 1, deepCounts, 4, 4);
  EXPECT_EQ(shallowOut[0], 0.75f);
  EXPECT_EQ(shallowOut[1], 9);
  // An exact match needs the same roundings in the same order: add in double, multiply by the
  // single-precision third, then round to float once.
  const double sum = double(0.1f) + double(0.2f) + double(0.3f);
  EXPECT_EQ(shallowOut[2], float(sum * double(float(1.0 / 3))));
}

// A row with the margins that stretching reads: background at -3, readable -2 .. W + 2.
struct StretchRow {
  static constexpr int32_t kWidth = 6;
  // Index -3 holds 99, -2 and -1 hold 1 and 2, the row itself is 10..60, and W .. W + 2 hold 61,
  // 62 and 63. The values all differ, so a result shows which position was read.
  uint8_t samples[3 + kWidth + 3] = {99, 1, 2, 10, 20, 30, 40, 50, 60, 61, 62, 63};
  const uint8_t* Start() const { return samples + 3; }
};

TEST(StretchRows, CopiesFillsAndClampsToTheMargins) {
  const StretchRow row;
  uint8_t out[6] = {};
  const int32_t zero[] = {0};
  // 256 units are one destination sample, so this length of 1536 maps the six source samples one
  // to one.
  const int32_t same[] = {256 * StretchRow::kWidth};
  // A length of 0 has no scale to divide by, so the whole row becomes the background, 99.
  kKernelRoutines.stretchRows8(row.Start(), out, 1, StretchRow::kWidth, 6, zero, zero, 0, 6, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(6, 99));
  kKernelRoutines.stretchRows8(row.Start(), out, 1, StretchRow::kWidth, 6, zero, same, 0, 6, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
  // Shifted far right, the row shows the background; far left, the sample at W + 2.
  const int32_t right[] = {256 * 5};
  const int32_t left[] = {-256 * 12};
  kKernelRoutines.stretchRows8(row.Start(), out, 1, StretchRow::kWidth, 6, right, same, 0, 6, 1);
  // Shifted by 5, column x reads source x - 5. Column 0 is at -5, beyond the margin, and column 5
  // is at the first sample.
  EXPECT_EQ(out[0], 99);
  EXPECT_EQ(out[5], 10);
  kKernelRoutines.stretchRows8(row.Start(), out, 1, StretchRow::kWidth, 6, left, same, 0, 6, 1);
  // Shifted by -12, the columns read positions 12..17. These lie past W + 2 = 8 and stop at the
  // sample there, 63.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(6, 63));
  // A negative length mirrors the row.
  const int32_t mirrored[] = {-256 * StretchRow::kWidth};
  // A mirrored row starts at its right end, so the offset is the last column, 5. Column 0 then
  // reads source 5, and each further column reads one less, down to 0.
  const int32_t end[] = {256 * (StretchRow::kWidth - 1)};
  kKernelRoutines.stretchRows8(row.Start(), out, 1, StretchRow::kWidth, 6, end, mirrored, 0, 6, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{60, 50, 40, 30, 20, 10}));
}

template <class Sample>
using StretchRoutine = void (*)(const Sample*, Sample*, int32_t, int32_t, int32_t, const int32_t*,
                                const int32_t*, ptrdiff_t, ptrdiff_t, uint8_t);

// Two rows stretched by their own offsets and lengths, one of them mirrored, against the position
// walk written out: background left of -2, the sample at W + 2 right of W + 2, taps between.
template <class Sample>
void CheckStretchAgainstPlainSums(StretchRoutine<Sample> stretch) {
  Random random(9 + sizeof(Sample));
  // The margin is 3 samples for the fixed ones plus 16 for the taps. The farthest reads, with 16
  // taps, are 9 before the row and W + 10 after its start.
  constexpr int32_t kWidth = 23, kOut = 40, kMargin = 3 + 16, kRows = 2;
  for (int32_t taps : {2, 4, 5, 16}) {
    const std::vector<int16_t> weights = RandomWeights(random, taps);
    kKernelRoutines.setKernelWeights(static_cast<uint16_t>(taps), weights.data());
    PaddedPlane<Sample> src(random, kRows, kMargin + kWidth + kMargin);
    // Lengths of 1000..12000 are about 4 to 47 destination samples for 23 source samples, so rows
    // are both shrunk and enlarged. Offsets reach almost 16 samples either way, which brings in
    // the margins.
    const int32_t offsets[kRows] = {random.Int(-4000, 4000), random.Int(-4000, 4000)};
    const int32_t lengths[kRows] = {random.Int(1000, 12000), -random.Int(1000, 12000)};
    PaddedPlane<Sample> out(random, kRows, kOut);
    PaddedPlane<Sample> expected = out;
    for (int32_t y = 0; y < kRows; ++y) {
      const Sample* row = &src(y, kMargin);
      // q is the source distance for 1/256 of a destination sample, with 32 fraction bits. A
      // length of 256 * 23 gives q = 16777216, so 256 * q is exactly one source sample.
      const double q = kWidth * 4294967296.0 / lengths[y];
      // The cast truncates, and the truncated step is then added for each column. The kernel must
      // round at the same points, as a difference in the step grows along the row.
      const auto step = static_cast<int64_t>(256 * q);
      int64_t position = static_cast<int64_t>(-(offsets[y] * q));
      for (int32_t x = 0; x < kOut; ++x, position += step) {
        // The shift rounds down, also below 0: position -0.5 gives index -1 and phase 64, halfway
        // from sample -1 to sample 0.
        const int64_t at = position >> 32;
        // The top 7 fraction bits are the phase, so a fraction of 0.25 gives 32. The unsigned cast
        // keeps the sign out of the shift, and the mask drops the whole part.
        const int32_t phase = int32_t((uint64_t(position) >> 25) & 127);
        if (at < -2) {
          expected(y, x) = row[-3];
        } else if (at > kWidth + 2) {
          expected(y, x) = row[kWidth + 2];
        } else {
          std::vector<double> samples;
          // The half is rounded up here: 5 taps start at at - 2, while the row and column check
          // above starts 5 taps at index - 1. For even counts both agree.
          for (int32_t t = 0; t < taps; ++t) samples.push_back(row[at + 1 - (taps + 1) / 2 + t]);
          expected(y, x) = PlainWeighted<Sample>(samples, weights.data() + phase * taps);
        }
      }
    }
    // The final 0 turns nearest sampling off, so the installed weights apply.
    stretch(&src(0, kMargin), out.Data(), kRows, kWidth, kOut, offsets, lengths, src.RowBytes(),
            out.RowBytes(), 0);
    EXPECT_EQ(out, expected) << "taps " << taps;
  }
  kKernelRoutines.setKernelWeights(0, nullptr);
}

TEST(StretchRows, WeightedSamplesMatchPlainSumsAtEachDepthAndPhase) {
  CheckStretchAgainstPlainSums<uint8_t>(kKernelRoutines.stretchRows8);
  CheckStretchAgainstPlainSums<uint16_t>(kKernelRoutines.stretchRows16);
  CheckStretchAgainstPlainSums<float>(kKernelRoutines.stretchRowsFloat);
}

TEST(PerspectiveRows, ZeroDenominatorGivesTheBackground) {
  const uint8_t samples[] = {77, 0, 5, 6, 7, 88};  // background at -2, edge at W + 1
  uint8_t out[3] = {};
  // The denominator starts at 0 and its step is 0, so it stays 0 in each column, whatever the
  // numerator is.
  const int64_t walk[] = {32, 0, 0, 0};
  kKernelRoutines.perspectiveRows8(samples + 2, out, 1, 3, 3, walk, 0, 3, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), std::vector<uint8_t>(3, 77));
  // Denominator 2048 (as 2048 * 32 in 1/32) and numerator steps of one sample walk the row.
  const int64_t identity[] = {32, 0, 0, 2048 * 32};
  // The numerator runs 0, 1, 2 over a constant 2048 and lands on samples 0, 1 and 2, so a quotient
  // of 1/2048 is one source sample.
  kKernelRoutines.perspectiveRows8(samples + 2, out, 1, 3, 3, identity, 0, 3, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{5, 6, 7}));
  // The halves form -32, which with 5 fraction bits is -1.
  EXPECT_EQ(kernels::WideFixedAsDouble(0xFFFFFFE0u, -1), -1.0);
}

TEST(BlockKernels, SumAverageAndReplicate) {
  const uint8_t block[] = {100, 100, 255, 255};
  const uint8_t coverage[] = {2};
  uint8_t out = 0;
  // The block sums to 710. Two uncovered sub-samples account for 510 of it, and the remaining 200
  // over a coverage of 2 is 100.
  kKernelRoutines.coverageAverage8(block, &out, coverage, 1, 1, 2, 1, 1, 2, 2);
  EXPECT_EQ(out, 100);
  kKernelRoutines.blockSum8(block, &out, 1, 1, 2, 1, 2, 2);
  EXPECT_EQ(out, (100 + 100 + 255 + 255) % 256);
  // Four samples of 255 sum to 1020, so the table needs entries 0..1020.
  std::vector<uint8_t> table(1021);
  table[710] = 42;
  kKernelRoutines.blockSumLookup8(block, &out, 1, 1, 2, 1, 2, 2, table.data());
  EXPECT_EQ(out, 42);
  const uint8_t source[] = {1, 2};
  uint8_t big[3 * 6] = {};
  // The counts are source samples, one row of two. Each becomes a 3 by 3 square, which fills the 3
  // rows of 6 bytes.
  kKernelRoutines.blockReplicate8(source, big, 1, 2, 2, 6, 3, 3);
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(std::vector<uint8_t>(big + 6 * y, big + 6 * y + 6),
              (std::vector<uint8_t>{1, 1, 1, 2, 2, 2}));
  }
  // With a sample stride of 2 and a row stride of 4, the block is 10, 20, 30 and 41. The zeros
  // between them must be stepped over, and 101 / 4 = 25.25 rounds to 25.
  const uint8_t interleaved[] = {10, 0, 20, 0, 30, 0, 41, 0};
  kKernelRoutines.boxReduceBlock8(interleaved, &out, 1, 1, 4, 2, 1, 1, 2, 2);
  EXPECT_EQ(out, 25);
}

}  // namespace
}  // namespace gvf
