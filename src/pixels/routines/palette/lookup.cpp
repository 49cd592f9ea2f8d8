/*
 * Finds the nearest palette colour through a tree of cells over the RGB cube, with a search of the
 * whole palette as fallback. Building fills a grid of top cells with candidate lists, then splits
 * crowded cells into eight while the caller's storage lasts. A query descends from its top cell
 * through the branches and compares only the candidates of the leaf it reaches. The build itself
 * uses the full search, so it does not depend on a half-made lookup.
 */
#include "pixels/routines/palette/lookup.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <utility>

#include "pixels/routines/environment/environment.h"

namespace gvf::routines {
namespace {

constexpr int32_t kMaxCandidates = sizeof(PaletteCell);
constexpr int32_t kOctants = 8;
constexpr int32_t kFinestTopLevel = 5;
constexpr int32_t kWholeCubeLevel = 8;

// A cell that is not a leaf, as two words.
struct Link {
  // A leaf cannot pass for a branch: its indices rise, so 255 occurs at most once among its first
  // four bytes.
  static constexpr int32_t kAllOnes = -1;

  int32_t mark;
  int32_t firstChild;

  bool IsLeaf() const { return mark != kAllOnes; }
  bool IsOverflowed() const { return !IsLeaf() && firstChild == kAllOnes; }
  bool IsBranch() const { return !IsLeaf() && !IsOverflowed(); }
};

Link LinkOf(const PaletteCell& cell) { return std::bit_cast<Link>(cell); }
PaletteCell BranchTo(int32_t firstChild) {
  return std::bit_cast<PaletteCell>(Link{Link::kAllOnes, firstChild});
}
PaletteCell OverflowedCell() { return BranchTo(Link::kAllOnes); }

// The colours of a cell: `corner` and up to `span` more on each axis.
struct Cube {
  PaletteColor corner;
  int32_t span;

  // The corner moved by `distance` along the axes that the bits of `octant` name, red highest.
  PaletteColor Displaced(int32_t octant, int32_t distance) const {
    PaletteColor color = corner;
    for (int k = 0; k < 3; ++k) color[k] += (octant >> (2 - k) & 1) * distance;
    return color;
  }

  Cube Child(int32_t octant) const { return {Displaced(octant, span / 2 + 1), span / 2}; }

