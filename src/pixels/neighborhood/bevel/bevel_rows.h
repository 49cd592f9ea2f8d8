// Lighting a field of heights by its 3 by 3 gradient. The field has one more sample than the result
// on each side, so its first sample is the top-left of the first window.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixels/neighborhood/sample_rows.h"

namespace gvf {

// The direction toward the light, of length 255.9, for normals whose height component is c.
struct LightTerms {
  int32_t x = 0;
  int32_t y = 0;
  int32_t k = 0;  // c * c
  int32_t z = 0;  // Times c.
};

struct HeightGradient {
  double across;  // The left column less the right one.
  double down;    // The bottom row less the top one.

  // Of the window that starts at these samples and takes every `step`-th.
  template <class Height>
  static HeightGradient Of(const Height* top, const Height* middle, const Height* bottom,
                           ptrdiff_t step = 1) {
    const ptrdiff_t last = 2 * step;
    const auto sum = [](double a, double b, double c) { return a + b + c; };
    return {sum(top[0], middle[0], bottom[0]) - sum(top[last], middle[last], bottom[last]),
            sum(bottom[0], bottom[step], bottom[last]) - sum(top[0], top[step], top[last])};
  }

  bool IsLevel() const { return (across == 0) & (down == 0); }

  // 255.9 times the cosine between the normal and the light; 0 facing away, and at most 256.
  double Shade(const LightTerms& light) const {
    const double gx = across / 256;
    const double gy = down / 256;
    const double dot = gx * light.x + gy * light.y + light.z;
    const double shade = dot / std::sqrt(gx * gx + gy * gy + light.k);
    return dot > 0 ? (shade < 256 ? shade : 256) : 0;
  }
};

// The two halves of an 8-bit shade, each stretched to full scale.
constexpr uint8_t HighlightOfShade(int32_t shade) { return std::clamp(2 * shade - 254, 0, kFull8); }
constexpr uint8_t ShadowOfShade(int32_t shade) { return std::clamp(2 * (128 - shade), 0, kFull8); }

// Level ground gets neither highlight nor shadow; nor does a sample whose mask is 0.
void BevelShadeRows16(SampleRows<const uint16_t> heights, SampleRows<uint8_t> highlights,
                      SampleRows<uint8_t> shadows, int32_t rows, int32_t cols,
                      const LightTerms& light);
void BevelShadeRows16Masked(SampleRows<const uint16_t> heights, SampleRows<const uint8_t> mask,
                            SampleRows<uint8_t> highlights, SampleRows<uint8_t> shadows,
                            int32_t rows, int32_t cols, const LightTerms& light);

}  // namespace gvf
