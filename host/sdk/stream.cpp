/*
 * Moves bytes and numbers through a stream at a tracked position. CQVStream owns that position and
 * passes it to TransferAt, so PointerStream supplies just its length, its direction and a copy
 * from an offset. TransferNumber puts the byte order right around the same Transfer.
 */
#include "host/sdk/stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace gvf {
namespace {

class PointerStream final : public CQVStream {
 public:
  explicit PointerStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int64_t GetLength() const override { return std::ssize(bytes_); }
  QVBool IsReading() const override { return true; }

 private:
  size_t TransferAt(int64_t position, void* buffer, size_t count) override {
    // Seek may have gone past the end, where the subtraction below would turn negative and pass
    // for a huge count.
    if (position >= GetLength() || count == 0) return 0;
    count = std::min<size_t>(count, GetLength() - position);
    std::memcpy(buffer, bytes_.data() + position, count);
    return count;
  }

  const std::span<const uint8_t> bytes_;
};

}  // namespace

QVBool IQVStream::TransferNumber(void* number, size_t size) {
  const std::span bytes(static_cast<uint8_t*>(number), size);
  const bool swaps = bigEndian_ != (std::endian::native == std::endian::big);
  // Swapping on both sides serves either direction and gives a writer its number back.
  if (swaps) std::ranges::reverse(bytes);
  const bool complete = Transfer(number, size) == size;
  // A big-endian 1 is stored as 00 01; a little-endian machine loads that as 0x0100, and this
  // reversal makes it 1.
  if (swaps) std::ranges::reverse(bytes);
  return complete;
}

int64_t CQVStream::Seek(int64_t offset, SeekMode mode) {
  const int64_t origin = mode == SeekMode::kFromCurrent ? position_ : 0;
  return position_ = std::max<int64_t>(origin + offset, 0);
}

size_t CQVStream::Transfer(void* buffer, size_t count) {
  const size_t moved = TransferAt(position_, buffer, count);
  position_ += static_cast<int64_t>(moved);
  return moved;
}

std::unique_ptr<IQVStream> StreamUtil::CreatePointerStreamRead(const void* bytes, size_t length) {
  return std::make_unique<PointerStream>(std::span(static_cast<const uint8_t*>(bytes), length));
}

}  // namespace gvf
