/*
 * Copies and fills runs, planes and strided planes of samples. Copies between adjacent samples
 * come down to CopyBytes, joined into one move when neither plane has gaps, and other strides go
 * through TransformStrided. Fills of adjacent samples end in FillSamples, whose byte overload is a
 * memset, while FillStrided stores the samples of wider strides itself. The functions at the end
 * only reorder arguments for callers that pass the destination last.
 */
#include "pixels/routines/planes/copy_fill.h"

#include <array>
#include <cstring>

#include "pixels/routines/row_loops.h"

namespace gvf {
namespace routines {
namespace {

template <class Sample>
void FillSamples(void* dst, ptrdiff_t count, Sample value) {
  Vectorized([=] {
    for (ptrdiff_t i = 0; i < count; ++i) StoreSample(BytesOf(dst) + i * sizeof value, value);
  });
}

// For a uint8_t value, overload resolution prefers this plain function to the template, so the
// byte forms of FillPlaneOf and CopyStrided reach memset without a case of their own.
void FillSamples(void* dst, ptrdiff_t count, uint8_t value) { FillBytes(dst, count, value); }

void CopyRuns(const void* src, void* dst, int32_t rows, ptrdiff_t length, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes) {
  if (src == dst || rows < 1 || length < 1) return;
  // Four gapless rows of 12 bytes become one move of 48. A negative row step never equals the
  // length, so such planes take the loop.
  if (srcRowBytes == length && dstRowBytes == length) return CopyBytes(src, dst, rows * length);
  for (int32_t y = 0; y < rows; ++y) {
    CopyBytes(BytesOf(src) + y * srcRowBytes, BytesOf(dst) + y * dstRowBytes, length);
  }
}

}  // namespace

void CopyBytes(const void* src, void* dst, size_t count) {
  // memmove is undefined for a null pointer even when the count is 0, so an empty copy must not
  // reach it.
  if (count != 0) std::memmove(dst, src, count);
}

void CopyPlane(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes) {
  CopyRuns(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample>
void CopyStrided(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowSamples,
                 ptrdiff_t dstRowSamples, ptrdiff_t srcStride, ptrdiff_t dstStride) {
  constexpr ptrdiff_t kSize = sizeof(Sample);
  const ptrdiff_t srcRowBytes = srcRowSamples * kSize;
  const ptrdiff_t dstRowBytes = dstRowSamples * kSize;
  if (srcStride == 1 && dstStride == 1) {
    CopyRuns(src, dst, rows, cols * kSize, srcRowBytes, dstRowBytes);
  } else if (srcStride == 0 && dstStride == 1 && cols > 0) {
    // The source sample of a row is loaded once and then spread. The test of cols in the condition
    // keeps an empty row from reading its source, and a negative count from reaching memset as a
    // huge size.
    for (int32_t y = 0; y < rows; ++y) {
      FillSamples(BytesOf(dst) + y * dstRowBytes, cols,
                  LoadSample<Sample>(BytesOf(src) + y * srcRowBytes));
    }
  } else {
    // TransformStrided takes all its steps in bytes, hence the scaling of the strides.
    TransformStrided<Sample, Sample>(src, dst, rows, cols, srcRowBytes, dstRowBytes,
                                     srcStride * kSize, dstStride * kSize,
                                     [](Sample value) { return value; });
  }
}
template decltype(CopyStrided<uint8_t>) CopyStrided<uint8_t>;
template decltype(CopyStrided<uint16_t>) CopyStrided<uint16_t>;
template decltype(CopyStrided<uint32_t>) CopyStrided<uint32_t>;

void FillBytes(void* dst, size_t count, uint8_t value) {
  if (count != 0) std::memset(dst, value, count);
}

void FillQuadRun(void* dst, uint32_t count, uint8_t byte0, uint8_t byte1, uint8_t byte2,
                 uint8_t byte3) {
  // Loading the four bytes from memory, instead of shifting them together, puts byte0 at the
  // lowest address whatever the byte order of the machine.
  const std::array pixel = {byte0, byte1, byte2, byte3};
  FillSamples(dst, count, LoadSample<uint32_t>(pixel.data()));
}

void FillRun64(void* dst, uint32_t count, const uint32_t value[2]) {
  // In the same way value[0] fills the first four bytes of each eight.
  FillSamples(dst, count, LoadSample<uint64_t>(value));
}

void OrRun32(uint32_t* dst, uint32_t count, uint32_t bits) {
  for (size_t i = 0; i < count; ++i) dst[i] |= bits;
}

template <class Sample>
void FillRunOf(void* dst, int32_t count, Sample value) {
  FillSamples(dst, count, value);
}
template decltype(FillRunOf<uint16_t>) FillRunOf<uint16_t>;
template decltype(FillRunOf<uint32_t>) FillRunOf<uint32_t>;
template decltype(FillRunOf<float>) FillRunOf<float>;

template <class Sample>
void FillPlaneOf(void* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes, Sample value) {
  // Rows with gaps are filled one by one, which leaves the bytes between them untouched.
  const Runs runs = RunsOf(rows, cols, IsGapless<Sample>(cols, rowBytes));
  for (int32_t y = 0; y < runs.count; ++y) {
    FillSamples(RowAt(static_cast<Sample*>(dst), y, rowBytes), runs.length, value);
  }
}
template decltype(FillPlaneOf<uint8_t>) FillPlaneOf<uint8_t>;
template decltype(FillPlaneOf<uint16_t>) FillPlaneOf<uint16_t>;
template decltype(FillPlaneOf<uint32_t>) FillPlaneOf<uint32_t>;
template decltype(FillPlaneOf<float>) FillPlaneOf<float>;

template <class Sample>
void FillStrided(void* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes, ptrdiff_t stride,
                 Sample value) {
  if (stride == 1) return FillPlaneOf(dst, rows, cols, rowBytes, value);
  for (int32_t y = 0; y < rows; ++y) {
    Sample* row = RowAt(static_cast<Sample*>(dst), y, rowBytes);
    // The samples between the strides keep their values, so one channel of interleaved pixels can
    // be filled alone.
    for (int32_t x = 0; x < cols; ++x) StoreSample(row + x * stride, value);
  }
}
template decltype(FillStrided<uint8_t>) FillStrided<uint8_t>;
template decltype(FillStrided<uint16_t>) FillStrided<uint16_t>;
template decltype(FillStrided<uint32_t>) FillStrided<uint32_t>;
template decltype(FillStrided<float>) FillStrided<float>;

}  // namespace routines

void Fill32Rect(int32_t rows, int32_t cols, uint32_t value, ptrdiff_t rowBytes, void* dst) {
  routines::FillPlane32(dst, rows, cols, rowBytes, value);
}

void FillWords32(int32_t count, uint32_t value, void* dst) {
  routines::FillRun32(dst, count, value);
}

void Fill8Rect(int32_t rows, int32_t cols, uint8_t value, ptrdiff_t rowBytes, void* dst) {
  routines::FillPlane(dst, rows, cols, rowBytes, value);
}

// The count doubles as the row step, which makes the run a plane of one gapless row.
void Fill8Row(int32_t count, uint8_t value, void* dst) { Fill8Rect(1, count, value, count, dst); }

// The position of `area` is not added, so `dst` must already point at its first sample.
void Fill8Area(const GRect& area, uint8_t value, ptrdiff_t rowBytes, ptrdiff_t stride, void* dst) {
  routines::FillPlaneStrided(dst, area.Height(), area.Width(), rowBytes, stride, value);
}

}  // namespace gvf
