// The three ways in which layers belong together: groups, clipping groups and links.

#include <algorithm>
#include <bitset>

#include "document/image/image.h"
#include "document/layers/section_divider_layer.h"

namespace gvf {
namespace {

// Highest drag group number that is handed out. Numbers start at 1, because 0 marks a layer that
// is not linked.
constexpr int32_t kMaxDragGroup = 9999;

// The cast gives null for a layer that is no section divider, which then counts as not flagged.
bool HasGroupFlag(const CLayer& group) {
  const auto* divider = dynamic_cast<const Teluvar::SectionDividerLayer*>(&group);
  return divider && divider->GetGroupFlag();
}

// The other layers that have the layer's drag group.
LayerList PartnersOf(const CLayer& layer, const CImage& image) {
  LayerList partners;
  if (layer.GetDragGroup() == 0) return partners;
  for (CLayer* other : image.GetLayers()) {
    if (other != &layer && image.AreLayersLinked(layer, *other)) partners.push_back(other);
  }
  return partners;
}

}  // namespace

// --- Groups

CLayer* CImage::GetEnclosingGroup(const CLayer& layer) const {
  // Null means either that the layer stands at the top level or that it is not in the stack; a
  // caller that must tell these apart has to ask for the position itself.
  const int32_t position = GetLayerPosition(layer);
  return position == kNoPosition ? nullptr : stack_.EnclosingGroupAt(position);
}

int32_t CImage::CountEnclosingGroups(const CLayer& layer) const {
  const int32_t position = GetLayerPosition(layer);
  return position == kNoPosition ? 0 : stack_.DepthAt(position);
}

CLayer* CImage::GetOutermostFlaggedGroup(const CLayer& layer) const {
  CLayer* flagged = nullptr;
  // Climbs from the innermost group outwards and stops at the first one without the flag. With
  // flagged, flagged, plain, flagged from the inside out, the second is returned and the fourth is
  // never reached.
  for (CLayer* group = GetEnclosingGroup(layer); group && HasGroupFlag(*group);
       group = GetEnclosingGroup(*group)) {
    flagged = group;
  }
  return flagged;
}

// A group layer stands above its members and its bounding divider below them, so the end of a
// group is its lowest position. With the divider at 2, members at 3 and 4 and the group layer at
// 5, asking for the group gives 2.
int32_t CImage::GetGroupEndPosition(const CLayer& group) const {
  const int32_t start = RequirePosition(group);
  if (group.IsBoundingDivider()) return start;
  if (group.IsGroupLayer()) return std::max(stack_.BoundingDividerOf(start), 0);

  // For any other layer it is the end of the level on which that stands.
  int32_t depth = 0;
  // Going down, a group layer opens a nested group and its divider closes it again; the divider
  // met at depth 0 is the one of the layer's own level. With dividers at 0 and 1, a layer at 2,
  // the inner group at 3 and the start at 4, depth goes to 1 at 3, back to 0 at 1, and 0 is
  // returned.
  for (int32_t position = start - 1; position >= 0; --position) {
    const CLayer& layer = GetLayer(position);
    if (layer.IsGroupLayer()) ++depth;
    if (layer.IsBoundingDivider() && depth-- == 0) return position;
  }
  return 0;
}

bool CImage::CanNestDeeper(int32_t position, int32_t extraLevels) const {
  const int32_t depth = position < 0 ? 0 : CountEnclosingGroups(GetLayer(position));
  // Comparing with the levels still free, instead of adding extraLevels to the depth, keeps a very
  // large request from overflowing. A negative position counts as depth 0.
  return extraLevels <= kMaxGroupDepth - depth;
}

bool CImage::IsLowestGroupMember(const CLayer& layer) const {
  const CLayer* group = GetEnclosingGroup(layer);
  return group && GetGroupEndPosition(*group) + 1 == GetLayerPosition(layer);
}

bool CImage::IsGroupEmpty(const CLayer& group) const {
  // What lies directly below a group layer is its topmost member, or its own divider if there is
  // none; the divider of a nested group cannot be there, as the nested group layer would come
  // first.
  const CLayer* below = FindLayerAt(RequirePosition(group) - 1);
  return !below || below->IsBoundingDivider();
}

bool CImage::IsAtStackBottom(const CLayer& layer) const {
  const int32_t position = RequirePosition(layer);
  if (position == 0) return true;
  // A group that reaches down to 0 counts as the bottom when it is empty, with its divider at 0
  // and itself at 1, or when it is closed. For an open group with members, the member at 1 is the
  // bottom one instead, which the last line finds.
  if (layer.IsGroupLayer() && GetGroupEndPosition(layer) == 0) {
    return position == 1 || layer.GetSectionType() == SectionType::kClosedGroup;
  }
  return position == 1 && IsLowestGroupMember(layer);
}

int32_t CImage::CountTopLevelLayers(int32_t from, int32_t to) const {
  int32_t count = 0;
  for (int32_t position = to; position >= from; --position) {
    const CLayer& layer = GetLayer(position);
    // Jumps to the group's lowest position, so that the group counts once with all it contains.
    // With a divider at 1, a member at 2, its group at 3 and a layer at 4, the range 1 to 4 gives
    // 2. A range with to below from gives 0.
    if (layer.IsGroupLayer()) position = GetGroupEndPosition(layer);
    ++count;
  }
  return count;
}

CLayer& CImage::GetTopLevelLayer(int32_t from, int32_t to, int32_t index) const {
  Require(index >= 0);
  for (int32_t position = from;; ++position) {
    Require(position <= to);
    CLayer* item = &GetLayer(position);
    // Going up, a group is met at its divider first, so the walk jumps to the group layer and
    // passes the members. Index 0 is the lowest item. An index past the last item, or a group that
    // reaches beyond the range, fails a Require.
    if (CLayer* group = item->IsBoundingDivider() ? GetEnclosingGroup(*item) : nullptr) {
      item = group;
      position = GetLayerPosition(*group);
      Require(position <= to);
    }
    if (index-- == 0) return *item;
  }
}

CLayer& CImage::GetTopLevelLayerOfDocument(int32_t index) const {
  return GetTopLevelLayer(0, GetLayerCount() - 1, index);
}

LayerID CImage::GetTopLevelLayerIDOfDocument(int32_t index) const {
  return GetTopLevelLayerOfDocument(index).GetID();
}

int32_t CImage::GetGroupChildCount(const CLayer& group) const {
  // The range leaves out the divider below and the group layer above, so an empty group gives 0.
  return CountTopLevelLayers(GetGroupEndPosition(group) + 1, GetLayerPosition(group) - 1);
}

CLayer& CImage::GetGroupChild(const CLayer& group, int32_t index) const {
  return GetTopLevelLayer(GetGroupEndPosition(group) + 1, GetLayerPosition(group) - 1, index);
}

LayerID CImage::GetGroupChildID(const CLayer& group, int32_t index) const {
  return GetGroupChild(group, index).GetID();
}

int32_t CImage::GetGroupChildPosition(const CLayer& group, int32_t index) const {
  return GetLayerPosition(GetGroupChild(group, index));
}

// --- Clipping

bool CImage::HasClippedLayerAbove(const CLayer& layer) const {
  const int32_t position = GetLayerPosition(layer);
  const CLayer* above = position == kNoPosition ? nullptr : FindLayerAt(position + 1);
  return above && above->IsClipped();
}

// The last of the clipped layers that follow `position` without a gap; itself if none does.
int32_t CImage::GetClippedRunTop(int32_t position) const {
  while (HasClippedLayerAbove(GetLayer(position))) ++position;
  return position;
}

bool CImage::IsInClippingGroup(const CLayer& layer) const {
  return layer.IsClipped() || HasClippedLayerAbove(layer);
}

bool CImage::IsClippingBase(const CLayer& layer) const {
  return !layer.IsClipped() && HasClippedLayerAbove(layer);
}

bool CImage::IsTopOfClippingGroup(const CLayer& layer) const {
  return layer.IsClipped() && !HasClippedLayerAbove(layer);
}

bool CImage::AreInSameClippingGroup(const CLayer& a, const CLayer& b) const {
  if (!IsInClippingGroup(a) || !IsInClippingGroup(b)) return false;
  // The overload of minmax for a list returns values; the one for two references would leave both
  // names referring to temporaries that are gone.
  const auto [lower, higher] = std::minmax({RequirePosition(a), RequirePosition(b)});
  // Both belong together only if the clipped run from the lower one reaches the higher. From 2,
  // with 3 clipped and 4 the base of the next group, the run ends at 3, so 2 and 4 are apart.
  return GetClippedRunTop(lower) >= higher;
}

bool CImage::CanClip(const CLayer& layer) const {
  // The bottom layer has nothing below to clip to, and section dividers can neither be clipped nor
  // serve as a base.
  const CLayer* below = FindLayerAt(GetLayerPosition(layer) - 1);
  return below && !below->IsSectionDivider() && !layer.IsSectionDivider();
}

void CImage::ClipIfAllowed(CLayer& layer) {
  if (CanClip(layer)) layer.SetClipped(true);
}

void CImage::UnclipGroupAbove(CLayer& layer) {
  const int32_t first = RequirePosition(layer);
  // Found before the loop, because the run is recognized by the very flags that the loop clears.
  // The layer passed in is released as well, if it is clipped.
  const int32_t last = GetClippedRunTop(first);
  for (int32_t position = first; position <= last; ++position) GetLayer(position).SetClipped(false);
}

// For a layer that has just been put between the other two, either of which may be null.
void CImage::RelinkClipping(CLayer& layer, const CLayer* below, CLayer* above, bool keep) {
  const bool canClip = CanClip(layer);
  // A clipped layer above means that the new place is inside a clipping group. The layer joins it
  // if it can; a section divider cannot, and cuts the clipped layers above off from their base, so
  // they are released.
  if (below && above && above->IsClipped()) {
    layer.SetClipped(canClip);
    if (!canClip) UnclipGroupAbove(*above);
  } else if (!keep || !canClip) {
    layer.SetClipped(false);
  }
}

// --- Links

bool CImage::HasLinkedLayers(const CLayer& layer) const {
  return !PartnersOf(layer, *this).empty();
}

bool CImage::AreLayersLinked(const CLayer& a, const CLayer& b) const {
  return a.GetDragGroup() != 0 && a.GetDragGroup() == b.GetDragGroup();
}

int32_t CImage::FindFreeDragGroup() const {
  // One bit more than the maximum, so that the number itself serves as index; bit 0 stays unused.
  std::bitset<kMaxDragGroup + 1> isUsed;
  for (const CLayer* layer : GetLayers()) {
    const int32_t group = layer->GetDragGroup();
    if (group > 0 && group <= kMaxDragGroup) isUsed.set(group);
  }
  // Takes the lowest free number: with 1, 2 and 4 in use it gives 3. If all are taken the result
  // is 0, the value for not linked.
  for (int32_t group = 1; group <= kMaxDragGroup; ++group) {
    if (!isUsed[group]) return group;
  }
  return 0;
}

void CImage::LinkLayers(CLayer& layer, CLayer& to) {
  // Must come first, as the other layer copies this number.
  if (to.GetDragGroup() == 0) to.SetDragGroup(FindFreeDragGroup());
  layer.SetDragGroup(to.GetDragGroup());
}

void CImage::UnlinkLayer(CLayer& layer) {
  // Collected before the number is cleared, since a layer with drag group 0 has no partners. Of
  // two linked layers the one left behind is cleared too, because a link needs two; of three, the
  // other two stay linked.
  const LayerList partners = PartnersOf(layer, *this);
  layer.SetDragGroup(0);
  if (partners.size() == 1) partners.front()->SetDragGroup(0);
}

}  // namespace gvf
