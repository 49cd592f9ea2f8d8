#include "format/resources/thumbnail_header.h"

#include "foundation/math/saturate.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

ThumbnailHeader ThumbnailHeader::ForJPEG(int32_t width, int32_t height) {
  constexpr int64_t kRowAlignmentBits = 32;
  const int64_t rowBytes =
      (int64_t{width} * kBitsPerPixel + kRowAlignmentBits - 1) / kRowAlignmentBits * 4;
  ThumbnailHeader header;
  header.width = width;
  header.height = height;
  header.rowBytes = SaturateCast<int32_t>(rowBytes);
  header.totalSize = SaturateCast<int32_t>(rowBytes * height);
  return header;
}

ThumbnailHeader ThumbnailHeader::Read(SReadStream& stream) {
  ThumbnailHeader header;
  header.format = stream.ReadUInt32();
  header.width = stream.ReadInt32();
  header.height = stream.ReadInt32();
  header.rowBytes = stream.ReadInt32();
  header.totalSize = stream.ReadInt32();
  header.jpegSize = stream.ReadInt32();
  header.bitsPerPixel = stream.ReadUInt16();
  header.planes = stream.ReadUInt16();
  return header;
}

void ThumbnailHeader::Write(SWriteStream& stream) const {
  stream.WriteInt32(static_cast<int32_t>(format));
  stream.WriteInt32(width);
  stream.WriteInt32(height);
  stream.WriteInt32(rowBytes);
  stream.WriteInt32(totalSize);
  stream.WriteInt32(jpegSize);
  stream.WriteInt16(static_cast<int16_t>(bitsPerPixel));
  stream.WriteInt16(static_cast<int16_t>(planes));
}

}  // namespace gvf
