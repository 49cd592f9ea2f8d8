/*
 * Forwards port calls to a shared memory block, after checking reads against its current size and
 * growing it for writes that pass the end.
 */
#include "streams/ports/mem_block_port.h"

#include <utility>

#include "streams/file_exceptions.h"

namespace gvf {

MemBlockPort::MemBlockPort(MemBlock block, bool writable)
    : FilePort(writable), block_(std::move(block)) {}

void MemBlockPort::SetSize(uint32_t size) { block_->SetSize(size); }

uint32_t MemBlockPort::GetSize() const { return block_.GetSize(); }

void MemBlockPort::Read(uint32_t position, uint32_t count, void* destination) {
  if (!RangeFits(position, count, GetSize())) throw ReadOffEndException();
  block_->Read(position, count, destination);
}

void MemBlockPort::Write(uint32_t position, uint32_t count, const void* source) {
  // Throws before the block changes if the end needs more than 32 bits. Four bytes at 10 in an
  // 8-byte block make it 14 long.
  if (!RangeFits(position, count, GetSize())) SetSize(SizeToHold(position, count));
  block_->Write(position, count, source);
}

std::unique_ptr<FilePort> NewMemBlockPort(const MemBlock& block) {
  return std::make_unique<MemBlockPort>(block);
}

}  // namespace gvf
