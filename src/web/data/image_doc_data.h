// The web data of one layered document: a private copy of the document that carries its image
// resources, per-group optimisation settings, slices, image maps and guides, and a shared record of
// the output settings, selections, rollovers, texts and keyed items.
//
// Copies share the record until one of them changes it; read accessors hand out references into
// the shared record, which a later change of this object replaces. Every live object is listed
// process-wide, so that code holding only the document image can find the web data that owns it.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "document/extensions/doc_data_item.h"
#include "document/extensions/doc_data_store.h"
#include "document/guides/guide_list.h"
#include "document/image/image.h"
#include "document/image/layer_state.h"
#include "format/resources/image_resource_set.h"
#include "foundation/broadcast/broadcaster.h"
#include "foundation/memory/auto_ref.h"
#include "streams/descriptors/action_key.h"
#include "web/data/hot_spot.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/rollover.h"
#include "web/settings/optimization_settings.h"
#include "web/settings/output_settings.h"
#include "web/slices/slice_list.h"

namespace gvf {

namespace Teluvar {
class Animation;
class ImageEditor;
}  // namespace Teluvar

// The change messages, interned keys of their names.
MessageID SliceListChangedMessage();
MessageID ImageMapListChangedMessage();
MessageID SliceSelectionChangedMessage();
MessageID ImageMapSelectionChangedMessage();
MessageID RolloverChangedMessage();  // Data: the HotSpotID concerned.
MessageID OutputSettingsChangedMessage();
MessageID DocDataItemChangedMessage();  // Data: the ActionKey.

// The document image of the web data. Its address is that of its image part, so it serves as the
// document wherever a CImage is wanted. Copying and assigning keep the active animation frame.
class DocImage : public CImage {
 public:
  DocImage() = default;
  DocImage(const DocImage& other);
  DocImage& operator=(const DocImage& other);

  ImageResourceSet resources;
  COptimizationSettings optimizationSettings;
  SliceList sliceList;
  CImageMapList imageMapList;
  GuideList guides;

 private:
  void TakeActiveFrameOf(const CImage& source);
};

struct NamedSliceSelection {
  UnicodeString name;
  std::vector<int32_t> ids;
};

class CImageDocData;

// Knows a document for as long as the document lives.
class DocumentTie final : public SListener {
 public:
  DocumentTie() = default;

  void Tie(CImage& document);
  // Null once the document has gone.
  CImage* Get() const;

  void ListenToMessage(MessageID /*id*/, void* /*data*/) override {}

 private:
  CImage* document_ = nullptr;
};

// The layer-based slices and image maps whose layer changed, to be refitted later. While a refit
// runs, the changes it makes itself add nothing.
struct ChangedLayerIDSets {
  std::set<int32_t> slices;
  std::set<int32_t> imageMaps;

  void AddSlice(int32_t id);
  void AddImageMap(int32_t id);
  // The layer's slice and image map, those it has.
  void AddLayer(const CLayer& layer);
  void ClearSlices() { slices.clear(); }
  void ClearImageMaps() { imageMaps.clear(); }
  int32_t SliceCount() const { return static_cast<int32_t>(slices.size()); }
  int32_t ImageMapCount() const { return static_cast<int32_t>(imageMaps.size()); }

  // Each takes the IDs out of the set and refits them in ascending order.
  static void RefitSlices(CImageDocData& webData);
  static void RefitImageMaps(CImageDocData& webData);
};

// Owns its item; copying clones it.
class DocDataItemPtr {
 public:
  DocDataItemPtr() = default;
  explicit DocDataItemPtr(std::unique_ptr<Dellmot::DocDataItem> item) : item_(std::move(item)) {}
  DocDataItemPtr(const DocDataItemPtr& other)
      : item_(other.item_ ? other.item_->Clone() : nullptr) {}
  DocDataItemPtr& operator=(const DocDataItemPtr& other);
  DocDataItemPtr(DocDataItemPtr&&) noexcept = default;
  DocDataItemPtr& operator=(DocDataItemPtr&&) noexcept = default;

  Dellmot::DocDataItem* get() const { return item_.get(); }
  // The same pointer, or the first item's IsEqual; null equals only null.
  bool operator==(const DocDataItemPtr& other) const;

 private:
  std::unique_ptr<Dellmot::DocDataItem> item_;
};

struct ImageDocDataRep {
  ImageDocDataRep();

