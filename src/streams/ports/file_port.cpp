/*
 * Supplies the behaviour that ports share: copying ranges, probing for writes, and defaults for
 * the optional calls. It is built on the virtual Read, Write, SetSize and GetSize, so a port that
 * implements these four gets the rest. Ranges are checked by subtraction, since a 32-bit sum could
 * wrap.
 */
#include "streams/ports/file_port.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

constexpr uint32_t kCopyPieceSize = 16384;
constexpr uint32_t kLowMemoryCopyPieceSize = 1024;
constexpr uint32_t kDefaultFreeSpace = 1u << 24;
constexpr uint32_t kProbeSize = 16;

std::vector<uint8_t> AllocateCopyBuffer(uint32_t count) {
  try {
    return std::vector<uint8_t>(std::min(count, kCopyPieceSize));
  } catch (const std::bad_alloc&) {
    // A buffer larger than `count` does no harm, because CopyFrom limits each transfer to the
    // bytes left.
    return std::vector<uint8_t>(kLowMemoryCopyPieceSize);
  }
}

}  // namespace

uint32_t SizeToHold(uint32_t position, uint32_t count) {
  if (!RangeFits(position, count, UINT32_MAX)) ThrowBadAlloc();
  return position + count;
}

bool FilePort::IsSequential() const { return false; }

void FilePort::ReadPartial(uint32_t position, uint32_t count, uint32_t* countRead,
                           void* destination) {
  Read(position, count, destination);
  *countRead = count;
}

void FilePort::CopyFrom(FilePort& source, uint32_t sourcePosition, uint32_t destinationPosition,
                        uint32_t count) {
  Require(RangeFits(std::max(sourcePosition, destinationPosition), count, UINT32_MAX));
  std::vector<uint8_t> buffer = AllocateCopyBuffer(count);
  // Moving up within one port must start at the end, or it would overwrite bytes not yet read.
  const bool forward = sourcePosition >= destinationPosition;
  for (uint32_t left = count; left > 0;) {
    const uint32_t piece = std::min(left, static_cast<uint32_t>(buffer.size()));
    // Moving up, 40000 bytes go at offsets 23616, 7232 and 0, the last piece being the short one
    // of 7232 bytes.
    const uint32_t offset = forward ? count - left : left - piece;
    source.Read(sourcePosition + offset, piece, buffer.data());
    Write(destinationPosition + offset, piece, buffer.data());
    left -= piece;
  }
}

void FilePort::Flush() {}

uint32_t FilePort::GetFreeSpace() const { return kDefaultFreeSpace; }

bool FilePort::ProbeWritable() {
  const uint32_t size = GetSize();
  std::array<uint8_t, kProbeSize> bytes{};
  // Outside the try block, so a failed read reaches the caller and is not taken for a refused
  // write.
  Read(0, std::min(size, kProbeSize), bytes.data());

  const bool mustGrow = size < kProbeSize;
  bool accepted = true;
  try {
    if (mustGrow) SetSize(kProbeSize);
    Write(0, kProbeSize, bytes.data());
  } catch (...) {
    accepted = false;
  }
  // Cuts off the padding written past the end of a short port. If growing was refused and the size
  // never changed, there is nothing to undo.
  if (mustGrow && GetSize() != size) SetSize(size);
  return accepted;
}

void CopyPortContents(FilePort& source, FilePort& destination) {
  const uint32_t size = source.GetSize();
  // Sizing first also cuts off the tail of a longer destination.
  destination.SetSize(size);
  destination.CopyFrom(source, 0, 0, size);
}

}  // namespace gvf
