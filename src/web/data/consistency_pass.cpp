/*
 * Brings the selections, rollovers, layer slice extensions, per-group settings and hot spot of one
 * document back into step with its slice list. Everything is read from and written to the web data
 * passed in; the only other state is a flag that keeps SyncLayerSlices from running inside itself.
 * The full pass goes through its steps in a fixed order, because the layer sync can take slices
 * out of the list and the later steps must work from what is left. Most clean-up functions gather
 * or copy first and change afterwards, since they alter the containers that they would otherwise
 * be walking.
 */
#include "web/data/consistency_pass.h"

#include <map>
#include <set>
#include <vector>

#include "document/animation/animation.h"
#include "format/resources/resolution_info.h"
#include "foundation/scoped_value.h"
#include "foundation/text/system_text.h"
#include "platform/locale.h"
#include "streams/write_stream.h"
#include "web/data/image_doc_data.h"
#include "web/slices/layer_slice.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

// The entry of the optimisation settings that new groups copy.
constexpr int32_t kDefaultGroupID = 0;

// Set while SyncLayerSlices runs, so that the pass it starts skips it.
bool syncingLayerSlices = false;

// Goes by the selected IDs and looks each one up in the list, so an ID that the list lacks counts
// for no kind.
template <class Test>
int32_t CountSelected(const CImageDocData& webData, int32_t limit, Test test) {
  int32_t count = 0;
  for (int32_t id : webData.GetSliceSelection()) {
    const Slice* slice = webData.GetSliceList().FindSlice(id);
    if (slice && test(*slice)) ++count;
    // Checked after the count went up: with limit 2 and five matching slices the loop stops at the
    // second and the result is 2. Callers that only ask whether there is one can pass 1.
    if (limit != 0 && count >= limit) break;
  }
  return count;
}

}  // namespace

// The selection and the orphan rollovers come first. SyncLayerSlices then stores a list that may
// have fewer slices, so the group settings and the index below it have to be made afterwards; an
// index taken earlier could still name slices that the sync removed.
void MakeImageDocDataConsistent(CImageDocData& webData) {
  ValidateSliceSelection(webData);
  RemoveOrphanSliceRollovers(webData);
  SyncLayerSlices(webData);
  SetOptimizationSettingsForDocument(
      webData, MakeGroupOptimizationSettings(webData, webData.GetOptimizationSettings()));
  // The list stays as it is from here on; the handle keeps the slices that the index points to.
  const SliceList list = webData.GetSliceList();
  // One index serves both prunings, so neither has to search the list for each ID.
  const KeyedIndex<int32_t, const Slice*> slices = list.IndexByID();
  webData.PruneNamedSliceSelections(slices);
  ValidateSelectedHotSpot(webData);
  PruneRolloverRemoteSlices(webData, slices);
}

bool SelectSoleSlice(CImageDocData& webData) {
  const int32_t sole = webData.GetSliceList().GetSoleVisibleSliceID();
  if (sole == kNoSliceID) return false;
  webData.SetSliceSelection({sole});
  return true;
}

// A sole slice settles the selection at once, whatever was selected before. Otherwise the
// selection keeps its order and loses the IDs that the list lacks.
void ValidateSliceSelection(CImageDocData& webData) {
  if (SelectSoleSlice(webData)) return;
  const SliceList& list = webData.GetSliceList();
  // The default slice may stay selected only while this count is 0 or 1; from two slices on its ID
  // is dropped even though the list still has it.
  const bool keepsDefault = list.CountSlices(SliceCount::kAllOpened) < 2;
  const KeyedIndex<int32_t, const Slice*> slices = list.IndexByID();
  std::vector<int32_t> ids = webData.GetSliceSelection();
  std::erase_if(ids, [&](int32_t id) {
    return !slices.contains(id) || (id == kDefaultSliceID && !keepsDefault);
  });
  webData.SetSliceSelection(ids);
}

// Takes the frame sets out of the animation only and leaves the rollover as it is. Callers that
// delete the rollover do so after this call, because the IDs of the frame sets are read from it.
void RemoveRolloverFrameSets(CImageDocData& webData, const Rollover& rollover) {
  Teluvar::Animation& animation = webData.GetAnimation();
  for (int32_t i = 0; i < rollover.GetStateCount(); ++i) {
    const int32_t frameSet = rollover.GetFrameSetAt(i);
    if (frameSet != kBaseFrameSet) animation.RemoveFrameSet(frameSet);
  }
}

