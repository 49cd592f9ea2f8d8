/*
 * Blends one tile into another through a mask that gathers a layer's opacities, transparency,
 * masks and blending ranges. BlendLayerTile starts the mask at 255, has ApplyCoverage multiply in
 * the requested factors, lets the ranges reduce it, and only then writes to the destination. The
 * steps stop early once the mask is known to be zero. MergeChangedCopy takes the same path with a
 * masked copy in place of a blend.
 */
#include "document/composite/layer_blend.h"

#include "document/fills/generated_layer.h"
#include "document/image/image.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/composite_options.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {
namespace {

// `read` overwrites a plane with the factor.
template <class Read>
bool MultiplyByFactor(MaskPlane& mask, const Read& read) {
  if (mask.IsConstant()) {
    // The usual case, in which the factor can be read straight into the mask.
    const uint8_t constant = mask.GetValue();
    // The constant had to be saved first, as this gives up the mask's contents. It returns as a
    // scale, so the product is the same as on the longer way below.
    mask.GetBaseForOverwrite();
    read(mask);
    return mask.ScaleBy(constant);
  }
  StScratchMaskPlane factor(mask.GetBounds());
  read(factor);
  return mask.MultiplyBy(factor);
}

bool HasStoredTransparency(const CLayer& layer) {
  return layer.GetLayerType() != LayerType::kAdjustment && layer.GetLayerType() != LayerType::kFill;
}

// The type test must come first, because the cast holds for fill layers only.
bool HasFillTransparency(const CLayer& layer) {
  return layer.GetLayerType() == LayerType::kFill &&
         !static_cast<const GeneratedLayer&>(layer).IsOpaque();
}

// Global switches that take factors out of every blend. Opacity stays while either of its two
// switches is on. Range bits are never among these.
LayerParts PartsSwitchedOff() {
  return (GetCompositeLayerMasks() ? 0 : kLayerMaskPart) |
         (GetCompositeVectorMasks() ? 0 : kVectorMaskPart) |
         (GetCompositeOpacity() || GetCompositeOpacityWithFill() ? 0 : kOpacityPart) |
         (GetCompositeOptionByte() ? 0 : kFillTransparencyPart);
}

BlendRangeSide RangeSideOf(LayerParts parts) {
  if (parts & kSourceRangesPart) {
    return parts & kDestinationRangesPart ? BlendRangeSide::kBoth : BlendRangeSide::kSource;
  }
  return parts & kDestinationRangesPart ? BlendRangeSide::kDestination : BlendRangeSide::kNone;
}

// Multiplies the factors into `mask`, in the order that fixes the rounding. Those that come after
// the dissolve fade its grains instead of thinning them out. False as soon as nothing is left.
bool ApplyCoverage(const CLayer& layer, LayerParts parts, NoiseOffset noise, MaskPlane& mask) {
  // True means go on, also when the part was not asked for or does not apply to this layer.
  const auto apply = [&](LayerParts part, bool applies, auto operation) {
    return !(parts & part) || !applies || operation(layer, mask);
  };
  const bool isMaskGlobal = HasGlobalLayerMask(layer);

  if ((parts & kFillOpacityPart) && !mask.ScaleBy(layer.GetSettings().GetFillOpacity()))
    return false;
  if ((parts & kOpacityPart) && !mask.ScaleBy(layer.GetOpacity())) return false;
  if (!apply(kTransparencyPart, HasStoredTransparency(layer), ApplyLayerTransparencyToMask) ||
      !apply(kLayerMaskPart, !isMaskGlobal, ApplyLayerMaskToMask) ||
      !apply(kFillTransparencyPart, HasFillTransparency(layer), ApplyLayerTransparencyToMask)) {
    return false;
  }
  if (layer.GetBlendMode() == BlendMode::kDissolve) ApplyDissolveToMask(mask, noise);
  // These come after the grains are fixed: a mask value of 128 leaves every grain at about half
  // strength, where before the dissolve it would have removed some of them.
  return apply(kLayerMaskPart, isMaskGlobal, ApplyLayerMaskToMask) &&
         apply(kVectorMaskPart, true, ApplyVectorMaskToMask);
}

}  // namespace

