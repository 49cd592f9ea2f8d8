/*
 * Reads, holds, copies and writes the annotations of a document as pairs of a key and raw data.
 * Read takes a version, a count and that many entries, each checked against the end of the block
 * before its bytes are consumed, and Write produces the same layout. GetStreamSize adds up the
 * same parts and must change together with Write.
 */
#include "document/extensions/image_extra_data.h"

#include "document/extensions/block_limits.h"
#include "document/image/image.h"
#include "streams/write_stream.h"

namespace gvf {
namespace Teluvar {
namespace {

constexpr int16_t kMajorVersion = 2;
constexpr int16_t kMinorVersion = 1;
constexpr int64_t kVersionSize = 4;
constexpr int64_t kSetHeaderSize = 8;
constexpr int64_t kEntryHeaderSize = 8;

}  // namespace

void ImageExtraData::Entry::Write(SWriteStream& stream) const {
  stream.WriteInt32(static_cast<int32_t>(kEntryHeaderSize + data.GetSize()));
  stream.WriteOSType(key);
  data.WriteToStream(stream);
}

void ImageExtraData::Entry::Read(SReadStream& stream, int64_t end) {
  RequireBytesBefore(end, stream, kEntryHeaderSize);
  // The subtraction is done in 64 bits, so a stored length of 7 gives -1, which the check below
  // refuses, and not a huge size.
  const int64_t size = stream.ReadUInt32() - kEntryHeaderSize;
  key = stream.ReadOSType();
  RequireBytesBefore(end, stream, size);
  data.ReadFromStream(stream, size);
}

std::unique_ptr<ImageExtension> ImageExtraData::Clone(CImage& image) const {
  return CloneExtension(*this, image);
}

void ImageExtraData::CopyFrom(const ImageExtension& other) {
  entries_ = ExtensionCast<ImageExtraData>(other).entries_;
}

int32_t ImageExtraData::Checked(int32_t index) const {
  Require(index >= 0 && index < GetEntryCount());
  return index;
}

int64_t ImageExtraData::GetStreamSize() const {
  int64_t size = kSetHeaderSize;
  for (const Entry& entry : entries_) size += kEntryHeaderSize + entry.data.GetSize();
  return size;
}

void ImageExtraData::Write(SWriteStream& stream) const {
  stream.WriteInt16(kMajorVersion);
  stream.WriteInt16(kMinorVersion);
  stream.WriteInt32(GetEntryCount());
  for (const Entry& entry : entries_) entry.Write(stream);
}

void ImageExtraData::Read(SReadStream& stream, int64_t length) {
  const int64_t end = stream.GetPosition() + length;
  RequireBytesBefore(end, stream, kSetHeaderSize);
  // The version is passed over without a check, and Write puts its own in its place.
  stream.Skip(kVersionSize);
  // Entries gather here and replace the old ones only after the last was read, so an exception
  // leaves entries_ untouched.
  std::vector<Entry> entries;
  for (uint32_t left = stream.ReadUInt32(); left > 0; --left) {
    entries.emplace_back().Read(stream, end);
  }
  entries_ = std::move(entries);
}

}  // namespace Teluvar

Teluvar::ImageExtraData& GetImageExtraData(const CImage& image) {
  return GetExtension<Teluvar::ImageExtraData>(image);
}

}  // namespace gvf
