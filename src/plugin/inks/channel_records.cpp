/*
 * Turns the raw bytes of two channel resources into lists, one of fixed-size display records and
 * one of length-prefixed names. Neither parser reports damage: a record or name that is cut short
 * ends the list, and an empty resource gives an empty one.
 */
#include "plugin/inks/channel_records.h"

#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"

namespace gvf {

std::vector<ChannelDisplayRecord> ParseChannelDisplayRecords(std::span<const uint8_t> resource) {
  // Two bytes for the space, eight for the components, two for the opacity, one for the kind and
  // one that is skipped.
  constexpr size_t kRecordSize = 14;
  constexpr uint8_t kSpotKind = 2;
  StaticRamFile port(resource.data(), resource.size());
  SReadStream stream(port);
  // The division drops a partial record: 30 bytes give two records, and the last two bytes are not
  // read.
  std::vector<ChannelDisplayRecord> records(resource.size() / kRecordSize);
  for (ChannelDisplayRecord& record : records) {
    record.color.space = static_cast<ColorRecordSpace>(stream.ReadInt16());
    for (uint16_t& component : record.color.components) component = stream.ReadUInt16();
    record.opacity = stream.ReadInt16();
    record.isSpot = stream.ReadByte() == kSpotKind;
    stream.Skip(1);
  }
  return records;
}

std::vector<std::string> ParseChannelNames(std::span<const uint8_t> resource, size_t limit) {
  std::vector<std::string> names;
  // The length must be less than the bytes left, as its own byte takes one of them. With 3 R e d 5
  // x, "Red" is taken and the 5 stops the loop, since only two bytes remain. A length of 0 gives
  // an empty name, which keeps later names at their index.
  while (names.size() < limit && !resource.empty() && resource.front() < resource.size()) {
    const std::span name = resource.subspan(1, resource.front());
    names.emplace_back(name.begin(), name.end());
    resource = resource.subspan(1 + name.size());
  }
  return names;
}

}  // namespace gvf
