/*
 * Serves small requests from free lists indexed by exact size and passes the rest to the system
 * hooks. Freed small blocks are threaded onto their list through their own first bytes, and go
 * back to the system on a purge or on alloc1ini. The lists, the counters and the purge callback
 * are global state without any locking.
 */
#include "paths/planar_map/base/allocator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "paths/planar_map/base/failure.h"

namespace gvf::planar {
namespace {

constexpr size_t kLeastSize = 4;
constexpr size_t kLeastUnrecycledSize = 256;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kLeastUnrecycledSize> freeLists;  // By block size.
void (*purgeCallback)() = nullptr;

// Even the smallest block must be able to hold its free-list link.
size_t SystemSize(size_t size) { return std::max(size, sizeof(FreeBlock)); }

void CheckLimit(const char* message) {
  // With a limit of 2, two calls succeed and the third fails.
  if (alloc1smax != 0 && alloc1s >= alloc1smax) abort1(FailureCode::kExhausted, message);
}

template <class Request>
void* AskSystem(Request request, const char* message) {
  if (void* const block = request()) return block;
  // Purging may free enough memory for the second attempt, which is why the request comes as a
  // callable.
  purge1();
  if (void* const block = request()) return block;
  abort1(FailureCode::kExhausted, message);
}

void ReleaseFreeLists() {
  // The link is read before its block is freed.
  for (FreeBlock*& head : freeLists) {
    while (head) systemHooks.sysfree(std::exchange(head, head->next));
  }
}

}  // namespace

void alloc1ini(void (*purge)()) {
  ReleaseFreeLists();
  alloc1s = 0;
  alloc1smax = 0;
  purgeCallback = purge;
}

void purge1() {
  // The callback goes first, so that small blocks it frees are returned to the system as well.
  if (purgeCallback) purgeCallback();
  ReleaseFreeLists();
}

void* malloc1(size_t size) {
  KPM_REQUIRE(size >= kLeastSize, "malloc1", "n >= sizeof(void*)");
  CheckLimit(KPM_MESSAGE("malloc1", "!alloc1smax || alloc1s < alloc1smax"));
  void* const block = size < kLeastUnrecycledSize && freeLists[size]
                          ? std::exchange(freeLists[size], freeLists[size]->next)
                          : AskSystem([&] { return systemHooks.sysmalloc(SystemSize(size)); },
                                      KPM_MESSAGE("malloc1", "p"));
  ++alloc1s;
  return block;
}

void* realloc1(void* block, size_t oldSize, size_t newSize) {
  KPM_REQUIRE((block ? oldSize >= kLeastSize : oldSize == 0) && newSize >= kLeastSize, "realloc1",
              "((!p && m == 0 && n >= sizeof(void*)) || (p && m >= sizeof(void*))) && "
              "n >= sizeof(void*)");
  if (!block) return malloc1(newSize);
  CheckLimit(KPM_MESSAGE("realloc1", "!alloc1smax || alloc1s < alloc1smax"));
  // The retry relies on a failed sysrealloc leaving the old block intact, as std::realloc does.
  void* const moved = AskSystem([&] { return systemHooks.sysrealloc(block, SystemSize(newSize)); },
                                KPM_MESSAGE("realloc1", "q"));
  ++alloc1s;
  return moved;
}

void free1(void* block, size_t size) {
  KPM_REQUIRE(block && size >= kLeastSize, "free1", "p && n >= sizeof(void*)");
  if (size < kLeastUnrecycledSize) {
    // The size must be the one asked for: a block filed under a larger size would later be handed
    // out too short.
    freeLists[size] = new (block) FreeBlock{freeLists[size]};
  } else {
    systemHooks.sysfree(block);
  }
}

}  // namespace gvf::planar
