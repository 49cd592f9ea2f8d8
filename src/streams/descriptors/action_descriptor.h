// The value model for settings: descriptors map keys to values, and a value may be a list or
// another descriptor. Copies of all three are cheap and independent, as they share until one is
// changed.
//
// Asking for a missing item, an index out of range or the wrong kind throws the assertion
// exception.

#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/geometry/point.h"
#include "foundation/geometry/rect.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_data.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

class SReadStream;
class SWriteStream;
class TActionDescriptor;
class TActionValue;

// What a typed read does with an integer outside the caller's range.
inline constexpr bool kPinToRange = false;
inline constexpr bool kStrictRange = true;

class TActionList {
 public:
  TActionList();

  // There are no moves, so a handle is never without a list.
  TActionList(const TActionList&) = default;
  TActionList& operator=(const TActionList&) = default;

  uint32_t GetCount() const;
  uint32_t CountItems() const { return GetCount(); }

  // References last until the list is next changed; mutable ones, only until it is next copied.
  const TActionValue* begin() const;
  const TActionValue* end() const;
  const TActionValue& GetValueAt(uint32_t index) const;
  const TActionValue& GetLastValue() const;
  TActionValue& GetMutableValueAt(uint32_t index);
  TActionValue& GetMutableLast();

  void SetValueAt(TActionValue value, uint32_t index);
  void Append(TActionValue value);
  void AppendValue(TActionValue value);
  void EraseAt(uint32_t index);

  // New values are empty.
  void Resize(uint32_t count);

  // Throws std::length_error when there is none.
  void RemoveLast();

  bool operator==(const TActionList& other) const;
  std::weak_ordering operator<=>(const TActionList& other) const;

  // Typed access, as for a descriptor.

  void AppendInteger(int32_t value);
  void AppendDouble(double value);
  void AppendUnitDouble(ActionKey unit, double value);
  void AppendString(const UnicodeString& value);
  void AppendBoolean(bool value);
  void AppendDescriptor(const TActionDescriptor& value);
  void AppendEnumerated(ActionKey type, ActionKey value);
  void AppendData(uint32_t size, const void* bytes);
  void AppendList(const TActionList& value);
  void AppendIntegers(int32_t count, const int32_t* values);
  void AppendDoubles(int32_t count, const double* values);

  int32_t GetIntegerAt(uint32_t index) const;
  int32_t GetIntegerAtInRange(uint32_t index, int32_t min, int32_t max,
                              bool strict = kPinToRange) const;
  double GetDoubleAt(uint32_t index) const;
  double GetUnitDoubleAt(uint32_t index, ActionKey* unit = nullptr) const;
  UnicodeString GetStringAt(uint32_t index) const;
  bool GetBooleanAt(uint32_t index) const;
  TActionDescriptor GetDescriptorAt(uint32_t index, ActionKey* storedClass = nullptr) const;
  ActionKey GetEnumeratedAt(uint32_t index, ActionKey* type = nullptr) const;
  TActionList GetListAt(uint32_t index) const;
  TActionData GetDataAt(uint32_t index, uint32_t* size = nullptr) const;
  uint32_t GetDataSizeAt(uint32_t index) const;
  void GetDataBytesAt(uint32_t index, void* destination) const;
  void GetIntegers(int32_t count, int32_t* values) const;
  void GetDoubles(int32_t count, double* values) const;

  // "integer", "boolean", "_doub", "_UntF", "_TEXT", "_data", "_list", "_enum", the class of any
  // other descriptor, or "_null".
  ActionKey GetTypeAt(uint32_t index) const;

  // Whether all items have one type.
  bool IsHomogeneous() const;

 private:
  using Rep = std::vector<TActionValue>;

  Quellmark::auto_ref<Rep> rep_;
};

// The class of a descriptor is one of its items, and counts as one.
class TActionDescriptor {
 public:
  // In the order of the keys, which is neither that of insertion nor that of the names.
  using ItemMap = std::map<ActionKey, TActionValue>;

  TActionDescriptor();

  // These three set the class to the normalised key, unless it is the null key.
  explicit TActionDescriptor(ActionKey classKey);
  TActionDescriptor(const TActionDescriptor& other, ActionKey classKey);
  explicit TActionDescriptor(SReadStream& stream, ActionKey classKey = {});

  // Takes items up to the first with a null value or a null key. A null first value throws
  // NullPointerException.
  explicit TActionDescriptor(
      std::initializer_list<std::pair<const TActionValue*, ActionKey>> items);

