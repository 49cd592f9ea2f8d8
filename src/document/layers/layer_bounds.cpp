// The many rectangles of a layer: of its masks, its content and its effects.

#include <optional>

#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "document/layers/layer.h"
#include "document/layers/pixel_access.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path.h"
#include "pixels/storage/channel/channel_scanners.h"

namespace gvf {
namespace {

// Stands for no limit at all, when none of the requested options applies to the layer.
constexpr GRect kUnlimitedBounds(-kMaxImageSide, -kMaxImageSide, kMaxImageSide, kMaxImageSide);
// Includes the exact vector mask flag but not the plain one, as either of them makes CombineBounds
// look at the path and the exact one decides how it is measured.
constexpr uint32_t kAllBoundsOptions =
    kBoundsContent | kBoundsLayerMask | kBoundsExactVectorMask | kBoundsEffects;

// The comparisons are strict, so with `aboveHalf` a value of 127 does not count and 128 does.
constexpr uint8_t ThresholdOf(bool aboveHalf) { return aboveHalf ? 127 : 0; }

// Both scans are exact, unlike the bounds that a channel keeps across writes.
GRect ScanMaskDifferentFrom(const TiledChannel& mask, uint8_t value) {
  return mask.IsEmpty() ? mask.GetBounds() : FindChannelBoundsNotEqual(mask, value);
}

GRect ScanMaskAboveThreshold(const TiledChannel& mask, uint8_t threshold) {
  // For unsigned bytes, above 0 and different from 0 are the same, so the other scan serves.
  if (threshold == 0 || mask.IsEmpty()) return ScanMaskDifferentFrom(mask, 0);
  // A constant mask needs no scan: it counts as a whole or not at all. A mask of 100 throughout is
  // empty for a threshold of 127.
  if (const std::optional<uint8_t> value = mask.IsConstantIn(mask.GetBounds())) {
    return *value > threshold ? mask.GetBounds() : GRect();
  }
  Teluvar::StFindBoundsViaGreaterThan finder(threshold);
  LProgressScope progress;
  mask.ProcessTilesConst(mask.GetBounds(), finder, progress);
  return finder.GetBounds();
}

GRect BoundsAboveThreshold(const MaskPlane& plane, uint8_t threshold) {
  if (plane.IsConstant()) return plane.GetValue() > threshold ? plane.GetBounds() : GRect();
  Teluvar::StFindBoundsViaGreaterThan finder(threshold);
  finder.Process(plane.GetBounds(), plane.GetBaseKeepConstant(), plane.GetRowBytes());
  return finder.GetBounds();
}

GRect ExtentOf(const GVPath& path) {
  DoubleRect extent = DoubleRect::Empty();
  bool inverted = false;
  // A path without bounds gives an empty rectangle. `inverted` is not used, because
  // GetConfiningPathBounds has settled that question before it comes here.
  if (!path.ComputeBounds(extent, inverted, PathScope::kAll, false)) return {};
  // Rounding outwards keeps partly covered pixels inside. Path rectangles have their axes the
  // other way round from GRect.
  return SwapRectAxes(extent.RoundOut());
}

}  // namespace

// --- Masks

GRect CLayer::GetLayerMaskContentBounds(bool aboveHalf) const {
  return GetLayerMaskContentBounds(rep_.settings, aboveHalf);
}

GRect CLayer::GetLayerMaskContentBounds(const LayerSettings& settings, bool aboveHalf) const {
  const uint8_t threshold = ThresholdOf(aboveHalf);
  const GPoint toDocument = rep_.maskOrigin + settings.GetLayerMaskOffset();
  // A default colour above the threshold lets the layer through wherever the mask does not reach.
  // With a default of 255, a mask 100 wide on a layer 200 wide gives the whole layer, even if the
  // mask itself is black. Only a mask that covers the layer is worth a scan.
  if (rep_.maskDefaultColor > threshold) {
    // GetBounds goes by the present offset, so the difference carries it to the other one: from 10
    // to 30 is a shift of 20.
    const GRect layerBounds = GetBounds() + (settings.GetOffset() - GetOffset());
    if (!(rep_.mask.GetBounds() + toDocument).Contains(layerBounds)) return layerBounds;
  }
  // The scans are kept in the mask's own coordinates, so moving the layer or its mask does not
  // make them stale. Writing to the mask does.
  std::optional<GRect>& scan = aboveHalf ? rep_.maskScans.aboveHalf : rep_.maskScans.aboveZero;
  if (!scan) scan = ScanMaskAboveThreshold(rep_.mask, threshold);
  return *scan + toDocument;
}

GRect CLayer::GetLayerMaskDiffBounds() const {
  // This scan depends on the default colour as well as on the pixels, so a change of either has to
  // drop it.
  std::optional<GRect>& scan = rep_.maskScans.notDefault;
  if (!scan) scan = ScanMaskDifferentFrom(rep_.mask, rep_.maskDefaultColor);
  return scan->IsEmpty() ? GRect() : LayerMaskToDocument(*scan);
}

std::optional<GRect> CLayer::GetConfiningPathBounds(const LayerSettings& settings,
                                                    bool exact) const {
  if (!HasVectorMask() || !settings.IsVectorMaskEnabled()) return std::nullopt;
  VRect shapeBounds;
  bool isShapeInverted = false;
  rep_.vectorMask->GetIntegerBounds(shapeBounds, isShapeInverted);
  // The path and the settings can each be inverted, and two inversions cancel out. If just one is,
  // the mask lets through what lies beyond the path, and its bounds confine nothing.
  if (isShapeInverted != settings.IsVectorMaskInverted()) return std::nullopt;
  const GRect bounds = exact ? ExtentOf(*rep_.vectorMask) : SwapRectAxes(shapeBounds);
  // The path lies where the present offset puts it, so it is shifted by the difference to the
  // offset asked for.
  return bounds + (settings.GetVectorMaskOffset() - GetVectorMaskOffset());
}

GRect CLayer::GetVectorMaskBounds(bool exact) const {
  return GetVectorMaskBounds(rep_.settings, exact);
}

GRect CLayer::GetVectorMaskBounds(const LayerSettings& settings, bool exact) const {
  if (const std::optional<GRect> bounds = GetConfiningPathBounds(settings, exact)) return *bounds;
  return GetBounds() + (settings.GetOffset() - GetOffset());
}

GRect CLayer::GetMaskedBounds(bool exact) const {
  // The layer mask's area takes the place of the layer's bounds and is not cut to them.
  // GetBoundsWithMasks intersects it with the content where that is wanted.
  const GRect bounds = HasActiveLayerMask() ? GetLayerMaskContentBounds(false) : GetBounds();
  return HasActiveVectorMask() ? bounds & GetVectorMaskBounds(exact) : bounds;
}

// --- Content and shape

GRect CLayer::GetBoundsWithMasks(bool withMasks, bool exact) const {
  const bool isMasked = withMasks && HasActiveMask();
  if (!rep_.settings.GetTransparencyShapesLayer()) {
    return isMasked ? GetMaskedBounds(exact) : GetDocumentBounds();
  }
  return isMasked ? GetContentBounds() & GetMaskedBounds(exact) : GetContentBounds();
}

GRect CLayer::GetShapeBounds(bool useLayer, bool aboveHalf) const {
  GRect bounds;
  if (!useLayer) {
    // The extensions share one rectangle, which the next one receives as the last one left it. If
    // it stays empty the layer's own shape follows, except for a background, which goes straight
    // to the document.
    for (const auto& extension : extensions_) extension->GetShapeBounds(bounds);
  }
  if (bounds.IsEmpty() && !IsBackground()) bounds = GetOwnShapeBounds(aboveHalf);
  return bounds.IsEmpty() ? GetDocumentBounds() : bounds;
}

// A mask that acts globally and does not move with the layer is no part of its shape.
GRect CLayer::GetOwnShapeBounds(bool aboveHalf) const {
  const LayerSettings& settings = rep_.settings;
  if (HasPixels() && type_ != LayerType::kFill && settings.GetTransparencyShapesLayer()) {
    return GetContentBoundsEx(aboveHalf);
  }
  if (!settings.GetVectorMaskAsGlobalMask() || IsVectorMaskLinked()) {
    if (const std::optional<GRect> bounds = GetConfiningPathBounds(settings, true)) return *bounds;
  }
  // With a default colour other than 0 the mask would let something through all around it, so its
  // area would not be a shape.
  if (HasActiveLayerMask() && rep_.maskDefaultColor == 0 &&
      (!settings.GetLayerMaskAsGlobalMask() || IsLayerMaskLinked())) {
    return GetLayerMaskContentBounds(aboveHalf);
  }
  return {};
}

// The bounds of the product of transparency and layer mask, where the settings put the two.
GRect CLayer::GetRefinedBounds(const LayerSettings& settings, const GRect& within,
                               bool aboveHalf) const {
  const GPoint layerShift = settings.GetOffset() - GetOffset();
  const TiledChannel mask = MovedBy(rep_.mask, rep_.maskOrigin + settings.GetLayerMaskOffset());

  // Cells that coincide with the layer's tiles are constant as often as those are.
  const GPoint tileSize = GetTileSize();
  const GPoint gridOrigin = GetBounds().TopLeft() + layerShift;
  GRect aligned = within;
  // Moves the start back to the layer's tile grid. With a grid origin of 10 and tiles of 64, a
  // left edge of 70 becomes 10, and one of 0 becomes -54. The 64-bit subtraction cannot overflow,
  // and the result saturates.
  aligned.left =
      SaturatedDifference(within.left, FloorMod(int64_t{within.left} - gridOrigin.x, tileSize.x));
  aligned.top =
      SaturatedDifference(within.top, FloorMod(int64_t{within.top} - gridOrigin.y, tileSize.y));

  GRect bounds;
  for (const GRect& tile : RectTileIterator(aligned, tileSize.x, tileSize.y)) {
    // The aligned area starts before `within`, so the cell is cut back to it.
    const GRect cell = tile & within;
    // A cell inside the bounds found so far cannot enlarge them, so its pixels need not be read.
    if (bounds.Encloses(cell)) continue;
    // ReadChannel knows the layer at its present offset, so the cell is shifted back to there.
    StScratchMaskPlane transparency(cell - layerShift);
    ReadChannel(transparency, kTransparencyIndex);
    StScratchMaskPlane product(cell);
    mask.ReadIntoMask(product, EdgeMode::kFill, rep_.maskDefaultColor);
    product.MultiplyBy(transparency);
    bounds.UnionWith(BoundsAboveThreshold(product, ThresholdOf(aboveHalf)));
  }
  return bounds;
}

// --- Bounds by options

GRect CLayer::GetBoundsWithOptions(uint32_t options, bool aboveHalf) const {
  const int32_t globalAngle = image_ ? image_->GetGlobalAngle() : 0;
  // Here the content shapes the layer whatever its settings say, while GetBoundsForSettings leaves
  // that to the settings.
  return CombineBounds(rep_.settings, globalAngle, options, aboveHalf, true);
}

GRect CLayer::GetBoundsForSettings(const LayerSettings& settings, int32_t globalAngle,
                                   uint32_t options, bool aboveHalf) const {
  return CombineBounds(settings, globalAngle, options, aboveHalf,
                       settings.GetTransparencyShapesLayer());
}

GRect CLayer::GetBoundsForSettingsAll(const LayerSettings& settings, int32_t globalAngle) const {
  // Not as a derived class would answer: a fill layer leaves out its masks and effects.
  return CLayer::GetBoundsForSettings(settings, globalAngle, kBoundsEverything, false);
}

GRect CLayer::CombineBounds(const LayerSettings& settings, int32_t globalAngle, uint32_t options,
                            bool aboveHalf, bool isShapedByContent) const {
  if (options & kBoundsEverything) options |= kAllBoundsOptions;

  // No value means that nothing has limited the bounds yet, which is not the same as empty bounds.
  // Content and masks intersect; the effects come last because they enlarge the result.
  std::optional<GRect> bounds;
  const auto limitTo = [&](const GRect& limit) { bounds = bounds ? *bounds & limit : limit; };

  if (options & kBoundsContent) {
    const GPoint shift = settings.GetOffset() - GetOffset();
    // The shift applies to the layer's bounds but not to the document's, which stay in place.
    limitTo(!isShapedByContent ? GetDocumentBounds()
                               : (aboveHalf ? GetContentBoundsEx(true) : GetBounds()) + shift);
  }
  if ((options & kBoundsLayerMask) && HasLayerMask() && settings.IsLayerMaskEnabled()) {
    const GRect masked = GetLayerMaskContentBounds(settings, aboveHalf);
    // Reading pixels is kept for a mask that reaches beyond the content's rectangle. Content from
    // 0 to 100 and a mask from 50 to 150 are multiplied over 50 to 100.
    const bool refine = bounds && isShapedByContent && aboveHalf && !bounds->Contains(masked);
    limitTo(refine ? GetRefinedBounds(settings, *bounds & masked, aboveHalf) : masked);
  }
  if ((options & (kBoundsVectorMask | kBoundsExactVectorMask)) && HasVectorMask() &&
      settings.IsVectorMaskEnabled()) {
    limitTo(GetVectorMaskBounds(settings, (options & kBoundsExactVectorMask) != 0));
  }
  if (options & kBoundsEffects) {
    // Effects need a shape to grow from, so if nothing else was asked for or applied, the layer's
    // own shape is taken.
    if (!bounds) bounds = GetShapeBounds(true, aboveHalf);
    const CLayerFX& effects = settings.GetEffects();
    // HasActiveEffects would judge the layer's present effects, whereas these belong to the
    // settings passed in.
    if (image_ && image_->AreEffectsVisible() && AreEffectsOn(effects)) {
      effects.AddOuterEffectBounds(*bounds, globalAngle);
    }
  }
  return bounds.value_or(kUnlimitedBounds);
}

// --- Effects

GRect CLayer::GetBoundsWithEffects(bool exact) const {
  GRect bounds = GetBoundsWithMasks(true, exact);
  // Active effects imply a document, so image_ is not null here or in ExpandRectForEffects.
  if (HasActiveEffects()) GetEffects().AddOuterEffectBounds(bounds, image_->GetGlobalAngle());
  return bounds;
}

void CLayer::ExpandRectForEffects(GRect& rect) const {
  if (!HasActiveEffects()) return;
  // Both start from the changed pixels, so neither reach adds to the other. The inner one is cut
  // to the masked content before it is joined, as it matters only within the layer.
  GRect outer = rect;
  GRect inner = rect;
  GetEffects().AddOuterEffectBounds(outer, image_->GetGlobalAngle());
  GetEffects().AddInnerEffectBounds(inner, image_->GetGlobalAngle());
  rect.UnionWith(outer);
  // Right after a write the layer's bounds take a scan.
  if (!rect.Encloses(inner)) rect.UnionWith(inner & GetBoundsWithMasks(true));
}

}  // namespace gvf
