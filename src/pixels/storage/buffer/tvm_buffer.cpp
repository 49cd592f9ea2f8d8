/*
 * Implements a byte block with counted locks: an owned page is mapped by the first Lock and let go
 * by the last matching Unlock, while caller memory keeps its address and has its locks counted
 * only.
 */
#include "pixels/storage/buffer/tvm_buffer.h"

#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

// 10 becomes 13, and clearing the low two bits gives 12.
constexpr uint32_t RoundUpTo4(uint32_t size) { return (size + 3) & ~uint32_t{3}; }

}  // namespace

TVMBuffer::TVMBuffer(uint32_t size) : page_(size), owns_(true), address_(nullptr), size_(size) {}

TVMBuffer::TVMBuffer(uint8_t* memory, uint32_t size)
    : owns_(memory == nullptr), address_(memory), size_(memory ? size : RoundUpTo4(size)) {
  if (owns_) page_ = CVMPage(size_);
}

TVMBuffer::~TVMBuffer() {
  if (locks_ > 0 && owns_) page_.Unlock();
}

void TVMBuffer::Lock() {
  if (locks_++ == 0 && owns_) {
    try {
      address_ = page_.LockWrite();
    } catch (...) {
      // The count was raised already; left at 1, it would make the next Lock skip LockWrite and
      // leave address_ null.
      locks_ = 0;
      throw;
    }
  }
}

void TVMBuffer::Unlock() {
  if (locks_ == 0) return;
  if (--locks_ == 0 && owns_) {
    page_.Unlock();
    address_ = nullptr;
  }
}

void TVMBuffer::Fill(uint8_t value) {
  const StLock lock(*this);
  kPixelRoutines.fillBytes(lock.Address(), size_, value);
}

RCRef<TVMBuffer> MakeTVMBuffer(uint32_t size) { return MakeRC<TVMBuffer>(size); }

RCRef<TVMBuffer> MakeTVMBufferOver(uint8_t* memory, uint32_t size) {
  return MakeRC<TVMBuffer>(memory, size);
}

}  // namespace gvf
