/*
 * Moves the header between a stream and its fields one by one, so Read and Write must keep the
 * same order and widths: 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 bytes make up kSize, 26.
 */
#include "format/file/file_header.h"

#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

bool FileHeader::BeginsWithSignature(std::span<const uint8_t> fileBytes) {
  if (fileBytes.size() < sizeof kSignature) return false;
  uint32_t signature = 0;
  // Puts the first byte highest, whatever the byte order of the machine.
  for (const uint8_t byte : fileBytes.first(sizeof kSignature)) signature = signature << 8 | byte;
  return signature == kSignature;
}

FileHeader FileHeader::Read(SReadStream& stream) {
  FileHeader header;
  header.signature = stream.ReadOSType();
  header.version = stream.ReadUInt16();
  header.ReadAfterVersion(stream);
  return header;
}

void FileHeader::ReadAfterVersion(SReadStream& stream) {
  stream.Read(reserved.size(), reserved.data());
  channels = stream.ReadUInt16();
  rows = stream.ReadInt32();
  columns = stream.ReadInt32();
  depth = stream.ReadUInt16();
  // A number that names no mode is kept too; HasKnownMode sorts it out later.
  mode = ImageMode{stream.ReadInt16()};
}

void FileHeader::Write(SWriteStream& stream) const {
  stream.WriteOSType(signature);
  stream.WriteInt16(version);
  stream.Write(reserved.size(), reserved.data());
  stream.WriteInt16(channels);
  stream.WriteInt32(rows);
  stream.WriteInt32(columns);
  stream.WriteInt16(depth);
  stream.WriteInt16(static_cast<int16_t>(mode));
}

// Multichannel needs a test of its own: it has no colour channels, and would otherwise pass for an
// unknown mode.
bool FileHeader::HasKnownMode() const {
  return mode == ImageMode::kMultichannel || StoredColorChannels() > 0;
}

int32_t FileHeader::StoredColorChannels() const {
  switch (mode) {
    case ImageMode::kBitmap:
    case ImageMode::kGray:
    case ImageMode::kIndexed:
    case ImageMode::kDuotone:
      return 1;
    case ImageMode::kRGB:
    case ImageMode::kLab:
      return 3;
    case ImageMode::kCMYK:
      return 4;
    default:
      return 0;
  }
}

}  // namespace gvf
