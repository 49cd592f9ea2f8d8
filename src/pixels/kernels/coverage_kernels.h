#pragma once

// Kernels that accumulate masks of the kernel source into a running coverage buffer (a caller
// buffer of the same depth) while writing each mask's share of it into an output plane, and that
// scale, multiply and divide planes by masks. In the screen, opacity and level kernels a mask of 0
// writes 0 to the output and leaves the coverage. The 8-bit ones take the noise byte of each masked
// sample's place.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

void ScreenCoverage8(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col, int32_t rows,
                     int32_t cols, uint8_t* coverage, ptrdiff_t coverageRowBytes);
void ScreenCoverage16(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col, int32_t rows,
                      int32_t cols, uint16_t* coverage, ptrdiff_t coverageRowBytes);

void ScalePlaneByOpacity8(int32_t srcPlane, int32_t dstPlane, int32_t row, int32_t col,
                          int32_t rows, int32_t cols, uint8_t opacity);
void ScalePlaneByOpacity16(int32_t srcPlane, int32_t dstPlane, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint16_t opacity);

// Every sample of planes first .. first + count - 1 multiplied or divided by the mask.
void MultiplyPlanesByMask8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                           int32_t col, int32_t rows, int32_t cols);
void MultiplyPlanesByMask16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                            int32_t col, int32_t rows, int32_t cols);
void DividePlanesByMask8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                         int32_t col, int32_t rows, int32_t cols);
void DividePlanesByMask16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                          int32_t col, int32_t rows, int32_t cols);

// The coverage rises toward a level through the mask; the output gets the mask's share of it.
void RaiseCoverageToLevel8(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint8_t* coverage,
                           ptrdiff_t coverageRowBytes, uint8_t level);
void RaiseCoverageToLevel16(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint16_t* coverage,
                            ptrdiff_t coverageRowBytes, uint16_t level);
// The same with the level read per sample from a plane.
void RaiseCoverageToLevelPlane8(int32_t maskPlane, int32_t outPlane, int32_t levelPlane,
                                int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* coverage, ptrdiff_t coverageRowBytes);
void RaiseCoverageToLevelPlane16(int32_t maskPlane, int32_t outPlane, int32_t levelPlane,
                                 int32_t row, int32_t col, int32_t rows, int32_t cols,
                                 uint16_t* coverage, ptrdiff_t coverageRowBytes);

}  // namespace gvf::kernels
