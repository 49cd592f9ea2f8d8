/*
 * Checks which sizes are pooled, that blocks do not overlap and are reused, that foreign blocks
 * are refused, and that a forced failure throws.
 */
#include "foundation/memory/vm_block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "foundation/memory/tossable.h"
#include "platform/memory.h"

namespace gvf {
namespace {

TEST(VMBlockPool, PoolsThePowersOfTwoThatWholeTilesTake) {
  struct Case {
    size_t size;
    bool pooled;
  };
  constexpr Case kCases[] = {
      {0, false},        {256, false},     {16 << 10, true},  {(16 << 10) + 1, false},
      {48 << 10, false}, {64 << 10, true}, {256 << 10, true}, {512 << 10, false}};
  for (const auto& [size, pooled] : kCases) EXPECT_EQ(VMBlockPool::Pools(size), pooled) << size;
}

// More blocks than a region holds, of two sizes, each filled with its own byte.
TEST(VMBlockPool, GivesBlocksThatNeverOverlapAndTakesThemBack) {
  VMBlockPool pool;
  constexpr size_t kSizes[] = {VMBlockPool::kSmallestBlock, VMBlockPool::kLargestBlock};
  struct Held {
    uint8_t* bytes;
    size_t size;
    uint8_t value;
  };
  std::vector<Held> held;
  for (int i = 0; i < 300; ++i) {
    const size_t size = kSizes[i % 2];
    auto* bytes = static_cast<uint8_t*>(pool.Allocate(size));
    // The mask here and the cast below wrap alike once i passes 255: 256 is stored as 0 in both.
    std::memset(bytes, i & 0xFF, size);
    held.push_back({bytes, size, static_cast<uint8_t>(i)});
  }
  // Checked after all blocks are filled, so that a later block overlapping an earlier one would
  // show.
  for (const Held& block : held) {
    ASSERT_TRUE(std::all_of(block.bytes, block.bytes + block.size,
                            [&](uint8_t byte) { return byte == block.value; }));
  }

  // Blocks given back are handed out again before any new ones.
  std::set<uint8_t*> given;
  // Steps of 30 hit even indices, which hold blocks of the smallest size, so ten of those are
  // freed.
  for (size_t i = 0; i < held.size(); i += 30) {
    given.insert(held[i].bytes);
    EXPECT_TRUE(pool.Free(held[i].bytes));
  }
  std::set<uint8_t*> taken;
  for (size_t i = 0; i < given.size(); ++i) {
    taken.insert(static_cast<uint8_t*>(pool.Allocate(VMBlockPool::kSmallestBlock)));
  }
  EXPECT_EQ(taken, given);
  // The ten freed blocks were handed out again at the same addresses, so each held pointer is live
  // once more.
  for (size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(pool.Free(held[i].bytes));
}

TEST(VMBlockPool, LeavesForeignBlocksAloneAndFailsAsTheConditionsSay) {
  VMBlockPool pool;
  // A pooled size, so that it is the address and not the size that makes Free refuse.
  uint8_t* heap = TryNewArray(VMBlockPool::kSmallestBlock, false);
  EXPECT_FALSE(pool.Free(heap));
  EXPECT_FALSE(pool.Free(nullptr));
  DeleteArray(heap);

  platform::StMemoryConditions conditions;
  conditions.successes = 1;
  conditions.failures = 1;
  void* block = pool.Allocate(VMBlockPool::kSmallestBlock);
  // The region still has room, but the forced failure is checked before the pool looks for a
  // block.
  EXPECT_THROW(pool.Allocate(VMBlockPool::kSmallestBlock), std::bad_alloc);
  EXPECT_TRUE(pool.Free(block));
}

}  // namespace
}  // namespace gvf
