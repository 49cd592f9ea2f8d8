#pragma once

// The two passes of a Gaussian blur over blocks of 8-bit samples, horizontal and then vertical,
// by the kernel or by the box sequence of a GaussianState.
//
// Kernel outputs are (128 + sum of weight times sample) >> 8, equal weights folded. A box of width
// n gives (sum + n / 2) * floor(2^23 / n) >> 23 of the n samples around each output.

#include <cstddef>
#include <cstdint>

#include "pixels/engine/gaussian/gaussian_state.h"

namespace gvf {

// Kernel convolution of rows by cols outputs. The source block carries halfWidth extra samples on
// each side of the blurred direction: left and right for rows, above and below for columns.
void BlurRows(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const GaussianState& state);
void BlurColumns(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const GaussianState& state);

// One line of `length` through the whole box sequence, its ends repeated beyond it. Each scratch
// buffer holds length + 2 * boxTotal samples.
void BoxBlurRow(const uint8_t* src, uint8_t* dst, int32_t length, uint8_t* scratch0,
                uint8_t* scratch1, const GaussianState& state);
void BoxBlurColumn(const uint8_t* src, uint8_t* dst, int32_t length, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes, uint8_t* scratch0, uint8_t* scratch1,
                   const GaussianState& state);

// The box sequence over a block whose source carries boxTotal extra samples on each side of the
// blurred direction, as the kernel passes do. The row form takes two scratch lines of
// cols + 2 * boxTotal samples. The column form, which runs every column of the block at once, takes
// one scratch block of cols by rows + 2 * boxTotal samples and may overwrite the source.
void BoxBlurRows(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t* scratch0, uint8_t* scratch1,
                 const GaussianState& state);
void BoxBlurColumns(uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, uint8_t* scratch, const GaussianState& state);

}  // namespace gvf
