/*
 * Rebuilds descriptors from their stream form by recursive descent. The public functions start a
 * LevelReader at depth 0; its ReadBody() and ReadList() create a reader one level deeper for their
 * items, and ReadValue() picks the form from the type code and calls back into them for nested
 * containers. Readers share one stream and consume it strictly in order, so each field must be
 * read in the sequence in which it was written.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/descriptor_type_codes.h"
#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"
#include "streams/descriptors/units.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

constexpr int32_t kFirstVersionWithClassNames = 13;
constexpr int32_t kFirstVersionWithClassInBody = 14;

[[noreturn]] void ThrowUnknownFormat() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/TActionDescriptorIO/UnknownFormat=This is an unknown file format.");
}

// Refuses negative counts only. One that is too large shows itself when the stream runs out.
int32_t ReadCount(SReadStream& stream) {
  const int32_t count = stream.ReadInt32();
  if (count < 0) ThrowUnknownFormat();
  return count;
}

TActionValue ReadUnitDouble(SReadStream& stream) {
  // Read in a statement of its own because the order in which function arguments are evaluated is
  // unspecified, and the unit code comes before the number.
  const ActionKey unit = UnitNameFromCode(stream.ReadOSType());
  return TActionValue(stream.ReadDouble(), unit);
}

TActionValue ReadEnumeratedValue(SReadStream& stream, const ActionKey* classKey) {
  const ActionKey type = ReadKey(stream);
  const ActionKey value = ReadKey(stream);
  return MakeEnumeratedValue(type, value, classKey);
}

TActionValue ReadReference(SReadStream& stream, int32_t version) {
  if (stream.ReadInt32() != kReferenceItemCount) ThrowUnknownFormat();
  const uint32_t form = stream.ReadOSType();
  // Consumed before the form is judged, so input cut off here reports the end of the file and not
  // an unknown format.
  const ActionKey classKey = ReadClassID(stream, version);
  if (form != kEnumeratedReferenceForm) ThrowUnknownFormat();
  return ReadEnumeratedValue(stream, &classKey);
}

// Reads what lies at one level of the tree.
class LevelReader {
 public:
  LevelReader(SReadStream& stream, int32_t version, int32_t depth = 0)
      : stream_(stream), version_(version), depth_(depth) {
    // Checked on construction, before a container reads any of its items, so hostile nesting stops
    // at level 257 instead of exhausting the call stack.
    if (depth > kMaxDescriptorDepth) ThrowUnknownFormat();
  }

  TActionDescriptor ReadBody() const {
    // Only a body with kVersionInStream takes a version word from the stream. The items' reader
    // gets the resolved version, so with 16 read here a nested descriptor starts directly at its
    // class ID.
    const int32_t version = version_ == kVersionInStream ? stream_.ReadInt32() : version_;
    const LevelReader items(stream_, version, depth_ + 1);
    TActionDescriptor descriptor;
    descriptor.SetClass(version >= kFirstVersionWithClassInBody ? ReadClassID(stream_, version)
                                                                : kNullClassKey);
    // Unlike a list's, a negative count here only means that there are no items.
    for (int32_t left = stream_.ReadInt32(); left > 0; --left) {
      const ActionKey key = ReadKey(stream_);
      // The key was read above, before the type code and value that follow it. A repeated key
      // replaces the earlier value.
      descriptor.PutValue(items.ReadValue(stream_.ReadOSType()), key);
    }
    return descriptor;
  }

  TActionList ReadList() const {
    const LevelReader items(stream_, version_, depth_ + 1);
    TActionList list;
    // The list grows by one value per value read and reserves nothing from the count, so a count
    // of INT32_MAX fails at the end of the stream without a large allocation.
    for (int32_t left = ReadCount(stream_); left > 0; --left) {
      list.Append(items.ReadValue(stream_.ReadOSType()));
    }
    return list;
  }

  TActionValue ReadValue(uint32_t typeCode) const {
    switch (typeCode) {
      case kIntegerTypeCode:
        return TActionValue(stream_.ReadInt32());
      case kBooleanTypeCode:
        return TActionValue(stream_.ReadBool());
      case kDoubleTypeCode:
        return TActionValue(stream_.ReadDouble());
      case kUnitDoubleTypeCode:
        return ReadUnitDouble(stream_);
      case kStringTypeCode:
        return TActionValue(stream_.ReadUnicodeString());
      case kDataTypeCode:
        return TActionValue(TActionData(stream_.ReadBytes(ReadCount(stream_))));
      case kListTypeCode:
        return TActionValue(ReadList());
      case kDescriptorTypeCode:
        return TActionValue(ReadBody());
      case kEnumeratedTypeCode:
        return ReadEnumeratedValue(stream_, nullptr);
      case kReferenceTypeCode:
        return ReadReference(stream_, version_);
      default:
        ThrowUnknownFormat();
    }
  }

 private:
  SReadStream& stream_;
  const int32_t version_;
  const int32_t depth_;
};

}  // namespace

TActionValue ReadActionDescriptorValue(SReadStream& stream) {
  // The first word is either the version itself or 0, and for 0 ReadBody() fetches the version
  // from the next word. That is how both forms are accepted.
  return TActionValue(ReadActionDescriptorBody(stream, stream.ReadInt32()));
}

TActionDescriptor ReadActionDescriptorBody(SReadStream& stream, int32_t version) {
  return LevelReader(stream, version).ReadBody();
}

TActionValue ReadActionValue(SReadStream& stream, uint32_t typeCode, int32_t version) {
  return LevelReader(stream, version).ReadValue(typeCode);
}

TActionList ReadActionList(SReadStream& stream, int32_t version) {
  return LevelReader(stream, version).ReadList();
}

ActionKey ReadKey(SReadStream& stream) {
  const int32_t length = ReadCount(stream);
  if (length == 0) return ReadCodeKey(stream);
  const std::vector<uint8_t> name = stream.ReadBytes(length);
  // A key is a zero-terminated name, so one that holds a zero byte cannot be.
  if (std::ranges::find(name, 0) != name.end()) ThrowUnknownFormat();
  return MakeKeyFromName(std::string(name.begin(), name.end()));
}

ActionKey ReadCodeKey(SReadStream& stream) { return KeyFromCode(stream.ReadOSType()); }

ActionKey ReadClassID(SReadStream& stream, int32_t version) {
  if (version < kFirstVersionWithClassNames) return ReadCodeKey(stream);
  // The name is read only to reach the key behind it.
  stream.ReadUnicodeString();
  return ReadKey(stream);
}

}  // namespace gvf
