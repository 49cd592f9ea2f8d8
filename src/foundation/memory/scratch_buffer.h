// Short-lived buffers for pixel work.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/purgeable.h"
#include "foundation/memory/tossable.h"

namespace gvf {

// The standard block: a plane of 384 by 384 bytes.
inline constexpr int32_t kScratchBlockSize = 147'456;

class OutOfScratchMemoryException : public Quellmark::OperationFailedException {
 public:
  Quellmark::StringKey GetKey() const override;
};

// Uninitialised bytes, aligned to 16, for the length of a scope. Buffers up to the standard size
// come from a stack, so buffers must end in the reverse order of their making.
class StScratchBuffer {
 public:
  // Throws OutOfScratchMemoryException. Size 0 gives a null pointer.
  explicit StScratchBuffer(size_t size = kScratchBlockSize);
  ~StScratchBuffer();
  StScratchBuffer(const StScratchBuffer&) = delete;
  StScratchBuffer& operator=(const StScratchBuffer&) = delete;

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

  template <class T>
  T* As() const {
    return reinterpret_cast<T*>(data_);
  }

 private:
  uint8_t* data_ = nullptr;
  size_t size_;
  bool isHeapBlock_ = false;
};

// An arena that is used as a stack, and one large block that is kept between uses until memory runs
// short. Allocations throw OutOfScratchMemoryException.
class ScratchMem final : public LPurgeable, public CTossable {
 public:
  ScratchMem(size_t arenaSize, size_t largeBlockSize);

  size_t FreeArenaSpace() const;
  uint8_t* AllocateFromArena(size_t size);

  // Frees the block and all that were taken after it.
  void ReleaseArenaTo(uint8_t* block);

  uint8_t* AllocateBlock(size_t size);
  void FreeBlock(uint8_t* block);

  // All three leave the large block alone while it is in use.
  void FreeLargeBlock();
  void Purge() override { FreeLargeBlock(); }
  void Toss() override { FreeLargeBlock(); }

  int32_t PurgeCost() const override;

 private:
  void OfferLargeBlock(bool offered);

  std::unique_ptr<uint8_t[]> arena_;
  uint8_t* arenaTop_;
  uint8_t* arenaEnd_;
  std::unique_ptr<uint8_t[]> largeBlock_;
  size_t largeBlockSize_;
  bool largeBlockInUse_ = false;
};

ScratchMem& GetScratchMem();
size_t GetScratchArenaSize();

// In standard blocks. Does nothing after the first use of scratch memory.
void SetScratchArenaUnits(int32_t units);

}  // namespace gvf
