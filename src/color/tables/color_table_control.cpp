/*
 * Holds and applies two lists that steer a palette: locked colours, and shift entries that map a
 * starting colour to a remap colour. The lists live in a rep that copies can share, so changes go
 * through MakeUnique. Lock, Unlock and IsLocked take a colour as it is after remapping and trace
 * it back through the entries to its start, so the two lists have to be read together. ShiftBatch
 * does that work for many entries at once, and ApplyColorTableControl runs the finished lists over
 * a ColorTable.
 */
#include "color/tables/color_table_control.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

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

// Alpha 0 alone counts; a colour of alpha 1 is not transparent here.
bool IsTransparent(NativeQuad color) { return color.alpha == 0; }

template <class Vector, class Value>
void EraseFirst(Vector& vector, const Value& value) {
  // One occurrence goes at most; a duplicate further on stays, and a value not found changes
  // nothing.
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
  // A count of zero or less skips the check and is returned as it is; the callers' loops then read
  // no items.
  if (count > 0) stream.RequireBytes(count, itemSize);
  return count;
}

// Lock and SetShiftEntry for many entries at once, each colour found by an index rather than by a
// search. Every colour that takes part is numbered, through one sort of them all. The entries
// keep their positions: one replaced leaves a hole, so that the live entries stay in the order of
// their positions, which is the order of the vector.
class ShiftBatch {
 public:
  // `locked` gains the colours locked as it goes; the held entries come first.
  ShiftBatch(std::vector<NativeQuad>& locked, std::span<const ShiftEntry> held,
             std::span<const ShiftEntry> added)
      : locked_(locked),
        lockedCount_(locked.size()),
        heldCount_(static_cast<uint32_t>(held.size())) {
    // Positions and slots are numbered in 32 bits.
    if (locked.size() + 2 * (held.size() + added.size()) >= kNone) ThrowBadAlloc();
    entries_.reserve(held.size() + added.size());
    entries_.insert(entries_.end(), held.begin(), held.end());
    entries_.insert(entries_.end(), added.begin(), added.end());
    // Has to run before Enter, which finds its colours through numbers_ and colors_.
    NumberColors();
    nextStarting_.assign(entries_.size(), kNone);
    nextAwaiting_.assign(entries_.size(), kNone);
    // The added entries stay out of the chains until Set, so that Lock sees the state as it was
    // before them.
    for (uint32_t position = 0; position < heldCount_; ++position) Enter(position);
  }

  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }

  // Lock of the start of the entry at `position`, which is not entered yet.
  void Lock(uint32_t position) {
    Color& start = colors_[StartOf(position)];
    // Nothing live maps to this colour, so it is locked itself. Otherwise the starts of the
    // entries mapping to it are locked in its place, as in ColorTableControl::Lock.
    if (start.mappingTo == 0) {
      LockStartOf(position);
      return;
    }
    for (uint32_t source = start.awaitingLock.first; source != kNone;
         source = nextAwaiting_[source]) {
      // Set leaves a replaced entry in this chain, so holes are passed over.
      if (entries_[source]) LockStartOf(source);
    }
    // Those starts stay locked and need no second visit; without this, repeated locks of one
    // colour would walk the same chain again.
    start.awaitingLock = {};
  }

  // SetShiftEntry of the entry at `position`: the first live entry of its start goes.
  void Set(uint32_t position) {
    Chain& same = colors_[StartOf(position)].starting;
    // The held entries may contain several with one start, hence a chain. The first goes, as with
    // EraseFirstWithStart.
    if (const uint32_t first = same.first; first != kNone) {
      same.first = nextStarting_[first];
      // With `last` left behind, Append would hang the next position on the removed entry and
      // `first` would stay empty.
      if (same.first == kNone) same.last = kNone;
      // Keeps the count to live entries, so that Lock can tell a colour whose remaps have all been
      // replaced.
      --colors_[RemapOf(first)].mappingTo;
      entries_[first].reset();
    }
    Enter(position);
  }

  std::vector<ShiftEntry> LiveEntries() const {
    std::vector<ShiftEntry> live;
    for (const std::optional<ShiftEntry>& entry : entries_) {
      if (entry) live.push_back(*entry);
    }
    return live;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Positions, first to last, threaded through a vector of successors.
  struct Chain {
    uint32_t first = kNone;
    uint32_t last = kNone;
  };
  // The live entries that start at a colour; how many live entries map to it; and those mapping
  // to it whose start was not yet locked when it was last locked. Nothing is unlocked here, so a
  // start once locked stays so.
  struct Color {
    bool locked = false;
    uint32_t mappingTo = 0;
    Chain starting;
    Chain awaitingLock;
  };

  // The slots that colours fill: the locked colours, then each entry's start and remap colour.
  // A colour is numbered by the first slot that it fills, so that the entries meet their colours
  // roughly in the order of their numbers.
  void NumberColors() {
    std::vector<uint64_t> slots;
    slots.reserve(lockedCount_ + 2 * entries_.size());
    const auto add = [&](NativeQuad color) {
      slots.push_back(uint64_t{color.Word()} << 32 | slots.size());
    };
    for (const NativeQuad color : locked_) add(color);
    for (const std::optional<ShiftEntry>& entry : entries_) {
      add(entry->rangeStart);
      add(entry->remapColor);
    }
    SortByColor(slots);
    numbers_.resize(slots.size());
    uint32_t number = 0;
    for (size_t index = 0; index < slots.size(); ++index) {
      const auto slot = static_cast<uint32_t>(slots[index]);
      // Equal colours now stand together with their slots rising, so the first of a run is its
      // lowest slot. With A locked and one entry from B to A, slots 0, 1 and 2 hold A, B and A,
      // and get numbers 0, 1 and 0.
      if (index == 0 || slots[index] >> 32 != slots[index - 1] >> 32) number = slot;
      numbers_[slot] = number;
    }
    colors_.resize(slots.size());
    for (size_t index = 0; index < lockedCount_; ++index) colors_[numbers_[index]].locked = true;
  }

  // By the colour in the high half alone, a byte a pass: work linear in the slots. A byte that
  // all colours share takes no pass.
  static void SortByColor(std::vector<uint64_t>& slots) {
    constexpr int kPasses = 4;
    std::array<std::array<size_t, 256>, kPasses> starts{};
    for (const uint64_t slot : slots) {
      for (int pass = 0; pass < kPasses; ++pass) ++starts[pass][slot >> (32 + 8 * pass) & 0xFF];
    }
    std::vector<uint64_t> sorted;
    for (int pass = 0; pass < kPasses; ++pass) {
      std::array<size_t, 256>& start = starts[pass];
      // A count equal to the total means that all share this byte, like the alpha byte of opaque
      // colours. With no slots every count is 0 and matches, so empty input takes no pass.
      if (std::ranges::find(start, slots.size()) != start.end()) continue;
      size_t total = 0;
      // Turns counts into first positions: 2, 0, 3 becomes 0, 2, 2.
      for (size_t& count : start) total += std::exchange(count, total);
      sorted.resize(slots.size());
      // Walking in order keeps the pass stable, which preserves the work of the lower bytes and
      // the rising slots within a colour.
      for (const uint64_t slot : slots) sorted[start[slot >> (32 + 8 * pass) & 0xFF]++] = slot;
      slots.swap(sorted);
    }
  }

  uint32_t StartOf(uint32_t position) const {
    // With 2 locked colours, the entry at position 3 has its start in slot 8 and its remap colour
    // in slot 9.
    return numbers_[lockedCount_ + 2 * size_t{position}];
  }
  uint32_t RemapOf(uint32_t position) const {
    return numbers_[lockedCount_ + 2 * size_t{position} + 1];
  }

  void Append(Chain& chain, std::vector<uint32_t>& next, uint32_t position) {
    if (chain.last == kNone) {
      chain.first = position;
    } else {
      // The new position's own successor is still kNone from the constructor, which holds as long
      // as a position is entered only once.
      next[chain.last] = position;
    }
    chain.last = position;
  }

  void Enter(uint32_t position) {
    Append(colors_[StartOf(position)].starting, nextStarting_, position);
    Color& target = colors_[RemapOf(position)];
    ++target.mappingTo;
    Append(target.awaitingLock, nextAwaiting_, position);
  }

  void LockStartOf(uint32_t position) {
    Color& color = colors_[StartOf(position)];
    // The flag stands in for a search of the locked list.
    if (color.locked) return;
    color.locked = true;
    locked_.push_back(entries_[position]->rangeStart);
  }

  std::vector<NativeQuad>& locked_;
  // Taken before locked_ grows, because it is the offset of the entries' slots.
  const size_t lockedCount_;
  const uint32_t heldCount_;
  std::vector<std::optional<ShiftEntry>> entries_;
  std::vector<Color> colors_;
  // The number of the colour in each slot.
  std::vector<uint32_t> numbers_;
  std::vector<uint32_t> nextStarting_;
  std::vector<uint32_t> nextAwaiting_;
};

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
  // Order counts in both lists, so the same colours locked in another sequence compare unequal;
  // setAside is left out.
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
  // A remap colour counts as locked when its start is. With A locked and an entry from A to B, B
  // is locked although the list holds only A.
  return std::ranges::any_of(rep_->entries, [&](const ShiftEntry& entry) {
    return entry.remapColor == color && Contains(rep_->locked, entry.rangeStart);
  });
}

