/*
 * Converts a single colour between models by taking it to RGB and from there to the target.
 * ConvertColorRecord wraps this in a change to the engine's encoding and back, while
 * ConvertEngineRecord works on the engine's components directly. Nothing is kept between calls.
 * RGBToHSB16 stands apart and gives HSB, which ConvertEngineRecord reads as a source but does not
 * produce from other models.
 */
#include "color/values/color_conversion.h"

#include <algorithm>

#include "color/values/lab_to_rgb.h"
#include "foundation/math/saturate.h"
#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

using enum ColorRecordSpace;

constexpr uint32_t kFull = 65535;
constexpr int32_t kNeutralChroma = 32768;

ColorRecord MakeRGB(uint32_t red, uint32_t green, uint32_t blue) {
  return ColorRecord(kRGB, red, green, blue);
}

ColorRecord HSBToRGB(uint16_t hue, uint16_t saturation, uint16_t brightness) {
  constexpr double kScale = 65536;
  if (saturation == 0) return MakeRGB(brightness, brightness, brightness);

  // Dividing by 65536 keeps the position below 6, so the sector is a valid index. Hue 49152 gives
  // 4.5; with saturation 32768 and brightness 40000, low is 20000 and rising 30000, and sector 4
  // gives 30000, 20000, 40000.
  const double position = hue / kScale * 6;
  const int sector = SaturateCast<int>(position);
  const double fraction = position - sector;
  const auto desaturated = [&](double share) {
    return SaturateCast<uint16_t>((1 - share * (saturation / kScale)) * (brightness / kScale) *
                                  kScale);
  };
  const uint16_t low = desaturated(1);
  const uint16_t falling = desaturated(fraction);
  const uint16_t rising = desaturated(1 - fraction);
  const ColorRecord sectors[] = {
      MakeRGB(brightness, rising, low), MakeRGB(falling, brightness, low),
      MakeRGB(low, brightness, rising), MakeRGB(low, falling, brightness),
      MakeRGB(rising, low, brightness), MakeRGB(brightness, low, falling)};
  return sectors[sector];
}

ColorRecord LabToRGB(uint32_t lightness, uint32_t a, uint32_t b) {
  // These two change the full scale from 65535 to 32768 and back, adding half a unit so that the
  // division rounds.
  const auto narrow = [](uint32_t value) { return (value * kFull16 + kFull / 2) / kFull; };
  const auto widen = [](uint32_t value) { return (value * kFull + kHalf16) >> 15; };
  const auto [red, green, blue] = LabToRGB15(narrow(lightness), narrow(a), narrow(b));
  return MakeRGB(widen(red), widen(green), widen(blue));
}

ColorRecord ToRGB(const ColorRecord& source) {
  const auto [c0, c1, c2, c3] = source.components;
  const uint32_t black = c3;
  switch (source.space) {
    case kRGB:
      return source;
    case kHSB:
      return HSBToRGB(c0, c1, c2);
    case kCMYK:
      // In this encoding 65535 means no ink, so a smaller factor darkens. The unsigned black makes
      // the products unsigned too: 65535 * 65535 would overflow a signed 32-bit integer.
      return MakeRGB(c0 * black / kFull, c1 * black / kFull, c2 * black / kFull);
    case kLab:
      return LabToRGB(c0, c1, c2);
    case kGray:
      return MakeRGB(c0, c0, c0);
  }
  return MakeRGB(0, 0, 0);
}

// Black takes all that the three inks have in common. Rounding up makes the way back, which
// truncates, exact.
ColorRecord RGBToCMYK(const ColorRecord& rgb) {
  const auto [red, green, blue, unused] = rgb.components;
  const uint32_t black = std::max({red, green, blue});
  const auto ink = [&](uint32_t value) {
    // A value of 1 under a black of 2 gives 65536 / 2 = 32768, and 32768 * 2 / 65535 is 1 again;
    // 32767 would give 0. When all three channels are 0 there is nothing to divide by, and the
    // inks are 65535.
    return black == 0 ? kFull : (value * kFull + black - 1) / black;
  };
  return ColorRecord(kCMYK, ink(red), ink(green), ink(blue), black);
}

int32_t GrayOf(const ColorRecord& rgb) {
  return GrayOfRGB(rgb.components[0], rgb.components[1], rgb.components[2]);
}

}  // namespace

ColorRecord ConvertColorRecord(const ColorRecord& source, ColorRecordSpace target) {
  return FromEngineEncoding(ConvertEngineRecord(ToEngineEncoding(source), target));
}

// Every route may lead through RGB, because grays pass through it unchanged.
ColorRecord ConvertEngineRecord(const ColorRecord& source, ColorRecordSpace target) {
  // This does more than save work: a Lab colour sent through RGB would lose its chroma, and an
  // unknown model its components.
  if (source.space == target) return source;
  switch (target) {
    case kRGB:
      return ToRGB(source);
    case kCMYK:
      return RGBToCMYK(ToRGB(source));
    case kGray:
      return {kGray, GrayOf(ToRGB(source))};
    case kLab:
      return {kLab, GrayOf(ToRGB(source)), kNeutralChroma, kNeutralChroma};
    default:
      // HSB as a target ends here too.
      return {target, 0};
  }
}

bool IsBuiltInConversion(ColorRecordSpace from, ColorRecordSpace to) {
  if (from == to) return true;
  const bool otherKnownModel = from == kHSB || from == kCMYK || from == kGray || from == kLab;
  if (to == kRGB || to == kGray) return otherKnownModel;
  if (to == kCMYK) return otherKnownModel || from == kRGB;
  return to == kLab && from == kGray;
}

std::array<uint16_t, 3> RGBToHSB16(uint16_t red, uint16_t green, uint16_t blue) {
  const uint16_t brightness = std::max({red, green, blue});
  const double chroma = brightness - std::min({red, green, blue});
  // Grays leave before the divisions by chroma and brightness, both of which are 0 for black.
  if (chroma == 0) return {0, 0, brightness};

  double sector = red == brightness     ? (green - blue) / chroma
                  : green == brightness ? 2 + (blue - red) / chroma
                                        : 4 + (red - green) / chroma;
  // When red is highest and blue exceeds green, the sector is negative: 60000, 0, 30000 gives
  // -0.5, which becomes 5.5 and a hue of 60073.
  if (sector < 0) sector += 6;
  return {SaturateCast<uint16_t>(sector / 6 * kFull),
          SaturateCast<uint16_t>(chroma / brightness * kFull), brightness};
}

}  // namespace gvf
