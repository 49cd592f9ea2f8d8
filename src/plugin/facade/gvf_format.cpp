/*
 * Adds to the format library's front whole-resource reads, access to the colour-mode data, and the
 * saving and restoring of layer states.
 */
#include "plugin/facade/gvf_format.h"

#include "document/image/image.h"
#include "document/layers/layer.h"

namespace gvf::TXQ {

std::vector<uint8_t> GVFFormat::GetResourceBytes(ResourceID id) {
  std::vector<uint8_t> bytes(GetResourceSize(id));
  // A failed read gives the same empty result as a missing resource.
  if (!bytes.empty() && !ReadResource(id, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

SReadStream& GVFFormat::GetDuotoneData(uint32_t size) {
  CWReadStream& stream = GetReader().Ensure();
  // The colour-mode section comes right after the header; entering it reads its length and leaves
  // the stream at its data.
  stream.SetPosition(FileHeader::kSize);
  if (stream.EnterSection().length < size) throw CWException(CWError::kBadLength);
  return stream;
}

GVFFormat::LayerStates GVFFormat::SaveLayerStates() {
  LayerStates states;
  for (int32_t position = 0; position < GetLayerCount(); ++position) {
    const CLayer& layer = GetLayer(position);
    states.settings.push_back(layer.GetSettings());
    if (layer.IsBackground()) states.backgroundName = layer.GetName();
  }
  return states;
}

void GVFFormat::RestoreLayerStates(const LayerStates& states) {
  for (int32_t position = 0; position < std::ssize(states.settings); ++position) {
    GetLayer(position).SetSettings(states.settings[position]);
  }
  // Comes after the settings, since setting those can itself turn the background into an ordinary
  // layer.
  if (!states.backgroundName || GetLayer(0).IsBackground()) return;
  GetImage()->SetHasBackground(true);
  GetLayer(0).SetName(*states.backgroundName);
}

}  // namespace gvf::TXQ
