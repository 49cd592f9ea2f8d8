#include "foundation/memory/vm_block_allocator.h"

#include <cstdint>
#include <utility>

#include "foundation/memory/tossable.h"
#include "foundation/memory/vm_block_pool.h"

namespace gvf {
namespace {

// Never destroyed: static objects free their pages at unload, in an order that nobody chose.
constinit union DefaultAllocator {
  constexpr DefaultAllocator() : allocator() {}
  ~DefaultAllocator() {}
  PtrVMBlockAllocator allocator;
} defaultAllocator;

constinit VMBlockAllocator* current = nullptr;

// Never destroyed either, and shared by every PtrVMBlockAllocator, which may free the blocks of
// another.
constinit union SharedPool {
  constexpr SharedPool() : pool() {}
  ~SharedPool() {}
  VMBlockPool pool;
} sharedPool;

// The address sanitizer watches the edges of heap blocks, not those of blocks in a region.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolsBlocks = false;
#elif defined(__has_feature)
constexpr bool kPoolsBlocks = !__has_feature(address_sanitizer);
#else
constexpr bool kPoolsBlocks = true;
#endif

}  // namespace

void* PtrVMBlockAllocator::Allocate(size_t size) {
  if (kPoolsBlocks && VMBlockPool::Pools(size)) return sharedPool.pool.Allocate(size);
  return TryNewArray(size, false);
}

void PtrVMBlockAllocator::Free(void* block) {
  if (!sharedPool.pool.Free(block)) DeleteArray(static_cast<uint8_t*>(block));
}

VMBlockAllocator& GetVMBlockAllocator() {
  if (!current) current = &defaultAllocator.allocator;
  return *current;
}

void SetVMBlockAllocator(std::unique_ptr<VMBlockAllocator> allocator) {
  if (current) return;
  static std::unique_ptr<VMBlockAllocator> installed;
  installed = std::move(allocator);
  current = installed.get();
}

StVMBlockAllocator::StVMBlockAllocator(VMBlockAllocator& allocator)
    : previous_(std::exchange(current, &allocator)) {}

StVMBlockAllocator::~StVMBlockAllocator() { current = previous_; }

}  // namespace gvf