bool ColorTableControl::IsRemapTarget(NativeQuad color) const {
  return std::ranges::find(rep_->entries, color, &ShiftEntry::remapColor) != rep_->entries.end();
}

NativeQuad ColorTableControl::GetRemapSource(NativeQuad color) const {
  const auto found = std::ranges::find(rep_->entries, color, &ShiftEntry::remapColor);
  // The first match wins. IsRemapTarget tells a missing entry from one whose start equals
  // NativeQuad().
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
  // Skipped after a remap: with an entry from A to B, Lock(B) adds A and not B.
  if (!remapped && !Contains(rep.locked, color)) rep.locked.push_back(color);
}

void ColorTableControl::Unlock(NativeQuad color) {
  Rep& rep = MakeUnique();
  for (const ShiftEntry& entry : rep.entries) {
    if (entry.remapColor == color) EraseFirst(rep.locked, entry.rangeStart);
  }
  // Runs whether or not an entry matched, since the colour may have been locked before an entry
  // came to map to it.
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
  // The replacement goes to the end, so an entry set again changes its place in the order.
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
  // The batch copies the entries but appends straight to rep.locked, so nothing may replace the
  // rep while it runs.
  ShiftBatch batch(rep.locked, rep.entries, added);
  for (uint32_t position = static_cast<uint32_t>(rep.entries.size()); position < batch.Count();
       ++position) {
    // Locking has to come first. If A maps to B and the new entry maps B to itself, Lock finds
    // only A and locks that; after Set it would lock B too.
    batch.Lock(position);
    batch.Set(position);
  }
  rep.entries = batch.LiveEntries();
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
  // Set before the next loop, where IsLocked reads it: a remap colour now counts as locked only
  // through an entry that survived. rep.locked keeps its old content until that loop is done.
  rep.entries = std::move(entries);
  std::vector<NativeQuad> locked;
  for (const NativeQuad color : colors) {
    // With A locked, an entry from A to B and both in the table, the new list holds both, in table
    // order.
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
    // base() of a reverse iterator points one past its element, hence the step. The start is
    // unlocked first because this erase ends the iterator, and the search then begins anew.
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
    // For 0x00336699 this maps 0xFF336699 to it. The entry has to exist before Lock, which then
    // traces the transparent colour back and locks the opaque one. In the other order, with
    // nothing else mapping there, the transparent colour itself would be locked.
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
  // Everything has been decoded by now, so a throw above leaves the control untouched. The lists
  // are added to what it holds, not put in its place.
  Rep& rep = MakeUnique();
  rep.locked.insert(rep.locked.end(), locked.begin(), locked.end());
  rep.entries.insert(rep.entries.end(), entries.begin(), entries.end());
}

void ColorTableControl::WriteToStream(SWriteStream& stream) const {
  // A count, the locked colours, a second count, then three colours an entry; ReadFromStream
  // relies on this order.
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
  // The control changes only once the whole input has been read, and here too the lists are
  // appended.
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
  // Working on a copy lets source and destination be one table, and leaves the destination alone
  // if a step throws.
  ColorTable table = *source;
  ApplyLockedColors(table, locked);
  SnapToWebColors(webShiftPercent, table, *indices);
  // Applied again because the snapping in between works on the same table.
  ApplyLockedColors(table, locked);

  std::vector<NativeQuad> colors(table.GetColors().begin(), table.GetColors().end());
  const size_t before = colors.size();
  std::vector<NativeQuad> shifted;
  for (const ShiftEntry& entry : entries) shifted.push_back(entry.rangeStart);
  ApplyShiftedEntries(shifted, entries, colors);
  // Only what lies beyond the first `before` colours is added; changes to the earlier ones would
  // stay in the local list.
  for (size_t i = before; i < colors.size(); ++i) AddColor(table, colors[i], true);

  ApplyColorRanges(table, entries);
  ApplyLockedColors(table, locked);
  *destination = table;
}

}  // namespace gvf
