#include "format/resources/version_info.h"

#include "format/resources/image_resource_set.h"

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

}  // namespace gvf
