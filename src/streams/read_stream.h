#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/text/unicode_string.h"
#include "streams/ports/file_port.h"
#include "streams/stream_format.h"

namespace gvf {

// A buffered reader over a port that it does not own. Reading past the data throws whatever the
// port throws for that, normally ReadOffEndException.
//
// Ports hold at most 32 bits' worth of bytes, but positions and counts are 64-bit here so that
// callers can add and multiply numbers from a file without wrapping, and have the result checked.
class SReadStream {
 public:
  explicit SReadStream(FilePort& port, ByteOrder order = ByteOrder::kBigEndian,
                       uint32_t bufferSize = kDefaultStreamBufferSize, uint32_t startPosition = 0);
  SReadStream(const SReadStream&) = delete;
  SReadStream& operator=(const SReadStream&) = delete;

  FilePort& GetPort() const { return port_; }

  // The size that the port had when the stream was made.
  int64_t GetPortSize() const { return portSize_; }

  int64_t GetPosition() const { return portPosition_ - Buffered(); }

  // Reads nothing when the target is still in the buffer. Throws ReadOffEndException for a target
  // outside the port, and MiscDiskException for one that a sequential port has left behind.
  void SetPosition(int64_t position);

  // As SetPosition, relative to the current position; `count` may be negative.
  void Skip(int64_t count);

  // Bytes between the position and the end of the port.
  int64_t BytesLeft() const;

  // Whether `count` items of `itemSize` bytes each are still to come; false for a negative count.
  // Readers ask before they allocate for, or loop over, a count that the file supplied.
  bool CanRead(int64_t count, int64_t itemSize = 1) const;

  // Throws ReadOffEndException unless CanRead.
  void RequireBytes(int64_t count, int64_t itemSize = 1) const;

  // Large reads go straight from the port to `destination`. A negative count is refused with
  // ReadOffEndException.
  void Read(int64_t count, void* destination);

  // The result grows as bytes arrive, so a false count fails without allocating for it.
  std::vector<uint8_t> ReadBytes(int64_t count);

  uint8_t ReadByte() {
    if (cursor_ == validEnd_) [[unlikely]]
      return ReadByteFromPort();
    return *cursor_++;
  }
  bool ReadBool() { return ReadByte() != 0; }

  // The byte that the next read will yield.
  int8_t PeekByte();

  // Steps back one byte and makes `byte` the next to be read. Does nothing at the start of the
  // buffer, so it is reliable only directly after ReadByte.
  void UnreadByte(uint8_t byte);

  uint16_t ReadUInt16() { return ReadNumber<uint16_t>(order_); }
  uint32_t ReadUInt32() { return ReadNumber<uint32_t>(order_); }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  int64_t ReadInt64();
  float ReadFloat();
  double ReadDouble();

  // A four-character code. Its first byte is the most significant in either byte order.
  uint32_t ReadOSType() { return ReadNumber<uint32_t>(ByteOrder::kBigEndian); }

  // A length byte and that many bytes.
  std::string ReadPascalString();

  // The same, keeping the length byte in front of the characters.
  void ReadPascalString(std::span<uint8_t, 1 + kMaxPascalStringLength> string);

  // The same, and a pad byte where it takes one to consume an even number of bytes.
  std::string ReadPascalStringPadded();

  // A 32-bit count and that many UTF-16 units. All are consumed; the text ends at the first zero.
  UnicodeString ReadUnicodeString();

 private:
  template <class Unsigned>
  Unsigned ReadNumber(ByteOrder order) {
    Unsigned value;
    if (Buffered() >= int64_t{sizeof value}) [[likely]] {
      std::memcpy(&value, cursor_, sizeof value);
      cursor_ += sizeof value;
    } else {
      Read(sizeof value, &value);
    }
    return ConvertByteOrder(value, order);
  }

  int64_t Buffered() const { return validEnd_ - cursor_; }
  void EmptyBuffer() { cursor_ = validEnd_ = buffer_.get(); }

  uint8_t ReadByteFromPort();
  void ReadFromPort(uint32_t count, void* destination);
  void Refill(uint32_t wanted);
  void AdvanceSequentialPort(uint32_t position);

  FilePort& port_;
  const ByteOrder order_;
  const uint32_t portSize_;
  const uint32_t bufferSize_;
  const std::unique_ptr<uint8_t[]> buffer_;
  // buffer_ <= cursor_ <= validEnd_ <= buffer_ + bufferSize_.
  uint8_t* cursor_;
  uint8_t* validEnd_;
  uint32_t portPosition_;  // Of the byte at validEnd_.
};

}  // namespace gvf
