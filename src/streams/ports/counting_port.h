#pragma once

#include <cstdint>

#include "streams/ports/file_port.h"

namespace gvf {

// Stores nothing and measures what a writer produces: its size is the highest end of any write so
// far. Reading and resizing throw the assertion exception.
class CountingPort : public FilePort {
 public:
  CountingPort() : FilePort(true) {}

  void SetSize(uint32_t size) override;
  uint32_t GetSize() const override;
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;

 private:
  uint32_t size_ = 0;
};

}  // namespace gvf
