/*
 * Keeps the records behind the slice-list handles, answers lookups through nested lists and draws
 * slice and group IDs that no live list uses. Deep lookups run through SearchLevels. Questions
 * about ownership rest on a nested list carrying the ID of the slice that owns it, so an upward
 * walk repeats GetOwnerListID until it meets this list's own ID or -1. Changes go through
 * mutableRep, which first gives the handle a record of its own if it shares one. The record's
 * constructors and destructor keep LiveSliceLists in step, and the ID functions scan that set. The
 * setters and InsertSliceAt store and nothing more: groups and layout stay as they were until
 * RebuildGroups and ComputeLayout run.
 */
#include "web/slices/slice_list.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "foundation/errors/exceptions.h"
#include "foundation/math/park_miller.h"
#include "foundation/progress/progress_scope.h"
#include "foundation/text/string_key.h"
#include "web/slices/slice_list_rep.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

const Quellmark::StringKey kUserBaseName("$$$/SliceList/NoNameUserSlice=User");
constexpr char kNestedTooDeeply[] =
    "$$$/Err/Slices/NestedTooDeeply=Tables and sets of slices cannot be nested more than ^0 "
    "levels deep.";

// Every record that exists, for the identifier generators. A record enters it as it is made, so it
// is made before any record and ends after the last one that lasts until unloading.
std::unordered_set<const SliceList::Rep*>& LiveSliceLists() {
  static std::unordered_set<const SliceList::Rep*> lists;
  return lists;
}

uint32_t sliceIDCounter = 0;
uint32_t groupIDCounter = 0;

// Random group IDs start here, while the sequential ones of NewGroupID(false) count up from 1.
constexpr int32_t kFirstRandomGroup = 100001;
constexpr int64_t kLargestID = 0x7FFFFFFE;

// The larger of the tick clock and the counter, as the generator's seed.
int32_t GeneratorSeed(uint32_t counter) {
  return static_cast<int32_t>(
      std::max(static_cast<int32_t>(GetTicks()), static_cast<int32_t>(counter)));
}

// Nested lists have records of their own, so one flat pass reaches the slices of every depth. A
// slice is visited once for each record that holds it, so copies made on writing repeat IDs. The
// visitor must not make or destroy a record, since that would change the set during the loop.
template <class Visit>
void ForEachLiveSlice(Visit visit) {
  for (const SliceList::Rep* list : LiveSliceLists()) {
    for (const Slice& slice : list->slices) visit(slice);
  }
}

std::set<int32_t> LiveGroupIDs() {
  std::set<int32_t> ids;
  ForEachLiveSlice([&](const Slice& slice) { ids.insert(slice.GetGroupID()); });
  return ids;
}

// Where FindSlice, in its order, finds a slice, and the list ID of the list that holds it.
struct SliceLocation {
  // Points into the record of the list that was searched, so it is valid only until that list
  // changes.
  const Slice* slice = nullptr;
  int32_t ownerListID = -1;
};

// Visits a level's own slices before it enters any nested list, and stops at the first visit that
// answers true. With slices 5, 6 and 8, where 6 is a set holding 7, the order is 5, 6, 8, 7. For a
// repeated ID the shallower slice of one branch therefore wins. FindSlice and both indexes share
// this order and must keep doing so to agree.
template <class Visit>
bool SearchLevels(const SliceList& list, Visit visit) {
  for (const Slice& slice : list) {
    ++SliceListWorkCounts().slicesSearched;
    if (visit(slice, list.GetListID())) return true;
  }
  for (NestedListIterator nested(list); nested.Next();) {
    if (SearchLevels(nested.Current(), visit)) return true;
  }
  return false;
}

// An absent ID leaves the defaults, a null slice and owner -1, which callers test for.
SliceLocation Locate(const SliceList& list, int32_t id) {
  SliceLocation location;
  SearchLevels(list, [&](const Slice& slice, int32_t owner) {
    if (slice.GetID() != id) return false;
    location = {&slice, owner};
    return true;
  });
  return location;
}

