/*
 * Counts the colours of an image in a sorted array and picks palette colours from the counts. Each
 * pixel goes through the mask and the filter to a binary search for its entry. When there is no
 * room for a new one, every key loses a low bit, equal keys merge and the pixel is tried again.
 * The counts then give an exact palette or a short list of top colours, of which the dominant ones
 * can be appended to a palette.
 */
#include "pixels/routines/palette/histogram.h"

#include <algorithm>

#include "pixels/routines/environment/environment.h"

namespace gvf::routines {
namespace {

constexpr int32_t kColorBits = 0x00FFFFFF;
constexpr int32_t kSentinelKey = kColorBits + 1;
constexpr int32_t kPermanentEntries = 2;

// Shift 2 gives 0xFCFCFC; shift 8 gives 0, so that all colours share one key.
int32_t KeyMask(int32_t shift) { return (0xFF << shift & 0xFF) * 0x010101; }

void SortByKey(std::span<HistogramEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const HistogramEntry& a, const HistogramEntry& b) { return a.key > b.key; });
}

// The last entry whose key is at least `key`.
HistogramEntry* Search(const ColorHistogram& histogram, int32_t key) {
  // The halved steps reach any index below a power of two: 4, 2 and 1 add up to 7 for a capacity
  // of 8. Unused entries have key -1, so the search does not step onto them.
  HistogramEntry* entry = histogram.entries;
  for (int32_t step = histogram.capacity / 2; step > 0; step /= 2) {
    if (entry[step].key >= key) entry += step;
  }
  return entry;
}

bool Holds(const ColorHistogram& histogram, const PaletteColor& color) {
  const int32_t key = histogram.KeyOf(color);
  return Search(histogram, key)->key == key;
}

void Coarsen(ColorHistogram& histogram) {
  const std::span<HistogramEntry> colors = histogram.Used().subspan(1);
  const int32_t mask = KeyMask(++histogram.shift);
  for (HistogramEntry& entry : colors) entry.key &= mask;
  // Masking can upset the order: at shift 1, 0x010000 falls to 0 while the smaller 0x00FF00
  // becomes 0x00FE00.
  SortByKey(colors);

  HistogramEntry* last = histogram.entries;
  // Each entry is copied because the merge writes into the array it reads. Uncounted entries go,
  // except black, which must stay the last in use.
  for (const HistogramEntry entry : colors) {
    if (entry.key == last->key) {
      last->count += entry.count;
    } else if (entry.count > 0 || entry.key == 0) {
      *++last = entry;
    }
  }
  std::fill(last + 1, histogram.entries + histogram.count, HistogramEntry{});
  histogram.count = static_cast<int32_t>(last + 1 - histogram.entries);
}

// Ends at the latest when all bits are dropped, for then every colour is black.
void Count(ColorHistogram& histogram, const PaletteColor& color, int64_t weight) {
  for (;; Coarsen(histogram)) {
    const int32_t key = histogram.KeyOf(color);
    HistogramEntry* entry = Search(histogram, key);
    if (entry->key != key) {
      // A capacity of 8 holds at most 7 entries. Beyond that the loop drops a bit and searches
      // again, as keys and positions have changed.
      if (histogram.count + 1 >= histogram.capacity) continue;
      HistogramEntry* end = histogram.entries + histogram.count++;
      std::copy_backward(++entry, end, end + 1);
      *entry = {key, 0};
    }
    entry->count += weight;
    return;
  }
}

// What goes into the top byte of a key; 0 for a colour that is not dominant.
int32_t DominanceRank(const PaletteColor& color, uint64_t count, uint64_t total) {
  constexpr int32_t kWebStep = 51;
  // Of 1000 counted, any colour with more than 200 gets the first rank, a web colour with more
  // than 10 the second, and another with more than 20 the third.
  if (count > total / 5) return 0x70000000;
  const bool isWebColor = std::all_of(color.begin(), color.end(),
                                      [](int32_t component) { return component % kWebStep == 0; });
  if (isWebColor && count > total / 100) return 0x50000000;
  return count > total / 50 ? 0x30000000 : 0;
}

}  // namespace

ColorHistogram ColorHistogram::Over(std::span<HistogramEntry> storage) {
  std::fill(storage.begin(), storage.end(), HistogramEntry{});
  storage[0].key = kSentinelKey;
  storage[1].key = 0;
  return {kPermanentEntries, static_cast<int32_t>(storage.size()), 0, storage.data()};
}

