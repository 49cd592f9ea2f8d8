#pragma once

// Entries that keep their places in the "file" suite although nothing in the system needs them.

#include <algorithm>
#include <cstdint>

namespace gvf::routines {

constexpr int16_t StubReturnZero() { return 0; }
constexpr int16_t StubReturnOne() { return 1; }
constexpr bool StubReturnFalse() { return false; }
constexpr void StubNoOperation() {}
constexpr bool StubReturnFalseToo() { return false; }

// Pins `request` between 1024 and a limit of 32768 + limitBase / 256, itself at most 65536. A
// negative request asks for the limit.
constexpr int32_t PinScaleFactor(int32_t request, int32_t limitBase) {
  const int32_t limit = std::min(limitBase / 256 + 32768, 65536);
  return request < 0 ? limit : std::max(std::min(request, limit), 1024);
}

}  // namespace gvf::routines
