#pragma once

#include <cstdint>

#include "format/file/file_header.h"
#include "format/library/cw_read_stream.h"
#include "format/resources/resolution_info.h"
#include "streams/write_stream.h"

namespace gvf {

// A stream for writing a whole layered file.
class CWWriteStream : public SWriteStream {
 public:
  explicit CWWriteStream(FilePort& port)
      : SWriteStream(port, ByteOrder::kBigEndian, kCWStreamBufferSize) {}

  // Neither counts what is still buffered.
  uint32_t GetPortSize() const { return GetPort().GetSize(); }
  void SetPortSize(uint32_t size) { GetPort().SetSize(size); }

  // At the current position.
  void WriteHeader(const FileHeader& header) { header.Write(*this); }
  void WriteResolutionInfo(const ResolutionInfo& info) { info.Write(*this); }
};

}  // namespace gvf
