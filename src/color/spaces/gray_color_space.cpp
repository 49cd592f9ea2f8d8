/*
 * Answers colour questions and runs adjustments for tiles with a single brightness plane. An
 * adjustment that can be written as a map from byte to byte goes through channel tables, a
 * gradient map looks up one ramp, and those that need hue or several channels copy the source. The
 * class adds no state of its own, so one shared instance serves its callers. Hue and saturation
 * tables come from the RGB space, although the matching apply step here doesn't read them.
 */
#include "color/spaces/gray_color_space.h"

#include "color/adjustments/plane_rows.h"
#include "color/spaces/rgb_color_space.h"
#include "color/spaces/space_support.h"
#include "color/values/shared_color.h"
#include "foundation/math/saturate.h"
#include "pixels/routines/routine_table.h"

namespace gvf::Teluvar {

const GrayColorSpace* GrayColorSpace::Instance() {
  // The local static is built once, on the first call, even when threads race for it. Callers get
  // a pointer to it and must not delete it.
  static const GrayColorSpace space;
  return &space;
}

HKWProfileRef GrayColorSpace::GetDefaultProfile() const { return HKWGrayProfile(); }

void GrayColorSpace::ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const {
  SetColorBytes(pixel, std::array{color.GetGray8()});
  pixel.MakeOpaque();
}

void GrayColorSpace::GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const {
  SetColorBytes(black, std::array<uint8_t, 1>{0});
  SetColorBytes(white, std::array<uint8_t, 1>{255});
}

void GrayColorSpace::GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const {
  // The plane already is the luminance, so it is taken as it stands, with no weighting of
  // channels.
  tile.GetPlaneAsMask(mask, 0);
}

void GrayColorSpace::PlanesToInterleaved(const ImageTile& tile, const GRect& rect, uint8_t* quads,
                                         ptrdiff_t rowBytes) const {
  // Naming plane 0 three times gives the three colour channels of a quad the same byte, which
  // shows as gray.
  WriteNativeQuads(tile, {0, 0, 0}, rect, quads, rowBytes);
}

void GrayColorSpace::ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                                      const GradientMapRamps& ramps, bool dither) const {
  // A multichannel tile may have no colour plane, and then there is nothing to write.
  if (destination.GetPlaneCount() == 0) return;
  kPixelRoutines.gradientMapGray(source.GetPlane(0), destination.GetPlane(0),
                                 destination.GetBounds().Height(), destination.GetBounds().Width(),
                                 source.GetRowBytes(), destination.GetRowBytes(), 8, dither,
                                 ramps[0], NoisePlaceOf(destination.GetBounds()));
}

void GrayColorSpace::ApplyThreshold(const ImageTile& source, ImageTile& destination,
                                    const ByteTable& table) const {
  destination.ApplyChannelTables(source, std::span(&table, 1));
}

void GrayColorSpace::ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                                       const ColorBalanceTables& tables) const {
  destination.ApplyChannelTables(source, tables);
}

void GrayColorSpace::ApplySelectiveColor(const ImageTile& source, ImageTile& destination,
                                         const SelectiveColorTables&) const {
  CopyColorPlanes(source, destination);
}

void GrayColorSpace::ApplyChannelMixer(const ImageTile& source, ImageTile& destination,
                                       const MixerCoefficients&) const {
  CopyColorPlanes(source, destination);
}

void GrayColorSpace::ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                                      const MixerCoefficients& coefficients) const {
  // With one output plane just the first row counts, and in it the weight of the gray input and
  // the constant at the end; 1024 stands for 1.0 in both.
  const MixerRow& row = coefficients[0];
  ByteTable table;
  for (int gray = 0; gray < 256; ++gray) {
    // Adding 512 before the shift rounds to nearest. With a weight of 512 and a constant of 102,
    // gray 200 gives (102400 + 26010 + 512) >> 10 = 125. A weight of 2048 with no constant gives
    // 400, which saturates to 255.
    table[gray] = SaturateCast<uint8_t>((row.front() * gray + row.back() * 255 + 512) >> 10);
  }
  destination.ApplyChannelTables(source, std::span(&table, 1));
}

void GrayColorSpace::ApplyColorize(const ImageTile& source, ImageTile& destination,
                                   const ColorizeTables&) const {
  CopyColorPlanes(source, destination);
}

void GrayColorSpace::ApplyHueSaturation(const ImageTile& source, ImageTile& destination,
                                        const HueSaturationTables&) const {
  CopyColorPlanes(source, destination);
}

void GrayColorSpace::ApplyPhotoFilter(const ImageTile& source, ImageTile& destination,
                                      const PhotoFilterColor&, const HKWTransformRef&,
                                      const HKWTransformRef&, bool) const {
  destination.CopyPixelsFrom(source);
}

void GrayColorSpace::BuildHueSaturationTables(const HueSaturationShift& master,
                                              const HueRanges& ranges, HueSaturationTables& tables,
                                              int recordVersion) const {
  RGBColorSpace::Instance()->BuildHueSaturationTables(master, ranges, tables, recordVersion);
}

}  // namespace gvf::Teluvar
