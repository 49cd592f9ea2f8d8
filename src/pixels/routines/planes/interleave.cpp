/*
 * Converts between separate planes and pixels of four samples. Pack and Unpack do the work for
 * three or four planes, and the named functions only gather their plane pointers into an array
 * whose size selects the form. InterleaveThreePlanes uses the same packing for adjacent source
 * samples, and otherwise builds the pixels one channel at a time from strided fills and copies.
 */
#include "pixels/routines/planes/interleave.h"

#include <array>

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

// Signed and pointer-sized, so that a product with cols is not computed in 32 bits.
constexpr ptrdiff_t kPixelSamples = 4;

// The planes stand for the last kPlanes samples of a pixel.
template <class Sample, size_t kPlanes>
void Pack(std::array<const Sample*, kPlanes> planes, Sample* dst, int32_t rows, int32_t cols,
          ptrdiff_t planeRowBytes, ptrdiff_t dstRowBytes) {
  Vectorized([=] {
    for (int32_t y = 0; y < rows; ++y) {
      // One index serves all the planes because they share a row step. It starts at the row's
      // offset in samples, and is negative where the step is.
      const ptrdiff_t first = y * StepInSamples<Sample>(planeRowBytes);
      Sample* pixel = RowAt(dst, y, dstRowBytes);
      for (ptrdiff_t x = first; x < first + cols; ++x, pixel += kPixelSamples) {
        // Samples without a plane stay 0. With three planes, plane i goes to sample 4 - 3 + i, so
        // sample 0 is the blank one; with four, plane i goes to sample i.
        Sample samples[kPixelSamples] = {};
        for (size_t i = 0; i < kPlanes; ++i) samples[kPixelSamples - kPlanes + i] = planes[i][x];
        for (ptrdiff_t i = 0; i < kPixelSamples; ++i) pixel[i] = samples[i];
      }
    }
  });
}

template <class Sample, size_t kPlanes>
void Unpack(const Sample* src, std::array<Sample*, kPlanes> planes, int32_t rows, int32_t cols,
            ptrdiff_t srcRowBytes, ptrdiff_t planeRowBytes) {
  Vectorized([=] {
    for (int32_t y = 0; y < rows; ++y) {
      const ptrdiff_t first = y * StepInSamples<Sample>(planeRowBytes);
      const Sample* pixel = RowAt(src, y, srcRowBytes);
      for (ptrdiff_t x = first; x < first + cols; ++x, pixel += kPixelSamples) {
        Sample samples[kPlanes];
        // The pixel is read in full before any plane is written. With three planes the reading
        // starts at sample 1, and sample 0 is dropped.
        for (size_t i = 0; i < kPlanes; ++i) samples[i] = pixel[kPixelSamples - kPlanes + i];
        for (size_t i = 0; i < kPlanes; ++i) planes[i][x] = samples[i];
      }
    }
  });
}

}  // namespace

template <class Sample>
void PackXRGB(const Sample* plane0, const Sample* plane1, const Sample* plane2, Sample* dst,
              int32_t rows, int32_t cols, ptrdiff_t planeRowBytes, ptrdiff_t dstRowBytes) {
  Pack(std::array{plane0, plane1, plane2}, dst, rows, cols, planeRowBytes, dstRowBytes);
}
template decltype(PackXRGB<uint8_t>) PackXRGB<uint8_t>;
template decltype(PackXRGB<uint16_t>) PackXRGB<uint16_t>;
template decltype(PackXRGB<uint32_t>) PackXRGB<uint32_t>;

template <class Sample>
void PackQuad(const Sample* plane0, const Sample* plane1, const Sample* plane2,
              const Sample* plane3, Sample* dst, int32_t rows, int32_t cols,
              ptrdiff_t planeRowBytes, ptrdiff_t dstRowBytes) {
  Pack(std::array{plane0, plane1, plane2, plane3}, dst, rows, cols, planeRowBytes, dstRowBytes);
}
template decltype(PackQuad<uint8_t>) PackQuad<uint8_t>;
template decltype(PackQuad<uint16_t>) PackQuad<uint16_t>;

template <class Sample>
void UnpackXRGB(const Sample* src, Sample* plane0, Sample* plane1, Sample* plane2, int32_t rows,
                int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t planeRowBytes) {
  Unpack(src, std::array{plane0, plane1, plane2}, rows, cols, srcRowBytes, planeRowBytes);
}
template decltype(UnpackXRGB<uint8_t>) UnpackXRGB<uint8_t>;
template decltype(UnpackXRGB<uint16_t>) UnpackXRGB<uint16_t>;
template decltype(UnpackXRGB<uint32_t>) UnpackXRGB<uint32_t>;

template <class Sample>
void UnpackQuad(const Sample* src, Sample* plane0, Sample* plane1, Sample* plane2, Sample* plane3,
                int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t planeRowBytes) {
  Unpack(src, std::array{plane0, plane1, plane2, plane3}, rows, cols, srcRowBytes, planeRowBytes);
}
template decltype(UnpackQuad<uint8_t>) UnpackQuad<uint8_t>;
template decltype(UnpackQuad<uint16_t>) UnpackQuad<uint16_t>;
template decltype(UnpackQuad<uint32_t>) UnpackQuad<uint32_t>;

void InterleaveThreePlanes(const uint8_t* plane0, const uint8_t* plane1, const uint8_t* plane2,
                           uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t step) {
  // The destination has no row step of its own: its rows follow one another directly, four bytes
  // to a pixel.
  const ptrdiff_t dstRowBytes = cols * kPixelSamples;
  if (step == 1)
    return PackXRGB8(plane0, plane1, plane2, dst, rows, cols, srcRowBytes, dstRowBytes);
  // Writes only the first byte of each pixel. It has to come before the loop, which moves `dst` on
  // from that byte.
  FillPlaneStrided(dst, rows, cols, dstRowBytes, kPixelSamples, 0);
  // The increment before each copy puts the planes at bytes 1, 2 and 3 of the pixels. For two
  // pixels the fill writes bytes 0 and 4, and the copies write 1 and 5, 2 and 6, 3 and 7.
  // CopyPlaneStrided counts its row steps in samples, which for bytes is the same number.
  for (const uint8_t* plane : {plane0, plane1, plane2}) {
    CopyPlaneStrided(plane, ++dst, rows, cols, srcRowBytes, dstRowBytes, step, kPixelSamples);
  }
}

}  // namespace gvf::routines
