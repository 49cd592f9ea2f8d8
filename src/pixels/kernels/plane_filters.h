#pragma once

// Neighbourhood work on planes of the kernel source: 3x3 smoothing and sharpening, spreading the
// colours of covered pixels into uncovered ones, and scaling a plane by a size factor.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// The edge step of the filters: each flag copies the block's outer row or column one sample
// outward, rows first, so that the corners come from rows already copied.
template <class Sample>
void ReplicateBlockEdges(Sample* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes, uint8_t top,
                         uint8_t bottom, uint8_t left, uint8_t right);
void ReplicateBlockEdges8(uint8_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                          uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
void ReplicateBlockEdges16(uint16_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                           uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);

// In place: the result for each centre is stored one row up and one column left of it, so the
// filtered block occupies rows row - 1 .. row + rows - 2 and columns col - 1 .. col + cols - 2.
void SmoothPlanes8(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                   int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
void SmoothPlanes16(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                    int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
void SharpenPlanes8(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                    int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
void SharpenPlanes16(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                     int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);

// Works on the top-left rows x cols of the planes; `row` and `col` are not read. The mask does not
// change.
void SpreadFringeColours8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                          int32_t col, int32_t rows, int32_t cols);
void SpreadFringeColours16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                           int32_t col, int32_t rows, int32_t cols);

// Scales a whole plane by 255 / size about a centre that the phases (in quarters of a sample, 2 for
// none) place, through a temporary plane; what the scaled image does not reach becomes 0.
void ScaleKernelPlane8(int32_t srcPlane, int32_t dstPlane, int32_t tempPlane, int32_t verticalPhase,
                       int32_t horizontalPhase, int32_t size);

}  // namespace gvf::kernels
