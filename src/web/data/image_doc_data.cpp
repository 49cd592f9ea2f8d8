/*
 * Holds a document's web data in two parts: image_, the document image with its resources,
 * optimisation settings, slices, image maps and guides, and rep_, the record with output settings,
 * selections, rollovers, texts and items. Record reads go through rep_ and record changes through
 * Detach(), so a place found through rep_ is looked up again before it is written. Where a setter
 * announces a change, it stores the value first, so that listeners find the new state. Instances
 * enlist in one list for the whole process, which finds the web data by its own image or by the
 * edited document tied to it.
 */
#include "web/data/image_doc_data.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "document/animation/animation.h"
#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "web/data/consistency_pass.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

MessageID MessageNamed(const char* name) { return ActionKey(name).GetRaw(); }

std::vector<CImageDocData*>& InstanceList() {
  static std::vector<CImageDocData*> instances;
  return instances;
}

// One counter for all instances, so a number given to one record or bump is not given again to
// another.
int32_t& ChangeSerialCounter() {
  static int32_t counter = 0;
  return counter;
}

const Rollover& EmptyRollover() {
  static const Rollover empty;
  return empty;
}

constexpr int32_t kGeneralTextCount = 4;

// Texts are numbered from 1: numbers 1 to 4 become indices 0 to 3, and 0 or 5 throws.
int32_t GeneralTextIndex(int32_t number) {
  if (number < 1 || number > kGeneralTextCount) ThrowAssertionFailed("general text number");
  return number - 1;
}

// Null for a hot spot of kind none, which callers must check. For a change, pass the record from
// Detach(), not *rep_.
std::map<int32_t, Rollover>* RolloverMapOf(ImageDocDataRep& rep, const HotSpotID& hotSpot) {
  if (hotSpot.IsKind(HotSpotID::kSlice)) return &rep.sliceRollovers;
  if (hotSpot.IsKind(HotSpotID::kImageMap)) return &rep.imageMapRollovers;
  return nullptr;
}

// Needs a slice or an image map: a hot spot of kind none throws in GetImageMapID. Callers
// therefore check RolloverMapOf or HasRollover first.
int32_t HotSpotKey(const HotSpotID& hotSpot) {
  return hotSpot.IsKind(HotSpotID::kSlice) ? hotSpot.GetSliceID() : hotSpot.GetImageMapID().value;
}

}  // namespace

// Message IDs come from names through ActionKey. Each is a local static, made on the first call,
// so it does not depend on the order in which source files initialise their globals.
MessageID SliceListChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/SliceListChanged");
  return id;
}
MessageID ImageMapListChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/ImageMapListChanged");
  return id;
}
MessageID SliceSelectionChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/SliceSelectionChanged");
  return id;
}
MessageID ImageMapSelectionChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/ImageMapSelectionChanged");
  return id;
}
MessageID RolloverChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/RolloverChanged");
  return id;
}
MessageID OutputSettingsChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/OutputSettingsChanged");
  return id;
}
MessageID DocDataItemChangedMessage() {
  static const MessageID id = MessageNamed("ImageDocData/DocDataItemChanged");
  return id;
}

// --- DocImage

DocImage::DocImage(const DocImage& other)
    : CImage(other),
      resources(other.resources),
      optimizationSettings(other.optimizationSettings),
      sliceList(other.sliceList),
      imageMapList(other.imageMapList),
      guides(other.guides) {
  TakeActiveFrameOf(other);
}

DocImage& DocImage::operator=(const DocImage& other) {
  if (this == &other) return *this;
  resources = other.resources;
  optimizationSettings = other.optimizationSettings;
  sliceList = other.sliceList;
  guides = other.guides;
  imageMapList = other.imageMapList;
  CImage::operator=(other);
  TakeActiveFrameOf(other);
  return *this;
}

// Carries the active frame over as an index. It does nothing unless both images have an animation,
// and it must run after the CImage part has been copied, so that the index meets the copied
// frames.
void DocImage::TakeActiveFrameOf(const CImage& source) {
  const auto* from = FindExtension<Teluvar::Animation>(source);
  auto* to = FindExtension<Teluvar::Animation>(static_cast<const CImage&>(*this));
  if (from && to) to->SetActiveFrame(from->GetActiveFrameIndex(kActiveFrameSet), kActiveFrameSet);
}

