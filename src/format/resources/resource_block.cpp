#include "format/resources/resource_block.h"

#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

ResourceBlockHeader ResourceBlockHeader::Read(SReadStream& stream) {
  ResourceBlockHeader header;
  header.signature = stream.ReadOSType();
  header.id = ResourceID{stream.ReadInt16()};
  header.name = stream.ReadPascalStringPadded();
  header.dataSize = stream.ReadUInt32();
  return header;
}

void ResourceBlockHeader::Write(SWriteStream& stream) const {
  stream.WriteOSType(signature);
  stream.WriteInt16(static_cast<int16_t>(id));
  stream.WritePascalStringPadded(name);
  stream.WriteInt32(dataSize);
}

}  // namespace gvf
