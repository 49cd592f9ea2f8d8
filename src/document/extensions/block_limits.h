#pragma once

#include <cstdint>

#include "streams/file_exceptions.h"
#include "streams/read_stream.h"

namespace gvf {

// Throws ReadOffEndException unless `count` more bytes lie before the stream position `end`. With 0
// it checks what has been read so far.
inline void RequireBytesBefore(int64_t end, const SReadStream& stream, int64_t count = 0) {
  if (count < 0 || count > end - stream.GetPosition()) throw ReadOffEndException();
}

}  // namespace gvf
