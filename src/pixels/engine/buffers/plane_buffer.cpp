/*
 * Computes the row layout of a pixel buffer and the addresses within it. SetGeometry fixes rows,
 * row bytes and alignment, SetBuffer supplies at least GetAllocationSize bytes, and derived
 * classes set rect_ and then call UpdateLeftOffset, since AddressAt relies on both. FitRows and
 * FitWidth need no object; they cut a size down to a memory budget beforehand.
 */
#include "pixels/engine/buffers/plane_buffer.h"

#include <algorithm>
#include <new>

#include "foundation/errors/exceptions.h"

namespace gvf {

namespace {

constexpr int32_t kBitsPerByte = 8;

// Rounds up: 100 samples of 8 bits on an alignment of 16 take 112 bytes.
int64_t RowBytesOf(int32_t width, int32_t depth, int32_t alignment) {
  const int64_t bytes = int64_t{depth / kBitsPerByte} * width;
  return (bytes + alignment - 1) / alignment * alignment;
}

}  // namespace

// A width of 5 brings 64 down to 8, where it stops because 8 is less than 10.
int32_t ReduceAlignment(int32_t alignment, int32_t width) {
  while (alignment > 1 && alignment >= 2 * int64_t{width}) alignment /= 2;
  return alignment < 1 ? 1 : alignment;
}

int32_t RowBytesFor(int32_t width, int32_t depth, int32_t& alignment) {
  if (width < 1) ThrowAssertionFailed("width >= 1");
  alignment = ReduceAlignment(alignment, width);
  const int64_t bytes = RowBytesOf(width, depth, alignment);
  if (bytes > INT32_MAX) throw std::bad_alloc();
  return static_cast<int32_t>(bytes);
}

CPlaneBuffer::CPlaneBuffer(const PixelPlaneRef& plane) : plane_(plane) {}

CPlaneBuffer::~CPlaneBuffer() {
  buffer_.Reset();
  plane_.Release();
}

void CPlaneBuffer::SetGeometry(int32_t rows, int32_t width, int32_t alignment) {
  if (rows < 1) ThrowAssertionFailed("rows >= 1");
  rowBytes_ = RowBytesFor(width, depth_, alignment);
  rows_ = rows;
  // RowBytesFor has reduced `alignment` through its reference, so the value kept here matches the
  // row bytes.
  alignment_ = alignment;
}

int64_t CPlaneBuffer::GetAllocationSize() const {
  return int64_t{rows_} * rowBytes_ + alignment_ - 1;
}

void CPlaneBuffer::FitRows(int32_t budget, int32_t& rows, int32_t width, int32_t alignment) {
  if (rows < 1) ThrowAssertionFailed("rows >= 1");
  const int32_t rowBytes = RowBytesFor(width, kBitsPerByte, alignment);
  // The spare alignment - 1 bytes come off the budget first: 1000 bytes at width 100 and alignment
  // 16 hold (1000 - 15) / 112 = 8 rows. The result can be 0.
  const int64_t fit = (int64_t{budget} - alignment + 1) / rowBytes;
  if (fit < rows) rows = static_cast<int32_t>(fit < 0 ? 0 : fit);
}

void CPlaneBuffer::FitWidth(int32_t budget, int32_t rows, int32_t& width, int32_t& alignment) {
  if (alignment < 1) return;
  if (rows < 1 || width < 1) ThrowAssertionFailed("rows >= 1 && width >= 1");
  const auto fits = [&](int32_t w, int32_t a) {
    return int64_t{rows} * RowBytesOf(w, kBitsPerByte, a) + a - 1 <= budget;
  };
  for (int32_t a = alignment;; a /= 2) {
    const int64_t candidate = std::min<int64_t>(width, (int64_t{budget} - a + 1) / rows);
    if (candidate >= 1) {
      const auto w1 = static_cast<int32_t>(candidate);
      const int32_t a1 = ReduceAlignment(a, w1);
      if (fits(w1, a1)) {
        width = w1;
        alignment = a1;
        return;
      }
      if (w1 > a) {
        // Padding can push w1 over the budget, while a whole number of units needs none. For 1000
        // bytes, 10 rows and alignment 16, a w1 of 98 pads to 112 and needs 1135 bytes; 96 needs
        // 975 and fits.
        const int32_t w2 = w1 / a * a;
        const int32_t a2 = ReduceAlignment(a, w2);
        if (fits(w2, a2)) {
          width = w2;
          alignment = a2;
          return;
        }
      }
    }
    alignment = a / 2;
    // Not one column fits the budget.
    if (a < 2) throw std::bad_alloc();
  }
}

void CPlaneBuffer::SetBuffer(RCRef<TVMBuffer> buffer) { buffer_ = std::move(buffer); }

void CPlaneBuffer::Lock() {
  if (!buffer_) ThrowAssertionFailed("buffer");
  buffer_->Lock();
}

// This reaches the buffer held now, so SetBuffer must not come between a Lock and its Unlock.
void CPlaneBuffer::Unlock() {
  if (buffer_) buffer_->Unlock();
}

void CPlaneBuffer::UpdateLeftOffset() {
  const int64_t bytes = (int64_t{rect_.left} - plane_->GetBounds().left) * (depth_ / kBitsPerByte);
  // The mask needs a power of two, and it also serves columns left of the plane: -3 bytes on an
  // alignment of 16 give 13.
  leftOffset_ =
      static_cast<int32_t>(static_cast<uint64_t>(bytes) & static_cast<uint64_t>(alignment_ - 1));
}

uint8_t* CPlaneBuffer::AddressAt(int32_t v, int32_t h, int32_t scale) const {
  const ptrdiff_t column = ptrdiff_t{h - rect_.left} * (depth_ / kBitsPerByte) * scale;
  return buffer_->GetAddress() + ptrdiff_t{v - rect_.top} * rowBytes_ + column + leftOffset_;
}

void CPlaneBuffer::CheckMemory() const {
  if (!buffer_ || rows_ < 1 || buffer_->GetSize() < GetAllocationSize()) {
    ThrowAssertionFailed("the buffer holds its geometry");
  }
}

}  // namespace gvf
