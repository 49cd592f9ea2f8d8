/*
 * Does the pixel work for RGB tiles and lends part of it to the gray and Lab spaces. For modes
 * that mix channels, InitBlendParameters removes the drivers of the single planes and sets a flag,
 * and BlendNonSeparable then picks the loop. Adjustments first turn settings into byte tables or
 * coefficients, which the Apply methods run over the planes, in some cases in place on a copy.
 * Some methods ask for the channel count or deal with a fourth plane, so that a space with black
 * can use them too. Results depend on the arguments, with nothing kept between calls.
 */
#include "color/spaces/rgb_color_space.h"

#include <algorithm>
#include <cmath>

#include "color/adjustments/channel_mixer.h"
#include "color/adjustments/hue_tables.h"
#include "color/adjustments/photo_filter.h"
#include "color/adjustments/plane_rows.h"
#include "color/adjustments/rgb_loops.h"
#include "color/spaces/space_support.h"
#include "color/values/shared_color.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/routines/adjust/hue_tables.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/table_builders.h"

namespace gvf::Teluvar {
namespace {

using enum BlendMode;

// Adding 50 before the division by 100 rounds a positive percentage to the nearest level, and 100
// percent gives exactly kRGBFullLightness.
constexpr HueCircle kHueCircle = {
    .steps = kRGBHues8,
    .lightnessOfPercent = [](int16_t percent) { return (percent * kRGBFullLightness + 50) / 100; },
    .fullLightness = kRGBFullLightness};

// A mode may lack the unmasked loop.
void Blend(BlendOperands& o, RGBColorLoop<uint8_t> withColor, RGBMaskedLoop<uint8_t> masked,
           RGBLoop<uint8_t> unmasked) {
  // For a solid source each pointer leads to one byte, which the colour loop gets by value.
  const uint8_t* red = o.Source(0);
  const uint8_t* green = o.Source(1);
  const uint8_t* blue = o.Source(2);
  // The order matters: a solid colour needs its own loop even under a full mask, because the other
  // two would step through the source as planes.
  if (o.sourceIsColor) {
    withColor(*red, *green, *blue, o.Destination(0), o.Destination(1), o.Destination(2), o.mask,
              o.rows, o.cols, o.destinationRowBytes, o.maskRowBytes);
  } else if (o.maskIsFull && unmasked) {
    unmasked(red, green, blue, o.Destination(0), o.Destination(1), o.Destination(2), o.rows, o.cols,
             o.sourceRowBytes, o.destinationRowBytes);
  } else {
    masked(red, green, blue, o.Destination(0), o.Destination(1), o.Destination(2), o.mask, o.rows,
           o.cols, o.sourceRowBytes, o.destinationRowBytes, o.maskRowBytes);
  }
}

// Changes the destination's own pixels through the mask; the source colours play no part in these
// modes.
void Sponge(const BlendOperands& o, RGBToneLoop<uint8_t> loop) {
  loop(o.Destination(0), o.Destination(1), o.Destination(2), o.mask, o.rows, o.cols,
       o.destinationRowBytes, o.maskRowBytes);
}

// The colour balance of one channel: the levels that become 0 and 255, and the bend between them,
// of which 50 doubles the gamma.
struct Balance {
  // May lie below 0 here; BuildBalanceTable pins it to a byte.
  int32_t black;
  int32_t bend;
  // May lie above 255 until it is pinned in the same way.
  int32_t white;
};

// With shadows -20, midtones 10 and highlights 40, black is 20, the bend is 10 + 20 / 2 = 20 and
// white is 215. Shadows of 20 would put black at -20, which is later pinned to 0, so positive
// shadows act through the bend alone. Negative highlights do the same at the white end.
Balance AbsoluteBalance(const ColorBalanceValues& values, int channel) {
  const auto& [shadows, midtones, highlights] = values;
  return {-shadows[channel], midtones[channel] + (shadows[channel] + highlights[channel]) / 2,
          255 - highlights[channel]};
}

// Leaves out what the three channels have in common, which would only change the luminosity.
Balance RelativeBalance(const ColorBalanceValues& values, int channel) {
  const auto& [shadows, midtones, highlights] = values;
  // The bends are centred on the middle of the two extremes, not on the mean of the three:
  // midtones 30, 0 and -10 give bends of 20, -10 and -20.
  const auto [lowest, highest] = std::ranges::minmax(midtones);
  // The channel with the largest shadows value keeps black at 0, and the one with the smallest
  // highlights value keeps white at 255: shadows 10, 0 and -10 give blacks of 0, 10 and 20. Three
  // equal settings give 0, 0 and 255, which changes nothing.
  return {std::ranges::max(shadows) - shadows[channel], midtones[channel] - (lowest + highest) / 2,
          255 + std::ranges::min(highlights) - highlights[channel]};
}

void BuildBalanceTable(const Balance& balance, ByteTable& table) {
  // Saturating both ends keeps them inside the 256 entries of the table.
  const auto black = SaturateCast<uint8_t>(balance.black);
  const auto white = SaturateCast<uint8_t>(balance.white);
  FillTableRange8(table.data(), 0, black, 0);
  // With no level between the two ends there is nothing to ramp.
  if (black + 1 < white) {
    // A bend of 0 gives a gamma of 1, 50 gives 2 and -50 gives 0.5.
    GammaRampTable8(table.data(), black, white, 0, 255, std::pow(2.0, balance.bend / 50.0));
  }
  // Comes last, so that white wins over black where the two ranges meet or cross.
  FillTableRange8(table.data(), white, 255, 255);
}

}  // namespace

const RGBColorSpace* RGBColorSpace::Instance() {
  static const RGBColorSpace space;
  return &space;
}

HKWProfileRef RGBColorSpace::GetDefaultProfile() const { return HKWRGBProfile(); }

void RGBColorSpace::ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const {
  SetColorBytes(pixel, color.GetRGB8());
  pixel.MakeOpaque();
}

void RGBColorSpace::GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const {
  SetColorBytes(black, std::array<uint8_t, 3>{0, 0, 0});
  SetColorBytes(white, std::array<uint8_t, 3>{255, 255, 255});
}

void RGBColorSpace::GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const {
  // No single plane holds the luminance, unlike in gray or Lab, so it is worked out from all
  // three. The loop runs over the bounds of the tile, so the mask must be at least that large.
  kPixelRoutines.convertRGBToGray8(
      tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), mask.GetBase(),
      tile.GetBounds().Height(), tile.GetBounds().Width(), tile.GetRowBytes(), mask.GetRowBytes());
}

