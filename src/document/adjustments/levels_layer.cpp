/*
 * Reads three layouts of the levels record into one array, writes that array back in a single
 * layout, and turns it into lookup tables for the planes. Entries that a record lacks keep the
 * defaults to which ReadParameters first resets the array. BuildTables has to run after a read, as
 * Apply uses nothing but the finished tables.
 */
#include "document/adjustments/levels_layer.h"

#include <algorithm>
#include <span>

#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// A count of up to five, and entries with three unused words among their five values.
constexpr int16_t kPaddedVersion = 1;
// As many entries as fit the record, but at most 29; an extension may follow them.
constexpr int16_t kUncountedVersion = 2;
// A count and the entries. This is also the version of the extension.
constexpr int16_t kCountedVersion = 3;

constexpr int kMaxPaddedEntries = 5;
constexpr int kMaxUncountedEntries = 29;
constexpr int kEntryBytes = 10;
constexpr uint32_t kExtensionMarker = FourCC("Lvls");

// Reader and writer both go through this list, so its order is the order of the words in the
// stream.
constexpr int16_t LevelsRecord::*kFields[] = {
    &LevelsRecord::inputBlack, &LevelsRecord::inputWhite, &LevelsRecord::outputBlack,
    &LevelsRecord::outputWhite, &LevelsRecord::gammaPercent};

// Here end is the index after the last entry, not a number of entries. It is capped at
// kToneEntryCount, and an end at or below first reads nothing.
void ReadEntries(SReadStream& stream, LevelsRecords& records, int first, int64_t end) {
  for (int index = first; index < std::min<int64_t>(end, kToneEntryCount); ++index) {
    for (const auto field : kFields) records[index].*field = stream.ReadInt16();
  }
}

void WriteEntries(SWriteStream& stream, std::span<const LevelsRecord> records) {
  for (const LevelsRecord& record : records) {
    for (const auto field : kFields) stream.WriteInt16(record.*field);
  }
}

void ReadPaddedEntries(SReadStream& stream, LevelsRecords& records) {
  const int count = stream.ReadInt16();
  if (count < 1 || count > kMaxPaddedEntries) ThrowUnknownAdjustmentFormat();
  for (LevelsRecord& record : std::span(records).first(count)) {
    std::array<int16_t, 8> words;
    for (int16_t& word : words) word = stream.ReadInt16();
    // Words 1, 6 and 7 are the unused ones.
    record = {words[0], words[2], words[3], words[4], words[5]};
  }
}

void ReadUncountedEntries(SReadStream& stream, int64_t byteCount, LevelsRecords& records) {
  // In a record of 620 bytes, 618 follow the version, which makes 61. That is more than 29, so the
  // extension is looked for.
  const int64_t count = byteCount / kEntryBytes;
  ReadEntries(stream, records, 0, std::min<int64_t>(count, kMaxUncountedEntries));
  if (count > kMaxUncountedEntries && stream.ReadOSType() == kExtensionMarker &&
      stream.ReadInt16() == kCountedVersion) {
    // The count in the extension includes the first 29 entries, so a count of 61 reads entries 29
    // to 60.
    ReadEntries(stream, records, kMaxUncountedEntries, stream.ReadInt16());
  }
}

}  // namespace

void CLevelsAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t length) {
  records_ = {};
  const int16_t version = stream.ReadInt16();
  if (version == kPaddedVersion) {
    ReadPaddedEntries(stream, records_);
  } else if (version == kUncountedVersion) {
    // The length includes the version word, which has already been read.
    ReadUncountedEntries(stream, length - int64_t{sizeof version}, records_);
  } else if (version == kCountedVersion) {
    ReadEntries(stream, records_, 0, stream.ReadInt16());
  }
}

void CLevelsAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  // This layout is written whichever one was read. Its size is fixed at 2 + 29 * 10 + 8 + 32 * 10
  // = 620 bytes, which GetRecordSize returns as a constant, so the two must change together.
  stream.WriteInt16(kUncountedVersion);
  WriteEntries(stream, std::span(records_).first(kMaxUncountedEntries));
  stream.WriteOSType(kExtensionMarker);
  stream.WriteInt16(kCountedVersion);
  stream.WriteInt16(kToneEntryCount);
  WriteEntries(stream, std::span(records_).subspan(kMaxUncountedEntries));
}

void CLevelsAdjustmentLayer::BuildTables() {
  ToneTables built{};
  BuildLevelsTables(*GetColorSpace(), records_, built);
  tables_ = PlaneTablesOf(built);
}

void CLevelsAdjustmentLayer::Apply(const Teluvar::ImageTile& source,
                                   Teluvar::ImageTile& destination) const {
  destination.ApplyChannelTables(source, tables_);
}

}  // namespace gvf
