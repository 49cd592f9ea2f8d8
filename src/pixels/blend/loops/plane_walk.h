#pragma once

// The one loop nest behind nearly every routine of the blend table.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

// Planes are either the same or apart, so no pixel depends on another. The compiler cannot see
// that.
#if defined(__GNUC__) && !defined(__clang__)
#define GVF_INDEPENDENT_PIXELS _Pragma("GCC ivdep")
#else
#define GVF_INDEPENDENT_PIXELS
#endif

namespace gvf::blend {

// A plane whose samples are adjacent.
template <class T>
struct Plane {
  static constexpr bool kVectorizes = sizeof(T) == 1;

  Plane(T* first, ptrdiff_t rowBytes) : first(first), rowBytes(rowBytes) {}
  T& At(ptrdiff_t y, ptrdiff_t x) const { return RowAt(first, y, rowBytes)[x]; }

  T* first;
  ptrdiff_t rowBytes;
};

// A plane with any steps, counted in samples.
template <class T>
struct StridedPlane {
  static constexpr bool kVectorizes = false;

  StridedPlane(T* first, ptrdiff_t rowStep, ptrdiff_t colStep)
      : first(first), rowStep(rowStep), colStep(colStep) {}
  T& At(ptrdiff_t y, ptrdiff_t x) const { return first[y * rowStep + x * colStep]; }

  T* first;
  ptrdiff_t rowStep;
  ptrdiff_t colStep;
};

// One value in place of a plane.
template <class T>
struct Uniform {
  static constexpr bool kVectorizes = sizeof(T) == 1;

  explicit Uniform(T value) : value(value) {}
  T At(ptrdiff_t, ptrdiff_t) const { return value; }

  T value;
};

// Calls visit(samples...) for each pixel, with the samples of writable planes as references.
template <class Visit, class... Planes>
void ForEachPixel(int32_t rows, int32_t cols, Visit visit, Planes... planes) {
  for (ptrdiff_t y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < cols; ++x) visit(planes.At(y, x)...);
  }
}

// Adjacent bytes, which are all that the import blends, also get the widest vectors at hand.
template <class Visit, class... Planes>
requires(Planes::kVectorizes&&...) void ForEachPixel(int32_t rows, int32_t cols, Visit visit,
                                                     Planes... planes) {
  Vectorized([=] {
    for (ptrdiff_t y = 0; y < rows; ++y) {
      GVF_INDEPENDENT_PIXELS
      for (ptrdiff_t x = 0; x < cols; ++x) visit(planes.At(y, x)...);
    }
  });
}

}  // namespace gvf::blend
