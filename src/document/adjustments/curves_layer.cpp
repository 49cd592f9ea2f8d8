// The record is a form byte, a set of the first 29 entries for old readers, the extension marker,
// and a set of all entries. A set is a version and those entries that are not the identity.

#include "document/adjustments/curves_layer.h"

#include <array>

#include "streams/read_stream.h"
#include "streams/written_size.h"

namespace gvf {
namespace {

constexpr int kLegacyEntryCount = 29;
constexpr int16_t kLegacyVersion = 1;
constexpr uint32_t kExtensionMarker = FourCC("Crv ");
// With fewer bytes than this left, the record is taken to end after its first set.
constexpr int64_t kMinExtensionBytes = 11;

// What differs between the two forms. A set of the latest version has a count and an index before
// each entry; one of the version before it, a 64-bit mask of its entries; an older one, a 32-bit
// mask.
struct TableForm {
  using Entry = ByteTable;
  // This makes version 2 the one with the 64-bit mask and version 1 the one with the 32-bit mask.
  static constexpr int16_t kLatestVersion = 3;
  static constexpr int64_t kMinEntryBytes = 256;

  static void Read(SReadStream& stream, Entry& table) { stream.Read(table.size(), table.data()); }
  static void Write(SWriteStream& stream, const Entry& table) {
    stream.Write(table.size(), table.data());
  }
  static bool IsIdentity(const Entry& table) { return table == IdentityTable(); }
};

struct PointForm {
  using Entry = Contour;
  // One higher than for tables, so here version 3 has the 64-bit mask, and versions 1 and 2 have
  // the 32-bit one.
  static constexpr int16_t kLatestVersion = 4;
  // A lower bound for the count check in ReadSet, reckoned with the fewest points.
  static constexpr int64_t kMinEntryBytes = 2 + 4 * Contour::kMinPoints;

