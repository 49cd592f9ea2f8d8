// Numbers and base names: each slice's position in the layout order, its top-level list's base
// name, and the numbers of nested tables, from which generated names are made.

#include <map>

#include "foundation/text/number_format.h"
#include "foundation/text/string_key.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_list_rep.h"
#include "web/slices/slice_name_helper.h"
#include "web/text/file_name_components.h"
#include "web/text/output_names.h"

namespace gvf {
namespace {

constexpr int32_t kFirstSliceNumber = 1;
constexpr int32_t kFirstTableNumber = 2;

const Quellmark::StringKey kTableBaseName("$$$/SliceList/Table/BaseName=Table_^0");

// The number of the first flat layout piece of each slice.
using PieceNumbers = std::map<int32_t, int32_t>;

struct NumberingPass {
  const PieceNumbers& numbers;
  const UnicodeString& baseName;
  int32_t tableCounter = kFirstTableNumber;

  // In the order of a walk through sets and tables; set slices themselves are left as they are.
  void NumberLevel(SliceList& list, bool shown, int32_t depth) {
    for (Slice& slice : SliceListAccess::Mutable(list).slices) {
      const bool visible = shown && slice.IsVisible();
      if (!slice.IsSet()) NumberSlice(slice, visible);
      if (slice.IsTableOrSet() && slice.HasNestedList() && depth < kMaxSliceNesting &&
          slice.GetNestedList().CountSlices(SliceCount::kSetsOpened) >= 1) {
        SliceList nested = slice.GetNestedList();
        NumberLevel(nested, visible, depth + 1);
        slice.ReplaceNestedList(nested);
      }
    }
  }

  void NumberSlice(Slice& slice, bool visible) {
    int32_t number = 0;
    if (visible && !slice.IsDefaultSlice()) {
      if (slice.IsTable()) {
        if (slice.HasNestedList()) {
          SliceList nested = slice.GetNestedList();
          nested.SetTableNumber(tableCounter);
          slice.ReplaceNestedList(nested);
        }
        ++tableCounter;
      } else if (const auto found = numbers.find(slice.GetID()); found != numbers.end()) {
        number = found->second;
      }
    }
    if (slice.GetNumber() != number) slice.SetNumber(number);
    if (!(slice.GetBaseName() == baseName)) slice.SetBaseName(baseName);
  }
};

void SetPieceBaseNames(SliceList::Layout& layout, const UnicodeString& baseName) {
  for (Slice& piece : layout) {
    piece.SetBaseName(baseName);
    if (!piece.IsTable() || !piece.HasNestedList()) continue;
    SliceList nested = piece.GetNestedList();
    SliceList::Layout nestedLayout = nested.GetLayout();
    SetPieceBaseNames(nestedLayout, baseName);
    SliceListAccess::Mutable(nested).layout =
        std::make_shared<const SliceList::Layout>(std::move(nestedLayout));
    piece.ReplaceNestedList(nested);
  }
}

}  // namespace

void NumberLayoutPieces(SliceList::Layout& layout, int32_t& sliceCounter, int32_t& tableCounter) {
  for (Slice& piece : layout) {
    if (!piece.IsTableOrSet()) {
      piece.SetNumber(sliceCounter++);
    } else if (piece.IsTable() && piece.HasNestedList()) {
      SliceList nested = piece.GetNestedList();
      SliceList::Layout nestedLayout = nested.GetLayout();
      NumberLayoutPieces(nestedLayout, sliceCounter, tableCounter);
      SliceListAccess::Mutable(nested).layout =
          std::make_shared<const SliceList::Layout>(std::move(nestedLayout));
      nested.SetTableNumber(tableCounter++);
      piece.ReplaceNestedList(nested);
    }
  }
}

void SetLayoutBaseNames(const SliceList& list, SliceList::Layout& layout) {
  SetPieceBaseNames(layout, list.GetBaseName());
}

void SliceList::ApplyNumbering() {
  PieceNumbers numbers;
  for (const Slice& piece : GetFlatLayout()) numbers.try_emplace(piece.GetID(), piece.GetNumber());
  const UnicodeString baseName = GetBaseName();
  NumberingPass pass{numbers, baseName};
  pass.NumberLevel(*this, true, 0);
}

void SliceList::Renumber() {
  ComputeLayoutDeep();
  Layout layout = GetLayout();
  int32_t sliceCounter = kFirstSliceNumber;
  int32_t tableCounter = kFirstTableNumber;
  NumberLayoutPieces(layout, sliceCounter, tableCounter);
  SetLayoutBaseNames(*this, layout);
  mutableRep().layout = std::make_shared<const Layout>(std::move(layout));
  ApplyNumbering();
}

void SliceList::Update() {
  if (SliceUpdatesDeferred()) return;
  SliceIDSource ids;
  Update(ids);
}

void SliceList::Update(SliceIDSource& ids) {
  if (SliceUpdatesDeferred()) return;
  RebuildAutoSlicesDeep(ids);
  RebuildGroups();
  Renumber();
}

// As if every level had been brought up to date as it was read, the innermost first, except that
// nested lists keep the layouts that they were made with: nothing reads those, and making them
// again for every level would cost the cube of the depth.
void SliceList::UpdateRead() {
  if (SliceUpdatesDeferred()) return;
  SliceIDSource ids;
  RebuildReadAutoSlices(ids);
  RebuildGroups();
  Renumber();
}

UnicodeString SliceList::GetDisplayName() const {
  if (GetListName().NotEmpty()) return GetListName();
  Quellmark::StringKey key = kTableBaseName;
  key.SetParam(0, FormatNumberUnicode(GetTableNumber(), "%02u"));
  return LocalizeKey(key);
}

namespace Dellmot {

UnicodeString SimpleSliceNameHelper::GetSliceName(const Slice& slice) {
  return BuildSliceFileName(slice.GetBaseName(), slice.GetNumber(),
                            static_cast<int32_t>(slice.GetType()), kNoLayerReference, *this);
}

const FileNameComponents& SimpleSliceNameHelper::GetFileNameComponents() { return *components_; }

}  // namespace Dellmot
}  // namespace gvf
