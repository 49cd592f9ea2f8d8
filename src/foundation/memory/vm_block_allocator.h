// Where the pages of pixels and large buffers come from.

#pragma once

#include <cstddef>
#include <memory>

namespace gvf {

// A block's bytes keep their address from its first lock until it is freed.
class VMBlockAllocator {
 public:
  virtual ~VMBlockAllocator() = default;

  // The bytes are uninitialised. Throws std::bad_alloc.
  virtual void* Allocate(size_t size) = 0;
  virtual void Free(void* block) = 0;
  virtual void* LockForWrite(void* block) = 0;
  virtual const void* LockForRead(void* block) = 0;
  virtual void Unlock(void* block) = 0;
};

// Plain memory, from the heap or, for the sizes of whole tiles, the process's VMBlockPool: a block
// is the address of its bytes.
class PtrVMBlockAllocator : public VMBlockAllocator {
 public:
  void* Allocate(size_t size) override;
  void Free(void* block) override;
  void* LockForWrite(void* block) override { return block; }
  const void* LockForRead(void* block) override { return block; }
  void Unlock(void* /*block*/) override {}
};

// A PtrVMBlockAllocator, unless another was set before the first use.
VMBlockAllocator& GetVMBlockAllocator();

// Does nothing once there is an allocator.
void SetVMBlockAllocator(std::unique_ptr<VMBlockAllocator> allocator);

// Sends all calls to another allocator for a scope. Blocks outlive scopes, so it must be able to
// handle the blocks of the allocator it replaces, and the other way round.
class StVMBlockAllocator {
 public:
  explicit StVMBlockAllocator(VMBlockAllocator& allocator);
  ~StVMBlockAllocator();
  StVMBlockAllocator(const StVMBlockAllocator&) = delete;
  StVMBlockAllocator& operator=(const StVMBlockAllocator&) = delete;

 private:
  VMBlockAllocator* previous_;
};

inline void* VMBlockAllocate(size_t size) { return GetVMBlockAllocator().Allocate(size); }
inline void VMBlockFree(void* block) { GetVMBlockAllocator().Free(block); }
inline void* VMBlockLockForWrite(void* block) { return GetVMBlockAllocator().LockForWrite(block); }
inline const void* VMBlockLockForRead(void* block) {
  return GetVMBlockAllocator().LockForRead(block);
}
inline void VMBlockUnlock(void* block) { GetVMBlockAllocator().Unlock(block); }

}  // namespace gvf
