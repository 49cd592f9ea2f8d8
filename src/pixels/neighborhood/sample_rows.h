#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "pixels/routines/sample_math.h"

namespace gvf {

// Full scale in 8.8 fixed point, the 16-bit form of blurred coverage, ramps and heights.
inline constexpr int32_t kFull88 = 255 << 8;

// Rows of samples that someone else owns. The caller says how many there are.
template <class Sample>
struct SampleRows {
  constexpr SampleRows() = default;
  constexpr SampleRows(Sample* firstSample, ptrdiff_t bytesPerRow)
      : first(firstSample), rowBytes(bytesPerRow) {}

  template <class Writable>
  requires std::same_as<const Writable, Sample>
  constexpr SampleRows(SampleRows<Writable> rows) : first(rows.first), rowBytes(rows.rowBytes) {}

  constexpr explicit operator bool() const { return first != nullptr; }
  constexpr Sample* operator[](ptrdiff_t row) const { return RowAt(first, row, rowBytes); }

  // The same rows, seen from another first sample.
  constexpr SampleRows From(ptrdiff_t row, ptrdiff_t column) const {
    return {(*this)[row] + column, rowBytes};
  }

  Sample* first = nullptr;
  ptrdiff_t rowBytes = 0;
};

}  // namespace gvf
