#include "web/text/string_pools.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "document/image/image.h"
#include "document/layers/layer.h"
#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/layer_image_map.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

constexpr int64_t kSmallestEntrySize = 12;

constexpr uint32_t kSliceURL = FourCC("slic");
constexpr uint32_t kImageMapURL = FourCC("imap");
constexpr uint32_t kLayerURL = FourCC("layr");
constexpr uint32_t kSliceCellText = FourCC("noim");

// The slices whose texts the pools keep, in the order of their walk.
template <class Visit>
void ForEachPooledSlice(const SliceList& list, Visit visit) {
  for (SliceTreeWalker walk(list, SliceDescend::kSets, slice_filter::kEveryOrigin); walk.Next();) {
    visit(walk.Current());
  }
}

// The position of the layer-based image map tied to the layer. `positions` is the list's
// IndexByID.
std::optional<int32_t> LayerMapPosition(const CImageMapList& maps,
                                        const KeyedIndex<int32_t, int32_t>& positions,
                                        const CLayer& layer) {
  const CLayerImageMap* extension = GetLayerImageMap(layer);
  if (!extension || !extension->HasImageMap()) return std::nullopt;
  const auto found = positions.find(extension->GetImageMapID());
  if (found == positions.end() ||
      !dynamic_cast<const CLayerBasedImageMap*>(maps.GetAt(found->second).get())) {
    return std::nullopt;
  }
  return found->second;
}

// The text of each slice ID: the last entry's for it.
using SliceTexts = std::map<int32_t, const UnicodeString*>;

// Each text into the slice of its ID, as replacing the slice with a copy that has the text, entry
// by entry, would: into the first slice of the ID in the order of FindSlice.
void SetSliceTexts(SliceList& list, SliceTexts& texts, bool isURL) {
  if (texts.empty()) return;
  list.EditEachSlice([&](Slice& slice) {
    const auto found = texts.find(slice.GetID());
    if (found == texts.end() || !found->second) return false;
    if (isURL) {
      slice.SetURL(*found->second);
    } else {
      slice.SetCellText(*found->second);
    }
    found->second = nullptr;
    return true;
  });
}

// A pool that cannot be read is dropped, with its resource, so that the texts of the other pool
// and the rest of the web data stay, and a later write does not meet it again. Want of memory and
// a cancel are no damage and pass.
template <class Pool>
void ApplyUndamagedPool(ImageResourceSet& resources, CImageDocData& webData) {
  const ResourceID id = Pool().GetResourceID();
  if (!resources.HasResource(id)) return;
  std::unique_ptr<Pool> pool;
  try {
    pool = std::make_unique<Pool>(resources);
  } catch (const Quellmark::StringException&) {
    resources.RemoveResource(id);
    return;
  }
  pool->ApplyToWebData(webData);
}

}  // namespace

// --- The common base

StringContainer::StringContainer() : entries_(std::make_unique<std::vector<Entry>>()) {}

StringContainer::~StringContainer() = default;

StringContainer::Entry StringContainer::GetEntry(int32_t index) const {
  if (index < 0 || index >= Count()) ThrowAssertionFailed("pool entry");
  return (*entries_)[index];
}

int32_t StringContainer::Add(uint32_t kind, int32_t ownerID, const UnicodeString& text) {
  return AddEntry({kind, ownerID, text});
}

int32_t StringContainer::AddEntry(const Entry& entry) {
  entries_->push_back(entry);
  return Count() - 1;
}

void StringContainer::Write(SWriteStream& stream) const {
  stream.WriteInt32(Count());
  for (const Entry& entry : *entries_) {
    stream.WriteOSType(entry.kind);
    stream.WriteInt32(entry.ownerID);
    stream.WriteUnicodeString(entry.text);
  }
}

void StringContainer::Read(SReadStream& stream) {
  entries_->clear();
  const int32_t count = stream.ReadInt32();
  if (count <= 0) return;
  // Every entry takes a kind, an owner and a text length at least: a count that the data cannot
  // hold reserves nothing, and reading then ends where the data does.
  if (stream.CanRead(count, kSmallestEntrySize)) entries_->reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.kind = stream.ReadOSType();
    entry.ownerID = stream.ReadInt32();
    entry.text = stream.ReadUnicodeString();
    entries_->push_back(std::move(entry));
  }
}

void StringContainer::ReadFromResources(const ImageResourceSet& resources) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(GetResourceID());
  if (data.IsEmpty()) return;
  StReadImageResource reader(data);
  Read(reader.Stream());
}

