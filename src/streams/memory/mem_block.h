#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "streams/memory/mem_block_storage.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// A counted handle on a resizable block of bytes. There is no copy-on-write: a change through any
// handle, lock or port is seen by all, and Detach is the only way to a private copy.
class MemBlock {
 public:
  // The shared body. A range outside the block throws the assertion exception.
  class Rep {
   public:
    explicit Rep(std::unique_ptr<MemBlockStorage> storage);

    uint32_t GetSize() const { return size_; }

    // New bytes are zero. The bytes may move, even under a lock.
    void SetSize(uint32_t size);

    // Locks nest; the storage sees only the outermost.
    void Lock();
    void Unlock();
    const uint8_t* GetConstPtr() const { return storage_->GetConstPtr(); }
    uint8_t* GetPtr() { return storage_->GetPtr(); }
    bool IsPurged() const { return storage_->IsPurged(); }

    void Read(uint32_t position, uint32_t count, void* destination);
    void Write(uint32_t position, uint32_t count, const void* source);

    // `source` must not point into this block; InsertFrom, however, may take from it.
    void Insert(const void* source, uint32_t count, uint32_t position);
    void InsertFrom(Rep& other, uint32_t offset, uint32_t count, uint32_t position);
    void Erase(uint32_t position, uint32_t count);

   private:
    friend class MemBlock;

    std::unique_ptr<MemBlockStorage> storage_;
    uint32_t size_;
    int32_t references_ = 0;
    int32_t locks_ = 0;
  };

  // No block; see NewMemBlock.
  MemBlock() = default;

  // Shares `body`, which was made with new and is deleted with its last handle.
  explicit MemBlock(Rep* body) noexcept;

  MemBlock(const MemBlock& other) noexcept : MemBlock(other.body_) {}
  MemBlock& operator=(MemBlock other) noexcept;
  ~MemBlock();

  explicit operator bool() const { return body_ != nullptr; }

  // These throw NullPointerException without a block.
  Rep& operator*() const;
  Rep* operator->() const { return &**this; }

  // 0 without a block.
  uint32_t GetSize() const { return body_ ? body_->GetSize() : 0; }

  // Moves this handle to a copy of the bytes.
  void Detach();

  // Moves this handle to a new block of as many bytes as the stream's port holds, read from the
  // stream's position.
  void ReadAllFromStream(SReadStream& stream);

  // Writes every byte and flushes the stream.
  void WriteAllToStream(SWriteStream& stream) const;

 private:
  Rep* body_ = nullptr;
};

// A block of zeros. Throws std::bad_alloc.
MemBlock NewMemBlock(uint32_t size = 0, bool mayUseAlternate = true);
MemBlock NewMemBlockFromBytes(uint32_t size, const void* source, bool mayUseAlternate = true);

// Keeps a block alive and its bytes addressable for a scope, provided that it is not resized.
template <class Byte>
class StBasicMemBlockLock {
 public:
  explicit StBasicMemBlockLock(MemBlock::Rep& body) : StBasicMemBlockLock(MemBlock(&body)) {}
  explicit StBasicMemBlockLock(const MemBlock& block) : block_(block) {
    block_->Lock();
    if constexpr (std::is_const_v<Byte>) {
      data_ = block_->GetConstPtr();
    } else {
      data_ = block_->GetPtr();
    }
  }
  StBasicMemBlockLock(const StBasicMemBlockLock&) = delete;
  StBasicMemBlockLock& operator=(const StBasicMemBlockLock&) = delete;
  ~StBasicMemBlockLock() { block_->Unlock(); }

  Byte* Data() const { return data_; }
  std::span<Byte> Bytes() const { return {data_, block_.GetSize()}; }

 private:
  MemBlock block_;
  Byte* data_;
};

using StMemBlockLock = StBasicMemBlockLock<uint8_t>;
using StConstMemBlockLock = StBasicMemBlockLock<const uint8_t>;

}  // namespace gvf
