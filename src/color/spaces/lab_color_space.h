/*
 * Presents Lab as a three-plane space behind the common ColorSpace interface, with one constant
 * instance and no fields. A caller builds the tables of an adjustment first and can then use them
 * for many tiles, because the Apply methods take them as constants. For blending,
 * InitBlendParameters comes before the tiles are blended, and the routine set it fills tells
 * whether BlendNonSeparable is needed.
 */
#pragma once

#include "pixels/storage/tile/color_space.h"

namespace gvf::Teluvar {

// Lightness from 0 to 255, and the chroma pair a and b, which are neutral at 128.
class LabColorSpace : public ColorSpace {
 public:
  static const LabColorSpace* Instance();

  int GetChannelCount() const override { return 3; }
  ImageMode GetImageMode() const override { return ImageMode::kLab; }
  ColorRecordSpace GetColorRecordSpace() const override { return ColorRecordSpace::kLab; }
  SpaceClass GetSpaceClass() const override { return SpaceClass::kLab; }
  bool HasCompositeChannel() const override { return false; }
  bool AdjustsLightnessOnly() const override { return false; }
  // Neutral holds for a and b; in the lightness plane the same byte is a middle level.
  uint8_t GetNeutralByte() const override { return 128; }
  HKWProfileRef GetDefaultProfile() const override;

  void ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const override;
  void GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const override;
  void GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const override;
  // Overridden because the answer depends on the plane: chroma planes get gray, and lightness
  // follows the base class.
  MatteKind GetMatteKind(int planeIndex, MatteKind requested) const override;

  // Says no for every mode, kNormal included, so no blend in Lab is replaced by plain painting on
  // its word.
  bool IsNormalEquivalent(BlendMode, const SharedColor&) const override { return false; }
  // Changes just the entries a mode needs changed, so the routine set must already hold its
  // default drivers.
  void InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const override;
  void BlendNonSeparable(const ImageTile& source, MaskPlane& mask, ImageTile& destination,
                         BlendMode mode) const override;
  // Leaves the mask as it came.
  void GrayBlendRangeMask(const ImageTile&, MaskPlane&, const ByteTable&, bool) const override {}

  void ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                        const GradientMapRamps& ramps, bool dither) const override;
  void ApplyThreshold(const ImageTile& source, ImageTile& destination,
                      const ByteTable& table) const override;
  void ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                         const ColorBalanceTables& tables) const override;
  // Copies the planes; the tables have no effect in Lab.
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

  void BuildColorizeTables(const HueSaturationShift& color, ColorizeTables& tables) const override;
  // The record version is ignored: old and new records give the same tables.
  void BuildHueSaturationTables(const HueSaturationShift& master, const HueRanges& ranges,
                                HueSaturationTables& tables, int recordVersion) const override;
  // The flag has no effect, because ApplyColorBalance here copies lightness unchanged in either
  // case.
  void BuildColorBalanceTables(bool preserveLuminosity, const ColorBalanceValues& values,
                               ColorBalanceTables& tables) const override;
  // Follows the RGB rule, so all output planes, a and b included, get the same row of
  // coefficients.
  void BuildMonochromeMixer(const MixerRow& percentages,
                            MixerCoefficients& coefficients) const override;

 protected:
  // Protected, so that outside code gets its object from Instance().
  LabColorSpace() = default;
};

}  // namespace gvf::Teluvar
