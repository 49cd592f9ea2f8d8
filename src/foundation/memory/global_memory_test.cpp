/*
 * Makes platform allocations fail on purpose to check when the reserve is spent, then covers the
 * physical memory limits, the sized blocks and the choice of block allocator.
 */
#include "foundation/memory/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/sized_block.h"
#include "foundation/memory/vm_block_allocator.h"
#include "platform/memory.h"

namespace gvf {
namespace {

// With 100 bytes in reserve, one failure costs one purge and the reserve, and the retry succeeds.
// A second failure purges again but finds nothing to free, so the allocation fails. When the
// reserve is forbidden, neither callback nor release happens.
TEST(MemoryReserve, IsGivenUpOnceToLetAnAllocationSucceed) {
  const struct {
    size_t reserve;
    bool forbidden;
    int failures;
    bool succeeds;
    int purges;
    size_t reserveAfter;
  } cases[] = {
      {100, false, 0, true, 0, 100}, {100, false, 1, true, 1, 0}, {100, false, 2, false, 2, 0},
      {100, true, 1, false, 0, 100}, {0, false, 1, false, 1, 0},
  };
  // Static, because a lambda that captures cannot become a plain function pointer.
  static int purges;
  SetMemoryPurgeCallback([] { ++purges; });
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    // The reserve is grown before the failures are set up, so they strike the allocation under
    // test.
    ASSERT_TRUE(GrowMemoryReserve(row.reserve));
    platform::StMemoryConditions conditions;
    conditions.failures = row.failures;
    purges = 0;

    if (row.forbidden) BeginNoMemoryReserve();
    void* block = GlobalAllocLocked(10, false);
    if (row.forbidden) EndNoMemoryReserve();

    EXPECT_EQ(block != nullptr, row.succeeds);
    EXPECT_EQ(purges, row.purges);
    EXPECT_EQ(MemoryReserveExhausted(), row.reserveAfter == 0);
    EXPECT_EQ(ReleaseMemoryReserve(), row.reserveAfter);
    GlobalFreeLocked(block);
  }
  SetMemoryPurgeCallback(nullptr);
}

TEST(MemoryReserve, SurvivesAFailureToGrow) {
  ASSERT_TRUE(GrowMemoryReserve(100));
  platform::StMemoryConditions conditions;
  conditions.failures = 1;
  // 100 bytes already suffice for 50, so nothing is allocated and the failure is left for the next
  // call.
  EXPECT_TRUE(GrowMemoryReserve(50));
  EXPECT_FALSE(GrowMemoryReserve(200));
  EXPECT_EQ(ReleaseMemoryReserve(), 100u);
}

TEST(PhysicalMemory, SaturatesAndKeepsASpare) {
  EXPECT_GT(FreePhysicalMemory(), 0);
  platform::StMemoryConditions conditions;
  conditions.physicalMemory = uint64_t{1} << 40;
  EXPECT_EQ(FreePhysicalMemory(), INT32_MAX);
  conditions.physicalMemory = 26'000;
  EXPECT_TRUE(HasFreePhysicalMemory(999));
  // 26,000 less the spare 25,000 leaves 1000, and the comparison is strict.
  EXPECT_FALSE(HasFreePhysicalMemory(1000));
  EXPECT_FALSE(HasFreePhysicalMemory(UINT32_MAX));
}

TEST(SizedBlock, IsAlignedAndKeepsItsBytesThroughResizing) {
  void* block = SizedAlloc(4);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  // Four bytes include the terminator, which the string comparison below needs.
  std::memcpy(block, "abc", 4);

  EXPECT_EQ(SizedResize(block, SIZE_MAX - 2), nullptr);  // Must not wrap to a tiny block.
  EXPECT_EQ(SizedResize(block, 4), block);
  block = SizedResize(block, 100'000);
  EXPECT_EQ(SizedSize(block), 100'000u);
  EXPECT_STREQ(static_cast<char*>(block), "abc");
  SizedFree(block);
}

TEST(VMBlockAllocator, CannotBeReplacedAfterItsFirstUse) {
  const VMBlockAllocator* inUse = &GetVMBlockAllocator();
  SetVMBlockAllocator(std::make_unique<PtrVMBlockAllocator>());
  EXPECT_EQ(&GetVMBlockAllocator(), inUse);
}

}  // namespace
}  // namespace gvf
