// The block is a version (not in the older form) and a count of groups. Each group is padded to a
// multiple of 4 from the start of the block:
//
//   current  signature, key, count, copy byte, 3 zeros; per pattern: mode, GUID, name, identifier
//   older    signature, key, count, copy byte, mode byte; per pattern: name, identifier

#include "document/extensions/layer_pattern_groups.h"

#include <algorithm>
#include <utility>

#include "document/extensions/block_limits.h"
#include "foundation/math/multiples.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kVersion = 0;
// Marks a group that maps identifiers and does not refer to patterns that the layer must keep.
constexpr uint32_t kTranslationTableKey = FourCC("mpat");
constexpr uint32_t kConvertMode = FourCC("conv");
constexpr uint32_t kAvoidMode = FourCC("avod");
constexpr int32_t kGroupAlignment = 4;
constexpr int64_t kZerosAfterCopyByte = 3;

// The name comes first in the stream, so it must be read before the identifier although it is set
// after it. The pattern made here is given just these two.
GVPatternRef ReadNameAndID(SReadStream& stream) {
  const UnicodeString name = stream.ReadUnicodeString();
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  pattern->SetID(SGuid(stream.ReadPascalString()));
  pattern->SetName(name);
  return pattern;
}

}  // namespace

// Under a foreign signature the same key is an ordinary group and is kept.
bool LayerPatternGroups::Group::IsTranslationTable() const {
  return signature == kEditorSignature && key == kTranslationTableKey;
}

// --- Reading

void LayerPatternGroups::Read(SReadStream& stream, int64_t end) {
  const int64_t blockStart = stream.GetPosition();
  RequireBytesBefore(end, stream, sizeof kVersion);
  if (stream.ReadInt32() != kVersion) {
    ThrowOperationFailed(
        "$$$/Err/PatternSet/BadVersion=The pattern set file is an unknown format.");
  }
  ReadGroups(stream, blockStart, end, Form::kCurrent);
}

void LayerPatternGroups::ReadOlderForm(SReadStream& stream, int64_t end) {
  // This form has no version, so the block, from which padding is measured, starts at the count.
  ReadGroups(stream, stream.GetPosition(), end, Form::kOlder);
}

void LayerPatternGroups::ReadGroups(SReadStream& stream, int64_t blockStart, int64_t end,
                                    Form form) {
  RequireBytesBefore(end, stream, sizeof(uint32_t));
  for (uint32_t left = stream.ReadUInt32(); left > 0; --left) {
    Group group = ReadGroup(stream, end, form);
    // A table is not stored as a group, since Write makes a new one. In the older form it is
    // dropped altogether: its entries have one identifier each, which would only map to itself.
    if (!group.IsTranslationTable()) {
      groups_.push_back(std::move(group));
    } else if (form == Form::kCurrent) {
      // For an identifier that occurs twice the later entry holds.
      for (const Entry& entry : group.entries) translations_[entry.guid] = entry.pattern->GetID();
    }
    const int64_t position = stream.GetPosition();
    // The last group may lack its padding. If an older block of 61 bytes ends with its group, 3
    // bytes would lead to 64, and the limit holds the position at 61.
    stream.SetPosition(
        std::min(position + PaddingToMultiple(position - blockStart, kGroupAlignment), end));
  }
}

LayerPatternGroups::Group LayerPatternGroups::ReadGroup(SReadStream& stream, int64_t end,
                                                        Form form) {
  Group group;
  group.signature = stream.ReadOSType();
  group.key = stream.ReadOSType();
  const uint32_t count = stream.ReadUInt32();
  group.copyOnDuplicate = stream.ReadBool();
  if (form == Form::kOlder) {
    group.mode = stream.ReadBool() ? kConvertMode : kAvoidMode;
  } else {
    stream.Skip(kZerosAfterCopyByte);
  }
  RequireBytesBefore(end, stream);

  // Entries are added one by one with a check after each, so a false count fails at the end of the
  // block instead of claiming memory for all of them at the start.
  for (uint32_t i = 0; i < count; ++i) {
    Entry& entry = group.entries.emplace_back();
    if (form == Form::kCurrent) {
      // The file repeats the mode for each pattern, but the group holds one, that of the last
      // pattern read.
      group.mode = stream.ReadOSType();
      entry.guid = SGuid(stream.ReadPascalString());
    }
    entry.pattern = ReadNameAndID(stream);
    // Gives the entry the GUID that Write needs, as the current form stores both.
    if (form == Form::kOlder) entry.guid = entry.pattern->GetID();
    RequireBytesBefore(end, stream);
  }
  return group;
}

// --- Writing

void LayerPatternGroups::Write(SWriteStream& stream, const GVPatternList& inUse) const {
  // Each pattern in use is entered under its own present identifier, so both identifiers of an
  // entry are equal in a table that is written here.
  Group table{kEditorSignature, kTranslationTableKey, true, kConvertMode, {}};
  for (const GVPatternRef& pattern : inUse) table.entries.push_back({pattern->GetID(), pattern});
  const bool hasTable = !table.entries.empty();

  const int64_t blockStart = stream.GetPosition();
  stream.WriteInt32(kVersion);
  // hasTable adds 0 or 1, in step with the condition for writing the table below.
  stream.WriteInt32(static_cast<int32_t>(groups_.size() + hasTable));
  for (const Group& group : groups_) group.Write(stream, blockStart);
  if (hasTable) table.Write(stream, blockStart);
}

void LayerPatternGroups::Group::Write(SWriteStream& stream, int64_t blockStart) const {
  stream.WriteOSType(signature);
  stream.WriteOSType(key);
  stream.WriteInt32(static_cast<int32_t>(entries.size()));
  stream.WriteBool(copyOnDuplicate);
  stream.WriteZeros(kZerosAfterCopyByte);
  for (const Entry& entry : entries) {
    stream.WriteOSType(mode);
    stream.WritePascalString(entry.guid.ToString());
    stream.WriteUnicodeString(entry.pattern->GetName());
    stream.WritePascalString(entry.pattern->GetID().ToString());
  }
  // Measured from the start of the block, so the padding does not depend on where the block lies
  // in the file. After the 8 bytes of version and count, a group of 100 bytes ends at 108 and gets
  // none; one of 102 ends at 110 and gets 2.
  stream.WriteZeros(PaddingToMultiple(stream.GetPosition() - blockStart, kGroupAlignment));
}

}  // namespace gvf::Teluvar
