#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "streams/memory/vm_buffer.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"

namespace gvf {

// The bytes of one image resource. Copies share them until one is written to.
class ImageResourceData {
 public:
  ImageResourceData() = default;
  explicit ImageResourceData(const VMBuffer& buffer) : buffer_(buffer) {}
  explicit ImageResourceData(std::span<const uint8_t> bytes);
  // Reads `size` bytes and, with `skipPad`, the pad byte after an odd number of them. A negative
  // size throws OperationFailedException.
  ImageResourceData(SReadStream& stream, int32_t size, bool skipPad);

  // What the lookups answer for an absent resource.
  static const ImageResourceData& Empty();

  const VMBuffer& GetBuffer() const { return buffer_; }
  uint32_t GetSize() const { return buffer_.GetSize(); }
  int64_t GetPaddedSize() const { return int64_t{GetSize()} + GetSize() % 2; }
  bool IsEmpty() const { return GetSize() == 0; }
  void Clear() { buffer_ = VMBuffer(); }

  bool operator==(const ImageResourceData&) const = default;

  // The bytes, and a zero after an odd number of them.
  void WritePadded(SWriteStream& stream) const;

  // The ports work through this object, which must outlive them.
  std::unique_ptr<FilePort> NewWritePort() { return VMBufferPort::NewWritable(&buffer_); }
  std::unique_ptr<FilePort> NewReadPort() const { return VMBufferPort::NewReadOnly(&buffer_); }

 private:
  VMBuffer buffer_;
};

// A stream over one resource as it is now. Reading past its end throws ReadOffEndException.
class StReadImageResource {
 public:
  explicit StReadImageResource(const ImageResourceData& data,
                               ByteOrder order = ByteOrder::kBigEndian)
      : buffer_(data.GetBuffer()), port_(&buffer_, false), stream_(port_, order) {}

  SReadStream& Stream() { return stream_; }

 private:
  VMBuffer buffer_;
  VMBufferPort port_;
  SReadStream stream_;
};

}  // namespace gvf