// The depth of the deepest list within one that lies at `depth`. It looks no further once past the
// limit, which is all that its callers need to know.
int32_t NestingDepth(const SliceList& list, int32_t depth) {
  int32_t deepest = depth;
  // Also bounds the recursion, however deep the lists lie.
  if (depth > kMaxSliceNesting) return deepest;
  for (const Slice& slice : list) {
    if (slice.HasNestedList()) {
      // A table or set without a nested list still counts as one level, because it gets a list
      // later. From depth 0, a set that holds such a table gives 2.
      deepest = std::max(deepest, NestingDepth(slice.GetNestedList(), depth + 1));
    } else if (slice.IsTableOrSet()) {
      deepest = std::max(deepest, depth + 1);
    }
  }
  return deepest;
}

}  // namespace

// The writable counters, for the code that does the work; GetSliceListWork gives a read-only view
// of the same object.
SliceListWork& SliceListWorkCounts() {
  static SliceListWork counts;
  return counts;
}

const SliceListWork& GetSliceListWork() { return SliceListWorkCounts(); }

// --- The record

SliceList::Rep::Rep() { LiveSliceLists().insert(this); }

// Written out so that a copied record also enters the live set; otherwise the ID generators would
// miss its slices. A field added to Rep must be added here too, or it is lost whenever a shared
// list is changed.
SliceList::Rep::Rep(const Rep& other)
    : slices(other.slices),
      layout(other.layout),
      listName(other.listName),
      tableNumber(other.tableNumber),
      baseName(other.baseName),
      bounds(other.bounds),
      listID(other.listID),
      autoSliceMethod(other.autoSliceMethod),
      percentWidthValue(other.percentWidthValue),
      percentWidthOn(other.percentWidthOn),
      percentHeightValue(other.percentHeightValue),
      percentHeightOn(other.percentHeightOn),
      tableBorder(other.tableBorder),
      tablePadding(other.tablePadding),
      tableSpacing(other.tableSpacing),
      groups(other.groups),
      preserved(other.preserved) {
  LiveSliceLists().insert(this);
}

SliceList::Rep::~Rep() { LiveSliceLists().erase(this); }

// The default slice has to exist before the groups and the layout are computed from the slices.
SliceList::SliceList() : rep_(Quellmark::MakeRef<Rep>()) {
  EnsureDefaultSlice();
  rep_->baseName = LocalizeKey(kUserBaseName);
  RebuildGroups();
  ComputeLayout();
}

// Leaves out the default slice, base name, groups and layout; the caller fills the list.
SliceList::SliceList(EmptyTag) : rep_(Quellmark::MakeRef<Rep>()) {}

SliceList SliceList::MakeEmpty() { return SliceList(EmptyTag{}); }

SliceList::~SliceList() = default;

void SliceList::MakeUnique() { rep_.MakeUnique(); }
// Every write has to pass through here. A reference taken earlier from rep() may still point to
// the shared record afterwards, so fetch it again after the first change.
SliceList::Rep& SliceList::mutableRep() { return rep_.MakeUnique(); }
SliceList::Slices& SliceList::MutableSlices() { return mutableRep().slices; }

// --- Fields

const SliceList::Slices& SliceList::GetSlices() const { return rep().slices; }

const SliceList::Layout& SliceList::GetLayout() const {
  // The result is a reference, so an uncomputed layout needs an empty one that outlives the call.
  static const Layout kNone;
  return rep().layout ? *rep().layout : kNone;
}

const UnicodeString& SliceList::GetListName() const { return rep().listName; }
int32_t SliceList::GetTableNumber() const { return rep().tableNumber; }
const UnicodeString& SliceList::GetBaseName() const { return rep().baseName; }
const GRect& SliceList::GetBounds() const { return rep().bounds; }
int32_t SliceList::GetListID() const { return rep().listID; }
EAutoSliceMethod SliceList::GetAutoSliceMethod() const { return rep().autoSliceMethod; }
int32_t SliceList::GetPercentWidthValue() const { return rep().percentWidthValue; }
bool SliceList::GetPercentWidthOn() const { return rep().percentWidthOn; }
int32_t SliceList::GetPercentHeightValue() const { return rep().percentHeightValue; }
bool SliceList::GetPercentHeightOn() const { return rep().percentHeightOn; }
int32_t SliceList::GetTableBorder() const { return rep().tableBorder; }
int32_t SliceList::GetTablePadding() const { return rep().tablePadding; }
int32_t SliceList::GetTableSpacing() const { return rep().tableSpacing; }
const std::map<int32_t, std::vector<int32_t>>& SliceList::GetGroups() const { return rep().groups; }
const TActionDescriptor& SliceList::GetPreservedKeys() const { return rep().preserved; }

