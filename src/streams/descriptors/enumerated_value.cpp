/*
 * Represents enumerated values as descriptors that carry a marker and two byte strings naming the
 * type and the enumerator, and translates between enumerators and integer codes through an
 * EnumTable. MakeEnumeratedValue() builds the layout that the Is... tests recognise and the Get...
 * functions take apart again.
 */
#include "streams/descriptors/enumerated_value.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"

namespace gvf {
namespace {

using Kind = TActionValue::Kind;

// The std::string gives the value the byte string kind. IsEnumValue() looks for that kind, and
// streams leave it out.
TActionValue Marker(const char* text) { return TActionValue(std::string(text)); }

// Throws unless `value` is a descriptor whose `item` is a byte string, so test with IsEnumValue()
// first when the source is uncertain.
ActionKey KeyNamedBy(const TActionValue& value, ActionKey item) {
  return MakeKeyFromName(value.GetDescriptor().GetValue(item).GetByteString());
}

}  // namespace

TActionValue MakeKeyNameValue(ActionKey key) {
  return Marker(key.IsNull() ? kNullClassKey : key.GetName());
}

TActionValue MakeEnumeratedValue(ActionKey type, ActionKey value, const ActionKey* classKey) {
  TActionDescriptor descriptor;
  descriptor.PutValue(Marker(kEnumMarker), kSpecialTypeKey);
  descriptor.PutValue(MakeKeyNameValue(type), kEnumTypeKey);
  descriptor.PutValue(MakeKeyNameValue(value), kEnumValueKey);
  // A class key adds both a marker and the class. The marker is what IsObjectReference() goes by,
  // as a class alone does not make a reference.
  if (classKey) {
    descriptor.PutValue(Marker(kObjectReferenceMarker), kObjectReferenceKey);
    descriptor.SetClass(*classKey);
  }
  return TActionValue(descriptor);
}

bool IsEnumDescriptor(const TActionDescriptor& descriptor) {
  return descriptor.GetValue(kSpecialTypeKey) == Marker(kEnumMarker);
}

bool IsObjectReference(const TActionDescriptor& descriptor) {
  return descriptor.GetValue(kObjectReferenceKey) == Marker(kObjectReferenceMarker);
}

// Stricter than IsEnumDescriptor(), which looks at the marker alone: here both names must be byte
// strings too, so GetEnumType() and GetEnumValue() can succeed. The kind is checked first because
// GetDescriptor() throws for other kinds.
bool IsEnumValue(const TActionValue& value) {
  if (value.GetKind() != Kind::kDescriptor) return false;
  const TActionDescriptor descriptor = value.GetDescriptor();
  return IsEnumDescriptor(descriptor) &&
         descriptor.GetValue(kEnumTypeKey).GetKind() == Kind::kByteString &&
         descriptor.GetValue(kEnumValueKey).GetKind() == Kind::kByteString;
}

ActionKey GetEnumType(const TActionValue& value) { return KeyNamedBy(value, kEnumTypeKey); }

ActionKey GetEnumValue(const TActionValue& value) { return KeyNamedBy(value, kEnumValueKey); }

// The class of a reference plays no part, so a value with a class key can match one without.
bool SameEnumValue(const TActionValue& a, const TActionValue& b) {
  return GetEnumValue(a) == GetEnumValue(b) && GetEnumType(a) == GetEnumType(b);
}

int32_t LookupEnumCode(const EnumTable& table, const TActionValue& value) {
  return LookupEnumCode(table, GetEnumValue(value));
}

// Compares names exactly as spelled, whereas FindEnumCode() normalises both sides first. Both
// return 0 for a null key or an unknown name, which a caller cannot tell from an entry whose code
// is 0.
int32_t LookupEnumCode(const EnumTable& table, ActionKey enumerator) {
  if (enumerator.IsNull()) return 0;
  const std::string_view name = enumerator.GetName();
  for (const EnumPair& pair : table.pairs) {
    if (pair.name == name) return pair.code;
  }
  return 0;
}

TActionValue MakeEnumValue(const EnumTable& table, int32_t code, const ActionKey* classKey) {
  // If several entries share a code, the first one in the table gives the name. An unknown code
  // gives an empty value, not an enumerated one.
  const auto pair = std::ranges::find(table.pairs, code, &EnumPair::code);
  if (pair == table.pairs.end()) return TActionValue();
  return MakeEnumeratedValue(table.type, pair->name, classKey);
}

int32_t FindEnumCode(const EnumTable& table, ActionKey enumerator) {
  if (enumerator.IsNull()) return 0;
  const ActionKey wanted = NormalizeActionKey(enumerator);
  for (const EnumPair& pair : table.pairs) {
    if (NormalizeActionKey(ActionKey(pair.name)) == wanted) return pair.code;
  }
  return 0;
}

TActionValue MakeEnumValueOrNull(const EnumTable& table, int32_t code, EnumKeyForm form) {
  const auto pair = std::ranges::find(table.pairs, code, &EnumPair::code);
  ActionKey type(table.type);
  // An unknown code leaves the key null. The result is still an enumerated value of the table's
  // type, unlike the empty value from MakeEnumValue().
  ActionKey value = pair == table.pairs.end() ? ActionKey() : ActionKey(pair->name);
  if (form == EnumKeyForm::kNormalized) {
    type = NormalizeActionKey(type);
    value = NormalizeActionKey(value);
  }
  return MakeEnumeratedValue(type, value);
}

}  // namespace gvf
