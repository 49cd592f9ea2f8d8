#pragma once

// The randomised and cell kernels: tables of random neighbour indices, row offsets and noise from
// the shared seed, the kernels that apply them band by band (so that the pattern does not depend on
// the banding), and the mosaic cell average.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// Neighbour indices 0..8 other than 4, four from each draw.
void DiffuseCodeFill(uint8_t* indexes, uint16_t count);
// Values r & mask, each at least minimumStep (as a signed 16-bit magnitude) from the one before.
// There must be such values below the mask.
void SpreadOffsetFill(uint16_t* values, int32_t count, uint16_t mask, int32_t minimumStep);
// Row y of the index plane gets bytesPerRow bytes from the table, at that row's offset.
void IndexRowsFromOffsets(uint8_t* indexPlane, int32_t rows, int32_t bytesPerRow,
                          ptrdiff_t indexRowBytes, const uint8_t* indexTable,
                          const uint16_t* rowOffsets, int32_t firstRowIndex, int32_t columnOffset);
// Replace each index by the darker (lighter) of the sample and the neighbour that it names.
void DiffuseDarkenPick(const uint8_t* src, uint8_t* indexes, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t indexRowBytes);
void DiffuseLightenPick(const uint8_t* src, uint8_t* indexes, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t indexRowBytes);

// -amount..amount, uniform.
void UniformNoiseFill16(int16_t* values, uint16_t count, int16_t amount);
// About Gaussian, with a standard deviation near the amount; not clamped.
void GaussianNoiseFill16(int16_t* values, uint16_t count, int16_t amount);
inline constexpr int32_t kGaussianNoise = 2;
// Either, by mode, clamped to -32767..32767.
void NoiseFill16(int16_t* values, int32_t count, int32_t amount, int32_t mode);
void NoiseFillF32(float* values, int32_t count, float amount, int32_t mode);

// Adds the noise row of each band row: noiseTable + columnOffset + rowOffsets[firstRowIndex + y].
void AddNoiseRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const int16_t* noiseTable,
                   const uint16_t* rowOffsets, int32_t firstRowIndex, int32_t columnOffset);
// The same, with the tables at p1 and p2 and the offsets from the band origin within the bounds at
// p3.
RowKernel<uint16_t> AddNoiseRows16;
RowKernel<float> AddNoiseRowsF32;

// Fills each cell with its rounded mean. Cells are laid from the source's first sample.
void MosaicCells8(const uint8_t* src, uint8_t* dst, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                  int32_t cellRows, int32_t cellsPerRow, int32_t cellHeight, int32_t cellWidth);

}  // namespace gvf
