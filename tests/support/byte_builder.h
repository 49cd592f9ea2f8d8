#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace gvf {

// Assembles big-endian bytes without the help of the code under test.
class ByteBuilder {
 public:
  ByteBuilder& U8(uint64_t value) { return Number(value, 1); }
  ByteBuilder& U16(uint64_t value) { return Number(value, 2); }
  ByteBuilder& U32(uint64_t value) { return Number(value, 4); }
  ByteBuilder& U64(uint64_t value) { return Number(value, 8); }

  // Only the characters: no length and no terminator.
  ByteBuilder& Text(std::string_view text) {
    for (const char character : text) U8(character);
    return *this;
  }

  ByteBuilder& Append(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) U8(byte);
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  ByteBuilder& Number(uint64_t value, int size) {
    while (size-- > 0) bytes_.push_back(static_cast<uint8_t>(value >> (8 * size)));
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace gvf
