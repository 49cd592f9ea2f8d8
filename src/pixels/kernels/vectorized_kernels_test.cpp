/*
 * Feeds random planes, weights, indexes and phases to the six weighted resampling routines of
 * kKernelRoutines and passes the resulting bytes to ExpectTwinsAgree. The weights are a setting
 * shared by the routines, so each helper sets them before the call and clears them after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/routines/sample_math.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/stepped_columns.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

// The weights hold this many sets of taps, and phases are drawn from 0 to 127 so that they stay
// within them.
constexpr int32_t kPhases = 128;

// Runs a vertical weighted resampling over random rows and phases, with a tap count that is one of
// the constant ones or any other.
template <class Sample, class Routine>
std::vector<uint8_t> ResampleDown(Random& random, Routine routine) {
  // One run in three draws any count from 1 to 12, odd ones included; the others draw 2, 4, 6 or
  // 8.
  const int32_t taps = random.OneIn(3) ? random.Int(1, 12) : 2 * random.Int(1, 4);
  std::vector<int16_t> weights(size_t{kPhases} * taps);
  for (int16_t& weight : weights) weight = static_cast<int16_t>(random.Int(-3000, 9000));
  kKernelRoutines.setKernelWeights(static_cast<uint16_t>(taps), weights.data());

  const int32_t sourceRows = random.Int(1, 8);
  // Leaves as many spare rows as there are taps above and below the real ones, so taps around the
  // first and last row stay inside the plane.
  TwinPlane<Sample> source(random, sourceRows + 2 * taps, TwinLength(random));
  // Zero rows are among the sizes drawn, so the empty case runs too. The width has to match the
  // source, as only rows are resampled.
  TwinPlane<Sample> resampled(random, random.Int(0, 6), source.cols);
  std::vector<uint32_t> rowIndex(resampled.rows);
  std::vector<uint8_t> phases(resampled.rows);
  for (uint32_t& index : rowIndex) index = random.Int(0, sourceRows - 1);
  for (uint8_t& phase : phases) phase = static_cast<uint8_t>(random.Int(0, kPhases - 1));
  // Row 0 for the routine lies below the upper spare rows, which taps reach at negative offsets.
  const Sample* first = RowAt(source.first, taps, source.rowBytes);
  routine(first, resampled.first, resampled.rows, resampled.cols, rowIndex.data(), phases.data(),
          source.rowBytes, resampled.rowBytes);
  // Clears the setting while the vector is still alive, so it does not go on referring to a local.
  kKernelRoutines.setKernelWeights(0, nullptr);
  return resampled.Bytes();
}

// Along rows, which go down the columns in groups once there are enough of them, or along the
// row when the columns step evenly.
template <class Sample, class Routine>
std::vector<uint8_t> ResampleAcross(Random& random, Routine routine) {
  const int32_t taps = random.OneIn(3) ? random.Int(1, 12) : 2 * random.Int(1, 4);
  std::vector<int16_t> weights(size_t{kPhases} * taps);
  for (int16_t& weight : weights) weight = static_cast<int16_t>(random.Int(-3000, 9000));
  kKernelRoutines.setKernelWeights(static_cast<uint16_t>(taps), weights.data());

  // Draws few and many rows equally often, to reach both the row counts too small for grouping and
  // those with groups and a remainder.
  const int32_t rows = random.OneIn(2) ? random.Int(0, 7) : random.Int(8, 70);
  const int32_t cols = TwinLength(random);
  SteppedColumnTable table;
  if (random.Bool()) {
    table = MakeSteppedColumns(random, cols);
  } else {
    // Columns drawn independently may repeat or run backwards, unlike an even step.
    table.sourceCols = random.Int(1, 300);
    for (int32_t x = 0; x < cols; ++x) {
      table.index.push_back(static_cast<uint32_t>(random.Int(0, table.sourceCols - 1)));
      table.phases.push_back(static_cast<uint8_t>(random.Int(0, kPhases - 1)));
    }
  }
  // The spare samples now lie to the left and right, and the source pointer passed below skips the
  // left ones.
  TwinPlane<Sample> source(random, rows, table.sourceCols + 2 * taps);
  TwinPlane<Sample> resampled(random, rows, cols);
  routine(source.first + taps, resampled.first, rows, resampled.cols, table.index.data(),
          table.phases.data(), source.rowBytes, resampled.rowBytes);
  kKernelRoutines.setKernelWeights(0, nullptr);
  return resampled.Bytes();
}

// The lambdas look the routine up in the table at each call, so they run whichever one it holds at
// that moment.
TEST_F(VectorTwins, ResamplingAgreesWithTheBaseline) {
  ExpectTwinsAgree("weightedResampleH8", [](Random& random) {
    return ResampleAcross<uint8_t>(random, kKernelRoutines.weightedResampleH8);
  });
  ExpectTwinsAgree("weightedResampleH16", [](Random& random) {
    return ResampleAcross<uint16_t>(random, kKernelRoutines.weightedResampleH16);
  });
  ExpectTwinsAgree("weightedResampleHFloat", [](Random& random) {
    return ResampleAcross<float>(random, kKernelRoutines.weightedResampleHFloat);
  });
  ExpectTwinsAgree("weightedResampleV8", [](Random& random) {
    return ResampleDown<uint8_t>(random, kKernelRoutines.weightedResampleV8);
  });
  ExpectTwinsAgree("weightedResampleV16", [](Random& random) {
    return ResampleDown<uint16_t>(random, kKernelRoutines.weightedResampleV16);
  });
  ExpectTwinsAgree("weightedResampleVFloat", [](Random& random) {
    return ResampleDown<float>(random, kKernelRoutines.weightedResampleVFloat);
  });
}

}  // namespace
}  // namespace gvf
