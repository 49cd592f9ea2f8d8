/*
 * Implements the page handle and its counted body. Reads and locks for reading go straight to the
 * body, while writes through a handle first call MakeUnique, so other handles keep their bytes.
 * The body checks ranges and holds a lock on its block during each copy.
 */
#include "streams/memory/vm_page.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/vm_block_allocator.h"
#include "streams/ports/file_port.h"

namespace gvf {

CVMPage::Rep::Rep(uint32_t size) : block_(VMBlockAllocate(size)), size_(size) {
  // The destructor does not run after a throw here, so a null block is never passed to
  // VMBlockFree.
  if (!block_) ThrowBadAlloc();
}

CVMPage::Rep::~Rep() { VMBlockFree(block_); }

void CVMPage::Rep::Release() noexcept {
  if (--references_ <= 0) delete this;
}

void CVMPage::Rep::Read(uint32_t offset, uint32_t count, void* destination) {
  Require(RangeFits(offset, count, size_));
  const StPageReadLock lock(*this);
  std::copy_n(lock.Data() + offset, count, static_cast<uint8_t*>(destination));
}

void CVMPage::Rep::Write(uint32_t offset, uint32_t count, const void* source) {
  Require(RangeFits(offset, count, size_));
  const StPageWriteLock lock(*this);
  std::copy_n(static_cast<const uint8_t*>(source), count, lock.Data() + offset);
}

const uint8_t* CVMPage::Rep::LockRead() {
  const void* bytes = VMBlockLockForRead(block_);
  ++locks_;
  return static_cast<const uint8_t*>(bytes);
}

uint8_t* CVMPage::Rep::LockWrite() {
  void* bytes = VMBlockLockForWrite(block_);
  ++locks_;
  return static_cast<uint8_t*>(bytes);
}

void CVMPage::Rep::Unlock() {
  --locks_;
  VMBlockUnlock(block_);
}

CVMPage& CVMPage::operator=(const CVMPage& other) noexcept {
  // A null source is handled apart because copy-constructing from it throws, which would end the
  // program in a noexcept function.
  return *this = other.IsNull() ? CVMPage() : CVMPage(other);
}

CVMPage& CVMPage::operator=(CVMPage&& other) noexcept {
  // Going through a temporary keeps the page on self-assignment, and releases the old page when
  // the temporary dies.
  CVMPage taken(std::move(other));
  std::swap(rep_, taken.rep_);
  return *this;
}

CVMPage::Rep& CVMPage::GetRep() const {
  RequireNonNull(rep_);
  return *rep_;
}

void CVMPage::Read(uint32_t offset, uint32_t count, void* destination) const {
  GetRep().Read(offset, count, destination);
}

void CVMPage::Write(uint32_t offset, uint32_t count, const void* source) {
  MakeUnique();
  rep_->Write(offset, count, source);
}

uint8_t* CVMPage::LockWrite() {
  MakeUnique();
  return rep_->LockWrite();
}

void CVMPage::MakeUnique() {
  if (!GetRep().IsShared()) return;
  // The copy is complete before this handle lets go of the shared page, so a failed allocation
  // changes nothing.
  CVMPage copy(GetSize());
  CopyPage(*copy.rep_, *rep_);
  *this = std::move(copy);
}

bool CVMPage::operator==(const CVMPage& other) const {
  // Also makes two null handles equal.
  if (IsSamePage(other)) return true;
  if (IsNull() || other.IsNull() || GetSize() != other.GetSize()) return false;
  const StPageReadLock mine(*this);
  const StPageReadLock theirs(other);
  return std::equal(mine.Data(), mine.Data() + GetSize(), theirs.Data());
}

void CopyPage(CVMPage::Rep& destination, CVMPage::Rep& source) {
  Require(source.GetSize() >= destination.GetSize());
  const StPageReadLock lock(source);
  destination.Write(0, destination.GetSize(), lock.Data());
}

}  // namespace gvf
