#pragma once

// The gradient map: the brightness of a pixel picks an entry, and output plane k takes that entry
// of ramp k. Planes have 16-bit samples when `depth` is 16, otherwise bytes; outputs may be the
// inputs. Dithering moves the entry by up to 16 with one byte of the shared noise a pixel, read at
// the pixel's place in the picture; `place` is that of the first pixel.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/gradients/gradient_ramp.h"

namespace gvf::routines {

// An 8-bit gray reads the entry at 16 times its value, so 255 stops at 4080.
void GradientMapGray(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                     ptrdiff_t dstRowBytes, int32_t depth, bool dither, const uint16_t* ramp,
                     NoisePlace place);

void GradientMapOneToThree(const void* src, void* dst0, void* dst1, void* dst2, int32_t rows,
                           int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                           int32_t depth, bool dither, const uint16_t* ramp0, const uint16_t* ramp1,
                           const uint16_t* ramp2, NoisePlace place);

void GradientMapRGB(const void* red, const void* green, const void* blue, void* dst0, void* dst1,
                    void* dst2, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, int32_t depth, bool dither, const uint16_t* ramp0,
                    const uint16_t* ramp1, const uint16_t* ramp2, NoisePlace place);

void GradientMapCMYK(const void* cyan, const void* magenta, const void* yellow, const void* black,
                     void* dst0, void* dst1, void* dst2, void* dst3, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t depth, bool dither,
                     const uint16_t* ramp0, const uint16_t* ramp1, const uint16_t* ramp2,
                     const uint16_t* ramp3, NoisePlace place);

}  // namespace gvf::routines
