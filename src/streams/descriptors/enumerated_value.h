// An enumerated value is a descriptor with special items that name its type and its enumerator. An
// EnumTable translates between enumerators and the numbers that the document model uses for them.

#pragma once

#include <cstdint>
#include <span>

#include "streams/descriptors/action_descriptor.h"

namespace gvf {

// With a class, the value refers to an enumerated property of that class. A null type or enumerator
// is stored as "null".
TActionValue MakeEnumeratedValue(ActionKey type, ActionKey value,
                                 const ActionKey* classKey = nullptr);

// Whether the descriptor is marked as enumerated, and as a reference to a property of its class.
bool IsEnumDescriptor(const TActionDescriptor& descriptor);
bool IsObjectReference(const TActionDescriptor& descriptor);

// Whether the value is marked as enumerated and has both a type and an enumerator.
bool IsEnumValue(const TActionValue& value);

// These throw the assertion exception for a value without a type or an enumerator.
ActionKey GetEnumType(const TActionValue& value);
ActionKey GetEnumValue(const TActionValue& value);
bool SameEnumValue(const TActionValue& a, const TActionValue& b);

// A key's name as the byte string of a special item; "null" for the null key.
TActionValue MakeKeyNameValue(ActionKey key);

struct EnumPair {
  // `code` is an integer or of an enumeration type.
  template <class Code>
  constexpr EnumPair(Code code, const char* name) : code(static_cast<int32_t>(code)), name(name) {}

  int32_t code;
  const char* name;
};

// Names are used as they stand, without normalising. Of two pairs that match, the first counts.
struct EnumTable {
  const char* type;
  std::span<const EnumPair> pairs;
};

// 0 for an enumerator that the table lacks. The value's type is not looked at.
int32_t LookupEnumCode(const EnumTable& table, const TActionValue& value);
int32_t LookupEnumCode(const EnumTable& table, ActionKey enumerator);

// An empty value for a code that the table lacks.
TActionValue MakeEnumValue(const EnumTable& table, int32_t code,
                           const ActionKey* classKey = nullptr);

// Lookups for tables whose names may be stored in either spelling (SameActionKey). The first pair
// in the table's order that matches counts; 0 for none.
int32_t FindEnumCode(const EnumTable& table, ActionKey enumerator);

// How the keys of a written enumeration are spelt.
enum class EnumKeyForm { kAsNamed, kNormalized };

// An enumerated value of the table's type. A code that the table lacks gets the null enumerator,
// which is stored as "null" and so reads back as 0.
TActionValue MakeEnumValueOrNull(const EnumTable& table, int32_t code,
                                 EnumKeyForm form = EnumKeyForm::kAsNamed);

}  // namespace gvf
