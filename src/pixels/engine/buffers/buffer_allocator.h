#pragma once

#include <cstdint>

#include "pixels/storage/buffer/tvm_buffer.h"

namespace gvf {

// Hands out the memory of a filter pass's buffers: fresh VM buffers, or pieces of one arena that
// the filter kernel table offered, each starting on the row granule. The allocator owns the arena
// and gives it back to the table when it is destroyed.
class CBufferAllocator {
 public:
  // A size below 1 means no arena.
  CBufferAllocator(uint8_t* base = nullptr, int32_t size = 0);
  virtual ~CBufferAllocator();
  CBufferAllocator(const CBufferAllocator&) = delete;
  CBufferAllocator& operator=(const CBufferAllocator&) = delete;

  bool HasArena() const { return size_ >= 1; }
  int32_t GetArenaSize() const { return size_; }
  int32_t GetRemaining() const { return remaining_; }

  // Throws std::bad_alloc when the arena has fewer than `bytes` left or `bytes` is negative.
  RCRef<TVMBuffer> Allocate(int64_t bytes);
  // The arena is carved again from its start; buffers over it must be released first.
  void Reset();

 private:
  uint8_t* base_;
  int32_t size_;
  uint8_t* cursor_ = nullptr;
  int32_t remaining_ = 0;
};

}  // namespace gvf
