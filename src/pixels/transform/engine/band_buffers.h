#pragma once

// Making the area buffers of a band, with the band cut by a tenth at each allocation failure.

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/math/rounding.h"

namespace gvf {

inline constexpr double kBandShrink = 0.9;

// Calls make(lines) until it succeeds, cutting `lines` to the nearest 90 percent (at least one,
// and fewer than before) after each failure; at one line the failure passes on. Below one line
// from the start there is nothing to make. Answers the lines made.
template <class Make>
int32_t AllocateBandBuffers(int32_t lines, Make make) {
  if (lines < 1) throw std::bad_alloc();
  for (;;) {
    try {
      make(lines);
      return lines;
    } catch (...) {
      if (lines <= 1) throw;
      lines = std::min(std::max(RoundToInt32(lines * kBandShrink), 1), lines - 1);
    }
  }
}

}  // namespace gvf
