/*
 * Magnifies bit, byte and 32-bit pixel rows by a whole factor. Each public function packs the
 * column count, the zoom and, where needed, the bytes to copy into a small functor, and ZoomRows
 * drives it: the call operator widens one source row into the first of its output rows, and
 * CopyRow repeats that row below. Bits differ in that the output must be cleared before the rows
 * are expanded, because their functor writes only ones.
 */
#include "pixels/kernels/display/screen_zoom.h"

#include <cstdlib>
#include <cstring>

#include "pixels/routines/bit_access.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/planes/copy_fill.h"

namespace gvf::display {
namespace {

constexpr int32_t kPixelBytes = 4;

// Writes each source row's first output row with `expand`, then copies it below itself. Only the
// `copyBytes` of a row that the zoom writes are copied, so that the other bytes of 4-byte pixels
// are left alone.
template <class Expand>
void ZoomRows(const uint8_t* src, uint8_t* dst, int32_t rows, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, int16_t zoom, Expand expand) {
  kCoreSuite.idleRelay();
  if (zoom < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    // Widened before the product, since y * zoom can pass 32 bits; with a zoom of 3, source row 2
    // starts at output row 6.
    uint8_t* first = dst + ptrdiff_t{y} * zoom * dstRowBytes;
    expand(src + y * srcRowBytes, first);
    for (int32_t k = 1; k < zoom; ++k) expand.CopyRow(first, first + k * dstRowBytes);
  }
}

// Copies a whole row of bytes.
struct RowCopy {
  ptrdiff_t bytes;
  void CopyRow(const uint8_t* from, uint8_t* to) const { std::memcpy(to, from, bytes); }
};

template <int kStride>
struct SampleZoom : RowCopy {
  int32_t cols;
  int16_t zoom;
  void operator()(const uint8_t* in, uint8_t* out) const {
    for (int32_t x = 0; x < cols; ++x) {
      for (int32_t k = 0; k < zoom; ++k, out += kStride) std::memcpy(out, in, kStride);
      in += kStride;
    }
  }
};

// One byte of each pixel, in rows and in the copies.
struct ChannelZoom {
  int32_t cols;
  int16_t zoom;
  void operator()(const uint8_t* in, uint8_t* out) const {
    for (int32_t x = 0; x < cols; ++x, in += kPixelBytes) {
      for (int32_t k = 0; k < zoom; ++k, out += kPixelBytes) *out = *in;
    }
  }
  void CopyRow(const uint8_t* from, uint8_t* to) const {
    for (int64_t x = 0; x < int64_t{cols} * zoom; ++x) to[x * kPixelBytes] = from[x * kPixelBytes];
  }
};

struct BitZoom : RowCopy {
  int32_t cols;
  int16_t zoom;
  void operator()(const uint8_t* in, uint8_t* out) const {
    for (int32_t x = 0; x < cols; ++x) {
      if (!BitAt(in, x)) continue;
      // Source bit x covers output bits x * zoom to x * zoom + zoom - 1; at a zoom of 3, bit 2
      // sets bits 6 to 8.
      for (int32_t k = 0; k < zoom; ++k) SetBitAt(out, int64_t{x} * zoom + k, true);
    }
  }
};

}  // namespace

void ZoomBits(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, int16_t zoom) {
  if (zoom < 1 || rows < 1) return;
  // A negative dstRowBytes steps upward through memory, so its absolute value gives the row length
  // to clear, padding included.
  for (int64_t y = 0; y < int64_t{rows} * zoom; ++y)
    routines::FillBytes(dst + y * dstRowBytes, static_cast<size_t>(std::abs(dstRowBytes)), 0);
  // The copied length is rounded up to whole bytes: 5 columns at a zoom of 3 make 15 bits, hence 2
  // bytes.
  ZoomRows(src, dst, rows, srcRowBytes, dstRowBytes, zoom,
           BitZoom{{(int64_t{cols} * zoom + 7) / 8}, cols, zoom});
}

void ZoomBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int16_t zoom) {
  ZoomRows(src, dst, rows, srcRowBytes, dstRowBytes, zoom,
           SampleZoom<1>{{int64_t{cols} * zoom}, cols, zoom});
}

void ZoomChannelOf32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int16_t zoom) {
  const ptrdiff_t srcRowBytes = ptrdiff_t{cols} * kPixelBytes;
  ZoomRows(src, dst, rows, srcRowBytes, srcRowBytes * zoom, zoom, ChannelZoom{cols, zoom});
}

void Zoom32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int16_t zoom) {
  const ptrdiff_t srcRowBytes = ptrdiff_t{cols} * kPixelBytes;
  ZoomRows(src, dst, rows, srcRowBytes, srcRowBytes * zoom, zoom,
           SampleZoom<kPixelBytes>{{srcRowBytes * zoom}, cols, zoom});
}

}  // namespace gvf::display
