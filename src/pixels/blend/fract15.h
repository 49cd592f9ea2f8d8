#pragma once

#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"

namespace gvf {

// part / whole, rounded, with 32768 for 1. It is 0 when `part` is, and never more than 32768.
constexpr uint16_t MakeFract15(uint16_t part, uint16_t whole) {
  return blend::Depth16::Quotient(part, whole);
}

}  // namespace gvf
