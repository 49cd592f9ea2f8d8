#include "format/resources/channel_resources.h"

#include <optional>
#include <string>

#include "color/values/stored_color.h"
#include "format/resources/channel_records.h"
#include "format/resources/resource_writers.h"
#include "foundation/text/system_text.h"

namespace gvf {
namespace {

ChannelInfo DefaultChannelInfo() {
  return {
      .color = SharedColor(255, 0, 0), .opacity = 50, .kind = 1, .name = {}, .id = kNoChannelID};
}

// None when the resource is absent. One that is too short throws ReadOffEndException.
template <class ReadEntry>
auto ReadNthEntry(const ImageResourceSet& resources, ResourceID id, int32_t entry, ReadEntry read)
    -> std::optional<decltype(read(std::declval<SReadStream&>()))> {
  const ImageResourceData& data = resources.GetResourceOrEmpty(id);
  if (entry < 0 || data.IsEmpty()) return std::nullopt;
  StReadImageResource resource(data);
  for (int32_t i = 0; i < entry; ++i) read(resource.Stream());
  return read(resource.Stream());
}

ChannelInfo GetChannelDisplayInfo(const ImageResourceSet& resources, int32_t entry) try {
  const auto record =
      ReadNthEntry(resources, ResourceID::kChannelDisplayInfo, entry, ChannelDisplayRecord::Read);
  ChannelInfo info = DefaultChannelInfo();
  if (!record) return info;
  info.color.SetColor(FromStoredEncoding(record->color));
  info.opacity = record->opacity;
  info.kind = record->kind;
  return info;
} catch (const Quellmark::StringException&) {
  return DefaultChannelInfo();
}

SStringPair GetChannelName(const ImageResourceSet& resources, int32_t entry) try {
  const auto text = ReadNthEntry(resources, ResourceID::kUnicodeChannelNames, entry,
                                 [](SReadStream& stream) { return stream.ReadUnicodeString(); });
  const std::string key =
      ReadNthEntry(resources, ResourceID::kChannelNames, entry, [](SReadStream& stream) {
        return stream.ReadPascalString();
      }).value_or("");
  return text ? SStringPair(*text, key) : SStringPair(key);
} catch (const Quellmark::StringException&) {
  return {};
}

uint32_t GetChannelIdentifier(const ImageResourceSet& resources, int32_t entry) try {
  return ReadNthEntry(resources, ResourceID::kChannelIDs, entry,
                      [](SReadStream& stream) { return stream.ReadUInt32(); })
      .value_or(kNoChannelID);
} catch (const Quellmark::StringException&) {
  return kNoChannelID;
}

}  // namespace

ChannelInfo MakeChannelInfo(const ImageResourceSet& resources, int32_t entry) {
  ChannelInfo info = GetChannelDisplayInfo(resources, entry);
  info.name = GetChannelName(resources, entry);
  info.id = GetChannelIdentifier(resources, entry);
  return info;
}

ChannelInfo MakeTransparencyInfo(uint32_t id) {
  ChannelInfo info = DefaultChannelInfo();
  info.opacity = 100;
  info.name = DefaultTransparencyName();
  info.id = id;
  return info;
}

void WriteChannelResources(std::span<const ChannelInfo> entries, ImageResourceSet& resources) {
  if (entries.empty()) {
    resources.RemoveResource(ResourceID::kChannelNames);
    resources.RemoveResource(ResourceID::kUnicodeChannelNames);
    resources.RemoveResource(ResourceID::kChannelDisplayInfo);
    return;
  }

  StWriteImageResourceGV keys(resources, ResourceID::kChannelNames);
  StWriteImageResourceGV texts(resources, ResourceID::kUnicodeChannelNames);
  StWriteImageResourceGV display(resources, ResourceID::kChannelDisplayInfo);
  StWriteImageResourceGV ids(resources, ResourceID::kChannelIDs);
  for (const ChannelInfo& info : entries) {
    const std::string& key = info.name.GetKey();
    keys.Stream().WritePascalString(std::string_view(key).substr(0, kMaxPascalStringLength));
    texts.Stream().WriteUnicodeStringZ(info.name.HasText() ? info.name.GetText()
                                                           : UnicodeStringFromSystemText(key));
    info.color.WriteBinary(display.Stream());
    display.Stream().WriteInt16(static_cast<int16_t>(info.opacity));
    display.Stream().WriteByte(info.kind);
    display.Stream().WriteByte(0);
    ids.Stream().WriteInt32(static_cast<int32_t>(info.id));
  }
  keys.Stream().WriteZeros(keys.Stream().GetPosition() % 2);
  for (StWriteImageResourceGV* resource : {&keys, &texts, &display, &ids}) resource->Commit();
}

}  // namespace gvf
