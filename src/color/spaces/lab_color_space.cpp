/*
 * Carries out blending and adjustments on tiles that store lightness and two chroma planes centred
 * on 128. InitBlendParameters decides which planes keep a driver of their own and which modes go
 * whole to BlendNonSeparable, so the two must agree on the modes. Several adjustments come in
 * pairs: a Build method turns settings into tables, and the Apply method reads them with the same
 * layout. The threshold and the mixer matrix pass to the RGB space, which treats the three planes
 * as plain channels.
 */
#include "color/spaces/lab_color_space.h"

#include <algorithm>
#include <cmath>

#include "color/adjustments/hue_tables.h"
#include "color/adjustments/photo_filter.h"
#include "color/adjustments/plane_rows.h"
#include "color/spaces/rgb_color_space.h"
#include "color/spaces/space_support.h"
#include "color/values/shared_color.h"
#include "foundation/math/rounding.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/routines/adjust/hue_saturation.h"
#include "pixels/routines/adjust/hue_tables.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/table_builders.h"

namespace gvf::Teluvar {
namespace {

using enum BlendMode;

// These values index tile planes, blend drivers, neutral values and row arrays alike, so their
// order must match the stored order of the planes.
enum Plane { kLightness, kA, kB };
constexpr uint8_t kNeutral = 128;

// Settings for BuildHueTables: the number of hue steps around the circle and how a lightness
// percentage becomes a byte offset. A percentage of -100 maps to -255, 0 to 0 and 100 to 255.
constexpr HueCircle kHueCircle = {
    .steps = kLabHues8,
    .lightnessOfPercent = [](int16_t percent) { return MapRange(percent, -100, 100, -255, 255); },
    .fullLightness = 255};

// BuildColorizeTables writes this slot and ApplyColorize reads it, so both must use the same
// index.
constexpr int kColorizeLightnessTable = 1;

// Modes that change lightness alone; InitBlendParameters drops the a and b drivers for them.
constexpr BlendMode kLightnessOnlyModes[] = {
    kDarken,          kLighten,     kLuminosity,   kDodgeShadows,   kDodgeMidtones,
    kDodgeHighlights, kBurnShadows, kBurnMidtones, kBurnHighlights, kDifference,
    kExclusion,       kColorDodge,  kColorBurn};

// A mode may lack the unmasked loop.
void BlendChroma(BlendOperands& o, LabColorLoop<uint8_t> withColor, LabMaskedLoop<uint8_t> masked,
                 LabLoop<uint8_t> unmasked) {
  const uint8_t* a = o.Source(kA);
  const uint8_t* b = o.Source(kB);
  // A solid source is tested first, as it has one byte of a and one of b to pass by value instead
  // of planes to walk.
  if (o.sourceIsColor) {
    withColor(*a, *b, o.Destination(kA), o.Destination(kB), o.mask, o.rows, o.cols,
              o.destinationRowBytes, o.maskRowBytes);
  } else if (o.maskIsFull && unmasked) {
    unmasked(a, b, o.Destination(kA), o.Destination(kB), o.rows, o.cols, o.sourceRowBytes,
             o.destinationRowBytes);
  } else {
    // A full mask also ends up here when the mode has no unmasked loop, so the mask must be
    // readable even then.
    masked(a, b, o.Destination(kA), o.Destination(kB), o.mask, o.rows, o.cols, o.sourceRowBytes,
           o.destinationRowBytes, o.maskRowBytes);
  }
}

// The colour-balance tables are three sets, each for shadows, midtones and highlights.
constexpr int kToneRanges = 3;
// Layout of the nine tables: 0 to 2 map a, 3 to 5 map b, and 6 to 8 give the weight of each tone
// range by lightness.
constexpr int kTablesOfA = 0;
constexpr int kTablesOfB = 3;
constexpr int kWeights = 6;

// Starts from neutral and moves toward each range's result by that range's weight.
uint8_t Balanced(uint8_t value, uint8_t lightness, const ColorBalanceTables& tables, int set) {
  // If all three weights are 0, the result stays 128 and the pixel loses its colour.
  uint8_t result = kNeutral;
  for (int range = 0; range < kToneRanges; ++range) {
    // The steps build on each other, so their order matters: with weights 255, 0, 0 the shadows
    // value stands, while with 255, 0, 255 the highlights value replaces it.
    result = Lerp255(result, tables[set + range][value], tables[kWeights + range][lightness]);
  }
  return result;
}

}  // namespace

const LabColorSpace* LabColorSpace::Instance() {
  static const LabColorSpace space;
  return &space;
}

HKWProfileRef LabColorSpace::GetDefaultProfile() const { return HKWLabProfile(); }

void LabColorSpace::ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const {
  SetColorBytes(pixel, color.GetLab8());
  pixel.MakeOpaque();
}

void LabColorSpace::GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const {
  // Black and white differ in lightness alone; a 0 in a or b would tint them.
  SetColorBytes(black, std::array<uint8_t, 3>{0, kNeutral, kNeutral});
  SetColorBytes(white, std::array<uint8_t, 3>{255, kNeutral, kNeutral});
}

void LabColorSpace::GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const {
  tile.GetPlaneAsMask(mask, kLightness);
}

MatteKind LabColorSpace::GetMatteKind(int planeIndex, MatteKind requested) const {
  // A black or white matte would be a strong tint in a chroma plane, so a and b get the gray one
  // whatever was requested.
  if (planeIndex == kA || planeIndex == kB) return MatteKind::kGray;
  return ColorSpace::GetMatteKind(planeIndex, requested);
}

void LabColorSpace::InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const {
  auto& drivers = routines.drivers;
  // For modes whose chroma formula needs a neutral point: both planes take the same driver, and
  // 128 is recorded as the value that stands for no colour.
  const auto blendChromaWith = [&](BlockLoop driver) {
    drivers[kA] = drivers[kB] = driver;
    routines.neutralValues[kA] = routines.neutralValues[kB] = kNeutral;
  };
  // A mode that none of these branches names keeps the drivers the caller put in.
  if (std::ranges::count(kLightnessOnlyModes, mode) != 0) {
    drivers[kA] = drivers[kB] = nullptr;
  } else if (mode == kColor || mode == kDesaturate) {
    // Here the destination keeps its lightness, and a and b alone are blended.
    drivers[kLightness] = nullptr;
  } else if (mode == kHue || mode == kSaturation || mode == kSaturate) {
    // These modes need a and b together, which a driver for a single plane can't see. All three
    // drivers go, and the flag sends the blend to BlendNonSeparable.
    drivers[kLightness] = drivers[kA] = drivers[kB] = nullptr;
    routines.blendedBySpace = true;
  } else if (mode == kMultiply || mode == kScreen) {
    // Lightness keeps the driver it came with. Chroma can't be multiplied as plain bytes, since
    // two neutral values would give 128 * 128 / 255, about 64, which is a tint.
    blendChromaWith(kBlendLoops.blendOverlayPlane8);
  } else if (mode == kLinearBurn || mode == kLinearDodge) {
    blendChromaWith(kBlendLoops.blendOffsetAdd8);
  }
}

// Colour, luminosity and desaturate need no more than the drivers of single planes.
void LabColorSpace::BlendNonSeparable(const ImageTile& source, MaskPlane& mask,
                                      ImageTile& destination, BlendMode mode) const {
  const BlendLoopTable& loops = kBlendLoops;
  BlendOperands o(source, mask, destination);
  if (mode == kHue) {
    BlendChroma(o, loops.blendHueLabColorMasked8, loops.blendHueLabMasked8, loops.blendHueLab8);
  } else if (mode == kSaturation) {
    // There is no unmasked loop for saturation, so a full mask goes through the masked one.
    BlendChroma(o, loops.mixSaturationColorLab8, loops.mixSaturationLab8, nullptr);
  } else if (mode == kSaturate) {
    // Takes no source, because it works on the chroma already in the destination, guided by the
    // mask.
    loops.saturateLab8(o.Destination(kA), o.Destination(kB), o.mask, o.rows, o.cols,
                       o.destinationRowBytes, o.maskRowBytes);
  }
}

void LabColorSpace::ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                                     const GradientMapRamps& ramps, bool dither) const {
  // The source lightness alone picks the entry in each ramp, so the source's own chroma is lost
  // and all three planes are replaced.
  kPixelRoutines.gradientMapOneToThree(
      source.GetPlane(kLightness), destination.GetPlane(0), destination.GetPlane(1),
      destination.GetPlane(2), destination.GetBounds().Height(), destination.GetBounds().Width(),
      source.GetRowBytes(), destination.GetRowBytes(), 8, dither, ramps[0], ramps[1], ramps[2],
      NoisePlaceOf(destination.GetBounds()));
}

