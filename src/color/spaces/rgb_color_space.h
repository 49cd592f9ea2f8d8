/*
 * Describes pixels of three channels: fixed facts about the space are answered inline, and the
 * pixel work goes through overrides that take tiles. The class adds no data members and its
 * overrides are const, so one shared object can serve many callers. Several adjustments are split
 * in two, a Build method that turns settings into tables and an Apply method that runs a tile
 * through them. A derived space can keep all this and change how its pixels are packed through
 * GetPackedFormat.
 */
#pragma once

#include "color/engine/transform_ref.h"
#include "pixels/storage/tile/color_space.h"

namespace gvf::Teluvar {

// Red, green and blue, from 0 (dark) to 255. Indexed documents use it too.
class RGBColorSpace : public ColorSpace {
 public:
  // The way in for outside code, as the constructor is protected. Callers share a const object
  // that none of them can change.
  static const RGBColorSpace* Instance();

  int GetChannelCount() const override { return 3; }
  ImageMode GetImageMode() const override { return ImageMode::kRGB; }
  ColorRecordSpace GetColorRecordSpace() const override { return ColorRecordSpace::kRGB; }
  SpaceClass GetSpaceClass() const override { return SpaceClass::kRGB; }
  bool HasCompositeChannel() const override { return true; }
  bool AdjustsLightnessOnly() const override { return false; }
  // Differs from the 128 that BlendOperands reads for a plane the source lacks; the two are not
  // interchangeable.
  uint8_t GetNeutralByte() const override { return 0; }
  HKWProfileRef GetDefaultProfile() const override;

  void ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const override;
  void GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const override;
  void GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const override;
  // `rowBytes` is the step between rows of `quads` alone, and is signed; the tile brings its own
  // row bytes.
  void PlanesToInterleaved(const ImageTile& tile, const GRect& rect, uint8_t* quads,
                           ptrdiff_t rowBytes) const override;
  void InterleavedToPlanes(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes,
                           ImageTile& tile) const override;

  bool IsNormalEquivalent(BlendMode mode, const SharedColor& color) const override;
  void InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const override;
  void BlendNonSeparable(const ImageTile& source, MaskPlane& mask, ImageTile& destination,
                         BlendMode mode) const override;
  // The tile is const, so the result can land only in `mask`.
  void GrayBlendRangeMask(const ImageTile& tile, MaskPlane& mask, const ByteTable& curve,
                          bool ignoreTransparency) const override;

  void ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                        const GradientMapRamps& ramps, bool dither) const override;
  void ApplyThreshold(const ImageTile& source, ImageTile& destination,
                      const ByteTable& table) const override;
  void ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                         const ColorBalanceTables& tables) const override;
  void ApplySelectiveColor(const ImageTile& source, ImageTile& destination,
                           const SelectiveColorTables& tables) const override;
  void ApplyChannelMixer(const ImageTile& source, ImageTile& destination,
                         const MixerCoefficients& coefficients) const override;
  void ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                        const MixerCoefficients& coefficients) const override;
  void ApplyColorize(const ImageTile& source, ImageTile& destination,
                     const ColorizeTables& tables) const override;
  void ApplyHueSaturation(const ImageTile& source, ImageTile& destination,
                          const HueSaturationTables& tables) const override;
  void ApplyPhotoFilter(const ImageTile& source, ImageTile& destination,
                        const PhotoFilterColor& color, const HKWTransformRef& forward,
                        const HKWTransformRef& backward, bool preserveLuminosity) const override;

  // Reads settings and no tile, so tables built once can serve each tile that ApplyColorize is
  // given.
  void BuildColorizeTables(const HueSaturationShift& color, ColorizeTables& tables) const override;
  void BuildHueSaturationTables(const HueSaturationShift& master, const HueRanges& ranges,
                                HueSaturationTables& tables, int recordVersion) const override;
  void BuildColorBalanceTables(bool preserveLuminosity, const ColorBalanceValues& values,
                               ColorBalanceTables& tables) const override;
  // Fills the same coefficient type that ApplyChannelMixer and ApplyMixerMatrix take, so a
  // monochrome mix needs no Apply method of its own.
  void BuildMonochromeMixer(const MixerRow& percentages,
                            MixerCoefficients& coefficients) const override;

 protected:
  // Protected rather than private, so that a derived space can be built on this one.
  RGBColorSpace() = default;

  // How the colour engine takes this space's pixels.
  virtual HKWPixelFormat GetPackedFormat() const { return HKWPixelFormat::kRGB; }

  // Writes the luminance of `source`, through `table`, into one plane of `destination`.
  void ThresholdLuminance(const ImageTile& source, ImageTile& destination, int plane,
                          const ByteTable& table) const;
};

}  // namespace gvf::Teluvar
