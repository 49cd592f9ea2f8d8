/*
 * Translates between layer positions in the document and entries in the host's list. Position 0 is
 * the lowest layer, while the list starts at the top, and some layers have no entry, so an entry
 * carries its position with it. To learn what a comp shows, the comp is applied to the document,
 * the layers are listed into a scratch list, and the earlier states are put back. In the other
 * direction, the host's choice is applied to the document, where a chosen comp goes before single
 * visibility changes.
 */
#include "plugin/layers/layer_views.h"

#include <map>
#include <optional>

#include "document/animation/animation.h"
#include "foundation/errors/exceptions.h"
#include "host/sdk/host_calls.h"

namespace gvf {
namespace {

// Answers the number of layers. A flat file is not loaded for this.
int32_t LoadLayers(TXQ::GVFFormat& format, LProgressScope& progress) {
  if (!format.HasLayers()) return 0;
  format.EnsureDocument(progress);
  return format.GetLayerCount();
}

// Nothing for a layer that the user does not get to see. Older files mark the end of a group only
// by its name.
std::optional<QVString> ListedNameOf(TXQ::GVFFormat& format, int32_t position) {
  if (format.GetSectionType(position) == SectionType::kBoundingDivider) return std::nullopt;
  const SStringPair stored = format.GetLayerName(position);
  QVString name =
      stored.HasText() ? QVString(stored.GetText().UTF16View()) : QVString(stored.GetKey());
  const std::u16string& units = name.GetUnits();
  if (units.empty() || units == u"</Layer set>" || units == u"</Layer Set>") return std::nullopt;
  return name;
}

uint32_t EntryFlagsOf(TXQ::GVFFormat& format, int32_t position) {
  return (format.IsSectionDivider(position) ? LayerListEntry::kGroup : 0) |
         (format.IsAdjustmentLayer(position) ? LayerListEntry::kAdjustment : 0) |
         (format.HasActiveEffects(position) ? LayerListEntry::kHasEffects : 0);
}

// Searches the entries made so far. A group that was itself left out of the list, such as a
// nameless one, is not found, and its members are listed without a parent.
int32_t ParentEntryOf(TXQ::GVFFormat& format, int32_t position,
                      const std::map<LayerID, int32_t>& entryByID) {
  const LayerID group = format.GetEnclosingGroupID(position);
  const auto found = entryByID.find(group);
  // The answer for no group, 0, is also an ID that a layer may have.
  if (found == entryByID.end() || (group == 0 && !format.IsInGroup(position))) {
    return LayerListEntry::kNoParent;
  }
  return found->second;
}

// The host is told of every layer in every comp, which a file of a few megabytes can make billions.
void CheckCompsCanBeListed(int64_t comps, int64_t layers) {
  constexpr int64_t kMaxComps = 32767;
  // The number of comps is tested first, and both factors are 64 bits wide, so the product cannot
  // overflow.
  if (comps <= kMaxComps && comps * layers <= kMaxLayerStates) return;
  ThrowOperationFailed("$$$/Err/TXQ/TooManyComps=The file has too many layer comps.");
}

// Entries that ListLayers leaves out are missing from the answer too. Without a list object to
// fill, the comp is still listed, but with no visibilities.
CompVisibility VisibilityOfComp(TXQ::GVFFormat& format, int32_t compID, LProgressScope& progress) {
  const auto list = CreateObject<ILayerList>(kLayerListClass);
  if (!list) return {};
  const TXQ::GVFFormat::LayerStates before = format.SaveLayerStates();
  try {
    format.ApplyCompVisibility(compID, progress);
    ListLayers(format, *list, progress);
  } catch (...) {
    // A cancel or a failure halfway must not leave the document showing this comp, so the states
    // go back before the exception travels on.
    format.RestoreLayerStates(before);
    throw;
  }
  format.RestoreLayerStates(before);

  CompVisibility visibility;
  for (int32_t index = 0; index < list->GetEntryCount(); ++index) {
    const LayerListEntry& entry = list->GetEntry(index);
    visibility.push_back({entry.layerIndex, entry.visible});
  }
  return visibility;
}

}  // namespace

void ListLayers(TXQ::GVFFormat& format, ILayerList& list, LProgressScope& progress) {
  list.Clear();
  // A flat file thus gets a list that is present but empty, which ApplyHostView takes as nothing
  // to apply.
  list.SetPresent(true);
  const int32_t count = LoadLayers(format, progress);
  if (count > 0) list.Reserve(count);
  // A group lies above its members, and so has its entry before they ask for it.
  std::map<LayerID, int32_t> entryByID;
  // With a group at position 3, its member at 2, its end at 1 and a background at 0, the entries
  // are 0 for the group, 1 for the member with parent 0, and 2 for the background with layerIndex
  // 0.
  for (int32_t position = count - 1; position >= 0; --position) {
    const std::optional<QVString> name = ListedNameOf(format, position);
    if (!name) continue;
    list.AddEntry({.name = *name,
                   .layerIndex = position,
                   .visible = format.IsVisible(position),
                   .parent = ParentEntryOf(format, position, entryByID),
                   .flags = EntryFlagsOf(format, position)});
    if (format.IsSectionDivider(position)) {
      // The entry was added just above, so its index is the count less one.
      entryByID[format.GetLayerIDAt(position)] = list.GetEntryCount() - 1;
    }
  }
}

void ListComps(TXQ::GVFFormat& format, IGVFLayerCompInfo& comps, LProgressScope& progress) {
  comps.ClearComps();
  const int32_t layers = LoadLayers(format, progress);
  const int32_t count = layers > 0 ? format.GetCompCount() : 0;
  // Tested before the first comp is applied, since the loop lists all the layers again for each
  // comp.
  CheckCompsCanBeListed(count, layers);
  if (count > 0) comps.ReserveComps(count);
  for (int32_t index = 0; index < count; ++index) {
    const int32_t id = format.GetCompID(index);
    comps.SetComp(QVString(format.GetCompName(index).UTF16View()),
                  QVString(format.GetCompComment(index).UTF16View()), id,
                  VisibilityOfComp(format, id, progress));
  }
  // The document gives an index, the host wants an ID: with the IDs 5 and 9, index 1 becomes 9. An
  // index outside the list becomes no comp.
  const int32_t last = count > 0 ? format.GetLastAppliedComp() : -1;
  comps.SetLastAppliedComp(last >= 0 && last < count ? format.GetCompID(last)
                                                     : IGVFLayerCompInfo::kNoComp);
}

void ApplyHostView(TXQ::GVFFormat& format, ILayerList& list, LProgressScope& progress) {
  if (!list.IsPresent() || list.GetEntryCount() == 0) return;
  const InterfacePtr<IGVFLayerCompInfo> comps(&list);
  // A list that offers no comp info changes nothing in the document, not even by its visibilities.
  if (!comps) return;
  if (comps->IsOtherCompChosen()) {
    format.EnsureDocument(progress);
    format.ApplyComp(comps->GetChosenComp(), progress);
  } else if (list.IsVisibilityChanged()) {
    for (int32_t position = LoadLayers(format, progress) - 1; position >= 0; --position) {
      // Layers that ListLayers left out have no entry to ask about, so they keep the visibility
      // they have.
      if (!ListedNameOf(format, position)) continue;
      format.SetVisible(position, list.IsLayerVisible(position));
    }
  }
}

}  // namespace gvf
