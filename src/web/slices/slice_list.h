// One level of slices: a document's top-level list (its bounds are the image's, its list ID 0) or
// the nested list of a table or set (the owning slice's ID and bounds). The order of the slices is
// their precedence: where they overlap, the earlier keeps its whole rectangle in the layout.
//
// A counted handle on a copy-on-write record. An operation that concerns a slice inside a nested
// list changes a copy of that list and stores it back on its owning slice, so every level stays
// consistent. Slice IDs other than 0 are unique across every live list.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "foundation/geometry/rect.h"
#include "foundation/geometry/region.h"
#include "foundation/identity/keyed_index.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/descriptor_io.h"
#include "web/slices/slice.h"

namespace gvf {

class ImageResourceSet;
class LProgressScope;
class SliceIDSource;

// At most this many own slices in one list, nested lists counted apart. Reading does not apply it.
inline constexpr int32_t kMaxSlicesPerList = 2500;
// How deep lists may lie within one another: the top-level list at 0, the nested list of one of
// its tables at 1. The stored form puts the items of a list at depth n 3n + 1 descriptor levels
// down and those of its slices' rectangles 3n + 4, so this is as deep as the descriptor reader
// takes. Editing and writing refuse to go deeper; the reader of in-memory descriptors drops what
// lies deeper.
inline constexpr int32_t kMaxSliceNesting = (kMaxDescriptorDepth - 4) / 3;
// A creating operation's group ID that asks for a new random group.
inline constexpr int32_t kNewGroup = -1;

// How lookups by ID search.
enum class SliceSearch : int32_t { kOwn = 0, kOwnOnly = 1, kDeep = 2 };

// What CountSlices counts: own slices; sets as their members; also the members of tables.
enum class SliceCount : int32_t { kOwn = 0, kSetsOpened = 1, kAllOpened = 2 };

// How ArrangeSlices moves slices within the range of non-automatic ones.
enum class SliceArrangement : int32_t {
  kToEnd = -2,
  kTowardEnd = -1,
  kNone = 0,
  kTowardStart = 1,
  kToStart = 2
};

// Whether a list with these bounds keeps a slice with those when it is read: a slice lying wholly
// outside a list is dropped, unless either rectangle is empty.
inline bool ListBoundsHoldSlice(const GRect& listBounds, const GRect& sliceBounds) {
  return listBounds.IsEmpty() || sliceBounds.IsEmpty() || RectsOverlap(listBounds, sliceBounds);
}

// Told of each slice that AddSlicesFromRects makes.
class SliceAddedCallback {
 public:
  virtual ~SliceAddedCallback() = default;
  virtual void SliceAdded(const Slice& templateSlice, const Slice& added) = 0;
};

// How DivideSlice cuts: counts of at least 2, or else sizes in pixels.
struct SliceDivision {
  int32_t rowCount = 0;
  double rowHeight = 0;
  int32_t columnCount = 0;
  double columnWidth = 0;
};

class SliceList {
 public:
  struct Rep;
  using Slices = std::vector<Slice>;
  using Layout = std::vector<Slice>;

  // With its default slice, the base name "User" and a layout.
  SliceList();
  ~SliceList();
  SliceList(const SliceList&) = default;
  SliceList& operator=(const SliceList&) = default;

  // A record without slices, for the nested list of a new table or set.
  static SliceList MakeEmpty();

  void MakeUnique();
  bool IsSameRecord(const SliceList& other) const { return rep_ == other.rep_; }

  // --- Fields

  const Slices& GetSlices() const;
  Slices::const_iterator begin() const { return GetSlices().begin(); }
  Slices::const_iterator end() const { return GetSlices().end(); }
  // Empty until computed.
  const Layout& GetLayout() const;
  const UnicodeString& GetListName() const;
  int32_t GetTableNumber() const;
  const UnicodeString& GetBaseName() const;
  const GRect& GetBounds() const;
  int32_t GetListID() const;
  EAutoSliceMethod GetAutoSliceMethod() const;
  int32_t GetPercentWidthValue() const;
  bool GetPercentWidthOn() const;
  int32_t GetPercentHeightValue() const;
  bool GetPercentHeightOn() const;
  int32_t GetTableBorder() const;
  int32_t GetTablePadding() const;
  int32_t GetTableSpacing() const;
  const std::map<int32_t, std::vector<int32_t>>& GetGroups() const;
  const TActionDescriptor& GetPreservedKeys() const;
  // More than the default slice alone.
  bool HasUserContent() const;

