/*
 * Bytes collect in a fixed buffer and go to the port when it overflows, on a flush or when the
 * position changes. The buffer stands for the port bytes from portPosition_ on, so the current
 * position is that plus the bytes held. A length prefix builds on this: it writes a zero word,
 * lets the caller write the block, then seeks back to fill in the length.
 */
#include "streams/write_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/math/multiples.h"

namespace gvf {

SWriteStream::SWriteStream(FilePort& port, ByteOrder order, uint32_t bufferSize,
                           uint32_t startPosition)
    : port_(port),
      order_(order),
      bufferSize_(std::max(bufferSize, 1u)),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(bufferSize_)),
      bufferEnd_(buffer_.get() + bufferSize_),
      cursor_(buffer_.get()),
      portPosition_(startPosition) {}

SWriteStream::~SWriteStream() {
  try {
    Flush();
  } catch (...) {
    // Only a writer that is already failing leaves bytes for the destructor.
  }
}

void SWriteStream::SetPosition(int64_t position) {
  if (position == GetPosition()) return;
  Require(position >= 0 && position <= UINT32_MAX);
  // The buffered bytes belong at the old position, so they must go out before portPosition_
  // changes.
  Flush(true);
  portPosition_ = static_cast<uint32_t>(position);
}

void SWriteStream::Flush(bool alsoPort) {
  if (cursor_ == buffer_.get()) return;
  WriteToPort(cursor_ - buffer_.get(), buffer_.get());
  // Reached only if the port took the bytes. After an exception they stay buffered, and the next
  // Flush tries them again.
  cursor_ = buffer_.get();
  if (alsoPort) port_.Flush();
}

void SWriteStream::WriteToPort(int64_t count, const void* source) {
  Require(count <= UINT32_MAX - portPosition_);
  port_.Write(portPosition_, static_cast<uint32_t>(count), source);
  portPosition_ += static_cast<uint32_t>(count);
}

void SWriteStream::Write(int64_t count, const void* source) {
  Require(count >= 0);
  auto* in = static_cast<const uint8_t*>(source);
  // With a buffer of 8 that holds 3 bytes, a write of 12 copies 5, flushes 8 and sends the other 7
  // straight to the port, as 7 > 4. A write of 8 would leave 3, which are buffered.
  if (const int64_t room = Room(); count > room) {
    cursor_ = std::copy_n(in, room, cursor_);
    in += room;
    count -= room;
    Flush();
    if (count > bufferSize_ / 2) return WriteToPort(count, in);
  }
  cursor_ = std::copy_n(in, count, cursor_);
}

void SWriteStream::WriteInt64(int64_t value) {
  WriteRaw(ConvertByteOrder<uint64_t>(value, order_));
}

void SWriteStream::WriteFloat(float value) { WriteInt32(std::bit_cast<int32_t>(value)); }

void SWriteStream::WriteDouble(double value) { WriteInt64(std::bit_cast<int64_t>(value)); }

void SWriteStream::WritePascalString(std::string_view string) {
  Require(string.size() <= kMaxPascalStringLength);
  WriteByte(static_cast<uint8_t>(string.size()));
  Write(std::ssize(string), string.data());
}

void SWriteStream::WritePascalStringPadded(std::string_view string) {
  WritePascalString(string);
  // The length byte counts too: "ab" takes 3 bytes and gets a zero, "abc" takes 4 and gets none.
  if (string.size() % 2 == 0) WriteByte(0);
}

void SWriteStream::WriteCountedUnits(std::u16string_view units) {
  WriteInt32(static_cast<int32_t>(units.size()));
  // Unit by unit, so that each one gets the byte order of the stream.
  for (const char16_t unit : units) WriteInt16(static_cast<int16_t>(unit));
}

void SWriteStream::WriteUnicodeString(const UnicodeString& string) {
  WriteCountedUnits(string.UTF16View());
}

void SWriteStream::WriteUnicodeStringZ(const UnicodeString& string) {
  std::u16string units = string.ToUTF16String();
  if (!units.ends_with(u'\0')) units.push_back(u'\0');
  WriteCountedUnits(units);
}

void SWriteStream::WriteZeros(int64_t count) {
  static constexpr std::array<uint8_t, 256> kZeros{};
  // 600 zeros go out as 256, 256 and 88.
  for (; count > 0; count -= std::ssize(kZeros)) {
    Write(std::min<int64_t>(count, kZeros.size()), kZeros.data());
  }
}

void SWriteStream::WriteCString(const char* text) {
  Write(static_cast<int64_t>(std::strlen(text)), text);
}

void SWriteStream::WriteDecimal(int32_t value) { WriteCString(std::to_string(value).c_str()); }

StLengthPrefix::StLengthPrefix(SWriteStream& stream)
    : stream_(stream), lengthPosition_(stream.GetPosition()) {
  stream_.WriteInt32(0);
}

StLengthPrefix::~StLengthPrefix() {
  if (ended_) return;
  try {
    End();
  } catch (...) {
    // Only a writer that is already failing leaves the length to the destructor.
  }
}

int64_t StLengthPrefix::BlockLength() const {
  return stream_.GetPosition() - lengthPosition_ - int64_t{sizeof(int32_t)};
}

void StLengthPrefix::PadToMultipleOf4() { stream_.WriteZeros(PaddingToMultiple(BlockLength(), 4)); }

void StLengthPrefix::End() {
  // Set first, so that the destructor does not try again after a failure here.
  ended_ = true;
  const int64_t end = stream_.GetPosition();
  // Taken before seeking, because BlockLength measures from the current position. For a prefix at
  // 100 and a block of 10 bytes, end is 114 and the length 10 goes to 100..103.
  const int64_t length = BlockLength();
  stream_.SetPosition(lengthPosition_);
  stream_.WriteInt32(static_cast<int32_t>(length));
  stream_.SetPosition(end);
}

}  // namespace gvf
