#pragma once

#include <cstdint>

namespace gvf {

// Where a MemBlock keeps its bytes. They have an address only while the storage is locked.
class MemBlockStorage {
 public:
  MemBlockStorage() = default;
  MemBlockStorage(const MemBlockStorage&) = delete;
  MemBlockStorage& operator=(const MemBlockStorage&) = delete;
  virtual ~MemBlockStorage() = default;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  virtual uint32_t GetSize() const = 0;

  // Keeps the content up to the smaller size; new bytes are zero. A failure changes nothing.
  virtual void SetSize(uint32_t size) = 0;

  virtual const uint8_t* GetConstPtr() const = 0;
  virtual uint8_t* GetPtr() = 0;

  // Whether the bytes have been taken away to free memory.
  virtual bool IsPurged() const { return false; }
};

// Storage in a sized heap block, which needs no locking and is never purged. The block may be
// larger than the storage, so that a run of appends takes linear time. Throws std::bad_alloc.
class HandleRefStorage : public MemBlockStorage {
 public:
  // With `mayUseAlternate`, a failed allocation is tried a second time.
  explicit HandleRefStorage(uint32_t size, bool mayUseAlternate = true);
  ~HandleRefStorage() override;

  void Lock() override {}
  void Unlock() override {}
  uint32_t GetSize() const override { return size_; }
  void SetSize(uint32_t size) override;
  const uint8_t* GetConstPtr() const override { return block_; }
  uint8_t* GetPtr() override { return block_; }

 private:
  bool TrySetCapacity(uint32_t capacity);

  uint8_t* block_;
  uint32_t size_;
};

}  // namespace gvf
