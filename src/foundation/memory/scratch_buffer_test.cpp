/*
 * Checks the shared scratch memory from outside: which source serves each size, what happens when
 * the arena is full, and how the large block is kept and given back.
 */
#include "foundation/memory/scratch_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/memory.h"

namespace gvf {
namespace {

constexpr int32_t kMegabyte = 1'048'576;

TEST(ScratchBuffer, SizeDecidesWhereTheBytesComeFrom) {
  const struct {
    size_t size;
    size_t arenaBytes;
    int32_t cachedBytes;
  } cases[] = {
      {0, 0, 0},       {100, 112, 0},           {147'456, 147'456, 0},     {147'457, 0, 0},
      {262'143, 0, 0}, {262'144, 0, kMegabyte}, {kMegabyte, 0, kMegabyte}, {kMegabyte + 1, 0, 0}};
  ScratchMem& memory = GetScratchMem();
  const size_t freeSpace = memory.FreeArenaSpace();
  for (const auto& [size, arenaBytes, cachedBytes] : cases) {
    SCOPED_TRACE(size);
    // Gives back the block kept by the case before, so that PurgeCost shows this case alone.
    CTossable::TossAll();
    {
      const StScratchBuffer buffer(size);
      EXPECT_EQ(buffer.Data() == nullptr, size == 0);
      std::fill_n(buffer.Data(), size, 0xAB);
      EXPECT_EQ(freeSpace - memory.FreeArenaSpace(), arenaBytes);
    }
    EXPECT_EQ(memory.FreeArenaSpace(), freeSpace);
    EXPECT_EQ(memory.PurgeCost(), cachedBytes);
  }
}

TEST(ScratchBuffer, GoesToTheHeapWhenTheArenaIsFull) {
  // 13 blocks of 147,456 bytes fill the arena's 1,916,928. Array elements are destroyed in reverse
  // order, as the stack needs.
  std::optional<StScratchBuffer> blocks[13];
  for (auto& block : blocks) block.emplace();
  EXPECT_EQ(GetScratchMem().FreeArenaSpace(), 0u);
  EXPECT_THROW(GetScratchMem().AllocateFromArena(1), OutOfScratchMemoryException);

  SetScratchArenaUnits(20);
  EXPECT_EQ(GetScratchArenaSize(), 1'916'928u);

  platform::StMemoryConditions conditions;
  // With the arena full, the buffer needs the heap, where the one failure is spent; the next
  // buffer succeeds.
  conditions.failures = 1;
  EXPECT_THROW(StScratchBuffer(), OutOfScratchMemoryException);
  const StScratchBuffer overflow;
  std::memset(overflow.Data(), 0, kScratchBlockSize);
}

TEST(ScratchBuffer, LargeBlockServesOneBufferAtATimeAndIsOnOfferInBetween) {
  const uint8_t* cached = nullptr;
  {
    const StScratchBuffer first(300'000);
    cached = first.Data();
    EXPECT_NE(StScratchBuffer(300'000).Data(), cached);
    EXPECT_EQ(scratchPurgeList.Newest(), nullptr);
    // The large block is in use, so the toss must spare it; otherwise the memset would write to
    // freed memory.
    CTossable::TossAll();
    std::memset(first.Data(), 0, first.Size());
  }
  // The first request was for 300,000 bytes, but the block was made a full megabyte, so it serves
  // this one too.
  EXPECT_EQ(StScratchBuffer(kMegabyte).Data(), cached);
  EXPECT_EQ(scratchPurgeList.Newest(), &GetScratchMem());

  GetScratchMem().PurgeNow();
  EXPECT_EQ(GetScratchMem().PurgeCost(), 0);
  EXPECT_EQ(scratchPurgeList.Newest(), nullptr);
}

}  // namespace
}  // namespace gvf
