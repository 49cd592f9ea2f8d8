#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace gvf {

constexpr uint16_t SwapBytes16(uint16_t value) { return __builtin_bswap16(value); }
constexpr uint32_t SwapBytes32(uint32_t value) { return __builtin_bswap32(value); }
constexpr uint64_t SwapBytes64(uint64_t value) { return __builtin_bswap64(value); }

// Reverses the order of `count` bytes in place.
inline void ReverseBytes(size_t count, void* bytes) {
  auto* first = static_cast<uint8_t*>(bytes);
  std::reverse(first, first + count);
}

// The integer stored most significant byte first at `bytes`, which need not be aligned.
template <std::integral T>
constexpr T LoadBigEndian(const uint8_t* bytes) {
  std::make_unsigned_t<T> value = 0;
#pragma GCC unroll 8
  for (size_t i = 0; i < sizeof(T); ++i) value = value << 8 | bytes[i];
  return static_cast<T>(value);
}

// Stores an integer most significant byte first at `bytes`, which need not be aligned.
template <std::integral T>
constexpr void StoreBigEndian(T value, uint8_t* bytes) {
#pragma GCC unroll 8
  for (size_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
  }
}

}  // namespace gvf
