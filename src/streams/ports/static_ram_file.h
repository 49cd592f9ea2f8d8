#pragma once

#include <cstdint>
#include <memory>

#include "streams/ports/file_port.h"

namespace gvf {

// A port over a range of memory that the caller owns and keeps alive. It never grows: a transfer
// outside the range, like any change of size, throws the assertion exception.
class StaticRamFile : public FilePort {
 public:
  StaticRamFile(void* base, uint32_t size, bool writable);

  // For reading only: as with every memory port, nothing stops a write.
  StaticRamFile(const void* base, uint32_t size);

  void SetSize(uint32_t size) override;
  uint32_t GetSize() const override;
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;
  uint32_t GetFreeSpace() const override;

 private:
  uint8_t* base_;
  uint32_t size_;
};

std::unique_ptr<FilePort> NewStaticRamFile(void* base, uint32_t size);
std::unique_ptr<FilePort> NewReadOnlyStaticRamFile(const void* base, uint32_t size);

}  // namespace gvf
