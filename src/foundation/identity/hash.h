// Byte hashes, and the adaptors through which a hash table handles keys of a type it does not know.

#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

enum class HashMode { kMultiplicative = 0, kRotating = 1 };

// No bytes hash to 0.
uint32_t HashBytes(const void* bytes, size_t length, HashMode mode);

bool CStringsEqual(const char* a, const char* b);

class ADT {
 public:
  virtual ~ADT() = default;

  // A copy for the table to own, until it hands it to Free.
  virtual void* Duplicate(const void* /*key*/) const { return nullptr; }
  virtual void Free(void* /*key*/) const {}
  virtual uint32_t Hash(const void* /*key*/) const { return 0; }
  virtual bool Equal(const void* /*a*/, const void* /*b*/) const { return false; }
};

// For zero-terminated byte strings.
class CharPtrADT : public ADT {
 public:
  void* Duplicate(const void* key) const override;
  void Free(void* key) const override;
  uint32_t Hash(const void* key) const override;
  bool Equal(const void* a, const void* b) const override;
};

// For zero-terminated byte strings that someone else chooses. The plain hash lets anyone write down
// any number of colliding strings; this one depends on a secret, and so differs from run to run.
class SaltedCharPtrADT : public CharPtrADT {
 public:
  SaltedCharPtrADT();

  uint32_t Hash(const void* key) const override;

 private:
  uint64_t salt_;
};

// For byte arrays of one length.
class ByteArrayADT : public ADT {
 public:
  explicit ByteArrayADT(uint32_t length) : length_(length) {}

  void* Duplicate(const void* key) const override;
  void Free(void* key) const override;
  uint32_t Hash(const void* key) const override;
  bool Equal(const void* a, const void* b) const override;

 private:
  uint32_t length_;
};

}  // namespace gvf
