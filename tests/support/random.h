#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "foundation/geometry/rect.h"

namespace gvf {

// Test data that is the same on every run, machine and standard library (SplitMix64). The order in
// which a call's arguments are evaluated is not: draw into variables, or within braces.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  uint64_t Bits64() {
    uint64_t bits = state_ += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
  }

  uint32_t Bits32() { return static_cast<uint32_t>(Bits64()); }
  uint8_t Byte() { return static_cast<uint8_t>(Bits64()); }
  bool Bool() { return Bits64() % 2 == 1; }
  bool OneIn(int32_t count) { return Int(1, count) == 1; }

  // Both ends included.
  int32_t Int(int32_t low, int32_t high) {
    const auto count = static_cast<uint64_t>(int64_t{high} - low + 1);
    return static_cast<int32_t>(low + static_cast<int64_t>(Bits64() % count));
  }

  // From `low` up to but not including `high`.
  double Real(double low = 0, double high = 1) {
    return low + (high - low) * (static_cast<double>(Bits64() >> 11) * 0x1p-53);
  }

  // One element of a non-empty array or vector.
  template <class Choices>
  auto Pick(const Choices& choices) {
    return choices[Bits64() % std::size(choices)];
  }

  void Fill(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = Byte();
  }

  std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    Fill(bytes);
    return bytes;
  }

  // A pixel of a non-empty area.
  GPoint PointIn(const GRect& area) {
    return {Int(area.left, area.right - 1), Int(area.top, area.bottom - 1)};
  }

  // A non-empty part of a non-empty area.
  GRect RectIn(const GRect& area) {
    const GPoint corner = PointIn(area);
    return RectFromCorners(corner, PointIn(area)) + GRect(0, 0, 1, 1);
  }
  VRect RectIn(const VRect& area) { return SwapRectAxes(RectIn(SwapRectAxes(area))); }

 private:
  uint64_t state_;
};

}  // namespace gvf