bool SliceList::HasUserContent() const {
  const Slices& slices = GetSlices();
  return slices.size() > 1 || (slices.size() == 1 && !slices.front().IsDefaultSlice());
}

void SliceList::SetListID(int32_t listID) {
  // Setting the same ID again leaves a shared record shared.
  if (listID != GetListID()) mutableRep().listID = listID;
}

void SliceList::SetListName(const UnicodeString& name) { mutableRep().listName = name; }
void SliceList::SetTableNumber(int32_t number) { mutableRep().tableNumber = number; }

void SliceList::SetPercentWidth(bool on, int32_t value) {
  Rep& record = mutableRep();
  record.percentWidthOn = on;
  record.percentWidthValue = value;
}

void SliceList::SetPercentHeight(bool on, int32_t value) {
  Rep& record = mutableRep();
  record.percentHeightOn = on;
  record.percentHeightValue = value;
}

void SliceList::SetTableBorder(int32_t border) { mutableRep().tableBorder = border; }
void SliceList::SetTablePadding(int32_t padding) { mutableRep().tablePadding = padding; }
void SliceList::SetTableSpacing(int32_t spacing) { mutableRep().tableSpacing = spacing; }

// An index out of range is clamped: with 3 slices, -4 inserts at the front and 9 at the end. The
// position matters because earlier slices take precedence where they overlap. Neither the limit on
// slices nor the uniqueness of the ID is checked.
void SliceList::InsertSliceAt(int32_t index, const Slice& slice) {
  Slices& slices = MutableSlices();
  index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(slices.size()));
  slices.insert(slices.begin() + index, slice);
}

// --- Lookup

const Slice* SliceList::FindSlice(int32_t id, SliceSearch mode) const {
  // kOwn and kOwnOnly behave alike here: both look at this level alone.
  if (mode != SliceSearch::kDeep) {
    const auto found = std::ranges::find(GetSlices(), id, &Slice::GetID);
    return found == GetSlices().end() ? nullptr : &*found;
  }
  return Locate(*this, id).slice;
}

Slice SliceList::GetSlice(int32_t id, SliceSearch mode) const {
  const Slice* slice = FindSlice(id, mode);
  if (!slice) ThrowNullPointer();
  return *slice;
}

bool SliceList::Contains(int32_t id, SliceSearch mode) const { return FindSlice(id, mode); }

KeyedIndex<int32_t, const Slice*> SliceList::IndexByID() const {
  std::vector<std::pair<int32_t, const Slice*>> entries;
  SearchLevels(*this, [&](const Slice& slice, int32_t) {
    entries.emplace_back(slice.GetID(), &slice);
    // Answering false keeps the search going through every level, so entries are gathered in the
    // order in which FindSlice looks.
    return false;
  });
  return KeyedIndex<int32_t, const Slice*>(std::move(entries));
}

KeyedIndex<int32_t, int32_t> SliceList::IndexOwnerListsByID() const {
  std::vector<std::pair<int32_t, int32_t>> entries;
  SearchLevels(*this, [&](const Slice& slice, int32_t owner) {
    entries.emplace_back(slice.GetID(), owner);
    return false;
  });
  return KeyedIndex<int32_t, int32_t>(std::move(entries));
}

bool SliceList::IsTable(int32_t id) const {
  const Slice* slice = FindSlice(id);
  return slice && slice->IsTable();
}

bool SliceList::IsSet(int32_t id) const {
  const Slice* slice = FindSlice(id);
  return slice && slice->IsSet();
}

bool SliceList::IsTableOrSet(int32_t id) const {
  const Slice* slice = FindSlice(id);
  return slice && slice->IsTableOrSet();
}