// --- Items

DocDataItemPtr& DocDataItemPtr::operator=(const DocDataItemPtr& other) {
  if (this != &other) item_ = other.item_ ? other.item_->Clone() : nullptr;
  return *this;
}

// The first test covers two nulls as well as the same item; after it, a single null means unequal.
bool DocDataItemPtr::operator==(const DocDataItemPtr& other) const {
  if (item_ == other.item_) return true;
  if (!item_ || !other.item_) return false;
  return item_->IsEqual(*other.item_);
}

// --- The record

ImageDocDataRep::ImageDocDataRep() : changeSerial(NextChangeSerial()) {}

int32_t ImageDocDataRep::NextChangeSerial() { return ChangeSerialCounter()++; }

// --- Construction

CImageDocData::CImageDocData() : image_(std::make_unique<DocImage>()), rep_(new ImageDocDataRep) {
  Enlist();
}

// The copy gets an image of its own. It starts without the listeners and without a tie to an
// edited document, and enlists under its own address.
CImageDocData::CImageDocData(const CImageDocData& other)
    : SBroadcaster(), image_(std::make_unique<DocImage>(*other.image_)), rep_(other.rep_) {
  Enlist();
}

// Replaces the record and the image but keeps this object's listeners, tie and place in the list.
CImageDocData& CImageDocData::operator=(const CImageDocData& other) {
  if (this == &other) return *this;
  Detach() = *other.rep_;
  *image_ = *other.image_;
  return *this;
}

// The image goes while the other members still exist and this object is still listed. reset()
// empties the pointer before it destroys the image, which is why FindByDocImage checks image_ for
// null.
CImageDocData::~CImageDocData() {
  image_.reset();
  std::erase(InstanceList(), this);
}

void CImageDocData::Enlist() { InstanceList().push_back(this); }

CImageDocData* CImageDocData::FindByDocImage(const CImage* image) {
  for (CImageDocData* data : InstanceList()) {
    if (data->image_ && static_cast<const CImage*>(data->image_.get()) == image) return data;
  }
  return nullptr;
}

// Own images are tried in all instances before any tied document. The null check matters in the
// second loop: an instance without a tied document answers null, which would otherwise match a
// null image.
CImageDocData* CImageDocData::FindByDocument(const CImage* image) {
  if (CImageDocData* data = FindByDocImage(image)) return data;
  for (CImageDocData* data : InstanceList()) {
    if (image && data->GetTiedDocument() == image) return data;
  }
  return nullptr;
}

// --- The edited document

void DocumentTie::Tie(CImage& document) {
  if (CImage* old = Get()) old->RemoveListener(this);
  document.AddListener(this);
  document_ = &document;
}

// document_ is not cleared when the document goes; the broadcaster count says whether the pointer
// still holds.
CImage* DocumentTie::Get() const { return CountBroadcasters() > 0 ? document_ : nullptr; }

void CImageDocData::TieDocument(CImage& document) {
  tie_.Tie(document);
  TieLayersToSlices(GetSliceList(), document);
}

// --- The document image

void CImageDocData::SetImage(const CImage& image) {
  // Compared here because the assignment below overwrites the old bounds.
  const bool resized = image_->GetBounds() != image.GetBounds();
  // Assigns the CImage part alone, so that the resources, settings, slices, image maps and guides
  // held beside it stay. DocImage's own assignment would replace them.
  static_cast<CImage&>(*image_) = image;
  // The canvas clips every layer slice, also those whose layers it did not move.
  if (resized) {
    ForEachWalkedSlice(
        GetSliceList(), SliceDescend::kSetsAndTables, slice_filter::kLayerBased,
        [&](const Slice& slice) { GetChangedLayerIDSets().AddSlice(slice.GetID()); });
  }
  // Before the new bounds, which would drop a slice that its layer has left behind.
  ChangedLayerIDSets::RefitSlices(*this);
  // Then the maps: a slice's refit trims its layer in this copy, which marks the layer's map.
  ChangedLayerIDSets::RefitImageMaps(*this);
  image_->sliceList.SetBounds(image_->GetBounds());
  // The layers to tie are those of the edited document, not those of this copy, so this waits
  // until the slices have their final bounds.
  if (CImage* edited = GetTiedDocument()) TieLayersToSlices(GetSliceList(), *edited);
}

