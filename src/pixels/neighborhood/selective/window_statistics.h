#pragma once

// Window kernels that weigh their neighbours: the selective blur, which weighs each by how near
// its value is to the centre's; the sparse-kernel convolution, which moves a kernel of byte weights
// along a row by the places where its weights change; and a half-window contrast row.

#include <cstdint>
#include <utility>
#include <vector>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// The mean of the square of radius p1 around each sample, weighted by the floats around p3, the
// address of the weight of difference 0, indexed by centre less neighbour (8 bits read -255..255,
// 16 bits -32768..32768). Float weighs by
// 1 - |c - v| * 255 / (2.5 * threshold), the threshold p2 in 8-bit levels. Radius 0 copies.
RowKernel<uint8_t> SelectiveBlurRows8;
RowKernel<uint16_t> SelectiveBlurRows16;
RowKernel<float> SelectiveBlurRowsF32;

// A kernel of byte weights with what a row needs to move it one sample right; p3 is its address.
struct SparseKernel {
  int32_t rows = 0;
  int32_t columns = 0;
  ptrdiff_t weightRowBytes = 0;
  const uint8_t* weights = nullptr;
  uint32_t divisor = 0;
  // Per kernel row, the columns [start, end) that hold its non-zero weights.
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  // Per kernel row in turn: a count c, then c pairs (column o, weight of column o - 1 less that of
  // column o), for every o in 0..columns where they differ.
  std::vector<int16_t> steps;
};

// The window of output (y, x) has its top-left rows / 2 above and columns / 2 left of it. 8 bits
// round and clamp; 16 bits round and wrap; float is unrounded. A kernel without cells or with a
// divisor of 0 copies the block at that corner instead.
RowKernel<uint8_t> SparseKernelRows8;
RowKernel<uint16_t> SparseKernelRows16;
RowKernel<float> SparseKernelRowsF32;

// Raises each destination sample to the contrast that the half windows of length n on either side
// see between the maxima of `first` and the minima of `second`. The scratch rows hold cols + n
// bytes each.
void HalfWindowContrastRows8(const uint8_t* first, const uint8_t* second, uint8_t* dst,
                             int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                             ptrdiff_t dstRowBytes, int32_t n, uint8_t* maxima, uint8_t* minima);

}  // namespace gvf
