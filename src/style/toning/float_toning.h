// Applies toning options to float samples. The results are floats too, for the caller to narrow.
// Row steps are in bytes; source and destination are the same or do not overlap.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/image_mode.h"
#include "style/toning/toning_options.h"

namespace gvf {

class CColorProfile;

// Of red, green and blue.
using LuminanceWeights = std::array<float, 3>;

// For RGB the luminances of the profile's primaries, or of sRGB's when it is empty or has none;
// this needs the colour engine. Fixed weights for any other mode.
LuminanceWeights GetLuminanceWeights(ImageMode mode, const CColorProfile& profile);

// One channel, sample by sample.
void ConvertFloatRows(const float* source, float* destination, int32_t rows, int32_t columns,
                      ptrdiff_t sourceRowBytes, ptrdiff_t destinationRowBytes,
                      const ToningOptions& options);

// Pixels of four floats: the first is copied, and the others are toned through their luminance so
// that their ratios stay.
void ConvertFloatRows(const float* source, float* destination, int32_t rows, int32_t columns,
                      ptrdiff_t sourceRowBytes, ptrdiff_t destinationRowBytes,
                      const ToningOptions& options, const LuminanceWeights& weights);

// Three planes in place, through their luminance.
void ConvertFloatRows(const std::array<float*, 3>& planes, int32_t rows, int32_t columns,
                      ptrdiff_t rowBytes, const ToningOptions& options,
                      const LuminanceWeights& weights);

}  // namespace gvf
