/*
 * Carries out moves, transforms, crops and fills on a layer together with its layer mask and
 * vector mask. Which of the three take part follows from the mask that is targeted and from the
 * link flags, and the work on the pixels themselves is left to hooks such as TransformPixels and
 * SetPixelBounds. A move runs through BeginMove, any number of MoveBy steps and EndMove; a change
 * of bounds is enclosed by BeginBoundsChange and EndBoundsChange, which share the remembered
 * bounds. Being active means that the layer is kept grown to the document, which EndMove restores.
 */
#include "editing/layers/layer_editor.h"

#include "color/values/shared_color.h"
#include "document/image/image_limits.h"
#include "document/settings/layer_settings.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path_utilities.h"
#include "pixels/blend/by_mode/planar_blend.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"
#include "pixels/transform/pixel_transform.h"
#include "style/effects/layer_fx.h"

namespace gvf::Teluvar {
namespace {

// A move makes no layer or mask larger. Where the document and what moved would span more than a
// layer or a mask may hold, what moved keeps the bounds that hold it: growing it to the document
// only readies it for the edits that follow. Both growths refuse before they change anything.
template <class Grow>
void GrowToDocumentWhereItFits(const Grow& grow) {
  try {
    grow();
  } catch (const Quellmark::OperationFailedException& failure) {
    // Only the refusal for size is dropped; any other failure goes on to the caller.
    if (failure.GetKey() != Quellmark::StringKey(kImageTooLargeKey)) throw;
  }
}

}  // namespace

std::unique_ptr<LayerExtension> LayerEditor::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

// Between BeginBoundsChange and EndBoundsChange this gives the bounds from before the change.
// Empty bounds stand for no change under way, so a shape that was empty at the start is measured
// afresh.
GRect LayerEditor::GetStableBounds() const {
  if (!rememberedBounds_.IsEmpty()) return rememberedBounds_;
  return GetLayer()->GetShapeBounds(/*useLayer=*/true, /*aboveHalf=*/true);
}

void LayerEditor::Activate() {
  GetLayer()->ExpandToDocument();
  // Set after the growth, so a layer whose growth throws does not count as active.
  isActive_ = true;
}

void LayerEditor::Deactivate() {
  GetLayer()->TrimToContent();
  isActive_ = false;
}

// --- What an edit touches

bool LayerEditor::MovesPixels(bool all) const {
  const CLayer& layer = *GetLayer();
  if (all) return true;
  if (layer.IsLayerMaskTargeted()) return layer.IsLayerMaskLinked();
  return !layer.IsVectorMaskTargeted();
}

bool LayerEditor::MovesLayerMask(bool all) const {
  const CLayer& layer = *GetLayer();
  if (!layer.HasLayerMask()) return false;
  if (all || layer.IsLayerMaskTargeted()) return true;
  if (layer.IsVectorMaskTargeted()) return false;
  return layer.IsLayerMaskLinked();
}

bool LayerEditor::MovesVectorMask(bool all) const {
  const CLayer& layer = *GetLayer();
  if (!layer.HasVectorMask()) return false;
  if (all || layer.IsVectorMaskTargeted()) return true;
  // The layer mask's link decides even for the vector mask, as it always has.
  if (layer.IsLayerMaskTargeted()) return layer.IsLayerMaskLinked();
  // With the pixels targeted, either link is enough to take the vector mask along.
  return layer.IsVectorMaskLinked() || layer.IsLayerMaskLinked();
}

// Asks the reverse of HoldsPixelsStill, but can take the links from other settings than the
// layer's own; null means the layer's. The targets come from the layer in either case.
bool LayerEditor::PixelsMoveWith(const CLayer& layer, const LayerSettings* settings) {
  const LayerSettings& links = settings ? *settings : layer.GetSettings();
  if (layer.HasLayerMask() && layer.IsLayerMaskTargeted() && !links.IsLayerMaskLinked()) {
    return false;
  }
  if (!layer.HasVectorMask() || !layer.IsVectorMaskTargeted()) return true;
  return links.IsVectorMaskLinked();
}

// Unlike MovesLayerMask, this does not ask whether the vector mask is targeted: a linked layer
// mask follows then too.
bool LayerEditor::LayerMaskFollows(const LayerSettings* settings) const {
  const CLayer& layer = *GetLayer();
  if (!layer.HasLayerMask()) return false;
  if (layer.IsLayerMaskTargeted()) return true;
  return (settings ? *settings : layer.GetSettings()).IsLayerMaskLinked();
}

// With the layer mask targeted, the edit goes to the mask, so only a full lock prevents it and the
// layer's own ability is not asked. Otherwise a pixel lock, also one inherited, comes before that
// ability.
bool LayerEditor::CanEdit(bool (LayerEditor::*able)() const) const {
  const CLayer& layer = *GetLayer();
  if (layer.HasLayerMask() && layer.IsLayerMaskTargeted()) return layer.IsNotAllLocked();
  if (layer.IsProtected(LockKind::kPixels, /*inherit=*/true)) return false;
  return (this->*able)();
}

bool LayerEditor::CanEditPixels() const { return CanEdit(&LayerEditor::EditsPixels); }
bool LayerEditor::CanFill() const { return CanEdit(&LayerEditor::FillsPixels); }
bool LayerEditor::CanEditSmoothly() const { return CanEdit(&LayerEditor::EditsSmoothly); }

// --- Moves

bool LayerEditor::HoldsPixelsStill() const {
  const CLayer& layer = *GetLayer();
  return (layer.HasLayerMask() && layer.IsLayerMaskTargeted() && !layer.IsLayerMaskLinked()) ||
         (layer.HasVectorMask() && layer.IsVectorMaskTargeted() && !layer.IsVectorMaskLinked());
}

void LayerEditor::BeginMove() {
  // MoveBy and EndMove ask this again on their own, so targets and links must stay the same
  // throughout a move for the pixel hooks to match up.
  if (!HoldsPixelsStill()) PixelsWillMove();
}

// The offset is counted from the previous step, not from the start of the move: steps of 3 and 2
// move the layer by 5. A zero offset calls no hook.
void LayerEditor::MoveBy(GPoint offset) {
  if (offset == GPoint()) return;
  CLayer& layer = *GetLayer();
  const bool pixelsMove = !HoldsPixelsStill();
  if (pixelsMove) layer.MoveBy(offset);
  // A targeted mask moves whatever its link says; one that is not targeted needs the link. With
  // the pixels targeted and the mask unlinked, the pixels slide beneath the mask.
  if (layer.HasLayerMask() && (layer.IsLayerMaskTargeted() || layer.IsLayerMaskLinked())) {
    layer.SetLayerMaskOffset(layer.GetLayerMaskOffset() + offset);
  }
  if (layer.HasVectorMask() && (layer.IsVectorMaskTargeted() || layer.IsVectorMaskLinked())) {
    layer.SetVectorMaskOffset(layer.GetVectorMaskOffset() + offset);
  }
  if (pixelsMove) PixelsMoved(offset);
}

void LayerEditor::EndMove() {
  CLayer& layer = *GetLayer();
  // Growth waits for the end of the move, so it happens once and not at each step. The condition
  // is that of MoveBy: a mask that stayed in place is not grown.
  if (layer.HasLayerMask() && (layer.IsLayerMaskTargeted() || layer.IsLayerMaskLinked())) {
    GrowToDocumentWhereItFits([&] { layer.GrowLayerMaskToDocument(); });
  }
  if (isActive_) GrowToDocumentWhereItFits([&] { layer.ExpandToDocument(); });
  if (!HoldsPixelsStill()) PixelMoveEnded();
}

// Moves all three parts whatever is targeted or linked, and calls none of the move hooks.
void LayerEditor::OffsetAll(GPoint offset) {
  CLayer& layer = *GetLayer();
  layer.MoveBy(offset);
  if (layer.HasLayerMask()) layer.SetLayerMaskOffset(layer.GetLayerMaskOffset() + offset);
  if (layer.HasVectorMask()) layer.SetVectorMaskOffset(layer.GetVectorMaskOffset() + offset);
}

// Applies the rules of MoveBy to a separate settings object: the links are read from it, the masks
// and targets from the layer, which itself does not move.
void LayerEditor::OffsetSettings(LayerSettings& settings, GPoint offset) const {
  const CLayer& layer = *GetLayer();
  const bool maskHeld =
      layer.HasLayerMask() && layer.IsLayerMaskTargeted() && !settings.IsLayerMaskLinked();
  const bool vectorHeld =
      layer.HasVectorMask() && layer.IsVectorMaskTargeted() && !settings.IsVectorMaskLinked();
  if (!maskHeld && !vectorHeld) settings.OffsetBy(offset);
  if (layer.HasLayerMask() && (layer.IsLayerMaskTargeted() || settings.IsLayerMaskLinked())) {
    settings.SetLayerMaskOffset(settings.GetLayerMaskOffset() + offset);
  }
  if (layer.HasVectorMask() && (layer.IsVectorMaskTargeted() || settings.IsVectorMaskLinked())) {
    settings.SetVectorMaskOffset(settings.GetVectorMaskOffset() + offset);
  }
}

void LayerEditor::BeginBoundsChange() {
  rememberedBounds_ = GetLayer()->GetShapeBounds(/*useLayer=*/true, /*aboveHalf=*/true);
  BoundsChangeBegun();
}

void LayerEditor::EndBoundsChange() {
  CLayer& layer = *GetLayer();
  const CLayerFX& effects = layer.GetEffects();
  const GRect now = layer.GetShapeBounds(/*useLayer=*/true, /*aboveHalf=*/true);
  // Effects laid out over the layer's bounds change even where no pixel did, so the area to redraw
  // is worked out from the old and new bounds together. Equal bounds need no redraw.
  if (effects.FollowsLayerBounds() && now != rememberedBounds_) {
    const GRect limit = layer.GetBounds() | layer.GetMaskedBounds();
    const GRect redraw = effects.GetAlignedEffectsRefreshArea(rememberedBounds_, now, limit);
    layer.Invalidate(redraw & limit, true, false, ChangeKind::kWholeLayer);
  }
  // Cleared only after the comparison, and before the hook, so that GetStableBounds gives the new
  // bounds from within it.
  rememberedBounds_ = GRect();
  BoundsChangeEnded();
}

// --- Transforms, cropping and filling

void LayerEditor::Transform(const PixelTransform& transform, int32_t interpolation, bool all,
                            LProgressScope& progress) {
  CLayer& layer = *GetLayer();
  const bool pixels = MovesPixels(all);
  // The same conditions as in MovesLayerMask; the two have to be changed together.
  const bool mask =
      layer.HasLayerMask() && (all || layer.IsLayerMaskTargeted() ||
                               (!layer.IsVectorMaskTargeted() && layer.IsLayerMaskLinked()));
  const bool vector = MovesVectorMask(all);
  if (pixels) {
    // The pixels take the first half of the progress if a mask follows, otherwise all of it.
    LProgressScope pixelProgress(&progress, mask ? 0.5 : 1.0);
    TransformPixels(transform, interpolation, pixelProgress);
    pixelProgress.SetProgress(1.0);
  }
  if (mask) {
    LProgressScope maskProgress(&progress, 1.0);
    // Marks the mask's old place before it changes; the call after SetLayerMask covers the new
    // one.
    layer.Invalidate(layer.GetLayerMaskBounds(), true, false, ChangeKind::kWholeLayer);
    // At its place in the document, whatever the mask's origin.
    TiledChannel channel = layer.GetLayerMaskTile();
    transform.TransformChannel(channel, interpolation, /*replicateEdges=*/false,
                               layer.GetLayerMaskDefaultColor(), maskProgress);
    layer.SetLayerMask(channel);
    layer.Invalidate(layer.GetBoundsWithEffects(), true, false, ChangeKind::kWholeLayer);
    maskProgress.SetProgress(1.0);
  }
  // A layer that belongs to no image keeps its path unchanged.
  if (vector && layer.GetImage() != nullptr) {
    GVPathRef path = layer.GetVectorMask();
    TransformPath(path, transform);
    layer.SetVectorMask(path);
  }
  layer.Invalidate(layer.GetBoundsWithEffects(), true, false, ChangeKind::kWholeLayer);
}

void LayerEditor::CropTo(const GRect& rect, LProgressScope& progress) {
  CLayer& layer = *GetLayer();
  if (layer.HasLayerMask()) {
    LProgressScope maskProgress(&progress, 0.5);
    const TiledChannel old = layer.GetLayerMaskTile();
    // The mask takes on exactly the given rectangle, and what the old one did not cover gets the
    // default color. A mask from 0 to 10 cropped to 5 to 15 keeps 5 to 10 and is filled from 10 to
    // 15.
    TiledChannel cropped(rect, layer.GetLayerMaskDefaultColor());
    const GRect common = old.GetBounds() & rect;
    cropped.CopyRect(old, common, common);
    layer.SetLayerMask(cropped);
  }
  {
    // Only what lies outside goes: a layer is not grown to the canvas, for effects are laid out
    // over the layer's own rectangle.
    LProgressScope pixelProgress(&progress, 1.0);
    SetPixelBounds(rect & layer.GetBounds(), pixelProgress);
  }
  progress.SetProgress(1.0);
}

// Blends a gray value into the layer mask, piece by piece, with the selection as coverage. A null
// opacity leaves the coverage unscaled, and a null progress reports nothing.
void LayerEditor::FillLayerMask(const GRect& rect, const TiledChannel& selection,
                                const SharedColor& color, BlendMode mode, const uint8_t* opacity,
                                LProgressScope* progress) {
  CLayer& layer = *GetLayer();
  // The fill never grows the mask: what lies outside its bounds is dropped.
  const GRect area = rect & layer.GetLayerMaskBounds();
  if (area.IsEmpty()) return;
  const uint8_t gray = color.GetGray8();
  // The size of the first piece sets the grid for the whole area.
  const GRect first = ScratchPieceOfRect(area);
  RectTileIterator pieces(area, first.Width(), first.Height());
  const int64_t count = pieces.CountTiles();
  int64_t done = 0;
  for (const GRect& piece : pieces) {
    StScratchMaskPlane mask(piece);
    selection.ReadIntoMask(mask);
    if (opacity) mask.ScaleBy(*opacity);
    // Where the selection covers nothing, the mask is neither read nor written.
    if (!mask.IsKnownConstant(0)) {
      StScratchMaskPlane plane(piece);
      layer.ReadLayerMask(plane);
      BlendValueByMode(piece, gray, mask.GetBaseKeepConstant(), mask.GetRowBytes(), 1,
                       plane.GetBase(), plane.GetRowBytes(), 1, mode);
      layer.PutLayerMaskTile(plane);
    }
    // Skipped pieces count as well, so the progress reaches 1. The count is not zero, since an
    // empty area has returned above.
    if (progress) progress->SetProgress(static_cast<double>(++done) / count);
  }
}

void LayerEditor::FillSelection(const GRect& rect, const TiledChannel& selection,
                                const SharedColor& color, uint8_t opacity) {
  const CLayer& layer = *GetLayer();
  if (layer.HasLayerMask() && layer.IsLayerMaskTargeted()) {
    return FillLayerMask(rect, selection, color, BlendMode::kNormal, nullptr, nullptr);
  }
  FillSelectionPixels(rect, selection, color, opacity);
}

void LayerEditor::FillSelectionWithProgress(const GRect& rect, const TiledChannel& selection,
                                            const SharedColor& color, BlendMode& mode,
                                            uint8_t opacity, bool preserveTransparency,
                                            LProgressScope& progress) {
  const CLayer& layer = *GetLayer();
  if (layer.HasLayerMask() && layer.IsLayerMaskTargeted()) {
    // Preserving transparency concerns only the pixels, so it is not passed on for the mask.
    return FillLayerMask(rect, selection, color, mode, &opacity, &progress);
  }
  FillSelectionPixelsWithProgress(rect, selection, color, mode, opacity, preserveTransparency,
                                  progress);
}

}  // namespace gvf::Teluvar
