/*
 * Converts pixels and planes between colour models. The gray conversions share one loop, which
 * hands a sample index to a small function, so interleaved pixels and separate planes go the same
 * way. The 8-bit hue conversions work in place through a loop that reuses the last result for
 * equal neighbours. They reduce a colour to a chroma and a minimum, or pick its channels by
 * sextant of the hue.
 */
#include "pixels/routines/convert/color_modes.h"

#include <algorithm>
#include <array>

#include "pixels/routines/row_loops.h"
#include "pixels/routines/tables/shared_tables.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

using Pixel8 = std::array<uint8_t, 4>;

// dst = grayAt(index), where the index counts samples from the start of the source planes.
template <class Sample, class GrayAt>
void WriteGray(Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, GrayAt grayAt) {
  Vectorized([=] {
    for (int32_t y = 0; y < rows; ++y) {
      // One index serves all source planes, so they must share the same row step.
      const ptrdiff_t first = y * StepInSamples<Sample>(srcRowBytes);
      Sample* out = RowAt(dst, y, dstRowBytes);
      for (ptrdiff_t x = 0; x < cols; ++x) out[x] = grayAt(first + x);
    }
  });
}

// Converts each run of equal pixels once.
template <class Convert>
void ConvertPixels(uint8_t* pixels, int32_t count, Convert convert) {
  uint32_t previous = 0;
  Pixel8 result{};
  for (int32_t i = 0; i < count; ++i, pixels += sizeof(Pixel8)) {
    const auto word = LoadSample<uint32_t>(pixels);
    // Without the test for the first pixel, one whose four bytes are 0 would match the initial
    // value of previous and never reach convert.
    if (i == 0 || word != previous) result = convert(pixels[1], pixels[2], pixels[3]);
    // Kept from the source word, since the pixel itself is overwritten next.
    previous = word;
    StoreSample(pixels, result);
  }
}

Pixel8 PixelFromHueRamp(uint8_t hue, uint8_t chroma, uint8_t minimum) {
  constexpr int kThirdOfTurn = 85;
  const auto component = [&](uint8_t angle) -> uint8_t {
    return Mul255(HueRamp()[angle], chroma) + minimum;
  };
  // The angle is a byte, so both offsets wrap around the turn: hue 0 reads green at 171 and blue
  // at 85.
  return {0, component(hue), component(hue - kThirdOfTurn), component(hue + kThirdOfTurn)};
}

Pixel8 PixelFromHSB(uint8_t hue, uint8_t saturation, uint8_t brightness) {
  const uint8_t chroma = Mul255(saturation, brightness);
  // The strongest channel comes to chroma plus minimum, which is the brightness; with saturation 0
  // all three equal it.
  return PixelFromHueRamp(hue, chroma, brightness - chroma);
}

Pixel8 PixelFromHSL(uint8_t hue, uint8_t saturation, uint8_t lightness) {
  // The chroma is largest at middle lightness. Lightness 200 with saturation 127 gives 127 * 55 /
  // 127 = 55 and a minimum of 200 - 27 = 173, so the channels run from 173 to 228.
  const uint8_t chroma = saturation * std::min<int32_t>(lightness, kFull8 - lightness) / 127;
  // At lightness 128 and full saturation the minimum would be 128 - 127 = 1, and 1 + 255 would
  // wrap to 0 in a byte.
  return PixelFromHueRamp(hue, chroma, chroma == kFull8 ? 0 : lightness - (chroma >> 1));
}

Pixel8 PixelFromHSBBySextant(uint8_t hue, uint8_t saturation, uint8_t brightness) {
  constexpr int64_t kOne = 65536;
  // In 64 bits, because 65536 * 65535 does not fit in 32 signed ones.
  const auto multiply = [](int64_t a, int64_t b) { return (a * b + kOne / 2) >> 16; };
  const int64_t saturation16 = saturation * 257;
  // The brightness reduced by a share in 65536ths. Share 0 gives the brightness back exactly; the
  // last shift drops the fraction instead of rounding.
  const auto brightnessLess = [&](int64_t share) -> uint8_t {
    return multiply(kOne - share, brightness * 257) >> 8;
  };

  // The sextant ends up in the high bits and the position within it in the low 16. Hue 43 gives
  // 66306, which is sextant 1 at 770; hue 255 gives 393210, just short of a full turn, so the
  // sextant is at most 5.
  const int32_t sextants = hue * 257 * 6;
  const int32_t fraction = sextants & 0xFFFF;
  const uint8_t high = brightness;
  const uint8_t low = brightnessLess(saturation16);
  // At fraction 0 falling equals high and rising equals low, so neighbouring sextants meet without
  // a step.
  const uint8_t falling = brightnessLess(multiply(fraction, saturation16));
  const uint8_t rising = brightnessLess(multiply(kOne - fraction, saturation16));
  switch (sextants >> 16) {
    case 0:
      return {0, high, rising, low};
    case 1:
      return {0, falling, high, low};
    case 2:
      return {0, low, high, rising};
    case 3:
      return {0, low, falling, high};
    case 4:
      return {0, rising, low, high};
    default:
      return {0, high, low, falling};
  }
}

