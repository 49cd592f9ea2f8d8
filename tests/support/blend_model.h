/*
 * Calculates what one pixel should become, as the reference that blend loops are tested against.
 * BlendSample8 handles the modes that work on one 8-bit plane; ColorModel handles those that need
 * three channels together, at either full scale. Both build on the same small helpers for
 * products, quotients and fades, with weights on the scale of the samples. Each step rounds to an
 * integer before the next, so the order of the steps is part of the result.
 */
#pragma once

// The blend modes once more, case by case in plain arithmetic, sharing nothing with the loops but
// the gain table.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/blend_mode.h"
#include "pixels/blend/blend_curves.h"

namespace gvf::blend_test {

// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
inline int Nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// a * b / full, halves up.
inline int Product(int a, int b, int full = 255) { return Nearest(1.0 * a * b / full); }

// The part as a fraction of the whole, rounded: 50 of 200 gives 64. The two early returns cap the
// result at full and keep a whole of 0 from being a divisor.
inline int Share(int part, int whole, int full = 255) {
  if (part == 0) return 0;
  return whole <= part ? full : (int64_t{full} * part + whole / 2) / whole;
}

// A fade that reaches `to` exactly at full weight. At full 32768 and weight 16384, a difference of
// 1 moves by 1 but a difference of -1 stays, since halves go up.
inline int Toward(int from, int to, int weight, int full = 255) {
  return from + Product(to - from, weight, full);
}

// The colour that gives `color` when laid over `matte` with that coverage.
inline int Unmatted(int color, int matte, int coverage, int full = 255) {
  // Colour 150 over matte 100 at coverage 128 lies 50 away; that distance grows to 100 and gives
  // 200.
  const int distance = Share(std::abs(color - matte), coverage, full);
  return std::clamp(color < matte ? matte - distance : matte + distance, 0, full);
}

inline double RealLift(double x) {
  return (x <= 0.25 ? 16 * x * x * x - 12 * x * x + 4 * x : std::sqrt(x)) - x;
}

inline int VividLight8(int s, int d, int w) {
  // The quotients below would give 0 for s 255 over d 0, and 255 for s 0 over d 255.
  if (w == 255 && (s == 0 || s == 255)) return s;
  if (s == 128) return d;
  // Source 192 is stretched to 129, which at full weight leaves a divisor of 126, so d 63 becomes
  // 128.
  if (s > 128) return Share(d, 255 - Product(Share(s - 128, 127), w));
  return 255 - Share(255 - d, 255 - Product(255 - (255 * s + 64) / 128, w));
}

inline int PinLight8(int s, int d, int w) {
  // Source 64 caps the destination at 128; in the upper half source 192 raises it to at least 129.
  if (s < 128) return Toward(d, std::min(d, (255 * s + 64) / 128), w);
  return Toward(d, std::max(d, Share(s - 128, 127)), w);
}

inline int HardMix8(int s, int d, int w) {
  // Scaling the weight to 254 keeps the divisor at 1 or more. At full weight and s 100, the start
  // is 154: a greater d gives 255, any other 0.
  const int start = Product(255 - s, Product(w, 254));
  return d > start ? Share(d - start, 255 - Product(w, 254)) : 0;
}

// The exact 8-bit result of a mode on one plane: source, destination, weight. The modes that need
// more than one plane leave the destination.
inline int BlendSample8(BlendMode mode, int s, int d, int w) {
  // Needed for kLinearLight, whose final -1 would otherwise darken a pixel of no weight.
  if (w == 0) return d;
  const auto lift = [d] { return Nearest(255 * RealLift(d / 255.0)); };
  const auto drop = [d] { return Product(d, 255 - d); };
  // A table entry of 32768 is a gain of one; the division drops the fraction.
  const auto gained = [w](int value) { return std::min(255, value * kDodgeGainTable[w] / 32768); };

  using enum BlendMode;
  switch (mode) {
    case kNormal:
      return Toward(d, s, w);
    case kDarken:
      return s < d ? d - Product(d - s, w) : d;
    case kLighten:
      return s > d ? d + Product(s - d, w) : d;
    case kMultiply:
      return d - Product(Product(255 - s, d), w);
    case kScreen:
      return d + Product(Product(255 - d, s), w);
    case kDissolve:
      return w >= 128 ? s : d;
    case kOverlay:
      return Toward(d, d < 128 ? Product(2 * d, s) : 2 * d - 255 + s - Product(2 * d - 255, s), w);
    case kHardLight:
      return s < 128 ? d - Product(Product(255 - 2 * s, d), w)
                     : d + Product(Product(2 * s - 256, 255 - d), w);
    case kSoftLight:
      return s < 128 ? d - Product(Product(255 - 2 * s, drop()), w)
                     : d + Product(Product(2 * s - 256, lift()), w);
    case kDifference:
      // The weight scales the source before the difference. For s 200, d 150 and w 128 this gives
      // 50, where a fade towards the full difference would give 100.
      return std::abs(Product(s, w) - d);
    case kExclusion:
      return d + Product(s - 2 * Product(s, d), w);
    case kColorDodge:
      return Share(d, 255 - Product(s, w));
    case kColorBurn:
      return 255 - Share(255 - d, 255 - Product(255 - s, w));
    case kLinearBurn:
      return std::max(0, d - Product(255 - s, w));
    case kLinearDodge:
      return std::min(255, d + Product(s, w));
    case kLinearLight:
      // The -1 makes source 128 neutral at full weight, since 2 * 128 - 255 is 1.
      return std::clamp(d + Product(2 * s - 255, w) - 1, 0, 255);
    case kVividLight:
      return VividLight8(s, d, w);
    case kPinLight:
      return PinLight8(s, d, w);
    case kHardMix:
      return HardMix8(s, d, w);
    case kDodgeShadows:
      return BlendSample8(kScreen, 128, d, w);
    case kDodgeMidtones:
      return d + Product(lift(), w);
    case kDodgeHighlights:
      return gained(d);
    case kBurnShadows:
      return 255 - gained(255 - d);
    case kBurnMidtones:
      return d - Product(drop(), w);
    case kBurnHighlights:
      return BlendSample8(kMultiply, 127, d, w);
    case kDesaturate:
      // The halving truncates towards zero, so 129 stays, while 100 becomes 114 at full weight.
      return d - Product((d - 128) / 2, w);
    case kSaturate:
      return BlendSample8(kHardLight, d, d, w);
    default:
      return d;
  }
}

// ---- The modes on three channels, for a full scale of 255 or 32768

using Triple = std::array<int, 3>;

inline int Gray(const Triple& c) {
  // The weights add up to 16384, so three equal channels give their own value.
  return Nearest((4915.0 * c[0] + 9667.0 * c[1] + 1802.0 * c[2]) / 16384);
}
inline int Least(const Triple& c) { return *std::min_element(c.begin(), c.end()); }
inline int Most(const Triple& c) { return *std::max_element(c.begin(), c.end()); }

struct ColorModel {
  int full;
  bool addsHalfDivisor;

