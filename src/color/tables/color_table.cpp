/*
 * Implements the palette as a counted block shared between copies. Setters compare first and call
 * MakeUnique only when a value really changes, so setting what is already there does not part the
 * table from its copies. The stream constructor and WriteBinary must agree field for field.
 */
#include "color/tables/color_table.h"

#include <cstring>
#include <tuple>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

int32_t Checked(int32_t index) {
  // Bounded by the capacity and not by the count, so entries past the count can be read and set.
  Require(index >= 0 && index < ColorTable::kCapacity);
  return index;
}

}  // namespace

ColorTable::ColorTable() : rep_(Quellmark::MakeRef<Rep>()) {}

ColorTable::ColorTable(std::span<const NativeQuad> colors) : ColorTable() {
  // The block is new and unshared, so its count may be raised in place. A 257th colour throws in
  // SetEntry.
  for (const NativeQuad color : colors) SetEntry(rep_->count++, color);
}

// An entry is stored as alpha, red, green, blue whatever the stream's byte order.
ColorTable::ColorTable(SReadStream& stream) : ColorTable() {
  SetCount(stream.ReadInt32());
  for (NativeQuad& entry : rep_->entries) entry = NativeQuad::FromWord(stream.ReadOSType());
  SetExact(stream.ReadBool());
}

void ColorTable::WriteBinary(SWriteStream& stream) const {
  stream.WriteInt32(GetCount());
  // All 256 entries go out whatever the count, because the reading loop takes 256.
  for (const NativeQuad entry : GetAllEntries()) stream.WriteOSType(entry.Word());
  stream.WriteBool(IsExact());
}

void ColorTable::SetCount(int32_t count) {
  Require(count >= 0 && count <= kCapacity);
  if (count != GetCount()) MakeUnique().count = count;
}

const NativeQuad& ColorTable::EntryAt(int32_t index) const { return rep_->entries[Checked(index)]; }

void ColorTable::SetEntry(int32_t index, NativeQuad color) {
  // GetEntry has checked the index by the time the raw array is written.
  if (color != GetEntry(index)) MakeUnique().entries[index] = color;
}

uint32_t ColorTable::GetEntryWord(int32_t index) const { return rep_->entryWords[Checked(index)]; }

void ColorTable::SetEntryWord(int32_t index, uint32_t word) {
  if (word != GetEntryWord(index)) MakeUnique().entryWords[index] = word;
}

void ColorTable::SetExact(bool isExact) {
  if (isExact != IsExact()) MakeUnique().isExact = isExact;
}

void ColorTable::SetExtraWord(uint32_t word) {
  if (word != GetExtraWord()) MakeUnique().extraWord = word;
}

int ColorTable::Compare(const ColorTable& other) const {
  if (rep_ == other.rep_) return 0;
  const Rep& a = *rep_;
  const Rep& b = *other.rep_;
  const auto order =
      std::tie(a.count, a.isExact, a.extraWord) <=> std::tie(b.count, b.isExact, b.extraWord);
  if (order != 0) return order < 0 ? -1 : 1;
  // The counts are equal from here on, so a.count covers both tables. Bytes compare in memory
  // order, which need not be the order of NativeQuadLess.
  const int byColors =
      std::memcmp(a.entries.data(), b.entries.data(), a.count * sizeof(NativeQuad));
  if (byColors != 0) return byColors;
  return std::memcmp(a.entryWords.data(), b.entryWords.data(), a.count * sizeof(uint32_t));
}

}  // namespace gvf
