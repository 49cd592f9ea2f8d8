#include "plugin/facade/gvf_format.h"

#include "document/layers/layer.h"

namespace gvf::TXQ {

std::vector<uint8_t> GVFFormat::GetResourceBytes(ResourceID id) {
  std::vector<uint8_t> bytes(GetResourceSize(id));
  if (!bytes.empty() && !ReadResource(id, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

SReadStream& GVFFormat::GetDuotoneData(uint32_t size) {
  CWReadStream& stream = GetReader().Ensure();
  stream.SetPosition(FileHeader::kSize);
  if (stream.EnterSection().length < size) throw CWException(CWError::kBadLength);
  return stream;
}

std::vector<LayerSettings> GVFFormat::GetAllLayerSettings() {
  std::vector<LayerSettings> settings;
  for (int32_t position = 0; position < GetLayerCount(); ++position) {
    settings.push_back(GetLayer(position).GetSettings());
  }
  return settings;
}

void GVFFormat::SetAllLayerSettings(std::span<const LayerSettings> settings) {
  for (int32_t position = 0; position < std::ssize(settings); ++position) {
    GetLayer(position).SetSettings(settings[position]);
  }
}

}  // namespace gvf::TXQ