bool SliceList::IsInTable(const SliceList& nested) const {
  // List ID 0 marks a top-level list, which no slice owns, so it is ruled out before the lookup.
  return nested.GetListID() != 0 && IsTable(nested.GetListID());
}

bool SliceList::IsInSet(const SliceList& nested) const {
  return nested.GetListID() != 0 && IsSet(nested.GetListID());
}

int32_t SliceList::GetOwnerListID(int32_t id) const { return Locate(*this, id).ownerListID; }

// An absent ID gives owner -1, for which GetNestedListOf throws unless a slice or this list
// carries that ID.
SliceList SliceList::GetOwnerList(int32_t id) const { return GetNestedListOf(GetOwnerListID(id)); }

// Returns a handle that shares the nested record. Changing it does not change this list until it
// is stored back on the owning slice.
SliceList SliceList::GetNestedListOf(int32_t ownerID) const {
  if (ownerID == GetListID()) return *this;
  const Slice* owner = FindSlice(ownerID);
  if (!owner || !owner->HasNestedList()) ThrowNullPointer();
  return owner->GetNestedList();
}

// Climbs from the slice through any sets that hold it to the nearest table and returns that
// table's list. With slice 9 in set 7 in table 4, the owners met are 7 and then 4, so the list of
// 4 comes back. Without such a table, or for an absent ID, it returns this list itself.
SliceList SliceList::GetEnclosingTableList(int32_t id) const {
  int32_t owner = GetOwnerListID(id);
  // The step limit ends the climb even if the owner IDs form a cycle.
  for (int32_t step = 0; step < kMaxSliceNesting; ++step) {
    if (owner == GetListID() || owner == -1) break;
    const Slice* ownerSlice = FindSlice(owner);
    if (!ownerSlice || !ownerSlice->HasNestedList()) break;
    if (ownerSlice->IsTable()) return ownerSlice->GetNestedList();
    if (!ownerSlice->IsSet()) break;
    owner = GetOwnerListID(owner);
  }
  return *this;
}

// No IDs count as being in the same list, and then, as on every false answer, the owner argument
// is left untouched. The first ID decides the list and the others must be among that list's own
// slices; a member of a list nested within it does not count.
bool SliceList::AreInSameList(const std::vector<int32_t>& ids, SliceList* owner) const {
  if (ids.empty()) return true;
  const int32_t ownerID = GetOwnerListID(ids.front());
  if (ownerID == -1) return false;
  const SliceList list = GetNestedListOf(ownerID);
  for (const int32_t id : ids) {
    if (!list.Contains(id, SliceSearch::kOwnOnly)) return false;
  }
  if (owner) *owner = list;
  return true;
}

namespace {

// Climbs from the slice through its owners and answers false at the first hidden one. The lookup
// is passed in, so that the same climb works on a fresh search or on prebuilt indexes. An absent
// slice ends the loop at once and counts as visible.
template <class Find>
bool EffectivelyVisible(const SliceList& list, int32_t id, Find find) {
  SliceLocation location = find(id);
  for (int32_t step = 0; location.slice && step < kMaxSliceNesting; ++step) {
    if (!location.slice->IsVisible()) return false;
    const int32_t owner = location.ownerListID;
    if (owner == 0 || owner == -1 || owner == list.GetListID()) return true;
    location = find(owner);
  }
  return true;
}

}  // namespace

bool SliceList::IsEffectivelyVisible(int32_t id) const {
  return EffectivelyVisible(*this, id, [&](int32_t found) { return Locate(*this, found); });
}

bool SliceList::IsEffectivelyVisible(int32_t id, const KeyedIndex<int32_t, const Slice*>& slices,
                                     const KeyedIndex<int32_t, int32_t>& owners) const {
  return EffectivelyVisible(*this, id, [&](int32_t found) {
    const auto slice = slices.find(found);
    if (slice == slices.end()) return SliceLocation{};
    // Every ID in the first index is taken to be in the second without a check, so both must have
    // been built from the same state of this list.
    return SliceLocation{slice->second, owners.find(found)->second};
  });
}

