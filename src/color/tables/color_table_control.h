// The user's steering of a reduced palette: colours locked so that they stay in it, and shift
// entries that map a colour (or a range of colours) to another, possibly transparent, one. Copies
// share the record until one of them changes.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "color/tables/color_table.h"
#include "color/tables/palette_passes.h"
#include "foundation/memory/auto_ref.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// By rangeStart, then rangeEnd, then remapColor.
bool ShiftEntryLess(const ShiftEntry& a, const ShiftEntry& b);

class ColorTableControl {
 public:
  ColorTableControl();
  explicit ColorTableControl(const TActionDescriptor& descriptor);
  explicit ColorTableControl(SReadStream& stream);

  // The colours set aside do not count.
  bool operator==(const ColorTableControl& other) const;
  bool operator<(const ColorTableControl& other) const;

  const std::vector<NativeQuad>& GetLockedColors() const { return rep_->locked; }
  const std::vector<ShiftEntry>& GetShiftEntries() const { return rep_->entries; }

  // A colour is locked itself, or as the target of an entry whose start is locked.
  bool IsLocked(NativeQuad color) const;
  bool IsRemapTarget(NativeQuad color) const;
  // The start of the first entry that maps to the colour; the all-zero colour for none.
  NativeQuad GetRemapSource(NativeQuad color) const;
  bool HasTransparentRemap() const;

  // Locking a target locks the starts of the entries that map to it.
  void Lock(NativeQuad color);
  void Unlock(NativeQuad color);
  void ClearLockedColors();
  void SetLockedColors(std::vector<NativeQuad> colors);

  // Replaces the entry of that start, and puts the new one last.
  void SetShiftEntry(NativeQuad rangeStart, NativeQuad rangeEnd, NativeQuad remapColor);
  void RemoveShiftEntry(NativeQuad rangeStart);
  void RemoveRemapsTo(NativeQuad color);
  void ReplaceRemapColor(NativeQuad oldColor, NativeQuad newColor);
  // Lock of each entry's start and then SetShiftEntry of the entry, entry by entry, as the older
  // settings store their shifts, with the colours looked up by key rather than searched for.
  void LockAndSetShiftEntries(std::span<const ShiftEntry> entries);
  void ClearShiftEntries();
  void SetShiftEntries(std::vector<ShiftEntry> entries);

  // Keeps the entries that start at a colour of the table, and the locks of its colours.
  void PruneToColorTable(const ColorTable& table);

  // Transparency off: set aside the transparent targets, then remove their entries and locks.
  // Transparency on: restore each as an entry from its opaque twin, locked.
  void RemoveTransparentRemaps();
  void SetAsideTransparentRemaps();
  void RestoreTransparentRemaps();

  TActionDescriptor ToDescriptor() const;
  // Appends what the descriptor holds; both lists must be there.
  void ReadDescriptor(const TActionDescriptor& descriptor);
  void WriteToStream(SWriteStream& stream) const;
  // Appends what the stream holds, all or nothing.
  void ReadFromStream(SReadStream& stream);

 private:
  struct Rep {
    std::vector<NativeQuad> locked;
    std::vector<ShiftEntry> entries;
    std::vector<NativeQuad> setAside;
  };

  Rep& MakeUnique() { return rep_.MakeUnique(); }

  Quellmark::auto_ref<Rep> rep_;
};

// Steers a reduced palette: the locked colours, web snapping by the percent (which remaps
// `indices`), the locked colours again, the shifted colours, the remapped ranges and the locked
// colours once more. The destination starts as a copy of the source. Null tables or indices throw
// the null-pointer exception.
void ApplyColorTableControl(const ColorTableControl& control, int32_t webShiftPercent,
                            const ColorTable* source, ColorTable* destination,
                            std::span<uint8_t>* indices);

}  // namespace gvf
