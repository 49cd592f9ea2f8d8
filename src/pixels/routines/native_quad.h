#pragma once

#include <bit>
#include <cstdint>

namespace gvf {

static_assert(std::endian::native == std::endian::little);

// A 4-byte pixel in the screen's order. As a 32-bit word it reads 0xAARRGGBB. It needs no
// alignment.
struct NativeQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;

  static constexpr NativeQuad FromRGB(uint8_t red, uint8_t green, uint8_t blue,
                                      uint8_t alpha = 255) {
    return {blue, green, red, alpha};
  }
  static constexpr NativeQuad FromWord(uint32_t word) { return std::bit_cast<NativeQuad>(word); }
  constexpr uint32_t Word() const { return std::bit_cast<uint32_t>(*this); }

  // See NativeQuadChannelByte.
  constexpr uint8_t Channel(int32_t channel) const {
    return channel == 0 ? red : channel == 1 ? green : channel == 2 ? blue : alpha;
  }

  friend constexpr bool operator==(const NativeQuad&, const NativeQuad&) = default;
};

// The byte of a pixel that holds channel 0 (red), 1 (green) or 2 (blue). Any other channel, such as
// -1 for transparency, is the alpha.
template <class Byte>
constexpr Byte* NativeQuadChannelByte(Byte* pixel, int32_t channel) {
  static_assert(sizeof(Byte) == 1);
  return pixel + (channel >= 0 && channel <= 2 ? 2 - channel : 3);
}

}  // namespace gvf