// Treats a and b as if they were green and blue, and so colours the result.
void LabColorSpace::ApplyThreshold(const ImageTile& source, ImageTile& destination,
                                   const ByteTable& table) const {
  // The call runs on the RGB object, so its luminance formula mixes all three planes, where
  // GetLuminanceMask of this class would take lightness alone.
  RGBColorSpace::Instance()->ApplyThreshold(source, destination, table);
}

void LabColorSpace::ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                                      const ColorBalanceTables& tables) const {
  ForEachPlaneRow<3>(source, destination, [&](auto in, auto out, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
      // Both chroma lookups weigh the tone ranges by this value, which itself passes through
      // unchanged.
      const uint8_t lightness = in[kLightness][x];
      out[kLightness][x] = lightness;
      out[kA][x] = Balanced(in[kA][x], lightness, tables, kTablesOfA);
      out[kB][x] = Balanced(in[kB][x], lightness, tables, kTablesOfB);
    }
  });
}

void LabColorSpace::ApplySelectiveColor(const ImageTile& source, ImageTile& destination,
                                        const SelectiveColorTables&) const {
  CopyColorPlanes(source, destination);
}

void LabColorSpace::ApplyChannelMixer(const ImageTile& source, ImageTile& destination,
                                      const MixerCoefficients&) const {
  CopyColorPlanes(source, destination);
}

