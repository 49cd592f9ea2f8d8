/*
 * Wraps the platform's memory calls with a reserve block that is given up when an allocation
 * fails. Allocations that may use it meet in one retry loop, which runs the purge callback, frees
 * the reserve and tries again. The state is global to the process and has no locking here.
 */
#include "foundation/memory/global_memory.h"

#include <utility>

#include "platform/memory.h"

namespace gvf {
namespace {

using platform::kGlobalMoveable;

void* reserve = nullptr;
bool reserveWasSetUp = false;
void (*purgeCallback)() = nullptr;
int32_t noReserveNesting = 0;

}  // namespace

void* GlobalAllocWithReserve(uint32_t flags, size_t size) {
  return GlobalReAllocWithReserve(nullptr, size, flags);
}

void* GlobalReAllocWithReserve(void* handle, size_t size, uint32_t flags) {
  do {
    // The nesting count is tested first, so a forbidden release does not run the callback either.
    // Once the reserve is gone, the next failure gets a size of 0 and ends the loop.
    if (void* block = platform::GlobalReAlloc(handle, size, flags)) return block;
  } while (noReserveNesting <= 0 && ReleaseMemoryReserve() != 0);
  return nullptr;
}

void* GlobalAllocNoReserve(size_t size) { return platform::GlobalAlloc(kGlobalMoveable, size); }

bool GlobalReAllocNoReserve(void** handle, size_t size) {
  void* block = platform::GlobalReAlloc(*handle, size, kGlobalMoveable);
  if (block) *handle = block;
  return block != nullptr;
}

void* GlobalAllocLocked(size_t size, bool zeroFill) {
  return GlobalAllocWithReserve(zeroFill ? platform::kGlobalZeroInit : platform::kGlobalFixed,
                                size);
}

void GlobalFreeLocked(void* pointer) { platform::GlobalFree(pointer); }

size_t GlobalLockedSize(const void* pointer) { return platform::GlobalSize(pointer); }

bool GrowMemoryReserve(size_t size) {
  reserveWasSetUp = true;
  // Growing avoids the retry loop, which would free the very block being resized.
  return GetMemoryReserveSize() >= size || GlobalReAllocNoReserve(&reserve, size);
}

size_t ReleaseMemoryReserve() {
  // The callback runs before the size is read, so the answer reflects any change it makes to the
  // reserve.
  if (purgeCallback) purgeCallback();
  const size_t size = GetMemoryReserveSize();
  platform::GlobalFree(std::exchange(reserve, nullptr));
  return size;
}

size_t GetMemoryReserveSize() { return platform::GlobalSize(reserve); }

bool MemoryReserveExhausted() { return reserveWasSetUp && GetMemoryReserveSize() == 0; }

void SetMemoryPurgeCallback(void (*callback)()) { purgeCallback = callback; }

void BeginNoMemoryReserve() { ++noReserveNesting; }

void EndNoMemoryReserve() { --noReserveNesting; }

int32_t FreePhysicalMemory() { return platform::AvailablePhysicalMemory(); }

bool HasFreePhysicalMemory(int64_t size) {
  constexpr int64_t kSpareBytes = 25'000;
  // The subtraction is done in 64 bits and may go below 0.
  return FreePhysicalMemory() - kSpareBytes > size;
}

}  // namespace gvf
