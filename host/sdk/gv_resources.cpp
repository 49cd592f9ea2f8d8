/*
 * Walks a block of image resources by taking one after another off the front of a span.
 * TakeResource checks each length against what is left before it reads, and its empty result ends
 * the loops of both the listing and the search. Nothing is copied, so the results are valid only
 * while the block is.
 */
#include "host/sdk/gv_resources.h"

#include <algorithm>

namespace gvf {
namespace {

uint32_t BigEndian(std::span<const uint8_t> bytes) {
  uint32_t value = 0;
  for (const uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

size_t RoundUpToEven(size_t size) { return size + size % 2; }

// Takes the first resource off `rest`.
std::optional<GVResource> TakeResource(std::span<const uint8_t>& rest) {
  constexpr size_t kIDOffset = 4;
  constexpr size_t kNameOffset = 6;
  if (rest.size() <= kNameOffset) return std::nullopt;
  const size_t nameLength = rest[kNameOffset];
  // The length byte and the name are padded together: a 3-letter name takes 4 bytes, so the size
  // is at 10 and the data at 14; an empty name takes 2, giving 8 and 12.
  const size_t sizeOffset = kNameOffset + RoundUpToEven(1 + nameLength);
  const size_t dataOffset = sizeOffset + sizeof(uint32_t);
  if (rest.size() < dataOffset) return std::nullopt;
  const size_t size = BigEndian(rest.subspan(sizeOffset, sizeof(uint32_t)));
  // Subtracting cannot wrap after the check above, whereas adding `size` to the offset could where
  // size_t has 32 bits.
  if (rest.size() - dataOffset < size) return std::nullopt;

  const GVResource resource{
      .signature = BigEndian(rest.first(kIDOffset)),
      .id = static_cast<int16_t>(BigEndian(rest.subspan(kIDOffset, sizeof(int16_t)))),
      .name = {reinterpret_cast<const char*>(&rest[kNameOffset + 1]), nameLength},
      .data = rest.subspan(dataOffset, size)};
  // The pad byte after odd-sized data may be absent at the end of the block, so the step is
  // limited to what remains.
  rest = rest.subspan(std::min(rest.size(), dataOffset + RoundUpToEven(size)));
  return resource;
}

}  // namespace

std::vector<GVResource> ListGVResources(std::span<const uint8_t> block) {
  std::vector<GVResource> resources;
  while (const auto resource = TakeResource(block)) resources.push_back(*resource);
  return resources;
}

std::optional<GVResource> GetGVResource(std::span<const uint8_t> block, int16_t id,
                                        uint32_t signature) {
  while (const auto resource = TakeResource(block)) {
    if (resource->id == id && resource->signature == signature) return resource;
  }
  return std::nullopt;
}

void ConvertGVResourcesToQVTags(std::span<const uint8_t> block, IImageAttributes& attributes) {
  attributes.SetTag(ImageTag::kResources, block.size(), block.data(), /*transient=*/false);
}

}  // namespace gvf
