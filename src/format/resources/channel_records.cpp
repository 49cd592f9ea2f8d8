#include "format/resources/channel_records.h"

#include "color/values/stored_color.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

// Colour, opacity, kind and a pad byte.
constexpr size_t kDisplayRecordSize = 14;

}  // namespace

ChannelDisplayRecord ChannelDisplayRecord::Read(SReadStream& stream) {
  stream.RequireBytes(kDisplayRecordSize);
  const ChannelDisplayRecord record = {
      .color = ReadStoredColor(stream), .opacity = stream.ReadUInt16(), .kind = stream.ReadByte()};
  stream.Skip(1);
  return record;
}

std::vector<ChannelDisplayRecord> ParseChannelDisplayRecords(std::span<const uint8_t> resource) {
  StaticRamFile port(resource.data(), resource.size());
  SReadStream stream(port);
  std::vector<ChannelDisplayRecord> records(resource.size() / kDisplayRecordSize);
  for (ChannelDisplayRecord& record : records) record = ChannelDisplayRecord::Read(stream);
  return records;
}

std::vector<std::string> ParseChannelNames(std::span<const uint8_t> resource, size_t limit) {
  StaticRamFile port(resource.data(), resource.size());
  SReadStream stream(port);
  std::vector<std::string> names;
  while (names.size() < limit && stream.CanRead(1) &&
         stream.CanRead(1 + resource[stream.GetPosition()])) {
    names.push_back(stream.ReadPascalString());
  }
  return names;
}

}  // namespace gvf
