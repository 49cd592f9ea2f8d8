/*
 * Implements the CMYK work that differs from the inherited RGB code, on four planes of inverted
 * ink. Some methods hand all four planes to a pixel routine; others let the RGB version work first
 * and then adjust its result for black. Pure black and threshold results are made with black ink
 * alone, the other three planes being set to no ink.
 */
#include "color/spaces/cmyk_color_space.h"

#include <algorithm>

#include "color/adjustments/channel_mixer.h"
#include "color/spaces/space_support.h"
#include "color/values/shared_color.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/routines/routine_table.h"

namespace gvf::Teluvar {
namespace {

constexpr int kBlack = 3;
constexpr uint8_t kNoInk = 255;

}  // namespace

const CMYKColorSpace* CMYKColorSpace::Instance() {
  static const CMYKColorSpace space;
  return &space;
}

HKWProfileRef CMYKColorSpace::GetDefaultProfile() const { return HKWCMYKProfile(); }

void CMYKColorSpace::ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const {
  SetColorBytes(pixel, color.GetCMYK8());
  pixel.MakeOpaque();
}

void CMYKColorSpace::GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const {
  SetColorBytes(black, std::array<uint8_t, 4>{255, 255, 255, 0});
  SetColorBytes(white, std::array<uint8_t, 4>{255, 255, 255, 255});
}

void CMYKColorSpace::GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const {
  kPixelRoutines.convertCMYKToGray8(
      tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), tile.GetPlane(3), mask.GetBase(),
      tile.GetBounds().Height(), tile.GetBounds().Width(), tile.GetRowBytes(), mask.GetRowBytes());
}

void CMYKColorSpace::InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const {
  RGBColorSpace::InitBlendParameters(mode, routines);
  // Luminosity takes its black from the source too: 7 over 200 gives 7 at full weight. This has to
  // follow the base call so that it has the last word.
  if (mode == BlendMode::kLuminosity) routines.drivers[kBlack] = kBlendLoops.blendNormalPlane8;
}

void CMYKColorSpace::ApplyThreshold(const ImageTile& source, ImageTile& destination,
                                    const ByteTable& table) const {
  // The black plane is made first: if source and destination are the same tile, filling the others
  // beforehand would wipe out the colours that the luminance is taken from.
  ThresholdLuminance(source, destination, kBlack, table);
  for (int plane = 0; plane < kBlack; ++plane) destination.FillPlane(kNoInk, plane);
}

void CMYKColorSpace::ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                                      const MixerCoefficients& coefficients) const {
  kPixelRoutines.channelMixerCMYK8(
      source.GetPlane(0), source.GetPlane(1), source.GetPlane(2), source.GetPlane(3),
      destination.GetPlane(0), destination.GetPlane(1), destination.GetPlane(2),
      destination.GetPlane(3), AsLoopCoefficients(coefficients), destination.GetBounds().Height(),
      destination.GetBounds().Width(), source.GetRowBytes(), destination.GetRowBytes());
}

void CMYKColorSpace::BuildColorizeTables(const HueSaturationShift& color,
                                         ColorizeTables& tables) const {
  // Dividing by no less than this keeps the inks of the darkest colours from leaping.
  constexpr int32_t kLeastDivisor = 64;
  RGBColorSpace::BuildColorizeTables(color, tables);
  auto& planes = tables.planes;
  for (int level = 0; level < 256; ++level) {
    // Taken before the entries are overwritten in place. Red, green and blue of 200, 100, 0 become
    // inks 255, 128, 0 with black 200. The dark 32, 16, 0 is divided by 64 and becomes 255, 192,
    // 128 with black 32. For 0, 0, 0 the least divisor also prevents a division by zero.
    const int32_t brightest = std::max({planes[0][level], planes[1][level], planes[2][level]});
    for (int plane = 0; plane < kBlack; ++plane) {
      uint8_t& entry = planes[plane][level];
      entry = kNoInk - (brightest - entry) * 255 / std::max(brightest, kLeastDivisor);
    }
    planes[kBlack][level] = brightest;
  }
}

void CMYKColorSpace::BuildMonochromeMixer(const MixerRow& percentages,
                                          MixerCoefficients& coefficients) const {
  coefficients = {};
  coefficients[kBlack] = MixerRowOfPercentages(percentages);
}

}  // namespace gvf::Teluvar
