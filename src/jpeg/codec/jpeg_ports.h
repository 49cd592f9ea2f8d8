#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

// What JPEGPortGetByte yields once the data has ended.
inline constexpr int32_t kJPEGEndOfData = 256;

// One side of the codec's input and output: a reader, a writer or both, over streams the caller
// owns. Reads go through a small buffer of the pair's own so that the decoder's byte loop stays
// inline, and the end of the data reads as kJPEGEndOfData rather than as an exception.
struct JPEGPortPair {
  SReadStream* reader = nullptr;
  SWriteStream* writer = nullptr;
  uint8_t pushedBack = 0;
  int32_t pushBackCount = 0;

  static constexpr int kBufferSize = 4096;
  std::array<uint8_t, kBufferSize> buffer{};
  int32_t cursor = 0;
  int32_t filled = 0;
};

// A segment kept from a decode, or one that an encode writes: 0xFF, code, 16-bit length, payload.
struct JPEGMarkerNode {
  std::vector<uint8_t> bytes;
};

int64_t JPEGPortRead(void* buffer, int64_t size, int64_t count, JPEGPortPair& pair);
int64_t JPEGPortWrite(const void* buffer, int64_t size, int64_t count, JPEGPortPair& pair);
int32_t JPEGPortRefill(JPEGPortPair& pair);
inline int32_t JPEGPortGetByte(JPEGPortPair& pair) {
  if (pair.pushBackCount > 0) [[unlikely]] {
    --pair.pushBackCount;
    return pair.pushedBack;
  }
  if (pair.cursor < pair.filled) [[likely]]
    return pair.buffer[pair.cursor++];
  return JPEGPortRefill(pair);
}
int32_t JPEGPortPutByte(int32_t byte, JPEGPortPair& pair);
int32_t JPEGPortUngetByte(int32_t byte, JPEGPortPair& pair);
int32_t JPEGPortSeek(JPEGPortPair& pair, int64_t position);
int64_t JPEGPortTell(const JPEGPortPair& pair);
int32_t JPEGPortFlush(JPEGPortPair& pair);

}  // namespace gvf
