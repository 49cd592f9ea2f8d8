/*
 * Turns a quality number into quantiser settings and sampling factors, and writes them into a
 * codec. The lookup clamps the quality and reads the tables; the apply step copies its result and
 * decides the sampling, so both encoders share one rule.
 */
#include "jpeg/format/jpeg_quality.h"

#include <algorithm>
#include <array>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

namespace {

constexpr std::array<float, kJPEGMaxQuality + 1> kScale = {
    2.40f,  2.31f,   2.21f,  2.12f,   2.02f,  1.93f,   1.84f,  1.74f,   1.65f,  1.55f,    //
    1.46f,  1.44f,   1.43f,  1.41f,   1.40f,  1.38f,   1.36f,  1.35f,   1.33f,  1.32f,    //
    1.30f,  1.27f,   1.24f,  1.21f,   1.18f,  1.15f,   1.12f,  1.09f,   1.06f,  1.03f,    //
    1.00f,  0.98f,   0.95f,  0.93f,   0.90f,  0.88f,   0.86f,  0.83f,   0.81f,  0.78f,    //
    0.76f,  0.73f,   0.70f,  0.68f,   0.66f,  0.63f,   0.60f,  0.57f,   0.55f,  0.53f,    //
    0.50f,  0.49f,   0.48f,  0.47f,   0.46f,  0.45f,   0.44f,  0.43f,   0.42f,  0.41f,    //
    0.40f,  0.385f,  0.37f,  0.355f,  0.34f,  0.325f,  0.31f,  0.285f,  0.27f,  0.265f,   //
    0.25f,  0.24f,   0.23f,  0.22f,   0.21f,  0.20f,   0.19f,  0.18f,   0.17f,  0.16f,    //
    0.15f,  0.1425f, 0.135f, 0.1275f, 0.12f,  0.1125f, 0.105f, 0.0975f, 0.09f,  0.0825f,  //
    0.075f, 0.07f,   0.065f, 0.06f,   0.055f, 0.05f,   0.045f, 0.04f,   0.035f, 0.03f,    //
    0.025f,
};

// Needs a clamped quality, as a negative one would index before the table. Qualities 23 to 29 give
// 86, and 30 upwards 85.
int32_t LargestQuantiser(int quality) {
  constexpr std::array<int32_t, 23> kFinest = {95, 95, 94, 94, 93, 93, 92, 92, 91, 91, 90, 90,
                                               89, 89, 89, 89, 88, 88, 88, 87, 87, 87, 87};
  if (quality < std::ssize(kFinest)) return kFinest[quality];
  return quality < 30 ? 86 : 85;
}

// The scale from which the coarse table mode applies, compared as the stored value is.
constexpr double kCoarseScale = 1.3;
constexpr float kSubsampledScale = 0.5f;

}  // namespace

JPEGQualitySettings JPEGQualitySettingsFor(int quality) {
  quality = std::clamp(quality, 0, kJPEGMaxQuality);
  const float scale = kScale[quality];
  // The float 1.30f widens to just under the double 1.3, so quality 20 gets mode 0 and 19 is the
  // last coarse one.
  return {scale, LargestQuantiser(quality), scale >= kCoarseScale ? kJPEGCoarseTableMode : 0,
          scale >= kSubsampledScale};
}

// Overwrites the factors of every component, so explicit sampling must be set after this call.
void JPEGApplyQuality(JPEGCodec& codec, int quality, bool maySubsample) {
  const JPEGQualitySettings settings = JPEGQualitySettingsFor(quality);
  codec.reduction = kJPEGQuantiserReduction;
  codec.qualityScale = settings.scale;
  codec.tableMode = settings.tableMode;
  codec.largestQuantiser = settings.largestQuantiser;
  const bool subsampled = settings.subsampled && maySubsample;
  for (int i = 0; i < kJPEGMaxComponents; ++i) {
    // Components 0 and 3 get 2x2 against 1x1 for the others: four components make 4+1+1+4 = 10
    // blocks, just within the interleaved limit.
    const int factor = subsampled && (i == 0 || i == 3) ? 2 : 1;
    codec.component[i].h = factor;
    codec.component[i].v = factor;
  }
}

int JPEGProgressiveScanCount(int quality) { return quality < 40 ? 3 : quality < 60 ? 4 : 5; }

}  // namespace gvf
