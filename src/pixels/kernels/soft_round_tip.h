#pragma once

// The soft round tip of a brush: full in a hard core, falling off along a Gaussian that ends in its
// own tangent, in a rotated and stretched frame.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Tip modes: the curved fall-off, and a straight ramp.
inline constexpr int32_t kSoftTipCurve = 0;
inline constexpr int32_t kSoftTipRamp = 1;

// 1024 samples of the fall-off, 65280 at the centre.
const std::array<uint16_t, 1024>& SoftTipCurve();

// Phases are in quarters of a sample, 2 for none; `divisorA` and `divisorB` stretch the two axes
// and (cosine, sine) turn them, both scaled alike. Divisors and softness must not be 0. The 8-bit
// curve takes the noise byte of each sample's place in the destination.
void SoftRoundTip8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                   int32_t verticalPhase, int32_t horizontalPhase, int32_t divisorA,
                   int32_t divisorB, int32_t cosine, int32_t sine, int32_t mode, uint16_t softness);
void SoftRoundTip16(uint16_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                    int32_t verticalPhase, int32_t horizontalPhase, int32_t divisorA,
                    int32_t divisorB, int32_t cosine, int32_t sine, int32_t mode,
                    uint16_t softness);

}  // namespace gvf::kernels
