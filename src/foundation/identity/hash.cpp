#include "foundation/identity/hash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "foundation/bytes/byte_swap.h"
#include "foundation/identity/md5.h"
#include "foundation/math/wide.h"

namespace gvf {
namespace {

constexpr int kPrimeBits = 61;
constexpr uint64_t kPrime = (uint64_t{1} << kPrimeBits) - 1;

// Modulo kPrime, for factors below 2^62. The result is below 2^61 + 8, not always the least one.
uint64_t MultiplyModPrime(uint64_t a, uint64_t b) {
  const Wide128 product = Wide128{a} * b;
  const auto sum = static_cast<uint64_t>((product & kPrime) + (product >> kPrimeBits));
  return (sum & kPrime) + (sum >> kPrimeBits);
}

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

SaltedCharPtrADT::SaltedCharPtrADT()
    : salt_(LoadBigEndian<uint64_t>(DigestOfSystem().data()) & kPrime) {}

// The bytes are the coefficients of a polynomial that is evaluated at the salt. Two strings of n
// bytes agree at no more than n of the 2^61 salts.
uint32_t SaltedCharPtrADT::Hash(const void* key) const {
  uint64_t value = 0;
  for (const auto* byte = static_cast<const uint8_t*>(key); *byte != 0; ++byte) {
    value = MultiplyModPrime(value + *byte, salt_);
  }
  // Like strings give evenly spaced values, which would form long probe runs; powers scatter them.
  for (int squaring = 0; squaring < 3; ++squaring) value = MultiplyModPrime(value, value) + 1;
  return static_cast<uint32_t>(value);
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
