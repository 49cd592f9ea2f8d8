/*
 * Places the pieces of an arena one after another on row-granule boundaries, moving a cursor and a
 * count of the bytes left, or makes a separate VM buffer for a request when there is no arena.
 */
#include "pixels/engine/buffers/buffer_allocator.h"

#include <limits>
#include <new>

#include "foundation/errors/support_codes.h"
#include "pixels/storage/buffer/filter_arena.h"
#include "pixels/storage/plane/grid_math.h"

namespace gvf {

namespace {

uint8_t* AlignAddressToRowGranule(uint8_t* address) {
  const auto value = reinterpret_cast<uintptr_t>(address);
  const auto granule = static_cast<uintptr_t>(RowGranule());
  // The mask needs a granule that is a power of two: with 4, address 13 becomes 16.
  return reinterpret_cast<uint8_t*>((value + granule - 1) & ~(granule - 1));
}

}  // namespace

CBufferAllocator::CBufferAllocator(uint8_t* base, int32_t size) : base_(base), size_(size) {
  Reset();
}

CBufferAllocator::~CBufferAllocator() {
  FilterArenaRecord arena{size_, base_};
  ReleaseArenaRecord(arena);
  base_ = nullptr;
  size_ = 0;
}

void CBufferAllocator::Reset() {
  if (!HasArena()) return;
  cursor_ = AlignAddressToRowGranule(base_);
  remaining_ = static_cast<int32_t>(base_ + size_ - cursor_);
}

RCRef<TVMBuffer> CBufferAllocator::Allocate(int64_t bytes) {
  // The range test comes before the cast, which would turn 2^32 into 0 and let the request through
  // as an empty one.
  if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
  const auto count = static_cast<int32_t>(bytes);
  if (!HasArena()) return MakeTVMBuffer(static_cast<uint32_t>(count));
  if (remaining_ < count) ThrowSupportError(kSupportNotEnoughMemory);
  RCRef<TVMBuffer> buffer = MakeTVMBufferOver(cursor_, static_cast<uint32_t>(count));
  // The test above uses the unrounded count, so the last piece may leave `remaining_` negative.
  const int32_t step = AlignUpToRowGranule(count);
  cursor_ += step;
  remaining_ -= step;
  return buffer;
}

}  // namespace gvf
