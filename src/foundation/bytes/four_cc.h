#pragma once

#include <cstdint>
#include <string>

namespace gvf {

// The number that four characters spell when read big-endian: signatures, block keys, message ids.
constexpr uint32_t FourCC(const char (&code)[5]) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(code[i]);
  return value;
}

// The four characters of a code, whether printable or not.
inline std::string FourCCToString(uint32_t code) {
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
          static_cast<char>(code >> 8), static_cast<char>(code)};
}

}  // namespace gvf
