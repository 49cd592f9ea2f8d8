#pragma once

// full * num / den for ramps of membership and un-premultiplying: 0 for num 0, full when den <=
// num, else rounded to nearest. The 8-bit form is the shared division table; the 16-bit form
// computes.

#include <cstdint>

#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::kernels {

template <class Sample>
struct RangeDivision;

template <>
struct RangeDivision<uint8_t> {
  // num and den in 0..255.
  int32_t operator()(int32_t num, int32_t den) const { return Divide255(num, den, table); }
  const uint8_t* table = DivisionTable();
};

template <>
struct RangeDivision<uint16_t> {
  constexpr int32_t operator()(int32_t num, int32_t den) const {
    if (num == 0) return 0;
    if (den <= num) return kFull16;
    return static_cast<int32_t>((int64_t{num} * kFull16 + den / 2) / den);
  }
};

}  // namespace gvf::kernels