  int Scale(int64_t value, int numerator, int divisor) const {
    // The half divisor turns 1.5 into 2 instead of 1. Division truncates towards zero, so negative
    // values are not rounded to the nearest this way.
    return (value * numerator + (addsHalfDivisor ? divisor / 2 : 0)) / divisor;
  }

  // Shrinks the distances from gray until the extreme channel fits. With gray 50, the channels
  // -50, 100 and 200 become 0, 75 and 125. Gray must lie within the scale, or a divisor could
  // reach 0.
  Triple Clip(Triple c, int gray) const {
    if (const int least = Least(c); least < 0) {
      for (int& v : c) v = gray + Scale(v - gray, gray, gray - least);
    }
    if (const int most = Most(c); most > full) {
      for (int& v : c) v = gray + Scale(v - gray, full - gray, most - gray);
    }
    return c;
  }

  Triple WithGray(Triple c, int gray) const {
    const int shift = gray - Gray(c);
    for (int& v : c) v += shift;
    return Clip(c, gray);
  }

  Triple WithSaturationOf(Triple c, const Triple& other) const {
    const int saturation = Most(other) - Least(other);
    const int least = Least(c);
    const int most = Most(c);
    for (int& v : c) {
      // Testing for the least first turns a triple of equal channels into zeros, so the spread is
      // not a divisor of 0.
      v = v == least ? 0 : v == most ? saturation : Scale(v - least, saturation, most - least);
    }
    return c;
  }

  Triple Sponge(bool saturates, Triple d, int w) const {
    Triple moves = d;
    for (int& v : moves) {
      v = saturates ? Product(v - Least(d), w, full) : Product(Most(d) - v, w, full) / 2;
    }
    const int gray = Gray(d);
    // Taking off the gray of the moves holds the brightness. Desaturating 100, 150, 200 fully
    // moves them by 50, 25, 0, less 30, to 120, 145, 170: half the spread.
    for (int i = 0; i < 3; ++i) d[i] += moves[i] - Gray(moves);
    return saturates ? Clip(d, gray) : d;
  }

  Triple Blend(BlendMode mode, const Triple& s, Triple d, int w) const {
    using enum BlendMode;
    if (mode == kSaturate || mode == kDesaturate) return Sponge(mode == kSaturate, d, w);
    // The spread is set before the gray, because changing the spread shifts the gray. Any mode not
    // named here takes the last branch.
    const Triple target = mode == kHue          ? WithGray(WithSaturationOf(s, d), Gray(d))
                          : mode == kSaturation ? WithGray(WithSaturationOf(d, s), Gray(d))
                          : mode == kColor      ? WithGray(s, Gray(d))
                                                : WithGray(d, Gray(s));
    for (int i = 0; i < 3; ++i) d[i] = Toward(d[i], target[i], w, full);
    return d;
  }
};

}  // namespace gvf::blend_test
