#pragma once

// Walks a block of the kernel source row by row, beside caller rows.

#include <cstddef>
#include <cstdint>

#include "pixels/kernels/kernel_rows.h"
#include "pixels/kernels/kernel_settings.h"

namespace gvf::kernels {

// A block of one source plane: its top-left sample is (plane, row, col).
struct SourceBlock {
  int32_t plane;
  int32_t row;
  int32_t col;

  template <class Sample>
  Sample* Row(int32_t y) const {
    return CurrentKernelSource().SampleAt<Sample>(plane, row + y, col);
  }
};

// visit(y, source row, caller row) for rows 0 .. rows - 1; nothing when rows or cols is below 1.
template <class Sample, class Caller, class Visit>
void ForEachRow(const SourceBlock& block, int32_t rows, int32_t cols, Caller* caller,
                ptrdiff_t callerRowBytes, Visit visit) {
  if (rows < 1 || cols < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    visit(y, block.Row<Sample>(y), RowOf(caller, y, callerRowBytes));
  }
}

}  // namespace gvf::kernels
