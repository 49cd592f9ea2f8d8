/*
 * Carries out the merges: the chosen layers are composited into tiles, the tiles become a new
 * pixel layer, and that layer replaces one of the merged ones or goes above a group that stays.
 * The composite comes before any replacement or deletion, since it reads the layers as they stand.
 * MergeDown and MergeClippingGroup work through StMergeBase, the linked, group and selected merges
 * meet in MergeLayersInto, and MergeVisible and Flatten take the document as it shows. References
 * to a replaced layer must not be used afterwards, so what is needed from it is read first.
 */
#include <memory>
#include <utility>

#include "document/animation/animation.h"
#include "document/composite/layer_compositor.h"
#include "document/extensions/layer_extra_data.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_visitors.h"
#include "editing/selection/layer_sets.h"
#include "foundation/progress/progress_scope.h"

namespace gvf::Teluvar {
namespace {

// Puts the matte behind a tile's pixels at full strength, so it fills just what they leave
// transparent. Only a reference is kept: the matte must outlive the processor.
class StMatteCompositeTile final : public ImageTileProcessor {
 public:
  explicit StMatteCompositeTile(const SharedColor& matte) : matte_(matte) {}

  bool Process(ImageTile& tile) override {
    StScratchMaskPlane everywhere(tile.GetBounds());
    everywhere.SetConstant(255);
    tile.BlendColor(matte_, everywhere, BlendMode::kBehind);
    return true;
  }

 private:
  const SharedColor& matte_;
};

// Of the chosen layers wherever they reach; without a filter, of the document as it shows.
ImageTileArray CompositeOf(CImage& image, const CLayerFilterProc* filter,
                           LProgressScope& progress) {
  ImageTileArray tiles(GRect(), image.GetColorSpace(), 255, 0, true);
  const CIncludeAll all;
  LayerCompositor(image.GetLayers())
      .CompositeWithVisibility(filter ? *filter : all, tiles, GRect(), filter != nullptr, progress);
  return tiles;
}

// Visible, normal and fully opaque.
std::unique_ptr<CLayer> NewLayerLike(const CLayer& model, const ImageTileArray& tiles, LayerID id) {
  return std::make_unique<PixelLayer>(model.GetImage(), tiles, model.GetName(), id);
}

// The position for AddLayer.
int32_t PositionAbove(const CImage& image, const CLayer& layer) {
  // In a document of five layers, a layer at 2 gives 3, while the top one at 4 gives kNoPosition
  // instead of 5.
  const int32_t position = image.GetLayerPosition(layer) + 1;
  return position < image.GetLayerCount() ? position : kNoPosition;
}

// `spared` stays even if the filter matches it. That matters because a merged layer often bears
// the ID of a layer that was merged, and would otherwise be deleted with the rest.
void DeleteAllBut(CImage& image, const CLayer& spared, const CLayerFilterProc& filter) {
  image.DeleteLayerRange(0, image.GetLayerCount() - 1, &spared, filter);
}

bool HasVisibleBackground(const CLayer& bottom) {
  return bottom.IsBackground() && bottom.IsVisible();
}

// A layer that lends its place to the merge of the layers above it. Its effects and clipping are
// set aside for the composite, and go to its successor; without one they go back to the layer.
class StMergeBase {
 public:
  explicit StMergeBase(CLayer& layer)
      : layer_(&layer),
        effects_(layer.GetEffects()),
        protection_(layer.GetProtection()),
        isClipped_(layer.IsClipped()) {
    // Left on, the effects would be drawn into the composite and then applied a second time by the
    // successor.
    layer.SetEffects(CLayerFX::Empty());
  }
  StMergeBase(const StMergeBase&) = delete;
  StMergeBase& operator=(const StMergeBase&) = delete;

  // Acts only if ReplaceBy has not taken the layer over. An exception must not leave a destructor,
  // least of all while another is under way, as that would end the program.
  ~StMergeBase() {
    try {
      if (layer_) HandBack(*layer_);
    } catch (...) {
      // The failure that brought us here is the one to report.
    }
  }

  // The successor also has the layer's ID, name, blend mode, link and extension state.
  CLayer& ReplaceBy(const ImageTileArray& tiles, bool keepsProtection) {
    // The successor is made while layer_ is still set, so a failure here lets the destructor
    // restore the old layer. After the exchange the destructor leaves it alone, and a second call
    // would find a null layer_.
    auto successor = NewLayerLike(*layer_, tiles, layer_->GetID());
    CLayer& replaced = *std::exchange(layer_, nullptr);
    CLayer& merged = replaced.GetImage()->ReplaceLayerByID(replaced.GetID(), std::move(successor));
    merged.SetProtection(keepsProtection ? protection_ : LayerProtection());
    HandBack(merged);
    return merged;
  }

