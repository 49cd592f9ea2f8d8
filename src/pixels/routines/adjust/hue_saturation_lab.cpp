/*
 * Shifts hue, saturation and lightness of Lab pixels in place, treating (a, b) as a hue and a
 * radius on a square around neutral. HueSaturationLab puts L through the curve, turns the chroma
 * into a Polar with PolarOf, applies the tables, and returns to samples through SamplesOf and
 * ChromaOf. LabRules supplies what differs between the bit depths: the length of a side, the
 * rounding and the way tables are read.
 */
#include <algorithm>
#include <cstdlib>

#include "pixels/routines/adjust/hue_saturation.h"
#include "pixels/routines/adjust/hue_tables.h"

namespace gvf {
namespace {

// Counted from neutral.
struct Chroma {
  int32_t a;
  int32_t b;
};

// A place on the square of half-width `radius`. Its four sides, in the order of the hues, are those
// on which b is greatest, a least, b least and a greatest.
struct Polar {
  int32_t hue;
  int32_t radius;
};

template <class Sample>
struct LabRules;

template <>
struct LabRules<uint8_t> {
  static constexpr int32_t kSide = kLabHues8 / 4;
  static constexpr int32_t kSaturationBias = 127;

  static int32_t At(const int16_t* table, int32_t hue) { return table[hue]; }
  static int32_t MapHue(const int16_t* hueMap, int32_t hue) { return hueMap[hue]; }

  // An amount of 255 gives white and -255 gives 0. In between, an amount of 51 takes level 100 to
  // 51 + 80 = 131, a fifth of the way to white.
  static int32_t Lighten(int32_t level, int32_t amount) {
    return std::max(amount, 0) + ((kFull8 - std::abs(amount)) * level + 127) / kFull8;
  }
};

template <>
struct LabRules<uint16_t> {
  static constexpr int32_t kSide = kHues16 / 4;
  static constexpr int32_t kSaturationBias = 128;

  static int32_t At(const int16_t* table, int32_t hue) { return InterpolateAtHue(table, hue); }
  static int32_t MapHue(const uint16_t* hueMap, int32_t hue) {
    return InterpolateHueMap(hueMap, hue);
  }

  static int32_t Lighten(int32_t level, int32_t amount) {
    constexpr int32_t kFullAmount = 8192;
    return std::max(amount, 0) * (kFull16 / kFullAmount) +
           ((kFullAmount - std::abs(amount)) * level + kFullAmount / 2) / kFullAmount;
  }
};

// The radius must not be 0, as it is the divisor. At 8 bits, a = 50 and b = 100 lie on side 0 at
// hue 128 - 6450 / 100 = 64 with radius 100, and ChromaOf turns that back into 50 and 100.
template <class Sample>
Polar PolarOf(Chroma chroma) {
  constexpr int32_t kSide = LabRules<Sample>::kSide;
  const auto onSide = [](int32_t side, int32_t radius, int32_t along) {
    return Polar{side * kSide + kSide / 2 - (along * (kSide / 2) + radius / 2) / radius, radius};
  };
  const auto [a, b] = chroma;
  // Ties go to the b sides, so the corner where a and b are equal and positive gets hue 0. Hues
  // therefore stay below 4 * kSide, inside the 8-bit tables.
  if (std::abs(a) > std::abs(b)) return a > 0 ? onSide(3, a, -b) : onSide(1, -a, b);
  return b > 0 ? onSide(0, b, a) : onSide(2, -b, -a);
}

template <class Sample>
Chroma ChromaOf(Polar polar) {
  using Traits = SampleTraits<Sample>;
  constexpr int32_t kSide = LabRules<Sample>::kSide;
  // The clamp keeps a hue from the map on a valid side even if it is 4 * kSide or more.
  const int32_t side = std::clamp(polar.hue / kSide, 0, 3);
  // Bytes reach one step less far above neutral than below it.
  const int32_t radius =
      side == 0 || side == 3 ? std::min(polar.radius, Traits::kFull - Traits::kHalf) : polar.radius;
  const int32_t fromMiddle = side * kSide + kSide / 2 - polar.hue;
  const int32_t along = (fromMiddle * radius + kSide / 4) / (kSide / 2);
  switch (side) {
    case 0:
      return {along, radius};
    case 1:
      return {-radius, along};
    case 2:
      return {-along, -radius};
    default:
      return {radius, -along};
  }
}

template <class Sample>
std::array<Sample, 2> SamplesOf(Polar polar) {
  // On side 1 or 2 `along` can reach 128 at 8 bits, and 128 + 128 would wrap to 0 in a byte
  // without the clamp.
  const auto sampleOf = [](int32_t offset) -> Sample {
    return std::clamp<int32_t>(offset + SampleTraits<Sample>::kHalf, 0,
                               SampleTraits<Sample>::kFull);
  };
  const Chroma chroma = ChromaOf<Sample>(polar);
  return {sampleOf(chroma.a), sampleOf(chroma.b)};
}

}  // namespace

std::array<uint8_t, 2> LabChromaOfHue8(int32_t hue, int32_t radius) {
  return SamplesOf<uint8_t>({hue, radius});
}

namespace routines {

template <class Sample, class Hue>
void HueSaturationLab(Sample* lPlane, Sample* aPlane, Sample* bPlane, const Hue* hueMap,
                      const int16_t* saturation, const Sample* curve, const int16_t* lightness,
                      int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  using Rules = LabRules<Sample>;
  constexpr int32_t kNeutral = SampleTraits<Sample>::kHalf;
  for (int32_t y = 0; y < rows; ++y) {
    const ptrdiff_t first = y * StepInSamples<Sample>(rowBytes);
    for (ptrdiff_t i = first; i < first + cols; ++i) {
      lPlane[i] = LookUpSample(curve, lPlane[i]);
      // Neutral pixels must stop here, since PolarOf would divide by their zero radius.
      if (aPlane[i] == kNeutral && bPlane[i] == kNeutral) continue;

      auto [hue, radius] =
          PolarOf<Sample>({PinSample16(aPlane[i]) - kNeutral, PinSample16(bPlane[i]) - kNeutral});
      if (lightness) lPlane[i] = Rules::Lighten(lPlane[i], Rules::At(lightness, hue));
      if (saturation) {
        // A factor of 256 leaves the radius as it is. At 8 bits, 384 takes 100 to 150, which is
        // then held to 128.
        const int32_t scaled = (Rules::At(saturation, hue) * radius + Rules::kSaturationBias) >> 8;
        radius = std::clamp(scaled, 0, kNeutral);
      }
      // The hue is mapped last, because the lightness and saturation tables are indexed by the old
      // hue.
      const auto [a, b] = SamplesOf<Sample>({Rules::MapHue(hueMap, hue), radius});
      aPlane[i] = a;
      bPlane[i] = b;
    }
  }
}
// Each sample type works with one hue map type only, the one its MapHue accepts.
template decltype(HueSaturationLab<uint8_t, int16_t>) HueSaturationLab<uint8_t, int16_t>;
template decltype(HueSaturationLab<uint16_t, uint16_t>) HueSaturationLab<uint16_t, uint16_t>;

}  // namespace routines
}  // namespace gvf
