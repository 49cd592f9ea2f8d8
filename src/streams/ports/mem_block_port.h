#pragma once

#include <cstdint>
#include <memory>

#include "streams/memory/mem_block.h"
#include "streams/ports/file_port.h"

namespace gvf {

// A port that shares a memory block with its creator. Reading past the end throws
// ReadOffEndException; writing past it grows the block, with zeros in any gap.
class MemBlockPort : public FilePort {
 public:
  explicit MemBlockPort(MemBlock block, bool writable = false);

  void SetSize(uint32_t size) override;
  uint32_t GetSize() const override;
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;

 private:
  MemBlock block_;
};

// The port is not marked writable, but accepts writes all the same.
std::unique_ptr<FilePort> NewMemBlockPort(const MemBlock& block);

}  // namespace gvf
