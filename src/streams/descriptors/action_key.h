#pragma once

#include <compare>
#include <cstdint>

#include "foundation/memory/auto_ref.h"

namespace gvf {

// An interned name: of a descriptor item, a class, a unit, an enumerator or a message. A name is
// either a word ("opacity") or the code form of a four-character code ("_Opct", "_Nm__").
//
// Keys are equal exactly when their names are, and are ordered by their ids, which rise with each
// new name until one is forgotten. They may be made during static initialisation.
class ActionKey {
 public:
  // The null key.
  ActionKey() = default;

  // A null pointer gives the null key; the empty string is a name like any other. The name
  // is kept for the life of the process.
  ActionKey(const char* name);

  // The same key, for a name that a file supplied. Unless the program uses that name too, it is
  // forgotten some time after its last key has gone, so files cannot fill the table for good.
  static ActionKey Transient(const char* name);

  bool IsNull() const { return id_ == 0; }

  // A null pointer for the null key. The text lives at least as long as the key.
  const char* GetName() const;

  // 0 for the null key. Other ids stay clear of small message numbers and of four-character codes,
  // so they can serve as message ids. They mean nothing outside this process.
  uint32_t GetRaw() const { return id_; }
  // An id alone does not keep a transient name.
  void SetRaw(uint32_t id) {
    id_ = id;
    lease_.Reset();
  }

  bool operator==(const ActionKey& other) const { return id_ == other.id_; }
  std::strong_ordering operator<=>(const ActionKey& other) const { return id_ <=> other.id_; }

 private:
  class TransientNames;
  struct Lease;

  uint32_t id_ = 0;
  Quellmark::auto_ref<const Lease> lease_;  // Only for a transient name.
};

// The raw id of the key with this name.
uint32_t InternKeyString(const char* name);

}  // namespace gvf