int32_t SliceList::GetSoleVisibleSliceID() const {
  const Slices& slices = GetSlices();
  // A lone slice is accepted whatever its kind, even the default slice, an automatic one or a
  // table, as long as it is visible.
  if (slices.size() == 1) {
    return IsEffectivelyVisible(slices.front().GetID()) ? slices.front().GetID() : kNoSliceID;
  }
  int32_t sole = kNoSliceID;
  for (const Slice& slice : slices) {
    // Among several slices, hidden ones and the default slice are passed over, while a visible
    // automatic slice, table or set, or a second candidate, means there is no sole slice.
    if (!slice.IsVisible() || slice.IsDefaultSlice()) continue;
    if (slice.IsAutomatic() || slice.IsTableOrSet() || sole != kNoSliceID) return kNoSliceID;
    sole = slice.GetID();
  }
  return sole;
}

int32_t SliceList::IndexOf(int32_t id) const {
  int32_t index = 0;
  SliceTreeWalker walker(*this, SliceDescend::kSetsAndTables, slice_filter::kEverySlice);
  while (walker.Next()) {
    if (walker.Current().GetID() == id) return index;
    ++index;
  }
  return index;
}

// The first of the two met in the walk decides. Equal IDs that are present give true, an ID that
// is present comes before one that is absent, and two absent IDs give false.
bool SliceList::IsBefore(int32_t a, int32_t b) const {
  SliceTreeWalker walker(*this, SliceDescend::kSetsAndTables, slice_filter::kEverySlice);
  while (walker.Next()) {
    const int32_t id = walker.Current().GetID();
    if (id == a) return true;
    if (id == b) return false;
  }
  return false;
}

int32_t SliceList::CountSlices(SliceCount mode) const {
  int32_t count = static_cast<int32_t>(GetSlices().size());
  if (mode == SliceCount::kOwn) return count;
  for (NestedListIterator nested(*this); nested.Next();) {
    if (nested.Owner().IsTable() && mode == SliceCount::kAllOpened) {
      // An opened table still counts itself: 3 own slices, one of them a table of 4 plain members,
      // make 3 + 4 = 7.
      count += nested.Current().CountSlices(mode);
    } else if (nested.Owner().IsSet()) {
      // An opened set gives way to its members, hence the subtraction: 3 own slices, one of them a
      // set of 4 plain members, make 3 + 4 - 1 = 6. A set with an empty list thus counts as
      // nothing.
      count += nested.Current().CountSlices(mode) - 1;
    }
  }
  return count;
}

// Answers from the groups stored by the last RebuildGroups, so group changes since then do not
// show. A group of one does not count as grouped.
bool SliceList::IsGrouped(int32_t id) const {
  const Slice* slice = FindSlice(id);
  if (!slice) return false;
  const auto group = GetGroups().find(slice->GetGroupID());
  return group != GetGroups().end() && group->second.size() > 1;
}

int32_t SliceList::GetSetDepth(int32_t id) const {
  int32_t depth = 0;
  int32_t owner = GetOwnerListID(id);
  while (owner != GetListID() && owner != -1 && depth < kMaxSliceNesting) {
    // Tested before counting, so a slice directly in a set has depth 0, while one in a table at
    // the top level has depth 1.
    if (IsSet(owner)) break;
    ++depth;
    owner = GetOwnerListID(owner);
  }
  return depth;
}

int32_t SliceList::GetNestingDepth() const { return NestingDepth(*this, 0); }

// Counts the steps from the list up to this one. With table 9 in set 7 in this list, the owner
// goes from 9 to 7 to this list's ID, which gives 2. An absent ID turns into -1 on the first step
// and is caught on the next pass.
int32_t SliceList::GetListDepth(int32_t listID) const {
  int32_t depth = 0;
  for (int32_t owner = listID; owner != GetListID() && depth <= kMaxSliceNesting; ++depth) {
    if (owner == -1) return -1;
    owner = GetOwnerListID(owner);
  }
  return depth;
}

void SliceList::RequireNestingRoom(int32_t listID, const Slice& slice) const {
  RequireNestingRoom(listID, NestedLevels(slice));
}

