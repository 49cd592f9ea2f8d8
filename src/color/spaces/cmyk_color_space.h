/*
 * Describes the CMYK space as an RGB space with a fourth plane: it overrides what depends on the
 * number of planes, the profile or the black ink, and inherits the rest. It adds no data, and its
 * overrides are const, so one shared object from Instance can serve its callers.
 */
#pragma once

#include "color/spaces/rgb_color_space.h"

namespace gvf::Teluvar {

// Cyan, magenta, yellow and black, inverted: 255 is no ink. The first three then behave like red,
// green and blue, so only what concerns black differs from RGB.
class CMYKColorSpace : public RGBColorSpace {
 public:
  static const CMYKColorSpace* Instance();

  int GetChannelCount() const override { return 4; }
  ImageMode GetImageMode() const override { return ImageMode::kCMYK; }
  ColorRecordSpace GetColorRecordSpace() const override { return ColorRecordSpace::kCMYK; }
  SpaceClass GetSpaceClass() const override { return SpaceClass::kCMYK; }
  uint8_t GetNeutralByte() const override { return 255; }
  HKWProfileRef GetDefaultProfile() const override;

  void ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const override;
  void GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const override;
  void GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const override;

  void InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const override;

  void ApplyThreshold(const ImageTile& source, ImageTile& destination,
                      const ByteTable& table) const override;
  void ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                        const MixerCoefficients& coefficients) const override;

  void BuildColorizeTables(const HueSaturationShift& color, ColorizeTables& tables) const override;
  void BuildMonochromeMixer(const MixerRow& percentages,
                            MixerCoefficients& coefficients) const override;

 protected:
  // Protected, so that outside code has to go through Instance and spaces can be compared by
  // address.
  CMYKColorSpace() = default;

  // Has no pad byte, unlike packed RGB and Lab: four inks fill the four bytes.
  HKWPixelFormat GetPackedFormat() const override { return HKWPixelFormat::kCMYK; }
};

}  // namespace gvf::Teluvar