 private:
  void HandBack(CLayer& layer) const {
    layer.SetClipped(isClipped_);
    layer.SetEffects(effects_);
  }

  CLayer* layer_;
  CLayerFX effects_;
  LayerProtection protection_;
  bool isClipped_;
};

// Two clipped layers are composited as if neither were, for their base is not among them.
ImageTileArray CompositeOfPair(CLayer& lower, CLayer& upper, LProgressScope& progress) {
  const bool wasClipped = upper.IsClipped();
  const CMatchLayers pair(lower, upper);
  try {
    // Only the upper layer's clipping is put back here, on success and on failure alike. The lower
    // layer's is left to the StMergeBase that recorded it, which must therefore exist before this
    // call.
    if (wasClipped && lower.IsClipped()) {
      lower.SetClipped(false);
      upper.SetClipped(false);
    }
    ImageTileArray tiles = CompositeOf(*lower.GetImage(), &pair, progress);
    upper.SetClipped(wasClipped);
    return tiles;
  } catch (...) {
    upper.SetClipped(wasClipped);
    throw;
  }
}

// For merges that ran while the document did not broadcast.
void AnnounceMerge(CImage& image, CLayer& merged, bool layersWereDeleted) {
  // Call this after the broadcasts are restored, or the messages go unheard.
  merged.Invalidate(merged.GetBoundsWithEffects(), true, true, ChangeKind::kWholeLayer);
  image.InvalidateRect(image.GetBounds(), true, true, ChangeKind::kAll);
  if (layersWereDeleted) image.BroadcastMessage(kLayerCountChanged);
}

// A mask that `from` lacks leaves `to` as it was.
void CopyMasks(const CLayer& from, CLayer& to) {
  if (from.HasLayerMask()) {
    to.SetLayerMaskChannel(from.GetLayerMaskChannel(), from.GetLayerMaskOrigin());
    to.SetLayerMaskDefaultColor(from.GetLayerMaskDefaultColor());
    to.SetLayerMaskOffset(from.GetLayerMaskOffset());
    to.SetLayerMaskLinked(from.IsLayerMaskLinked());
    to.SetLayerMaskEnabled(from.IsLayerMaskEnabled());
  }
  if (from.HasVectorMask()) {
    to.SetVectorMask(from.GetVectorMask());
    to.SetVectorMaskLinked(from.IsVectorMaskLinked());
    to.SetVectorMaskEnabled(from.IsVectorMaskEnabled());
    to.SetVectorMaskInverted(from.IsVectorMaskInverted());
  }
}

// All layers but those that do not show, and the dividers of the groups around those.
LayerIDSet LayersThatShow(const CImage& image) {
  // Starts from every ID and takes out each hidden layer, then climbs through its groups, taking
  // out each group and its end divider. If a group holds a visible A and a hidden B, only A stays
  // in the set; deleting by the set thus leaves the group standing around B.
  LayerIDSet ids;
  for (const CLayer* layer : image.GetLayers()) ids.insert(layer->GetID());
  for (const CLayer* layer : image.GetLayers()) {
    if (image.IsEffectivelyVisible(*layer)) continue;
    ids.erase(layer->GetID());
    // A group that has left the set took those around it along.
    for (const CLayer* group = image.GetEnclosingGroup(*layer);
         group && ids.erase(group->GetID()) > 0; group = image.GetEnclosingGroup(*group)) {
      ids.erase(image.GetLayerIDAt(image.GetGroupEndPosition(*group)));
    }
  }
  return ids;
}

// Searches from the bottom up. If there is nothing but dividers, the top one is returned; an empty
// document throws.
const CLayer& LowestLayerButDividers(const CImage& image) {
  if (image.GetLayerCount() == 0) ThrowNullPointer();
  for (const CLayer* layer : image.GetLayers()) {
    if (!layer->IsBoundingDivider()) return *layer;
  }
  return *image.GetLayers().back();
}

}  // namespace

void ImageEditor::MergeDown(LProgressScope& progress, bool deleteOthers) {
  const StActivateSelectedLayer activate(*this);
  CImage& image = GetImage();
  CLayer& upper = GetSingleSelectedLayer();
  const int32_t position = image.GetLayerPosition(upper);
  if (position == 0) {
    ThrowOperationFailed(
        "$$$/Err/CImage/NoMergeDownBottomLayer=Merge down can not be performed on the bottom "
        "layer.");
  }
  CLayer& lower = image.GetLayer(position - 1);
  // Read now because the replacement does away with `lower`. Its protection passes on only if it
  // was a pixel layer.
  const bool lowerHasPixels = lower.GetLayerType() == LayerType::kPixel;

  StStopBroadcasting silence(image);
  // Declared after `silence` and so destroyed before it: if the composite fails, the effects go
  // back while the document is still silent.
  StMergeBase base(lower);
  CLayer& merged = base.ReplaceBy(CompositeOfPair(lower, upper, progress), lowerHasPixels);
  if (deleteOthers) image.RemoveAndDeleteLayer(upper);
  SelectLayerID(merged.GetID(), true);
  silence.Restore();
  AnnounceMerge(image, merged, deleteOthers);
}

void ImageEditor::MergeClippingGroup(LProgressScope& progress, bool deleteOthers) {
  const StActivateSelectedLayer activate(*this);
  CImage& image = GetImage();
  CLayer& bottom = GetSingleSelectedLayer();
  if (!image.IsClippingBase(bottom)) return;
  const int32_t first = image.GetLayerPosition(bottom);
  // A clipping base has at least one clipped layer above it, so the search starts there. With the
  // base at 2 and clipped layers at 3 and 4, `last` becomes 4: 2 to 4 are composited and 3 to 4
  // deleted.
  int32_t last = first + 1;
  while (!image.IsTopOfClippingGroup(image.GetLayer(last))) ++last;

  StStopBroadcasting silence(image);
  StMergeBase base(bottom);
  const CInRange group(first, last);
  CLayer& merged = base.ReplaceBy(CompositeOf(image, &group, progress), true);
  if (deleteOthers) {
    merged.SetDragGroup(0);
    image.DeleteLayerRange(first + 1, last, nullptr, CIncludeAll());
  }
  silence.Restore();
  AnnounceMerge(image, merged, deleteOthers);
}

void ImageEditor::MergeLinked(LProgressScope& progress, bool deleteOthers) {
  MergeLinkedOrGroup(progress, deleteOthers, false);
}

void ImageEditor::MergeGroup(LProgressScope& progress, bool deleteOthers) {
  MergeLinkedOrGroup(progress, deleteOthers, true);
}

// Does nothing for a layer that has no links and is no group. `asGroup` decides both how the
// members are gathered and whether the target's blend mode, opacity and masks carry over.
void ImageEditor::MergeLinkedOrGroup(LProgressScope& progress, bool deleteOthers, bool asGroup) {
  const StActivateSelectedLayer activate(*this);
  CLayer& target = GetSingleSelectedLayer();
  if (!GetImage().HasLinkedLayers(target) && !target.IsGroupLayer()) return;
  CGetLayerID members;
  ForEachLinked(target, members, asGroup);
  MergeLayersInto(members.GetIDs(), target, deleteOthers, progress, asGroup);
}

void ImageEditor::MergeSelected(LProgressScope& progress, bool deleteOthers) {
  const StActivateSelectedLayer activate(*this);
  // A copy, because layerState_ is emptied before the merge while the members come from the
  // selection as it was.
  LayerState selected = layerState_;
  const LayerID topID = GetTopLayerID(selected, GetImage());
  CLayer& target = RequireLayer(GetImage(), topID);
  CGetLayerID members;
  ForEachLayerIn(GetImage(), selected, members, false);

  // Or each deleted layer would be announced as a change of the selection.
  LayerState before = std::exchange(layerState_, {});
  try {
    MergeLayersInto(members.GetIDs(), target, deleteOthers, progress, false);
  } catch (...) {
    layerState_ = std::move(before);
    throw;
  }
  // This ID exists either way: the merged layer has taken it over, or the target was a group that
  // stays and keeps it.
  SelectLayerID(topID, true);
}

void ImageEditor::MergeLayersInto(const LayerIDSet& ids, CLayer& target, bool deleteOthers,
                                  LProgressScope& progress, bool keepAttributes) {
  const StActivateSelectedLayer activate(*this);
  CImage& image = GetImage();
  // Replacing a group layer whose members remain would leave them without their group, so the
  // merged layer gets a new ID and goes above it.
  const bool keepsTarget = target.IsGroupLayer() && !deleteOthers;
  const CLayerIDInSet members(ids, keepAttributes);
  const ImageTileArray tiles = CompositeOf(image, &members, progress);

  auto layer = NewLayerLike(target, tiles, keepsTarget ? image.NewLayerID() : target.GetID());
  if (!deleteOthers) layer->SetDragGroup(target.GetDragGroup());
  layer->SetProtection(target.GetProtection());
  if (keepAttributes) {
    layer->SetBlendMode(target.GetBlendMode());
    layer->SetOpacity(target.GetOpacity());
    CopyMasks(target, *layer);
  }
  if (keepsTarget) {
    image.AddLayer(std::move(layer), PositionAbove(image, target));
    return;
  }
  // Replacement passes the old layer's blend mode to the new one. The wanted mode is noted first
  // and set again, so a normal merged layer does not take on the target's mode.
  const BlendMode mode = layer->GetBlendMode();
  CLayer& merged = image.ReplaceLayerByID(target.GetID(), std::move(layer));
  merged.SetBlendMode(mode);
  if (deleteOthers) DeleteAllBut(image, merged, members);
}

void ImageEditor::MergeVisible(LProgressScope& progress, bool deleteOthers) {
  const StActivateSelectedLayer activate(*this);
  CImage& image = GetImage();
  const CLayer& target = GetSingleSelectedLayer();
  // A divider is not replaced: the merged layer is added above it under a new ID. That keeps
  // `target` valid for DissolveGroup further down.
  const bool isGroup = target.IsSectionDivider();
  const LayerID id = isGroup ? image.NewLayerID() : target.GetID();
  const int32_t link = target.GetDragGroup();
  const bool wasClipped = target.IsClipped();
  const bool hadBackground = HasVisibleBackground(image.GetLayer(0));

  StImageBatch batch(image);
  auto layer = NewLayerLike(target, CompositeOf(image, nullptr, progress), id);
  CLayer& merged = isGroup ? image.AddLayer(std::move(layer), PositionAbove(image, target))
                           : image.ReplaceLayerByID(id, std::move(layer));
  merged.SetDragGroup(deleteOthers ? 0 : link);
  image.SetLayerClipped(merged, wasClipped && !deleteOthers);
  merged.SetBlendMode(BlendMode::kNormal);

  if (deleteOthers) {
    const LayerIDSet shown = LayersThatShow(image);
    DeleteAllBut(image, merged, CLayerIDInSet(shown));
    // Hidden layers survive and may now lie beneath the merged one. With a background at 0, a
    // hidden layer at 1 and the target at 2, the hidden layer drops to 0 and no background is
    // made.
    if (hadBackground && image.GetLayerPosition(merged) == 0) image.SetHasBackground(true);
  } else if (isGroup) {
    image.DissolveGroup(target);
  }
  if (!isGroup) image.NotifyLayerMerged(id);
  batch.End();
}

void ImageEditor::Flatten(LProgressScope& progress, const SharedColor* matte) {
  const StActivateSelectedLayer activate(*this);
  CImage& image = GetImage();
  const CLayer& bottom = LowestLayerButDividers(image);
  const bool hadBackground = HasVisibleBackground(bottom);

  StStopBroadcasting silence(image);
  ImageTileArray tiles = CompositeOf(image, nullptr, progress);
  if (matte && !hadBackground) {
    StMatteCompositeTile paintMatte(*matte);
    // The caller's progress does not count the matte pass.
    LProgressScope unwatched;
    tiles.ProcessTiles(tiles.GetBounds(), paintMatte, unwatched);
  }

  CLayer& merged =
      image.ReplaceLayerByID(bottom.GetID(), NewLayerLike(bottom, tiles, bottom.GetID()));
  // The bottom layer may have been hidden or translucent, but the composite already shows the
  // final look, so nothing of that may act on it again.
  merged.SetVisible(true);
  merged.SetOpacity(255);
  merged.SetBlendMode(BlendMode::kNormal);
  // Or the selection would be rebuilt for each selected layer that goes.
  layerState_ = {};
  DeleteAllBut(image, merged, CIncludeAll());
  // The merged layer may have inherited the background state from a hidden background. It is
  // cleared first and set anew only for a formerly visible background or a matte; otherwise the
  // result is an ordinary layer.
  if (merged.IsBackground()) image.SetHasBackground(false);
  if (hadBackground || matte) image.SetHasBackground(true);
  SelectBottomLayer();

  silence.Restore();
  GetAnimation(image).ResetFrames();
  image.InvalidateRect(image.GetBounds(), false, false, ChangeKind::kAll);
  image.BroadcastMessage(kLayerCountChanged);
}

}  // namespace gvf::Teluvar
