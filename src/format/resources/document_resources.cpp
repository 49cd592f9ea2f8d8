#include "format/resources/document_resources.h"

#include <algorithm>
#include <set>

#include "document/image/image.h"
#include "editing/image_editor.h"
#include "format/file/file_format.h"
#include "format/resources/icc_resource.h"
#include "format/resources/resource_writers.h"

namespace gvf {
namespace {

template <class Read>
auto WithDetail(const char* detail, Read read) {
  try {
    return read();
  } catch (...) {
    RethrowCurrentWithDetail(Quellmark::StringKey(detail));
  }
}

// Calls `read(stream)` if the resource has at least `minSize` bytes.
template <class Read>
void ReadIfPresent(const ImageResourceSet& resources, ResourceID id, uint32_t minSize, Read read) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(id);
  if (data.GetSize() >= minSize) read(StReadImageResource(data).Stream());
}

std::vector<LayerID> ReadSelectedIDs(SReadStream& stream, int32_t layerCount) {
  const int32_t count = stream.ReadInt16();
  std::vector<LayerID> ids;
  std::set<LayerID> seen;
  for (int32_t i = 0; i < count && count < layerCount; ++i) {
    const LayerID id = stream.ReadUInt32();
    if (seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

}  // namespace

void ReadLightingResources(const ImageResourceSet& resources, CImage& document) {
  WithDetail("$$$/Oper/Document/LayerFXInfo=Could not read Layer Styles angle and altitude.", [&] {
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
  resources.RemoveResource(ResourceID::kLayerGroupsEnabled);
}

void ReadLayerStateResources(const ImageResourceSet& resources, CImage& document) {
  WithDetail("$$$/Oper/Document/SheetSelectionsImageResource=Could not read active layer.", [&] {
    Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(document);
    const int32_t layerCount = document.GetLayerCount();
    std::vector<LayerID> ids;
    ReadIfPresent(resources, ResourceID::kSelectedLayers, 1,
                  [&](SReadStream& stream) { ids = ReadSelectedIDs(stream, layerCount); });
    if (!ids.empty()) return editor.SetLayerState(LayerState(std::move(ids)));

    ReadIfPresent(resources, ResourceID::kTargetLayer, 1, [&](SReadStream& stream) {
      const int32_t position = stream.ReadInt16();
      editor.SelectLayerAt(position >= 0 && position < layerCount ? position : 0);
    });
  });
}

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
  HKWWriteICCResource(profile.GetRef(), resources);
  document.SetColorProfile(profile.GetRef());
}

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
    if (profile.IsEmpty() && format.HasFirstBlock()) {
      profile = CColorProfile(format.GetFirstBlock());
      if (!profile.IsEmpty()) StoreProfile(profile, document, resources);
    }
    document.SetColorProfile(profile.GetRef());
    return profile.GetSize();
  });
}

void WriteUntaggedFlagResource(ImageResourceSet& resources) {
  const bool isUntagged = resources.GetResourceOrEmpty(ResourceID::kICCProfile).IsEmpty();
  WriteResource(resources, ResourceID::kUntaggedFlag,
                [&](SWriteStream& stream) { stream.WriteBool(isUntagged); });
}

}  // namespace gvf