Teluvar::Animation& CImageDocData::GetAnimation() const { return gvf::GetAnimation(*image_); }

Teluvar::ImageEditor& CImageDocData::GetImageEditor() const {
  return Teluvar::GetImageEditor(*image_);
}

const LayerState& CImageDocData::GetLayerState() const { return GetImageEditor().GetLayerState(); }

// An equal state does not reach the editor's setter.
void CImageDocData::SetLayerState(const LayerState& state) {
  Teluvar::ImageEditor& editor = GetImageEditor();
  if (editor.GetLayerState() == state) return;
  editor.SetLayerState(state);
}

uint32_t CImageDocData::GetCaptionResourceSize() const {
  return GetImageResources().GetResourceOrEmpty(ResourceID::kCaptionRecord).GetSize();
}

uint32_t CImageDocData::GetXMPResourceSize() const {
  return GetImageResources().GetResourceOrEmpty(ResourceID::kMetadata).GetSize();
}

const TargetSettings& CImageDocData::GetTargetSettings(int32_t groupID) const {
  return image_->optimizationSettings.GetTargetSettings(groupID);
}

void CImageDocData::SetTargetSettings(const TargetSettings& settings, int32_t groupID) {
  image_->optimizationSettings.SetTargetSettings(settings, groupID);
}

// Without `update` the list is stored with the bounds it came with, and neither the consistency
// pass nor the message follows. With it, the list first takes the image's bounds, so that a list
// differing only there counts as unchanged. The pass then runs even for an unchanged list, and the
// message comes after it, so that listeners see consistent data.
void CImageDocData::SetSliceList(const SliceList& list, bool update) {
  const SliceList old = image_->sliceList;
  SliceList fresh = list;
  if (update) fresh.SetBounds(image_->GetBounds());
  const bool changed = !old.IsEqual(fresh, false);
  if (changed) image_->sliceList = fresh;
  if (!update) return;
  MakeImageDocDataConsistent(*this);
  if (changed) BroadcastMessage(SliceListChangedMessage());
}

void CImageDocData::SetImageMapList(const CImageMapList& list, bool broadcast) {
  if (image_->imageMapList == list) return;
  image_->imageMapList = list;
  if (broadcast) BroadcastMessage(ImageMapListChangedMessage());
}

// --- The record

void CImageDocData::SetOutputSettings(const OutputSettings& settings) {
  ImageDocDataRep& rep = Detach();
  if (rep.outputSettings == settings) return;
  rep.outputSettings = settings;
  BroadcastMessage(OutputSettingsChangedMessage());
}

// Changes made through the reference send no message, unlike SetOutputSettings.
MetadataOutputSettings& CImageDocData::GetMutableMetadataOutputSettings() {
  return Detach().outputSettings.metadata;
}

// The order of the IDs counts: {3, 5} after {5, 3} is a change and is announced. The comparison
// reads rep_, so an equal selection does not call Detach().
void CImageDocData::SetSliceSelection(const std::vector<int32_t>& ids) {
  if (rep_->sliceSelection == ids) return;
  Detach().sliceSelection = ids;
  BroadcastMessage(SliceSelectionChangedMessage());
}

void CImageDocData::SetImageMapSelection(const std::vector<int32_t>& ids) {
  if (rep_->imageMapSelection == ids) return;
  Detach().imageMapSelection = ids;
  BroadcastMessage(ImageMapSelectionChangedMessage());
}

int32_t CImageDocData::CountNamedSliceSelections() const {
  return static_cast<int32_t>(rep_->namedSliceSelections.size());
}