void RGBColorSpace::PlanesToInterleaved(const ImageTile& tile, const GRect& rect, uint8_t* quads,
                                        ptrdiff_t rowBytes) const {
  WriteNativeQuads(tile, {0, 1, 2}, rect, quads, rowBytes);
}

void RGBColorSpace::InterleavedToPlanes(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes,
                                        ImageTile& tile) const {
  if (rect.IsEmpty()) return;
  // The part refers to the pixels of the tile, so writing through its planes fills the tile itself
  // although the part is const.
  const ImageTile part(tile, rect);
  if (part.HasTransparency()) {
    // The planes go in as 2, 1, 0, the order this routine takes them in, and the fourth byte of
    // each quad fills the transparency.
    kPixelRoutines.unpackQuad8(quads, part.GetPlane(2), part.GetPlane(1), part.GetPlane(0),
                               part.GetTransparency(), rect.Height(), rect.Width(), rowBytes,
                               part.GetRowBytes());
    return;
  }
  // Without transparency there is no place for the fourth byte, so it is dropped. Each pass picks
  // one byte out of every quad and writes them side by side in a plane.
  for (int plane = 0; plane < 3; ++plane) {
    kPixelRoutines.copyPlaneStrided(NativeQuadChannelByte(quads, plane), part.GetPlane(plane),
                                    rect.Height(), rect.Width(), rowBytes, part.GetRowBytes(),
                                    sizeof(NativeQuad), 1);
  }
}

bool RGBColorSpace::IsNormalEquivalent(BlendMode mode, const SharedColor& color) const {
  // The pixel is made in this very space, and its matching bytes are counted against the channel
  // count, so the test isn't tied to three channels.
  const auto isAll = [&](uint8_t value) {
    const PixelImageTile pixel(color, this);
    return std::ranges::count(pixel.GetColorBytes(), value) == GetChannelCount();
  };
  // If all source bytes are 0, darken and multiply give 0 whatever lies beneath, just as normal
  // painting would. The same goes for 255 with lighten and screen.
  if (mode == kDarken || mode == kMultiply) return isAll(0);
  if (mode == kLighten || mode == kScreen) return isAll(255);
  return mode == kNormal || mode == kDissolve;
}

