/*
 * Tabulates lightening and darkening curves for 8-bit samples and for 16-bit samples whose full
 * value is 32768. A public builder picks a template instance, which turns the strength into an
 * integer weight, runs the lighten function over the whole sample range and hands the table to the
 * caller. Darkening has no arithmetic of its own: it inverts the sample, lightens it and inverts
 * the result.
 */
#include "pixels/engine/runs/tone_curves.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/rounding.h"

namespace gvf {

namespace {

constexpr int32_t kFull8 = 255;
constexpr int32_t kHalf8 = 128;
constexpr int64_t kOne16 = 32768;
constexpr int64_t kHalf16 = 16384;

int32_t StrengthIn(double strength, int32_t one) {
  return std::clamp(DoubleToLongSaturated(strength * one + 0.5), 0, one);
}

// x screened with itself, rounded.
constexpr int32_t Screen8(int32_t x) {
  // Adding a 256th of itself before the shift divides by 255 with rounding: x = 128 gives 16512,
  // then 16576 >> 8 = 64, so the result is 192.
  const int32_t square = x * x + kHalf8;
  return 2 * x - ((square + (square >> 8)) >> 8);
}

constexpr int64_t Screen16(int64_t x) { return 2 * x - ((x * x + kHalf16) >> 15); }

uint8_t Lighten8(int32_t x, int32_t q) {
  const int32_t f1 = Screen8(x);
  const int32_t f2 = Screen8(f1);
  int32_t v = 0;
  if (q < kHalf8) {
    const int32_t w = 2 * q;
    v = (kFull8 - w) * f1 + w * f2 + kHalf8;
  } else {
    // Strength 0.5 gives q = 128 and so w = 1, not 0: the upper half runs from 1 to 255, and only
    // so does q = 255 reach the third screening in full.
    const int32_t w = 2 * q + 1 - 256;
    v = w * Screen8(f2) + (kFull8 - w) * f2 + kHalf8;
  }
  return static_cast<uint8_t>(((v >> 8) + v) >> 8);
}

uint16_t Lighten16(int64_t x, int64_t q) {
  const int64_t f1 = Screen16(x);
  const int64_t f2 = Screen16(f1);
  const bool low = q < kHalf16;
  // Here the halves meet exactly: q = 16384 gives w = 0, which is two screenings unblended.
  const int64_t w = low ? 2 * q : 2 * q - kOne16;
  const int64_t below = low ? f1 : f2;
  const int64_t above = low ? f2 : Screen16(f2);
  return static_cast<uint16_t>((above * w + (kOne16 - w) * below + kHalf16) >> 15);
}

template <bool kDarken>
ToneCurve8 Curve8(double strength) {
  const int32_t q = StrengthIn(strength, kFull8);
  ToneCurve8 table(new uint8_t[kToneCurve8Size]);
  for (int32_t x = 0; x < kToneCurve8Size; ++x) {
    table[x] = kDarken ? static_cast<uint8_t>(kFull8 - Lighten8(kFull8 - x, q)) : Lighten8(x, q);
  }
  return table;
}

template <bool kDarken>
ToneCurve16 Curve16(double strength) {
  const int32_t q = StrengthIn(strength, static_cast<int32_t>(kOne16));
  ToneCurve16 table(new uint16_t[kToneCurve16Size]);
  for (int32_t x = 0; x < kToneCurve16Size; ++x) {
    table[x] = kDarken ? static_cast<uint16_t>(kOne16 - Lighten16(kOne16 - x, q)) : Lighten16(x, q);
  }
  return table;
}

}  // namespace

ToneCurve8 BuildLightenCurve8(double strength) { return Curve8<false>(strength); }
ToneCurve8 BuildDarkenCurve8(double strength) { return Curve8<true>(strength); }
ToneCurve16 BuildLightenCurve16(double strength) { return Curve16<false>(strength); }
ToneCurve16 BuildDarkenCurve16(double strength) { return Curve16<true>(strength); }

double ToneResponse(double v, double a, double g) {
  // `a` must not exceed 1, since a negative base with the exponent 2.5 yields NaN.
  const double c = std::pow(1 - a, 2.5);
  const double y = std::pow(v / kFull8, (g - 1) * c + 1);
  return y * ((3 - 2 * y) * y * c + (1 - c));
}

bool IsPairSet(const int32_t* pair) { return pair != nullptr && pair[0] != 0 && pair[1] != 0; }

}  // namespace gvf
