// Byte vectors at either end of a stream: for hand-made input, and for looking at output.

#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

// Assembles big-endian bytes without the help of the code under test.
class ByteBuilder {
 public:
  ByteBuilder& U8(uint64_t value) { return Number(value, 1); }
  ByteBuilder& U16(uint64_t value) { return Number(value, 2); }
  ByteBuilder& U32(uint64_t value) { return Number(value, 4); }
  ByteBuilder& U64(uint64_t value) { return Number(value, 8); }

  // Only the characters: no length and no terminator.
  ByteBuilder& Text(std::string_view text) {
    for (const char character : text) U8(character);
    return *this;
  }

  ByteBuilder& Append(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) U8(byte);
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  ByteBuilder& Number(uint64_t value, int size) {
    while (size-- > 0) bytes_.push_back(static_cast<uint8_t>(value >> (8 * size)));
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

inline MemBlock MemBlockOf(const std::vector<uint8_t>& bytes) {
  return NewMemBlockFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
}

inline std::vector<uint8_t> BytesOf(const MemBlock& block) {
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

// A stream over a copy of the bytes. Reading past them throws ReadOffEndException.
struct ByteSource {
  explicit ByteSource(const std::vector<uint8_t>& bytes, ByteOrder order = ByteOrder::kBigEndian)
      : port(MemBlockOf(bytes)), stream(port, order) {}

  // For reading from a temporary.
  SReadStream& Stream() { return stream; }

  MemBlockPort port;
  SReadStream stream;
};

// What `write(SWriteStream&)` writes.
template <class Writer>
std::vector<uint8_t> WrittenBytes(Writer&& write, ByteOrder order = ByteOrder::kBigEndian) {
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  SWriteStream stream(port, order);
  std::forward<Writer>(write)(stream);
  stream.Flush();
  return BytesOf(block);
}

}  // namespace gvf
