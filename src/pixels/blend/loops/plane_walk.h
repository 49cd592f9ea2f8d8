#pragma once

// The one loop nest behind nearly every routine of the blend table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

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

// Two adjacent byte samples, each in a 16-bit lane of its own.
struct LanePair {
  uint16_t first;
  uint16_t second;
};

// A plane whose samples are adjacent.
template <class T>
struct Plane {
  static constexpr bool kVectorizes = sizeof(T) == 1;
  static constexpr bool kIsWritten = !std::is_const_v<T>;

  Plane(T* first, ptrdiff_t rowBytes) : first(first), rowBytes(rowBytes) {}
  T& At(ptrdiff_t y, ptrdiff_t x) const { return RowAt(first, y, rowBytes)[x]; }

  // The samples at x and x + 1 of a byte plane, read as one 16-bit word and split into lanes. The
  // word's byte order does not matter, since StorePair joins the lanes the same way.
  LanePair LoadPair(ptrdiff_t y, ptrdiff_t x) const requires(sizeof(T) == 1) {
    uint16_t word;
    std::memcpy(&word, &At(y, x), sizeof(word));
    return {static_cast<uint16_t>(word & 0xFF), static_cast<uint16_t>(word >> 8)};
  }
  // Both lanes must hold 0..255.
  void StorePair(ptrdiff_t y, ptrdiff_t x, LanePair pair) const requires(sizeof(T) == 1) {
    const uint16_t word = pair.first | pair.second << 8;
    std::memcpy(&At(y, x), &word, sizeof(word));
  }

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
  static constexpr bool kIsWritten = false;

  explicit Uniform(T value) : value(value) {}
  T At(ptrdiff_t, ptrdiff_t) const { return value; }
  LanePair LoadPair(ptrdiff_t, ptrdiff_t) const { return {value, value}; }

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

// Writes back the lanes of a plane that a visit writes; the others were only read.
template <class P>
void StoreLanes(const P& plane, ptrdiff_t y, ptrdiff_t x, LanePair pair) {
  if constexpr (P::kIsWritten) plane.StorePair(y, x, pair);
}
template <class P>
void StoreLanes(const P& plane, ptrdiff_t y, ptrdiff_t x, uint16_t lane) {
  if constexpr (P::kIsWritten) plane.At(y, x) = static_cast<uint8_t>(lane);
}

// Calls visit(lanes...) for each pixel of byte planes, with each sample widened to a 16-bit lane
// and the lanes of writable planes as references; a visit must leave those within 0..255. The
// samples are read and written two at a time, as the halves of 16-bit words, so that the vector
// units spread bytes into lanes with a mask and a shift: widening them would take shuffles, for
// which the units have the fewest ports.
template <class Visit, class... Planes>
requires(Planes::kVectorizes&&...) void ForEachPixelInLanes(int32_t rows, int32_t cols, Visit visit,
                                                            Planes... planes) {
  Vectorized([=] {
    const ptrdiff_t pairs = cols / 2;
    for (ptrdiff_t y = 0; y < rows; ++y) {
      GVF_INDEPENDENT_PIXELS
      for (ptrdiff_t i = 0; i < pairs; ++i) {
        std::tuple lanes{planes.LoadPair(y, 2 * i)...};
        std::apply([&](auto&... pair) { visit(pair.first...), visit(pair.second...); }, lanes);
        std::apply([&](auto... pair) { (StoreLanes(planes, y, 2 * i, pair), ...); }, lanes);
      }
      // The last sample of an odd row has no partner.
      if (cols % 2 == 1) {
        std::tuple lanes{static_cast<uint16_t>(planes.At(y, cols - 1))...};
        std::apply([&](auto&... lane) { visit(lane...); }, lanes);
        std::apply([&](auto... lane) { (StoreLanes(planes, y, cols - 1, lane), ...); }, lanes);
      }
    }
  });
}

}  // namespace gvf::blend
