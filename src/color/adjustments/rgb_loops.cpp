#include "color/adjustments/rgb_loops.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "color/adjustments/plane_rows.h"
#include "pixels/routines/adjust/hue_tables.h"
#include "pixels/routines/adjust/selective_color.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

using Teluvar::ImageTile;

constexpr int kBlack = 3;
constexpr int32_t kSectorSteps = kRGBHues8 / 6;

// A colour's components by size, and the sixth of the hue circle that their order puts it in. The
// middle one rises through an even sector and falls through an odd one.
struct SortedColor {
  int32_t low;
  int32_t middle;
  int32_t high;
  int32_t sector;
};

// Looks the order up rather than branching on it, which noisy pixels would make unpredictable.
SortedColor Sort(int32_t red, int32_t green, int32_t blue) {
  static constexpr uint8_t kSectorOfOrder[8] = {3, 4, 2, 0, 0, 5, 1, 0};
  const int32_t low = std::min(red, std::min(green, blue));
  const int32_t high = std::max(red, std::max(green, blue));
  const int order = (red >= green) | (green >= blue) << 1 | (red >= blue) << 2;
  return {low, red + green + blue - low - high, high, kSectorOfOrder[order]};
}

// --- Hue and saturation

// The sum of the largest and the smallest component stands for lightness, their difference for
// chroma.
struct HueColor {
  int32_t hue;
  int32_t sum;
  int32_t chroma;
};

HueColor ToHueColor(const SortedColor& color, const uint8_t* divisionTable) {
  const int32_t chroma = color.high - color.low;
  const uint8_t share = Divide255(color.middle - color.low, chroma, divisionTable);
  const uint8_t intoSector = share ^ -(color.sector & 1);
  // The last sector has a middle above its low, so the hue stays short of a full turn.
  return {color.sector * kSectorSteps + intoSector, color.high + color.low, chroma};
}

HueColor Shifted(HueColor color, const Teluvar::HueSaturationTables& tables) {
  const int32_t lift = (tables.lightnessPerHue[color.hue] * color.chroma * 8 + 32768) >> 16;
  const int32_t sum = color.sum + lift;
  const int32_t chroma =
      (tables.saturation[color.hue] * (color.chroma - std::abs(lift)) + 127) >> 8;
  return {tables.hue[color.hue], sum, std::min(chroma, std::min(sum, 2 * 255 - sum))};
}

void ShiftRow(SourceRows<3> in, DestinationRows<3> out, int32_t width,
              const Teluvar::HueSaturationTables& tables) {
  // For each sector, where red, green and blue are among the low, middle and high bytes, in bits.
  static constexpr uint8_t kShifts[6][3] = {{16, 8, 0}, {8, 16, 0}, {0, 16, 8},
                                            {0, 8, 16}, {8, 0, 16}, {16, 0, 8}};
  const uint8_t* divisionTable = DivisionTable();
  const ByteTable& lightness = tables.lightness;
  for (int32_t x = 0; x < width; ++x) {
    const SortedColor sorted = Sort(lightness[in[0][x]], lightness[in[1][x]], lightness[in[2][x]]);
    const auto [hue, sum, chroma] = Shifted(ToHueColor(sorted, divisionTable), tables);
    const uint32_t sector = static_cast<uint32_t>(hue) / kSectorSteps;
    const uint8_t share = (hue - sector * kSectorSteps) ^ -(sector & 1);
    const uint32_t low = (sum - chroma) >> 1;
    const uint32_t bytes = low | (low + Mul255(share, chroma)) << 8 | (low + chroma) << 16;
    for (int plane = 0; plane < 3; ++plane) out[plane][x] = bytes >> kShifts[sector][plane];
  }
}

// --- Selective colour

using enum routines::SelectiveColorRange;

struct RangeShare {
  int32_t range;
  int32_t weight;
};