constexpr int32_t kSextant16 = 4096;

// The share of red, 0..32768, in a hue that lies up to a turn below 0..24575.
int32_t HueRamp16(int32_t hue) {
  if (hue < 0) hue += 6 * kSextant16;
  // Two slopes that the clamp cuts to a plateau around red and a floor opposite it: hue 0 gives
  // 8192, cut to 4096 and scaled to 32768; hue 6144 gives 2048, or 16384; 8192..16384 give 0.
  const int32_t height = hue <= 3 * kSextant16 ? 2 * kSextant16 - hue : hue - 4 * kSextant16;
  return std::clamp(height, 0, kSextant16) * (kFull16 / kSextant16);
}

}  // namespace

void ConvertXRGBToGray8(const uint8_t* pixels, uint8_t* dst, int32_t count) {
  WriteGray(dst, 1, count, 0, 0, [pixels](ptrdiff_t i) {
    return GrayOfRGB(pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]);
  });
}

template <class Sample>
void ConvertRGBToGray(const Sample* red, const Sample* green, const Sample* blue, Sample* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  WriteGray(dst, rows, cols, srcRowBytes, dstRowBytes,
            [=](ptrdiff_t i) { return GrayOfRGB(red[i], green[i], blue[i]); });
}
// The template bodies are visible only here, so each sample type that the header names must be
// instantiated, or its users will not link.
template decltype(ConvertRGBToGray<uint8_t>) ConvertRGBToGray<uint8_t>;
template decltype(ConvertRGBToGray<uint16_t>) ConvertRGBToGray<uint16_t>;

template <class Sample>
void ConvertCMYKToGray(const Sample* cyan, const Sample* magenta, const Sample* yellow,
                       const Sample* black, Sample* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  WriteGray(dst, rows, cols, srcRowBytes, dstRowBytes, [=](ptrdiff_t i) {
    // As the inks are stored inverted, they can be weighed like red, green and blue; a black plane
    // of 0 makes the gray 0.
    return SampleTraits<Sample>::Mul(GrayOfRGB(cyan[i], magenta[i], yellow[i]), black[i]);
  });
}
template decltype(ConvertCMYKToGray<uint8_t>) ConvertCMYKToGray<uint8_t>;
template decltype(ConvertCMYKToGray<uint16_t>) ConvertCMYKToGray<uint16_t>;

void PremultiplyRGBAPixels8(uint8_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i, pixels += sizeof(Pixel8)) {
    // The whole pixel is copied first, because blue is written over the alpha byte. Red 200 with
    // alpha 51 becomes 40.
    const auto [red, green, blue, alpha] = LoadSample<Pixel8>(pixels);
    StoreSample(pixels, Pixel8{0, Mul255(red, alpha), Mul255(green, alpha), Mul255(blue, alpha)});
  }
}

void ConvertHSBToRGBPixels8(uint8_t* pixels, int32_t count) {
  ConvertPixels(pixels, count, PixelFromHSB);
}

void ConvertHSLToRGBPixels8(uint8_t* pixels, int32_t count) {
  ConvertPixels(pixels, count, PixelFromHSL);
}

void ConvertHSBToRGBPixelsPrecise8(uint8_t* pixels, int32_t count) {
  ConvertPixels(pixels, count, PixelFromHSBBySextant);
}

void ConvertHSLToRGBPixels16(uint16_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i, pixels += 4) {
    const int32_t hue = pixels[1];
    const int32_t lightness = PinSample16(pixels[3]);
    // The product is at most 32768 * 16384, which fits in 32 bits. The shift by 14 instead of 15
    // doubles it, so full saturation at lightness 16384 gives chroma 32768 and minimum 0.
    const int32_t chroma = PinSample16(pixels[2]) * std::min(lightness, kFull16 - lightness) >> 14;
    const int32_t minimum = lightness - chroma / 2;
    pixels[0] = 0;
    for (int channel = 0; channel < 3; ++channel) {
      // Green and blue look up the red curve one and two thirds of a turn lower, 8192 and 16384.
      // Hue, chroma and minimum were read beforehand, as this overwrites their sources.
      pixels[1 + channel] = Mul32768(HueRamp16(hue - 2 * kSextant16 * channel), chroma) + minimum;
    }
  }
}

}  // namespace gvf::routines
