#pragma once

// Dithers a mask plane by noise: each sample is spread around its own value by a noise byte that a
// hash of its absolute row and column and a seed picks, so the same plane, position and seed always
// give the same result. 0 and full stay as they are; a strength below 255 scales the change.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

void DitherByNoise8(uint8_t* plane, int32_t firstRow, int32_t firstCol, int32_t rows, int32_t cols,
                    ptrdiff_t rowBytes, uint32_t seed, uint8_t strength);
void DitherByNoise16(uint16_t* plane, int32_t firstRow, int32_t firstCol, int32_t rows,
                     int32_t cols, ptrdiff_t rowBytes, uint32_t seed, uint8_t strength);

}  // namespace gvf::kernels
