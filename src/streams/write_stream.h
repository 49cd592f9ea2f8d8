#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "foundation/text/unicode_string.h"
#include "streams/ports/file_port.h"
#include "streams/stream_format.h"

namespace gvf {

// A buffered writer over a port that it does not own. Positions and counts are 64-bit, as for
// SReadStream; one that a port cannot hold throws the assertion exception.
//
// Call Flush when done. The destructor writes what is left, but cannot report a failure.
class SWriteStream {
 public:
  explicit SWriteStream(FilePort& port, ByteOrder order = ByteOrder::kBigEndian,
                        uint32_t bufferSize = kDefaultStreamBufferSize, uint32_t startPosition = 0);
  SWriteStream(const SWriteStream&) = delete;
  SWriteStream& operator=(const SWriteStream&) = delete;
  ~SWriteStream();

  FilePort& GetPort() const { return port_; }

  int64_t GetPosition() const { return portPosition_ + (cursor_ - buffer_.get()); }

  // Unless already there, flushes stream and port first. The position may lie past the port's end;
  // the port then grows with the next write.
  void SetPosition(int64_t position);

  // Hands the buffered bytes to the port. With none buffered, not even the port is flushed.
  void Flush(bool alsoPort = false);

  // Large writes go straight from `source` to the port.
  void Write(int64_t count, const void* source);

  void WriteByte(uint8_t value) { WriteRaw(value); }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteInt16(int16_t value) { WriteRaw(ConvertByteOrder<uint16_t>(value, order_)); }
  void WriteInt32(int32_t value) { WriteRaw(ConvertByteOrder<uint32_t>(value, order_)); }
  void WriteInt64(int64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);

  // A four-character code, most significant byte first in either byte order.
  void WriteOSType(uint32_t code) { WriteRaw(ConvertByteOrder(code, ByteOrder::kBigEndian)); }

  // A length byte and the bytes. More than 255 throw the assertion exception, with nothing written.
  void WritePascalString(std::string_view string);

  // The same, and a zero byte where it takes one to make the total even.
  void WritePascalStringPadded(std::string_view string);

  // A 32-bit count and that many UTF-16 units.
  void WriteUnicodeString(const UnicodeString& string);

  // The same, ending with a counted zero unit, which is added unless the string has its own.
  void WriteUnicodeStringZ(const UnicodeString& string);

  // Nothing for a count of 0 or less.
  void WriteZeros(int64_t count);

  // Plain text, without length or terminator.
  void WriteCString(const char* text);
  void WriteDecimal(int32_t value);

 private:
  template <class Value>
  void WriteRaw(Value value) {
    if (Room() >= int64_t{sizeof value}) [[likely]] {
      std::memcpy(cursor_, &value, sizeof value);
      cursor_ += sizeof value;
    } else {
      Write(sizeof value, &value);
    }
  }

  int64_t Room() const { return bufferEnd_ - cursor_; }

  void WriteToPort(int64_t count, const void* source);
  void WriteCountedUnits(std::u16string_view units);

  FilePort& port_;
  const ByteOrder order_;
  const uint32_t bufferSize_;
  const std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* const bufferEnd_;
  uint8_t* cursor_;
  uint32_t portPosition_;  // Of the first byte of the buffer.
};

// A 32-bit length in front of a block whose size is known only once it has been written.
//
// Call End when the block is complete. The destructor does so otherwise, but cannot report a
// failure.
class StLengthPrefix {
 public:
  explicit StLengthPrefix(SWriteStream& stream);
  StLengthPrefix(const StLengthPrefix&) = delete;
  StLengthPrefix& operator=(const StLengthPrefix&) = delete;
  ~StLengthPrefix();

  // Appends zeros until the block's length is a multiple of 4.
  void PadToMultipleOf4();

  // Stores the number of bytes written since the length word, and stays at the end of the block.
  void End();

 private:
  int64_t BlockLength() const;

  SWriteStream& stream_;
  const int64_t lengthPosition_;
  bool ended_ = false;
};

}  // namespace gvf
