/*
 * Tests the memory helpers of the filter kernels: lockable buffers, the byte budget, accessors
 * that copy pixels out and back, arena release, and the allocators that shrink a request until it
 * fits. Scoped objects change the surroundings of a test, such as the free memory, the budget or
 * the number of pages that may be made. They undo this at the end of their scope, so their order
 * of declaration matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "pixels/storage/buffer/budgeted_allocation.h"
#include "pixels/storage/buffer/filter_arena.h"
#include "pixels/storage/buffer/tvm_buffer.h"
#include "pixels/storage/buffer/vm_accessor.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "platform/memory.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using VMBuffersTest = PixelStorageTest;

// Pages of VM memory that refuse to be larger than a limit, and remember what was asked of them.
class LimitedPages final : private PtrVMBlockAllocator {
 public:
  explicit LimitedPages(size_t limit) : limit_(limit) {}
  std::vector<size_t> asked;

 private:
  void* Allocate(size_t size) override {
    // Recorded before the check, so that refused sizes are listed as well as the one that
    // succeeds.
    asked.push_back(size);
    if (size > limit_) throw std::bad_alloc();
    return PtrVMBlockAllocator::Allocate(size);
  }

  size_t limit_;
  // Declared last, so it is built after the list and the limit that Allocate uses, and destroyed
  // before them.
  StVMBlockAllocator installed_{*this};
};

TEST_F(VMBuffersTest, BuffersOverCallerMemoryOrAPage) {
  // Null memory makes the buffer own a page, whose size is rounded up from 10 to 12; caller memory
  // below keeps its exact 10.
  EXPECT_EQ(MakeTVMBufferOver(nullptr, 10)->GetSize(), 12u);
  uint8_t memory[10];
  const RCRef<TVMBuffer> over = MakeTVMBufferOver(memory, 10);
  EXPECT_EQ(over->GetSize(), 10u);
  EXPECT_EQ(over->GetAddress(), memory);

  const RCRef<TVMBuffer> owned = MakeTVMBuffer(8);
  EXPECT_EQ(owned->GetAddress(), nullptr);
  owned->Lock();
  owned->Lock();
  // Two locks of the buffer are one lock of the page, because only the step from 0 to 1 reaches
  // it.
  EXPECT_EQ(owned->GetPage().GetRep().GetLockCount(), 1);
  owned->Unlock();
  EXPECT_NE(owned->GetAddress(), nullptr);
  owned->Unlock();
  EXPECT_EQ(owned->GetAddress(), nullptr);
  EXPECT_EQ(owned->GetPage().GetRep().GetLockCount(), 0);
  // One Unlock too many returns early; the unsigned count would otherwise wrap round.
  owned->Unlock();
  EXPECT_EQ(owned->GetLockCount(), 0);
}

TEST_F(VMBuffersTest, FillingASharedPageCopiesItFirst) {
  const RCRef<TVMBuffer> buffer = MakeTVMBuffer(4);
  buffer->Fill(7);
  // This handle shares the page holding the 7s, so the next Fill must give the buffer another page
  // before it writes.
  const CVMPage shared = buffer->GetPage();
  buffer->Fill(0);
  uint8_t kept[4];
  shared.Read(0, 4, kept);
  EXPECT_EQ(kept[3], 7);
  EXPECT_FALSE(buffer->GetPage().IsSamePage(shared));
}

TEST(VMBufferBudget, HalfTheFreeMemoryButAtLeast32MB) {
  platform::StMemoryConditions memory;
  memory.physicalMemory = 1'000'000'000;
  EXPECT_EQ(GetVMBufferBudget(), 500'000'000);
  memory.physicalMemory = 40'000'000;
  // Half would be 20,000,000, which is below the floor.
  EXPECT_EQ(GetVMBufferBudget(), 33'554'432);
  const StVMBufferBudget small(4096);
  // An override is returned as it stands, even below the floor.
  EXPECT_EQ(GetVMBufferBudget(), 4096);
}

// Asked what covers a need, the budget answers as it would in full wherever it falls short of the
// need, and measures the memory only where its floor does not already cover it.
TEST(VMBufferBudget, MeasuresTheMemoryOnlyForANeedBeyondItsFloor) {
  constexpr int64_t kFloor = 33'554'432;
  for (const int64_t memory : {int64_t{10'000'000}, int64_t{1'000'000'000}}) {
    for (const int64_t need :
         {int64_t{1}, kFloor, kFloor + 1, int64_t{400'000'000}, int64_t{600'000'000}}) {
      platform::StMemoryConditions conditions;
      conditions.physicalMemory = memory;
      const int64_t full = GetVMBufferBudget();
      conditions.memoryQueries = 0;
      const int64_t covering = GetVMBufferBudget(need);
      // Only the part up to the need has to agree. With 1,000,000,000 bytes free and a need of 1,
      // the short answer is the floor and the full one 500,000,000, yet both cover 1; for a need
      // of 600,000,000 both are 500,000,000.
      EXPECT_EQ(std::min(covering, need), std::min(full, need)) << memory << " " << need;
      EXPECT_EQ(conditions.memoryQueries, need <= kFloor ? 0 : 1) << memory << " " << need;
    }
  }
  const StVMBufferBudget small(4096);
  EXPECT_EQ(GetVMBufferBudget(1), 4096);
}

TEST_F(VMBuffersTest, DirtyPointersWriteOnlyWhenAsked) {
  const PixelPlaneRef plane = MakeBlankPlane({0, 0, 200, 200});
  const VRect rect(10, 120, 20, 140);
  {
    CVMDirtyPtr pixels(plane, rect);
    pixels.GetWritableBase()[0] = 9;
  }
  EXPECT_EQ(plane->GetPixel({10, 120}), 0);  // Left without WriteBack, as on an exception.
  {
    CVMDirtyPtr pixels(plane, rect);
    // Rows are 20 bytes long, so byte 21 is row 1, column 1 of the rectangle: the plane's pixel
    // (11, 121).
    pixels.GetWritableBase()[21] = 9;
    pixels.WriteBack();
  }
  EXPECT_EQ(plane->GetPixel({11, 121}), 9);
  {
    CVMDirtyPtr fill(plane, rect);
    // No byte is touched here, so this covers writing back a mask that is known only as a
    // constant.
    fill.Mask().SetConstant(5);
    fill.WriteBack();
  }
  EXPECT_EQ(plane->IsConstantIn(rect), 5);
  CVMAccessor reader(plane, {0, 0, 300, 10});
  EXPECT_EQ(reader.GetBase()[299 * 0 + 250], 0);  // Beyond the plane reads 0.
}

TEST(FilterArena, AReleasedRecordHoldsNoArena) {
  uint8_t memory[16];
  FilterArenaRecord arena{16, memory};
  ReleaseArenaRecord(arena);
  EXPECT_EQ(arena.size, 0);
  EXPECT_EQ(arena.base, nullptr);
  // The size is 0 by now, so this second call does not reach the kernel table.
  ReleaseArenaRecord(arena);
}

TEST(RetryShrinking, ShrinksByATenthUntilTheBodySucceeds) {
  std::vector<int32_t> tried;
  const int32_t got = RetryShrinking(100, 1, ShrinkByTenth, 0, [&](int32_t count) {
    tried.push_back(count);
    if (count > 50) throw std::bad_alloc();
  });
  EXPECT_EQ(got, 48);
  // Each count is nine tenths of the last, rounded to the nearest: 73 gives 65.7, so 66, and 66
  // gives 59.4, so 59. The first count not above 50 is 48.
  EXPECT_EQ(tried, (std::vector<int32_t>{100, 90, 81, 73, 66, 59, 53, 48}));

  tried.clear();
  EXPECT_THROW(RetryShrinking(3, 1, nullptr, 0,
                              [&](int32_t count) {
                                tried.push_back(count);
                                throw std::bad_alloc();
                              }),
               std::bad_alloc);
  // Without a shrinking function the count goes down by one, and the failure at the minimum of 1
  // reaches the caller.
  EXPECT_EQ(tried, (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(VMBuffersTest, AllocatorsShrinkWhenPagesFail) {
  LimitedPages pages(50'000);
  RCRef<TAreaBuffer> buffer;
  int32_t rows = 100;
  AllocateRowsBuffer(buffer, {5, 0, 1000, 1000}, 1000, 8, 0, rows);
  EXPECT_EQ(rows, 48);
  // The buffer starts at the area's first row, 5, and holds the 48 rows that fitted: 5 + 48 = 53.
  // At 1,000 bytes a row, 53 rows were still over the limit of 50,000.
  EXPECT_EQ(buffer->GetRect(), VRect(5, 0, 53, 1000));
  EXPECT_EQ(pages.asked,
            (std::vector<size_t>{100'000, 90'000, 81'000, 73'000, 66'000, 59'000, 53'000, 48'000}));
}

TEST_F(VMBuffersTest, AllocatorsFitTheBudgetAndRetrySmaller) {
  RCRef<TAreaBuffer> buffer;
  {
    const StVMBufferBudget budget(33'554'432);
    int32_t rows = 100'000;
    AllocateRowsBuffer(buffer, {0, 0, 100'000, 4096}, 4096, 8, 1, rows);
    EXPECT_EQ(rows, 4096);
    EXPECT_EQ(buffer->GetRect(), VRect(0, 0, 4096, 4096));
  }
  const StVMBufferBudget budget(10'000);
  int32_t rows = 1000;
  // A single row takes 20,000 bytes, twice the budget, so not even the smallest request fits.
  EXPECT_THROW(AllocateRowsBuffer(buffer, {0, 0, 10, 20'000}, 20'000, 8, 0, rows), std::bad_alloc);
  // An empty area is a caller's mistake and raises an assertion, not a shortage of memory.
  EXPECT_THROW(AllocateRowsBuffer(buffer, {0, 0, 0, 20}, 20, 8, 0, rows),
               Quellmark::AssertionFailedException);

  PageCounter pages;
  pages.FailAfter(0);
  int32_t columns = 0;
  RCRef<TAreaBuffer> first, second;
  // Every attempt fails, down to one column, and nothing is left half made.
  EXPECT_THROW(AllocateColumnsBufferPair(10, 10, 8, columns, first, second), std::bad_alloc);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);

  pages.FailAfter(1'000);
  columns = 0;
  AllocateColumnsBufferPair(10, 30, 8, columns, first, second);
  // A column costs 10 + 30 = 40 bytes over both buffers, so the budget of 10,000 allows 250 before
  // the alignment.
  EXPECT_EQ(columns, AlignDownToRowGranule(10'000 / 40));
  EXPECT_EQ(second->GetRect(), VRect(0, 0, 30, columns));
}

TEST_F(VMBuffersTest, FailedAllocationsLeaveNoPagesBehind) {
  PageCounter pages;
  {
    RCRef<TAreaBuffer> first, second;
    int32_t rows = 100;
    pages.FailAfter(0);
    EXPECT_THROW(AllocateRowsBuffer(first, {0, 0, 1000, 1000}, 1000, 8, 0, rows), std::bad_alloc);
    // The first try makes the first buffer of the pair and fails on the second.
    pages.FailAfter(1);
    rows = 0;
    EXPECT_THROW(AllocateRowsBufferPair(100, 200, 8, rows, first, second), std::bad_alloc);
    EXPECT_EQ(pages.Live(), 0u);

    pages.FailAfter(1'000);
    rows = 100;
    AllocateRowsBuffer(first, {0, 0, 1000, 1000}, 1000, 8, 0, rows);
    int32_t columns = 0;
    AllocateColumnsBufferPair(10, 20, 8, columns, first, second);
    EXPECT_EQ(pages.Live(), 2u);  // The rows buffer went when the pair replaced it.
  }
  // The inner scope has released both buffers, while the counter outlives them to see it.
  EXPECT_EQ(pages.Live(), 0u);
}

}  // namespace
}  // namespace gvf
