// The resources that describe the channels of the merged image after its colours. Entry 0 belongs
// to the transparency if there is one, and otherwise to the first extra channel.

#pragma once

#include <cstdint>
#include <span>

#include "document/image/image.h"

namespace gvf {

class ImageResourceSet;

inline constexpr uint32_t kNoChannelID = 0xFFFFFFFF;

// What is missing or damaged gets its default: red at 50 percent, no name and kNoChannelID.
ChannelInfo MakeChannelInfo(const ImageResourceSet& resources, int32_t entry);

// The entry of the merged transparency.
ChannelInfo MakeTransparencyInfo(uint32_t id);

// Without entries, removes the names and the display information.
void WriteChannelResources(std::span<const ChannelInfo> entries, ImageResourceSet& resources);

}  // namespace gvf