const UnicodeString& CImageDocData::GetNamedSliceSelectionName(int32_t index) const {
  if (index < 0 || index >= CountNamedSliceSelections()) ThrowAssertionFailed("selection index");
  return rep_->namedSliceSelections[index].name;
}

const std::vector<int32_t>& CImageDocData::GetNamedSliceSelectionIDs(int32_t index) const {
  if (index < 0 || index >= CountNamedSliceSelections()) ThrowAssertionFailed("selection index");
  return rep_->namedSliceSelections[index].ids;
}

void CImageDocData::SetNamedSliceSelection(const UnicodeString& name,
                                           const std::vector<int32_t>& ids) {
  SetNamedSliceSelections({{name, ids}});
}

// Merges the entries by name. A held name keeps its place and takes the IDs of the last new entry
// of that name; a new name is added once, where it first appears, with the IDs of its last entry.
// With A held and B, A, B given, the places are 0 for A, 1 for B, 2 for A and 3 for B: A takes the
// IDs from place 2, and one B is added with those from place 3.
void CImageDocData::SetNamedSliceSelections(std::vector<NamedSliceSelection> entries) {
  std::vector<NamedSliceSelection>& held = Detach().namedSliceSelections;
  // Places count the held entries first, then the new ones. Names are equal as their UTF-8 forms
  // up to a zero byte. Sorted by the hash of that form, then by the form itself and then by place,
  // each name's places form a run that starts with the one a search by name finds: an array sort,
  // which stays n log n in few cache lines where a map of the names would take a node for each,
  // and names only compare where their hashes agree, however many share one.
  const size_t heldCount = held.size();
  // The views point into the held and new names, so no name may be moved and `held` may not grow
  // until the runs have been walked.
  const auto nameAt = [&](size_t place) {
    const UnicodeString& name =
        place < heldCount ? held[place].name : entries[place - heldCount].name;
    return std::string_view(name.UTF8());
  };
  // Keeps the hash beside the place, so that each name is hashed once and not again in every
  // comparison of the sort.
  struct Place {
    uint64_t hash;
    size_t place;
  };
  std::vector<Place> places(heldCount + entries.size());
  for (size_t place = 0; place < places.size(); ++place) {
    places[place] = {std::hash<std::string_view>()(nameAt(place)), place};
  }
  std::ranges::sort(places, [&](const Place& a, const Place& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    const auto byName = nameAt(a.place) <=> nameAt(b.place);
    return byName != 0 ? byName < 0 : a.place < b.place;
  });

  // For each new name, the entry whose IDs it takes: the last of that name.
  constexpr size_t kNotAdded = SIZE_MAX;
  std::vector<size_t> idsFrom(entries.size(), kNotAdded);
  // Each turn takes one run of equal names, from `at` up to but not including `end`. Comparing the
  // hash first spares most of the name comparisons.
  for (size_t at = 0; at < places.size();) {
    const size_t first = places[at].place;
    size_t end = at + 1;
    while (end < places.size() && places[end].hash == places[at].hash &&
           nameAt(places[end].place) == nameAt(first)) {
      ++end;
    }
    // Places rise within a run, so its last one is a new entry if the run has any.
    const size_t last = places[end - 1].place;
    at = end;
    // Held entries alone: nothing was given for this name, and its IDs stay.
    if (last < heldCount) continue;
    // If a name is held more than once, the first entry takes the new IDs and the others stay as
    // they are.
    if (first < heldCount) {
      held[first].ids = std::move(entries[last - heldCount].ids);
    } else {
      idsFrom[first - heldCount] = last - heldCount;
    }
  }

  // Adds in the order of first appearance, not in the hash order of the runs. Each run names one
  // source entry, so no IDs are moved twice, and the names are no longer compared, so they can be
  // moved too.
  for (size_t index = 0; index < entries.size(); ++index) {
    if (idsFrom[index] == kNotAdded) continue;
    held.push_back({std::move(entries[index].name), std::move(entries[idsFrom[index]].ids)});
  }
}

