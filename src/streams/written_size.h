#pragma once

#include <cstdint>

#include "streams/ports/counting_port.h"
#include "streams/write_stream.h"

namespace gvf {

// How many bytes `write(SWriteStream&)` produces, without keeping them.
template <class Writer>
uint32_t CountWrittenBytes(const Writer& write) {
  CountingPort port;
  SWriteStream stream(port);
  write(stream);
  stream.Flush();
  return port.GetSize();
}

}  // namespace gvf
