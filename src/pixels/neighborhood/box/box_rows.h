#pragma once

// Box (moving-average) passes whose cost per sample barely depends on the window: one running sum
// per row or per column, or for 8-bit rows each window summed from blocks of powers of two, and a
// division by the window that is a multiplication.
//
// 8-bit results truncate (sum + n / 2) * floor(2^23 / n) >> 23, so from radius 68 of the square box
// some bright levels come out one lower. 16-bit results are exactly floor((sum + n / 2) / n). Float
// results are the sum times 1 / n, without rounding.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// Output (y, x) is the mean of source samples x .. x + n - 1 of row y.
template <class Sample>
WindowKernel<Sample> RowBox;
// Output (y, x) is the mean of source rows y .. y + n - 1 at column x.
template <class Sample>
WindowKernel<Sample> ColumnBox;
// Output (y, x) is the mean of the square of side 2r + 1 around source (y, x).
template <class Sample>
WindowKernel<Sample> BoxPass2D;

}  // namespace gvf