// Later selections move down by one, so indices held by a caller change.
void CImageDocData::RemoveNamedSliceSelection(int32_t index) {
  if (index < 0 || index >= CountNamedSliceSelections()) ThrowAssertionFailed("selection index");
  ImageDocDataRep& rep = Detach();
  rep.namedSliceSelections.erase(rep.namedSliceSelections.begin() + index);
}

void CImageDocData::PruneNamedSliceSelections(const SliceList& list) {
  PruneNamedSliceSelections(list.IndexByID());
}

// Removes the IDs of slices that are gone. A selection left without IDs stays under its name.
void CImageDocData::PruneNamedSliceSelections(const KeyedIndex<int32_t, const Slice*>& slices) {
  for (NamedSliceSelection& entry : Detach().namedSliceSelections) {
    std::erase_if(entry.ids, [&](int32_t id) { return !slices.contains(id); });
  }
}

ChangedLayerIDSets& CImageDocData::GetChangedLayerIDSets() { return Detach().changedLayers; }

UnicodeString CImageDocData::GetGeneralText(int32_t number) const {
  return rep_->generalTexts[GeneralTextIndex(number)];
}

void CImageDocData::SetGeneralText(int32_t number, const UnicodeString& text) {
  const int32_t index = GeneralTextIndex(number);
  Detach().generalTexts[index] = text;
}

// --- Rollovers

bool CImageDocData::HasRollover(const HotSpotID& hotSpot) const {
  const auto* map = RolloverMapOf(*rep_, hotSpot);
  return map && map->contains(HotSpotKey(hotSpot));
}

// A hot spot without a rollover gives an empty one. The result is a copy: changes go back through
// SetRollover.
Rollover CImageDocData::GetRollover(const HotSpotID& hotSpot) const {
  if (!HasRollover(hotSpot)) return EmptyRollover();
  const auto* map = RolloverMapOf(*rep_, hotSpot);
  const auto found = map->find(HotSpotKey(hotSpot));
  if (found == map->end()) {
    ThrowRuntimeText(hotSpot.IsKind(HotSpotID::kSlice)
                         ? "$$$/Err/Tesselwick/ImageDocData/NoRolloverForSlice=The rollover for "
                           "that slice could not be found."
                         : "$$$/Err/Tesselwick/ImageDocData/NoRolloverForImageMap=The rollover "
                           "for that image map could not be found.");
  }
  return found->second;
}

// An equal rollover is neither stored nor announced, and a hot spot of kind none is ignored. The
// map is fetched again from Detach() for the write, because `current` was found through rep_.
void CImageDocData::SetRollover(const HotSpotID& hotSpot, const Rollover& rollover) {
  const auto* current = RolloverMapOf(*rep_, hotSpot);
  if (!current) return;
  const int32_t key = HotSpotKey(hotSpot);
  const auto found = current->find(key);
  if (found != current->end() && found->second == rollover) return;
  (*RolloverMapOf(Detach(), hotSpot))[key] = rollover;
  // The new rollover may lack the selected state that the selected hot spot relies on; this comes
  // before the message, so that listeners do not see a stale selection.
  CheckSelectedHotSpot();
  HotSpotID concerned = hotSpot;
  BroadcastMessage(RolloverChangedMessage(), &concerned);
}

void CImageDocData::RemoveRollover(const HotSpotID& hotSpot) {
  if (!HasRollover(hotSpot)) return;
  RolloverMapOf(Detach(), hotSpot)->erase(HotSpotKey(hotSpot));
  // The message carries a pointer to this local, so a listener must copy the hot spot if it needs
  // it after the call.
  HotSpotID concerned = hotSpot;
  BroadcastMessage(RolloverChangedMessage(), &concerned);
}

// Sends no message, unlike RemoveRollover.
void CImageDocData::RemoveAllRollovers() {
  ImageDocDataRep& rep = Detach();
  rep.sliceRollovers.clear();
  rep.imageMapRollovers.clear();
}

// A stored rollover does not count by itself: it needs at least one state with a kind.
bool CImageDocData::HasAnyRollover() const {
  const auto anyKind = [](const std::map<int32_t, Rollover>& map) {
    return std::ranges::any_of(
        map, [](const auto& entry) { return entry.second.CountStatesWithKind() > 0; });
  };
  return anyKind(rep_->sliceRollovers) || anyKind(rep_->imageMapRollovers);
}