void SliceList::RequireNestingRoom(int32_t listID, int32_t levels) const {
  const int32_t depth = GetListDepth(listID);
  // An absent list has depth -1 and is let through here, so its absence is left to the caller.
  // Otherwise a list at depth 2 that takes a table whose own list is flat, one level, needs depth
  // 3 to be allowed.
  if (depth >= 0 && depth + levels > kMaxSliceNesting) ThrowSlicesNestedTooDeeply();
}

// Starts at 1 because the slice's own nested list already lies one level below the list that
// receives it.
int32_t NestedLevels(const Slice& slice) {
  if (slice.HasNestedList()) return NestingDepth(slice.GetNestedList(), 1);
  return slice.IsTableOrSet() ? 1 : 0;
}

void ThrowSlicesNestedTooDeeply() {
  Quellmark::StringKey key(kNestedTooDeeply);
  key.SetParam(0, kMaxSliceNesting);
  ThrowOperationFailedKey(key);
}

int32_t SliceList::GetMaxSetDepth(const std::vector<int32_t>& ids) const {
  int32_t depth = 0;
  for (const int32_t id : ids) depth = std::max(depth, GetSetDepth(id));
  return depth;
}

// Handles on the same record are equal without a look at the slices. Otherwise the order of the
// slices matters as well as their content. The layout, table number, groups and preserved keys
// take no part, so lists that differ in those alone compare equal.
bool SliceList::IsEqual(const SliceList& other, bool ignoreAutoIDs) const {
  if (rep_ == other.rep_) return true;
  const Rep& a = rep();
  const Rep& b = other.rep();
  // Ties references and copies nothing; a new field that should count for equality has to be added
  // here.
  const auto fields = [](const Rep& r) {
    return std::tie(r.baseName, r.listID, r.bounds, r.autoSliceMethod, r.percentWidthOn,
                    r.percentWidthValue, r.percentHeightOn, r.percentHeightValue, r.tableBorder,
                    r.tablePadding, r.tableSpacing, r.listName);
  };
  if (fields(a) != fields(b) || a.slices.size() != b.slices.size()) return false;
  for (size_t index = 0; index < a.slices.size(); ++index) {
    if (!a.slices[index].IsEqual(b.slices[index], ignoreAutoIDs)) return false;
  }
  return true;
}

// --- Identifiers

bool IsSliceIDInUse(int32_t id) {
  bool used = false;
  ForEachLiveSlice([&](const Slice& slice) { used = used || slice.GetID() == id; });
  return used;
}

SliceIDSource::SliceIDSource() {
  uint64_t gathered = 0;
  ForEachLiveSlice([&](const Slice& slice) {
    // Copies of a record repeat IDs. The set keeps each once, while the work count includes every
    // slice looked at.
    used_.insert(slice.GetID());
    ++gathered;
  });
  SliceListWorkCounts().slicesGatheredForIDs += gathered;
}

// Retries from the advanced counter until a value is neither 0 nor -1 nor taken. Inserting the
// value reserves it within this source, so later draws differ even before any slice carries it.
int32_t SliceIDSource::Next() {
  int32_t seed = GeneratorSeed(sliceIDCounter);
  for (;;) {
    const int32_t value = ParkMillerStep(seed);
    // Moving the counter past the seed gives a second draw within the same clock tick a different
    // seed.
    sliceIDCounter = static_cast<uint32_t>(seed) + 1;
    if (value != 0 && value != -1 && used_.insert(value).second) return value;
    seed = static_cast<int32_t>(sliceIDCounter);
  }
}

// Scans every live slice on each call, so use one SliceIDSource for a run of draws. The ID is not
// reserved until a slice in a live list carries it.
int32_t NewSliceID() { return SliceIDSource().Next(); }