  PaletteColor NearestTo(PaletteColor color) const {
    for (int k = 0; k < 3; ++k) color[k] = std::clamp(color[k], corner[k], corner[k] + span);
    return color;
  }
};

int32_t TopCellCount(int32_t level) { return 1 << 3 * (kWholeCubeLevel - level); }

Cube TopCube(int32_t index, int32_t level) {
  const int32_t bits = kWholeCubeLevel - level;
  // Undoes the top index of FindCell. At level 5, index 83 splits into 1, 2 and 3, so the corner
  // is 32, 64, 96; the mask removes the bits of higher axes.
  const auto start = [=](int32_t axis) { return (index >> axis * bits << level) & 0xFF; };
  return {{start(2), start(1), start(0)}, (1 << level) - 1};
}

// Of the colours that beat every candidate at their own nearest point of the cube, the closest.
std::optional<int32_t> FindChallenger(const Palette& palette, const Cube& cube,
                                      std::span<const uint8_t> candidates) {
  std::optional<int32_t> best;
  int32_t bestDistance = INT32_MAX;
  for (int32_t index = 0; index < palette.count; ++index) {
    if (index == palette.transparentIndex) continue;
    const PaletteColor point = cube.NearestTo(palette.At(index));
    const int32_t distance = DistanceSquared(palette.At(index), point);
    // Ties go to the lower index, as in the full search. A listed colour holds itself out, so each
    // challenger is new and the loop in ListCandidates ends.
    const auto holdsOut = [&](int32_t candidate) {
      return std::pair(DistanceSquared(palette.At(candidate), point), candidate) <=
             std::pair(distance, index);
    };
    if (distance < bestDistance && std::none_of(candidates.begin(), candidates.end(), holdsOut)) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

PaletteCell ListCandidates(const Palette& palette, const Cube& cube) {
  PaletteCell list{};
  auto end = list.begin();
  const auto insert = [&](uint8_t index) {
    const auto place = std::lower_bound(list.begin(), end, index);
    if (place != end && *place == index) return;
    *end++ = index;
    std::rotate(place, end - 1, end);
  };

  for (int32_t octant = 0; octant < kOctants; ++octant) {
    insert(LookupPaletteIndex(palette, nullptr, cube.Displaced(octant, cube.span)));
  }
  // With a span of 0 or 1 the corners are all the colours of the cell, so the list is complete.
  if (cube.span <= 1) return list;
  while (const auto challenger = FindChallenger(palette, cube, {list.begin(), end})) {
    if (end == list.end()) return OverflowedCell();
    insert(*challenger);
  }
  return list;
}

// Subdivides until no leaf has more than `limit` candidates; false when the cells run out.
bool Refine(const Palette& palette, PaletteLookup& lookup, PaletteCell& cell, const Cube& cube,
            int32_t limit) {
  // Index 0 can only stand first in a rising list, so a 0 at position `limit` is padding and means
  // at most `limit` candidates. The limit is tested first because cell[8] does not exist.
  if (LinkOf(cell).IsLeaf() && (limit >= kMaxCandidates || cell[limit] == 0)) return true;
  if (!LinkOf(cell).IsBranch()) {
    // The cell is still unchanged here, so queries can go on using it as a leaf or an overflowed
    // cell.
    if (lookup.capacity - lookup.used < kOctants) return false;
    cell = BranchTo(lookup.used);
    for (int32_t octant = 0; octant < kOctants; ++octant) {
      // The eight children must lie side by side, since FindCell adds the octant to the first
      // index. Splitting ends at span 0, where one candidate is left.
      lookup.cells[lookup.used++] = ListCandidates(palette, cube.Child(octant));
    }
  }
  PaletteCell* children = lookup.cells + LinkOf(cell).firstChild;
  for (int32_t octant = 0; octant < kOctants; ++octant) {
    if (!Refine(palette, lookup, children[octant], cube.Child(octant), limit)) return false;
  }
  return true;
}

const PaletteCell& FindCell(const PaletteLookup& lookup, const PaletteColor& color) {
  int32_t level = lookup.level;
  int32_t index = 0;
  // At level 5, component 200 contributes 200 >> 5 = 6. Each branch below uses the next lower bit,
  // first bit 4, which is 0.
  for (int32_t component : color) index = index << (kWholeCubeLevel - level) | component >> level;
  while (LinkOf(lookup.cells[index]).IsBranch()) {
    --level;
    int32_t octant = 0;
    for (int32_t component : color) octant = octant << 1 | (component >> level & 1);
    index = LinkOf(lookup.cells[index]).firstChild + octant;
  }
  return lookup.cells[index];
}

int32_t NearestCandidate(const Palette& palette, const PaletteCell& leaf,
                         const PaletteColor& color) {
  // The first place is skipped because a 0 there is a real index. min_element returns the first of
  // equals, hence the lower index.
  const auto end = std::find(leaf.begin() + 1, leaf.end(), 0);
  return *std::min_element(leaf.begin(), end, [&](uint8_t a, uint8_t b) {
    return DistanceSquared(palette.At(a), color) < DistanceSquared(palette.At(b), color);
  });
}

}  // namespace

bool BuildPaletteLookup(const Palette& palette, PaletteLookup& lookup) {
  // While `used` is 0, LookupPaletteIndex ignores the cells, so none is read before all top cells
  // are filled.
  lookup.used = 0;
  if (lookup.capacity < 1) return false;
  // With 100 cells, level 5 would need 512, so level 6 with 64 is taken. Level 8 needs just one.
  lookup.level = kFinestTopLevel;
  while (lookup.capacity < TopCellCount(lookup.level)) ++lookup.level;

  const int32_t topCells = TopCellCount(lookup.level);
  for (int32_t i = 0; i < topCells; ++i) {
    if (i % 8 == 0) kCoreSuite.testAbort();
    lookup.cells[i] = ListCandidates(palette, TopCube(i, lookup.level));
  }
  lookup.used = topCells;

  // The most crowded cells go first, in case there are not enough for all.
  for (const int32_t limit : {8, 7, 6}) {
    // Limit 8 splits only overflowed cells, 7 also leaves with 8 candidates, and 6 those with 7.
    for (int32_t i = 0; i < topCells; ++i) {
      if (!Refine(palette, lookup, lookup.cells[i], TopCube(i, lookup.level), limit)) return false;
    }
  }
  return true;
}

int32_t FindNearestPaletteColor(const PaletteColor& color, const Palette& palette,
                                int32_t skippedIndex) {
  int32_t nearest = 0;
  int32_t nearestDistance = INT32_MAX;
  for (int32_t index = 0; index < palette.count; ++index) {
    const int32_t distance = DistanceSquared(palette.At(index), color);
    if (distance < nearestDistance && index != skippedIndex) {
      nearest = index;
      nearestDistance = distance;
    }
  }
  return nearest;
}

int32_t LookupPaletteIndex(const Palette& palette, const PaletteLookup* lookup,
                           const PaletteColor& color) {
  if (lookup && lookup->used > 0) {
    const PaletteCell& cell = FindCell(*lookup, color);
    if (LinkOf(cell).IsLeaf()) return NearestCandidate(palette, cell, color);
  }
  return FindNearestPaletteColor(color, palette, palette.transparentIndex);
}

}  // namespace gvf::routines
