/*
 * Finds, edits and orders the entries of a colour table. The lookups for a nearest colour share
 * one search that takes the distance as a parameter, and the sorts share one routine that takes a
 * rank. The edits build on the lookups: adding first looks for an equal colour, and reordering
 * marks the nearest entries. An entry's colour and its entry word travel together when entries are
 * moved, but sorting keeps just the colours.
 */
#include "color/tables/table_operations.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <limits>
#include <vector>

#include "color/tables/built_in_palettes.h"
#include "color/values/color_conversion.h"

namespace gvf {
namespace {

constexpr int32_t Square(int32_t value) { return value * value; }

template <int32_t (*kDistance)(NativeQuad, NativeQuad)>
int32_t FindNearest(std::span<const NativeQuad> colors, NativeQuad color) {
  int32_t nearest = 0;
  int32_t shortest = std::numeric_limits<int32_t>::max();
  // The strict comparison keeps the first of several equally near colours. An exact hit ends the
  // search, as nothing can be nearer.
  for (size_t i = 0; i < colors.size() && shortest > 0; ++i) {
    const int32_t distance = kDistance(colors[i], color);
    if (distance < shortest) {
      shortest = distance;
      nearest = i;
    }
  }
  return nearest;
}

void CopyEntry(const ColorTable& from, int32_t fromIndex, ColorTable& to, int32_t toIndex) {
  to.SetEntry(toIndex, from.GetEntry(fromIndex));
  to.SetEntryWord(toIndex, from.GetEntryWord(fromIndex));
}

// `rankOf(colour, entry word)`: the smallest comes first.
template <class RankOf>
void SortByRank(ColorTable& table, RankOf rankOf) {
  // Pairs compare by rank and then by colour word, so equal ranks come out in the same order
  // however the entries stood before. The list is complete before the table is overwritten.
  std::vector<std::pair<int64_t, uint32_t>> ranked;
  for (int32_t i = 0; i < table.GetCount(); ++i) {
    const NativeQuad color = table.GetEntry(i);
    ranked.emplace_back(rankOf(color, table.GetEntryWord(i)), color.Word());
  }
  std::ranges::sort(ranked);
  for (int32_t i = 0; i < table.GetCount(); ++i) {
    table.SetEntry(i, NativeQuad::FromWord(ranked[i].second));
    table.SetEntryWord(i, 0);
  }
}

// Above every other rank: luminance reaches 25500 at most, and hue 65535.
constexpr int32_t kRankOfTransparent = std::numeric_limits<int32_t>::max();

}  // namespace

bool IsWebColor(NativeQuad color) {
  return color.alpha == 255 && color.red % kWebLevelStep == 0 && color.green % kWebLevelStep == 0 &&
         color.blue % kWebLevelStep == 0;
}

bool IsNearGray(NativeQuad color) {
  constexpr int kTolerance = 9;
  const int mean = (color.red + color.green + color.blue) / 3;
  // Green and blue are each compared with red, so they may differ from one another by up to 18.
  return std::abs(color.green - color.red) <= kTolerance &&
         std::abs(color.blue - color.red) <= kTolerance && ByteBetween(11, mean, 244);
}

NativeQuad InvertQuad(NativeQuad color) { return NativeQuad::FromWord(color.Word() ^ 0x00FFFFFF); }

bool ByteBetween(uint8_t end, uint8_t value, uint8_t otherEnd) {
  return std::min(end, otherEnd) <= value && value <= std::max(end, otherEnd);
}

int32_t RGBDistance(NativeQuad a, NativeQuad b) {
  return Square(a.red - b.red) + Square(a.green - b.green) + Square(a.blue - b.blue);
}

int32_t RGBADistance(NativeQuad a, NativeQuad b) {
  // An alpha difference of 1 adds 16, as much as a difference of 4 in one channel. The largest
  // sum, 19 * 65025, is well within 32 bits.
  return RGBDistance(a, b) + Square(4 * (a.alpha - b.alpha));
}

std::optional<int32_t> FindExactColor(const ColorTable& table, NativeQuad color) {
  const auto colors = table.GetColors();
  const auto found = std::ranges::find(colors, color);
  if (found == colors.end()) return std::nullopt;
  return found - colors.begin();
}

int32_t FindNearestColor(const ColorTable& table, NativeQuad color) {
  return FindNearest<RGBADistance>(table.GetColors(), color);
}

int32_t FindNearestColorRGB(const ColorTable& table, NativeQuad color) {
  return FindNearestInList(table.GetColors(), color);
}

int32_t FindNearestInList(std::span<const NativeQuad> colors, NativeQuad color) {
  return FindNearest<RGBDistance>(colors, color);
}

int32_t FirstTransparentIndex(const ColorTable& table) {
  const auto colors = table.GetColors();
  const auto found = std::ranges::find(colors, 0, &NativeQuad::alpha);
  return found == colors.end() ? -1 : found - colors.begin();
}

int32_t AddColor(ColorTable& table, NativeQuad color, bool alwaysAppend) {
  if (!alwaysAppend) {
    // The search comes before the test for a full table, so a colour that is present is found even
    // then. The 0 for a full table looks the same as a hit on entry 0.
    if (const auto existing = FindExactColor(table, color)) return *existing;
  }
  const int32_t index = table.GetCount();
  if (index == ColorTable::kCapacity) return 0;
  table.SetEntry(index, color);
  table.SetCount(index + 1);
  table.SetExact(false);
  return index;
}

void DeleteColor(ColorTable& table, int32_t index) {
  const int32_t last = table.GetCount() - 1;
  if (index < 0 || index > last) return;
  // Going upwards, an entry is copied down before it is itself overwritten.
  for (int32_t i = index; i < last; ++i) CopyEntry(table, i + 1, table, i);
  table.SetEntry(last, ColorTable::kUnusedEntry);
  table.SetCount(last);
  table.SetExact(false);
}

void TrimRepeatedLastColor(ColorTable& table) {
  const auto colors = table.GetColors();
  if (colors.empty()) return;
  int32_t runStart = table.GetCount() - 1;
  while (runStart > 0 && RGBDistance(colors[runStart - 1], colors.back()) == 0) --runStart;
  // The search ends at the start of the run unless the same colour, alpha included, stands
  // earlier. {1, 2, 2, 2} keeps one 2, while {2, 1, 2, 2} drops the whole run.
  const bool occursEarlier = FindNearestColor(table, colors[runStart]) < runStart;
  table.SetCount(occursEarlier ? runStart : runStart + 1);
}

void RemapTableOrder(const ColorTable& source, ColorTable& palette) {
  const ColorTable original = palette;
  const int32_t wanted = source.GetCount();
  std::bitset<ColorTable::kCapacity> isNearest;
  for (const NativeQuad color : source.GetColors())
    isNearest.set(FindNearestColor(original, color));

  int32_t count = 0;
  // A source colour marks at most one entry, so the marked ones fit within the wanted count, and
  // the second pass fills what is left. Both passes keep the palette's own order.
  for (const bool takeNearest : {true, false}) {
    for (int32_t i = 0; i < original.GetCount() && count < wanted; ++i) {
      if (isNearest[i] == takeNearest) CopyEntry(original, i, palette, count++);
    }
  }
  palette.SetCount(count);
}

void SortByUsage(ColorTable& table) {
  // Widened before the sign is changed, since an unsigned 32-bit value would wrap.
  SortByRank(table, [](NativeQuad, uint32_t usage) { return -int64_t{usage}; });
}

void SortByLuminance(ColorTable& table) {
  SortByRank(table, [](NativeQuad color, uint32_t) {
    return color.alpha == 0 ? kRankOfTransparent
                            : 30 * color.red + 59 * color.green + 11 * color.blue;
  });
}

void SortByHue(ColorTable& table) {
  SortByRank(table, [](NativeQuad color, uint32_t) -> int32_t {
    if (color.alpha == 0) return kRankOfTransparent;
    // The factor 257 takes 255 to 65535. Grays have hue 0 and so sort among the reds.
    return RGBToHSB16(color.red * 257, color.green * 257, color.blue * 257)[0];
  });
}

}  // namespace gvf
