// Blocks of the sizes that whole tiles have, carved from regions of large pages. A document keeps
// hundreds of megabytes of pixels in such blocks, and the system backs a region at a small part of
// the cost of the small pages in it. A region is given back as soon as it is empty; the shared
// constant tiles keep one of each common size while the core runs.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gvf {

class VMBlockPool {
 public:
  // Sizes that are powers of two from one tile of bytes up to four tiles of quads.
  static constexpr size_t kSmallestBlock = size_t{16} << 10;
  static constexpr size_t kLargestBlock = size_t{256} << 10;

  static bool Pools(size_t size);

  constexpr VMBlockPool() = default;
  VMBlockPool(const VMBlockPool&) = delete;
  VMBlockPool& operator=(const VMBlockPool&) = delete;
  ~VMBlockPool();

  // The bytes are uninitialised. For a size that Pools. Counts as one allocation against the memory
  // conditions; throws std::bad_alloc. Where the system gives no region, the block comes from the
  // heap.
  void* Allocate(size_t size);
  // False for a block that did not come from a region, which is left alone.
  bool Free(void* block);

 private:
  // A region's blocks that have never been used lie above `unused`; those given back are linked
  // through their first bytes.
  struct Region {
    uint8_t* base;
    size_t blockSize;
    size_t unused = 0;
    uint32_t blocksInUse = 0;
    void* firstFree = nullptr;

    bool IsFull() const;
  };
  static constexpr size_t kSizeClasses = 5;
  static_assert(kLargestBlock == kSmallestBlock << (kSizeClasses - 1));
  static size_t ClassOf(size_t size);
  static const uint8_t* BaseOf(const std::unique_ptr<Region>& region);

  Region* NewRegion(size_t blockSize);
  void DropRegion(Region* region);
  // The region whose memory holds `block`, or null.
  Region* RegionOf(const void* block) const;

  // By address.
  std::vector<std::unique_ptr<Region>> regions_;
  // Those that are not full, for each size. The last one is used first.
  std::array<std::vector<Region*>, kSizeClasses> withSpace_;
};

}  // namespace gvf
