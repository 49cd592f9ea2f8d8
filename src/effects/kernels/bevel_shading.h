// Lighting the height field of a bevel. Shades are 8.8; highlights and shadows are 8-bit.

#pragma once

#include <cstdint>

#include "effects/kernels/contour_mapping.h"
#include "effects/kernels/fx_plane.h"
#include "pixels/neighborhood/bevel/bevel_rows.h"

namespace gvf::fx {

// Angles are degrees: 0 lights from the right and 90 from the top. `relief` scales the heights.
class BevelLight {
 public:
  BevelLight() : BevelLight(30, 30, 6) {}
  BevelLight(double angle, double altitude, double relief);

  void SetAngle(double angle) { *this = {angle, altitude_, relief_}; }
  void SetAltitude(double altitude) { *this = {angle_, altitude, relief_}; }
  void SetRelief(double relief) { *this = {angle_, altitude_, relief}; }

  const LightTerms& Terms() const { return terms_; }

  // The shade of level ground. It exceeds full scale from an altitude of 86.
  int32_t Flat() const { return flat_; }

 private:
  void Update();

  LightTerms terms_;
  int32_t flat_ = 0;
  double angle_;
  double altitude_;
  double relief_;
};

// A pattern pressed into the heights, whose first sample it shares.
struct BevelTexture {
  SampleRows<const uint8_t> samples;
  bool invert = false;
  int32_t depthFactor = kUnitDepth;

  int32_t TextureOffset(uint8_t sample, int32_t height) const;
};

// Over the bounds of a 32-bit plane.
void SubtractTexture(const FXPlane& heights, const BevelTexture& texture);

// The heights have two more rows and columns than the results. `flat` is given to level ground.
void ShadeHeights16(SampleRows<const int32_t> heights, SampleRows<uint16_t> shades, int32_t rows,
                    int32_t cols, const LightTerms& light, int32_t flat);
void ShadeHeights8(SampleRows<const int32_t> heights, SampleRows<uint8_t> highlights,
                   SampleRows<uint8_t> shadows, int32_t rows, int32_t cols, const LightTerms& light,
                   int32_t flat8);

// The mean of nine shades at thirds of a pixel, from heights with three more rows and columns than
// the result. Each subsample goes through the contour, if there is one, and then takes the texture.
void ShadeHeightsSmooth(SampleRows<const uint16_t> heights, SampleRows<uint16_t> shades,
                        int32_t rows, int32_t cols, const LightTerms& light, int32_t flat,
                        const ContourMapping* contour);
void ShadeHeightsSmoothTextured(SampleRows<const uint16_t> heights, SampleRows<uint16_t> shades,
                                int32_t rows, int32_t cols, const LightTerms& light, int32_t flat,
                                const ContourMapping* contour, const BevelTexture& texture);

// Shades above the midpoint become highlight and those below it shadow.
struct ShadeSplit {
  int32_t midpoint;
  Fixed highlightGain;
  Fixed shadowGain;
};

void SplitShading(SampleRows<const uint16_t> shades, SampleRows<uint8_t> highlights,
                  SampleRows<uint8_t> shadows, int32_t rows, int32_t cols, const ShadeSplit& split);

// The same, with both amounts held under the ToeRamp of `limits`.
void SplitShadingToe(SampleRows<const uint16_t> shades, SampleRows<const uint16_t> limits,
                     SampleRows<uint8_t> highlights, SampleRows<uint8_t> shadows, int32_t rows,
                     int32_t cols, int32_t toeThreshold, const ShadeSplit& split);

}  // namespace gvf::fx
