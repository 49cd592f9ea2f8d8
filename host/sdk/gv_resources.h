// The host's own reader of a block of image resources, as the layered format stores them.

#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/sdk/image_attributes.h"

namespace gvf {

// Name and data point into the block.
struct GVResource {
  uint32_t signature = 0;
  int16_t id = 0;
  std::string_view name;
  std::span<const uint8_t> data;
};

// In order, up to the first that is cut short.
QV_API std::vector<GVResource> ListGVResources(std::span<const uint8_t> block);

// The first with that id and signature.
QV_API std::optional<GVResource> GetGVResource(std::span<const uint8_t> block, int16_t id,
                                               uint32_t signature);

// Keeps the block as the tag kResources.
QV_API void ConvertGVResourcesToQVTags(std::span<const uint8_t> block,
                                       IImageAttributes& attributes);

}  // namespace gvf
