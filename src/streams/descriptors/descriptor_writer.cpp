/*
 * Writes descriptors depth first: WriteActionDescriptorBody() puts out the version, class ID and
 * sorted items, and WriteActionValue() writes each value, coming back for nested lists and
 * descriptors. Counts precede their items, so what will be written is settled beforehand by
 * HasStreamForm(). Enumerated values are descriptors in memory but take a shorter form of their
 * own.
 */
#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/descriptor_type_codes.h"
#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"
#include "streams/descriptors/units.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

using Kind = TActionValue::Kind;

// Borrows both the name and the value from the descriptor being written, so it must not outlive
// that descriptor or any change to its items.
struct NamedItem {
  std::string_view name;
  const TActionValue* value;
};

// Has to agree with the cases of WriteActionValue() that write nothing. If a kind were dropped in
// one place only, counts would differ from the items that follow and a reader would lose its
// place.
bool HasStreamForm(const TActionValue& value) {
  return value.GetKind() != Kind::kNone && value.GetKind() != Kind::kByteString;
}

std::vector<NamedItem> ItemsToWrite(const TActionDescriptor& descriptor) {
  const ActionKey classNameKey = kClassNameKey;
  std::vector<NamedItem> items;
  for (const auto& [key, value] : descriptor.Items()) {
    // The class name is left out because WriteClassID() writes the class on its own.
    if (key == classNameKey || !HasStreamForm(value)) continue;
    Require(!key.IsNull());
    items.push_back({key.GetName(), &value});
  }
  // Sorts the names as held in memory, so a code form takes part with its leading underscore.
  std::ranges::sort(items, {}, &NamedItem::name);
  return items;
}

void WriteClassID(SWriteStream& stream, const TActionDescriptor& descriptor) {
  stream.WriteUnicodeStringZ(UnicodeString());
  WriteKeyName(stream, descriptor.GetClass().GetName());
}

void WriteNumber(SWriteStream& stream, const TActionValue& value) {
  ActionKey unit;
  const double number = value.GetUnitDouble(&unit);
  // A null unit marks a plain number, and any other unit is written as a code ahead of the number.
  if (unit.IsNull()) {
    stream.WriteOSType(kDoubleTypeCode);
  } else {
    stream.WriteOSType(kUnitDoubleTypeCode);
    stream.WriteOSType(UnitCodeFromName(unit.GetName()));
  }
  stream.WriteDouble(number);
}

void WriteData(SWriteStream& stream, const TActionData& data) {
  stream.WriteOSType(kDataTypeCode);
  stream.WriteInt32(static_cast<int32_t>(data.GetSize()));
  stream.Write(data.GetSize(), data.GetBytes());
}

// Writes only the type and value names, plus the class for a reference; the markers are implied by
// the type code and set again on reading. Both names must be byte strings, or GetByteString()
// throws.
void WriteEnumeratedValue(SWriteStream& stream, const TActionDescriptor& descriptor) {
  if (IsObjectReference(descriptor)) {
    stream.WriteOSType(kReferenceTypeCode);
    stream.WriteInt32(kReferenceItemCount);
    stream.WriteOSType(kEnumeratedReferenceForm);
    WriteClassID(stream, descriptor);
  } else {
    stream.WriteOSType(kEnumeratedTypeCode);
  }
  WriteKeyName(stream, descriptor.GetValue(kEnumTypeKey).GetByteString());
  WriteKeyName(stream, descriptor.GetValue(kEnumValueKey).GetByteString());
}

void WriteDescriptorItemValue(SWriteStream& stream, const TActionDescriptor& descriptor,
                              int32_t version) {
  // Has to come before the general form: the markers and names of an enumerated value are byte
  // strings, which the general form leaves out, so little but an empty descriptor would remain.
  if (IsEnumDescriptor(descriptor)) return WriteEnumeratedValue(stream, descriptor);
  stream.WriteOSType(kDescriptorTypeCode);
  WriteActionDescriptorBody(stream, descriptor, version);
}

}  // namespace

void WriteActionDescriptorValue(SWriteStream& stream, const TActionValue& value, bool leadingZero) {
  const TActionDescriptor descriptor = value.GetDescriptor();
  // This zero is only a prefix. The body still writes its own version word, giving 0, 16 and then
  // the class ID.
  if (leadingZero) stream.WriteInt32(kVersionInStream);
  WriteActionDescriptorBody(stream, descriptor, kVersionInStream);
}

void WriteActionDescriptorBody(SWriteStream& stream, const TActionDescriptor& descriptor,
                               int32_t version) {
  // Collected before the first write, so a null key throws while the stream is still untouched.
  const std::vector<NamedItem> items = ItemsToWrite(descriptor);
  if (version == kVersionInStream) {
    // From here on the real version is passed down, which keeps nested descriptors from writing a
    // version word again.
    version = kDescriptorVersion;
    stream.WriteInt32(version);
  }
  WriteClassID(stream, descriptor);
  stream.WriteInt32(static_cast<int32_t>(items.size()));
  for (const NamedItem& item : items) {
    WriteKeyName(stream, item.name);
    WriteActionValue(stream, *item.value, version);
  }
}

void WriteActionValue(SWriteStream& stream, const TActionValue& value, int32_t version) {
  switch (value.GetKind()) {
    case Kind::kInteger:
      stream.WriteOSType(kIntegerTypeCode);
      return stream.WriteInt32(value.GetInteger());
    case Kind::kBoolean:
      stream.WriteOSType(kBooleanTypeCode);
      return stream.WriteBool(value.GetBoolean());
    case Kind::kUnitDouble:
      return WriteNumber(stream, value);
    case Kind::kString:
      stream.WriteOSType(kStringTypeCode);
      return stream.WriteUnicodeStringZ(value.GetString());
    case Kind::kData:
      return WriteData(stream, value.GetData());
    case Kind::kList:
      return WriteActionList(stream, value.GetList(), version);
    case Kind::kDescriptor:
      return WriteDescriptorItemValue(stream, value.GetDescriptor(), version);
    case Kind::kNone:
    case Kind::kByteString:
      return;
  }
}

void WriteActionList(SWriteStream& stream, const TActionList& list, int32_t version) {
  stream.WriteOSType(kListTypeCode);
  // Counts only what the loop below will put out, since WriteActionValue() passes over the other
  // values without writing.
  stream.WriteInt32(static_cast<int32_t>(std::ranges::count_if(list, HasStreamForm)));
  for (const TActionValue& value : list) WriteActionValue(stream, value, version);
}

void WriteKeyName(SWriteStream& stream, std::string_view name) {
  // A length of 0 announces a code.
  Require(!name.empty());
  // A code form such as "_Nm__" goes out as the length 0 and the four characters "Nm  ". Other
  // names are written as they are, with their length and no terminator.
  if (IsCodeForm(name)) return WriteCodeKey(stream, CodeOfCodeForm(name));
  stream.WriteInt32(static_cast<int32_t>(name.size()));
  stream.Write(std::ssize(name), name.data());
}

void WriteCodeKey(SWriteStream& stream, uint32_t code) {
  stream.WriteInt32(0);
  stream.WriteOSType(code);
}

}  // namespace gvf
