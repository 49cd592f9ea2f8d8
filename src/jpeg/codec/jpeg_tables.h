#pragma once

// Constant tables of the codec, shared by decoder and encoder.

#include <array>
#include <cstdint>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

// Zig-zag index to natural (row-major) index; indices 64 to 79 lead to the dump slot 64.
inline constexpr std::array<uint8_t, 80> kJPEGNatural = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};

// Natural index to zig-zag index.
inline constexpr std::array<uint8_t, 64> kJPEGZigZag = [] {
  std::array<uint8_t, 64> zigZag{};
  for (int k = 0; k < 64; ++k) zigZag[kJPEGNatural[k]] = static_cast<uint8_t>(k);
  return zigZag;
}();

// Inverse-transform scale per zig-zag index: 32768 / (A(u) A(v)), rounded.
const std::array<uint32_t, 64>& JPEGInverseScale();

// Forward-transform scale per natural index: 2^18 A(u) A(v), rounded.
const std::array<int32_t, 64>& JPEGForwardScale();

// Base quantisation tables Q1 to Q6 as the selection list orders them, zig-zag order.
const std::array<uint8_t, 64>& JPEGBaseQuantTable(int selection);
extern const std::array<uint8_t, 64> kJPEGLuminanceFloor;
extern const std::array<uint8_t, 64> kJPEGChrominanceFloor;

// The default Huffman tables of the encoder.
const JPEGHuffmanSpec& JPEGDefaultDCTable(int number);
const JPEGHuffmanSpec& JPEGDefaultACTable(int number);

// A scan of a progressive script, packed: bits 0-7 Ss, 8-15 Se, 16-18 Ah, 19-21 Al, 22-25
// component count, 26-28 first component, bit 29 scan-index flag, 30-31 AC table number.
struct JPEGScriptScan {
  static constexpr uint32_t kIndexed = 1u << 29;
  static int Ss(uint32_t w) { return w & 0xFF; }
  static int Se(uint32_t w) { return (w >> 8) & 0xFF; }
  static int Ah(uint32_t w) { return (w >> 16) & 7; }
  static int Al(uint32_t w) { return (w >> 19) & 7; }
  static int Count(uint32_t w) { return (w >> 22) & 15; }
  static int First(uint32_t w) { return (w >> 26) & 7; }
  static bool Indexed(uint32_t w) { return (w & kIndexed) != 0; }
  static int ACTable(uint32_t w) { return w >> 30; }
};

// The built-in script for a choice of 1 to 4 and 1, 3 or 4 components; empty for other counts.
std::vector<uint32_t> JPEGScanScript(int choice, int components);

}  // namespace gvf
