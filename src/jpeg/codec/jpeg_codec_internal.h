#pragma once

// What the codec's own files share: the steps of frame set-up and the Huffman code derivation.

#include <array>
#include <cstdint>
#include <cstring>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

// Code lengths and codes of a DHT-form table, in value order. Fails (12 or 16, 7) when a length
// uses up its code space and (13 or 17, 8, limit) when there are too many values.
struct JPEGHuffmanCodes {
  int count = 0;
  std::array<uint8_t, 256> sizes{};
  std::array<uint16_t, 256> codes{};
};
JPEGHuffmanCodes JPEGMakeHuffmanCodes(const JPEGCodec& codec, const JPEGHuffmanSpec& spec,
                                      bool isAC);

// Geometry, transform, layout and shortcuts of the frame, shared by decoder and encoder.
void JPEGSetupFrame(JPEGCodec& codec, bool encoding);

// Marks the quantisation tables coarse enough for coefficients in bytes, then allocates the
// zero-filled coefficient buffers of every component.
void JPEGMarkByteTables(JPEGCodec& codec);
void JPEGAllocateCoefficients(JPEGCodec& codec);

// Calls `use` with the first of a component's coefficient blocks, in the element type it keeps.
template <class Use>
decltype(auto) JPEGWithCoefficients(JPEGComponent& component, Use&& use) {
  if (component.byteWide) return use(component.byteCoefficients.data());
  return use(component.coefficients.data());
}

// Scan geometry for the scan components now set.
void JPEGSetupScan(JPEGCodec& codec);

// The component sample row that output row (blockRow × maximum v + subRow) of an MCU row uses.
int JPEGSourceRow(int blockRow, int subRow, int maxV, int v);

// Zeroes the 64 values of a block by copying zeros, which stays a few vector moves where a fill
// of this size becomes a string instruction that is slow to start.
template <class T>
inline void JPEGZeroBlock(T* values) {
  static constexpr T kZeros[kJPEGBlockSize] = {};
  std::memcpy(values, kZeros, sizeof kZeros);
}

// Signed 32-bit arithmetic that wraps, as the stored formats rely on.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Division of 32-bit numbers by a fixed 32-bit divisor through a 64-bit reciprocal, exact for
// every numerator for divisors of 2 or more (the reciprocal is rounded up, and 64 bits leave no
// room for error).
struct JPEGReciprocal {
  uint64_t multiplier = 0;
  static JPEGReciprocal Of(uint32_t divisor) { return {UINT64_MAX / divisor + 1}; }
  uint32_t Divide(uint32_t numerator) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(multiplier) * numerator) >> 64);
  }
};

// Bits of a magnitude: 0 for 0, 1 for 1, 2 for 2 and 3, ...
inline int JPEGBitLength(uint32_t value) { return value == 0 ? 0 : 32 - __builtin_clz(value); }

}  // namespace gvf
