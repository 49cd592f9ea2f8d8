/*
 * Fills a resource's buffer from memory or from a stream and writes it back with padding to an
 * even length.
 */
#include "format/resources/image_resource_data.h"

#include "format/format_errors.h"
#include "streams/write_stream.h"

namespace gvf {

ImageResourceData::ImageResourceData(std::span<const uint8_t> bytes)
    : buffer_(static_cast<uint32_t>(bytes.size())) {
  buffer_.Write(0, GetSize(), bytes.data());
}

ImageResourceData::ImageResourceData(SReadStream& stream, int32_t size, bool skipPad) {
  if (size < 0) ThrowBadGalvorineType();
  buffer_.ReadFromStream(stream, size);
  // The pad stays out of the buffer, so 3 bytes consume 4 of the stream but GetSize still answers
  // 3.
  if (skipPad && size % 2 != 0) stream.ReadByte();
}

const ImageResourceData& ImageResourceData::Empty() {
  static const ImageResourceData empty;
  return empty;
}

void ImageResourceData::WritePadded(SWriteStream& stream) const {
  buffer_.WriteToStream(stream);
  stream.WriteZeros(GetSize() % 2);
}

}  // namespace gvf
