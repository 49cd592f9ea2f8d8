#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/buffer/tvm_buffer.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// The alignment of a row `width` samples wide: `alignment` (a power of two) halved while it is at
// least twice the width, so that narrow rows do not pay for a wide one. Never below 1.
int32_t ReduceAlignment(int32_t alignment, int32_t width);

// Bytes of a row of `width` samples of `depth` bits on `alignment`, which is first reduced for
// the width. Throws AssertionFailedException for a width below 1.
int32_t RowBytesFor(int32_t width, int32_t depth, int32_t& alignment);

// Rows of plane pixels in plain memory, as the filter kernels read and write them. The buffer
// holds `rect` of the plane; each row is padded to the alignment, and a buffer column sits at the
// same place within an alignment unit as the plane column counted from the plane's left bound.
// Addresses are valid only while the buffer is locked.
class CPlaneBuffer {
 public:
  explicit CPlaneBuffer(const PixelPlaneRef& plane);
  virtual ~CPlaneBuffer();
  CPlaneBuffer(const CPlaneBuffer&) = delete;
  CPlaneBuffer& operator=(const CPlaneBuffer&) = delete;

  // Rows and row bytes for `rows` rows of `width` samples; the rect stays. Throws
  // AssertionFailedException for an empty size.
  void SetGeometry(int32_t rows, int32_t width, int32_t alignment);
  // The bytes that the buffer needs: rows x row bytes, and room for the left offset.
  int64_t GetAllocationSize() const;

  // Lowers `rows` to what `budget` holds at `width` samples of 8 bits. Throws
  // AssertionFailedException for an empty size.
  static void FitRows(int32_t budget, int32_t& rows, int32_t width, int32_t alignment);
  // Narrows `width`, and if need be `alignment`, until `rows` rows fit `budget`. Throws
  // std::bad_alloc when not one column fits, and AssertionFailedException for an empty size.
  static void FitWidth(int32_t budget, int32_t rows, int32_t& width, int32_t& alignment);

  // Shares `buffer`, releasing the one held.
  void SetBuffer(RCRef<TVMBuffer> buffer);
  const RCRef<TVMBuffer>& GetBuffer() const { return buffer_; }
  void Lock();
  void Unlock();

  void UpdateLeftOffset();

  uint8_t* PixelAddress(int32_t v, int32_t h) const { return AddressAt(v, h, 1); }
  uint8_t* PixelAddress16(int32_t v, int32_t h) const { return AddressAt(v, h, 2); }
  uint8_t* PixelAddress32(int32_t v, int32_t h) const { return AddressAt(v, h, 4); }

  const PixelPlaneRef& GetPlane() const { return plane_; }
  const VRect& GetRect() const { return rect_; }
  int32_t GetRowBytes() const { return rowBytes_; }
  int32_t GetDepth() const { return depth_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetAlignment() const { return alignment_; }
  int32_t GetLeftOffset() const { return leftOffset_; }

  // Locks a buffer for a scope.
  class StLock {
   public:
    explicit StLock(CPlaneBuffer& buffer) : buffer_(buffer) { buffer_.Lock(); }
    ~StLock() { buffer_.Unlock(); }
    StLock(const StLock&) = delete;
    StLock& operator=(const StLock&) = delete;

   private:
    CPlaneBuffer& buffer_;
  };

 protected:
  uint8_t* AddressAt(int32_t v, int32_t h, int32_t scale) const;
  // Throws AssertionFailedException unless the buffer's memory holds its geometry.
  void CheckMemory() const;

  PixelPlaneRef plane_;
  RCRef<TVMBuffer> buffer_;
  VRect rect_;
  int32_t rowBytes_ = 0;
  int32_t depth_ = 8;
  int32_t rows_ = 0;
  int32_t alignment_ = 1;
  int32_t leftOffset_ = 0;
};

}  // namespace gvf
