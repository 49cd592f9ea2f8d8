#pragma once

#include <cstdint>
#include <memory>

#include "streams/memory/vm_buffer.h"
#include "streams/ports/file_port.h"

namespace gvf {

// A port that works through the caller's buffer handle, which must outlive it. Reading past the end
// throws ReadOffEndException; writing past it grows the buffer, with zeros in any gap.
class VMBufferPort : public FilePort {
 public:
  VMBufferPort(VMBuffer* buffer, bool writable) : FilePort(writable), buffer_(buffer) {}

  static std::unique_ptr<FilePort> NewWritable(VMBuffer* buffer);

  // For reading only: as with every memory port, nothing stops a write.
  static std::unique_ptr<FilePort> NewReadOnly(const VMBuffer* buffer);

  void SetSize(uint32_t size) override;
  uint32_t GetSize() const override;
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;

 private:
  VMBuffer* buffer_;
};

}  // namespace gvf
