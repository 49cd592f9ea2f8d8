/*
 * Serves port calls straight from a fixed range of memory, checking each transfer against the size
 * given at construction.
 */
#include "streams/ports/static_ram_file.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"

namespace gvf {

StaticRamFile::StaticRamFile(void* base, uint32_t size, bool writable)
    : FilePort(writable), base_(static_cast<uint8_t*>(base)), size_(size) {}

StaticRamFile::StaticRamFile(const void* base, uint32_t size)
    : StaticRamFile(const_cast<void*>(base), size, false) {}

// Naming the present size is allowed, so CopyPortContents works when both ports are equally long.
void StaticRamFile::SetSize(uint32_t size) { Require(size == size_); }

uint32_t StaticRamFile::GetSize() const { return size_; }

void StaticRamFile::Read(uint32_t position, uint32_t count, void* destination) {
  // Checked before the pointer is formed, so no address outside the range is computed.
  Require(RangeFits(position, count, size_));
  std::copy_n(base_ + position, count, static_cast<uint8_t*>(destination));
}

void StaticRamFile::Write(uint32_t position, uint32_t count, const void* source) {
  Require(RangeFits(position, count, size_));
  std::copy_n(static_cast<const uint8_t*>(source), count, base_ + position);
}

// Replaces the base class's default of 16 MiB, as this port cannot grow.
uint32_t StaticRamFile::GetFreeSpace() const { return 0; }

std::unique_ptr<FilePort> NewStaticRamFile(void* base, uint32_t size) {
  return std::make_unique<StaticRamFile>(base, size, true);
}

std::unique_ptr<FilePort> NewReadOnlyStaticRamFile(const void* base, uint32_t size) {
  return std::make_unique<StaticRamFile>(base, size);
}

}  // namespace gvf
