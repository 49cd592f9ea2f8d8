#pragma once

// Box (moving-average) passes whose cost per sample barely depends on the window: one running sum
// per row or per column, or for 8-bit rows each window summed from blocks of powers of two or from
// the window a stride of outputs before it, and a division by the window that is a multiplication.
//
// 8-bit results truncate (sum + n / 2) * floor(2^23 / n) >> 23, wherever that gives every flat
// window its own level back: for every window of up to 16,743 samples, so for every square box
// below radius 68. The other windows, whose rounded-down reciprocal would make a bright flat window
// one level darker, divide exactly: floor((sum + n / 2) / n). 16-bit results are always that exact
// quotient. Float results are the sum times 1 / n, without rounding; float column sums start from a
// total gathered in double precision, and row and square window sums stay in double precision, so
// that a flat float plane keeps its level to within about a ten-millionth through each pass.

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