  void SetListID(int32_t listID);
  void SetListName(const UnicodeString& name);
  void SetTableNumber(int32_t number);
  void SetPercentWidth(bool on, int32_t value);
  void SetPercentHeight(bool on, int32_t value);
  void SetTableBorder(int32_t border);
  void SetTablePadding(int32_t padding);
  void SetTableSpacing(int32_t spacing);
  void InsertSliceAt(int32_t index, const Slice& slice);

  // --- Lookup

  // Into the list; valid until it next changes. Null when absent.
  const Slice* FindSlice(int32_t id, SliceSearch mode = SliceSearch::kDeep) const;
  // Absent: NullPointerException.
  Slice GetSlice(int32_t id, SliceSearch mode = SliceSearch::kDeep) const;
  bool Contains(int32_t id, SliceSearch mode = SliceSearch::kDeep) const;
  // FindSlice of every ID at once: the slice that it finds for each. Valid until the list next
  // changes.
  KeyedIndex<int32_t, const Slice*> IndexByID() const;
  // The ID of the list whose own slices hold each ID, as GetOwnerListID answers it.
  KeyedIndex<int32_t, int32_t> IndexOwnerListsByID() const;
  bool IsTable(int32_t id) const;
  bool IsSet(int32_t id) const;
  bool IsTableOrSet(int32_t id) const;
  bool IsInTable(const SliceList& nested) const;
  bool IsInSet(const SliceList& nested) const;
  // -1 when no list holds the ID.
  int32_t GetOwnerListID(int32_t id) const;
  SliceList GetOwnerList(int32_t id) const;
  SliceList GetNestedListOf(int32_t ownerID) const;
  SliceList GetEnclosingTableList(int32_t id) const;
  bool AreInSameList(const std::vector<int32_t>& ids, SliceList* owner = nullptr) const;
  // True for an absent slice; false when it or a list that holds it is hidden.
  bool IsEffectivelyVisible(int32_t id) const;
  // The same, answered from this list's IndexByID and IndexOwnerListsByID.
  bool IsEffectivelyVisible(int32_t id, const KeyedIndex<int32_t, const Slice*>& slices,
                            const KeyedIndex<int32_t, int32_t>& owners) const;
  // The only visible slice that is neither automatic nor a table or set, or -1.
  int32_t GetSoleVisibleSliceID() const;
  bool HasSoleVisibleSlice() const { return GetSoleVisibleSliceID() != kNoSliceID; }
  // The position in a full walk; the total count when absent.
  int32_t IndexOf(int32_t id) const;
  bool IsBefore(int32_t a, int32_t b) const;
  int32_t CountSlices(SliceCount mode) const;
  bool IsGrouped(int32_t id) const;
  // Levels from the slice's list up to the first owned by a set, or to the top.
  int32_t GetSetDepth(int32_t id) const;
  int32_t GetMaxSetDepth(const std::vector<int32_t>& ids) const;
  // The depth of the deepest list within this one: 0 when no slice has a nested list.
  int32_t GetNestingDepth() const;
  // The depth of the list with this ID within this one (0 for this list), or -1 when absent. Past
  // kMaxSliceNesting it stops counting.
  int32_t GetListDepth(int32_t listID) const;

  bool IsEqual(const SliceList& other, bool ignoreAutoIDs) const;
  bool operator==(const SliceList& other) const { return IsEqual(other, false); }

  // --- Maintenance

  void EnsureDefaultSlice();
  void RebuildGroups();

  // --- Editing

  // Replaces the slice of the same ID at whatever level holds it.
  void ReplaceSlice(const Slice& slice);
  // In one walk, as ReplaceSlice with an edited copy of each would: `edit` is handed a copy of
  // every slice, at every level, in the order in which FindSlice searches, so that the first one
  // of an ID is the one that FindSlice finds; it answers whether it changed it. The lists that
  // nothing changed stay shared.
  void EditEachSlice(const std::function<bool(Slice&)>& edit);
  void SetNestedListOf(int32_t ownerID, const SliceList& list);
  void SetNestedListOf(const SliceList& list) { SetNestedListOf(list.GetListID(), list); }

