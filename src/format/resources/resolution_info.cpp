#include "format/resources/resolution_info.h"

#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

ResolutionInfo ResolutionInfo::Read(SReadStream& stream, uint32_t size) {
  constexpr uint32_t kSizeWithoutLastUnits = 12;
  ResolutionInfo info;
  if (size < kSizeWithoutLastUnits) return info;
  info.horizontal = stream.ReadInt32();
  info.horizontalUnit = stream.ReadUInt16();
  info.widthUnit = stream.ReadUInt16();
  info.vertical = stream.ReadInt32();
  if (size < kSize) return info;
  info.verticalUnit = stream.ReadUInt16();
  info.heightUnit = stream.ReadUInt16();
  return info;
}

void ResolutionInfo::Write(SWriteStream& stream) const {
  stream.WriteInt32(horizontal);
  stream.WriteInt16(horizontalUnit);
  stream.WriteInt16(widthUnit);
  stream.WriteInt32(vertical);
  stream.WriteInt16(verticalUnit);
  stream.WriteInt16(heightUnit);
}

}  // namespace gvf