  OutputSettings outputSettings;
  int32_t sparePair[2] = {0, 0};
  std::vector<int32_t> sliceSelection;
  std::vector<NamedSliceSelection> namedSliceSelections;
  std::vector<int32_t> imageMapSelection;
  ChangedLayerIDSets changedLayers;
  UnicodeString generalTexts[4];
  std::map<int32_t, Rollover> sliceRollovers;
  std::map<int32_t, Rollover> imageMapRollovers;
  HotSpotID selectedHotSpot;
  uint32_t profileSize = 0;
  std::map<ActionKey, DocDataItemPtr> items;
  int32_t changeSerial = 0;
  int32_t spareValues[6] = {0, 0, 0, 0, 0, 0};

  // The process-wide counter's value, which then grows by one.
  static int32_t NextChangeSerial();
};

class CImageDocData : public SBroadcaster, public Dellmot::DocDataStore {
 public:
  CImageDocData();
  // A deep copy of the document image; the record is shared.
  CImageDocData(const CImageDocData& other);
  // The record's fields are copied into this object's own record, which stays unshared.
  CImageDocData& operator=(const CImageDocData& other);
  ~CImageDocData() override;

  // The first live object whose document image this is, or null.
  static CImageDocData* FindByDocImage(const CImage* image);
  // The same, or else the first whose edited document this is.
  static CImageDocData* FindByDocument(const CImage* image);

  // --- The edited document

  // The document that the editor changes, where that is not the document image but the document
  // that SetImage is given: its layers' slice and image-map extensions report to this web data as
  // those of the document image do, and are tied to their slices alike. A copy of this object has
  // no such document; the tie ends when the document goes.
  void TieDocument(CImage& document);
  CImage* GetTiedDocument() const { return tie_.Get(); }

  // --- The document image

  DocImage& GetDocImage() const { return *image_; }
  // The layer slices and then the layer-based image maps whose layers changed are refitted to the
  // new document, the slice list takes the new bounds, and the layers of the edited document are
  // tied to their slices.
  void SetImage(const CImage& image);
  Teluvar::Animation& GetAnimation() const;
  Teluvar::ImageEditor& GetImageEditor() const;
  const LayerState& GetLayerState() const;
  void SetLayerState(const LayerState& state);

  const ImageResourceSet& GetImageResources() const { return image_->resources; }
  ImageResourceSet& GetMutableImageResources() { return image_->resources; }
  void SetImageResources(const ImageResourceSet& resources) { image_->resources = resources; }
  // 0 when absent.
  uint32_t GetCaptionResourceSize() const;
  uint32_t GetXMPResourceSize() const;

  const COptimizationSettings& GetOptimizationSettings() const {
    return image_->optimizationSettings;
  }
  void SetOptimizationSettings(const COptimizationSettings& settings) {
    image_->optimizationSettings = settings;
  }
  const TargetSettings& GetTargetSettings(int32_t groupID) const;
  void SetTargetSettings(const TargetSettings& settings, int32_t groupID);

  const SliceList& GetSliceList() const { return image_->sliceList; }
  SliceList& GetMutableSliceList() { return image_->sliceList; }
  // With `update`, the list first takes the document's bounds, the consistency pass runs, and a
  // change is announced; without it the list is only stored.
  void SetSliceList(const SliceList& list, bool update);

  const CImageMapList& GetImageMapList() const { return image_->imageMapList; }
  CImageMapList& GetMutableImageMapList() { return image_->imageMapList; }
  void SetImageMapList(const CImageMapList& list, bool broadcast);

  const GuideList& GetGuides() const { return image_->guides; }
  void SetGuides(const GuideList& guides) { image_->guides = guides; }

  // --- The shared record

  const OutputSettings& GetOutputSettings() const { return rep_->outputSettings; }
  void SetOutputSettings(const OutputSettings& settings);
  MetadataOutputSettings& GetMutableMetadataOutputSettings();

  const std::vector<int32_t>& GetSliceSelection() const { return rep_->sliceSelection; }
  void SetSliceSelection(const std::vector<int32_t>& ids);
  const std::vector<int32_t>& GetImageMapSelection() const { return rep_->imageMapSelection; }
  void SetImageMapSelection(const std::vector<int32_t>& ids);

  // Indexes count from 0 and must name an entry, else the assertion exception.
  int32_t CountNamedSliceSelections() const;
  const UnicodeString& GetNamedSliceSelectionName(int32_t index) const;
  const std::vector<int32_t>& GetNamedSliceSelectionIDs(int32_t index) const;
  // A name that exists has its IDs replaced.
  void SetNamedSliceSelection(const UnicodeString& name, const std::vector<int32_t>& ids);
  // Each entry in turn, as SetNamedSliceSelection sets it, in one pass: the held and the new names
  // are sorted once by their hash, and compare only where their hashes agree.
  void SetNamedSliceSelections(std::vector<NamedSliceSelection> entries);
  void RemoveNamedSliceSelection(int32_t index);
  // Drops the IDs that the list lacks, nested lists searched; entries stay, even empty.
  void PruneNamedSliceSelections(const SliceList& list);
  // The same, from an index of the list's slices by ID, every level's.
  void PruneNamedSliceSelections(const KeyedIndex<int32_t, const Slice*>& slices);

