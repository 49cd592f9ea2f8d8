// The typed operations of descriptors and lists.

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"
#include "streams/descriptors/units.h"

namespace gvf {
namespace {

// `unit` may be null if the caller doesn't want it. A number without a unit reports kNoneUnit, so
// callers can compare units without handling the null key.
double UnitDoubleOf(const TActionValue& value, ActionKey* unit) {
  const double number = value.GetUnitDouble(unit);
  if (unit && unit->IsNull()) *unit = kNoneUnit;
  return number;
}

// Passing the class back to the constructor makes it an item of the returned copy if the stored
// descriptor lacks that item. `storedClass` is optional.
TActionDescriptor DescriptorOf(const TActionValue& value, ActionKey* storedClass) {
  const TActionDescriptor stored = value.GetDescriptor();
  const ActionKey classKey = stored.GetClass();
  if (storedClass) *storedClass = classKey;
  return TActionDescriptor(stored, classKey);
}

// The enumerator is read first and `type` is assigned last, so a value that is not enumerated
// throws and leaves `*type` untouched.
ActionKey EnumeratorOf(const TActionValue& value, ActionKey* type) {
  const ActionKey enumerator = GetEnumValue(value);
  if (type) *type = GetEnumType(value);
  return enumerator;
}

TActionData DataOf(const TActionValue& value, uint32_t* size) {
  const TActionData data = value.GetData();
  if (size) *size = data.GetSize();
  return data;
}

// `destination` must have room for all the bytes, as no size is passed with it. Callers can ask
// GetDataSize or GetDataSizeAt first.
void CopyData(const TActionData& data, void* destination) {
  std::copy_n(data.GetBytes(), data.GetSize(), static_cast<uint8_t*>(destination));
}

// The answers mix spellings: integers and booleans give words, the other fixed answers are in code
// form. To compare one with a key from elsewhere, use SameActionKey, under which "integer" equals
// "_long".
ActionKey TypeOf(const TActionValue& value) {
  using Kind = TActionValue::Kind;
  switch (value.GetKind()) {
    case Kind::kInteger:
      return "integer";
    case Kind::kBoolean:
      return "boolean";
    // One kind covers plain and measured numbers. Without a unit, or with kNoneUnit, the type is
    // "_doub"; with any other unit it is "_UntF", whichever unit it is.
    case Kind::kUnitDouble: {
      ActionKey unit;
      UnitDoubleOf(value, &unit);
      return unit == kNoneUnit ? "_doub" : "_UntF";
    }
    case Kind::kString:
      return "_TEXT";
    case Kind::kData:
      return "_data";
    case Kind::kList:
      return "_list";
    case Kind::kDescriptor:
      // An enumerated value is itself a descriptor, so it has to be recognised before the class is
      // taken as the type.
      return IsEnumValue(value) ? "_enum" : value.GetDescriptor().GetClass();
    // Empty values and byte strings both report "_null", so this type does not tell them apart.
    case Kind::kNone:
    case Kind::kByteString:
      break;
  }
  return "_null";
}

TActionDescriptor ReadDescriptor(SReadStream& stream) {
  return ReadActionDescriptorValue(stream).GetDescriptor();
}

}  // namespace

// With a null class the result is an empty descriptor that has no class item.
TActionDescriptor::TActionDescriptor(ActionKey classKey)
    : TActionDescriptor(TActionDescriptor(), classKey) {}

TActionDescriptor::TActionDescriptor(const TActionDescriptor& other, ActionKey classKey)
    : TActionDescriptor(other) {
  // A null class means that the copy keeps whatever class `other` has.
  if (classKey.IsNull()) return;
  // Stored normalised, since IsClass normalises only its argument: "point16" is kept as "_Pnt1"
  // and matches either spelling.
  const TActionValue name = MakeKeyNameValue(NormalizeActionKey(classKey));
  // Most nested descriptors have their class already, and can go on sharing their items.
  if (GetValue(kClassNameKey) != name) PutValue(name, kClassNameKey);
}

TActionDescriptor::TActionDescriptor(SReadStream& stream, ActionKey classKey)
    : TActionDescriptor(ReadDescriptor(stream), classKey) {}

void TActionDescriptor::Write(SWriteStream& stream) const {
  WriteActionDescriptorValue(stream, TActionValue(*this));
}

// A negative index gives the null key, but one at or past the number of items fails the
// requirement. Index 0 of an empty descriptor therefore fails too.
ActionKey TActionDescriptor::GetKeyAt(int32_t index) const {
  if (index < 0) return {};
  Require(index < std::ssize(Items()));
  return std::next(Items().begin(), index)->first;
}

// Typed writers store under normalised keys, so the key must be normalised here as well for a word
// to find its item.
bool TActionDescriptor::HasKey(ActionKey key) const { return Contains(NormalizeActionKey(key)); }

// `keys` is an array that ends with a null key, and the loop relies on that end. A null pointer or
// an empty array gives true.
bool TActionDescriptor::HasKeys(const ActionKey* keys) const {
  for (; keys && !keys->IsNull(); ++keys) {
    if (!HasKey(*keys)) return false;
  }
  return true;
}

bool TActionDescriptor::IsClass(ActionKey classKey) const {
  return NormalizeActionKey(classKey) == GetClass();
}

int32_t TActionDescriptor::EraseKey(ActionKey key) { return Erase(NormalizeActionKey(key)); }

// Without the first test, renaming "opacity" to "_Opct" would write the item back under its own
// key and then erase it. The value is stored before the old key goes.
void TActionDescriptor::RenameKey(ActionKey from, ActionKey to) {
  if (SameActionKey(from, to)) return;
  PutNormalized(to, GetNormalizedValue(from));
  EraseKey(from);
}

// The typed Put methods all end here, so "opacity" and "_Opct" address one item whichever was used
// to write it. GetNormalizedValue does the same for reading.
void TActionDescriptor::PutNormalized(ActionKey key, TActionValue value) {
  PutValue(std::move(value), NormalizeActionKey(key));
}

void TActionDescriptor::PutInteger(ActionKey key, int32_t value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutDouble(ActionKey key, double value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutUnitDouble(ActionKey key, ActionKey unit, double value) {
  PutNormalized(key, TActionValue(value, unit));
}

// The whole comes before the part: 200 and 50 store 25 percent. `whole` must not be 0, as the
// division would give infinity or NaN.
void TActionDescriptor::PutPercent(ActionKey key, double whole, double part) {
  PutUnitDouble(key, kPercentUnit, part / whole * 100.0);
}

void TActionDescriptor::PutString(ActionKey key, const UnicodeString& value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutBoolean(ActionKey key, bool value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutDescriptor(ActionKey key, const TActionDescriptor& value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutEnumerated(ActionKey key, ActionKey type, ActionKey value) {
  PutNormalized(key, MakeEnumeratedValue(type, value));
}

void TActionDescriptor::PutList(ActionKey key, const TActionList& value) {
  PutNormalized(key, TActionValue(value));
}

void TActionDescriptor::PutData(ActionKey key, uint32_t size, const void* bytes) {
  PutNormalized(key, TActionValue(TActionData(bytes, size)));
}

// Stored as a nested descriptor of class "_Pnt1" with integer items "_Hrzn" and "_Vrtc".
// GetPoint16 finds them by key and does not look at the class.
void TActionDescriptor::PutPoint16(ActionKey key, GPoint point) {
  TActionDescriptor coordinates("point16");
  coordinates.PutInteger("horizontal", point.x);
  coordinates.PutInteger("vertical", point.y);
  PutDescriptor(key, coordinates);
}

void TActionDescriptor::PutRect16(ActionKey key, const GRect& rect) {
  TActionDescriptor edges("rect16");
  edges.PutInteger("top", rect.top);
  edges.PutInteger("left", rect.left);
  edges.PutInteger("bottom", rect.bottom);
  edges.PutInteger("right", rect.right);
  PutDescriptor(key, edges);
}

TActionValue TActionDescriptor::GetNormalizedValue(ActionKey key) const {
  return GetValue(NormalizeActionKey(key));
}

int32_t TActionDescriptor::GetInteger(ActionKey key) const {
  return GetNormalizedValue(key).GetInteger();
}

// A value outside the range either throws, if `strict`, or is pinned to the nearer limit. With
// limits 0 and 100, a stored 130 throws or gives 100.
int32_t TActionDescriptor::GetIntegerInRange(ActionKey key, int32_t min, int32_t max,
                                             bool strict) const {
  const int32_t value = GetInteger(key);
  if (strict && (value < min || value > max)) {
    // The message is the key as the caller spelt it. MakeKeyNameValue also copes with the null
    // key, for which it gives "null".
    throw std::out_of_range(MakeKeyNameValue(key).GetByteString());
  }
  return PinToRange(min, value, max);
}

double TActionDescriptor::GetDouble(ActionKey key) const {
  return GetNormalizedValue(key).GetDouble();
}

double TActionDescriptor::GetUnitDouble(ActionKey key, ActionKey* unit) const {
  return UnitDoubleOf(GetNormalizedValue(key), unit);
}

UnicodeString TActionDescriptor::GetString(ActionKey key) const {
  return GetNormalizedValue(key).GetString();
}

bool TActionDescriptor::GetBoolean(ActionKey key) const {
  return GetNormalizedValue(key).GetBoolean();
}

TActionDescriptor TActionDescriptor::GetDescriptor(ActionKey key, ActionKey* storedClass) const {
  return DescriptorOf(GetNormalizedValue(key), storedClass);
}

ActionKey TActionDescriptor::GetEnumerated(ActionKey key, ActionKey* type) const {
  return EnumeratorOf(GetNormalizedValue(key), type);
}

TActionList TActionDescriptor::GetList(ActionKey key) const {
  return GetNormalizedValue(key).GetList();
}

TActionData TActionDescriptor::GetData(ActionKey key, uint32_t* size) const {
  return DataOf(GetNormalizedValue(key), size);
}

uint32_t TActionDescriptor::GetDataSize(ActionKey key) const { return GetData(key).GetSize(); }

// `destination` needs at least GetDataSize(key) bytes.
void TActionDescriptor::GetDataBytes(ActionKey key, void* destination) const {
  CopyData(GetData(key), destination);
}

GPoint TActionDescriptor::GetPoint16(ActionKey key) const {
  const TActionDescriptor coordinates = GetDescriptor(key);
  return {coordinates.GetInteger("horizontal"), coordinates.GetInteger("vertical")};
}

// The rectangle is filled left, top, right, bottom, while PutRect16 stores the top first. Edges
// are fetched by key, so the order of the items has no effect.
GRect TActionDescriptor::GetRect16(ActionKey key) const {
  const TActionDescriptor edges = GetDescriptor(key);
  return {edges.GetInteger("left"), edges.GetInteger("top"), edges.GetInteger("right"),
          edges.GetInteger("bottom")};
}

void TActionList::AppendInteger(int32_t value) { Append(TActionValue(value)); }

void TActionList::AppendDouble(double value) { Append(TActionValue(value)); }

void TActionList::AppendUnitDouble(ActionKey unit, double value) {
  Append(TActionValue(value, unit));
}

void TActionList::AppendString(const UnicodeString& value) { Append(TActionValue(value)); }

void TActionList::AppendBoolean(bool value) { Append(TActionValue(value)); }

void TActionList::AppendDescriptor(const TActionDescriptor& value) { Append(TActionValue(value)); }

void TActionList::AppendEnumerated(ActionKey type, ActionKey value) {
  Append(MakeEnumeratedValue(type, value));
}

void TActionList::AppendData(uint32_t size, const void* bytes) {
  Append(TActionValue(TActionData(bytes, size)));
}

void TActionList::AppendList(const TActionList& value) { Append(TActionValue(value)); }

// Adds to the entries already there. A count of 0 or less adds nothing, and `values` is then not
// read.
void TActionList::AppendIntegers(int32_t count, const int32_t* values) {
  for (int32_t i = 0; i < count; ++i) AppendInteger(values[i]);
}

void TActionList::AppendDoubles(int32_t count, const double* values) {
  for (int32_t i = 0; i < count; ++i) AppendDouble(values[i]);
}

int32_t TActionList::GetIntegerAt(uint32_t index) const { return GetValueAt(index).GetInteger(); }

// As GetIntegerInRange, but an entry has no key, so the message names its index, such as
// "list-entry-3".
int32_t TActionList::GetIntegerAtInRange(uint32_t index, int32_t min, int32_t max,
                                         bool strict) const {
  const int32_t value = GetIntegerAt(index);
  if (strict && (value < min || value > max)) {
    throw std::out_of_range("list-entry-" + std::to_string(index));
  }
  return PinToRange(min, value, max);
}

double TActionList::GetDoubleAt(uint32_t index) const { return GetValueAt(index).GetDouble(); }

double TActionList::GetUnitDoubleAt(uint32_t index, ActionKey* unit) const {
  return UnitDoubleOf(GetValueAt(index), unit);
}

UnicodeString TActionList::GetStringAt(uint32_t index) const {
  return GetValueAt(index).GetString();
}

bool TActionList::GetBooleanAt(uint32_t index) const { return GetValueAt(index).GetBoolean(); }

TActionDescriptor TActionList::GetDescriptorAt(uint32_t index, ActionKey* storedClass) const {
  return DescriptorOf(GetValueAt(index), storedClass);
}

ActionKey TActionList::GetEnumeratedAt(uint32_t index, ActionKey* type) const {
  return EnumeratorOf(GetValueAt(index), type);
}

TActionList TActionList::GetListAt(uint32_t index) const { return GetValueAt(index).GetList(); }

TActionData TActionList::GetDataAt(uint32_t index, uint32_t* size) const {
  return DataOf(GetValueAt(index), size);
}

uint32_t TActionList::GetDataSizeAt(uint32_t index) const { return GetDataAt(index).GetSize(); }

void TActionList::GetDataBytesAt(uint32_t index, void* destination) const {
  CopyData(GetDataAt(index), destination);
}

// Reads from entry 0 onwards and needs room for `count` numbers. If reading an entry throws, the
// elements before it have already been overwritten.
void TActionList::GetIntegers(int32_t count, int32_t* values) const {
  for (int32_t i = 0; i < count; ++i) values[i] = GetIntegerAt(i);
}

void TActionList::GetDoubles(int32_t count, double* values) const {
  for (int32_t i = 0; i < count; ++i) values[i] = GetDoubleAt(i);
}

ActionKey TActionList::GetTypeAt(uint32_t index) const { return TypeOf(GetValueAt(index)); }

// Compares each entry's type with that of entry 0. Descriptors of different classes make the list
// mixed, but numbers with different units do not, as both are "_UntF". An empty list gives true:
// entry 0 is asked for only inside the predicate, which then never runs.
bool TActionList::IsHomogeneous() const {
  return std::all_of(begin(), end(),
                     [this](const TActionValue& value) { return TypeOf(value) == GetTypeAt(0); });
}

}  // namespace gvf