  // There are no moves, so a handle is never without a descriptor.
  TActionDescriptor(const TActionDescriptor&) = default;
  TActionDescriptor& operator=(const TActionDescriptor&) = default;

  // The version word and the body; the stream is not flushed.
  void Write(SWriteStream& stream) const;

  // Plain access: keys are used as they are given.

  uint32_t GetCount() const;
  const ItemMap& Items() const;
  bool Contains(ActionKey key) const;

  // An empty value when there is no such item.
  TActionValue GetValue(ActionKey key) const;

  // Whether `value` is not empty afterwards.
  bool GetValue(ActionKey key, TActionValue& value) const;

  // Null when there is no such item. Valid until the descriptor is next changed or copied.
  TActionValue* GetMutableValue(ActionKey key);

  void PutValue(TActionValue value, ActionKey key);

  // The number of items removed.
  int32_t Erase(ActionKey key);
  void Clear();

  // The other's items replace those of the same key.
  void Merge(const TActionDescriptor& other);
  static TActionDescriptor Merged(TActionDescriptor base, const TActionDescriptor& other);

  // The class is "null" until it is set.
  void SetClass(ActionKey classKey);
  ActionKey GetClass() const;

  bool operator==(const TActionDescriptor& other) const;
  std::weak_ordering operator<=>(const TActionDescriptor& other) const;

  // Typed access: keys are normalised first, so "opacity" and "_Opct" reach the same item. Units
  // and enumerators are not.

  uint32_t CountKeys() const { return GetCount(); }

  // The null key for a negative index.
  ActionKey GetKeyAt(int32_t index) const;
  bool HasKey(ActionKey key) const;

  // `keys` ends with the null key, or is null.
  bool HasKeys(const ActionKey* keys) const;
  bool IsClass(ActionKey classKey) const;
  int32_t EraseKey(ActionKey key);

  // Renaming a missing item leaves an empty one under the new key.
  void RenameKey(ActionKey from, ActionKey to);
  void ClearAll() { Clear(); }

  void PutInteger(ActionKey key, int32_t value);
  void PutDouble(ActionKey key, double value);
  void PutUnitDouble(ActionKey key, ActionKey unit, double value);
  void PutPercent(ActionKey key, double whole, double part);
  void PutString(ActionKey key, const UnicodeString& value);
  void PutBoolean(ActionKey key, bool value);
  void PutDescriptor(ActionKey key, const TActionDescriptor& value);
  void PutEnumerated(ActionKey key, ActionKey type, ActionKey value);
  void PutList(ActionKey key, const TActionList& value);
  void PutData(ActionKey key, uint32_t size, const void* bytes);
  void PutPoint16(ActionKey key, GPoint point);
  void PutRect16(ActionKey key, const GRect& rect);

  // An empty value when there is no such item.
  TActionValue GetNormalizedValue(ActionKey key) const;

  int32_t GetInteger(ActionKey key) const;

  // A value outside the range is pinned, `min` winning over `max`, or when `strict` throws
  // std::out_of_range with the key's name.
  int32_t GetIntegerInRange(ActionKey key, int32_t min, int32_t max,
                            bool strict = kPinToRange) const;

  // Takes an integer too.
  double GetDouble(ActionKey key) const;

  // A plain double has the unit "noneUnit".
  double GetUnitDouble(ActionKey key, ActionKey* unit = nullptr) const;
  UnicodeString GetString(ActionKey key) const;
  bool GetBoolean(ActionKey key) const;

  // The result's class is normalised, so "null" becomes "_null"; `storedClass` is not.
  TActionDescriptor GetDescriptor(ActionKey key, ActionKey* storedClass = nullptr) const;

  // The enumerator.
  ActionKey GetEnumerated(ActionKey key, ActionKey* type = nullptr) const;
  TActionList GetList(ActionKey key) const;
  TActionData GetData(ActionKey key, uint32_t* size = nullptr) const;
  uint32_t GetDataSize(ActionKey key) const;

  // `destination` has room for GetDataSize bytes.
  void GetDataBytes(ActionKey key, void* destination) const;
  GPoint GetPoint16(ActionKey key) const;
  GRect GetRect16(ActionKey key) const;

 private:
  struct Rep;

  void PutNormalized(ActionKey key, TActionValue value);

  Quellmark::auto_ref<Rep> rep_;
};

