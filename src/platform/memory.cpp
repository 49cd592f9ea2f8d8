#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace gvf::platform {
namespace {

struct alignas(std::max_align_t) BlockHeader {
  size_t size;
};

StMemoryConditions* conditions = nullptr;

BlockHeader* HeaderOf(void* block) {
  return block ? static_cast<BlockHeader*>(block) - 1 : nullptr;
}

// The kernel's estimate counts the file cache, which it gives up on demand. Unused pages alone, the
// fallback, are few on any machine that has been running for a while.
uint64_t MeasureAvailableMemory() {
  uint64_t kilobytes = 0;
  if (std::FILE* figures = std::fopen("/proc/meminfo", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, figures)) {
      if (std::sscanf(line, "MemAvailable: %" SCNu64, &kilobytes) == 1) break;
    }
    std::fclose(figures);
  }
  if (kilobytes != 0) return kilobytes * 1024;
  return static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

}  // namespace

void* GlobalAlloc(uint32_t flags, size_t size) { return GlobalReAlloc(nullptr, size, flags); }

void* GlobalReAlloc(void* block, size_t size, uint32_t flags) {
  if (size > PTRDIFF_MAX - sizeof(BlockHeader) || NextAllocationFails()) return nullptr;
  const size_t oldSize = GlobalSize(block);
  auto* header =
      static_cast<BlockHeader*>(std::realloc(HeaderOf(block), sizeof(BlockHeader) + size));
  if (!header) return nullptr;
  header->size = size;
  auto* bytes = reinterpret_cast<uint8_t*>(header + 1);
  if ((flags & kGlobalZeroInit) != 0 && size > oldSize)
    std::memset(bytes + oldSize, 0, size - oldSize);
  return bytes;
}

void GlobalFree(void* block) { std::free(HeaderOf(block)); }

size_t GlobalSize(const void* block) {
  return block ? (static_cast<const BlockHeader*>(block) - 1)->size : 0;
}

// The system aligns a mapping only to its small pages, so a mapping of twice the size is cut down
// to the aligned region inside it.
void* AllocateLargePageRegion(PageSize pages) {
  constexpr size_t kMappedSize = 2 * kLargePageRegionSize;
  void* mapped =
      mmap(nullptr, kMappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<uint8_t*>(mapped);
  const size_t head =
      (kLargePageRegionSize - reinterpret_cast<uintptr_t>(start) % kLargePageRegionSize) %
      kLargePageRegionSize;
  uint8_t* region = start + head;
  if (head > 0) munmap(start, head);
  munmap(region + kLargePageRegionSize, kLargePageRegionSize - head);
  // Only advice: without large pages the region still works.
  if (pages == PageSize::kLarge) madvise(region, kLargePageRegionSize, MADV_HUGEPAGE);
  return region;
}

void FreeLargePageRegion(void* region) {
  if (region) munmap(region, kLargePageRegionSize);
}

int32_t AvailablePhysicalMemory() {
  if (conditions) ++conditions->memoryQueries;
  const uint64_t bytes = conditions && conditions->physicalMemory ? *conditions->physicalMemory
                                                                  : MeasureAvailableMemory();
  return static_cast<int32_t>(std::min<uint64_t>(bytes, INT32_MAX));
}

StMemoryConditions::StMemoryConditions() : previous_(std::exchange(conditions, this)) {}

StMemoryConditions::~StMemoryConditions() { conditions = previous_; }

bool NextAllocationFails() {
  if (!conditions || conditions->failures == 0) return false;
  const bool fails = conditions->successes == 0;
  --(fails ? conditions->failures : conditions->successes);
  return fails;
}

}  // namespace gvf::platform
