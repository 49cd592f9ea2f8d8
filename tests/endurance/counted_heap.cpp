/*
 * Counts live heap blocks by sending operator new and delete through the same wrappers that the
 * linker puts round malloc and free. Both families share one counter, so blocks from either show
 * up in it. Only operator new asks the platform whether to fail.
 */
#include "tests/endurance/counted_heap.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/memory.h"

namespace {

int64_t liveBlocks = 0;

void* Counted(void* block) {
  if (block) ++liveBlocks;
  return block;
}

}  // namespace

int64_t gvf::CountHeapBlocks() { return liveBlocks; }

extern "C" {

decltype(malloc) __real_malloc;
decltype(calloc) __real_calloc;
decltype(realloc) __real_realloc;
decltype(free) __real_free;

void* __wrap_malloc(size_t size) { return Counted(__real_malloc(size)); }
void* __wrap_calloc(size_t count, size_t size) { return Counted(__real_calloc(count, size)); }

void* __wrap_realloc(void* block, size_t size) {
  // Resizing leaves the count alone; a null block makes this a fresh, counted allocation.
  return block ? __real_realloc(block, size) : __wrap_malloc(size);
}

void __wrap_free(void* block) {
  // Freeing null is legal and was never counted.
  if (block) --liveBlocks;
  __real_free(block);
}

}  // extern "C"

// All the forms are spelled out, since AddressSanitizer's own would not lead to these.

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // A simulated failure returns before anything is allocated or counted. Zero bytes become one,
  // since malloc(0) may return null, which would look like exhausted memory.
  return gvf::platform::NextAllocationFails() ? nullptr : __wrap_malloc(std::max<size_t>(size, 1));
}

void* operator new(size_t size) {
  if (void* block = operator new(size, std::nothrow)) return block;
  throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

void operator delete(void* block) noexcept { __wrap_free(block); }
void operator delete(void* block, size_t) noexcept { __wrap_free(block); }
void operator delete[](void* block) noexcept { __wrap_free(block); }
void operator delete[](void* block, size_t) noexcept { __wrap_free(block); }
