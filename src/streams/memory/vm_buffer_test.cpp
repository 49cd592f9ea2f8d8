/*
 * Tests CVMPage and VMBuffer on an allocator that records what they ask of it. The fixture
 * installs the allocator and clears the shared log before each test, then checks afterwards that
 * no block or lock is left over. Allocation sizes show which pages were copied and which stayed
 * shared, while models and streams check the bytes.
 */
#include "streams/memory/vm_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>

#include "foundation/memory/vm_block_allocator.h"
#include "streams/memory/vm_page.h"
#include "streams/ports/vm_buffer_port.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"
#include "tests/support/recording_port.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Sizes = std::vector<size_t>;
using Quellmark::AssertionFailedException;

struct BlockLog {
  Sizes allocated;
  int liveBlocks = 0;
  int openLocks = 0;
  // Compared with the length of `allocated`, so emptying that list also starts the count afresh.
  size_t limit = SIZE_MAX;  // Of the number of allocations.
};

BlockLog blocks;

// Hands out dirty blocks, so that a byte left unset shows.
class LoggingAllocator : public PtrVMBlockAllocator {
 public:
  // A refused request is not logged, so liveBlocks counts just the blocks that will be freed. The
  // null result makes the page constructor throw std::bad_alloc.
  void* Allocate(size_t size) override {
    if (blocks.allocated.size() >= blocks.limit) return nullptr;
    blocks.allocated.push_back(size);
    ++blocks.liveBlocks;
    void* block = PtrVMBlockAllocator::Allocate(size);
    std::fill_n(static_cast<uint8_t*>(block), size, 0xDD);
    return block;
  }
  void Free(void* block) override {
    --blocks.liveBlocks;
    PtrVMBlockAllocator::Free(block);
  }
  void* LockForWrite(void* block) override {
    ++blocks.openLocks;
    return block;
  }
  // Both kinds of lock raise the same counter, because Unlock is not told which kind it ends.
  const void* LockForRead(void* block) override { return LockForWrite(block); }
  void Unlock(void*) override { --blocks.openLocks; }
};

// The allocator is declared before its installer and so outlives it. Buffers local to a test are
// destroyed before TearDown, which is why both counters must be back at zero there.
class VMMemory : public testing::Test {
 protected:
  void SetUp() override { blocks = {}; }
  void TearDown() override {
    EXPECT_EQ(blocks.liveBlocks, 0);
    EXPECT_EQ(blocks.openLocks, 0);
  }

  static Sizes TakeAllocations() { return std::exchange(blocks.allocated, {}); }

 private:
  LoggingAllocator allocator_;
  StVMBlockAllocator installed_{allocator_};
};

Bytes ContentOf(const VMBuffer& buffer) {
  return WrittenBytes([&](SWriteStream& stream) { buffer.WriteToStream(stream); });
}

VMBuffer BufferOf(const Bytes& bytes) {
  VMBuffer buffer;
  ByteSource source(bytes);
  buffer.ReadFromStream(source.stream, std::ssize(bytes));
  return buffer;
}

TEST_F(VMMemory, APageIsCopiedByTheFirstWriteThroughASharedHandle) {
  CVMPage page(4);
  page.Write(0, 4, "abc");
  CVMPage copy = page;
  EXPECT_TRUE(copy.IsSamePage(page));
  StPageWriteLock(copy).Data()[0] = 'x';
  EXPECT_NE(copy, page);
  EXPECT_EQ(StPageReadLock(page).Data()[0], 'a');
  copy.Write(0, 1, "a");
  EXPECT_EQ(copy, page);
  // One block for the page and one for the copy made by the write lock. The later write finds the
  // copy unshared and allocates nothing.
  EXPECT_EQ(TakeAllocations(), (Sizes{4, 4}));
  EXPECT_NE(page, CVMPage(5));
  EXPECT_THROW(page.Write(UINT32_MAX, 2, "x"), AssertionFailedException);
  // The range is checked before the destination is used, so null does no harm here.
  EXPECT_THROW(page.Read(3, 2, nullptr), AssertionFailedException);
}

TEST_F(VMMemory, NullPagesMoveButDoNotCopy) {
  std::vector<CVMPage> pages(1);
  // Growing the vector moves its handles, as their move constructor is noexcept. Copying the null
  // one would throw.
  pages.resize(100);
  EXPECT_THROW(CVMPage{pages[0]}, Quellmark::NullPointerException);
  EXPECT_THROW(pages[0].MakeUnique(), Quellmark::NullPointerException);
}

