// Automatic slices fill the space between the visible content slices, and the layout cuts every
// visible slice into grid pieces that do not overlap. Both work on the cells between the edges of
// the visible slices.

#include <algorithm>
#include <map>
#include <optional>

#include "web/slices/slice_cell_grid.h"
#include "web/slices/slice_generators.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_list_rep.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

// Each slice of a walk that descends into sets, in walk order, with whether it and the sets above
// it are shown and whether it lies directly in the walked list.
template <class Visit>
void WalkThroughSets(const SliceList& list, bool shown, int32_t depth, Visit& visit) {
  for (const Slice& slice : list) {
    const bool visible = shown && slice.IsVisible();
    visit(slice, visible, depth == 0);
    if (slice.IsSet() && slice.HasNestedList() && depth < kMaxSliceNesting) {
      WalkThroughSets(slice.GetNestedList(), visible, depth + 1, visit);
    }
  }
}

template <class Visit>
void WalkThroughSets(const SliceList& list, Visit visit) {
  WalkThroughSets(list, true, 0, visit);
}

bool IsContent(const Slice& slice) {
  return !slice.IsSet() && SliceTreeWalker::PassesFilter(slice, slice_filter::kContent);
}

void AddEdges(const GRect& rect, std::vector<int32_t>& horizontal, std::vector<int32_t>& vertical) {
  horizontal.push_back(rect.top);
  horizontal.push_back(rect.bottom);
  vertical.push_back(rect.left);
  vertical.push_back(rect.right);
}

void SortLines(std::vector<int32_t>& lines) {
  std::ranges::sort(lines);
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

// The rectangles of the covered region: each shown own slice that is not automatic, and for a set
// those of its nested list.
void CollectCoveredRects(const SliceList& list, int32_t depth, std::vector<GRect>& rects) {
  for (const Slice& slice : list) {
    if (!slice.IsVisible() || slice.IsAutomatic()) continue;
    if (!slice.IsSet()) {
      rects.push_back(slice.GetBounds());
    } else if (slice.HasNestedList() && depth < kMaxSliceNesting) {
      CollectCoveredRects(slice.GetNestedList(), depth + 1, rects);
    }
  }
}

template <class Step>
void StoreNestedLists(SliceList& list, Step step) {
  SliceList::Slices& slices = SliceListAccess::Mutable(list).slices;
  for (Slice& slice : slices) {
    if (!slice.IsTableOrSet() || !slice.HasNestedList()) continue;
    SliceList nested = slice.GetNestedList();
    step(nested);
    slice.SetNestedList(nested);
  }
}

}  // namespace

// --- Generators

void GenerateInGrid(const Slice& templateSlice, SliceCellGrid& grid,
                    const SliceCellGrid::Cells& area, bool extend, SliceList::Slices& target) {
  for (int32_t major = area.major0; major < area.major1; ++major) {
    for (int32_t minor = grid.NextFree(major, area.minor0); minor < area.minor1;
         minor = grid.NextFree(major, minor)) {
      int32_t runEnd = minor;
      while (runEnd < area.minor1 && grid.IsFree(major, runEnd)) ++runEnd;
      int32_t majorEnd = major + 1;
      while (extend && majorEnd < area.major1 && grid.AllFree(majorEnd, minor, runEnd)) ++majorEnd;
      const SliceCellGrid::Cells run{major, majorEnd, minor, runEnd};
      Slice piece = templateSlice;
      piece.SetBoundsOnly(grid.RectOf(run));
      target.push_back(piece);
      grid.Take(run);
      minor = runEnd;
    }
  }
}

// --- Content

void SliceList::RemoveAutoSlices() {
  const bool topLevel = GetListID() == 0;
  const auto isRemoved = [&](const Slice& slice) {
    return slice.IsAutomatic() && !(topLevel && slice.IsDefaultSlice());
  };
  if (std::ranges::none_of(GetSlices(), isRemoved)) return;
  std::erase_if(MutableSlices(), isRemoved);
}

