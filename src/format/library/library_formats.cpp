#include "format/library/library_formats.h"

#include "format/resources/resolution_info.h"
#include "format/resources/resource_writers.h"

namespace gvf::Carrowdeane {
namespace {

const ImageResourceData& OrEmpty(const ImageResourceData* data) {
  return data ? *data : ImageResourceData::Empty();
}

bool ReadOrMeasure(const ImageResourceData* data, void* buffer, uint32_t& size) {
  if (!data) return false;
  if (buffer) {
    StReadImageResource(*data).Stream().Read(size, buffer);
  } else {
    size = data->GetSize();
  }
  return true;
}

}  // namespace

VMBuffer LFileFormat::GetResource(ResourceID id) const { return OrEmpty(Find(id)).GetBuffer(); }

bool LFileFormat::ReadResource(ResourceID id, void* buffer, uint32_t& size) const {
  return ReadOrMeasure(Find(id), buffer, size);
}

int32_t LFileFormat::GetResourceSize(ResourceID id) const {
  const ImageResourceData* data = Find(id);
  return data ? static_cast<int32_t>(data->GetSize()) : -1;
}

VMBuffer LFileFormat::GetPluginResource(uint32_t key, int32_t index) const {
  return OrEmpty(Find(key, index)).GetBuffer();
}

bool LFileFormat::ReadPluginResource(uint32_t key, int32_t index, void* buffer,
                                     uint32_t& size) const {
  return ReadOrMeasure(Find(key, index), buffer, size);
}

void LFileFormat::GetResolution(int32_t& horizontal, int32_t& vertical) const {
  const ImageResourceData& data = OrEmpty(Find(ResourceID::kResolution));
  const auto info =
      ResolutionInfo::Read(StReadImageResource(data, byteOrder_).Stream(), data.GetSize());
  horizontal = info.horizontal;
  vertical = info.vertical;
}

void LGalvorineFormat::SetResource(ResourceID id, std::span<const uint8_t> data) {
  resources_.SetResource(id, kEditorSignature, ImageResourceData(data));
}

void LGalvorineFormat::SetPluginResource(uint32_t key, int32_t index,
                                         std::span<const uint8_t> data) {
  resources_.SetPluginResource(key, ImageResourceData(data), index);
}

void LGalvorineFormat::SetResolution(int32_t horizontal, int32_t vertical) {
  WriteResource(resources_, ResourceID::kResolution, [&](SWriteStream& stream) {
    ResolutionInfo{.horizontal = horizontal, .vertical = vertical}.Write(stream);
  });
}

const ImageResourceData* LGalvorineFormat::Find(ResourceID id) const {
  return resources_.HasResource(id) ? &resources_.GetResource(id) : nullptr;
}

const ImageResourceData* LGalvorineFormat::Find(uint32_t key, int32_t index) const {
  return resources_.HasPluginResource(key, index) ? &resources_.GetPluginResource(key, index)
                                                  : nullptr;
}

}  // namespace gvf::Carrowdeane
