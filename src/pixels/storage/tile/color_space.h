#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/geometry/rect.h"
#include "foundation/image_mode.h"
#include "pixels/storage/plane/plane_values.h"
#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf {

class HKWProfileRef;
class HKWTransformRef;
class MaskPlane;
class SharedColor;
struct BlendRoutineSet;

namespace Teluvar {

class ImageTile;
class PixelImageTile;

enum class SpaceClass : int32_t { kRGB = 0, kCMYK = 1, kLab = 2, kGray = 3 };

// Gives the planes of a tile their meaning. The color module has one stateless object for each
// space, so spaces are compared by address.
class ColorSpace {
 public:
  ColorSpace() = default;
  ColorSpace(const ColorSpace&) = delete;
  ColorSpace& operator=(const ColorSpace&) = delete;
  virtual ~ColorSpace() = default;

  // The number of colour channels, from 0 (multichannel) to 4.
  virtual int GetChannelCount() const = 0;
  virtual ImageMode GetImageMode() const = 0;
  // What a colour must be converted to for this space.
  virtual ColorRecordSpace GetColorRecordSpace() const = 0;
  virtual SpaceClass GetSpaceClass() const = 0;
  virtual HKWProfileRef GetDefaultProfile() const = 0;
  // Whether curves and levels have a master curve that follows each channel's own.
  virtual bool HasCompositeChannel() const = 0;
  // Whether an adjustment with the lightness-only option touches only the first plane.
  virtual bool AdjustsLightnessOnly() const = 0;

  // --- Pixels

  // Also makes the pixel opaque.
  virtual void ColorToPixel(const SharedColor& color, PixelImageTile& pixel) const = 0;
  virtual void GetBlackAndWhitePixels(PixelImageTile& black, PixelImageTile& white) const = 0;
  virtual void GetLuminanceMask(const ImageTile& tile, MaskPlane& mask) const = 0;

  // Convert `rect` of the tile to or from pixels of four bytes. By default they do nothing.
  virtual void PlanesToInterleaved(const ImageTile& tile, const GRect& rect, uint8_t* quads,
                                   ptrdiff_t rowBytes) const;
  virtual void InterleavedToPlanes(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes,
                                   ImageTile& tile) const;

  // The matte of one plane. By default the one requested, and none for the transparency.
  virtual MatteKind GetMatteKind(int planeIndex, MatteKind requested) const;
  // What planes are matted against when two transparencies merge: 0, 128 or 255.
  virtual uint8_t GetNeutralByte() const = 0;

  // --- Blending

  // Whether painting `color` in `mode` gives what the normal mode gives.
  virtual bool IsNormalEquivalent(BlendMode mode, const SharedColor& color) const = 0;
  // Amends the per-plane routines of the modes that this space treats in its own way.
  virtual void InitBlendParameters(BlendMode mode, BlendRoutineSet& routines) const = 0;
  // Blends across the planes, for the modes whose routine set asks for it. A source of one pixel
  // is a constant colour.
  virtual void BlendNonSeparable(const ImageTile& source, MaskPlane& mask, ImageTile& destination,
                                 BlendMode mode) const = 0;
  // Reduces `mask` by `curve` at the luminance of `tile`.
  virtual void GrayBlendRangeMask(const ImageTile& tile, MaskPlane& mask, const ByteTable& curve,
                                  bool ignoreTransparency) const = 0;

  // --- Adjustments. Both tiles have the same size and space; only colour planes are written.

  virtual void ApplyGradientMap(const ImageTile& source, ImageTile& destination,
                                const GradientMapRamps& ramps, bool dither) const = 0;
  virtual void ApplyThreshold(const ImageTile& source, ImageTile& destination,
                              const ByteTable& table) const = 0;
  virtual void ApplyColorBalance(const ImageTile& source, ImageTile& destination,
                                 const ColorBalanceTables& tables) const = 0;
  virtual void ApplySelectiveColor(const ImageTile& source, ImageTile& destination,
                                   const SelectiveColorTables& tables) const = 0;
  // The channel mixer, which a space may turn into a plain copy, and the matrix itself.
  virtual void ApplyChannelMixer(const ImageTile& source, ImageTile& destination,
                                 const MixerCoefficients& coefficients) const = 0;
  virtual void ApplyMixerMatrix(const ImageTile& source, ImageTile& destination,
                                const MixerCoefficients& coefficients) const = 0;
  virtual void ApplyColorize(const ImageTile& source, ImageTile& destination,
                             const ColorizeTables& tables) const = 0;
  virtual void ApplyHueSaturation(const ImageTile& source, ImageTile& destination,
                                  const HueSaturationTables& tables) const = 0;
  // The transforms lead from this space to XYZ and back.
  virtual void ApplyPhotoFilter(const ImageTile& source, ImageTile& destination,
                                const PhotoFilterColor& color, const HKWTransformRef& forward,
                                const HKWTransformRef& backward, bool preserveLuminosity) const = 0;

  // These leave alone the tables that the space does not use.
  virtual void BuildColorizeTables(const HueSaturationShift& color,
                                   ColorizeTables& tables) const = 0;
  virtual void BuildHueSaturationTables(const HueSaturationShift& master, const HueRanges& ranges,
                                        HueSaturationTables& tables, int recordVersion) const = 0;
  virtual void BuildColorBalanceTables(bool preserveLuminosity, const ColorBalanceValues& values,
                                       ColorBalanceTables& tables) const = 0;
  virtual void BuildMonochromeMixer(const MixerRow& percentages,
                                    MixerCoefficients& coefficients) const = 0;
};

}  // namespace Teluvar
}  // namespace gvf
