#include "color/tables/color_table_control.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "color/tables/table_operations.h"
#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr uint8_t kOpaque = 255;

const ActionKey kControlClass("ColorTableControl");
const ActionKey kShiftEntryClass("ShiftEntry");
const ActionKey kLockedColorsKey("lockedColors");
const ActionKey kShiftEntriesKey("shiftEntries");
const ActionKey kRangeStartKey("rangeStart");
const ActionKey kRangeEndKey("rangeEnd");
const ActionKey kRemapColorKey("remapColor");

// Colours as alpha, red, green and blue bytes.
constexpr int64_t kStoredColorSize = 4;
constexpr int64_t kStoredEntrySize = 3 * kStoredColorSize;

bool IsTransparent(NativeQuad color) { return color.alpha == 0; }

template <class Vector, class Value>
void EraseFirst(Vector& vector, const Value& value) {
  const auto found = std::ranges::find(vector, value);
  if (found != vector.end()) vector.erase(found);
}

template <class Value>
bool Contains(const std::vector<Value>& vector, const Value& value) {
  return std::ranges::find(vector, value) != vector.end();
}

void EraseFirstWithStart(std::vector<ShiftEntry>& entries, NativeQuad rangeStart) {
  const auto found = std::ranges::find(entries, rangeStart, &ShiftEntry::rangeStart);
  if (found != entries.end()) entries.erase(found);
}

template <class Value, class Less>
bool LexicographicLess(const std::vector<Value>& a, const std::vector<Value>& b, Less less) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
}

void WriteColor(SWriteStream& stream, NativeQuad color) {
  stream.WriteInt32(static_cast<int32_t>(color.Word()));
}

NativeQuad ReadColor(SReadStream& stream) { return NativeQuad::FromWord(stream.ReadUInt32()); }

// A count that the stream cannot hold throws before anything is read.
int32_t ReadCount(SReadStream& stream, int64_t itemSize) {
  const int32_t count = stream.ReadInt32();
  if (count > 0) stream.RequireBytes(count, itemSize);
  return count;
}

}  // namespace

bool ShiftEntryLess(const ShiftEntry& a, const ShiftEntry& b) {
  if (a.rangeStart != b.rangeStart) return NativeQuadLess(a.rangeStart, b.rangeStart);
  if (a.rangeEnd != b.rangeEnd) return NativeQuadLess(a.rangeEnd, b.rangeEnd);
  return NativeQuadLess(a.remapColor, b.remapColor);
}

ColorTableControl::ColorTableControl() : rep_(new Rep) {}

ColorTableControl::ColorTableControl(const TActionDescriptor& descriptor) : ColorTableControl() {
  ReadDescriptor(descriptor);
}

ColorTableControl::ColorTableControl(SReadStream& stream) : ColorTableControl() {
  ReadFromStream(stream);
}

bool ColorTableControl::operator==(const ColorTableControl& other) const {
  return rep_ == other.rep_ ||
         (rep_->locked == other.rep_->locked && rep_->entries == other.rep_->entries);
}

bool ColorTableControl::operator<(const ColorTableControl& other) const {
  if (rep_ == other.rep_) return false;
  if (rep_->locked != other.rep_->locked) {
    return LexicographicLess(rep_->locked, other.rep_->locked, NativeQuadLess);
  }
  return LexicographicLess(rep_->entries, other.rep_->entries, ShiftEntryLess);
}

bool ColorTableControl::IsLocked(NativeQuad color) const {
  if (Contains(rep_->locked, color)) return true;
  return std::ranges::any_of(rep_->entries, [&](const ShiftEntry& entry) {
    return entry.remapColor == color && Contains(rep_->locked, entry.rangeStart);
  });
}

bool ColorTableControl::IsRemapTarget(NativeQuad color) const {
  return std::ranges::find(rep_->entries, color, &ShiftEntry::remapColor) != rep_->entries.end();
}

NativeQuad ColorTableControl::GetRemapSource(NativeQuad color) const {
  const auto found = std::ranges::find(rep_->entries, color, &ShiftEntry::remapColor);
  return found != rep_->entries.end() ? found->rangeStart : NativeQuad();
}

bool ColorTableControl::HasTransparentRemap() const {
  return std::ranges::any_of(
      rep_->entries, [](const ShiftEntry& entry) { return IsTransparent(entry.remapColor); });
}

void ColorTableControl::Lock(NativeQuad color) {
  Rep& rep = MakeUnique();
  bool remapped = false;
  for (const ShiftEntry& entry : rep.entries) {
    if (entry.remapColor != color) continue;
    remapped = true;
    if (!Contains(rep.locked, entry.rangeStart)) rep.locked.push_back(entry.rangeStart);
  }
  if (!remapped && !Contains(rep.locked, color)) rep.locked.push_back(color);
}

void ColorTableControl::Unlock(NativeQuad color) {
  Rep& rep = MakeUnique();
  for (const ShiftEntry& entry : rep.entries) {
    if (entry.remapColor == color) EraseFirst(rep.locked, entry.rangeStart);
  }
  EraseFirst(rep.locked, color);
}