  // Automatic slices, layout, groups and numbers.
  void Update();
  // Layout and numbers only.
  void Renumber();

  // Throws the allocation failure at the limit, changing nothing.
  void AppendSlice(const Slice& slice);
  Slice NewUserSlice(ESliceType type, const GRect& bounds, int32_t groupID = kNewGroup);
  Slice NewUserSliceIn(int32_t ownerID, ESliceType type, const GRect& bounds,
                       int32_t groupID = kNewGroup);
  void InsertSlice(const Slice& slice, int32_t refID, bool after);
  Slice PasteSlice(const Slice& source, const GRect& destination, int32_t groupID = kNewGroup);
  void AddSlicesFromRects(const Slice& templateSlice, const std::vector<GRect>& rects,
                          Dellmot::SliceNameHelper& namer, LProgressScope* progress, bool keepGroup,
                          std::vector<int32_t>* outIDs, bool update, SliceAddedCallback* callback);
  // The number of pieces.
  int32_t DivideSlice(const Slice& slice, const SliceDivision& division,
                      Dellmot::SliceNameHelper& namer, LProgressScope* progress, bool countOnly,
                      int32_t maxCount, std::vector<int32_t>* outIDs, bool update,
                      SliceAddedCallback* callback);
  int32_t DivideSlices(const std::vector<int32_t>& ids, const SliceDivision& division,
                       Dellmot::SliceNameHelper& namer, LProgressScope& progress, bool countOnly,
                       int32_t maxCount, std::vector<int32_t>* outIDs, int32_t expectedTotal,
                       SliceAddedCallback* callback);
  // The count alone, to test the limit before dividing.
  int32_t CountDividedPieces(const std::vector<int32_t>& ids, const SliceDivision& division,
                             int32_t maxCount);

  Slice UpdateSlice(const Slice& slice);
  int32_t PromoteToUserSlice(int32_t id);
  bool PromoteAutoSlices(const std::vector<int32_t>& ids);
  bool ConvertToUserSlices(const std::vector<int32_t>& ids);
  void ArrangeSlices(const std::vector<int32_t>& ids, SliceArrangement how);
  void MoveSliceBefore(int32_t id, int32_t refID);
  void MoveSliceAfter(int32_t id, int32_t refID);
  void SetNestedListFor(const SliceList& list, int32_t ownerID);
  void FitTableToContents(int32_t id);
  void SetBaseName(const UnicodeString& name);
  // Slices left wholly outside the new bounds are removed, so that the list holds only what its
  // stored form gives back.
  void SetBounds(const GRect& bounds);
  void Offset(int32_t dx, int32_t dy);
  void SetAutoSliceMethod(EAutoSliceMethod method);

  void RemoveSlice(int32_t id, bool update);
  // Leaves what RemoveSlice(id, true) of each ID in turn leaves, but brings each list that loses
  // slices up to date once, at its last removal, and takes each list's other removals in one pass
  // over it; automatic slices' IDs are drawn once where the removals one by one would draw them
  // for each.
  void RemoveSlicesEachListOnce(const std::vector<int32_t>& ids);
  void RemoveSlices(const std::vector<int32_t>& ids, LProgressScope* progress);
  void Clear();
  void ClearNestedList(int32_t ownerID);

  // --- Automatic slices and layout

  void RemoveAutoSlices();
  bool HasVisibleContentSlices() const;
  VRegion GetCoveredRegion() const;
  void CollectCutLines(std::vector<int32_t>& horizontal, std::vector<int32_t>& vertical) const;
  void RebuildAutoSlices();
  void RebuildAutoSlicesDeep();
  void ComputeLayout();
  void ComputeLayoutDeep();
  // The layout with visible tables replaced by their own.
  Layout GetFlatLayout() const;

  // --- Numbering and names

  void ApplyNumbering();
  // The list name, or "Table_" and the table number.
  UnicodeString GetDisplayName() const;

  // --- Stored forms

