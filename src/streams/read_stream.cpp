/*
 * Reads bytes, numbers and strings from a port through one buffer. The buffer holds the bytes just
 * before `portPosition_`, so the stream's position is that offset minus what is still unread, and
 * a seek inside the buffer only moves the cursor. Number reads try the buffer first and fall back
 * on Read, which drains it, then fetches a large remainder directly and a small one through
 * Refill.
 */
#include "streams/read_stream.h"

#include <algorithm>
#include <bit>

#include "streams/file_exceptions.h"

namespace gvf {
namespace {

// How far ahead of the bytes that have really arrived a reader allocates.
constexpr int64_t kGrowthStep = 65536;

// Allocates one step at a time, so a count of 4 billion in a short file fails at an early Read.
// 150000 items arrive as 65536, 65536 and 18928.
template <class Container>
Container ReadGrowing(SReadStream& stream, int64_t count) {
  if (count < 0) throw ReadOffEndException();
  Container items;
  for (int64_t done = 0; done < count;) {
    const int64_t piece = std::min(count - done, kGrowthStep);
    items.resize(done + piece);
    stream.Read(piece * sizeof items[0], items.data() + done);
    done += piece;
  }
  return items;
}

}  // namespace

SReadStream::SReadStream(FilePort& port, ByteOrder order, uint32_t bufferSize,
                         uint32_t startPosition)
    : port_(port),
      order_(order),
      portSize_(port.GetSize()),
      bufferSize_(std::max(bufferSize, 1u)),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(bufferSize_)),
      cursor_(buffer_.get()),
      validEnd_(buffer_.get()),
      portPosition_(startPosition) {}

void SReadStream::SetPosition(int64_t position) {
  const int64_t bufferPosition = portPosition_ - (validEnd_ - buffer_.get());
  // The end of the buffer counts as inside: the cursor then meets `validEnd_` and the next read
  // refills.
  if (position >= bufferPosition && position <= portPosition_) {
    cursor_ = buffer_.get() + (position - bufferPosition);
  } else if (port_.IsSequential()) {
    if (position < portPosition_) throw MiscDiskException();
    if (position > UINT32_MAX) throw ReadOffEndException();
    AdvanceSequentialPort(static_cast<uint32_t>(position));
  } else {
    if (position < 0 || position > portSize_) throw ReadOffEndException();
    portPosition_ = static_cast<uint32_t>(position);
    EmptyBuffer();
  }
}

void SReadStream::AdvanceSequentialPort(uint32_t position) {
  EmptyBuffer();
  // Skipped bytes still have to be read, and the buffer serves as their scratch space while it is
  // marked empty.
  while (portPosition_ < position) {
    ReadFromPort(std::min(position - portPosition_, bufferSize_), buffer_.get());
  }
}

void SReadStream::Skip(int64_t count) {
  // Refuses counts that could overflow the 64-bit sum below. SetPosition deals with negative
  // results.
  if (count > UINT32_MAX) throw ReadOffEndException();
  SetPosition(GetPosition() + count);
}

int64_t SReadStream::BytesLeft() const { return std::max<int64_t>(portSize_ - GetPosition(), 0); }

bool SReadStream::CanRead(int64_t count, int64_t itemSize) const {
  if (count < 0 || itemSize < 0) return false;
  // Divides because the product could overflow. With 96 bytes left, 24 items of 4 fit and 25 do
  // not.
  return itemSize == 0 || count <= BytesLeft() / itemSize;
}

void SReadStream::RequireBytes(int64_t count, int64_t itemSize) const {
  if (!CanRead(count, itemSize)) throw ReadOffEndException();
}

void SReadStream::Read(int64_t count, void* destination) {
  if (count < 0 || count > UINT32_MAX - GetPosition()) throw ReadOffEndException();
  auto* out = static_cast<uint8_t*>(destination);
  // Goes round again when a sequential port delivers less than was wanted.
  while (count > Buffered()) {
    count -= Buffered();
    out = std::copy(cursor_, validEnd_, out);
    // Before the port is asked: if it throws, no old byte may be served again.
    EmptyBuffer();
    if (count > bufferSize_ / 2) {
      ReadFromPort(static_cast<uint32_t>(count), out);
      count = 0;
    }
    // After a direct read `count` is 0, and this call only reads ahead.
    Refill(static_cast<uint32_t>(count));
  }
  std::copy_n(cursor_, count, out);
  cursor_ += count;
}

void SReadStream::ReadFromPort(uint32_t count, void* destination) {
  port_.Read(portPosition_, count, destination);
  portPosition_ += count;
}

// Reads ahead as far as the buffer and the port allow, and past the port's known size only for
// bytes that the caller wants, so that the port itself reports the end of its data.
void SReadStream::Refill(uint32_t wanted) {
  EmptyBuffer();
  // Comes to zero, not a wrapped difference, when the position is beyond the known size.
  const uint32_t available = portSize_ - std::min(portPosition_, portSize_);
  uint32_t count = std::min(std::max(available, wanted), bufferSize_);
  if (count == 0) return;
  if (port_.IsSequential()) {
    port_.ReadPartial(portPosition_, count, &count, buffer_.get());
    if (count == 0 && wanted > 0) throw ReadOffEndException();
    portPosition_ += count;
  } else {
    ReadFromPort(count, buffer_.get());
  }
  validEnd_ += count;
}

uint8_t SReadStream::ReadByteFromPort() {
  Refill(1);
  return *cursor_++;
}

std::vector<uint8_t> SReadStream::ReadBytes(int64_t count) {
  return ReadGrowing<std::vector<uint8_t>>(*this, count);
}

int8_t SReadStream::PeekByte() {
  const uint8_t byte = ReadByte();
  // ReadByte has just moved the cursor forward, so there is room to step back even after a refill.
  --cursor_;
  return static_cast<int8_t>(byte);
}

void SReadStream::UnreadByte(uint8_t byte) {
  if (cursor_ > buffer_.get()) *--cursor_ = byte;
}

int64_t SReadStream::ReadInt64() { return static_cast<int64_t>(ReadNumber<uint64_t>(order_)); }

float SReadStream::ReadFloat() { return std::bit_cast<float>(ReadInt32()); }

double SReadStream::ReadDouble() { return std::bit_cast<double>(ReadInt64()); }

std::string SReadStream::ReadPascalString() { return ReadGrowing<std::string>(*this, ReadByte()); }

void SReadStream::ReadPascalString(std::span<uint8_t, 1 + kMaxPascalStringLength> string) {
  string[0] = ReadByte();
  Read(string[0], &string[1]);
}

std::string SReadStream::ReadPascalStringPadded() {
  std::string string = ReadPascalString();
  // The length byte counts too: "ab" takes 3 bytes and needs a pad, while "abc" takes 4 and does
  // not.
  if (string.size() % 2 == 0) ReadByte();
  return string;
}

UnicodeString SReadStream::ReadUnicodeString() {
  auto units = ReadGrowing<std::u16string>(*this, ReadUInt32());
  // Zero looks the same in either byte order, so the search can precede the conversion. Without a
  // zero, find returns npos and the size wins.
  units.resize(std::min(units.find(u'\0'), units.size()));
  for (char16_t& unit : units) unit = ConvertByteOrder<uint16_t>(unit, order_);
  return UnicodeString(units);
}

}  // namespace gvf