// Works in two rounds: removing a rollover inside the first loop would change the map that the
// loop is walking.
void RemoveOrphanSliceRollovers(CImageDocData& webData) {
  const KeyedIndex<int32_t, const Slice*> slices = webData.GetSliceList().IndexByID();
  std::vector<int32_t> orphans;
  for (const auto& [id, rollover] : webData.GetSliceRollovers()) {
    if (!slices.contains(id)) orphans.push_back(id);
  }
  for (int32_t id : orphans) {
    // Asked again just before use, since earlier turns of this loop have already changed the
    // rollovers and the animation of the same web data.
    if (!webData.HasSliceRollover(id)) continue;
    RemoveRolloverFrameSets(webData, webData.GetSliceRollover(id));
    webData.RemoveSliceRollover(id);
  }
}

// The same two rounds for image maps. MakeImageDocDataConsistent does not call this, so whoever
// replaces the image map list has to.
void RemoveOrphanImageMapRollovers(CImageDocData& webData) {
  std::vector<int32_t> orphans;
  for (const auto& [id, rollover] : webData.GetImageMapRollovers()) {
    if (!webData.GetImageMapList().HasMap(id)) orphans.push_back(id);
  }
  for (int32_t id : orphans) {
    if (!webData.HasImageMapRollover(id)) continue;
    RemoveRolloverFrameSets(webData, webData.GetImageMapRollover(id));
    webData.RemoveImageMapRollover(id);
  }
}

void RemoveAllRolloversWithFrameSets(CImageDocData& webData) {
  // A copy of the map, as is the one for image maps below; the loop removes entries from the web
  // data while it runs.
  const auto slices = webData.GetSliceRollovers();
  for (const auto& [id, rollover] : slices) {
    RemoveRolloverFrameSets(webData, rollover);
    webData.RemoveSliceRollover(id);
  }
  const auto maps = webData.GetImageMapRollovers();
  for (const auto& [id, rollover] : maps) {
    RemoveRolloverFrameSets(webData, rollover);
    webData.RemoveImageMapRollover(id);
  }
}

// First clears the extensions that name a wrong slice, then hands each layer-based slice to its
// layer and collects the slices that get none, and last stores the shortened list. Where several
// slices claim one layer, the first in walk order wins.
void SyncLayerSlices(CImageDocData& webData) {
  // Storing the list at the end can start the whole pass again, which would come back here without
  // end. The flag is one for the program, not one for each document.
  if (syncingLayerSlices) return;
  StValueChange<bool> guard(syncingLayerSlices, true);

  const SliceList list = webData.GetSliceList();
  const KeyedIndex<int32_t, const Slice*> slices = list.IndexByID();
  const CImage& document = webData.GetDocImage();
  for (int32_t position = 0; position < document.GetLayerCount(); ++position) {
    const CLayer& layer = document.GetLayer(position);
    CLayerSlice* extension = CLayerSlice::Find(layer);
    if (!extension || !extension->HasSlice()) continue;
    const auto found = slices.find(extension->GetSliceID());
    const Slice* slice = found == slices.end() ? nullptr : found->second;
    // The tie must hold from both sides. If the extension of layer 7 names slice 12 but slice 12
    // is associated with layer 9, the extension of layer 7 is cleared.
    const bool tied = slice && slice->IsLayerBased() &&
                      slice->GetAssociatedLayer() == static_cast<int32_t>(layer.GetID());
    if (!tied) extension->ClearSlice();
  }

  std::vector<int32_t> removed;
  std::set<int32_t> usedLayers;
  for (SliceTreeWalker walk(list, SliceDescend::kSetsAndTables, slice_filter::kLayerBased);
       walk.Next();) {
    const Slice& slice = walk.Current();
    const int32_t layerID = slice.GetAssociatedLayer();
    // A negative ID stands for no layer and is sorted out before the cast to LayerID.
    const CLayer* layer =
        layerID >= 0 ? document.FindLayerByID(static_cast<LayerID>(layerID)) : nullptr;
    // With slices 4 and 6 both associated with layer 3, slice 4 is met first and takes the layer,
    // and slice 6 goes to the removed ones. A slice whose layer exists but has no extension is
    // neither tied nor removed.
    if (layer && !usedLayers.contains(layerID)) {
      if (CLayerSlice* extension = CLayerSlice::Find(*layer)) {
        extension->SetSliceID(slice.GetID());
        usedLayers.insert(layerID);
      }
    } else {
      // Only noted here, because the walk is still going over the list.
      removed.push_back(slice.GetID());
    }
  }
  SliceList working = list;
  working.RemoveSlicesEachListOnce(removed);
  // Works from the shortened list, so no extension can name a slice that was just removed. The
  // layers are tied before the list is stored, so that whatever the update starts finds both sides
  // in agreement. Without a tied document this step is left out.
  if (CImage* edited = webData.GetTiedDocument()) TieLayersToSlices(working, *edited);
  webData.SetSliceList(working, true);
}

