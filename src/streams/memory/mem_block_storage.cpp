#include "streams/memory/mem_block_storage.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "foundation/memory/global_memory.h"
#include "foundation/memory/sized_block.h"

namespace gvf {
namespace {

// The alternate allocation draws on the same heap as the ordinary one, so all that it adds is
// attempts: one more, and two for a request above the free physical memory. Measuring that is slow,
// so it waits until the others have failed.
uint8_t* AllocateBlock(uint32_t size, bool mayUseAlternate) {
  void* block = SizedAlloc(size);
  if (!block && mayUseAlternate) block = SizedAlloc(size);
  if (!block && mayUseAlternate && int64_t{size} > FreePhysicalMemory()) block = SizedAlloc(size);
  if (!block) ThrowBadAlloc();
  return static_cast<uint8_t*>(block);
}

}  // namespace

HandleRefStorage::HandleRefStorage(uint32_t size, bool mayUseAlternate)
    : block_(AllocateBlock(size, mayUseAlternate)), size_(size) {
  std::fill_n(block_, size_, 0);
}

HandleRefStorage::~HandleRefStorage() { SizedFree(block_); }

void HandleRefStorage::SetSize(uint32_t size) {
  const size_t capacity = SizedSize(block_);
  if (size > capacity) {
    const auto roomy = SaturateCast<uint32_t>(capacity + capacity / 2);
    const bool grown = (roomy > size && TrySetCapacity(roomy)) || TrySetCapacity(size);
    if (!grown) ThrowBadAlloc();
  } else if (size < capacity / 2) {
    TrySetCapacity(size);  // Should this fail, the larger block serves just as well.
  }
  if (size > size_) std::fill(block_ + size_, block_ + size, 0);
  size_ = size;
}

bool HandleRefStorage::TrySetCapacity(uint32_t capacity) {
  void* resized = SizedResize(block_, capacity);
  if (resized) block_ = static_cast<uint8_t*>(resized);
  return resized != nullptr;
}

}  // namespace gvf
