#pragma once

// Counting the colours of an image, and picking palette colours from the counts.

#include <cstddef>
#include <cstdint>
#include <span>

#include "pixels/routines/palette/color_source.h"
#include "pixels/routines/palette/palette.h"

namespace gvf::routines {

struct HistogramEntry {
  int32_t key = -1;  // 0x00RRGGBB without the dropped bits; -1 when unused.
  uint64_t count = 0;
};

// Entries in the caller's storage, in order of falling key. The first is a sentinel above all
// colours and the last in use is black, even if none was counted. A histogram that fills up drops a
// further low bit of every component.
struct ColorHistogram {
  int32_t count;
  int32_t capacity;
  int32_t shift;  // The number of dropped bits.
  HistogramEntry* entries;

  // An empty histogram. The size of `storage` is a power of two, at least 2.
  static ColorHistogram Over(std::span<HistogramEntry> storage);

  std::span<HistogramEntry> Used() const { return {entries, entries + count}; }
  int32_t KeyOf(const PaletteColor& color) const;
  // The middle of the colours that share the key.
  PaletteColor ColorOf(int32_t key) const;
};

// A list of top colours is a histogram record with room for this many, and no permanent entries.
inline constexpr int32_t kTopColors = 16;

// Adds `weight` for every pixel, except those whose mask is below 128 and those whose colour the
// filter does not hold; either may be null. A transparent pixel counts as the matte unless skipped.
void AccumulateColorHistogram(const ColorSource& source, const uint8_t* mask,
                              ptrdiff_t maskRowBytes, int32_t weight, const ColorHistogram* filter,
                              ColorHistogram& histogram, bool skipTransparent);

// Lists the most frequent colours in order of falling key, and returns their number. Of equal
// counts the higher key is kept.
int32_t SelectTopColors(const ColorHistogram& histogram, ColorHistogram& top);

// Appends those top colours that cover more than a fifth of the image, then web colours with more
// than a hundredth, then any with more than a fiftieth. The list is left in that order, with each
// colour's rank in the top byte of its key.
void AddDominantColors(const ColorHistogram& histogram, ColorHistogram& top, Palette& palette,
                       int32_t maxAdded, int32_t sizeLimit);

// The forced colours, then all others of the histogram by hue. Fails when the histogram has dropped
// bits or the colours do not fit.
void BuildExactPalette(const ColorHistogram& histogram, const Palette& forced, Palette& palette);

}  // namespace gvf::routines