// The weights add up to 255. A colour is never both among the whites and among the blacks.
std::array<RangeShare, 4> SharesOf(const SortedColor& color) {
  static constexpr uint8_t kPrimaries[6] = {kReds, kGreens, kGreens, kBlues, kBlues, kReds};
  static constexpr uint8_t kSecondaries[6] = {kYellows, kYellows,  kCyans,
                                              kCyans,   kMagentas, kMagentas};
  const int32_t whites = 2 * color.low - 255;
  const int32_t blacks = 255 - 2 * color.high;
  const int32_t extreme = std::max(0, std::max(whites, blacks));
  return {{{kPrimaries[color.sector], color.high - color.middle},
           {kSecondaries[color.sector], color.middle - color.low},
           {whites > 0 ? kWhites : kBlacks, extreme},
           {kNeutrals, 255 - (color.high - color.low) - extreme}}};
}

template <int kPlanes>
void CorrectRow(SourceRows<kPlanes> in, DestinationRows<kPlanes> out, int32_t width,
                const Teluvar::SelectiveColorTables& tables) {
  for (int32_t x = 0; x < width; ++x) {
    std::array<uint8_t, kPlanes> pixel;
    for (int plane = 0; plane < kPlanes; ++plane) pixel[plane] = in[plane][x];
    const auto shown = [&](int plane) {
      if constexpr (kPlanes > kBlack) return Mul255(pixel[plane], pixel[kBlack]);
      return pixel[plane];
    };
    const auto shares = SharesOf(Sort(shown(0), shown(1), shown(2)));
    for (int plane = 0; plane < kPlanes; ++plane) {
      int32_t sum = 0;
      for (const auto [range, weight] : shares)
        sum += Mul255(weight, tables[4 * range + plane][pixel[plane]]);
      out[plane][x] = sum;
    }
  }
}

// --- Gradient map

// Luminance with four more bits than a sample: 0..4080.
template <int kPlanes>
int32_t RampPosition(const SourceRows<kPlanes>& in, int32_t x) {
  const int32_t position = (4915 * in[0][x] + 9667 * in[1][x] + 1802 * in[2][x] + 512) >> 10;
  if constexpr (kPlanes > kBlack) return (position * in[kBlack][x] + 127) / 255;
  return position;
}

template <int kPlanes>
void MapRow(SourceRows<kPlanes> in, DestinationRows<kPlanes> out, int32_t width,
            Teluvar::GradientMapRamps ramps, bool dither, NoisePlace place) {
  const auto mapRun = [&](int32_t first, int32_t length, const uint8_t* noise) {
    for (int32_t i = 0; i < length; ++i) {
      const int32_t jitter = noise ? (noise[i] & 31) - 16 : 0;
      const int32_t position = std::max(0, RampPosition<kPlanes>(in, first + i) + jitter);
      for (int plane = 0; plane < kPlanes; ++plane)
        out[plane][first + i] = (ramps[plane][position] + 128) >> 8;
    }
  };
  if (dither) {
    ForEachNoiseRun(place, width, mapRun);
  } else {
    mapRun(0, width, nullptr);
  }
}

}  // namespace

void ShiftHueAndSaturation(const ImageTile& source, ImageTile& destination,
                           const Teluvar::HueSaturationTables& tables) {
  ForEachPlaneRow<3>(source, destination, [&](auto... row) { ShiftRow(row..., tables); });
}

void CorrectSelectiveColor(const ImageTile& source, ImageTile& destination,
                           const Teluvar::SelectiveColorTables& tables) {
  if (destination.GetPlaneCount() > kBlack) {
    ForEachPlaneRow<4>(source, destination, [&](auto... row) { CorrectRow<4>(row..., tables); });
  } else {
    ForEachPlaneRow<3>(source, destination, [&](auto... row) { CorrectRow<3>(row..., tables); });
  }
}

void MapLuminanceToRamps(const ImageTile& source, ImageTile& destination,
                         const Teluvar::GradientMapRamps& ramps, bool dither) {
  NoisePlace place = NoisePlaceOf(destination.GetBounds());
  const auto mapRow = [&](auto in, auto out, int32_t width) {
    MapRow<std::tuple_size_v<decltype(in)>>(in, out, width, ramps, dither, place);
    place = place.Moved(0, 1);
  };
  if (destination.GetPlaneCount() > kBlack) {
    ForEachPlaneRow<4>(source, destination, mapRow);
  } else {
    ForEachPlaneRow<3>(source, destination, mapRow);
  }
}

}  // namespace gvf
