// The operations that change a slice list. Those that reach into a nested list change a copy of
// it and store the copy back on its owning slice.

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "foundation/progress/progress_scope.h"
#include "foundation/text/number_format.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_list_rep.h"
#include "web/slices/slice_name_helper.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/file_name_components.h"

namespace gvf {
namespace {

// Progress is told after every this many slices.
constexpr int32_t kProgressInterval = 20;

int32_t GroupFor(int32_t groupID) { return groupID == kNewGroup ? NewGroupID() : groupID; }

ptrdiff_t IndexOfOwn(const SliceList::Slices& slices, int32_t id) {
  const auto found = std::ranges::find(slices, id, &Slice::GetID);
  return found == slices.end() ? -1 : found - slices.begin();
}

// Makes the slice a user slice, with a new ID in place of the default slice's.
void MakeUserSlice(Slice& slice) {
  if (slice.IsDefaultSlice()) slice.SetID(NewSliceID());
  slice.SetGroupID(NewGroupID());
  slice.SetOrigin(ESliceOrigin::kUserGenerated);
}

// Gives every slice of the list and of its nested lists a new ID, a user origin unless automatic,
// and the group rule, so that a pasted copy shares no ID with its source.
void RenewPastedSlices(SliceList& list, int32_t groupID, int32_t depth) {
  for (Slice& slice : SliceListAccess::Mutable(list).slices) {
    slice.SetID(NewSliceID());
    if (!slice.IsAutomatic()) slice.SetOrigin(ESliceOrigin::kUserGenerated);
    slice.SetGroupID(GroupFor(groupID));
    if (slice.IsTableOrSet() && slice.HasNestedList() && depth < kMaxSliceNesting) {
      SliceList nested = slice.GetNestedList();
      RenewPastedSlices(nested, groupID, depth + 1);
      slice.SetNestedList(nested);
    }
  }
}

// Converts the listed slices that `converts` accepts, at every level; whether any changed.
template <class Converts>
bool ConvertListed(SliceList& list, const std::set<int32_t>& ids, Converts converts,
                   int32_t depth) {
  bool changed = false;
  for (Slice& slice : SliceListAccess::Mutable(list).slices) {
    if (ids.contains(slice.GetID()) && converts(slice)) {
      MakeUserSlice(slice);
      changed = true;
    }
    if (slice.IsTableOrSet() && slice.HasNestedList() && depth < kMaxSliceNesting) {
      SliceList nested = slice.GetNestedList();
      if (ConvertListed(nested, ids, converts, depth + 1)) {
        nested.EnsureDefaultSlice();
        nested.Update();
        slice.SetNestedList(nested);
        changed = true;
      }
    }
  }
  return changed;
}

// The first and last non-automatic own slices, or -1.
std::pair<ptrdiff_t, ptrdiff_t> ArrangeRange(const SliceList::Slices& slices) {
  ptrdiff_t first = -1;
  ptrdiff_t last = -1;
  for (ptrdiff_t index = 0; index < std::ssize(slices); ++index) {
    if (slices[index].IsAutomatic()) continue;
    if (first < 0) first = index;
    last = index;
  }
  return {first, last};
}

void Move(SliceList::Slices& slices, ptrdiff_t from, ptrdiff_t to) {
  const Slice slice = slices[from];
  slices.erase(slices.begin() + from);
  slices.insert(slices.begin() + to, slice);
}

void ArrangeOwn(SliceList::Slices& slices, const std::vector<int32_t>& ids, SliceArrangement how) {
  for (const int32_t id : ids) {
    const auto [first, last] = ArrangeRange(slices);
    if (first < 0) return;
    const ptrdiff_t index = IndexOfOwn(slices, id);
    if (index < 0 || slices[index].IsAutomatic()) continue;
    switch (how) {
      case SliceArrangement::kToEnd:
        if (index != last) Move(slices, index, last);
        break;
      case SliceArrangement::kTowardEnd:
        if (index != last) std::swap(slices[index], slices[index + 1]);
        break;
      case SliceArrangement::kTowardStart:
        if (index != first) std::swap(slices[index], slices[index - 1]);
        break;
      case SliceArrangement::kToStart:
        if (index != first) Move(slices, index, first);
        break;
      case SliceArrangement::kNone:
        break;
    }
  }
}

void ArrangeLevels(SliceList& list, const std::vector<int32_t>& ids, SliceArrangement how,
                   int32_t depth) {
  SliceList::Slices& slices = SliceListAccess::Mutable(list).slices;
  ArrangeOwn(slices, ids, how);
  for (Slice& slice : slices) {
    if (!slice.IsTableOrSet() || !slice.HasNestedList() || depth >= kMaxSliceNesting) continue;
    SliceList nested = slice.GetNestedList();
    ArrangeLevels(nested, ids, how, depth + 1);
    slice.SetNestedList(nested);
  }
}

void SetBaseNameDeep(SliceList& list, const UnicodeString& name, int32_t depth) {
  SliceListAccess::Mutable(list).baseName = name;
  for (Slice& slice : SliceListAccess::Mutable(list).slices) {
    if (!slice.IsTableOrSet() || !slice.HasNestedList() || depth >= kMaxSliceNesting) continue;
    SliceList nested = slice.GetNestedList();
    SetBaseNameDeep(nested, name, depth + 1);
    slice.SetNestedList(nested);
  }
}

// The pieces of a division, in rows from the top and columns from the left.
std::vector<GRect> DivisionPieces(const GRect& bounds, const SliceDivision& division,
                                  bool countOnly, int32_t maxCount, int32_t& count) {
  count = 0;
  std::vector<GRect> pieces;
  int32_t rowCount = division.rowCount;
  int32_t columnCount = division.columnCount;
  const bool rowsCut = rowCount >= 2 || RoundToInt32(division.rowHeight) >= 1;
  const bool columnsCut = columnCount >= 2 || RoundToInt32(division.columnWidth) >= 1;
  if (!rowsCut && !columnsCut) return pieces;
  if (rowCount < 2 && RoundToInt32(division.rowHeight) < 1) rowCount = 1;
  if (columnCount < 2 && RoundToInt32(division.columnWidth) < 1) columnCount = 1;

  const double left = bounds.left;
  const double top = bounds.top;
  const double right = bounds.right;
  const double bottom = bounds.bottom;
  double rowStep = rowCount > 0 ? (bottom - top) / rowCount : division.rowHeight;
  double columnStep = columnCount > 0 ? (right - left) / columnCount : division.columnWidth;
  rowStep = std::max(std::min(rowStep, bottom - top), 1.0);
  columnStep = std::max(std::min(columnStep, right - left), 1.0);
  if (RoundToInt32(rowStep) >= RoundToInt32(bottom - top) &&
      RoundToInt32(columnStep) >= RoundToInt32(right - left)) {
    return pieces;
  }
  for (double y = top; RoundToInt32(y) < RoundToInt32(bottom); y += rowStep) {
    for (double x = left; RoundToInt32(x) < RoundToInt32(right); x += columnStep) {
      const GRect piece = GRect(RoundToInt32(x), RoundToInt32(y), RoundToInt32(x + columnStep),
                                RoundToInt32(y + rowStep)) &
                          bounds;
      if (piece.Width() < 1 || piece.Height() < 1) continue;
      ++count;
      if (countOnly) {
        if (maxCount != 0 && count >= maxCount) return pieces;
      } else {
        pieces.push_back(piece);
      }
    }
  }
  return pieces;
}

// The walk of EditEachSlice over one list, in the order of FindSlice: the own slices, then the
// nested lists depth first. Whether it changed the list.
bool EditInSearchOrder(SliceList& list, const std::function<bool(Slice&)>& edit) {
  bool changed = false;
  std::vector<size_t> owners;
  for (size_t index = 0; index < list.GetSlices().size(); ++index) {
    Slice slice = list.GetSlices()[index];
    if (slice.IsTableOrSet() && slice.HasNestedList()) owners.push_back(index);
    if (!edit(slice)) continue;
    SliceListAccess::Mutable(list).slices[index] = std::move(slice);
    changed = true;
  }
  for (const size_t index : owners) {
    SliceList nested = list.GetSlices()[index].GetNestedList();
    if (!EditInSearchOrder(nested, edit)) continue;
    SliceListAccess::Mutable(list).slices[index].SetNestedList(nested);
    changed = true;
  }
  return changed;
}

}  // namespace

// --- Storing changes back

void SliceList::EditEachSlice(const std::function<bool(Slice&)>& edit) {
  EditInSearchOrder(*this, edit);
}

void SliceList::ReplaceSlice(const Slice& slice) {
  RequireNestingRoom(GetOwnerListID(slice.GetID()), slice);
  StoreSlice(slice);
}

void SliceList::StoreSlice(const Slice& slice) {
  const int32_t id = slice.GetID();
  if (const ptrdiff_t index = IndexOfOwn(GetSlices(), id); index >= 0) {
    MutableSlices()[index] = slice;
    return;
  }
  for (size_t index = 0; index < GetSlices().size(); ++index) {
    const Slice& owner = GetSlices()[index];
    if (!owner.IsTableOrSet() || !owner.HasNestedList() ||
        !owner.GetNestedList().Contains(id, SliceSearch::kDeep)) {
      continue;
    }
    SliceList nested = owner.GetNestedList();
    nested.StoreSlice(slice);
    MutableSlices()[index].SetNestedList(nested);
    return;
  }
}

void SliceList::SetNestedListOf(int32_t ownerID, const SliceList& list) {
  RequireNestingRoom(ownerID, list.GetNestingDepth());
  if (ownerID == GetListID()) {
    *this = list;
    return;
  }
  const Slice* owner = FindSlice(ownerID);
  if (!owner) ThrowNullPointer();
  Slice changed = *owner;
  changed.SetNestedList(list);
  StoreSlice(changed);
}

void SliceList::SetNestedListFor(const SliceList& list, int32_t ownerID) {
  SliceList copy = list;
  copy.SetListID(ownerID);
  SetNestedListOf(ownerID, copy);
  if (IsSet(ownerID)) Update();
}

// --- Adding

void SliceList::AppendSlice(const Slice& slice) {
  if (GetSlices().size() >= static_cast<size_t>(kMaxSlicesPerList)) ThrowBadAlloc();
  RequireNestingRoom(GetListID(), slice);
  MutableSlices().push_back(slice);
  if (slice.IsTableOrSet() && !slice.HasNestedList()) {
    SetNestedListFor(MakeEmpty(), slice.GetID());
  }
  Update();
}

Slice SliceList::NewUserSlice(ESliceType type, const GRect& bounds, int32_t groupID) {
  Slice slice(NewSliceID(), GroupFor(groupID), type, bounds);
  slice.SetOrigin(ESliceOrigin::kUserGenerated);
  AppendSlice(slice);
  return GetSlice(slice.GetID());
}

Slice SliceList::NewUserSliceIn(int32_t ownerID, ESliceType type, const GRect& bounds,
                                int32_t groupID) {
  if (ownerID == 0 || ownerID == -1 || ownerID == GetListID()) {
    return NewUserSlice(type, bounds, groupID);
  }
  SliceList nested = GetNestedListOf(ownerID);
  RequireNestingRoom(ownerID, Slice(0, 0, type, bounds));
  const Slice slice = nested.NewUserSlice(type, bounds, groupID);
  SetNestedListOf(ownerID, nested);
  Update();
  return GetSlice(slice.GetID());
}

void SliceList::InsertSlice(const Slice& slice, int32_t refID, bool after) {
  const int32_t ownerID = GetOwnerListID(refID);
  if (ownerID == -1 || slice.IsAutomatic()) return;
  SliceList list = GetNestedListOf(ownerID);
  const ptrdiff_t index = IndexOfOwn(list.GetSlices(), refID);
  if (index < 0) return;
  RequireNestingRoom(ownerID, slice);
  list.InsertSliceAt(static_cast<int32_t>(index + (after ? 1 : 0)), slice);
  list.RebuildAutoSlicesDeep();
  SetNestedListOf(ownerID, list);
  Update();
}

Slice SliceList::PasteSlice(const Slice& source, const GRect& destination, int32_t groupID) {
  RequireNestingRoom(GetListID(), source);
  Slice pasted = source;
  pasted.SetID(NewSliceID());
  pasted.SetGroupID(GroupFor(groupID));
  pasted.SetOrigin(ESliceOrigin::kUserGenerated);
  const GRect& from = source.GetBounds();
  pasted.SetBounds(
      GRect(from.left, from.top, from.left + destination.Width(), from.top + destination.Height()));
  if (pasted.IsTableOrSet() && pasted.HasNestedList()) {
    SliceList nested = pasted.GetNestedList();
    RenewPastedSlices(nested, groupID, 0);
    pasted.SetNestedList(nested);
  }
  pasted.Offset(destination.left - from.left, destination.top - from.top);
  AppendSlice(pasted);
  return GetSlice(pasted.GetID());
}

void SliceList::AddSlicesFromRects(const Slice& templateSlice, const std::vector<GRect>& rects,
                                   Dellmot::SliceNameHelper& namer, LProgressScope* progress,
                                   bool keepGroup, std::vector<int32_t>* outIDs, bool update,
                                   SliceAddedCallback* callback) {
  const int32_t count = static_cast<int32_t>(rects.size());
  if (int64_t{count} + static_cast<int64_t>(GetSlices().size()) > kMaxSlicesPerList) {
    ThrowBadAlloc();
  }
  RequireNestingRoom(GetListID(), templateSlice);
  Slice slice = templateSlice;
  slice.SetOrigin(ESliceOrigin::kUserGenerated);
  std::u16string base;
  if (templateSlice.HasName()) base = templateSlice.GetDisplayName(namer).ToUTF16String() + u"_";
  if (outIDs) outIDs->reserve(outIDs->size() + rects.size());
  int32_t firstID = 0;
  const bool consecutiveIDs = FindFreeSliceIDRange(count, firstID);
  int32_t firstGroup = 0;
  const bool consecutiveGroups = !keepGroup && FindFreeGroupRange(count, firstGroup);
  MutableSlices().reserve(GetSlices().size() + rects.size());
  for (int32_t index = 0; index < count; ++index) {
    slice.SetID(consecutiveIDs ? firstID + index : NewSliceID());
    if (!keepGroup) slice.SetGroupID(consecutiveGroups ? firstGroup + index : NewGroupID());
    if (templateSlice.HasName()) {
      const std::u16string number = FormatNumberText(index + 1, "%02u");
      slice.SetName(UnicodeString(std::u16string_view(base + number)));
    }
    slice.SetBounds(rects[index]);
    MutableSlices().push_back(slice);
    if (outIDs) outIDs->push_back(slice.GetID());
    if (callback) callback->SliceAdded(templateSlice, GetSlices().back());
    if (progress && (index + 1) % kProgressInterval == 0) {
      progress->SetProgress(static_cast<double>(index + 1) / count);
    }
  }
  if (update) Update();
}

int32_t SliceList::DivideSlice(const Slice& slice, const SliceDivision& division,
                               Dellmot::SliceNameHelper& namer, LProgressScope* progress,
                               bool countOnly, int32_t maxCount, std::vector<int32_t>* outIDs,
                               bool update, SliceAddedCallback* callback) {
  int32_t count = 0;
  const std::vector<GRect> pieces =
      DivisionPieces(slice.GetBounds(), division, countOnly, maxCount, count);
  if (countOnly || pieces.empty()) return count;
  const int32_t ownerID = GetOwnerListID(slice.GetID());
  if (ownerID == -1) return 0;
  SliceList list = GetNestedListOf(ownerID);
  const bool keepGroup = slice.IsUserSlice() && IsGrouped(slice.GetID());
  list.AddSlicesFromRects(slice, pieces, namer, progress, keepGroup, outIDs, false, callback);
  if (slice.IsUserSlice()) {
    list.RemoveSlice(slice.GetID(), update);
  } else if (update) {
    list.Update();
  }
  SetNestedListOf(ownerID, list);
  if (update && ownerID != GetListID()) Update();
  return count;
}

int32_t SliceList::DivideSlices(const std::vector<int32_t>& ids, const SliceDivision& division,
                                Dellmot::SliceNameHelper& namer, LProgressScope& progress,
                                bool countOnly, int32_t maxCount, std::vector<int32_t>* outIDs,
                                int32_t expectedTotal, SliceAddedCallback* callback) {
  int32_t total = 0;
  for (const int32_t id : ids) {
    const Slice* found = FindSlice(id);
    if (!found) continue;
    const Slice slice = *found;
    if (countOnly) {
      LProgressScope scope(&progress);
      total += DivideSlice(slice, division, namer, &scope, true, maxCount, nullptr, false, nullptr);
      if (maxCount != 0 && total >= maxCount) return total;
    } else if (expectedTotal > 0) {
      const int32_t pieces =
          DivideSlice(slice, division, namer, nullptr, true, 0, nullptr, false, nullptr);
      LProgressScope scope(&progress,
                           std::min(1.0, static_cast<double>(total + pieces) / expectedTotal));
      total += DivideSlice(slice, division, namer, &scope, false, 0, outIDs, false, callback);
    } else {
      LProgressScope scope(&progress);
      total += DivideSlice(slice, division, namer, &scope, false, 0, outIDs, false, callback);
    }
  }
  if (!countOnly) Update();
  return total;
}

int32_t SliceList::CountDividedPieces(const std::vector<int32_t>& ids,
                                      const SliceDivision& division, int32_t maxCount) {
  LProgressScope progress;
  const SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer(components);
  return DivideSlices(ids, division, namer, progress, true, maxCount, nullptr, 0, nullptr);
}

// --- Changing

Slice SliceList::UpdateSlice(const Slice& slice) {
  const int32_t id = slice.GetID();
  RequireNestingRoom(GetOwnerListID(id), slice);
  if (const ptrdiff_t index = IndexOfOwn(GetSlices(), id); index >= 0) {
    const Slice old = GetSlices()[index];
    if (old.IsEqual(slice, false)) return slice;
    Slice stored = slice;
    bool regainDefault = false;
    if (old.IsAutomatic()) {
      stored.SetOrigin(ESliceOrigin::kUserGenerated);
      stored.SetGroupID(NewGroupID());
      if (old.IsDefaultSlice()) {
        stored.SetID(NewSliceID());
        regainDefault = true;
      }
    }
    MutableSlices()[index] = stored;
    if (regainDefault) EnsureDefaultSlice();
    if (!(old.GetBounds() == stored.GetBounds()) || old.IsVisible() != stored.IsVisible()) {
      RebuildAutoSlicesDeep();
    }
    RebuildGroups();
    Renumber();
    return GetSlice(stored.GetID());
  }
  for (const Slice& owner : GetSlices()) {
    if (!owner.IsTableOrSet() || !owner.HasNestedList() ||
        !owner.GetNestedList().Contains(id, SliceSearch::kDeep)) {
      continue;
    }
    SliceList nested = owner.GetNestedList();
    const Slice stored = nested.UpdateSlice(slice);
    SetNestedListOf(owner.GetID(), nested);
    Update();
    return stored;
  }
  return slice;
}

int32_t SliceList::PromoteToUserSlice(int32_t id) {
  const int32_t ownerID = GetOwnerListID(id);
  if (ownerID == -1) return id;
  SliceList list = GetNestedListOf(ownerID);
  const ptrdiff_t index = IndexOfOwn(list.GetSlices(), id);
  if (index < 0 || !list.GetSlices()[index].IsAutomatic()) return id;
  Slice& slice = list.MutableSlices()[index];
  MakeUserSlice(slice);
  const int32_t newID = slice.GetID();
  list.EnsureDefaultSlice();
  list.Update();
  SetNestedListOf(ownerID, list);
  return newID;
}

bool SliceList::PromoteAutoSlices(const std::vector<int32_t>& ids) {
  const std::set<int32_t> listed(ids.begin(), ids.end());
  if (!ConvertListed(
          *this, listed, [](const Slice& slice) { return slice.IsAutomatic(); }, 0)) {
    return false;
  }
  EnsureDefaultSlice();
  Update();
  return true;
}

bool SliceList::ConvertToUserSlices(const std::vector<int32_t>& ids) {
  const std::set<int32_t> listed(ids.begin(), ids.end());
  if (!ConvertListed(
          *this, listed, [](const Slice& slice) { return !slice.IsUserSlice(); }, 0)) {
    return false;
  }
  EnsureDefaultSlice();
  Update();
  return true;
}

void SliceList::ArrangeSlices(const std::vector<int32_t>& ids, SliceArrangement how) {
  ArrangeLevels(*this, ids, how, 0);
  Renumber();
}

void SliceList::MoveSliceBefore(int32_t id, int32_t refID) { MoveSlice(id, refID, false); }

void SliceList::MoveSliceAfter(int32_t id, int32_t refID) { MoveSlice(id, refID, true); }

void SliceList::MoveSlice(int32_t id, int32_t refID, bool after) {
  const Slice* slice = FindSlice(id);
  const Slice* reference = FindSlice(refID);
  // Removing first would lose the slice when the insertion cannot happen: the reference must
  // outlive the removal, which regenerates automatic slices and takes the slice's own nested
  // slices with it.
  if (!slice || slice->IsAutomatic() || !reference || reference->IsAutomatic() || id == refID) {
    return;
  }
  if (slice->IsTableOrSet() && slice->HasNestedList() && slice->GetNestedList().Contains(refID)) {
    return;
  }
  const Slice moved = *slice;
  RequireNestingRoom(GetOwnerListID(refID), moved);
  RemoveSlice(id, true);
  InsertSlice(moved, refID, after);
}

void SliceList::FitTableToContents(int32_t id) {
  if (id == kDefaultSliceID) return;
  const Slice* table = FindSlice(id);
  if (!table) ThrowNullPointer();
  if (table->IsTable() && table->HasNestedList()) {
    GRect united;
    ForEachWalkedSlice(table->GetNestedList(), SliceDescend::kSets, slice_filter::kContent,
                       [&](const Slice& slice) { united.UnionWith(slice.GetBounds()); });
    Slice fitted = *table;
    fitted.SetBounds(united);
    UpdateSlice(fitted);
  }
  Update();
}

void SliceList::SetBaseName(const UnicodeString& name) {
  if (name == GetBaseName()) return;
  SetBaseNameDeep(*this, name, 0);
  Renumber();
}

void SliceList::SetBounds(const GRect& bounds) {
  if (bounds == GetBounds()) return;
  mutableRep().bounds = bounds;
  std::erase_if(MutableSlices(), [&](const Slice& slice) {
    return !slice.IsDefaultSlice() && !ListBoundsHoldSlice(bounds, slice.GetBounds());
  });
  if (const ptrdiff_t index = IndexOfOwn(GetSlices(), kDefaultSliceID); index >= 0) {
    MutableSlices()[index].SetBounds(bounds);
  }
  Update();
}

void SliceList::Offset(int32_t dx, int32_t dy) {
  GRect bounds = GetBounds();
  bounds.Offset(dx, dy);
  mutableRep().bounds = bounds;
  if (const ptrdiff_t index = IndexOfOwn(GetSlices(), kDefaultSliceID); index >= 0) {
    MutableSlices()[index].SetBounds(bounds);
  }
  std::vector<int32_t> moved;
  ForEachWalkedSlice(*this, SliceDescend::kSets, slice_filter::kMovable, [&](const Slice& slice) {
    if (!slice.IsSet()) moved.push_back(slice.GetID());
  });
  for (const int32_t id : moved) {
    Slice slice = GetSlice(id);
    slice.Offset(dx, dy);
    ReplaceSlice(slice);
  }
  Update();
}

void SliceList::SetAutoSliceMethod(EAutoSliceMethod method) {
  if (method == GetAutoSliceMethod()) return;
  mutableRep().autoSliceMethod = method;
  Update();
}

// --- Removing

void SliceList::RemoveSlice(int32_t id, bool update) {
  const int32_t ownerID = GetOwnerListID(id);
  if (ownerID == -1) return;
  SliceList list = GetNestedListOf(ownerID);
  const ptrdiff_t index = IndexOfOwn(list.GetSlices(), id);
  if (index < 0) return;
  list.MutableSlices().erase(list.MutableSlices().begin() + index);
  if (update) list.Update();
  SetNestedListOf(ownerID, list);
}

namespace {

// Where an ID lies: the list whose own slices hold it, how many slices of every level hold it, and
// whether it is one that the removals may take together with others of its list.
struct SlicePlace {
  int32_t ownerListID = -1;
  int32_t count = 0;
  bool automatic = false;
  bool takenAlone = false;
};

using SlicePlaces = std::map<int32_t, SlicePlace>;

void CountPlaces(const SliceList& list, SlicePlaces& places) {
  for (const Slice& slice : list) {
    SlicePlace& place =
        places.try_emplace(slice.GetID(), SlicePlace{list.GetListID()}).first->second;
    ++place.count;
    place.automatic = place.automatic || slice.IsAutomatic();
  }
  for (NestedListIterator nested(list); nested.Next();) CountPlaces(nested.Current(), places);
}

// A list is found by its owner's ID, the first slice of that ID that a search meets; below an owner
// whose ID repeats, a removal may find another list than the one that holds the slice, so it goes
// alone, as RemoveSlice takes it.
void MarkTakenAlone(const SliceList& list, bool ownersHeldOnce, SlicePlaces& places) {
  for (const Slice& slice : list) {
    SlicePlace& place = places[slice.GetID()];
    place.takenAlone = place.takenAlone || place.count > 1 || !ownersHeldOnce;
  }
  for (NestedListIterator nested(list); nested.Next();) {
    const bool ownerHeldOnce = places[nested.Current().GetListID()].count == 1;
    MarkTakenAlone(nested.Current(), ownersHeldOnce && ownerHeldOnce, places);
  }
}

}  // namespace

// A list's update makes its automatic slices, layout, groups and numbers, and those of the levels
// within, anew from what those levels hold at that moment, and an update of a list within changes
// nothing that an update of an enclosing list does not make again. So the updates that last are
// each list's last, and a list brought up to date once, at its last removal, with every removal
// before that made, leaves what the removals one by one leave. The removals between are made in one
// pass over each list. An automatic slice is drawn anew, under a new ID, by every update, so IDs
// that name one are removed one by one.
void SliceList::RemoveSlicesEachListOnce(const std::vector<int32_t>& ids) {
  SlicePlaces places;
  CountPlaces(*this, places);
  MarkTakenAlone(*this, true, places);
  const auto placeOf = [&](int32_t id) {
    const auto found = places.find(id);
    return found == places.end() ? SlicePlace{} : found->second;
  };
  if (std::ranges::any_of(ids, [&](int32_t id) { return placeOf(id).automatic; })) {
    for (const int32_t id : ids) RemoveSlice(id, true);
    return;
  }

  // Each removal that goes with others of its list, and where each list has its last one. A slice
  // held once is there only until its first removal.
  std::vector<bool> together(ids.size(), false);
  std::map<int32_t, size_t> lastOfList;
  std::set<int32_t> met;
  for (size_t k = 0; k < ids.size(); ++k) {
    const SlicePlace place = placeOf(ids[k]);
    if (place.count == 0 || place.takenAlone || !met.insert(ids[k]).second) continue;
    together[k] = true;
    lastOfList[place.ownerListID] = k;
  }

  // The removals not yet made, by list, and the IDs that removals have named so far. An update
  // reads only its own list and those within it, so only their removals are made before it; a
  // list whose owner a removal so far named has gone with it, whether or not that removal is made.
  std::map<int32_t, std::set<int32_t>> pending;
  std::set<int32_t> named;
  // The IDs drawn by the updates: no list gains slices but those that it draws.
  std::optional<SliceIDSource> drawn;
  const auto parentOf = [&](int32_t listID) { return placeOf(listID).ownerListID; };
  const auto chainNamed = [&](int32_t listID) {
    for (int32_t owner = listID; owner != GetListID(); owner = parentOf(owner)) {
      if (owner == -1 || named.contains(owner)) return true;
    }
    return false;
  };
  // The lists with removals not yet made, under each list on their chains: those within it.
  std::map<int32_t, std::set<int32_t>> pendingWithin;
  const auto forChain = [&](int32_t listID, const auto& visit) {
    for (int32_t owner = listID;; owner = parentOf(owner)) {
      visit(owner);
      if (owner == GetListID() || owner == -1) return;
    }
  };
  const auto addPending = [&](int32_t listID, int32_t id) {
    const auto [entry, added] = pending.try_emplace(listID);
    entry->second.insert(id);
    if (added) forChain(listID, [&](int32_t owner) { pendingWithin[owner].insert(listID); });
  };
  const auto dropPending = [&](int32_t listID) {
    pending.erase(listID);
    forChain(listID, [&](int32_t owner) {
      const auto within = pendingWithin.find(owner);
      within->second.erase(listID);
      if (within->second.empty()) pendingWithin.erase(within);
    });
  };
  // Each list's own slices by ID, made again where a removal or an update has moved them: an owner
  // on a list's chain is held once, so the slice at the position is the owner when its ID is.
  std::map<int32_t, KeyedIndex<int32_t, int32_t>> positions;
  const auto positionIn = [&](const SliceList& list, int32_t id) -> ptrdiff_t {
    const auto at = [&](const KeyedIndex<int32_t, int32_t>& index) -> ptrdiff_t {
      const auto found = index.find(id);
      if (found == index.end() || found->second >= std::ssize(list.GetSlices())) return -1;
      return list.GetSlices()[found->second].GetID() == id ? found->second : -1;
    };
    if (const auto known = positions.find(list.GetListID()); known != positions.end()) {
      if (const ptrdiff_t position = at(known->second); position >= 0) return position;
    }
    SliceListWorkCounts().slicesSearched += list.GetSlices().size();
    return at(
        positions
            .insert_or_assign(list.GetListID(), IndexPositions(list.GetSlices(), &Slice::GetID))
            .first->second);
  };
  // Reaches the list through the owners of its chain, each found by its position in the level
  // above, edits it and stores each level back. Nothing when its owner has gone: a removal named
  // it, or an update took it with the automatic slices.
  const auto editList = [&](int32_t listID, const auto& edit) {
    if (chainNamed(listID)) return;
    std::vector<int32_t> chain;
    for (int32_t owner = listID; owner != GetListID(); owner = parentOf(owner)) {
      chain.push_back(owner);
    }
    std::ranges::reverse(chain);
    std::vector<SliceList> levels;
    levels.reserve(chain.size());
    std::vector<ptrdiff_t> at;
    const SliceList* above = this;
    for (const int32_t owner : chain) {
      const ptrdiff_t position = positionIn(*above, owner);
      if (position < 0 || !above->GetSlices()[position].HasNestedList()) return;
      levels.push_back(above->GetSlices()[position].GetNestedList());
      at.push_back(position);
      above = &levels.back();
    }
    edit(levels.empty() ? *this : levels.back());
    for (size_t level = levels.size(); level-- > 0;) {
      SliceList& holder = level == 0 ? *this : levels[level - 1];
      holder.MutableSlices()[at[level]].SetNestedList(levels[level]);
    }
  };
  const auto takeFrom = [&](int32_t listID, const std::set<int32_t>& taken, bool update) {
    editList(listID, [&](SliceList& list) {
      std::erase_if(list.MutableSlices(),
                    [&](const Slice& slice) { return taken.contains(slice.GetID()); });
      if (update) {
        if (!drawn) drawn.emplace();
        list.Update(*drawn);
      }
    });
  };
  // The removals not yet made in the list and those within it, or in every list.
  const auto takePending = [&](std::optional<int32_t> outer) {
    if (!outer) {
      for (const auto& [listID, taken] : pending) takeFrom(listID, taken, false);
      pending.clear();
      pendingWithin.clear();
      return;
    }
    const auto within = pendingWithin.find(*outer);
    if (within == pendingWithin.end()) return;
    for (const int32_t listID : std::set<int32_t>(within->second)) {
      takeFrom(listID, pending.at(listID), false);
      dropPending(listID);
    }
  };
  for (size_t k = 0; k < ids.size(); ++k) {
    const SlicePlace place = placeOf(ids[k]);
    if (place.count == 0) continue;
    if (place.takenAlone) {
      takePending(std::nullopt);
      RemoveSlice(ids[k], true);
      // That update drew identifiers of its own.
      drawn.reset();
      continue;
    }
    if (!together[k]) continue;
    addPending(place.ownerListID, ids[k]);
    named.insert(ids[k]);
    if (lastOfList.at(place.ownerListID) != k) continue;
    const std::set<int32_t> taken = std::move(pending.at(place.ownerListID));
    dropPending(place.ownerListID);
    takePending(place.ownerListID);
    takeFrom(place.ownerListID, taken, true);
  }
}

void SliceList::RemoveSlices(const std::vector<int32_t>& ids, LProgressScope* progress) {
  for (size_t index = 0; index < ids.size(); ++index) {
    if (Contains(ids[index])) RemoveSlice(ids[index], false);
    if (progress && (index + 1) % kProgressInterval == 0) {
      progress->SetProgress(static_cast<double>(index + 1) / static_cast<double>(ids.size()));
    }
  }
  if (!ids.empty()) Update();
}

void SliceList::Clear() {
  if (!GetSlices().empty()) MutableSlices().clear();
  EnsureDefaultSlice();
  Update();
}

void SliceList::ClearNestedList(int32_t ownerID) {
  SliceList list = GetNestedListOf(ownerID);
  list.Clear();
  SetNestedListOf(ownerID, list);
}

}  // namespace gvf