bool CImageDocData::RolloversEqual(const CImageDocData& other) const {
  return rep_->sliceRollovers == other.rep_->sliceRollovers &&
         rep_->imageMapRollovers == other.rep_->imageMapRollovers;
}

// kActiveFrameSet stands for whichever set is active, so it is turned into a real ID before the
// states are searched. Slices go before image maps, and within each the lowest ID wins, as the
// maps are ordered by ID. The ID's type picks the constructor: a plain number makes a slice, an
// ImageMapID an image map.
HotSpotID CImageDocData::FindHotSpotUsingFrameSet(int32_t frameSet) const {
  if (frameSet == kActiveFrameSet) frameSet = GetAnimation().GetActiveFrameSetID();
  for (const auto& [id, rollover] : rep_->sliceRollovers) {
    if (rollover.HasState(frameSet)) return HotSpotID(id);
  }
  for (const auto& [id, rollover] : rep_->imageMapRollovers) {
    if (rollover.HasState(frameSet)) return HotSpotID(ImageMapID{id});
  }
  return HotSpotID();
}

bool CImageDocData::HotSpotExists(const HotSpotID& hotSpot) const {
  if (hotSpot.IsKind(HotSpotID::kSlice)) return GetSliceList().Contains(hotSpot.GetSliceID());
  if (hotSpot.IsKind(HotSpotID::kImageMap)) {
    return GetImageMapList().HasMap(hotSpot.GetImageMapID().value);
  }
  return false;
}

void CImageDocData::SetSelectedHotSpot(const HotSpotID& hotSpot) {
  Detach().selectedHotSpot = hotSpot;
}

// Sets the selected hot spot to none unless its rollover still has a frame set for the selected
// state. A hot spot without a rollover is deselected as well.
void CImageDocData::CheckSelectedHotSpot() {
  const HotSpotID& selected = rep_->selectedHotSpot;
  if (selected.IsKind(HotSpotID::kNone)) return;
  if (HasRollover(selected) &&
      GetRollover(selected).GetFrameSetOfKind(EWhichState::kSelected) != kNoFrameSet) {
    return;
  }
  SetSelectedHotSpot(HotSpotID());
}

void CImageDocData::SetProfileSize(uint32_t size) { Detach().profileSize = size; }

// Takes a fresh number from the shared counter instead of adding 1 to its own, which could repeat
// a number that another record has.
void CImageDocData::BumpChangeSerial() {
  Detach().changeSerial = ImageDocDataRep::NextChangeSerial();
}

// --- Items

const Dellmot::DocDataItem& CImageDocData::GetDocDataItem(ActionKey key) const {
  const auto found = rep_->items.find(key);
  if (found == rep_->items.end()) ThrowAssertionFailed("document-data item");
  if (!found->second.get()) ThrowNullPointer();
  return *found->second.get();
}

// Clones before touching the record, so a clone that throws leaves the old item in place. The
// message is sent even if the new item equals the old one.
void CImageDocData::SetDocDataItem(ActionKey key, const Dellmot::DocDataItem& item) {
  DocDataItemPtr clone(item.Clone());
  Detach().items[key] = std::move(clone);
  ActionKey concerned = key;
  BroadcastMessage(DocDataItemChangedMessage(), &concerned);
}

void CImageDocData::SetSparePair(int32_t first, int32_t second) {
  ImageDocDataRep& rep = Detach();
  rep.sparePair[0] = first;
  rep.sparePair[1] = second;
}

// While this object lives, new document-data stores are made as CImageDocData. Its end clears the
// maker and does not put back an earlier one.
StImageDocDataMaker::StImageDocDataMaker() {
  Dellmot::SetDocDataStoreMaker(
      []() -> std::unique_ptr<Dellmot::DocDataStore> { return std::make_unique<CImageDocData>(); });
}

StImageDocDataMaker::~StImageDocDataMaker() { Dellmot::SetDocDataStoreMaker(nullptr); }

}  // namespace gvf