int32_t ColorHistogram::KeyOf(const PaletteColor& color) const {
  return (color[0] << 16 | color[1] << 8 | color[2]) & KeyMask(shift);
}

PaletteColor ColorHistogram::ColorOf(int32_t key) const {
  // At shift 3 the component 0xF8 covers 248 to 255 and yields 252. At shift 0 colours come back
  // exactly.
  const int32_t halfStep = (1 << shift) >> 1;
  return {(key >> 16 & 0xFF) + halfStep, (key >> 8 & 0xFF) + halfStep, (key & 0xFF) + halfStep};
}

void AccumulateColorHistogram(const ColorSource& source, const uint8_t* mask,
                              ptrdiff_t maskRowBytes, int32_t weight, const ColorHistogram* filter,
                              ColorHistogram& histogram, bool skipTransparent) {
  for (int32_t y = 0; y < source.rows; ++y) {
    if (y % 64 == 0) kCoreSuite.testAbort();
    for (int32_t x = 0; x < source.cols; ++x) {
      if (mask && RowAt(mask, y, maskRowBytes)[x] < 128) continue;
      const std::optional<PaletteColor> pixel = source.At(y, x);
      if (!pixel && skipTransparent) continue;
      const PaletteColor color = pixel.value_or(source.matte);
      if (!filter || Holds(*filter, color)) Count(histogram, color, weight);
    }
  }
}

int32_t SelectTopColors(const ColorHistogram& histogram, ColorHistogram& top) {
  const std::span<HistogramEntry> list(top.entries, kTopColors);
  std::fill(list.begin(), list.end(), HistogramEntry{});
  top.count = 0;
  top.shift = histogram.shift;
  for (const HistogramEntry& entry : histogram.Used()) {
    // An unfilled list ends in a count of 0, so this also turns away the sentinel and an uncounted
    // black. Whatever passes is sure to find a place below.
    if (entry.count <= list.back().count) continue;
    const auto place = std::find_if(list.begin(), list.end(), [&](const HistogramEntry& listed) {
      return listed.count < entry.count;
    });
    std::copy_backward(place, list.end() - 1, list.end());
    *place = entry;
    top.count = std::min(top.count + 1, kTopColors);
  }
  SortByKey(list);
  return top.count;
}

void AddDominantColors(const ColorHistogram& histogram, ColorHistogram& top, Palette& palette,
                       int32_t maxAdded, int32_t sizeLimit) {
  sizeLimit = std::min(sizeLimit, Palette::kMaxColors);
  if (palette.count < 0 || palette.count >= sizeLimit) return;

  uint64_t total = 0;
  for (const HistogramEntry& entry : histogram.Used()) total += entry.count;
  for (HistogramEntry& entry : top.Used()) {
    // The old top byte is cleared, so ranks do not pile up. A ranked key no longer equals KeyOf of
    // its colour.
    entry.key =
        (entry.key & kColorBits) | DominanceRank(top.ColorOf(entry.key), entry.count, total);
  }
  SortByKey(top.Used());

  const int32_t initialCount = palette.count;
  for (const HistogramEntry& entry : top.Used()) {
    if (entry.key <= kColorBits) break;
    if (palette.count >= sizeLimit || palette.count - initialCount >= maxAdded) break;
    const PaletteColor color = top.ColorOf(entry.key);
    if (!palette.Holds(color)) palette.Append(color);
  }
}

void BuildExactPalette(const ColorHistogram& histogram, const Palette& forced, Palette& palette) {
  // The copy is taken before `palette` is written, so both arguments may be the same object. On
  // failure the colours of `palette` stay as they were.
  Palette exact = forced;
  const int32_t forcedCount = std::clamp(forced.count, 0, Palette::kMaxColors);
  exact.count = forcedCount;
  exact.transparentIndex = palette.transparentIndex = Palette::kNoIndex;
  palette.count = Palette::kFailed;
  // The sentinel and black may both be uncounted, so two entries more than a full palette can
  // still fit.
  if (histogram.shift != 0 || histogram.count > Palette::kMaxColors + kPermanentEntries) return;

  for (const HistogramEntry& entry : histogram.Used()) {
    const PaletteColor color = histogram.ColorOf(entry.key);
    if (entry.count == 0 || exact.Holds(color)) continue;
    if (exact.count == Palette::kMaxColors) return;
    exact.Append(color);
  }
  OrderPaletteByHue(exact, forcedCount);
  palette = exact;
}

}  // namespace gvf::routines