// Looks for count consecutive unused IDs and sets first to the lowest of them; on failure first is
// unchanged. Nothing is reserved, so the caller must use the range before other IDs are drawn.
bool FindFreeSliceIDRange(int32_t count, int32_t& first) {
  std::vector<int32_t> ids;
  ForEachLiveSlice([&](const Slice& slice) { ids.push_back(slice.GetID()); });
  // Starting at 1 makes the range begin at 2 or higher when it follows the largest ID. With 500 as
  // the largest and a count of 10, the range is 501 to 510.
  int64_t largest = 1;
  for (const int32_t id : ids) largest = std::max<int64_t>(largest, id);
  if (kLargestID - largest > count) {
    first = static_cast<int32_t>(largest + 1);
    return true;
  }
  std::ranges::sort(ids);
  // An end mark, so that the room above the largest ID is also tried as a gap. It matters when the
  // range would end exactly at kLargestID, which the strict test above turns down.
  ids.push_back(0x7FFFFFFF);
  for (size_t index = 0; index + 1 < ids.size(); ++index) {
    // IDs 10 and 21 differ by 11, so a count of 10 just fits, as 11 to 20. The subtraction is done
    // in 64 bits because a negative ID would overflow 32.
    if (int64_t{ids[index + 1]} - ids[index] > count) {
      first = ids[index] + 1;
      return true;
    }
  }
  return false;
}

int32_t NewGroupID(bool random) {
  const std::set<int32_t> used = LiveGroupIDs();
  if (!random) {
    // The lowest free positive number: with 1, 2 and 4 in use the answer is 3.
    int32_t value = 1;
    while (used.contains(value)) ++value;
    return value;
  }
  int32_t seed = GeneratorSeed(groupIDCounter);
  for (;;) {
    groupIDCounter = static_cast<uint32_t>(seed) + 1;
    int32_t value = ParkMillerStep(seed);
    // Lifts small values into the random range, so 5 becomes 100006. The check for use has to
    // follow, as the lifted value may be taken.
    if (value < kFirstRandomGroup) value += kFirstRandomGroup;
    if (!used.contains(value)) return value;
    seed = static_cast<int32_t>(groupIDCounter);
  }
}

bool FindFreeGroupRange(int32_t count, int32_t& first) {
  const std::set<int32_t> used = LiveGroupIDs();
  std::vector<int32_t> ids(used.begin(), used.end());
  std::ranges::sort(ids);
  // No random group is in use, so the whole range from its start is free, whatever sequential
  // groups exist.
  if (ids.empty() || ids.back() < kFirstRandomGroup) {
    first = kFirstRandomGroup;
    return true;
  }
  if (kLargestID - ids.back() > count) {
    first = ids.back() + 1;
    return true;
  }
  for (size_t index = 0; index + 1 < ids.size(); ++index) {
    // Gaps that start below the random range are passed over, so sequential numbers are never
    // handed out as part of a range.
    if (ids[index] < kFirstRandomGroup) continue;
    if (int64_t{ids[index + 1]} - ids[index] - 1 > count) {
      first = ids[index] + 1;
      return true;
    }
  }
  return false;
}

// --- Maintenance

void SliceList::EnsureDefaultSlice() { EnsureDefaultSlice(nullptr); }

void SliceList::EnsureDefaultSlice(SliceIDSource* ids) {
  // Copied rather than referenced, since adding the slice may move this list to another record.
  const GRect bounds = GetBounds().IsEmpty() ? kDefaultSliceListBounds : GetBounds();
  // The top-level list must hold the default slice even beside other slices. A nested list is
  // given a slice only when it is empty, and that slice needs an ID of its own because IDs are
  // unique across live lists.
  if (GetListID() == 0 && !FindSlice(kDefaultSliceID, SliceSearch::kOwnOnly)) {
    Slice slice(kDefaultSliceID, 0, ESliceType::kImage, bounds);
    MutableSlices().push_back(slice);
  } else if (GetSlices().empty()) {
    Slice slice(ids ? ids->Next() : NewSliceID(), 0, ESliceType::kImage, bounds);
    MutableSlices().push_back(slice);
  }
}

void SliceList::RebuildGroups() {
  std::map<int32_t, std::vector<int32_t>> groups;
  ForEachWalkedSlice(
      *this, SliceDescend::kSetsAndTables, slice_filter::kEveryOrigin,
      [&](const Slice& slice) { groups[slice.GetGroupID()].push_back(slice.GetID()); });
  // Storing only a real difference avoids copying a shared record when the groups have not
  // changed.
  if (groups != GetGroups()) mutableRep().groups = std::move(groups);
}

}  // namespace gvf