void BlendLayerTile(const CLayer& layer, const ImageTile& source, ImageTile& destination,
                    NoiseOffset noise, LayerParts parts, BlendMode mode) {
  StScratchMaskPlane mask(source.GetBounds());
  mask.SetConstant(255);
  // With no coverage the destination stays untouched.
  if (!ApplyCoverage(layer, parts & ~PartsSwitchedOff(), noise, mask)) return;
  // Must run before the destination is written, since the ranges also test what lies beneath.
  layer.GetSettings().GetBlendRanges().MakeMasks(source, destination, mask, RangeSideOf(parts));
  if (mask.GetValue() == 0) return;

  // Returns before the source's transparency enters the mask, because this mode copies that plane
  // like the others.
  if (mode == BlendMode::kMaskedCopy) return destination.CopyUnderMask(source, mask);
  if (source.HasTransparency()) mask.MultiplyBy(MaskPlane(source, kTransparencyIndex));
  // The grains are already in the mask if the layer itself dissolves, so a second dissolve is
  // avoided by blending normally.
  const bool isDissolved = mode == BlendMode::kDissolve && layer.GetBlendMode() == mode;
  destination.BlendTile(source, mask, isDissolved ? BlendMode::kNormal : mode);
}

void MergeChangedCopy(const CLayer& layer, ImageTile& changed, ImageTile& destination,
                      NoiseOffset noise, LayerParts parts) {
  const ChannelBitSet& restrictions = layer.GetSettings().GetChannelRestrictions();
  // Puts the old planes back into the copy, so that copying them over changes nothing. This alters
  // `changed`.
  if (!restrictions.IsEmpty()) changed.CopyPlanesInMask(destination, restrictions);
  BlendLayerTile(layer, changed, destination, noise, parts, BlendMode::kMaskedCopy);
}

bool ApplyLayerTransparencyToMask(const CLayer& layer, MaskPlane& mask) {
  return MultiplyByFactor(mask, [&](MaskPlane& plane) {
    layer.RequireImage().GetLayerChannel(plane, layer, kTransparencyIndex);
  });
}

bool ApplyLayerMaskToMask(const CLayer& layer, MaskPlane& mask) {
  if (!layer.HasActiveLayerMask()) return mask.GetValue() != 0;
  return MultiplyByFactor(mask, [&](MaskPlane& plane) {
    // The vector mask is a part of its own and would otherwise be applied twice.
    layer.RequireImage().GetLayerMaskPlane(plane, layer, /*withVectorMask=*/false);
  });
}

bool ApplyVectorMaskToMask(const CLayer& layer, MaskPlane& mask) {
  if (!layer.HasActiveVectorMask()) return mask.GetValue() != 0;
  return MultiplyByFactor(mask, [&](MaskPlane& plane) { layer.RenderVectorMask(plane); });
}

void ApplyDissolveToMask(MaskPlane& mask, NoiseOffset noise) {
  if (mask.IsKnownConstant(255) || mask.IsKnownConstant(0)) return;
  const GRect& bounds = mask.GetBounds();
  // Counts from the tile's position and not from its corner, so neighbouring pieces continue one
  // pattern. With a noise x of 61, a tile at 100 starts at column 161 and a piece at 164 starts at
  // 225, 64 further on in both.
  const GPoint origin = bounds.TopLeft() + GPoint(noise.x, noise.y);
  // The loop takes y before x and height before width.
  kBlendLoops.dissolveMask8(mask.GetBase(), origin.y, origin.x, bounds.Height(), bounds.Width(),
                            mask.GetRowBytes());
}

void CopyUnderMaskInRect(const ImageTile& source, ImageTile& destination, MaskPlane& mask) {
  const GRect& rect = mask.GetBounds();
  if (rect.IsEmpty()) return;
  ImageTile(destination, rect).CopyUnderMask(ImageTile(source, rect), mask);
}

bool HasGlobalLayerMask(const CLayer& layer) {
  return layer.HasActiveLayerMask() && layer.GetSettings().GetLayerMaskAsGlobalMask();
}

bool HasGlobalVectorMask(const CLayer& layer) {
  return layer.HasActiveVectorMask() && layer.GetSettings().GetVectorMaskAsGlobalMask();
}

}  // namespace gvf::Teluvar
