#pragma once

#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect.h"
#include "pixels/storage/buffer/tvm_buffer.h"
#include "pixels/storage/plane/rc_object.h"

namespace gvf {

class PixelPlane;

// How reads of a plane make the samples outside its bounds: the buffer keeps its bytes, the
// nearest edge pixel is repeated, or a byte from 0 to 255 fills them.
inline constexpr int16_t kAreaEdgeLeave = -2;
inline constexpr int16_t kAreaEdgeReplicate = -1;

// A plain rectangle of samples as the read and write of planes see it. The sample at row v, column
// h lies at base + (v - rect.top) * rowBytes + ((h - rect.left) * depth >> 3) * step, and a copy
// goes from one sample to the next `sampleStep` samples on.
//
// The depth says what a sample is: 1 a bit (most significant first), 8 a byte, 16 a level from 0
// to 32768, 32 a float from 0 to 1. A depth of 8 times the sample step is a pixel of that many
// interleaved byte channels, read and written one byte channel at a time.
struct AreaView {
  VRect rect;
  uint8_t* base = nullptr;
  int32_t rowBytes = 0;
  int16_t depth = 8;
  uint8_t flag = 0;
};

// Reads `plane` into the area, completing what lies outside the plane by `edgeMode`. With
// `transposed` the area's rows are the plane's columns. Bit areas take neither transposition nor an
// edge rule (AssertionFailedException). `progress` ticks the current scope for every piece.
void ReadArea(const PixelPlane& plane, const AreaView& area, int32_t sampleStep, int16_t edgeMode,
              int32_t step, bool transposed, bool progress);

// Writes the part of the area inside `plane` into it. A bit area gives bytes of 0 for set bits and
// 255 for clear ones.
void WriteArea(const AreaView& area, PixelPlane& plane, int32_t sampleStep, int32_t step,
               bool transposed, bool progress);

// A counted rectangle of samples in VM memory, which kernels read planes into and write results
// from. Its bytes are addressable only while it is locked.
class TAreaBuffer : public RCObject {
 public:
  TAreaBuffer() = default;

  // A `rowBytes` of 0 packs the rows. Over `memory` when given, else over a page of its own
  // (std::bad_alloc).
  void Init(const VRect& rect, int32_t rowBytes, int16_t depth, uint8_t* memory = nullptr);

  const VRect& GetRect() const { return rect_; }
  void SetRect(const VRect& rect) { rect_ = rect; }
  int16_t GetDepth() const { return depth_; }
  int32_t GetRowBytes() const { return rowBytes_; }
  int16_t GetEdgeMode() const { return edgeMode_; }
  void SetEdgeMode(int16_t edgeMode) { edgeMode_ = edgeMode; }
  // The buffer of an initialised area (NullPointerException before Init).
  TVMBuffer& Buffer() const {
    RequireNonNull(buffer_);
    return *buffer_;
  }

  void Lock() { Buffer().Lock(); }
  void Unlock() { Buffer().Unlock(); }
  void Fill(uint8_t value) { Buffer().Fill(value); }

  // While locked.
  uint8_t* PixelAddress(int32_t v, int32_t h, int32_t step = 1) const;
  int32_t BitOffsetOfColumn(int32_t h) const;
  AreaView View(int32_t byteOffset = 0) const;

  // Lock the buffer around ReadArea and WriteArea; `byteOffset` picks a channel of interleaved
  // pixels.
  void ReadFromPlane(const PixelPlane& plane, int32_t sampleStep, int32_t byteOffset,
                     int16_t edgeMode, int32_t step, bool transposed, bool progress);
  void WriteToPlane(PixelPlane& plane, int32_t sampleStep, int32_t byteOffset, int32_t step,
                    bool transposed, bool progress);

  // With the buffer's own edge mode and progress.
  void ReadFromPlane(const PixelPlane& plane, bool transposed = false, int32_t step = 1) {
    ReadFromPlane(plane, 1, 0, edgeMode_, step, transposed, true);
  }
  void ReadChannelFromPlane(const PixelPlane& plane, int32_t sampleStep, int32_t byteOffset,
                            int32_t step = 1) {
    ReadFromPlane(plane, sampleStep, byteOffset, edgeMode_, step, false, true);
  }
  void WriteToPlane(PixelPlane& plane, bool transposed = false, int32_t step = 1) {
    WriteToPlane(plane, 1, 0, step, transposed, true);
  }
  void WriteChannelToPlane(PixelPlane& plane, int32_t sampleStep, int32_t byteOffset,
                           int32_t step = 1) {
    WriteToPlane(plane, sampleStep, byteOffset, step, false, true);
  }

 private:
  VRect rect_;
  int16_t depth_ = 0;
  int32_t rowBytes_ = 0;
  uint8_t flag_ = 0;
  RCRef<TVMBuffer> buffer_;
  int16_t edgeMode_ = kAreaEdgeLeave;
};

RCRef<TAreaBuffer> MakeAreaBuffer(const VRect& rect, int32_t rowBytes, int16_t depth,
                                  uint8_t* memory = nullptr);

}  // namespace gvf