bool SliceList::HasVisibleContentSlices() const {
  bool found = false;
  WalkThroughSets(*this, [&](const Slice& slice, bool visible, bool) {
    found = found || (visible && !slice.IsSet() &&
                      SliceTreeWalker::PassesFilter(slice, slice_filter::kUserAndLayerBased));
  });
  return found;
}

VRegion SliceList::GetCoveredRegion() const {
  std::vector<GRect> rects;
  CollectCoveredRects(*this, 0, rects);
  VRegion covered;
  for (const GRect& rect : rects) covered.UnionRect(rect);
  return covered;
}

void SliceList::CollectCutLines(std::vector<int32_t>& horizontal,
                                std::vector<int32_t>& vertical) const {
  const GRect& bounds = GetBounds();
  AddEdges(bounds, horizontal, vertical);
  WalkThroughSets(*this, [&](const Slice& slice, bool visible, bool) {
    if (!visible || !IsContent(slice)) return;
    const GRect clipped = slice.GetBounds() & bounds;
    if (!clipped.IsEmpty()) AddEdges(clipped, horizontal, vertical);
  });
  SortLines(horizontal);
  SortLines(vertical);
}

// --- Automatic slices

void SliceList::RebuildAutoSlices() {
  SliceIDSource ids;
  RebuildAutoSlices(ids);
}

void SliceList::RebuildAutoSlices(SliceIDSource& ids) {
  RemoveAutoSlices();
  const GRect bounds = GetBounds();
  if (bounds.IsEmpty()) return;
  if (GetListID() == 0 && GetSlices().size() == 1 && GetSlices().front().IsDefaultSlice()) {
    Slice slice = GetSlices().front();
    slice.SetBounds(bounds);
    MutableSlices().front() = slice;
    return;
  }
  if (!HasVisibleContentSlices()) {
    EnsureDefaultSlice(&ids);
    Slices& slices = MutableSlices();
    const auto defaultSlice = std::ranges::find(slices, kDefaultSliceID, &Slice::GetID);
    if (defaultSlice != slices.end()) defaultSlice->SetBounds(bounds);
    return;
  }
  std::vector<int32_t> horizontal;
  std::vector<int32_t> vertical;
  CollectCutLines(horizontal, vertical);
  const bool columnsFirst = GetAutoSliceMethod() == EAutoSliceMethod::kFavorRowspan;
  SliceCellGrid grid(horizontal, vertical, columnsFirst);
  const SliceCellGrid::Cells area = grid.CellsOf(bounds);
  std::vector<GRect> covered;
  CollectCoveredRects(*this, 0, covered);
  bool occupied = false;
  for (const GRect& rect : covered) {
    const GRect clipped = rect & bounds;
    if (clipped.IsEmpty()) continue;
    grid.Take(grid.CellsOf(clipped));
    occupied = true;
  }
  if (grid.AnyFree(area)) {
    const int32_t templateID = ids.Next();
    const Slice templateSlice(templateID, 0, ESliceType::kImage, bounds);
    if (occupied) {
      const bool extend = GetAutoSliceMethod() != EAutoSliceMethod::kFavorRowspan &&
                          GetAutoSliceMethod() != EAutoSliceMethod::kFavorColspan;
      GenerateInGrid(templateSlice, grid, area, extend, MutableSlices());
      for (Slice& slice : MutableSlices()) {
        if (slice.GetID() == templateID) slice.SetID(ids.Next());
      }
    }
  }
  EnsureDefaultSlice(&ids);
}

// One source serves every level, so that the identifiers in use are gathered once rather than
// once for each nested list.
void SliceList::RebuildAutoSlicesDeep() {
  SliceIDSource ids;
  RebuildAutoSlicesDeep(ids);
}

void SliceList::RebuildAutoSlicesDeep(SliceIDSource& ids) {
  RebuildAutoSlices(ids);
  StoreNestedLists(*this, [&](SliceList& nested) { nested.RebuildAutoSlicesDeep(ids); });
}

