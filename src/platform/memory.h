// The system's blocks of memory. A block knows its size and never moves except when it is resized,
// so its handle is simply its address.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gvf::platform {

inline constexpr uint32_t kGlobalFixed = 0x00;
inline constexpr uint32_t kGlobalMoveable = 0x02;
inline constexpr uint32_t kGlobalZeroInit = 0x40;

// Both answer null on failure, which leaves an existing block as it was.
void* GlobalAlloc(uint32_t flags, size_t size);
void* GlobalReAlloc(void* block, size_t size, uint32_t flags);

// Both accept null.
void GlobalFree(void* block);
size_t GlobalSize(const void* block);

// Regions of memory that the system may back with large pages, which cost it far less to provide
// than the small pages they span, though the first touch of one has it clear all of it. Each is
// kLargePageRegionSize bytes, aligned to its size, and uninitialised. Null on failure; the region
// is not counted against the conditions.
inline constexpr size_t kLargePageRegionSize = size_t{2} << 20;
enum class PageSize { kSmall, kLarge };
void* AllocateLargePageRegion(PageSize pages);
void FreeLargePageRegion(void* region);

// In bytes, saturating at 2^31 - 1.
int32_t AvailablePhysicalMemory();

// While one lives, the system is as short of memory as it says.
class StMemoryConditions {
 public:
  StMemoryConditions();
  ~StMemoryConditions();
  StMemoryConditions(const StMemoryConditions&) = delete;
  StMemoryConditions& operator=(const StMemoryConditions&) = delete;

  // So many allocations succeed, then so many fail, then all succeed again.
  int64_t successes = 0;
  int64_t failures = 0;

  std::optional<uint64_t> physicalMemory;
  // How many times the free memory has been asked for.
  int64_t memoryQueries = 0;

 private:
  StMemoryConditions* previous_;
};

// Counts one allocation against the conditions in force, for allocators other than those above.
bool NextAllocationFails();

}  // namespace gvf::platform
