#pragma once

// Tone curves built from one strength: 0 lightens by one screening of a value with itself, 0.5 by
// two and 1 by three, with the steps between blended; the darkening twins mirror them.

#include <cstdint>
#include <memory>

namespace gvf {

inline constexpr int32_t kToneCurve8Size = 256;
inline constexpr int32_t kToneCurve16Size = 32769;

using ToneCurve8 = std::unique_ptr<uint8_t[]>;
using ToneCurve16 = std::unique_ptr<uint16_t[]>;

// Strengths are taken within 0 to 1.
ToneCurve8 BuildLightenCurve8(double strength);
ToneCurve8 BuildDarkenCurve8(double strength);
ToneCurve16 BuildLightenCurve16(double strength);
ToneCurve16 BuildDarkenCurve16(double strength);

// y (3 - 2y) y c + y (1 - c), with y = (v / 255) to the power (g - 1) c + 1 and c = (1 - a)^2.5.
double ToneResponse(double v, double a, double g);

// True when `pair` is given and both of its words are non-zero.
bool IsPairSet(const int32_t* pair);

}  // namespace gvf
