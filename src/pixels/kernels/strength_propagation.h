#pragma once

// Carrying data along lines under a strength that decays by one step a pixel. Colour spreading
// runs it four times a plane (both ways along rows and columns) to give uncovered pixels the colour
// of the nearest covered one before layers are transformed or filtered.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// `strength` and `data` share one layout: line k starts k * lineStep bytes after the first sample,
// its positions are positionStep bytes apart, and either step may be negative. A strength of 1
// (2^-15 for floats) carries without decaying, until a stronger position takes over. A strength of
// 0 carries nothing in the integer depths; a float one of 2^-15 or less, 0 and below included,
// hands its data on with strength 2^-15. Lines shorter than 2 are left alone.
template <class Sample>
void PropagateStrength(Sample* strength, Sample* data, int32_t lineCount, int32_t lineLength,
                       ptrdiff_t lineStep, ptrdiff_t positionStep);
inline constexpr auto& PropagateStrength8 = PropagateStrength<uint8_t>;
inline constexpr auto& PropagateStrength16 = PropagateStrength<uint16_t>;
inline constexpr auto& PropagateStrengthFloat = PropagateStrength<float>;

// One pass that raises each position to the running value, which falls by `falloff` a position and
// is taken up again by any higher sample.
template <class Sample>
void SpreadWithFalloff(Sample* plane, int32_t lineCount, int32_t lineLength, ptrdiff_t lineStep,
                       ptrdiff_t positionStep, Sample falloff);
inline constexpr auto& SpreadWithFalloff8 = SpreadWithFalloff<uint8_t>;
inline constexpr auto& SpreadWithFalloff16 = SpreadWithFalloff<uint16_t>;

}  // namespace gvf::kernels
