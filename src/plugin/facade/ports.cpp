/*
 * Carries positioned reads and writes over to a host stream or to a fixed block of memory. The
 * stream port seeks before each transfer and compares the count moved with the count asked for,
 * while the memory port checks the range first and then copies. A short read from the stream
 * throws ReadOffEndException; the other failures found here go through Fail.
 */
#include "plugin/facade/ports.h"

#include <algorithm>

#include "streams/file_exceptions.h"

namespace gvf {
namespace {

constexpr char kReadError[] = "File read error.";
constexpr char kWriteError[] = "File write error.";

[[noreturn]] void Fail(const char* message) {
  ThrowOperationFailedKey(Quellmark::StringKey(UnicodeString(message)));
}

}  // namespace

uint32_t IQVStreamFilePort::GetSize() const {
  // A negative length counts as 0, and one beyond 32 bits as UINT32_MAX.
  return std::clamp<int64_t>(stream_.GetLength(), 0, UINT32_MAX);
}

bool IQVStreamFilePort::TransferAt(uint32_t position, uint32_t count, void* buffer) {
  // The seek comes first, and if it does not land on `position` no transfer is tried.
  return stream_.Seek(position, SeekMode::kFromStart) == position &&
         stream_.Transfer(buffer, count) == count;
}

void IQVStreamFilePort::Read(uint32_t position, uint32_t count, void* destination) {
  // The stream's direction decides what a transfer does, so the wrong one must not be tried.
  if (IsWritable()) Fail(kReadError);
  if (!TransferAt(position, count, destination)) throw ReadOffEndException();
}

void IQVStreamFilePort::Write(uint32_t position, uint32_t count, const void* source) {
  const uint32_t end = SizeToHold(position, count);
  if (!IsWritable() || !TransferAt(position, count, const_cast<void*>(source))) Fail(kWriteError);
  // Reached only after a complete transfer, and never lowered: after a write that ends at 100, one
  // that ends at 40 leaves it at 100.
  highWaterMark_ = std::max(highWaterMark_, end);
}

void CMemFilePort::Read(uint32_t position, uint32_t count, void* destination) {
  if (!RangeFits(position, count, GetSize())) Fail(kReadError);
  std::copy_n(block_.data() + position, count, static_cast<uint8_t*>(destination));
}

void CMemFilePort::Write(uint32_t position, uint32_t count, const void* source) {
  if (!RangeFits(position, count, GetSize())) Fail(kWriteError);
  std::copy_n(static_cast<const uint8_t*>(source), count, block_.data() + position);
}

}  // namespace gvf
