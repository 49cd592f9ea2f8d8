#pragma once

#include <bit>
#include <cstdint>

#include "foundation/bytes/byte_swap.h"

namespace gvf {

// How a stream stores numbers of more than one byte. Files are big-endian.
enum class ByteOrder { kBigEndian = 0, kNative = 1 };

inline constexpr uint32_t kDefaultStreamBufferSize = 4096;

// The most that the length byte of a Pascal string can count.
inline constexpr uint32_t kMaxPascalStringLength = 255;

// Converts between this machine's order and `order`, in either direction.
template <class Unsigned>
constexpr Unsigned ConvertByteOrder(Unsigned value, ByteOrder order) {
  if (order == ByteOrder::kNative || std::endian::native == std::endian::big) return value;
  if constexpr (sizeof value == 2) {
    return SwapBytes16(value);
  } else if constexpr (sizeof value == 4) {
    return SwapBytes32(value);
  } else {
    return SwapBytes64(value);
  }
}

}  // namespace gvf
