/*
 * Serves each pooled size from regions of its own, cut into equal blocks. Allocate uses the last
 * region listed for the size, taking blocks given back before unused ones, and makes a region when
 * the list is empty. Free finds the region by address alone, lists a full one again and drops one
 * that has become empty. regions_ owns the regions, and withSpace_ must point to exactly those
 * with room.
 */
#include "foundation/memory/vm_block_pool.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/memory/tossable.h"
#include "platform/memory.h"

namespace gvf {

// A region then holds a whole number of blocks of any pooled size, so unused ends exactly at the
// region's size, which IsFull tests for.
static_assert(platform::kLargePageRegionSize % VMBlockPool::kLargestBlock == 0);

bool VMBlockPool::Pools(size_t size) {
  return std::has_single_bit(size) && size >= kSmallestBlock && size <= kLargestBlock;
}

size_t VMBlockPool::ClassOf(size_t size) {
  // 16 KiB gives 14 - 14 = 0, and 256 KiB gives 18 - 14 = 4, the last class.
  return std::countr_zero(size) - std::countr_zero(kSmallestBlock);
}

const uint8_t* VMBlockPool::BaseOf(const std::unique_ptr<Region>& region) { return region->base; }

bool VMBlockPool::Region::IsFull() const {
  return !firstFree && unused == platform::kLargePageRegionSize;
}

VMBlockPool::~VMBlockPool() {
  for (const auto& region : regions_) platform::FreeLargePageRegion(region->base);
}

void* VMBlockPool::Allocate(size_t size) {
  if (platform::NextAllocationFails()) TossAllAndThrowBadAlloc();
  std::vector<Region*>& candidates = withSpace_[ClassOf(size)];
  Region* region = candidates.empty() ? NewRegion(size) : candidates.back();
  if (!region) return TryNewArray(size, /*nullOnFailure=*/false);

  void* block = region->firstFree;
  if (block) {
    std::memcpy(&region->firstFree, block, sizeof(void*));
  } else {
    block = region->base + region->unused;
    region->unused += size;
  }
  ++region->blocksInUse;
  // The region is the last candidate in either case, since NewRegion appends, so pop_back removes
  // the right one.
  if (region->IsFull()) candidates.pop_back();
  return block;
}

bool VMBlockPool::Free(void* block) {
  Region* region = RegionOf(block);
  if (!region) return false;
  std::vector<Region*>& candidates = withSpace_[ClassOf(region->blockSize)];
  // Asked before the block is linked in, for after that the region no longer counts as full and
  // would stay off its list.
  if (region->IsFull()) candidates.push_back(region);
  std::memcpy(block, &region->firstFree, sizeof(void*));
  region->firstFree = block;
  if (--region->blocksInUse == 0) DropRegion(region);
  return true;
}

// All that may throw comes before the mapping. Each list has room for every region, so that Free
// never allocates.
VMBlockPool::Region* VMBlockPool::NewRegion(size_t blockSize) {
  std::vector<Region*>& candidates = withSpace_[ClassOf(blockSize)];
  regions_.reserve(regions_.size() + 1);
  candidates.reserve(regions_.size() + 1);
  auto region = std::make_unique<Region>(Region{.base = nullptr, .blockSize = blockSize});
  // A first region may hold no more than a few blocks, which small pages serve at less cost than
  // the clearing of a large one.
  const bool isFirst = std::ranges::none_of(
      regions_, [&](const auto& held) { return held->blockSize == blockSize; });
  region->base = static_cast<uint8_t*>(platform::AllocateLargePageRegion(
      isFirst ? platform::PageSize::kSmall : platform::PageSize::kLarge));
  if (!region->base) return nullptr;
  const auto place = std::ranges::upper_bound(regions_, region->base, std::less<>{}, BaseOf);
  Region* made = regions_.insert(place, std::move(region))->get();
  candidates.push_back(made);
  return made;
}

void VMBlockPool::DropRegion(Region* region) {
  // The list entry goes first, while the region can still be read; erasing it from regions_
  // deletes it.
  std::erase(withSpace_[ClassOf(region->blockSize)], region);
  platform::FreeLargePageRegion(region->base);
  std::erase_if(regions_, [&](const auto& held) { return held.get() == region; });
  // Nothing is left behind, for the pool lasts as long as the library.
  if (regions_.empty()) {
    regions_ = decltype(regions_)();
    withSpace_ = decltype(withSpace_)();
  }
}

VMBlockPool::Region* VMBlockPool::RegionOf(const void* block) const {
  const auto* address = static_cast<const uint8_t*>(block);
  // The region before the first higher base is the one candidate. A null block lies below every
  // base and finds none.
  const auto after = std::ranges::upper_bound(regions_, address, std::less<>{}, BaseOf);
  if (after == regions_.begin()) return nullptr;
  Region* region = std::prev(after)->get();
  return address < region->base + platform::kLargePageRegionSize ? region : nullptr;
}

}  // namespace gvf
