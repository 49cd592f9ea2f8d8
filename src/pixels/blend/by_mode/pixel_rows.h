#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixels/routines/native_quad.h"

namespace gvf::blend {

// Rows of 4-byte pixels for ForEachPixel. Pixels need no alignment, so any row step will do; a
// column step of 0 repeats one pixel.
template <class Pixel>
struct PixelRows {
  static constexpr bool kVectorizes = false;

  PixelRows(Pixel* first, ptrdiff_t rowBytes, ptrdiff_t colStep = 1)
      : first(first), rowBytes(rowBytes), colStep(colStep) {}

  Pixel& At(ptrdiff_t y, ptrdiff_t x) const {
    using Byte = std::conditional_t<std::is_const_v<Pixel>, const uint8_t, uint8_t>;
    return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(first) + y * rowBytes)[x * colStep];
  }

  Pixel* first;
  ptrdiff_t rowBytes;
  ptrdiff_t colStep;
};

}  // namespace gvf::blend