  int32_t RequiredVersion() const;
  void WriteResourceBody(SWriteStream& stream) const;
  void ReadResourceBody(SReadStream& stream);
  TActionDescriptor MakeDescriptor(int32_t version) const;
  void ReadDescriptor(const TActionDescriptor& descriptor);
  // As the nested list of a slice with these bounds, which the list takes in place of the stored
  // ones: it keeps only the slices that lie within them, as a later reading of it would.
  void ReadDescriptor(const TActionDescriptor& descriptor, const GRect& ownerBounds);
  void WriteFields(TActionDescriptor& descriptor, int32_t version) const;
  void ReadFields(TActionDescriptor& descriptor);
  void WriteBinary(SWriteStream& stream) const;
  void ReadBinary(SReadStream& stream, int32_t version);
  void ReadLayerLinks(SReadStream& stream);

 private:
  friend class SliceTreeWalker;
  friend struct SliceListAccess;

  struct EmptyTag {};
  explicit SliceList(EmptyTag);

  // Draw the identifiers that they need from `ids`, or singly when it is null.
  void EnsureDefaultSlice(SliceIDSource* ids);
  void RebuildAutoSlices(SliceIDSource& ids);
  void RebuildAutoSlicesDeep(SliceIDSource& ids);
  // The same with the nested lists first, as when every level is brought up to date as it is read,
  // and the nested lists' groups.
  void RebuildReadAutoSlices(SliceIDSource& ids);
  // The fields and slices of one level, without bringing the list up to date.
  void ReadLevel(const TActionDescriptor& descriptor, const GRect* ownerBounds);
  // Update at the end of the outermost reading; nothing within one.
  void UpdateRead();
  // Update with the identifiers drawn from `ids`.
  void Update(SliceIDSource& ids);

  const Rep& rep() const { return *rep_; }
  Rep& mutableRep();
  Slices& MutableSlices();
  void MoveSlice(int32_t id, int32_t refID, bool after);
  // ReplaceSlice without the check of the nesting.
  void StoreSlice(const Slice& slice);
  // Refuse with the keyed failure, before anything changes, to put into the list with this ID a
  // slice, or lists `levels` deep, that would lie deeper than kMaxSliceNesting.
  void RequireNestingRoom(int32_t listID, const Slice& slice) const;
  void RequireNestingRoom(int32_t listID, int32_t levels) const;

  Quellmark::auto_ref<Rep> rep_;
};

// Identifiers that no live list uses. They never return 0 or -1.
// The levels of nested lists that a slice brings into a list: none for a plain slice, one for a
// table or set (which gets a nested list when it has none) and the depth of its nested list.
int32_t NestedLevels(const Slice& slice);
// The keyed failure of a nesting deeper than kMaxSliceNesting.
[[noreturn]] void ThrowSlicesNestedTooDeeply();

// The work that the lists have done in this process, for tests that hold an operation to what its
// size allows: the slices that searches through the levels looked at, the levels laid out, and the
// slices of every live list that were looked at to learn which IDs are in use.
struct SliceListWork {
  uint64_t slicesSearched = 0;
  uint64_t levelsLaidOut = 0;
  uint64_t slicesGatheredForIDs = 0;
};
const SliceListWork& GetSliceListWork();

int32_t NewSliceID();
// Draws as NewSliceID does, but looks up the IDs in use once for many draws, so no list may gain
// slices of other IDs while it is in use.
class SliceIDSource {
 public:
  SliceIDSource();
  int32_t Next();

 private:
  std::set<int32_t> used_;
};

bool IsSliceIDInUse(int32_t id);
bool FindFreeSliceIDRange(int32_t count, int32_t& first);
int32_t NewGroupID(bool random = true);
bool FindFreeGroupRange(int32_t count, int32_t& first);

// The numbering pass over a computed layout.
void NumberLayoutPieces(SliceList::Layout& layout, int32_t& sliceCounter, int32_t& tableCounter);
void SetLayoutBaseNames(const SliceList& list, SliceList::Layout& layout);

// The document's slices: '8BIM' resource 1050, or the older plug-in resources 'mslc' and 'mslm'.
void WriteSliceResource(ImageResourceSet& resources, const SliceList& list);
void ReadSliceResource(ImageResourceSet& resources, SliceList& out);
// All three, for a document whose slices are only the automatic one, so that no older list is
// read back in their place.
void RemoveSliceResources(ImageResourceSet& resources);

}  // namespace gvf
