#pragma once

#include <cstdint>

#include "pixels/storage/plane/rc_object.h"
#include "streams/memory/vm_page.h"

namespace gvf {

// A counted block of plain memory for kernels: one VM page of its own, or memory that the caller
// provides and keeps alive (an arena of a filter pass). The bytes are addressable only while the
// buffer is locked; locks nest.
class TVMBuffer : public RCObject {
 public:
  // A page of `size` bytes. Throws std::bad_alloc.
  explicit TVMBuffer(uint32_t size);
  // Over `memory` when given; else a page of `size` rounded up to a multiple of 4.
  TVMBuffer(uint8_t* memory, uint32_t size);
  ~TVMBuffer() override;

  uint32_t GetSize() const { return size_; }
  bool OwnsMemory() const { return owns_; }
  int32_t GetLockCount() const { return static_cast<int32_t>(locks_); }
  // The bytes while locked; caller memory at all times; null for an unlocked page.
  uint8_t* GetAddress() const { return address_; }
  // The page of an owned buffer, for sharing; a null handle over caller memory.
  const CVMPage& GetPage() const { return page_; }

  // The first lock of a page gives the buffer a page of its own if it shares one.
  void Lock();
  // Nothing when not locked.
  void Unlock();
  void Fill(uint8_t value);

  // Locks a buffer for a scope.
  class StLock {
   public:
    explicit StLock(TVMBuffer& buffer) : buffer_(buffer) { buffer_.Lock(); }
    ~StLock() { buffer_.Unlock(); }
    StLock(const StLock&) = delete;
    StLock& operator=(const StLock&) = delete;
    uint8_t* Address() const { return buffer_.GetAddress(); }

   private:
    TVMBuffer& buffer_;
  };

 private:
  CVMPage page_;
  bool owns_;
  uint32_t locks_ = 0;
  uint8_t* address_;
  uint32_t size_;
};

RCRef<TVMBuffer> MakeTVMBuffer(uint32_t size);
RCRef<TVMBuffer> MakeTVMBufferOver(uint8_t* memory, uint32_t size);

}  // namespace gvf
