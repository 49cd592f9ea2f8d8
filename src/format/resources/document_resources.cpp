/*
 * Moves parts of a document's state between the document and its image resource set, as readers
 * and writers that must agree on field order and width. Optional resources go through
 * ReadIfPresent, so that absent data leaves the document alone, and WithDetail adds to a failure
 * what was being read. The set is the state that the functions share, so order counts: the
 * untagged flag is derived from the stored profile, and removing the web data also removes the
 * layer IDs.
 */
#include "format/resources/document_resources.h"

#include <algorithm>
#include <set>

#include "document/image/image.h"
#include "editing/image_editor.h"
#include "format/file/file_format.h"
#include "format/resources/icc_resource.h"
#include "format/resources/resolution_info.h"
#include "format/resources/resource_writers.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/progress/progress_scope.h"
#include "platform/locale.h"

namespace gvf {
namespace {

constexpr uint32_t kLayerIDsKey = FourCC("mlyo");
// Plug-in entries of one key are counted from 1.
constexpr int32_t kFirstEntry = 1;

// The web data's plug-in keys, and those of them that only show the document.
constexpr uint32_t kWebDataKeys[] = {FourCC("mgen"), FourCC("mtar"), FourCC("mfri"), FourCC("mani"),
                                     FourCC("mtxl"), FourCC("mimm"), FourCC("mslc"), FourCC("mslm"),
                                     FourCC("miml"), FourCC("mopt"), kLayerIDsKey,   FourCC("mimi"),
                                     FourCC("mshi"), FourCC("mdoc")};
// mdoc and mtxl are in kWebDataKeys too, but mpvw is only here, so clearing every key takes both
// removal functions.
constexpr uint32_t kPreviewKeys[] = {FourCC("mpvw"), FourCC("mdoc"), FourCC("mtxl")};

// Answers what `read` answers. What it throws is rethrown with `detail` attached, a key whose
// readable text follows the equals sign.
template <class Read>
auto WithDetail(const char* detail, Read read) {
  try {
    // This also compiles when `read` returns void, so one wrapper serves the readers that fill a
    // document and SyncProfileResource, which answers a size.
    return read();
  } catch (...) {
    RethrowCurrentWithDetail(Quellmark::StringKey(detail));
  }
}

// Calls `read(stream)` if the resource has at least `minSize` bytes.
template <class Read>
void ReadIfPresent(const ImageResourceSet& resources, ResourceID id, uint32_t minSize, Read read) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(id);
  // An absent resource has size 0, so `minSize` must be at least 1 for it to be skipped. The
  // temporary reader lives until the end of this statement, so `read` must not keep the stream.
  if (data.GetSize() >= minSize) read(StReadImageResource(data).Stream());
}

// A selection of some but not all layers; IDs that name no layer, and repeats, are dropped.
std::vector<LayerID> ReadSelectedIDs(SReadStream& stream, const CImage& document) {
  // The count is signed, so 0x8000 and above come out negative and are treated like 0. A count
  // equal to the number of layers ends here too: with three layers, the list 1, 2, 3 yields
  // nothing and the caller turns to the target layer.
  const int32_t count = stream.ReadInt16();
  std::vector<LayerID> ids;
  if (count <= 0 || count >= document.GetLayerCount()) return ids;
  std::set<LayerID> seen;
  for (int32_t i = 0; i < count; ++i) {
    const LayerID id = stream.ReadUInt32();
    // `second` is false for an ID already seen, so 2, 2 gives just 2. The vector keeps the stored
    // order, which the sorted set would lose.
    if (document.HasLayerID(id) && seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

}  // namespace

void ReadLightingResources(const ImageResourceSet& resources, CImage& document) {
  WithDetail("$$$/Oper/Document/LayerFXInfo=Could not read Layer Styles angle and altitude.", [&] {
    // The three values are independent: one that is missing leaves the document's own in place. An
    // angle or altitude of fewer than four bytes counts as missing, not as damaged.
    ReadIfPresent(resources, ResourceID::kGlobalAngle, sizeof(int32_t),
                  [&](SReadStream& stream) { document.SetGlobalAngle(stream.ReadInt32()); });
    ReadIfPresent(resources, ResourceID::kGlobalAltitude, sizeof(int32_t),
                  [&](SReadStream& stream) { document.SetGlobalAltitude(stream.ReadInt32()); });
    ReadIfPresent(resources, ResourceID::kEffectsVisible, 1,
                  [&](SReadStream& stream) { document.SetEffectsVisible(stream.ReadBool()); });
  });
}

void WriteLightingResources(const CImage& document, ImageResourceSet& resources) {
  WriteResource(resources, ResourceID::kGlobalAngle,
                [&](SWriteStream& stream) { stream.WriteInt32(document.GetGlobalAngle()); });
  WriteResource(resources, ResourceID::kGlobalAltitude,
                [&](SWriteStream& stream) { stream.WriteInt32(document.GetGlobalAltitude()); });
  WriteResource(resources, ResourceID::kEffectsVisible,
                [&](SWriteStream& stream) { stream.WriteBool(document.AreEffectsVisible()); });
}

GuideList ReadGuidesResource(const ImageResourceSet& resources) {
  GuideList guides;
  WithDetail("$$$/Oper/Document/GuidesImageResource=Could not read layout guides information.",
             [&] {
               // One byte is enough to start reading, so a truncated resource reaches the guide
               // list's own reader instead of passing for an absent one.
               ReadIfPresent(resources, ResourceID::kGuides, 1,
                             [&](SReadStream& stream) { guides.ReadResource(stream); });
             });
  return guides;
}

void WriteGuidesResource(const GuideList& guides, ImageResourceSet& resources) {
  WriteResource(resources, ResourceID::kGuides,
                [&](SWriteStream& stream) { guides.WriteResource(stream); });
}

void ReadLayerGroupsResource(const ImageResourceSet& resources, CImage& document) {
  const auto read = [&](SReadStream& stream) {
    // Entries have 16 bits and run from the bottom layer up, in the order in which
    // WriteLayerGroupsResource writes them.
    for (CLayer* layer : document.GetLayers()) layer->SetDragGroup(stream.ReadInt16());
  };
  WithDetail("$$$/Oper/Document/LayerGroupImageResource=Could not read layer group information.",
             [&] { ReadIfPresent(resources, ResourceID::kLayerGroups, 1, read); });
}

void WriteLayerGroupsResource(const CImage& document, ImageResourceSet& resources) {
  WriteResource(resources, ResourceID::kLayerGroups, [&](SWriteStream& stream) {
    for (const CLayer* layer : document.GetLayers()) {
      stream.WriteInt16(static_cast<int16_t>(layer->GetDragGroup()));
    }
  });
  // It is not rewritten with the groups, so an older one would otherwise stay beside the new
  // entries.
  resources.RemoveResource(ResourceID::kLayerGroupsEnabled);
}

void ReadLayerStateResources(const ImageResourceSet& resources, CImage& document) {
  WithDetail("$$$/Oper/Document/SheetSelectionsImageResource=Could not read active layer.", [&] {
    Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(document);
    const int32_t layerCount = document.GetLayerCount();
    std::vector<LayerID> ids;
    ReadIfPresent(resources, ResourceID::kSelectedLayers, 1,
                  [&](SReadStream& stream) { ids = ReadSelectedIDs(stream, document); });
    // A usable list wins and the target is not read. The list is empty when it is absent, when it
    // names all layers, or when none of its IDs is known.
    if (!ids.empty()) return editor.SetLayerState(LayerState(std::move(ids)));

    ReadIfPresent(resources, ResourceID::kTargetLayer, 1, [&](SReadStream& stream) {
      const int32_t position = stream.ReadInt16();
      // A position outside the document falls back to the bottom layer: with three layers, both -1
      // and 3 become 0.
      editor.SelectLayerAt(position >= 0 && position < layerCount ? position : 0);
    });
  });
}

// Writes both forms that ReadLayerStateResources knows. With layers at positions 0 and 2 selected,
// the target is 2 and the list has two IDs. With nothing selected, the target and the count are
// both 0, which reads back as the bottom layer.
void WriteLayerStateResources(const CImage& document, ImageResourceSet& resources) {
  const std::vector<LayerID>& ids = Teluvar::GetImageEditor(document).GetLayerState().GetIDs();
  // The target is the topmost of the selected layers.
  int32_t target = 0;
  for (const LayerID id : ids) target = std::max(target, document.GetLayerPositionByID(id));

  WriteResource(resources, ResourceID::kTargetLayer,
                [&](SWriteStream& stream) { stream.WriteInt16(static_cast<int16_t>(target)); });
  WriteResource(resources, ResourceID::kSelectedLayers, [&](SWriteStream& stream) {
    stream.WriteInt16(static_cast<int16_t>(ids.size()));
    for (const LayerID id : ids) stream.WriteInt32(static_cast<int32_t>(id));
  });
}

CColorProfile ReadProfileResource(const ImageResourceSet& resources) {
  return CColorProfile(HKWReadICCResource(resources));
}

void StoreProfile(const CColorProfile& profile, CImage& document, ImageResourceSet& resources) {
  // The set comes first, so if writing the profile throws, the document keeps the one it had.
  HKWWriteICCResource(profile.GetRef(), resources);
  document.SetColorProfile(profile.GetRef());
}

// Works from the profile in the set, not the document's, so the set must be filled first.
// Documents in other modes are left untouched. Without a stored profile the document loses its own
// too.
void AdjustGrayProfile(CImage& document, ImageResourceSet& resources) {
  if (document.GetColorSpace()->GetImageMode() != ImageMode::kGray) return;
  try {
    const CColorProfile gray = ReadProfileResource(resources);
    StoreProfile(gray.IsEmpty() ? gray : CColorProfile::ForMode(ImageMode::kGray, gray), document,
                 resources);
  } catch (...) {
    StoreProfile({}, document, resources);
  }
}

uint32_t SyncProfileResource(ImageResourceSet& resources, CImage& document,
                             const CFileFormat& format) {
  return WithDetail("$$$/Oper/Document/ICCProfile=Could not read ICC profile.", [&] {
    CColorProfile profile = ReadProfileResource(resources);
    // The set has precedence; the file's block is asked for only when the set has nothing, and is
    // stored only if it makes a profile.
    if (profile.IsEmpty() && format.HasFirstBlock()) {
      profile = CColorProfile(format.GetFirstBlock());
      if (!profile.IsEmpty()) StoreProfile(profile, document, resources);
    }
    // Needed when the profile came from the set, which StoreProfile has not handled. If neither
    // source has one, this clears the document's profile.
    document.SetColorProfile(profile.GetRef());
    return profile.GetSize();
  });
}

void WriteUntaggedFlagResource(ImageResourceSet& resources) {
  // Looks at the set and not at the document, so it has to run after the last change to the stored
  // profile.
  const bool isUntagged = resources.GetResourceOrEmpty(ResourceID::kICCProfile).IsEmpty();
  WriteResource(resources, ResourceID::kUntaggedFlag,
                [&](SWriteStream& stream) { stream.WriteBool(isUntagged); });
}

ResolutionInfo ReadResolution(const ImageResourceSet& resources) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(ResourceID::kResolution);
  // The size is passed along because the resource may be absent, in which case it is 0 and the
  // defaults apply.
  return ResolutionInfo::Read(StReadImageResource(data).Stream(), data.GetSize());
}

void WriteResolution(const ResolutionInfo& resolution, ImageResourceSet& resources) {
  StWriteImageResourceGVWithName resource(resources, ResourceID::kResolution, "Resolution");
  resolution.Write(resource.Stream());
  resource.Commit();
}

void WriteDefaultResolution(ImageResourceSet& resources) {
  // Whatever bytes are there count as a resolution, even if they are too few for a whole one.
  if (!resources.GetResourceOrEmpty(ResourceID::kResolution).IsEmpty()) return;
  ResolutionInfo resolution;
  if (platform::SystemLocale().metric)
    resolution.widthUnit = resolution.heightUnit = ResolutionInfo::kCentimetres;
  WriteResolution(resolution, resources);
}

MemBlock ReadEXIFResource(const ImageResourceSet& resources) {
  const VMBuffer& data = resources.GetResourceOrEmpty(ResourceID::kEXIFData).GetBuffer();
  // An absent resource has size 0 and so gives an empty block, which SyncEXIFResource takes as the
  // sign that there is none.
  MemBlock block = NewMemBlock(data.GetSize());
  const StMemBlockLock lock(block);
  data.Read(0, data.GetSize(), lock.Data());
  return block;
}

void WriteEXIFResource(const MemBlock& block, ImageResourceSet& resources) {
  if (block.GetSize() == 0) return resources.RemoveResource(ResourceID::kEXIFData);
  const StConstMemBlockLock lock(block);
  resources.SetResource(ResourceID::kEXIFData, kEditorSignature, ImageResourceData(lock.Bytes()));
}

void SyncEXIFResource(ImageResourceSet& resources, const CFileFormat& format) {
  WithDetail("$$$/Oper/Document/EXIFData=Could not read EXIF data.", [&] {
    if (ReadEXIFResource(resources).GetSize() == 0 && format.HasSecondBlock()) {
      WriteEXIFResource(format.GetSecondBlock(), resources);
    }
  });
}

void ReadLayerIDsResource(const ImageResourceSet& resources, CImage& document) {
  const ImageResourceData& data = resources.GetPluginResourceOrEmpty(kLayerIDsKey, kFirstEntry);
  if (data.IsEmpty()) return;
  StReadImageResource reader(data);
  SReadStream& stream = reader.Stream();
  // The first four bytes are skipped; WriteLayerIDsResource writes them as 0.
  stream.ReadUInt32();
  const uint32_t count = stream.ReadUInt32();
  const int32_t layers = document.GetLayerCount();
  // Compared in 64 bits, so that a count above 0x7FFFFFFF stays large instead of turning negative.
  // The result never exceeds the layer count, which also bounds the allocation below.
  const int32_t used = static_cast<int32_t>(std::min<int64_t>(count, layers));
  // All are read before any is given, so that short data changes no layer.
  std::vector<LayerID> ids(static_cast<size_t>(used));
  for (LayerID& id : ids) id = stream.ReadUInt32();
  // With five IDs for three layers, `used` is 3 and the first ID goes to position 2, the top. With
  // one ID, `used` is 1 and it goes to position 0, the bottom.
  for (int32_t i = 0; i < used; ++i) document.GetLayer(used - 1 - i).SetID(ids[i]);
}

// Writes 0, the count and then the IDs from the top down. Layers with the IDs 5, 8, 7 from the
// bottom up give 0, 3, 7, 8, 5.
void WriteLayerIDsResource(const CImage& document, ImageResourceSet& resources) {
  StWritePluginImageResource resource(resources, kLayerIDsKey);
  SWriteStream& stream = resource.Stream();
  const int32_t layers = document.GetLayerCount();
  stream.WriteInt32(0);
  stream.WriteInt32(layers);
  for (int32_t position = layers - 1; position >= 0; --position) {
    stream.WriteInt32(static_cast<int32_t>(document.GetLayer(position).GetID()));
  }
  resource.Commit();
}

void RemoveLayerIDsResource(ImageResourceSet& resources) {
  resources.RemovePluginResource(kLayerIDsKey, kFirstEntry);
}

// The list includes the layer IDs, so WriteLayerIDsResource has to come after this if they are to
// be kept.
void RemoveWebDataResources(ImageResourceSet& resources) {
  for (const uint32_t key : kWebDataKeys) resources.RemovePluginResource(key, kFirstEntry);
}

void RemovePreviewResources(ImageResourceSet& resources) {
  for (const uint32_t key : kPreviewKeys) resources.RemovePluginResource(key, kFirstEntry);
}

CImage WriteThumbnailResource(CImage& image, bool withThumbnail, ImageResourceSet& resources,
                              CFileFormat& jpeg, LProgressScope& progress) {
  CImage thumbnail;
  if (withThumbnail) {
    const ThumbnailService* service = GetThumbnailService();
    // Checked before anything in the set changes.
    if (!service) ThrowAssertionFailed("a thumbnail service");
    MemBlock data = NewMemBlock();
    thumbnail = service->MakeThumbnail(data, image, progress, jpeg);
    // Locked only now, because the service may put a new block into `data`.
    const StConstMemBlockLock lock(data);
    resources.SetResource(ResourceID::kThumbnail, kEditorSignature,
                          ImageResourceData(lock.Bytes()));
  } else {
    resources.RemoveResource(ResourceID::kThumbnail);
  }
  // The older ones go last, so a failure while making the new thumbnail leaves them in the set.
  resources.RemoveResource(ResourceID::kOldThumbnail);
  resources.RemoveResource(ResourceID::kOriginalThumbnail);
  // Completes the progress on both paths, as no thumbnail means that nothing else has moved it
  // here.
  progress.SetProgress(1.0);
  return thumbnail;
}

}  // namespace gvf
