// The two resources that describe a document's extra channels, as they are stored. Only entries
// that are there in full count.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "color/values/color_record.h"

namespace gvf {

class SReadStream;

struct ChannelDisplayRecord {
  static constexpr uint8_t kSpotKind = 2;

  static ChannelDisplayRecord Read(SReadStream& stream);

  // Any other kind, known or not, is an alpha channel.
  bool IsSpot() const { return kind == kSpotKind; }

  ColorRecord color;     // In the stored encoding.
  uint16_t opacity = 0;  // Percent.
  uint8_t kind = 0;
};

std::vector<ChannelDisplayRecord> ParseChannelDisplayRecords(std::span<const uint8_t> resource);

// At most `limit` of them.
std::vector<std::string> ParseChannelNames(std::span<const uint8_t> resource, size_t limit);

}  // namespace gvf