void ColorTableControl::ClearLockedColors() { MakeUnique().locked.clear(); }

void ColorTableControl::SetLockedColors(std::vector<NativeQuad> colors) {
  MakeUnique().locked = std::move(colors);
}

void ColorTableControl::SetShiftEntry(NativeQuad rangeStart, NativeQuad rangeEnd,
                                      NativeQuad remapColor) {
  Rep& rep = MakeUnique();
  EraseFirstWithStart(rep.entries, rangeStart);
  rep.entries.push_back({rangeStart, rangeEnd, remapColor});
}

void ColorTableControl::RemoveShiftEntry(NativeQuad rangeStart) {
  EraseFirstWithStart(MakeUnique().entries, rangeStart);
}

void ColorTableControl::RemoveRemapsTo(NativeQuad color) {
  std::erase_if(MakeUnique().entries,
                [&](const ShiftEntry& entry) { return entry.remapColor == color; });
}

void ColorTableControl::ReplaceRemapColor(NativeQuad oldColor, NativeQuad newColor) {
  for (ShiftEntry& entry : MakeUnique().entries) {
    if (entry.remapColor == oldColor) entry.remapColor = newColor;
  }
}

void ColorTableControl::LockAndSetShiftEntries(std::span<const ShiftEntry> added) {
  Rep& rep = MakeUnique();
  // Positions never move: an entry replaced leaves a hole, closed at the end, so that the live
  // entries stay in the order of their positions.
  std::vector<std::optional<ShiftEntry>> entries(rep.entries.begin(), rep.entries.end());
  entries.reserve(entries.size() + added.size());
  std::unordered_set<uint32_t> locked;
  for (const NativeQuad color : rep.locked) locked.insert(color.Word());
  // By colour: the live entries that start at it, first to last; how many live entries map to it;
  // and the entries mapping to it whose start was not yet locked when it was last locked. Nothing
  // is unlocked here, so a start once locked stays so.
  std::unordered_map<uint32_t, std::deque<size_t>> startingAt;
  std::unordered_map<uint32_t, size_t> mappingTo;
  std::unordered_map<uint32_t, std::vector<size_t>> awaitingLock;
  const auto enter = [&](size_t position) {
    const ShiftEntry& entry = *entries[position];
    startingAt[entry.rangeStart.Word()].push_back(position);
    ++mappingTo[entry.remapColor.Word()];
    awaitingLock[entry.remapColor.Word()].push_back(position);
  };
  const auto lock = [&](NativeQuad color) {
    if (locked.insert(color.Word()).second) rep.locked.push_back(color);
  };
  for (size_t position = 0; position < entries.size(); ++position) enter(position);

  for (const ShiftEntry& entry : added) {
    const uint32_t start = entry.rangeStart.Word();
    if (const auto mapped = mappingTo.find(start); mapped != mappingTo.end() && mapped->second) {
      std::vector<size_t>& waiting = awaitingLock[start];
      for (const size_t position : waiting) {
        if (entries[position]) lock(entries[position]->rangeStart);
      }
      waiting.clear();
    } else {
      lock(entry.rangeStart);
    }
    if (const auto same = startingAt.find(start);
        same != startingAt.end() && !same->second.empty()) {
      std::optional<ShiftEntry>& replaced = entries[same->second.front()];
      same->second.pop_front();
      --mappingTo[replaced->remapColor.Word()];
      replaced.reset();
    }
    entries.push_back(entry);
    enter(entries.size() - 1);
  }

  rep.entries.clear();
  for (const std::optional<ShiftEntry>& entry : entries) {
    if (entry) rep.entries.push_back(*entry);
  }
}

void ColorTableControl::ClearShiftEntries() { MakeUnique().entries.clear(); }

void ColorTableControl::SetShiftEntries(std::vector<ShiftEntry> entries) {
  MakeUnique().entries = std::move(entries);
}

void ColorTableControl::PruneToColorTable(const ColorTable& table) {
  const std::span<const NativeQuad> colors = table.GetColors();
  const auto inTable = [&](NativeQuad color) {
    return std::ranges::find(colors, color) != colors.end();
  };
  Rep& rep = MakeUnique();
  std::vector<ShiftEntry> entries;
  for (const ShiftEntry& entry : rep.entries) {
    if (inTable(entry.rangeStart) && !Contains(entries, entry)) entries.push_back(entry);
  }
  rep.entries = std::move(entries);
  std::vector<NativeQuad> locked;
  for (const NativeQuad color : colors) {
    if (IsLocked(color) && !Contains(locked, color)) locked.push_back(color);
  }
  rep.locked = std::move(locked);
}

void ColorTableControl::RemoveTransparentRemaps() {
  Rep& rep = MakeUnique();
  for (;;) {
    const auto last =
        std::ranges::find_if(rep.entries.rbegin(), rep.entries.rend(),
                             [](const ShiftEntry& e) { return IsTransparent(e.remapColor); });
    if (last == rep.entries.rend()) return;
    EraseFirst(rep.locked, last->rangeStart);
    rep.entries.erase(std::next(last).base());
  }
}