void LabColorSpace::ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                                     const MixerCoefficients& coefficients) const {
  // The weights act on the stored bytes, so a neutral 128 counts as a plain level: halving a gives
  // 64, which is no longer neutral unless the constant makes up for it.
  RGBColorSpace::Instance()->ApplyMixerMatrix(source, destination, coefficients);
}

void LabColorSpace::ApplyColorize(const ImageTile& source, ImageTile& destination,
                                  const ColorizeTables& tables) const {
  // Lightness goes through a table while a and b become constants, so the whole tile takes one hue
  // and the source chroma isn't read.
  kPixelRoutines.mapPlane(source.GetPlane(kLightness), destination.GetPlane(kLightness),
                          destination.GetBounds().Height(), destination.GetBounds().Width(),
                          source.GetRowBytes(), destination.GetRowBytes(),
                          tables.planes[kColorizeLightnessTable].data());
  destination.FillPlane(tables.a, kA);
  destination.FillPlane(tables.b, kB);
}

void LabColorSpace::ApplyHueSaturation(const ImageTile& source, ImageTile& destination,
                                       const HueSaturationTables& tables) const {
  // The loop below gets the destination alone and works in place, so the source pixels have to be
  // there first.
  CopyColorPlanes(source, destination);
  kPixelRoutines.hueSaturationLab8(
      destination.GetPlane(0), destination.GetPlane(1), destination.GetPlane(2), tables.hue.data(),
      tables.saturation.data(), tables.lightness.data(), tables.lightnessPerHue.data(),
      destination.GetBounds().Height(), destination.GetBounds().Width(), destination.GetRowBytes());
}

void LabColorSpace::ApplyPhotoFilter(const ImageTile& source, ImageTile& destination,
                                     const PhotoFilterColor& color, const HKWTransformRef& forward,
                                     const HKWTransformRef& backward,
                                     bool preserveLuminosity) const {
  FilterThroughXYZ(source, destination, HKWPixelFormat::kLab, color, forward, backward);
  // Puts the original lightness back and keeps the filtered chroma. The source must still be
  // unfiltered at this point, so the two tiles must not share their planes.
  if (preserveLuminosity) destination.CopyPlaneFrom(source, kLightness);
}

void LabColorSpace::BuildColorizeTables(const HueSaturationShift& color,
                                        ColorizeTables& tables) const {
  BuildPercentShiftTable(color.lightness, 255, tables.planes[kColorizeLightnessTable].data());
  // Hue 0 gives step 0 and hue 360 the last step. FloorMod folds a negative step back into the
  // circle, so -1 becomes the last step.
  const int32_t hue =
      FloorMod(MapRange(color.hue, 0, 360, 0, kHueCircle.steps - 1), kHueCircle.steps);
  // One chroma pair serves all levels, which is why it is kept as two bytes and not as tables.
  const auto [a, b] = LabChromaOfHue8(hue, PinToRange(0, color.saturation, kNeutral));
  tables.a = a;
  tables.b = b;
}

void LabColorSpace::BuildHueSaturationTables(const HueSaturationShift& master,
                                             const HueRanges& ranges, HueSaturationTables& tables,
                                             int) const {
  BuildHueTables(kHueCircle, master, ranges, tables);
}

// Magenta-green moves a and yellow-blue moves b; cyan-red has no axis of its own.
void LabColorSpace::BuildColorBalanceTables(bool, const ColorBalanceValues& values,
                                            ColorBalanceTables& tables) const {
  const auto build = [](int16_t value, ByteTable& table) {
    // The setting acts as an exponent: 0 gives 100, 50 gives 200 and -50 gives 50, so opposite
    // settings have reciprocal effects.
    BuildGammaTable8(table.data(), RoundToInt16(100 * std::pow(2.0, value / 50.0)));
  };
  for (int range = 0; range < kToneRanges; ++range) {
    // The two calls fill tables 0 to 5; the weights from 6 on stay as the caller left them.
    build(values[range][1], tables[kTablesOfA + range]);
    build(values[range][2], tables[kTablesOfB + range]);
  }
}

void LabColorSpace::BuildMonochromeMixer(const MixerRow& percentages,
                                         MixerCoefficients& coefficients) const {
  RGBColorSpace::Instance()->BuildMonochromeMixer(percentages, coefficients);
}

}  // namespace gvf::Teluvar