  ChangedLayerIDSets& GetChangedLayerIDSets();

  // The general texts that have a meaning of their own.
  static constexpr int32_t kCaptionText = 1;
  static constexpr int32_t kCopyrightText = 2;

  // Text 1 is the caption, text 2 the copyright notice. `number` is 1 to 4.
  UnicodeString GetGeneralText(int32_t number) const;
  void SetGeneralText(int32_t number, const UnicodeString& text);

  const std::map<int32_t, Rollover>& GetSliceRollovers() const { return rep_->sliceRollovers; }
  const std::map<int32_t, Rollover>& GetImageMapRollovers() const {
    return rep_->imageMapRollovers;
  }
  bool HasRollover(const HotSpotID& hotSpot) const;
  // An empty rollover when there is none.
  Rollover GetRollover(const HotSpotID& hotSpot) const;
  // An equal rollover changes nothing. Afterwards the selected hot spot stays only if its rollover
  // has a "selectedState" state.
  void SetRollover(const HotSpotID& hotSpot, const Rollover& rollover);
  void RemoveRollover(const HotSpotID& hotSpot);
  bool HasSliceRollover(int32_t id) const { return HasRollover(HotSpotID(id)); }
  Rollover GetSliceRollover(int32_t id) const { return GetRollover(HotSpotID(id)); }
  void SetSliceRollover(int32_t id, const Rollover& r) { SetRollover(HotSpotID(id), r); }
  void RemoveSliceRollover(int32_t id) { RemoveRollover(HotSpotID(id)); }
  bool HasImageMapRollover(int32_t id) const { return HasRollover(HotSpotID(ImageMapID{id})); }
  Rollover GetImageMapRollover(int32_t id) const { return GetRollover(HotSpotID(ImageMapID{id})); }
  void SetImageMapRollover(int32_t id, const Rollover& r) {
    SetRollover(HotSpotID(ImageMapID{id}), r);
  }
  void RemoveImageMapRollover(int32_t id) { RemoveRollover(HotSpotID(ImageMapID{id})); }
  void RemoveAllRollovers();
  // A rollover with a state of some kind.
  bool HasAnyRollover() const;
  bool RolloversEqual(const CImageDocData& other) const;
  // Slices first, by ascending ID, then image maps. kActiveFrameSet stands for the active set.
  HotSpotID FindHotSpotUsingFrameSet(int32_t frameSet) const;
  bool HotSpotExists(const HotSpotID& hotSpot) const;

  const HotSpotID& GetSelectedHotSpot() const { return rep_->selectedHotSpot; }
  void SetSelectedHotSpot(const HotSpotID& hotSpot);
  // Clears the selected hot spot unless its rollover has a "selectedState" state.
  void CheckSelectedHotSpot();

  uint32_t GetProfileSize() const { return rep_->profileSize; }
  void SetProfileSize(uint32_t size);

  int32_t GetChangeSerial() const { return rep_->changeSerial; }
  void BumpChangeSerial();

  bool HasDocDataItem(ActionKey key) const override { return rep_->items.contains(key); }
  // A missing key throws the assertion exception, a stored null the null-pointer one.
  const Dellmot::DocDataItem& GetDocDataItem(ActionKey key) const override;
  // Stores a clone and always announces it.
  void SetDocDataItem(ActionKey key, const Dellmot::DocDataItem& item) override;

  std::pair<int32_t, int32_t> GetSparePair() const {
    return {rep_->sparePair[0], rep_->sparePair[1]};
  }
  void SetSparePair(int32_t first, int32_t second);
  const int32_t (&GetSpareValues() const)[6] { return rep_->spareValues; }

  // Whether another object shares this one's record.
  bool SharesRecordWith(const CImageDocData& other) const { return rep_ == other.rep_; }

 private:
  ImageDocDataRep& Detach() { return rep_.MakeUnique(); }
  void Enlist();

  std::unique_ptr<DocImage> image_;
  Quellmark::auto_ref<ImageDocDataRep> rep_;
  DocumentTie tie_;
};

// Makes web data wherever a document's data is asked for, for as long as it lives.
class StImageDocDataMaker {
 public:
  StImageDocDataMaker();
  ~StImageDocDataMaker();
  StImageDocDataMaker(const StImageDocDataMaker&) = delete;
  StImageDocDataMaker& operator=(const StImageDocDataMaker&) = delete;
};

}  // namespace gvf