void ColorTableControl::SetAsideTransparentRemaps() {
  Rep& rep = MakeUnique();
  rep.setAside.clear();
  for (const ShiftEntry& entry : rep.entries) {
    if (IsTransparent(entry.remapColor)) rep.setAside.push_back(entry.remapColor);
  }
}

void ColorTableControl::RestoreTransparentRemaps() {
  const std::vector<NativeQuad> setAside = MakeUnique().setAside;
  for (const NativeQuad transparent : setAside) {
    NativeQuad opaque = transparent;
    opaque.alpha = kOpaque;
    if (IsRemapTarget(opaque)) continue;
    SetShiftEntry(opaque, opaque, transparent);
    Lock(transparent);
  }
  MakeUnique().setAside.clear();
}

TActionDescriptor ColorTableControl::ToDescriptor() const {
  TActionList locked;
  for (const NativeQuad color : rep_->locked)
    locked.AppendDescriptor(NativeQuadToDescriptor(color));
  TActionList entries;
  for (const ShiftEntry& entry : rep_->entries) {
    TActionDescriptor stored(kShiftEntryClass);
    stored.PutDescriptor(kRangeStartKey, NativeQuadToDescriptor(entry.rangeStart));
    stored.PutDescriptor(kRangeEndKey, NativeQuadToDescriptor(entry.rangeEnd));
    stored.PutDescriptor(kRemapColorKey, NativeQuadToDescriptor(entry.remapColor));
    entries.AppendDescriptor(stored);
  }
  TActionDescriptor descriptor(kControlClass);
  descriptor.PutList(kLockedColorsKey, locked);
  descriptor.PutList(kShiftEntriesKey, entries);
  return descriptor;
}

void ColorTableControl::ReadDescriptor(const TActionDescriptor& descriptor) {
  const TActionList lockedList = descriptor.GetList(kLockedColorsKey);
  const TActionList entryList = descriptor.GetList(kShiftEntriesKey);
  std::vector<NativeQuad> locked;
  for (const TActionValue& value : lockedList) {
    locked.push_back(NativeQuadFromDescriptor(value.GetDescriptorConst()));
  }
  std::vector<ShiftEntry> entries;
  for (const TActionValue& value : entryList) {
    const TActionDescriptor stored = value.GetDescriptorConst();
    const auto color = [&](ActionKey key) {
      return NativeQuadFromDescriptor(stored.GetDescriptor(key));
    };
    entries.push_back({color(kRangeStartKey), color(kRangeEndKey), color(kRemapColorKey)});
  }
  Rep& rep = MakeUnique();
  rep.locked.insert(rep.locked.end(), locked.begin(), locked.end());
  rep.entries.insert(rep.entries.end(), entries.begin(), entries.end());
}

void ColorTableControl::WriteToStream(SWriteStream& stream) const {
  stream.WriteInt32(static_cast<int32_t>(rep_->locked.size()));
  for (const NativeQuad color : rep_->locked) WriteColor(stream, color);
  stream.WriteInt32(static_cast<int32_t>(rep_->entries.size()));
  for (const ShiftEntry& entry : rep_->entries) {
    WriteColor(stream, entry.rangeStart);
    WriteColor(stream, entry.rangeEnd);
    WriteColor(stream, entry.remapColor);
  }
}

void ColorTableControl::ReadFromStream(SReadStream& stream) {
  std::vector<NativeQuad> locked;
  for (int32_t i = ReadCount(stream, kStoredColorSize); i > 0; --i) {
    locked.push_back(ReadColor(stream));
  }
  std::vector<ShiftEntry> entries;
  for (int32_t i = ReadCount(stream, kStoredEntrySize); i > 0; --i) {
    const NativeQuad rangeStart = ReadColor(stream);
    const NativeQuad rangeEnd = ReadColor(stream);
    entries.push_back({rangeStart, rangeEnd, ReadColor(stream)});
  }
  Rep& rep = MakeUnique();
  rep.locked.insert(rep.locked.end(), locked.begin(), locked.end());
  rep.entries.insert(rep.entries.end(), entries.begin(), entries.end());
}

void ApplyColorTableControl(const ColorTableControl& control, int32_t webShiftPercent,
                            const ColorTable* source, ColorTable* destination,
                            std::span<uint8_t>* indices) {
  if (!source || !destination || !indices) ThrowNullPointer();
  const std::vector<NativeQuad>& locked = control.GetLockedColors();
  const std::vector<ShiftEntry>& entries = control.GetShiftEntries();
  ColorTable table = *source;
  ApplyLockedColors(table, locked);
  SnapToWebColors(webShiftPercent, table, *indices);
  ApplyLockedColors(table, locked);

  std::vector<NativeQuad> colors(table.GetColors().begin(), table.GetColors().end());
  const size_t before = colors.size();
  std::vector<NativeQuad> shifted;
  for (const ShiftEntry& entry : entries) shifted.push_back(entry.rangeStart);
  ApplyShiftedEntries(shifted, entries, colors);
  for (size_t i = before; i < colors.size(); ++i) AddColor(table, colors[i], true);

  ApplyColorRanges(table, entries);
  ApplyLockedColors(table, locked);
  *destination = table;
}

}  // namespace gvf