void RGBColorSpace::InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const {
  // These modes need all channels of a pixel at once. The list must match the cases in
  // BlendNonSeparable, or a mode would lose its drivers and get no loop instead.
  constexpr BlendMode kAcrossPlanes[] = {kHue,        kSaturation, kColor,
                                         kLuminosity, kDesaturate, kSaturate};
  if (std::ranges::count(kAcrossPlanes, mode) == 0) return;
  routines.blendedBySpace = true;
  // Clears one driver for each colour channel and no more, so entries beyond them stay as they
  // were.
  std::fill_n(routines.drivers.begin(), GetChannelCount(), nullptr);
}

void RGBColorSpace::BlendNonSeparable(const ImageTile& source, MaskPlane& mask,
                                      ImageTile& destination, BlendMode mode) const {
  const BlendLoopTable& loops = kBlendLoops;
  BlendOperands operands(source, mask, destination);
  switch (mode) {
    case kHue:
      return Blend(operands, loops.blendHueRGBColorMasked8, loops.blendHueRGBMasked8,
                   loops.blendHueRGB8);
    // Saturation has no unmasked loop, so a full mask runs through the masked one.
    case kSaturation:
      return Blend(operands, loops.blendSaturationRGBColorMasked8, loops.blendSaturationRGBMasked8,
                   nullptr);
    case kColor:
      return Blend(operands, loops.blendColorRGBColorMasked8, loops.blendColorRGBMasked8,
                   loops.blendColorRGB8);
    case kLuminosity:
      return Blend(operands, loops.blendLuminosityRGBColorMasked8, loops.blendLuminosityRGBMasked8,
                   loops.blendLuminosityRGB8);
    case kDesaturate:
      return Sponge(operands, loops.desaturateRGB8);
    case kSaturate:
      return Sponge(operands, loops.saturateRGB8);
    // Modes that InitBlendParameters doesn't flag leave the destination untouched.
    default:
      return;
  }
}

void RGBColorSpace::GrayBlendRangeMask(const ImageTile& tile, MaskPlane& mask,
                                       const ByteTable& curve, bool ignoreTransparency) const {
  // Null stands for no coverage plane; the row step passed for it below is then 0, as there are no
  // rows to step through.
  const uint8_t* coverage = ignoreTransparency ? nullptr : tile.GetTransparency();
  kBlendLoops.blendIfGrayKCurveUnder8(
      tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), tile.GetPlane(3), mask.GetBase(),
      coverage, tile.GetBounds().Height(), tile.GetBounds().Width(), tile.GetRowBytes(),
      mask.GetRowBytes(), coverage ? tile.GetRowBytes() : 0, curve.data());
}

void RGBColorSpace::ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                                     const GradientMapRamps& ramps, bool dither) const {
  MapLuminanceToRamps(source, destination, ramps, dither);
}

void RGBColorSpace::ThresholdLuminance(const ImageTile& source, ImageTile& destination, int plane,
                                       const ByteTable& table) const {
  // The mask is laid over a plane of the destination, so the luminance needs no buffer of its own
  // and the table can then map it in place.
  MaskPlane luminance(destination, plane);
  GetLuminanceMask(source, luminance);
  kPixelRoutines.mapPlane(luminance.GetBase(), luminance.GetBase(),
                          destination.GetBounds().Height(), destination.GetBounds().Width(),
                          luminance.GetRowBytes(), luminance.GetRowBytes(), table.data());
}

void RGBColorSpace::ApplyThreshold(const ImageTile& source, ImageTile& destination,
                                   const ByteTable& table) const {
  ThresholdLuminance(source, destination, 0, table);
  // Plane 0 already holds the result; copying it to the other two makes the channels equal.
  for (int plane = 1; plane < 3; ++plane)
    destination.SetPlaneFromMask(MaskPlane(destination, 0), plane);
}

// The black of CMYK goes through the fourth table, which stays the identity.
void RGBColorSpace::ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                                      const ColorBalanceTables& tables) const {
  destination.ApplyChannelTables(source, tables);
}

void RGBColorSpace::ApplySelectiveColor(const ImageTile& source, ImageTile& destination,
                                        const SelectiveColorTables& tables) const {
  CorrectSelectiveColor(source, destination, tables);
}

void RGBColorSpace::ApplyChannelMixer(const ImageTile& source, ImageTile& destination,
                                      const MixerCoefficients& coefficients) const {
  // The call is virtual, so a derived space that overrides the matrix step changes the channel
  // mixer with it.
  ApplyMixerMatrix(source, destination, coefficients);
}

void RGBColorSpace::ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                                     const MixerCoefficients& coefficients) const {
  kPixelRoutines.channelMixerRGB8(source.GetPlane(0), source.GetPlane(1), source.GetPlane(2),
                                  destination.GetPlane(0), destination.GetPlane(1),
                                  destination.GetPlane(2), AsLoopCoefficients(coefficients),
                                  destination.GetBounds().Height(), destination.GetBounds().Width(),
                                  source.GetRowBytes(), destination.GetRowBytes());
}

