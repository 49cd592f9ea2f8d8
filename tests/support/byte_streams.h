// Byte vectors at either end of a stream: for hand-made input, and for looking at output.

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "tests/support/byte_builder.h"

namespace gvf {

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
