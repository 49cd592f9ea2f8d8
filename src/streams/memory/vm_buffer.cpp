#include "streams/memory/vm_buffer.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/scratch_buffer.h"
#include "streams/file_exceptions.h"
#include "streams/memory/vm_page.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr uint32_t kPageSize = VMBuffer::kPageSize;

// Calls visit(page index, offset in the page, count, bytes before this piece) for each piece of a
// range that lies in one page.
template <class Visitor>
void ForEachPiece(uint32_t position, uint32_t count, Visitor visit) {
  for (uint32_t done = 0; done < count;) {
    const uint32_t offset = (position + done) % kPageSize;
    const uint32_t piece = std::min(count - done, kPageSize - offset);
    visit((position + done) / kPageSize, offset, piece, done);
    done += piece;
  }
}

// A page that starts with the first `kept` bytes of `source` and goes on with zeros.
CVMPage MakePage(uint32_t size, const CVMPage& source = {}, uint32_t kept = 0) {
  CVMPage page(size);
  const StPageWriteLock lock(page);
  if (kept > 0) source.Read(0, kept, lock.Data());
  std::fill(lock.Data() + kept, lock.Data() + size, 0);
  return page;
}

}  // namespace

// Every page but the last is full. The last may have room to spare after growing, so that a run of
// small appends does not copy it each time; the spare bytes are zero.
struct VMBuffer::Body {
  uint32_t size = 0;
  std::vector<CVMPage> pages;

  // How many of the buffer's bytes lie in the page that starts at `start`.
  uint32_t BytesInPageAt(uint32_t start) const { return std::min(size - start, kPageSize); }

  // What replaces the page at `start`, or is added there, when the size becomes `newSize`.
  CVMPage ResizedPageAt(uint32_t start, uint32_t newSize) const {
    const uint32_t needed = std::min(newSize - start, kPageSize);
    if (start >= size) return MakePage(needed);

    const CVMPage& page = pages[start / kPageSize];
    if (newSize < size) return MakePage(needed, page, needed);
    if (needed <= page.GetSize()) return page;
    return MakePage(std::clamp(2 * page.GetSize(), needed, kPageSize), page, BytesInPageAt(start));
  }

  void SetSize(uint32_t newSize) {
    const uint32_t fullPagesKept = std::min(size, newSize) / kPageSize;
    std::vector<CVMPage> tail;
    for (uint64_t start = fullPagesKept * kPageSize; start < newSize; start += kPageSize) {
      tail.push_back(ResizedPageAt(static_cast<uint32_t>(start), newSize));
    }
    // The last step that can fail, and the first that changes anything.
    pages.resize(fullPagesKept + tail.size());
    std::move(tail.begin(), tail.end(), pages.begin() + fullPagesKept);
    size = newSize;
  }
};

VMBuffer::VMBuffer() : body_(Quellmark::MakeRef<Body>()) {}

VMBuffer::VMBuffer(uint32_t size) : VMBuffer() { SetSize(size); }

uint32_t VMBuffer::GetSize() const { return body_->size; }

void VMBuffer::SetSize(uint32_t size) {
  if (size != GetSize()) body_.MakeUnique().SetSize(size);
}

uint8_t VMBuffer::GetByte(uint32_t position) const {
  uint8_t byte = 0;
  Read(position, 1, &byte);
  return byte;
}

void VMBuffer::Read(uint32_t position, uint32_t count, void* destination) const {
  Require(RangeFits(position, count, GetSize()));
  ForEachPiece(position, count, [&](uint32_t page, uint32_t offset, uint32_t piece, uint32_t done) {
    body_->pages[page].Read(offset, piece, static_cast<uint8_t*>(destination) + done);
  });
}

void VMBuffer::Write(uint32_t position, uint32_t count, const void* source) {
  Require(RangeFits(position, count, GetSize()));
  MakeUnique();
  ForEachPiece(position, count, [&](uint32_t page, uint32_t offset, uint32_t piece, uint32_t done) {
    body_->pages[page].Write(offset, piece, static_cast<const uint8_t*>(source) + done);
  });
}

void VMBuffer::MakeUnique() { body_.MakeUnique(); }

bool VMBuffer::operator==(const VMBuffer& other) const {
  if (body_ == other.body_) return true;
  if (GetSize() != other.GetSize()) return false;
  for (uint32_t page = 0; page < body_->pages.size(); ++page) {
    if (body_->pages[page].IsSamePage(other.body_->pages[page])) continue;
    const StPageReadLock mine(body_->pages[page]);
    const StPageReadLock theirs(other.body_->pages[page]);
    const uint32_t count = body_->BytesInPageAt(page * kPageSize);
    if (!std::equal(mine.Data(), mine.Data() + count, theirs.Data())) return false;
  }
  return true;
}

void VMBuffer::WriteToStream(SWriteStream& stream) const {
  const StScratchBuffer scratch;
  const uint32_t size = GetSize();
  for (uint32_t done = 0; done < size;) {
    const uint32_t piece = std::min<uint32_t>(size - done, scratch.Size());
    Read(done, piece, scratch.Data());
    stream.Write(piece, scratch.Data());
    done += piece;
  }
}

void VMBuffer::ReadFromStream(SReadStream& stream, int64_t count) {
  if (count < 0) throw ReadOffEndException();
  const StScratchBuffer scratch;
  VMBuffer arrived;
  for (uint32_t done = 0; done < count;) {
    const auto piece = static_cast<uint32_t>(std::min<int64_t>(count - done, scratch.Size()));
    stream.Read(piece, scratch.Data());
    arrived.SetSize(done + piece);
    arrived.Write(done, piece, scratch.Data());
    done += piece;
  }
  *this = arrived;
}

}  // namespace gvf
