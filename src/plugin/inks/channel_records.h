// The two resources that describe a document's extra channels. Both readers take only what is
// there in full.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "color/values/color_record.h"

namespace gvf {

struct ChannelDisplayRecord {
  ColorRecord color;    // As stored: CMYK in the engine's encoding, the others in the editor's.
  int16_t opacity = 0;  // Percent.
  bool isSpot = false;  // Any other kind, known or not, is an alpha channel.
};

std::vector<ChannelDisplayRecord> ParseChannelDisplayRecords(std::span<const uint8_t> resource);

// At most `limit` of them.
std::vector<std::string> ParseChannelNames(std::span<const uint8_t> resource, size_t limit);

}  // namespace gvf
