/*
 * Ties a layer to the slice that follows it, in two stages. Layer events first put the slice IDs
 * concerned into the web data's changed set, climbing through the enclosing groups; a refit then
 * works out the bounds from the layer's content over all frames of the normal and rollover states
 * and stores them in the list. Whether a group around a layer has a slice is remembered on each
 * extension and checked against two generation counters, so whatever alters a slice ID has to go
 * through SetSliceID.
 */
#include "web/slices/layer_slice.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "document/image/layer_stack.h"
#include "document/layers/layer.h"
#include "foundation/errors/exceptions.h"
#include "web/data/image_doc_data.h"
#include "web/slices/slice_list.h"

namespace gvf {
namespace {

// The content bounds that a frame gives a layer for its slice.
constexpr uint32_t kSliceContentBounds = kBoundsEverything;
// The frame set of a page's normal state.
constexpr int32_t kNormalStateFrameSet = 0;

// Changes whenever a layer's slice, or the extension that holds it, comes or goes.
std::atomic<uint64_t> sliceGeneration = 1;

// Counting starts at 1, so a fresh extension, whose remembered generation is 0, does not take its
// default answer for a known one.
void NoteSliceChange() { sliceGeneration.fetch_add(1, std::memory_order_relaxed); }

std::atomic<uint64_t> climbSteps = 0;

}  // namespace

// A new extension can extend a climb that used to end at a group without one, so creation outdates
// the remembered answers too.
CLayerSlice::CLayerSlice(CLayer& layer) : LayerExtension(layer) { NoteSliceChange(); }

CLayerSlice::~CLayerSlice() { NoteSliceChange(); }

void CLayerSlice::SetSliceID(int32_t id) {
  // Setting the same ID again keeps every remembered answer valid.
  if (id == sliceID_) return;
  sliceID_ = id;
  NoteSliceChange();
}

CLayerSlice* CLayerSlice::Find(const CLayer& layer) { return FindExtension<CLayerSlice>(layer); }

CLayerSlice& CLayerSlice::Get(const CLayer& layer) { return GetExtension<CLayerSlice>(layer); }

std::unique_ptr<Teluvar::LayerExtension> CLayerSlice::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

void CLayerSlice::CopyFrom(const LayerExtension& other) {
  // Only the ID is copied. The remembered answer belongs to the other layer's place among its
  // groups and is worked out afresh here.
  SetSliceID(ExtensionCast<CLayerSlice>(other).sliceID_);
}

void CLayerSlice::PixelsChanged(bool pixelsChanged) {
  if (pixelsChanged && HasOwnOrGroupSlice()) MarkChanged();
}

void CLayerSlice::SettingsChanged(const LayerSettings&, const LayerSettings&) {
  if (HasOwnOrGroupSlice()) MarkChanged();
}

void CLayerSlice::LayerRemoved() {
  // A layer with no slice of its own still passes when a group around it has one; the list is then
  // set again without a removal.
  if (!HasOwnOrGroupSlice()) return;
  CImageDocData* webData = GetWebData();
  if (!webData) return;
  SliceList list = webData->GetSliceList();
  // The ID may name a slice that has already left the list, so it is looked up before the removal.
  if (HasSlice() && list.Contains(sliceID_)) list.RemoveSlice(sliceID_, true);
  webData->SetSliceList(list, true);
}

CImageDocData* CLayerSlice::GetWebData() const {
  const CLayer* layer = GetLayer();
  if (!layer || !layer->GetImage()) return nullptr;
  return CImageDocData::FindByDocument(layer->GetImage());
}

CLayerSlice* CLayerSlice::GetEnclosingGroupSlice() const {
  const CLayer* layer = GetLayer();
  if (!layer || !layer->GetImage()) return nullptr;
  const CLayer* group = layer->GetImage()->GetEnclosingGroup(*layer);
  return group ? Find(*group) : nullptr;
}

// Example: a layer lies in group A, inside B, inside C, and only C has a slice. The first call on
// A climbs A, B and C and stores true on all three. Until a generation changes, a call on A or B
// ends after one step.
bool CLayerSlice::HierarchyHasSlice() const {
  // Both counters are needed: one tells of changes to the groups, the other of slices that come or
  // go while the groups stay the same.
  const Generation now{LayerStack::GroupsGeneration(),
                       sliceGeneration.load(std::memory_order_relaxed)};
  // Climbs to the first that has a slice or knows its answer; those passed on the way share it.
  std::vector<const CLayerSlice*> passed;
  bool found = false;
  for (const CLayerSlice* extension = this; extension;
       extension = extension->GetEnclosingGroupSlice()) {
    climbSteps.fetch_add(1, std::memory_order_relaxed);
    if (extension->knownAt_ == now) {
      found = extension->hierarchyHasSlice_;
      break;
    }
    passed.push_back(extension);
    if (extension->HasSlice()) {
      found = true;
      break;
    }
  }
  // Those passed before the last had no slice of their own, so the answer found at the end of the
  // climb holds for each. A negative answer is stored as well.
  for (const CLayerSlice* extension : passed) {
    extension->knownAt_ = now;
    extension->hierarchyHasSlice_ = found;
  }
  return found;
}

uint64_t CLayerSlice::CountClimbSteps() { return climbSteps.load(std::memory_order_relaxed); }

bool CLayerSlice::HasOwnOrGroupSlice() const {
  if (HasSlice()) return true;
  const CLayerSlice* group = GetEnclosingGroupSlice();
  return group && group->HierarchyHasSlice();
}

void CLayerSlice::MarkChanged() {
  for (CLayerSlice* extension = this; extension; extension = extension->GetEnclosingGroupSlice()) {
    CImageDocData* webData = extension->GetWebData();
    if (!webData) return;
    // The starting layer may have no slice itself and be here for its group's sake, so it is
    // skipped rather than ending the climb.
    if (extension->HasSlice()) {
      webData->GetChangedLayerIDSets().AddSlice(extension->sliceID_);
    }
    CLayerSlice* group = extension->GetEnclosingGroupSlice();
    if (!group || !group->HasSlice()) return;
  }
}

// --- The refit

void RefitLayerSlice(CImageDocData& webData, SliceList& list, int32_t sliceID) {
  const Slice* found = list.FindSlice(sliceID);
  if (!found) return;
  const CImage& document = webData.GetDocImage();
  const int32_t layerID = found->GetAssociatedLayer();
  if (layerID < 0) return;
  CLayer* layer = document.FindLayerByID(static_cast<LayerID>(layerID));
  if (!layer) return;
  // An edit grows the stored pixels of the layer it works on to cover the document; the slice
  // follows the pixels, as the layer is stored. The web data's copy of the document is its own.
  if (layer->HasPixels() && !layer->IsEmpty()) layer->TrimToContent();
  // Work goes on in a copy, so the list keeps its old slice until the new bounds are known to
  // differ.
  Slice copy = *found;
  copy.MakeUnique();
  // Unchanged bounds end the refit here, leaving both the list and any table around the slice
  // untouched.
  if (!ComputeLayerSliceBounds(webData, copy, *layer)) return;
  list.ReplaceSlice(copy);
  GrowEnclosingTableSlice(copy, list);
}

bool ComputeLayerSliceBounds(CImageDocData& webData, Slice& slice, const CLayer& layer) {
  // Pixels are the same in every frame: a layer whose pixels are all transparent shows nothing.
  const bool transparent = layer.HasPixels() && layer.IsEmpty();
  GRect bounds = transparent ? GRect() : LayerBoundsOverRollovers(webData, slice.GetID(), layer);
  // Outsets apply only to real content. Four outsets of 5 around an empty rectangle at the origin
  // would make one from -5 to 5, and the clip would leave a 5 by 5 slice in the corner.
  if (!bounds.IsEmpty()) {
    bounds = GRect(bounds.left - slice.GetLeftOutset(), bounds.top - slice.GetTopOutset(),
                   bounds.right + slice.GetRightOutset(), bounds.bottom + slice.GetBottomOutset());
  }
  // A layer beyond the canvas, or at its edge, leaves the empty rectangle, not an inverted one or
  // a line.
  bounds = bounds.Intersect(webData.GetDocImage().GetBounds());
  if (bounds.IsEmpty()) bounds = GRect();
  const GRect& current = slice.GetBounds();
  // False here lets the caller skip replacing the slice.
  if (bounds.left == current.left && bounds.top == current.top && bounds.right == current.right &&
      bounds.bottom == current.bottom) {
    return false;
  }
  slice.SetBounds(bounds);
  return true;
}

GRect LayerBoundsOverRollovers(CImageDocData& webData, int32_t sliceID, const CLayer& layer) {
  const Teluvar::Animation& animation = webData.GetAnimation();
  const Rollover rollover =
      webData.HasSliceRollover(sliceID) ? webData.GetSliceRollover(sliceID) : Rollover();
  // The normal state counts with or without a rollover. A rollover state that uses the same frame
  // set adds nothing new to the union.
  GRect bounds = LayerBoundsOverFrames(animation, kNormalStateFrameSet, layer);
  for (int32_t i = 0; i < rollover.GetStateCount(); ++i) {
    bounds.UnionWith(LayerBoundsOverFrames(animation, rollover.GetFrameSetAt(i), layer));
  }
  return bounds;
}

GRect LayerBoundsOverFrames(const Teluvar::Animation& animation, int32_t frameSet,
                            const CLayer& layer) {
  GRect bounds;
  // A frame set that the animation lacks counts as having no frames and gives the default
  // rectangle.
  const int32_t count = animation.HasFrameSet(frameSet) ? animation.GetFrameCount(frameSet) : 0;
  for (int32_t position = 0; position < count; ++position) {
    const GRect frameBounds =
        animation.GetLayerContentBoundsInFrame(layer, kSliceContentBounds, position, frameSet);
    // The first frame replaces the starting rectangle instead of joining it, so that one never
    // enters the union. A layer that spans 10 to 30 in one frame and 50 to 70 in the next gives 10
    // to 70.
    bounds = position == 0 ? frameBounds : bounds.GetUnionWith(frameBounds);
  }
  return bounds;
}

void GrowEnclosingTableSlice(const Slice& slice, SliceList& list) {
  const int32_t ownerID = list.GetOwnerListID(slice.GetID());
  // A slice that lies directly in this list, or whose owner is not found, has no table to widen.
  if (ownerID < 0 || ownerID == list.GetListID()) return;
  const SliceList nested = list.GetNestedListOf(ownerID);
  const GRect united = slice.GetBounds().GetUnionWith(nested.GetBounds());
  const Slice* owner = list.FindSlice(ownerID);
  if (!owner) ThrowNullPointer();
  // The found pointer leads into the list about to be edited, so the new bounds go on a copy.
  Slice grown = *owner;
  grown.MakeUnique();
  grown.SetBounds(united);
  list.ReplaceSlice(grown);
}

}  // namespace gvf
