#include "format/resources/version_info.h"

#include "format/resources/resource_writers.h"

namespace gvf {

std::optional<VersionInfo> VersionInfo::Read(const ImageResourceSet& resources) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(ResourceID::kVersionInfo);
  if (data.IsEmpty()) return std::nullopt;

  StReadImageResource resource(data);
  SReadStream& stream = resource.Stream();
  VersionInfo info;
  info.version = stream.ReadUInt32();
  info.hasRealMergedData = stream.ReadBool();
  info.writerName = stream.ReadUnicodeString();
  info.readerName = stream.ReadUnicodeString();
  info.fileVersion = stream.ReadUInt32();
  return info;
}

void VersionInfo::Write(ImageResourceSet& resources) const {
  StWriteImageResourceGV resource(resources, ResourceID::kVersionInfo);
  SWriteStream& stream = resource.Stream();
  stream.WriteInt32(static_cast<int32_t>(version));
  stream.WriteBool(hasRealMergedData);
  stream.WriteUnicodeString(writerName);
  stream.WriteUnicodeString(readerName);
  stream.WriteInt32(static_cast<int32_t>(fileVersion));
  resource.Commit();
}

}  // namespace gvf