// A number and its unit. The null unit means a plain double.
struct UnitDouble {
  double value = 0;
  ActionKey unit;

  auto operator<=>(const UnitDouble&) const = default;
};

class TActionValue {
 public:
  enum class Kind {
    kNone,
    kInteger,
    kBoolean,
    kUnitDouble,
    kString,
    kByteString,  // For the special items only: it has no stream form.
    kData,
    kList,
    kDescriptor,  // Enumerated values too.
  };

  TActionValue() = default;
  explicit TActionValue(int32_t value) : payload_(value) {}
  explicit TActionValue(bool value) : payload_(value) {}
  explicit TActionValue(double value, ActionKey unit = {}) : payload_(UnitDouble{value, unit}) {}
  explicit TActionValue(const UnicodeString& value) : payload_(value) {}
  explicit TActionValue(const std::string& bytes) : payload_(bytes) {}
  explicit TActionValue(const TActionData& value) : payload_(value) {}
  explicit TActionValue(const TActionList& value) : payload_(value) {}
  explicit TActionValue(const TActionDescriptor& value) : payload_(value) {}

  // Or a string literal would become a boolean.
  explicit TActionValue(const void*) = delete;

  // Out of line, to keep the recursive variant's code out of every caller. A value may be assigned
  // one of its own descendants.
  TActionValue(const TActionValue& other);
  TActionValue(TActionValue&& other) noexcept;
  TActionValue& operator=(TActionValue other) noexcept;
  ~TActionValue();

  Kind GetKind() const { return static_cast<Kind>(payload_.index()); }
  bool IsEmpty() const { return GetKind() == Kind::kNone; }

  void Clear() { *this = TActionValue(); }
  void SetInteger(int32_t value) { *this = TActionValue(value); }
  void SetBoolean(bool value) { *this = TActionValue(value); }
  void SetDouble(double value) { *this = TActionValue(value); }
  void SetUnitDouble(double value, ActionKey unit) { *this = TActionValue(value, unit); }
  void SetString(const UnicodeString& value) { *this = TActionValue(value); }
  void SetByteString(const std::string& bytes) { *this = TActionValue(bytes); }
  void SetData(const TActionData& value) { *this = TActionValue(value); }
  void SetList(const TActionList& value) { *this = TActionValue(value); }
  void SetDescriptor(const TActionDescriptor& value) { *this = TActionValue(value); }

  int32_t GetInteger() const;
  bool GetBoolean() const;

  // Takes an integer too.
  double GetDouble() const;
  double GetUnitDouble(ActionKey* unit = nullptr) const;
  UnicodeString GetString() const;
  std::string GetByteString() const;
  TActionData GetData() const;

  // Copies, which outlive the value.
  TActionList GetListConst() const;
  TActionList GetList() const& { return GetListConst(); }
  TActionDescriptor GetDescriptorConst() const;
  TActionDescriptor GetDescriptor() const& { return GetDescriptorConst(); }

  // For changing in place.
  TActionList& GetList() &;
  TActionDescriptor& GetDescriptor() &;

  // By kind, then by content. A NaN equals nothing but the very same value object, and is ordered
  // neither before nor after any number.
  bool operator==(const TActionValue& other) const;
  std::weak_ordering operator<=>(const TActionValue& other) const;

 private:
  // In the order of Kind.
  std::variant<std::monostate, int32_t, bool, UnitDouble, UnicodeString, std::string, TActionData,
               TActionList, TActionDescriptor>
      payload_;
};

// Walks a descriptor, which must outlive the walk and not change during it.
class TActionDescriptorIterator {
 public:
  explicit TActionDescriptorIterator(const TActionDescriptor& descriptor) { Begin(descriptor); }

  void Begin(const TActionDescriptor& descriptor);
  uint32_t GetCount() const { return descriptor_->GetCount(); }
  bool More() const { return position_ != descriptor_->Items().end(); }

  // Copies out the current item and advances. Either pointer may be null.
  void Next(TActionValue* value, ActionKey* key);

 private:
  const TActionDescriptor* descriptor_;
  TActionDescriptor::ItemMap::const_iterator position_;
};

// Whether the descriptor has a value that is not empty under exactly this key. `value` receives it.
inline bool FindDescriptorValue(const TActionDescriptor& descriptor, ActionKey key,
                                TActionValue& value) {
  return descriptor.GetValue(key, value);
}

}  // namespace gvf