void RGBColorSpace::ApplyColorize(const ImageTile& source, ImageTile& destination,
                                  const ColorizeTables& tables) const {
  // The colorize loop gets the destination alone and works in place, so the source has to be
  // copied first.
  CopyColorPlanes(source, destination);
  kPixelRoutines.colorizeRGB8(
      destination.GetPlane(0), destination.GetPlane(1), destination.GetPlane(2),
      tables.planes[0].data(), tables.planes[1].data(), tables.planes[2].data(),
      destination.GetBounds().Height(), destination.GetBounds().Width(), destination.GetRowBytes());
}

void RGBColorSpace::ApplyHueSaturation(const ImageTile& source, ImageTile& destination,
                                       const HueSaturationTables& tables) const {
  // Deals with the first three planes; the copy after it starts at plane 3 and so leaves them
  // alone.
  ShiftHueAndSaturation(source, destination, tables);
  CopyColorPlanes(source, destination, 3);  // The black of CMYK.
}

void RGBColorSpace::ApplyPhotoFilter(const ImageTile& source, ImageTile& destination,
                                     const PhotoFilterColor& color, const HKWTransformRef& forward,
                                     const HKWTransformRef& backward,
                                     bool preserveLuminosity) const {
  FilterThroughXYZ(source, destination, GetPackedFormat(), color, forward, backward);
  if (!preserveLuminosity) return;
  // Lays the luminosity of the source over the filtered colours. The source must still hold its
  // original pixels here, so the two tiles must not share planes.
  kBlendLoops.blendLuminosityRGB8(
      source.GetPlane(0), source.GetPlane(1), source.GetPlane(2), destination.GetPlane(0),
      destination.GetPlane(1), destination.GetPlane(2), destination.GetBounds().Height(),
      destination.GetBounds().Width(), source.GetRowBytes(), destination.GetRowBytes());
}

void RGBColorSpace::BuildColorizeTables(const HueSaturationShift& color,
                                        ColorizeTables& tables) const {
  ByteTable lightness;
  BuildPercentShiftTable(color.lightness, 255, lightness.data());
  // A full turn has 256 steps: 90 degrees give 64, and 360 give 256, which the cast wraps to 0. A
  // hue of -90 gives -64 and wraps to 192, the same step as 270.
  const auto hue = static_cast<uint8_t>(128 * color.hue / 180);
  // A saturation of 50 gives 127; results outside a byte are pinned to 0 or 255.
  const auto saturation = SaturateCast<uint8_t>(255 * color.saturation / 100);
  // Hue and saturation are the same for every pixel, so the colour depends on one level alone and
  // can be worked out ahead for all 256.
  for (int level = 0; level < 256; ++level) {
    // The conversion replaces the three values in place. The first byte is just a filler, which is
    // why the planes are read from index 1.
    uint8_t pixel[] = {0, hue, saturation, lightness[level]};
    kPixelRoutines.convertHSLToRGBPixels8(pixel, 1);
    for (int plane = 0; plane < 3; ++plane) tables.planes[plane][level] = pixel[plane + 1];
  }
  // ApplyColorize in this class reads the first three tables; zeroing the fourth gives it defined
  // contents as well.
  tables.planes[3].fill(0);
}

void RGBColorSpace::BuildHueSaturationTables(const HueSaturationShift& master,
                                             const HueRanges& ranges, HueSaturationTables& tables,
                                             int) const {
  BuildHueTables(kHueCircle, master, ranges, tables);
}

void RGBColorSpace::BuildColorBalanceTables(bool preserveLuminosity,
                                            const ColorBalanceValues& values,
                                            ColorBalanceTables& tables) const {
  for (int channel = 0; channel < 3; ++channel) {
    // Luminosity is preserved through the choice of levels, not by correcting pixels afterwards:
    // the shift common to the channels is taken out before the tables are built. Tables from index
    // 3 on aren't touched, so the caller must have set them.
    BuildBalanceTable(
        preserveLuminosity ? RelativeBalance(values, channel) : AbsoluteBalance(values, channel),
        tables[channel]);
  }
}

void RGBColorSpace::BuildMonochromeMixer(const MixerRow& percentages,
                                         MixerCoefficients& coefficients) const {
  // All rows are alike, so the output channels get the same sum and the picture turns gray.
  coefficients.fill(MixerRowOfPercentages(percentages));
}

}  // namespace gvf::Teluvar
