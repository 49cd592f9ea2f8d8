/*
 * Keeps a rectangle of samples in a lockable buffer and moves them to and from planes. Init fixes
 * the layout and allocates, View describes the locked bytes, and ReadArea and WriteArea do the
 * copying.
 */
#include "pixels/storage/buffer/area_buffer.h"

#include <limits>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {

void TAreaBuffer::Init(const VRect& rect, int32_t rowBytes, int16_t depth, uint8_t* memory) {
  rect_ = rect;
  depth_ = depth;
  const int64_t width = rect.IsEmpty() ? 0 : rect.Width();
  const int64_t height = rect.IsEmpty() ? 0 : rect.Height();
  // Rounds a row up to whole bytes: 10 samples of depth 1 take (10 + 7) >> 3 = 2 bytes.
  const int64_t packed = (width * depth + 7) >> 3;
  const int64_t bytesPerRow = rowBytes != 0 ? rowBytes : packed;
  const int64_t size = height * bytesPerRow;
  // A negative row size is refused here too, with the same exception as a size that is too large.
  if (packed > std::numeric_limits<int32_t>::max() || bytesPerRow < 0 ||
      size > std::numeric_limits<uint32_t>::max() - 3) {
    ThrowBadAlloc();
  }
  rowBytes_ = static_cast<int32_t>(bytesPerRow);
  buffer_ = MakeTVMBufferOver(memory, static_cast<uint32_t>(size));
}

uint8_t* TAreaBuffer::PixelAddress(int32_t v, int32_t h, int32_t step) const {
  // Widening before the products keeps large offsets from overflowing 32 bits. For depth 1 this
  // finds the byte, and BitOffsetOfColumn gives the bit within it.
  return Buffer().GetAddress() + ptrdiff_t{v - rect_.top} * rowBytes_ +
         ((ptrdiff_t{h - rect_.left} * depth_) >> 3) * step;
}

int32_t TAreaBuffer::BitOffsetOfColumn(int32_t h) const {
  return BitOffsetOf(h - rect_.left, depth_);
}

AreaView TAreaBuffer::View(int32_t byteOffset) const {
  return {rect_, Buffer().GetAddress() + byteOffset, rowBytes_, depth_, flag_};
}

void TAreaBuffer::ReadFromPlane(const PixelPlane& plane, int32_t sampleStep, int32_t byteOffset,
                                int16_t edgeMode, int32_t step, bool transposed, bool progress) {
  // Must come before View, which takes the buffer's address, and lasts until the copy is done.
  const TVMBuffer::StLock lock(Buffer());
  ReadArea(plane, View(byteOffset), sampleStep, edgeMode, step, transposed, progress);
}

void TAreaBuffer::WriteToPlane(PixelPlane& plane, int32_t sampleStep, int32_t byteOffset,
                               int32_t step, bool transposed, bool progress) {
  const TVMBuffer::StLock lock(Buffer());
  WriteArea(View(byteOffset), plane, sampleStep, step, transposed, progress);
}

RCRef<TAreaBuffer> MakeAreaBuffer(const VRect& rect, int32_t rowBytes, int16_t depth,
                                  uint8_t* memory) {
  RCRef<TAreaBuffer> buffer = MakeRC<TAreaBuffer>();
  buffer->Init(rect, rowBytes, depth, memory);
  return buffer;
}

}  // namespace gvf
