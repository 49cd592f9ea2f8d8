// The MD5 digest of RFC 1321. It makes identifiers and salts here; it signs nothing.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf {

using MD5Digest = std::array<uint8_t, 16>;

struct MD5Context {
  std::array<uint32_t, 4> state;
  uint64_t length;
  std::array<uint8_t, 64> block;
};

MD5Context MD5Init();
void MD5Update(MD5Context& context, const void* bytes, size_t length);
MD5Digest MD5Final(MD5Context& context);

// Differs from machine to machine and from call to call.
MD5Digest DigestOfSystem();

}  // namespace gvf