void TieLayersToSlices(const SliceList& list, CImage& document) {
  std::map<int32_t, int32_t> sliceOfLayer;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kLayerBased,
                     [&](const Slice& slice) {
                       // try_emplace keeps the entry that is there, which makes the first slice of
                       // the walk the one that counts for its layer.
                       sliceOfLayer.try_emplace(slice.GetAssociatedLayer(), slice.GetID());
                     });
  for (int32_t position = 0; position < document.GetLayerCount(); ++position) {
    const CLayer& layer = document.GetLayer(position);
    CLayerSlice* extension = CLayerSlice::Find(layer);
    if (!extension) continue;
    const auto found = sliceOfLayer.find(static_cast<int32_t>(layer.GetID()));
    if (found == sliceOfLayer.end()) {
      extension->ClearSlice();
    } else {
      extension->SetSliceID(found->second);
    }
  }
}

// Returns a changed copy and stores nothing; the pass hands the result to
// SetOptimizationSettingsForDocument.
COptimizationSettings MakeGroupOptimizationSettings(CImageDocData& webData,
                                                    const COptimizationSettings& settings) {
  COptimizationSettings result = settings;
  std::set<int32_t> groups;
  for (const auto& [groupID, members] : webData.GetSliceList().GetGroups()) {
    groups.insert(groupID);
    if (!result.HasTargetSettings(groupID)) {
      // Held as a copy of its own, because adding an entry changes the settings that it was taken
      // from.
      const TargetSettings defaults = result.GetTargetSettings(kDefaultGroupID);
      result.AddTargetSettings(groupID, defaults);
    }
  }
  // Pruning comes last, so that the default entry is still there to copy from. With groups 0 and 2
  // and entries 0 and 1, entry 2 is copied from 0 and entry 1 is then dropped.
  result.PruneToGroupIDs(groups);
  return result;
}

// Compares only after the channels that the document lacks are dropped, so settings that differ in
// nothing else are not stored again.
void SetOptimizationSettingsForDocument(CImageDocData& webData,
                                        const COptimizationSettings& settings) {
  COptimizationSettings copy = settings;
  copy.DropMissingChannels(&webData.GetDocImage());
  if (!(copy == webData.GetOptimizationSettings())) webData.SetOptimizationSettings(copy);
}

void ValidateSelectedHotSpot(CImageDocData& webData) { webData.CheckSelectedHotSpot(); }