  static void Read(SReadStream& stream, Entry& curve) { curve.ReadBinary(stream); }
  static void Write(SWriteStream& stream, const Entry& curve) { curve.WriteBinary(stream); }
  static bool IsIdentity(const Entry& curve) { return curve.IsIdentity(); }
};

template <class Form>
using Entries = std::map<int, typename Form::Entry>;

// Reads the entry before judging its index, so the stream moves past an entry that is then dropped
// as out of range. A later entry replaces an earlier one of the same index, and an identity
// removes it, which lets the extension undo an entry of the first set.
template <class Form>
void ReadEntry(SReadStream& stream, int index, Entries<Form>& entries) {
  typename Form::Entry entry;
  Form::Read(stream, entry);
  if (Form::IsIdentity(entry)) {
    entries.erase(index);
  } else if (index >= 0 && index < kToneEntryCount) {
    entries.insert_or_assign(index, entry);
  }
}

template <class Form>
void ReadSet(SReadStream& stream, int64_t recordEnd, Entries<Form>& entries) {
  const int16_t version = stream.ReadInt16();
  if (version < kLegacyVersion || version > Form::kLatestVersion) ThrowUnknownAdjustmentFormat();

  if (version == Form::kLatestVersion) {
    const int32_t count = stream.ReadInt32();
    // Refuses a damaged count before the loop runs on it: 3 tables take at least 768 bytes, so
    // they are rejected when 700 are left. The index words are not reckoned in, so this is a lower
    // bound. The 64-bit constant keeps the product from overflowing. A count of zero or less adds
    // no entries.
    if (count > 0 && count * Form::kMinEntryBytes > recordEnd - stream.GetPosition()) {
      ThrowUnknownAdjustmentFormat();
    }
    for (int32_t i = 0; i < count; ++i) ReadEntry<Form>(stream, stream.ReadInt16(), entries);
    return;
  }

  // The top bit of a 32-bit mask also stands for all the entries beyond it.
  const int64_t mask =
      version == Form::kLatestVersion - 1 ? stream.ReadInt64() : int64_t{stream.ReadInt32()};
  // Entries follow the mask in rising order of index. A 32-bit mask of 0x80000005 is
  // sign-extended, so it selects entries 0 and 2 and also 31 to 60.
  for (int index = 0; index < kToneEntryCount; ++index) {
    if ((mask >> index) & 1) ReadEntry<Form>(stream, index, entries);
  }
}

template <class Form>
Entries<Form> ReadSets(SReadStream& stream, int64_t recordEnd) {
  Entries<Form> entries;
  ReadSet<Form>(stream, recordEnd, entries);
  // The extension is read second, into the same map, so its entries win over those of the first
  // set.
  if (stream.CanRead(kMinExtensionBytes) && stream.ReadOSType() == kExtensionMarker) {
    ReadSet<Form>(stream, recordEnd, entries);
  }
  return entries;
}

// Writes the entries below 29 twice, once for each set. With entries 0, 3 and 35 the mask is 1 + 8
// = 9 and two entries follow it, while the extension has a count of 3.
template <class Form>
void WriteSets(SWriteStream& stream, const Entries<Form>& entries) {
  const auto legacyEnd = entries.lower_bound(kLegacyEntryCount);
  int32_t mask = 0;
  // The highest index here is 28, so the shift stays clear of the sign bit, which ReadSet would
  // take for all later entries.
  for (auto entry = entries.begin(); entry != legacyEnd; ++entry) mask |= 1 << entry->first;
  stream.WriteInt16(kLegacyVersion);
  stream.WriteInt32(mask);
  // The map iterates in rising order of index, which is the order ReadSet expects after a mask.
  for (auto entry = entries.begin(); entry != legacyEnd; ++entry) {
    Form::Write(stream, entry->second);
  }

  stream.WriteOSType(kExtensionMarker);
  stream.WriteInt16(Form::kLatestVersion);
  stream.WriteInt32(static_cast<int32_t>(entries.size()));
  for (const auto& [index, entry] : entries) {
    stream.WriteInt16(static_cast<int16_t>(index));
    Form::Write(stream, entry);
  }
}

Contour SampleTable(const ByteTable& table) {
  constexpr int kIntervals = 8;
  std::array<ContourPoint, kIntervals + 1> points;
  for (int i = 0; i <= kIntervals; ++i) {
    // Adding half of kIntervals rounds to the nearest and gives the inputs 0, 32, 64, 96, 128,
    // 159, 191, 223 and 255, so both ends of the table are sampled.
    const int input = (255 * i + kIntervals / 2) / kIntervals;
    points[i] = {input, table[input]};
  }
  return Contour(points);
}

}  // namespace

// An entry found in neither map is the identity, since ReadEntry does not store those.
ByteTable CCurvesAdjustmentLayer::GetTable(int entry) const {
  if (storedTables_.contains(entry)) return storedTables_.at(entry);
  ByteTable table = IdentityTable();
  if (storedCurves_.contains(entry)) storedCurves_.at(entry).BuildTable8(table);
  return table;
}

Contour CCurvesAdjustmentLayer::GetCurve(int entry) const {
  if (storedCurves_.contains(entry)) return storedCurves_.at(entry);
  return storedTables_.contains(entry) ? SampleTable(storedTables_.at(entry)) : Contour();
}

// Runs the real writer on a counting stream, so the size depends on the stored entries and follows
// each change to WriteParameters.
int32_t CCurvesAdjustmentLayer::GetRecordSize() const {
  return PaddedRecordSize(
      CountWrittenBytes([&](SWriteStream& stream) { WriteParameters(stream); }));
}

void CCurvesAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t length) {
  // Taken before the form byte is read, because length includes that byte.
  const int64_t end = stream.GetPosition() + length;
  isTableForm_ = stream.ReadBool();
  // The map of the other form is emptied, so entries from an earlier read cannot show through in
  // GetTable or GetCurve.
  storedTables_ = isTableForm_ ? ReadSets<TableForm>(stream, end) : Entries<TableForm>();
  storedCurves_ = isTableForm_ ? Entries<PointForm>() : ReadSets<PointForm>(stream, end);
}

void CCurvesAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteBool(isTableForm_);
  if (isTableForm_) {
    WriteSets<TableForm>(stream, storedTables_);
  } else {
    WriteSets<PointForm>(stream, storedCurves_);
  }
}

void CCurvesAdjustmentLayer::BuildTables() {
  ToneTables curves;
  // The array is declared without values, so the loop has to fill each entry, with identity tables
  // for those not stored.
  for (int entry = 0; entry < kToneEntryCount; ++entry) curves[entry] = GetTable(entry);
  ToneTables built{};
  BuildCurvesTables(*GetColorSpace(), curves, built);
  tables_ = PlaneTablesOf(built);
}

void CCurvesAdjustmentLayer::Apply(const Teluvar::ImageTile& source,
                                   Teluvar::ImageTile& destination) const {
  // The colour space already had its say in BuildTables, so this only looks values up in the
  // finished tables.
  destination.ApplyChannelTables(source, tables_);
}

}  // namespace gvf
