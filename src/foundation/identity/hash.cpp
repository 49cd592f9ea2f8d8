#include "foundation/identity/hash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace gvf {
namespace {

const char* AsChars(const void* key) { return static_cast<const char*>(key); }

void* CopyOf(const void* key, size_t length) {
  char* copy = new char[length];
  std::copy_n(AsChars(key), length, copy);
  return copy;
}

}  // namespace

uint32_t HashBytes(const void* bytes, size_t length, HashMode mode) {
  constexpr uint32_t kMultiplier = 314'159;
  constexpr uint32_t kModulus = 516'595'003;
  uint32_t hash = 0;
  for (const uint8_t byte : std::span(static_cast<const uint8_t*>(bytes), length)) {
    hash = mode == HashMode::kRotating
               ? std::rotl(hash, 5) + byte
               : (byte * kMultiplier + hash + ((hash >> 1) ^ hash)) % kModulus;
  }
  return hash;
}

bool CStringsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void* CharPtrADT::Duplicate(const void* key) const {
  return CopyOf(key, std::strlen(AsChars(key)) + 1);
}

void CharPtrADT::Free(void* key) const { delete[] static_cast<char*>(key); }

uint32_t CharPtrADT::Hash(const void* key) const {
  return HashBytes(key, std::strlen(AsChars(key)), HashMode::kRotating);
}

bool CharPtrADT::Equal(const void* a, const void* b) const {
  return CStringsEqual(AsChars(a), AsChars(b));
}

void* ByteArrayADT::Duplicate(const void* key) const { return CopyOf(key, length_); }

void ByteArrayADT::Free(void* key) const { delete[] static_cast<char*>(key); }

uint32_t ByteArrayADT::Hash(const void* key) const {
  return HashBytes(key, length_, HashMode::kRotating);
}

bool ByteArrayADT::Equal(const void* a, const void* b) const {
  return std::equal(AsChars(a), AsChars(a) + length_, AsChars(b));
}

}  // namespace gvf
