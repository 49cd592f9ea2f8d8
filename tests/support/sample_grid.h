/*
 * Holds a small plane of samples in one vector, row after row, addressed by row and then column.
 * The samples start at zero unless a function of row and column supplies them.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "pixels/neighborhood/sample_rows.h"

namespace gvf {

// Rows of samples without padding, so that a sanitizer sees any step outside them.
template <class Sample>
struct SampleGrid {
  SampleGrid(int32_t rowCount, int32_t colCount)
      : rows(rowCount), cols(colCount), samples(static_cast<size_t>(rowCount) * colCount) {}

  template <class ValueAt>
  SampleGrid(int32_t rowCount, int32_t colCount, ValueAt valueAt) : SampleGrid(rowCount, colCount) {
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) (*this)(y, x) = static_cast<Sample>(valueAt(y, x));
    }
  }

  Sample& operator()(int32_t y, int32_t x) { return samples[y * cols + x]; }
  Sample operator()(int32_t y, int32_t x) const { return samples[y * cols + x]; }
  // The step between rows is in bytes: 5 columns of uint16_t give 10. The result points into
  // `samples`, so it must not outlive the grid.
  SampleRows<Sample> Rows() { return {samples.data(), cols * ptrdiff_t{sizeof(Sample)}}; }

  int32_t rows;
  int32_t cols;
  std::vector<Sample> samples;
};

}  // namespace gvf
