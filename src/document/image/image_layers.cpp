// Finding a document's layers and changing its stack.

#include <algorithm>
#include <utility>

#include "document/composite/layer_reach.h"
#include "document/image/image.h"
#include "document/image/layer_filter.h"
#include "document/image/unique_id.h"
#include "document/layers/pixel_layer.h"

namespace gvf {
namespace {

[[noreturn]] void ThrowBadLayerPosition() {
  ThrowOperationFailed(
      "$$$/Err/Teluvar/CImage/BadLayerPosition=The layer at that position could not be found.");
}

template <class Test>
bool AnyLayer(const CImage& image, const Test& test) {
  return std::any_of(image.GetLayers().begin(), image.GetLayers().end(),
                     [&](const CLayer* layer) { return test(*layer); });
}

bool MatchesAllLayers(const CImage& image, const CLayerFilterProc& filter) {
  for (int32_t position = image.GetLayerCount() - 1; position >= 0; --position) {
    if (!filter.Matches(image.GetLayer(position), position)) return false;
  }
  return true;
}

// The replacement keeps the old ID, so that whoever refers to the layer by ID finds the new one.
// Drag group and blend mode are always taken over, the unify flags only where the replacement has
// none of its own.
void TakeOverIdentity(CLayer& layer, const CLayer& old) {
  layer.SetID(old.GetID());
  layer.CopyExtensions(old);
  layer.SetDragGroup(old.GetDragGroup());
  layer.SetBlendMode(old.GetBlendMode());
  if (layer.GetUnifyFlags() == 0) layer.SetUnifyFlags(old.GetUnifyFlags());
}

// What the replacement brings along wins: its name gives way only if it is tagged as a numbered
// one, and a mask is taken over only where it has none.
void TakeOverNameAndMasks(CLayer& layer, const CLayer& old) {
  if (layer.GetName().GetTag() == NameTag::kNumberedLayer) layer.SetName(old.GetName());
  if (old.HasLayerMask() && !layer.HasLayerMask()) {
    layer.SetLayerMaskDefaultColor(old.GetLayerMaskDefaultColor());
    layer.SetLayerMask(old.GetLayerMaskTile());
  }
  if (old.HasVectorMask() && !layer.HasVectorMask()) {
    layer.SetVectorMask(old.GetVectorMask());
    layer.SetVectorMaskInverted(old.IsVectorMaskInverted());
  }
}

}  // namespace

// --- Finding

CLayer* CImage::FindLayerAt(int32_t position) const {
  // Answers null for any position outside the stack, which lets callers ask for the neighbours of
  // the bottom and top layers without a check of their own.
  return position >= 0 && position < GetLayerCount() ? GetLayers()[position] : nullptr;
}

CLayer& CImage::GetLayer(int32_t position) const {
  CLayer* const layer = FindLayerAt(position);
  if (!layer) ThrowBadLayerPosition();
  return *layer;
}

CLayer& CImage::GetLayerByID(LayerID id) const {
  CLayer* const layer = FindLayerByID(id);
  if (!layer) {
    ThrowOperationFailed(
        "$$$/Err/Teluvar/CImage/BadLayerID=The layer with that ID could not be found.");
  }
  return *layer;
}

LayerID CImage::RequireKnownID(const CLayer& layer) const {
  // A layer object that is not itself in the stack is accepted if the stack has a layer with its
  // ID; otherwise the lookup by ID throws.
  return (GetLayerPosition(layer) != kNoPosition ? layer : GetLayerByID(layer.GetID())).GetID();
}

int32_t CImage::RequirePosition(const CLayer& layer) const {
  const int32_t position = GetLayerPosition(layer);
  if (position == kNoPosition) ThrowBadLayerPosition();
  return position;
}

int32_t CImage::GetLayerPositionByID(LayerID id) const {
  const CLayer* layer = FindLayerByID(id);
  return layer ? GetLayerPosition(*layer) : kNoPosition;
}

LayerID CImage::GetLayerIDAt(int32_t position) const {
  // A position above the stack gives kNoLayerID, but a negative one throws from GetLayer.
  return position >= GetLayerCount() ? kNoLayerID : GetLayer(position).GetID();
}

LayerID CImage::NewLayerID() const {
  // Free at the time of the call but not reserved: it is checked against the layers that the
  // document has now.
  LayerID id = GenerateUniqueID(idSeed_);
  while (HasLayerID(id)) id = GenerateUniqueID(idSeed_);
  return id;
}

// --- Questions about all layers

bool CImage::HasIndexedLayers() const {
  return AnyLayer(*this,
                  [](const CLayer& layer) { return layer.GetKind() == LayerKind::kIndexed; });
}

bool CImage::HasLayersOfKind5() const {
  return AnyLayer(*this, [](const CLayer& layer) { return layer.GetKind() == LayerKind::kText; });
}

bool CImage::HasKind6OrMaskedFillLayers() const {
  return AnyLayer(*this, [](const CLayer& layer) {
    return layer.GetKind() == LayerKind::kReserved6 ||
           (layer.GetKind() == LayerKind::kFill && layer.HasActiveVectorMask());
  });
}

bool CImage::AnyLayerHasVisibleEffects() const {
  return AnyLayer(*this, [](const CLayer& layer) { return layer.HasActiveEffects(); });
}

bool CImage::AnyLayerHasEffects() const {
  return AnyLayer(*this, [](const CLayer& layer) { return layer.GetEffects().HasAnyEffect(); });
}

bool CImage::AnyLayerHasEffectsPresent() const {
  return AnyLayer(*this, [](const CLayer& layer) { return layer.GetEffects().AnyEffectPresent(); });
}

// --- Adding and replacing

CLayer& CImage::AddLayer(std::unique_ptr<CLayer> layer, int32_t position, AddLayerOptions options) {
  // Checked before anything is touched, so a null layer leaves the stack as it was.
  if (!layer) ThrowOperationFailed("$$$/Err/Teluvar/CImage/AddLayerNil=The layer is invalid.");
  layer->SetImage(this);

  const bool onTop = position == kNoPosition;
  // Positions out of range are moved to the nearest end: with 3 layers, 7 becomes 3 and a negative
  // one other than kNoPosition becomes 0.
  position = onTop ? GetLayerCount() : std::clamp(position, 0, GetLayerCount());
  if (const CLayer* empty = options.replaceEmpty ? FindReplaceableLayerBelow(position) : nullptr) {
    // From here on this is a replacement: the extensions hear LayerReplaced instead of LayerAdded,
    // and the announce option is not consulted.
    return ReplaceLayerByID(empty->GetID(), std::move(layer), true);
  }

  // The reference is needed because the pointer is empty after the move; the object itself stays
  // where it is.
  CLayer& added = *layer;
  stack_.Insert(std::move(layer), position);
  // Has to follow the insertion, as the layer's own position decides whether it can be clipped. A
  // layer put on top has none above it and keeps its clipping flag as it came.
  if (!onTop) RelinkClipping(added, FindLayerAt(position - 1), FindLayerAt(position + 1), true);

  for (const auto& extension : extensions_) extension->LayerAdded(added, options.keepVisible);
  if (options.announce) BroadcastMessage(kLayerCountChanged);
  InvalidateAddedLayer(added);
  return added;
}

CLayer* CImage::FindReplaceableLayerBelow(int32_t position) const {
  CLayer* const below = FindLayerAt(position - 1);
  // The base of a clipping group is left alone even when it is empty, because the clipped layers
  // above depend on it.
  const bool isReplaceable = below && below->GetLayerType() == LayerType::kPixel &&
                             below->IsEmpty() && !IsClippingBase(*below);
  return isReplaceable ? below : nullptr;
}

void CImage::InvalidateAddedLayer(const CLayer& layer) {
  // A layer with empty bounds changes no pixels, which the two flags below report in opposite
  // senses.
  const GRect bounds = GetLayerCompositeBounds(layer, true);
  Invalidate({.rect = bounds,
              .layerID = layer.GetID(),
              .layerPosition = GetLayerPosition(layer),
              .pixelsChanged = !bounds.IsEmpty(),
              .onlyBlankLayersAdded = bounds.IsEmpty(),
              .kind = ChangeKind::kWholeLayer});
}

CLayer& CImage::ReplaceLayerByID(LayerID id, std::unique_ptr<CLayer> layer, bool carryOver) {
  // An unknown ID throws here, before the replacement or the stack has been changed.
  const CLayer& old = GetLayerByID(id);
  RequireNonNull(layer);
  CLayer& replacement = *layer;
  // The three differences are taken before the masks are carried over, so they compare the
  // replacement as it came with the old layer.
  const GPoint offsetChange = replacement.GetOffset() - old.GetOffset();
  const GPoint layerMaskChange = replacement.GetLayerMaskOffset() - old.GetLayerMaskOffset();
  const GPoint vectorMaskChange = replacement.GetVectorMaskOffset() - old.GetVectorMaskOffset();

  replacement.SetImage(this);
  TakeOverIdentity(replacement, old);
  if (carryOver) TakeOverNameAndMasks(replacement, old);
  // The last use of the old layer; all that is wanted from it has been read by now.
  stack_.Replace(GetLayerPosition(old), std::move(layer));

  for (const auto& extension : extensions_) {
    extension->LayerReplaced(replacement, offsetChange, layerMaskChange, vectorMaskChange);
  }
  // The extensions that the replacement took over hear of its pixels, as of any change.
  replacement.Invalidate(GetBounds(), true, false, ChangeKind::kWholeLayer);
  BroadcastMessage(kLayerReplaced, &id);
  return replacement;
}

// --- Removing

bool CImage::CanRemoveLayer(const CLayer& layer) const {
  if (layer.IsProtected(LockKind::kAll, true) || GetLayerCount() <= 1) return false;
  // Removing a group that is on top and reaches down to 0 would leave no layer at all, although
  // the count is above 1.
  const bool isEverything =
      layer.IsGroupLayer() && &layer == GetLayers().back() && GetGroupEndPosition(layer) == 0;
  return !isEverything;
}

std::unique_ptr<CLayer> CImage::RemoveLayer(CLayer& layer) {
  // Called for its check alone: a layer that is not in this stack throws.
  RequirePosition(layer);
  if (!CanRemoveLayer(layer)) {
    ThrowOperationFailed(
        "$$$/Err/Image/RemoveLayer/OnlyOneLayer=The last layer can^}t be deleted.");
  }
  // The background is whatever stands at 0 while the flag is set, so without this the next layer
  // up would become the background. The picture need not be kept for a layer that goes away.
  if (IsBackgroundLayer(layer)) SetHasBackground(false, false);
  for (const auto& extension : extensions_) extension->LayerRemoving(layer);
  // Needs the layer still in the stack, since the clipped layers are found by position. If they
  // stayed clipped, they would end up clipped to whatever lies below the removed base.
  HideAndReleaseClipped(layer);
  InvalidateLayer(layer.GetID(), GetBounds(), true, false, ChangeKind::kVisibility);

  std::unique_ptr<CLayer> removed = TakeLayer(layer);
  BroadcastMessage(kLayerCountChanged);
  return removed;
}

// Deletes the matching layers from from to to, both included, and leaves out except. An empty
// range does nothing, but a range beyond the stack throws first.
void CImage::DeleteLayerRange(int32_t from, int32_t to, const CLayer* except,
                              const CLayerFilterProc& filter) {
  if (from < 0 || to >= GetLayerCount()) ThrowBadLayerPosition();
  if (to < from) return;
  // An exception that is not in this stack spares nothing, so it must not switch off the test for
  // deleting all layers.
  const bool sparesOne = except && GetLayerPosition(*except) != kNoPosition;
  const bool coversAll = from == 0 && to == GetLayerCount() - 1;
  if (coversAll && !sparesOne && MatchesAllLayers(*this, filter)) {
    ThrowOperationFailed(
        "$$$/Err/Image/DeleteLayerRange/DeletingAllLayers=All the layers can^}t be deleted.");
  }

  const bool matchesEverything = filter.MatchesEverything();
  // Goes from the top down, so that a removal moves only layers already dealt with. In the range 2
  // to 5, taking out 5 leaves 2 to 4 in place, and the filter sees the positions from before the
  // deletion.
  for (int32_t position = to; position >= from; --position) {
    CLayer& layer = GetLayer(position);
    if (&layer == except || !(matchesEverything || filter.Matches(layer, position))) continue;
    HideAndReleaseClipped(layer);
    if (IsBackgroundLayer(layer)) SetHasBackground(false, false);
    for (const auto& extension : extensions_) extension->LayerRemoving(layer);
    // The returned pointer is dropped, so the layer is destroyed here and must not be used
    // afterwards.
    TakeLayer(layer);
  }
  // Sent once for the whole range, even if no layer matched; TakeLayer has already sent
  // kLayerRemoved for each one.
  BroadcastMessage(kLayerCountChanged);
}

// With onlyEnds the layers in between stay. The two ends are chosen by ID, which does not change
// as positions shift.
void CImage::DeleteLayers(int32_t from, int32_t to, bool onlyEnds) {
  if (!onlyEnds) return DeleteLayerRange(from, to, nullptr, CIncludeAll());
  LayerState ends;
  ends.Add(GetLayer(from).GetID());
  ends.Add(GetLayer(to).GetID());
  DeleteLayerRange(from, to, nullptr, CIncludeSelected(ends));
}

// Removes the group layer and its bounding divider, so the members move out to the level around
// the group. If those two are the only layers in the document, the deletion is refused as one of
// all layers.
void CImage::DissolveGroup(const CLayer& group) {
  const int32_t position = RequirePosition(group);
  const int32_t end = GetGroupEndPosition(group);
  // Without a bounding divider, the layer at the end is a member.
  DeleteLayers(GetLayer(end).IsBoundingDivider() ? end : position, position, true);
}

void CImage::HideAndReleaseClipped(CLayer& layer) {
  layer.SetVisible(false);
  if (IsClippingBase(layer)) UnclipGroupAbove(layer);
}

std::unique_ptr<CLayer> CImage::TakeLayer(CLayer& layer) {
  // Holding the pointer here keeps the layer alive for the notifications below, which run when it
  // is already out of the stack.
  std::unique_ptr<CLayer> taken = stack_.Take(RequirePosition(layer));
  layer.NotifyRemoved();
  for (const auto& extension : extensions_) extension->LayerRemoved(layer);
  LayerID id = layer.GetID();
  BroadcastMessage(kLayerRemoved, &id);
  return taken;
}

// --- Moving

void CImage::MoveLayer(CLayer& layer, int32_t position) {
  const int32_t present = RequirePosition(layer);
  // The target is a gap, counted before the move: the layer will stand below the one now at that
  // position. For a layer at 2, both 2 and 3 mean its present place, and the count of layers means
  // the top.
  const int32_t target = std::clamp(position, 0, GetLayerCount());
  if (target == present || target == present + 1) return;
  Require(!layer.IsSectionDivider() || layer.IsGroupLayer() || layer.IsBoundingDivider());
  // A group moves with everything down to its divider, any other layer as a run of one.
  const int32_t first = layer.IsSectionDivider() ? GetGroupEndPosition(layer) : present;
  // A group cannot be moved into itself.
  if (first <= target && target <= present) return;

  // The run takes the bottom layer along, so the flag is cleared while that layer is still at 0
  // and can keep its picture.
  if (first == 0 && HasBackground()) SetHasBackground(false);
  {
    const StStopBroadcasting silence(*this);
    if (!layer.IsSectionDivider() && IsClippingBase(layer)) {
      MoveClippingBase(layer, target);
    } else {
      // The neighbours are held as pointers from before the move, since the move shifts their
      // positions.
      const CLayer* below = FindLayerAt(target - 1);
      CLayer* above = FindLayerAt(target);
      stack_.MoveRun(first, present, target);
      // Nothing is kept of the old clipping: the layer ends up clipped only if it lands inside a
      // clipping group.
      RelinkClipping(layer, below, above, false);
    }
  }
  for (const auto& extension : extensions_) extension->LayersReordered();
  InvalidateRect(GetBounds(), true, false, ChangeKind::kLayerOrder);
  BroadcastMessage(kLayerOrderChanged);
}

// Within its own clipping group the base moves alone, and releases the layers that it passes.
void CImage::MoveClippingBase(CLayer& base, int32_t target) {
  const int32_t present = GetLayerPosition(base);
  const int32_t top = GetClippedRunTop(present);
  // Outside the group the base takes its clipped layers along. Target top + 1 is still inside: it
  // puts the base above all of them.
  if (target < present || target > top + 1) return stack_.MoveRun(present, top, target);
  // With the base at 3, clipped layers at 4 to 6 and target 5, the layer at 4 is released. The
  // base then lands at 4, the released layer at 3, and 5 and 6 stay clipped to the base.
  for (int32_t position = present; position < target; ++position) {
    GetLayer(position).SetClipped(false);
  }
  stack_.MoveRun(present, present, target);
}

// --- Visibility and background

void CImage::SetLayerVisible(int32_t position, bool visible, bool notify) {
  GetLayer(position).SetVisible(visible, notify);
}

// A layer shows only if it is switched on itself, the base it is clipped to is, and so is each
// group around it.
bool CImage::IsEffectivelyVisible(const CLayer& layer) const {
  if (!layer.IsVisible()) return false;
  if (layer.IsClipped()) {
    // Walks down to the first layer that is not clipped. This relies on the bottom layer never
    // being clipped, which CanClip refuses; below 0, GetLayer would throw.
    int32_t base = GetLayerPosition(layer);
    while (GetLayer(base).IsClipped()) --base;
    if (!GetLayer(base).IsVisible()) return false;
  }
  for (const CLayer* group = GetEnclosingGroup(layer); group; group = GetEnclosingGroup(*group)) {
    if (!group->IsVisible()) return false;
  }
  return true;
}

void CImage::SetHasBackground(bool hasBackground) { SetHasBackground(hasBackground, true); }

void CImage::SetHasBackground(bool hasBackground, bool keepsPicture) {
  Require(GetLayerCount() > 0);
  // Setting the present state again does nothing, so the bottom layer is not renamed a second
  // time.
  if (hasBackground == rep_.hasBackground) return;
  CLayer& bottom = GetLayer(0);
  // Only a pixel layer that stops being the background, and is to stay in the document, has its
  // surround kept; for other kinds of layer the cast gives null.
  auto* pixels =
      keepsPicture && !hasBackground ? dynamic_cast<Teluvar::PixelLayer*>(&bottom) : nullptr;
  if (pixels) {
    pixels->KeepSurroundOnLeavingBackground();
  }
  bottom.SetName(hasBackground ? DefaultBackgroundName() : DefaultLayerName(0));
  rep_.hasBackground = hasBackground;
  InvalidateLayer(bottom.GetID(), GetBounds(), true, false, ChangeKind::kBackground);
}

bool CImage::IsBackgroundLayer(const CLayer& layer) const {
  // Follows from flag and position alone; no layer carries a mark of its own. Code that takes the
  // layer at 0 away therefore has to clear the flag.
  return rep_.hasBackground && GetLayerPosition(layer) == 0;
}

}  // namespace gvf