void StringContainer::WriteToResources(ImageResourceSet& resources) const {
  if (Count() == 0) {
    resources.RemoveResource(GetResourceID());
    return;
  }
  ImageResourceSet scratch;
  StWriteImageResourceGV resource(scratch, GetResourceID());
  Write(resource.Stream());
  resource.Commit();
  resources.SetResource(GetResourceID(), kEditorSignature, GetResourceName(),
                        scratch.GetResource(GetResourceID()));
}

void StringContainer::RemoveManagedKinds() {
  const std::set<uint32_t> managed = GetManagedKinds();
  std::erase_if(*entries_, [&](const Entry& entry) { return managed.contains(entry.kind); });
}

void StringContainer::Rebuild(const CImageDocData& webData) {
  ReadFromResources(webData.GetImageResources());
  RemoveManagedKinds();
  CollectFromWebData(webData);
}

// --- URLs

std::set<uint32_t> URLContainer::GetManagedKinds() const {
  return {kLayerURL, kImageMapURL, kSliceURL};
}

void URLContainer::CollectFromWebData(const CImageDocData& webData) {
  ForEachPooledSlice(webData.GetSliceList(), [&](const Slice& slice) {
    if (slice.GetURL().NotEmpty()) Add(kSliceURL, slice.GetID(), slice.GetURL());
  });
  const CImageMapList& maps = webData.GetImageMapList();
  for (const ImageMapRef& map : maps) {
    if (map->GetURL().NotEmpty()) Add(kImageMapURL, map->GetID(), map->GetURL());
  }
  const KeyedIndex<int32_t, int32_t> positions = maps.IndexByID();
  const CImage& document = webData.GetDocImage();
  for (int32_t position = 0; position < document.GetLayerCount(); ++position) {
    const CLayer& layer = document.GetLayer(position);
    const std::optional<int32_t> at = LayerMapPosition(maps, positions, layer);
    if (at && maps.GetAt(*at)->GetURL().NotEmpty()) {
      Add(kLayerURL, static_cast<int32_t>(layer.GetID()), maps.GetAt(*at)->GetURL());
    }
  }
}

void URLContainer::ApplyToWebData(CImageDocData& webData) const {
  SliceList slices = webData.GetSliceList();
  CImageMapList maps = webData.GetImageMapList();
  const CImage& document = webData.GetDocImage();
  const KeyedIndex<int32_t, int32_t> positions = maps.IndexByID();
  SliceTexts sliceURLs;
  std::vector<std::pair<int32_t, const UnicodeString*>> mapURLs;
  for (const Entry& entry : Entries()) {
    if (entry.kind == kImageMapURL) {
      const auto found = positions.find(entry.ownerID);
      if (found != positions.end()) mapURLs.emplace_back(found->second, &entry.text);
    } else if (entry.kind == kLayerURL) {
      const CLayer* layer = document.FindLayerByID(static_cast<LayerID>(entry.ownerID));
      if (!layer) continue;
      if (const std::optional<int32_t> at = LayerMapPosition(maps, positions, *layer)) {
        mapURLs.emplace_back(*at, &entry.text);
      }
    } else if (entry.kind == kSliceURL) {
      sliceURLs.insert_or_assign(entry.ownerID, &entry.text);
    }
  }
  SetSliceTexts(slices, sliceURLs, true);
  maps.SetURLsAt(mapURLs);
  webData.SetSliceList(slices, true);
  webData.SetImageMapList(maps, true);
}

// --- HTML cell texts

std::set<uint32_t> HTMLSnippetContainer::GetManagedKinds() const { return {kSliceCellText}; }

void HTMLSnippetContainer::CollectFromWebData(const CImageDocData& webData) {
  ReadFromResources(webData.GetImageResources());
  RemoveManagedKinds();
  ForEachPooledSlice(webData.GetSliceList(), [&](const Slice& slice) {
    if (slice.GetCellText().NotEmpty()) Add(kSliceCellText, slice.GetID(), slice.GetCellText());
  });
}

void HTMLSnippetContainer::ApplyToWebData(CImageDocData& webData) const {
  SliceList slices = webData.GetSliceList();
  SliceTexts cellTexts;
  for (const Entry& entry : Entries()) {
    if (entry.kind == kSliceCellText) cellTexts.insert_or_assign(entry.ownerID, &entry.text);
  }
  SetSliceTexts(slices, cellTexts, false);
  webData.SetSliceList(slices, true);
}

// --- The resources

void WriteWebTextPools(const CImageDocData& webData, ImageResourceSet& resources) {
  URLContainer(webData).WriteToResources(resources);
  HTMLSnippetContainer(webData).WriteToResources(resources);
}

void ReadWebTextPools(ImageResourceSet& resources, CImageDocData& webData) {
  ApplyUndamagedPool<URLContainer>(resources, webData);
  ApplyUndamagedPool<HTMLSnippetContainer>(resources, webData);
}

}  // namespace gvf