// A level's automatic slices follow from no other level's, but a file may store automatic tables
// and sets, whose members count as content until their own level drops them. Each nested list
// gets its groups too, which only its own slices give.
void SliceList::RebuildReadAutoSlices(SliceIDSource& ids) {
  StoreNestedLists(*this, [&](SliceList& nested) {
    nested.RebuildReadAutoSlices(ids);
    nested.RebuildGroups();
  });
  RebuildAutoSlices(ids);
}

// --- Layout

void SliceList::ComputeLayout() {
  const GRect bounds = GetBounds();
  if (bounds.IsEmpty()) return;
  ++SliceListWorkCounts().levelsLaidOut;
  std::vector<int32_t> horizontal;
  std::vector<int32_t> vertical;
  CollectCutLines(horizontal, vertical);

  const bool hasContent = HasVisibleContentSlices();
  std::vector<Slice> candidates;
  WalkThroughSets(*this, [&](const Slice& slice, bool visible, bool own) {
    if (slice.IsSet() || !visible) return;
    if (hasContent && slice.IsDefaultSlice()) return;
    if (slice.IsAutomatic() && !own) return;
    const GRect clipped = slice.GetBounds() & bounds;
    if (clipped.IsEmpty()) return;
    candidates.push_back(slice);
    AddEdges(clipped, horizontal, vertical);
  });
  SortLines(horizontal);
  SortLines(vertical);

  const bool columnsFirst = GetAutoSliceMethod() == EAutoSliceMethod::kFavorRowspan;
  SliceCellGrid grid(horizontal, vertical, columnsFirst);
  auto layout = std::make_shared<Layout>();
  for (const Slice& slice : candidates) {
    GenerateInGrid(slice, grid, grid.CellsOf(slice.GetBounds() & bounds), true, *layout);
  }
  if (layout->empty()) layout->emplace_back(kDefaultSliceID, 0, ESliceType::kImage, bounds);
  std::ranges::stable_sort(*layout, SliceLess);
  mutableRep().layout = std::move(layout);
}

void SliceList::ComputeLayoutDeep() {
  ComputeLayout();
  if (!rep().layout) return;
  // A table cut into several pieces repeats its nested list in each; its layout is made once.
  struct Computed {
    SliceList source;
    SliceList result;
  };
  std::map<int32_t, Computed> computed;
  auto layout = std::make_shared<Layout>(*rep().layout);
  for (Slice& piece : *layout) {
    if (!piece.IsTable() || !piece.HasNestedList()) continue;
    const SliceList& source = piece.GetNestedList();
    const auto found = computed.find(piece.GetID());
    if (found != computed.end() && found->second.source.IsSameRecord(source)) {
      piece.ReplaceNestedList(found->second.result);
      continue;
    }
    SliceList nested = source;
    nested.ComputeLayoutDeep();
    computed.insert_or_assign(piece.GetID(), Computed{source, nested});
    piece.ReplaceNestedList(nested);
  }
  mutableRep().layout = std::move(layout);
}

SliceList::Layout SliceList::GetFlatLayout() const {
  Layout flat;
  std::map<int32_t, bool> shown;
  // Where the slices of the tables' IDs lie, looked up once for all the table pieces.
  std::optional<std::pair<KeyedIndex<int32_t, const Slice*>, KeyedIndex<int32_t, int32_t>>> index;
  for (const Slice& piece : GetLayout()) {
    if (!piece.IsTable() || !piece.HasNestedList()) {
      flat.push_back(piece);
      continue;
    }
    const auto [visibility, added] = shown.try_emplace(piece.GetID(), false);
    if (added) {
      if (!index) index.emplace(IndexByID(), IndexOwnerListsByID());
      visibility->second = IsEffectivelyVisible(piece.GetID(), index->first, index->second);
    }
    if (visibility->second) {
      const Layout nested = piece.GetNestedList().GetFlatLayout();
      flat.insert(flat.end(), nested.begin(), nested.end());
    }
  }
  return flat;
}

}  // namespace gvf