namespace {

bool PruneRemoteSlices(const KeyedIndex<int32_t, const Slice*>& slices, Rollover& rollover) {
  bool changed = false;
  for (int32_t i = 0; i < rollover.GetStateCount(); ++i) {
    const int32_t frameSet = rollover.GetFrameSetAt(i);
    // A copy, since RemoveRemoteSlice shortens the list of the state that this loop would be
    // reading.
    const std::vector<int32_t> remotes = rollover.GetState(frameSet).remoteSlices;
    for (int32_t remote : remotes) {
      if (slices.contains(remote)) continue;
      rollover.RemoveRemoteSlice(frameSet, remote);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

bool PruneRemoteSlices(CImageDocData& webData, Rollover& rollover) {
  return PruneRemoteSlices(webData.GetSliceList().IndexByID(), rollover);
}

void PruneRolloverRemoteSlices(CImageDocData& webData) {
  const SliceList list = webData.GetSliceList();
  PruneRolloverRemoteSlices(webData, list.IndexByID());
}

// Walks copies of both maps because the setters write to the stored ones. MakeUnique detaches each
// rollover before it is pruned, and only those that lost a remote slice are stored again.
void PruneRolloverRemoteSlices(CImageDocData& webData,
                               const KeyedIndex<int32_t, const Slice*>& listed) {
  const auto slices = webData.GetSliceRollovers();
  for (const auto& [id, stored] : slices) {
    Rollover copy = stored;
    copy.MakeUnique();
    if (PruneRemoteSlices(listed, copy)) webData.SetSliceRollover(id, copy);
  }
  const auto maps = webData.GetImageMapRollovers();
  for (const auto& [id, stored] : maps) {
    Rollover copy = stored;
    copy.MakeUnique();
    if (PruneRemoteSlices(listed, copy)) webData.SetImageMapRollover(id, copy);
  }
}

void ValidateImageMapSelection(CImageDocData& webData) {
  std::vector<int32_t> ids = webData.GetImageMapSelection();
  // Runs from the back so that erasing shifts only entries already checked: of 5, 6 and 7 with 6
  // missing, 7 moves to index 1 and the loop goes on at index 0. An empty selection ends the loop
  // before its first turn.
  for (size_t i = ids.size(); i-- > 0;) {
    if (!webData.GetImageMapList().HasMap(ids[i]))
      ids.erase(ids.begin() + static_cast<ptrdiff_t>(i));
  }
  webData.SetImageMapSelection(ids);
}

// Leaves out sets as well as automatic slices; sets have a count of their own below.
int32_t CountSelectedNonAutoSlices(const CImageDocData& webData, int32_t limit) {
  return CountSelected(webData, limit,
                       [](const Slice& slice) { return !slice.IsAutomatic() && !slice.IsSet(); });
}

int32_t CountSelectedAutoSlices(const CImageDocData& webData, int32_t limit) {
  return CountSelected(webData, limit, [](const Slice& slice) { return slice.IsAutomatic(); });
}

// Overlaps with the count of non-automatic slices, so the counts by kind must not be added up to a
// total.
int32_t CountSelectedLayerSlices(const CImageDocData& webData, int32_t limit) {
  return CountSelected(webData, limit, [](const Slice& slice) { return slice.IsLayerBased(); });
}

int32_t CountSelectedSetSlices(const CImageDocData& webData, int32_t limit) {
  return CountSelected(webData, limit, [](const Slice& slice) { return slice.IsSet(); });
}

// Slice rollovers are searched before those of image maps. The key is written only when the result
// is true.
bool FindRolloverUsingFrameSet(const CImageDocData& webData, int32_t frameSet, int32_t& key) {
  if (frameSet == kBaseFrameSet) return false;
  for (const auto* map : {&webData.GetSliceRollovers(), &webData.GetImageMapRollovers()}) {
    for (const auto& [id, rollover] : *map) {
      if (!rollover.HasState(frameSet)) continue;
      key = id;
      return true;
    }
  }
  return false;
}

// An empty record text never replaces anything. The current text is converted to the code page of
// the record, not the other way round, so the two are compared in the form in which a record holds
// them.
bool TextDiffersFromRecord(const UnicodeString& current, std::string_view recordText) {
  if (recordText.empty()) return false;
  if (current.IsEmpty()) return true;
  return SystemTextFromUnicodeString(current) != recordText;
}

void SetSliceListAndUpdate(CImageDocData& webData, const SliceList& list) {
  webData.SetSliceList(list, true);
}

// Sets the units alone; the resolution is what a new ResolutionInfo starts with.
void WriteDefaultResolutionInfo(SWriteStream& stream) {
  ResolutionInfo info;
  info.widthUnit =
      platform::SystemLocale().metric ? ResolutionInfo::kCentimetres : ResolutionInfo::kInches;
  info.heightUnit = info.widthUnit;
  info.Write(stream);
}

}  // namespace gvf
