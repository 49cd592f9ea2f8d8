#pragma once

// How a writing quality of 0 to 100 becomes the codec's encoder settings.

#include <cstdint>

namespace gvf {

struct JPEGCodec;

inline constexpr int kJPEGMaxQuality = 100;

// The table mode of the coarsest qualities: finer chrominance base tables.
inline constexpr int32_t kJPEGCoarseTableMode = 18;

// The quantiser reduction that every quality uses.
inline constexpr float kJPEGQuantiserReduction = 0.75f;

struct JPEGQualitySettings {
  float scale;               // larger is coarser
  int32_t largestQuantiser;  // no quantiser exceeds it
  int32_t tableMode;         // 0, or kJPEGCoarseTableMode from a scale of 1.3 up
  bool subsampled;           // components 0 and 3 at 2 × 2 unless a zoned mask is set
};

// The settings of a quality, which is clamped to 0 to 100.
JPEGQualitySettings JPEGQualitySettingsFor(int quality);

// Gives the codec the settings of a quality: scale, table mode, largest quantiser, the reduction,
// and the sampling, which is 2 × 2 for components 0 and 3 where the quality subsamples and
// `maySubsample` allows, else 1 × 1 throughout.
void JPEGApplyQuality(JPEGCodec& codec, int quality, bool maySubsample);

// Scans of a progressive write: 3 below quality 40, 4 below 60, else 5; the script is this - 2.
int JPEGProgressiveScanCount(int quality);

}  // namespace gvf
