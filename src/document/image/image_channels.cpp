// A document's extra channels, and the masks of its layers.

#include <utility>

#include "document/image/image.h"
#include "document/image/unique_id.h"
#include "document/layers/pixel_access.h"

namespace gvf {
namespace {

// Searches from the end, so that of several matching channels the one with the highest index wins.
// Gives -1 if none matches, and also for an empty list, where the index starts at -1 and the test
// for index >= 0 keeps channels[-1] from being read.
template <class Channels, class Test>
int32_t FindLastIndex(const Channels& channels, const Test& matches) {
  int32_t index = static_cast<int32_t>(channels.size()) - 1;
  while (index >= 0 && !matches(channels[index].info)) --index;
  return index;
}

// The change is a local copy whose address is good only until the broadcast returns, so a receiver
// that needs it later has to copy it.
void AnnounceMaskChange(CImage& image, LayerMaskChange change) {
  image.BroadcastMessage(kLayerMasksChanged, &change);
}

}  // namespace

// --- Channels

const CImage::Channel& CImage::ChannelAt(int32_t index) const {
  Require(index >= 0 && index < GetChannelCount());
  return rep_.channels[index];
}

CImage::Channel& CImage::ChannelAt(int32_t index) {
  // as_const selects the const overload, which checks the range; without it this function would
  // call itself. Casting the const away is allowed because *this is not const here.
  return const_cast<Channel&>(std::as_const(*this).ChannelAt(index));
}

void CImage::AddChannel(const TiledChannel& channel, const ChannelInfo& info) {
  rep_.channels.push_back({channel, info});
  // Goes out after the list has changed, so that a listener asking for the count gets the new one.
  BroadcastMessage(kChannelCountChanged);
  InvalidateChannels();
}

void CImage::DeleteChannel(int32_t index) {
  Require(index >= 0 && index < GetChannelCount());
  // Later channels move down by one: with four channels, deleting index 1 turns 2 and 3 into 1 and
  // 2. An index kept from before may then mean another channel, while the ID stays with its
  // channel.
  rep_.channels.erase(rep_.channels.begin() + index);
  BroadcastMessage(kChannelCountChanged);
  InvalidateChannels();
}

void CImage::SetChannel(int32_t index, const TiledChannel& channel) {
  // Only the pixels are exchanged; the channel keeps its ID and name.
  ChannelAt(index).pixels = channel;
  InvalidateChannels();
}

void CImage::ReadChannelPixels(int32_t index, const GRect& rect, uint8_t* destination,
                               ptrdiff_t rowBytes, ptrdiff_t stride) const {
  GetChannel(index).ReadPixels(rect, destination, rowBytes, stride);
}

void CImage::WriteChannelPixels(int32_t index, const GRect& rect, const uint8_t* source,
                                ptrdiff_t rowBytes, ptrdiff_t stride) {
  ChannelAt(index).pixels.WritePixels(rect, source, rowBytes, stride);
  InvalidateChannels();
}

void CImage::SetChannelInfo(int32_t index, const ChannelInfo& info) {
  // Replaces the whole record, ID included, so the channel may no longer be found under its former
  // ID.
  ChannelAt(index).info = info;
  InvalidateChannels();
}

void CImage::SetChannelName(int32_t index, const SStringPair& name) {
  ChannelAt(index).info.name = name;
  InvalidateChannels();
}

uint32_t CImage::NewChannelID() const {
  // The ID is checked against the present channels but not reserved; it counts as taken once a
  // channel with it has been added.
  uint32_t id = GenerateUniqueID(idSeed_);
  while (FindChannelIndex(id) >= 0) id = GenerateUniqueID(idSeed_);
  return id;
}

int32_t CImage::FindChannelIndex(uint32_t id) const {
  return FindLastIndex(rep_.channels, [&](const ChannelInfo& info) { return info.id == id; });
}

int32_t CImage::FindChannelIndexByName(const SStringPair& name) const {
  return FindLastIndex(rep_.channels, [&](const ChannelInfo& info) { return info.name == name; });
}

const TiledChannel& CImage::GetChannelByID(uint32_t id) const {
  const int32_t index = FindChannelIndex(id);
  if (index < 0) {
    ThrowOperationFailed("$$$/Err/Teluvar/CImage/BadChannelID=The channel could not be found.");
  }
  return GetChannel(index);
}

// --- Masks

void CImage::AddLayerMask(LayerID id, uint8_t defaultColor, const GRect& bounds) {
  CLayer& layer = GetLayerByID(id);
  if (layer.HasLayerMask()) {
    ThrowOperationFailed(
        "$$$/Err/Teluvar/CImage/AlreadyHasLayerMask=The layer already has a layer mask.");
  }
  layer.CreateLayerMask(defaultColor, bounds);
  for (const auto& extension : extensions_) extension->LayerMaskAdded(layer);
  AnnounceMaskChange(*this, {.layerID = id, .defaultColor = defaultColor, .bounds = bounds});
}

void CImage::ReplaceLayerMask(LayerID id, const TiledChannel& channel) {
  CLayer& layer = GetLayerByID(id);
  layer.SetLayerMask(channel);
  for (const auto& extension : extensions_) extension->LayerMaskReplaced(layer);
  // The message points to the caller's channel, not to a copy held by the layer.
  AnnounceMaskChange(*this, {.layerID = id, .channel = &channel});
}

void CImage::DeleteLayerMask(LayerID id) {
  CLayer& layer = GetLayerByID(id);
  if (!layer.HasLayerMask()) {
    ThrowOperationFailed(
        "$$$/Err/Teluvar/CImage/NoLayerMask=The layer does not have a layer mask.");
  }
  layer.RemoveLayerMask();
  AnnounceMaskChange(*this, {.layerID = id});
}

void CImage::DeleteVectorMask(LayerID id) {
  CLayer& layer = GetLayerByID(id);
  if (!layer.HasVectorMask()) {
    ThrowOperationFailed(
        "$$$/Err/Teluvar/CImage/NoVectorMask=The layer does not have a vector mask.");
  }
  layer.RemoveVectorMask();
  AnnounceMaskChange(*this, {.layerID = id});
}

TiledChannel CImage::GetLayerMaskChannelIn(const GRect& rect, LayerID id) const {
  const TiledChannel mask = GetLayerByID(id).GetLayerMaskTile();
  // A mask that already has the wanted bounds is returned as it is; any other is rebuilt for the
  // rectangle, with 0 passed rather than the mask's default color.
  return mask.GetBounds() == rect ? mask : Rebounded(mask, rect, 0);
}

}  // namespace gvf
