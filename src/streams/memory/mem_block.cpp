/*
 * Implements a shared, resizable block of bytes: handles count references on a body, and the body
 * passes sizes, locks and pointers on to its storage. Operations on the bytes check their range
 * first, then hold a lock while they use the pointers. Since resizing may move the bytes, Insert
 * grows the block before it takes pointers, and Erase shrinks it after it has finished with them.
 */
#include "streams/memory/mem_block.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "streams/ports/file_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// A lock that takes no reference, for use within the body's own operations.
class StBodyLock {
 public:
  explicit StBodyLock(MemBlock::Rep& body) : body_(body) { body_.Lock(); }
  StBodyLock(const StBodyLock&) = delete;
  StBodyLock& operator=(const StBodyLock&) = delete;
  ~StBodyLock() { body_.Unlock(); }

 private:
  MemBlock::Rep& body_;
};

}  // namespace

// The size is read from the member, as the parameter has been moved from; storage_ must therefore
// stay declared before size_.
MemBlock::Rep::Rep(std::unique_ptr<MemBlockStorage> storage)
    : storage_(std::move(storage)), size_(storage_->GetSize()) {}

void MemBlock::Rep::SetSize(uint32_t size) {
  // The storage goes first, so that if it throws, size_ still matches the old block.
  storage_->SetSize(size);
  size_ = size;
}

void MemBlock::Rep::Lock() {
  // Counted only afterwards, so a storage lock that throws leaves no lock on record.
  if (locks_ == 0) storage_->Lock();
  ++locks_;
}

void MemBlock::Rep::Unlock() {
  if (--locks_ == 0) storage_->Unlock();
}

void MemBlock::Rep::Read(uint32_t position, uint32_t count, void* destination) {
  Require(RangeFits(position, count, size_));
  const StBodyLock lock(*this);
  std::copy_n(GetConstPtr() + position, count, static_cast<uint8_t*>(destination));
}

void MemBlock::Rep::Write(uint32_t position, uint32_t count, const void* source) {
  Require(RangeFits(position, count, size_));
  const StBodyLock lock(*this);
  std::copy_n(static_cast<const uint8_t*>(source), count, GetPtr() + position);
}

void MemBlock::Rep::Insert(const void* source, uint32_t count, uint32_t position) {
  const uint32_t oldSize = size_;
  // The second condition keeps oldSize + count within 32 bits.
  Require(position <= oldSize && RangeFits(oldSize, count, UINT32_MAX));
  SetSize(oldSize + count);
  const StBodyLock lock(*this);
  // Inserting 2 bytes at 1 into "abcd" grows it to 6 and moves "bcd" to offset 3, and Write then
  // fills offsets 1 and 2. At the end of the block there is no tail and nothing moves.
  std::shift_right(GetPtr() + position, GetPtr() + size_, count);
  Write(position, count, source);
}

void MemBlock::Rep::InsertFrom(Rep& other, uint32_t offset, uint32_t count, uint32_t position) {
  Require(RangeFits(offset, count, other.size_));
  if (&other == this) {
    // Growing would move the source.
    std::vector<uint8_t> copy(count);
    Read(offset, count, copy.data());
    Insert(copy.data(), count, position);
  } else {
    // Only this block grows, so the pointer into the locked other one stays good.
    const StBodyLock lock(other);
    Insert(other.GetConstPtr() + offset, count, position);
  }
}

void MemBlock::Rep::Erase(uint32_t position, uint32_t count) {
  Require(RangeFits(position, count, size_));
  {
    const StBodyLock lock(*this);
    // Erasing 2 bytes at 1 from "abcdef" moves "def" to offset 1, and the cut to 4 bytes leaves
    // "adef".
    std::shift_left(GetPtr() + position, GetPtr() + size_, count);
  }
  SetSize(size_ - count);
}

MemBlock::MemBlock(Rep* body) noexcept : body_(body) {
  // A new body starts with no references, so its first handle brings the count to 1.
  if (body_) ++body_->references_;
}

MemBlock& MemBlock::operator=(MemBlock other) noexcept {
  // The parameter already holds its own reference and takes the old body away with it, which also
  // makes self-assignment harmless.
  std::swap(body_, other.body_);
  return *this;
}

// Kept out of line: where it is inlined, GCC mistakes the counting for a use after free.
[[gnu::noinline]] MemBlock::~MemBlock() {
  if (body_ && --body_->references_ == 0) delete body_;
}

MemBlock::Rep& MemBlock::operator*() const {
  RequireNonNull(body_);
  return *body_;
}

void MemBlock::Detach() {
  // The lock has a handle of its own, so the old body outlives the assignment to *this and is
  // released when the lock ends.
  const StConstMemBlockLock lock(*this);
  *this = NewMemBlockFromBytes(GetSize(), lock.Data());
}

void MemBlock::ReadAllFromStream(SReadStream& stream) {
  // The bytes are gathered first, so a read that throws leaves this handle on its old block.
  const std::vector<uint8_t> bytes = stream.ReadBytes(stream.GetPort().GetSize());
  *this = NewMemBlockFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
}

void MemBlock::WriteAllToStream(SWriteStream& stream) const {
  const StConstMemBlockLock lock(*this);
  stream.Write(GetSize(), lock.Data());
  stream.Flush();
}

MemBlock NewMemBlock(uint32_t size, bool mayUseAlternate) {
  return MemBlock(new MemBlock::Rep(std::make_unique<HandleRefStorage>(size, mayUseAlternate)));
}

MemBlock NewMemBlockFromBytes(uint32_t size, const void* source, bool mayUseAlternate) {
  MemBlock block = NewMemBlock(size, mayUseAlternate);
  block->Write(0, size, source);
  return block;
}

}  // namespace gvf
