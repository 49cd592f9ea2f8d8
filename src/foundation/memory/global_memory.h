// System memory with an emergency reserve: a block held back so that it can be given up to let a
// failing allocation succeed. Nothing here throws; failure is a null pointer or false.

#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

// `flags` are those of platform::GlobalAlloc.
void* GlobalAllocWithReserve(uint32_t flags, size_t size);
void* GlobalReAllocWithReserve(void* handle, size_t size, uint32_t flags);

void* GlobalAllocNoReserve(size_t size);
bool GlobalReAllocNoReserve(void** handle, size_t size);

void* GlobalAllocLocked(size_t size, bool zeroFill);
void GlobalFreeLocked(void* pointer);
size_t GlobalLockedSize(const void* pointer);

// Makes the reserve at least this large; a failure leaves it as it was.
bool GrowMemoryReserve(size_t size);

// Runs the purge callback, frees the reserve and answers the size it had.
size_t ReleaseMemoryReserve();
size_t GetMemoryReserveSize();

// Whether there once was a reserve and is none now.
bool MemoryReserveExhausted();

// Runs whenever an allocation fails that may use the reserve; null removes it.
void SetMemoryPurgeCallback(void (*callback)());

// Between these, which nest, a failing allocation leaves the reserve alone.
void BeginNoMemoryReserve();
void EndNoMemoryReserve();

// In bytes, saturating at 2^31 - 1.
int32_t FreePhysicalMemory();

// Whether `size` bytes fit with a little to spare.
bool HasFreePhysicalMemory(int64_t size);

}  // namespace gvf
