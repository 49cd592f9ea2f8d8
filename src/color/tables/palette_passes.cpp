/*
 * Steers a palette by replacing its colours. Snapping to web colours, mapping ranges and picking
 * from a long list of locked colours differ in the replacement they hand to ReplaceAndMerge, which
 * rebuilds the table; a list of locked colours that fits is written over existing entries instead.
 * FindUnusedColor and ApplyShiftedEntries change no table: one searches for a free colour, the
 * other extends a plain list.
 */
#include "color/tables/palette_passes.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>

#include "color/tables/built_in_palettes.h"
#include "color/tables/table_operations.h"

namespace gvf {
namespace {

using IndexMap = std::array<uint8_t, ColorTable::kCapacity>;

// Rebuilds the table from the replacement of each entry, and answers where each entry went.
template <class Replace>
IndexMap ReplaceAndMerge(ColorTable& table, Replace replace) {
  // A colour that is already in the new table is reused, so the first of several merged entries
  // sets their position. The new table cannot overflow, as it gets at most one entry for each old
  // one. Slots of the map beyond the count stay 0.
  ColorTable merged;
  IndexMap newIndex{};
  for (int32_t i = 0; i < table.GetCount(); ++i) {
    const int32_t index = AddColor(merged, replace(table.GetEntry(i)), /*alwaysAppend=*/false);
    merged.SetEntryWord(index, merged.GetEntryWord(index) + table.GetEntryWord(i));
    newIndex[i] = index;
  }
  table = merged;
  return newIndex;
}

constexpr uint8_t NearestWebLevel(uint8_t value) {
  // Adding half a step rounds to the nearest multiple: with a step of 51, 25 goes to 0 and 26 to
  // 51.
  return (value + kWebLevelStep / 2) / kWebLevelStep * kWebLevelStep;
}

NativeQuad SnapColor(NativeQuad color, int64_t tolerance) {
  const auto isNear = [&](uint8_t value) {
    return std::abs(value - NearestWebLevel(value)) <= tolerance;
  };
  // One channel that is too far off keeps the whole colour as it was.
  if (color.alpha != 255 || !isNear(color.red) || !isNear(color.green) || !isNear(color.blue)) {
    return color;
  }
  return NativeQuad::FromRGB(NearestWebLevel(color.red), NearestWebLevel(color.green),
                             NearestWebLevel(color.blue));
}

void PickFromLockedColors(ColorTable& table, std::span<const NativeQuad> locked) {
  std::vector<NativeQuad> candidates(locked.begin(), locked.end());
  ReplaceAndMerge(table, [&](NativeQuad color) {
    const auto nearest = candidates.begin() + FindNearestInList(candidates, color);
    // Copied before the erase, which moves later candidates into its place. Erasing keeps a list
    // item from being picked twice, and the list cannot run out because it is longer than the
    // table.
    const NativeQuad picked = *nearest;
    candidates.erase(nearest);
    return picked;
  });
}

// The table has at least as many entries as there are locked colours.
void OverwriteWithLockedColors(ColorTable& table, std::span<const NativeQuad> locked) {
  // Entries that already hold a locked colour are marked before anything is overwritten. Otherwise
  // an earlier locked colour could land on one of them.
  std::bitset<ColorTable::kCapacity> isLocked;
  for (const NativeQuad color : locked) {
    if (const auto index = FindExactColor(table, color)) isLocked.set(*index);
  }
  for (const NativeQuad color : locked) {
    if (FindExactColor(table, color)) continue;
    const auto distanceTo = [&](int32_t index) {
      return RGBADistance(table.GetEntry(index), color);
    };
    // A free entry is always found: this colour is not in the table yet, so fewer entries are
    // marked than there are locked colours.
    int32_t nearest = -1;
    for (int32_t i = 0; i < table.GetCount(); ++i) {
      if (!isLocked[i] && (nearest < 0 || distanceTo(i) < distanceTo(nearest))) nearest = i;
    }
    table.SetEntry(nearest, color);
    isLocked.set(nearest);
  }
}

}  // namespace

bool ShiftEntry::Contains(NativeQuad color) const {
  return ByteBetween(rangeStart.red, color.red, rangeEnd.red) &&
         ByteBetween(rangeStart.green, color.green, rangeEnd.green) &&
         ByteBetween(rangeStart.blue, color.blue, rangeEnd.blue) &&
         ByteBetween(rangeStart.alpha, color.alpha, rangeEnd.alpha);
}

std::optional<NativeQuad> FindUnusedColor(const ColorTable& table,
                                          std::span<const ShiftEntry> ranges, bool transparent) {
  constexpr uint8_t NativeQuad::*kRotation[] = {&NativeQuad::red, &NativeQuad::blue,
                                                &NativeQuad::green};
  NativeQuad color = NativeQuad::FromRGB(0, 0, 0, transparent ? 0 : 255);
  const auto targetsColor = [&](const ShiftEntry& range) {
    return RGBDistance(range.remapColor, color) == 0;
  };
  for (int step = 0; step < 3 * 256; ++step) {
    if (!FindExactColor(table, color) && std::ranges::none_of(ranges, targetsColor)) return color;
    // Stepping red, blue and green in turn gives 000000, 010000, 010001, 010101 and so on, so the
    // tries stay close to gray.
    ++(color.*kRotation[step % 3]);
  }
  return std::nullopt;
}

void SnapToWebColors(int32_t tolerancePercent, ColorTable& table, std::span<uint8_t> indices) {
  constexpr int64_t kFullTolerance = 26;
  // 20 % gives 520 / 100 = 5. No byte is more than 25 away from a web level, so the full 26
  // reaches them all.
  const int64_t tolerance = tolerancePercent * kFullTolerance / 100;
  const IndexMap newIndex =
      ReplaceAndMerge(table, [&](NativeQuad color) { return SnapColor(color, tolerance); });
  for (uint8_t& index : indices) index = newIndex[index];
}

void ApplyColorRanges(ColorTable& table, std::span<const ShiftEntry> ranges) {
  // The target is not matched against the ranges again, so ranges do not chain.
  ReplaceAndMerge(table, [&](NativeQuad color) {
    for (const ShiftEntry& range : ranges) {
      if (range.Contains(color)) return range.remapColor;
    }
    return color;
  });
}

void ApplyLockedColors(ColorTable& table, std::span<const NativeQuad> locked) {
  if (table.GetColors().size() < locked.size()) {
    PickFromLockedColors(table, locked);
  } else {
    OverwriteWithLockedColors(table, locked);
  }
}

void ApplyShiftedEntries(std::span<const NativeQuad> shifted, std::span<const ShiftEntry> ranges,
                         std::vector<NativeQuad>& colors) {
  for (NativeQuad color : shifted) {
    // Just the start of a range counts here, not what lies between its bounds. The check for
    // duplicates follows the mapping, so two colours with the same target add it once.
    const auto range = std::ranges::find(ranges, color, &ShiftEntry::rangeStart);
    if (range != ranges.end()) color = range->remapColor;
    if (std::ranges::find(colors, color) == colors.end()) colors.push_back(color);
  }
}

}  // namespace gvf