TEST_F(VMMemory, CopiesOfABufferKeepTheirOwnBytesUnderRandomEdits) {
  Random random;
  VMBuffer buffers[2];
  Bytes models[2];
  for (int step = 0; step < 300; ++step) {
    const int which = random.Int(0, 1);
    Bytes& model = models[which];
    const auto size = static_cast<int32_t>(model.size());
    if (random.OneIn(5)) {
      buffers[which] = buffers[!which];
      model = models[!which];
    } else if (random.Bool()) {
      // Sizes cluster around the current size and the page boundaries, at most 1800 bytes away,
      // where pages are added, dropped or resized.
      const int32_t near = random.Bool() ? size : 65536 * random.Int(0, 3);
      model.resize(std::max(near + random.Int(-2, 2) * random.Pick(std::array{1, 900}), 0));
      buffers[which].SetSize(model.size());
    } else {
      const int32_t position = random.Int(0, size);
      const Bytes bytes =
          random.Bytes(random.Bool() ? size - position : random.Int(0, size - position));
      buffers[which].Write(position, bytes.size(), bytes.data());
      std::ranges::copy(bytes, model.begin() + position);
    }
    // Both buffers are checked, as an edit to one must not show in the other.
    for (const int i : {0, 1}) ASSERT_EQ(ContentOf(buffers[i]), models[i]) << "step " << step;
    // The rebuilt buffer may have a last page of another size, so equality must ignore spare room.
    ASSERT_EQ(buffers[which], BufferOf(model));
    ASSERT_EQ(buffers[0] == buffers[1], models[0] == models[1]);
  }
}

TEST_F(VMMemory, ABufferAllocatesOnlyThePagesThatChange) {
  const VMBuffer original(70000);
  EXPECT_EQ(TakeAllocations(), (Sizes{65536, 4464}));

  VMBuffer resized = original;
  resized.SetSize(200000);
  // Page 0 stays shared. The partial page is replaced by a full one, one more full page follows,
  // and 200000 - 3 * 65536 = 3392 bytes remain.
  EXPECT_EQ(TakeAllocations(), (Sizes{65536, 65536, 3392}));
  resized.SetSize(70000);
  // Shrinking copies the cut page to a new block of just the size needed, and page 0 is still
  // shared.
  EXPECT_EQ(TakeAllocations(), (Sizes{4464}));

  VMBuffer written = original;
  // The last byte of page 0, so the second page is not copied.
  written.Write(65535, 1, "x");
  EXPECT_EQ(TakeAllocations(), (Sizes{65536}));
  EXPECT_EQ(written.GetByte(65535), 'x');
  EXPECT_EQ(original.GetByte(65535), 0);
  EXPECT_THROW(original.GetByte(70000), AssertionFailedException);
  EXPECT_THROW(written.Write(UINT32_MAX, 2, "x"), AssertionFailedException);
}

TEST_F(VMMemory, SmallAppendsCostMemoryInProportion) {
  VMBuffer buffer;
  VMBufferPort port(&buffer, true);
  while (port.GetSize() < 200000) port.Write(port.GetSize(), 10, "012345678");
  // A last page that doubles from 10 to 40960 bytes and then becomes full costs 147446 bytes for
  // 65536 of content. Copying it at every append would cost far more.
  EXPECT_LT(std::reduce(blocks.allocated.begin(), blocks.allocated.end()), 4 * 200000u);
}

TEST_F(VMMemory, AFailureLeavesTheBufferAsItWas) {
  const Bytes bytes = Random().Bytes(70000);
  VMBuffer buffer = BufferOf(bytes);
  TakeAllocations();
  // Growing to 200000 needs three new blocks, so the third request fails after two pages have been
  // made.
  blocks.limit = 2;
  EXPECT_THROW(buffer.SetSize(200000), std::bad_alloc);

  // A false count must run out of data before it runs out of memory.
  blocks.limit = 10;
  RecordingPort port(Bytes(200000));
  port.claimedSize = INT32_MAX;
  SReadStream stream(port);
  EXPECT_THROW(buffer.ReadFromStream(stream, INT32_MAX), ReadOffEndException);
  EXPECT_THROW(buffer.ReadFromStream(stream, -1), ReadOffEndException);
  // The arriving bytes go to a separate buffer that is assigned only at the end, so neither failed
  // read shows here.
  EXPECT_EQ(ContentOf(buffer), bytes);
}

}  // namespace
}  // namespace gvf
