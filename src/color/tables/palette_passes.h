// The passes by which the user's choices steer a reduced palette. Where a pass makes entries equal
// they merge into one, whose entry word is the sum of theirs.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "color/tables/color_table.h"

namespace gvf {

// Maps a range of colours, those between two bounds in every channel and in alpha, to one colour.
struct ShiftEntry {
  NativeQuad rangeStart;
  NativeQuad rangeEnd;
  NativeQuad remapColor;

  bool Contains(NativeQuad color) const;
  bool operator==(const ShiftEntry&) const = default;
};

// A colour near black that is neither in the table nor the target of a range. Nothing when the
// ranges take up all of the 768 colours that are tried.
std::optional<NativeQuad> FindUnusedColor(const ColorTable& table,
                                          std::span<const ShiftEntry> ranges, bool transparent);

// Moves the opaque entries that are close enough to a web colour onto it; at 100 % all of them are.
// `indices` refer to the table, and are kept pointing at the same entries.
void SnapToWebColors(int32_t tolerancePercent, ColorTable& table, std::span<uint8_t> indices);

// An entry that lies in several ranges follows the first.
void ApplyColorRanges(ColorTable& table, std::span<const ShiftEntry> ranges);

// Gets as many of the locked colours into the table as it has entries, each in place of a near one.
// No locked colour displaces another.
void ApplyLockedColors(ColorTable& table, std::span<const NativeQuad> locked);

// Adds each shifted colour, or the target of the range that starts with it, unless `colors` has it.
void ApplyShiftedEntries(std::span<const NativeQuad> shifted, std::span<const ShiftEntry> ranges,
                         std::vector<NativeQuad>& colors);

}  // namespace gvf
