/*
 * Describes two spaces without fields: one with a single gray plane and, derived from it, one with
 * no colour plane at all. Both are reached as shared constant instances. The blend set-up and the
 * blends across planes have empty bodies here, because one plane has no other to mix with, so
 * whatever the caller put in the output objects stays there. The derived space replaces the
 * channel count and the image mode and inherits the rest of the behaviour.
 */
#pragma once

#include "pixels/storage/tile/color_space.h"

namespace gvf {
namespace Teluvar {

// One plane from 0 (black) to 255. Duotone documents use it too. The adjustments that need colour
// copy the plane unchanged.
class GrayColorSpace : public ColorSpace {
 public:
  static const GrayColorSpace* Instance();

  // The multichannel space below overrides this with 0, so inherited code can't count on a plane
  // being there.
  int GetChannelCount() const override { return 1; }
  // This is the mode of the space, not of the document: a duotone document served by this class
  // still gets kGray.
  ImageMode GetImageMode() const override { return ImageMode::kGray; }
  ColorRecordSpace GetColorRecordSpace() const override { return ColorRecordSpace::kGray; }
  SpaceClass GetSpaceClass() const override { return SpaceClass::kGray; }
  bool HasCompositeChannel() const override { return false; }
  bool AdjustsLightnessOnly() const override { return false; }
  uint8_t GetNeutralByte() const override { return 0; }
  HKWProfileRef GetDefaultProfile() const override;

  void ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const override;
  void GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const override;
  void GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const override;
  void PlanesToInterleaved(const ImageTile& tile, const GRect& rect, uint8_t* quads,
                           ptrdiff_t rowBytes) const override;

  // Refuses for every mode and colour, so a caller gets no leave to replace a blend by plain
  // painting.
  bool IsNormalEquivalent(BlendMode, const SharedColor&) const override { return false; }
  // Leaves the drivers and the blendedBySpace flag as the caller set them, so blending stays with
  // the routines for single planes.
  void InitBlendParameters(BlendMode, BlendRoutineSet&) const override {}
  void BlendNonSeparable(const ImageTile&, MaskPlane&, ImageTile&, BlendMode) const override {}
  // Writes nothing, so the mask keeps the contents it came with.
  void GrayBlendRangeMask(const ImageTile&, MaskPlane&, const ByteTable&, bool) const override {}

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

  // The tables stay as they were; ApplyColorize in this class doesn't read them.
  void BuildColorizeTables(const HueSaturationShift&, ColorizeTables&) const override {}
  void BuildHueSaturationTables(const HueSaturationShift& master, const HueRanges& ranges,
                                HueSaturationTables& tables, int recordVersion) const override;
  void BuildColorBalanceTables(bool, const ColorBalanceValues&,
                               ColorBalanceTables&) const override {}
  void BuildMonochromeMixer(const MixerRow&, MixerCoefficients&) const override {}

 protected:
  // Protected, so that outside code has to go through Instance() while the multichannel space can
  // still derive.
  GrayColorSpace() = default;
};

}  // namespace Teluvar

// The space of documents whose channels are all extra channels: it has no colour plane.
class MultichannelColorSpace : public Teluvar::GrayColorSpace {
 public:
  // Hides the static function of the base class. Calling it through the base class name yields the
  // gray space, with one channel instead of none.
  static const MultichannelColorSpace* Instance() {
    static const MultichannelColorSpace space;
    return &space;
  }

  // A loop over colour planes that runs up to this count does no work for such documents.
  int GetChannelCount() const override { return 0; }
  ImageMode GetImageMode() const override { return ImageMode::kMultichannel; }

 protected:
  MultichannelColorSpace() = default;
};

}  // namespace gvf
