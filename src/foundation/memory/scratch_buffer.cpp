/*
 * Hands out short-lived buffers from three places: an arena used as a stack, one large block that
 * is kept, and plain heap blocks. A StScratchBuffer chooses its source when it is made and
 * remembers the choice, so that its destructor gives the bytes back the same way. The first call
 * of GetScratchMem builds the shared ScratchMem and fixes the arena's size. While the large block
 * is idle, it is on offer to both the purge list and the toss registry.
 */
#include "foundation/memory/scratch_buffer.h"

#include <algorithm>

// Under AddressSanitizer the arena's free bytes are out of bounds, as those of the heap are.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>

#include "foundation/math/multiples.h"
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace gvf {
namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kLargeBlockSize = 1'048'576;
constexpr size_t kSmallestUseOfLargeBlock = 262'144;

int32_t arenaUnits = 13;
bool scratchWasUsed = false;

uint8_t* NewBlock(size_t size) {
  // Null is asked for so that a failure reaches callers as the scratch exception and not as
  // std::bad_alloc.
  uint8_t* block = TryNewArray(size, true);
  if (!block) throw OutOfScratchMemoryException();
  return block;
}

}  // namespace

Quellmark::StringKey OutOfScratchMemoryException::GetKey() const {
  return Quellmark::StringKey(
      "$$$/Err/Dormantine/General/NoScratch=There is not enough scratch memory available.");
}

StScratchBuffer::StScratchBuffer(size_t size) : size_(size) {
  if (size == 0) return;
  ScratchMem& memory = GetScratchMem();
  isHeapBlock_ = size > kScratchBlockSize || size > memory.FreeArenaSpace();
  data_ = isHeapBlock_ ? memory.AllocateBlock(size) : memory.AllocateFromArena(size);
}

StScratchBuffer::~StScratchBuffer() {
  if (isHeapBlock_) {
    GetScratchMem().FreeBlock(data_);
  } else if (data_) {
    GetScratchMem().ReleaseArenaTo(data_);
  }
}

ScratchMem::ScratchMem(size_t arenaSize, size_t largeBlockSize)
    : arena_(TryNewArray(arenaSize, false)),
      arenaTop_(arena_.get()),
      arenaEnd_(arena_.get() + arenaSize),
      largeBlockSize_(largeBlockSize) {
  ASAN_POISON_MEMORY_REGION(arenaTop_, arenaSize);
  SetList(&scratchPurgeList);
}

size_t ScratchMem::FreeArenaSpace() const {
  // Rounding down ensures that a size that fits still fits once it is rounded up: 100 bytes take
  // 112.
  return static_cast<size_t>(arenaEnd_ - arenaTop_) / kAlignment * kAlignment;
}

uint8_t* ScratchMem::AllocateFromArena(size_t size) {
  if (size > FreeArenaSpace()) throw OutOfScratchMemoryException();
  uint8_t* block = arenaTop_;
  arenaTop_ += RoundUpToMultiple(size, kAlignment);
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

void ScratchMem::ReleaseArenaTo(uint8_t* block) {
  // A block above the top was already released together with an older one.
  if (!block || block > arenaTop_) return;
  ASAN_POISON_MEMORY_REGION(block, arenaTop_ - block);
  arenaTop_ = block;
}

uint8_t* ScratchMem::AllocateBlock(size_t size) {
  if (size < kSmallestUseOfLargeBlock || size > largeBlockSize_ || largeBlockInUse_) {
    return NewBlock(size);
  }
  // Made at full size whatever was asked, so that a later, larger request can reuse it. The flag
  // is set afterwards, so a throw leaves the block unclaimed.
  if (!largeBlock_) largeBlock_.reset(NewBlock(largeBlockSize_));
  largeBlockInUse_ = true;
  OfferLargeBlock(false);
  return largeBlock_.get();
}

void ScratchMem::FreeBlock(uint8_t* block) {
  // Without the null test, a null block would match a large block that is not there.
  if (block && block == largeBlock_.get()) {
    largeBlockInUse_ = false;
    OfferLargeBlock(true);
  } else {
    DeleteArray(block);
  }
}

void ScratchMem::FreeLargeBlock() {
  if (largeBlockInUse_) return;
  largeBlock_.reset();
  OfferLargeBlock(false);
}

int32_t ScratchMem::PurgeCost() const {
  return largeBlock_ ? static_cast<int32_t>(largeBlockSize_) : 0;
}

void ScratchMem::OfferLargeBlock(bool offered) {
  SetPurgeable(offered);
  SetTossable(offered);
}

ScratchMem& GetScratchMem() {
  static ScratchMem memory(GetScratchArenaSize(), kLargeBlockSize);
  scratchWasUsed = true;
  return memory;
}

size_t GetScratchArenaSize() { return static_cast<size_t>(arenaUnits) * kScratchBlockSize; }

void SetScratchArenaUnits(int32_t units) {
  // A negative count becomes 0, an empty arena, which sends every buffer that is not empty to the
  // heap.
  if (!scratchWasUsed) arenaUnits = std::max(units, 0);
}

}  // namespace gvf
