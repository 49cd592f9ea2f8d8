// Heap blocks that know their own size. They are never purged and need no lock.

#pragma once

#include <cstddef>

#include "platform/memory.h"

namespace gvf {

// Null on failure.
inline void* SizedAlloc(size_t size) { return platform::GlobalAlloc(platform::kGlobalFixed, size); }

// Both accept null.
inline void SizedFree(void* block) { platform::GlobalFree(block); }
inline size_t SizedSize(const void* block) { return platform::GlobalSize(block); }

// Null on failure, which leaves the old block valid.
inline void* SizedResize(void* block, size_t size) {
  if (block && size == SizedSize(block)) return block;
  return platform::GlobalReAlloc(block, size, platform::kGlobalFixed);
}

}  // namespace gvf
