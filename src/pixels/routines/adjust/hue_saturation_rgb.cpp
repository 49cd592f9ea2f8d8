/*
 * Adjusts hue, saturation and lightness of RGB pixels in place, optionally through a mask. For
 * each pixel HueSaturationRGB applies the curve, HslOf converts to hue, chroma and sum, Adjust
 * applies the tables, RgbOf converts back, and BlendThroughMask mixes the result with the stored
 * sample. HslRules holds the arithmetic that depends on the bit depth. Keeping max - min and max +
 * min, not a normalized saturation and lightness, avoids divisions outside the hue.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

#include "pixels/routines/adjust/hue_saturation.h"
#include "pixels/routines/adjust/hue_tables.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::routines {
namespace {

using Rgb = std::array<int32_t, 3>;

// Wide enough for whatever the tables hold.
struct Hsl {
  int32_t hue;
  int64_t chroma;  // max - min
  int64_t sum;     // max + min
};

template <class Sample>
struct HslRules;

template <>
struct HslRules<uint8_t> {
  // A sector is 255 steps long, so valid hues run from 0 to 1529.
  static constexpr int32_t kSector = kRGBHues8 / 6;

  static int32_t WayIntoSector(int32_t rise, int32_t chroma) { return Divide255(rise, chroma); }
  static int64_t Rise(int32_t way, int64_t chroma) { return (way * chroma + 127) >> 8; }
  static int32_t MapHue(const uint16_t* hueMap, int32_t hue) { return hueMap[hue]; }

  // The shift is the chroma times amount / 8192: an amount of 4096 on a chroma of 100 gives 50.
  static int64_t LightnessShift(const int16_t* table, const Hsl& color) {
    return (table[color.hue] * color.chroma * 8 + 32768) >> 16;
  }
  static int64_t Saturate(const int16_t* table, const Hsl& color) {
    return (table[color.hue] * color.chroma + 127) >> 8;
  }
};

template <>
struct HslRules<uint16_t> {
  static constexpr int32_t kSector = kHues16 / 6;

  static int32_t WayIntoSector(int32_t rise, int32_t chroma) {
    // Greys have no chroma to divide by and get hue 0.
    return chroma == 0 ? 0 : (rise * kSector + chroma / 2) / chroma;
  }
  static int64_t Rise(int32_t way, int64_t chroma) { return (way * chroma + 2048) / kSector; }
  static int32_t MapHue(const uint16_t* hueMap, int32_t hue) {
    return InterpolateHueMap(hueMap, hue);
  }

  static int64_t LightnessShift(const int16_t* table, const Hsl& color) {
    return (InterpolateAtHue(table, color.hue) * color.chroma + 4096) / 8192;
  }
  static int64_t Saturate(const int16_t* table, const Hsl& color) {
    return (InterpolateAtHue(table, color.hue) * color.chroma + 128) / 256;
  }
};

// Hue 0 is red, and each sector leads from a primary to a secondary colour or back. At 16 bits
// (200, 150, 100) has way (50 * 4096 + 50) / 100 = 2048, so its hue is 2048, its chroma 100 and
// its sum 300.
template <class Sample>
Hsl HslOf(int32_t red, int32_t green, int32_t blue) {
  constexpr int32_t kSector = HslRules<Sample>::kSector;
  const auto [min, max] = std::minmax({red, green, blue});
  const int32_t mid = red + green + blue - max - min;
  const int32_t way = HslRules<Sample>::WayIntoSector(mid - min, max - min);
  int32_t hue;
  if (red == max) {
    // When blue exceeds green so slightly that the way rounds to 0, the subtraction would give a
    // full turn, one past the last 8-bit entry.
    hue = green >= blue || way == 0 ? way : 6 * kSector - way;
  } else if (green == max) {
    hue = 2 * kSector + (red >= blue ? -way : way);
  } else {
    hue = 4 * kSector + (red >= green ? way : -way);
  }
  return {hue, max - min, max + min};
}

template <class Sample>
Rgb RgbOf(const Hsl& color) {
  constexpr int32_t kSector = HslRules<Sample>::kSector;
  // These limits keep min at 0 or more and max at full scale or less. At 8 bits, a sum of 300
  // allows a chroma of 210 at most, which gives 45 and 255.
  const int64_t chroma =
      std::min({color.chroma, color.sum, 2 * SampleTraits<Sample>::kFull - color.sum});
  const auto min = static_cast<int32_t>((color.sum - chroma) >> 1);
  const auto max = static_cast<int32_t>(min + chroma);

  // The middle component rises through the even sectors and falls through the odd ones.
  const int32_t sector = std::min(color.hue / kSector, 5);
  // A mapped hue of exactly 6 * kSector stays in sector 5 with a way of 0, which yields red just
  // as hue 0 does.
  const int32_t way =
      sector % 2 == 0 ? color.hue - sector * kSector : (sector + 1) * kSector - color.hue;
  const auto mid = static_cast<int32_t>(min + HslRules<Sample>::Rise(way, chroma));
  switch (sector) {
    case 0:
      return {max, mid, min};
    case 1:
      return {mid, max, min};
    case 2:
      return {min, max, mid};
    case 3:
      return {min, mid, max};
    case 4:
      return {mid, min, max};
    default:
      return {max, min, mid};
  }
}

template <class Sample>
Hsl Adjust(Hsl color, const uint16_t* hueMap, const int16_t* saturation, const int16_t* lightness) {
  using Rules = HslRules<Sample>;
  if (lightness) {
    const int64_t shift = Rules::LightnessShift(lightness, color);
    // Changing both by the same amount holds one end still. With a sum of 300 and a chroma of 100,
    // a shift of 50 keeps max at 200 and lifts min from 100 to 150, while -50 keeps min and lowers
    // max to 150.
    color.sum += shift;
    color.chroma -= std::abs(shift);
  }
  // Saturation works on the chroma that lightness has already reduced, and both tables are read at
  // the old hue.
  return {Rules::MapHue(hueMap, color.hue), Rules::Saturate(saturation, color), color.sum};
}

template <class Sample, class Mask>
Sample BlendThroughMask(Sample source, Sample edited, Mask mask) {
  // A full mask returns the edited sample exactly, with no rounding from the blend.
  if (mask >= SampleTraits<Mask>::kFull) return edited;
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    return Lerp255(source, edited, mask);
  } else if constexpr (std::is_same_v<Mask, uint8_t>) {
    return source + ((edited - source) * mask + 127) / kFull8;
  } else {
    return source + Mul32768(edited - source, mask);
  }
}

}  // namespace

template <class Sample, class Mask>
void HueSaturationRGB(Sample* red, Sample* green, Sample* blue, const Mask* mask,
                      const uint16_t* hueMap, const int16_t* saturation, const Sample* curve,
                      const int16_t* lightness, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                      ptrdiff_t maskRowBytes) {
  const std::array planes = {red, green, blue};
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const Mask weight = mask ? RowAt(mask, y, maskRowBytes)[x] : SampleTraits<Mask>::kFull;
      // Such pixels skip the curve as well.
      if (weight == 0) continue;
      const ptrdiff_t i = y * StepInSamples<Sample>(rowBytes) + x;
      const Hsl color = HslOf<Sample>(LookUpSample(curve, red[i]), LookUpSample(curve, green[i]),
                                      LookUpSample(curve, blue[i]));
      const Rgb edited = RgbOf<Sample>(Adjust<Sample>(color, hueMap, saturation, lightness));
      for (size_t k = 0; k < planes.size(); ++k) {
        // The plane still holds the sample from before the curve, so a partial mask fades the
        // curve along with the rest.
        planes[k][i] = BlendThroughMask<Sample>(planes[k][i], edited[k], weight);
      }
    }
  }
}
template decltype(HueSaturationRGB<uint8_t, uint8_t>) HueSaturationRGB<uint8_t, uint8_t>;
template decltype(HueSaturationRGB<uint16_t, uint8_t>) HueSaturationRGB<uint16_t, uint8_t>;
template decltype(HueSaturationRGB<uint16_t, uint16_t>) HueSaturationRGB<uint16_t, uint16_t>;

}  // namespace gvf::routines
