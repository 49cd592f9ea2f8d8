/*
 * Exercises MemBlock from outside: edits go through the arrow operator or a lock, and BytesOf then
 * reads the content back for comparison. A plain vector serves as the model for random edits.
 * Simulated allocation failures and a storage that logs its locks expose behaviour that the bytes
 * alone would not show.
 */
#include "streams/memory/mem_block.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/memory.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Quellmark::AssertionFailedException;

TEST(MemBlock, AgreesWithAVectorUnderRandomEdits) {
  Random random;
  const MemBlock block = NewMemBlock();
  Bytes model;
  for (int step = 0; step < 1000; ++step) {
    // Start and count are drawn so that the range ends within the block, while position may equal
    // the size, which makes the insertion an append.
    const auto size = static_cast<int32_t>(model.size());
    const int32_t start = random.Int(0, size);
    const int32_t count = random.Int(0, size - start);
    const int32_t position = random.Int(0, size);
    Bytes inserted;
    switch (random.Int(0, 3)) {
      case 0:
        inserted = random.Bytes(random.Int(0, 50));
        block->Insert(inserted.data(), inserted.size(), position);
        break;
      case 1:
        // Taken from the model before anything changes, so inserting a block into itself must use
        // the old bytes even where position falls inside the copied range.
        inserted.assign(model.begin() + start, model.begin() + start + count);
        block->InsertFrom(*block, start, count, position);
        break;
      case 2:
        block->Erase(start, count);
        model.erase(model.begin() + start, model.begin() + start + count);
        break;
      default:
        model.resize(random.Int(0, 300));
        block->SetSize(model.size());
    }
    if (!inserted.empty()) model.insert(model.begin() + position, inserted.begin(), inserted.end());
    ASSERT_EQ(BytesOf(block), model) << "step " << step;
  }
}

TEST(MemBlock, IsSharedUntilDetached) {
  const MemBlock first = MemBlockOf({1, 2});
  MemBlock second = first;
  StMemBlockLock(second).Data()[0] = 7;
  second.Detach();
  // Takes the byte 2 at index 1 of {7, 2} and puts it before the detached copy, giving {2, 7, 2}.
  second->InsertFrom(*first, 1, 1, 0);
  EXPECT_EQ(BytesOf(first), (Bytes{7, 2}));
  EXPECT_EQ(BytesOf(second), (Bytes{2, 7, 2}));

  // More handles than a 16-bit count could hold.
  EXPECT_EQ(std::vector<MemBlock>(70000, first).back().GetSize(), 2u);
  // The temporary handles are gone by now. A 16-bit count of 70001 would have wrapped to 4465 and
  // freed the block too early.
  EXPECT_EQ(BytesOf(first), (Bytes{7, 2}));
}

TEST(MemBlock, RefusesRangesOutsideItself) {
  const MemBlock block = NewMemBlock(4);
  uint8_t bytes[2] = {};
  // 5 lies just past the end of 4 bytes. UINT32_MAX plus 2 wraps to 1 in 32 bits, so a check on
  // the plain sum would let it pass.
  for (const uint32_t position : {5u, UINT32_MAX}) {
    EXPECT_THROW(block->Read(position, 2, bytes), AssertionFailedException);
    EXPECT_THROW(block->Write(position, 2, bytes), AssertionFailedException);
    EXPECT_THROW(block->Insert(bytes, 2, position), AssertionFailedException);
    EXPECT_THROW(block->InsertFrom(*block, position, 2, 0), AssertionFailedException);
    EXPECT_THROW(block->Erase(position, 2), AssertionFailedException);
  }
  EXPECT_EQ(BytesOf(block), Bytes(4));
  EXPECT_THROW(MemBlock()->SetSize(1), Quellmark::NullPointerException);
}

TEST(MemBlock, LocksItsStorageOnceHoweverDeepTheLocksNest) {
  struct LoggingStorage : HandleRefStorage {
    explicit LoggingStorage(std::string& log) : HandleRefStorage(1), log(log) {}
    void Lock() override { log += '('; }
    void Unlock() override { log += ')'; }
    std::string& log;
  };
  // Declared before the block, since the storage keeps a reference to it.
  std::string log;
  const MemBlock block(new MemBlock::Rep(std::make_unique<LoggingStorage>(log)));
  {
    const StConstMemBlockLock outer(block);
    block->Write(0, 1, "x");
    const StMemBlockLock inner(block);
    EXPECT_EQ(log, "(");
  }
  EXPECT_EQ(log, "()");
}

TEST(MemBlock, AppendsWithoutMovingEachTime) {
  const MemBlock block = NewMemBlock();
  const uint8_t* address = nullptr;
  int moves = 0;
  for (uint32_t size = 0; size < 20000; ++size) {
    block->Insert("x", 1, size);
    moves += std::exchange(address, block->GetPtr()) != block->GetPtr();
  }
  // Growing by half each time, as HandleRefStorage does, takes about 26 enlargements to reach
  // 20000 bytes.
  EXPECT_LT(moves, 40);
}

TEST(MemBlock, TriesAgainWhenMemoryIsShortAndIsUnchangedByAFailure) {
  platform::StMemoryConditions memory;
  memory.failures = 1;
  EXPECT_THROW(NewMemBlock(100, /*mayUseAlternate=*/false), std::bad_alloc);
  memory.failures = 1;
  const MemBlock block = MemBlockOf(Bytes(100, 7));

  // From a capacity of 100, growth asks for 150 and then for exactly 101, so it takes two failures
  // to make it throw.
  memory.failures = 2;
  EXPECT_THROW(block->SetSize(101), std::bad_alloc);
  EXPECT_EQ(BytesOf(block), Bytes(100, 7));

  // No room to spare, but enough for what was asked.
  memory.failures = 1;
  block->Insert("\7", 1, 100);
  EXPECT_EQ(BytesOf(block), Bytes(101, 7));
}

TEST(MemBlock, TravelsWholeThroughStreams) {
  const Bytes bytes = Random().Bytes(70000);
  ByteSource source(bytes);
  MemBlock block;
  block.ReadAllFromStream(source.stream);
  // The stream is at its end, and the failed read must leave the block's bytes for the comparison
  // below.
  EXPECT_THROW(block.ReadAllFromStream(source.stream), ReadOffEndException);
  EXPECT_EQ(WrittenBytes([&](SWriteStream& stream) { block.WriteAllToStream(stream); }), bytes);
}

}  // namespace
}  // namespace gvf
