#pragma once

#include <compare>
#include <cstdint>

namespace gvf {

// An interned name: of a descriptor item, a class, a unit, an enumerator or a message. A name is
// either a word ("opacity") or the code form of a four-character code ("_Opct", "_Nm__").
//
// Keys are equal exactly when their names are, and are ordered by when each name was first seen.
// They may be made during static initialisation.
class ActionKey {
 public:
  // The null key.
  constexpr ActionKey() = default;

  // A null pointer gives the null key; the empty string is a name like any other.
  ActionKey(const char* name);

  constexpr bool IsNull() const { return id_ == 0; }

  // A null pointer for the null key. The text lives as long as the process.
  const char* GetName() const;

  // 0 for the null key. Other ids stay clear of small message numbers and of four-character codes,
  // so they can serve as message ids. They mean nothing outside this process.
  constexpr uint32_t GetRaw() const { return id_; }
  constexpr void SetRaw(uint32_t id) { id_ = id; }

  constexpr auto operator<=>(const ActionKey&) const = default;

 private:
  uint32_t id_ = 0;
};

// The raw id of the key with this name.
uint32_t InternKeyString(const char* name);

}  // namespace gvf
