// The record behind a SliceList handle, for the files that implement the list.

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "web/slices/slice_list.h"

namespace gvf {

struct SliceList::Rep {
  Rep();
  Rep(const Rep& other);
  Rep& operator=(const Rep&) = delete;
  ~Rep();

  Slices slices;
  std::shared_ptr<const Layout> layout;  // Shared by copies; replaced, never changed.
  UnicodeString listName;
  int32_t tableNumber = 1;
  UnicodeString baseName;
  GRect bounds{0, 0, 30000, 30000};
  int32_t listID = 0;
  EAutoSliceMethod autoSliceMethod = EAutoSliceMethod::kFavorNeither;
  int32_t percentWidthValue = 100;
  bool percentWidthOn = false;
  int32_t percentHeightValue = 100;
  bool percentHeightOn = false;
  int32_t tableBorder = 0;
  int32_t tablePadding = 0;
  int32_t tableSpacing = 0;
  std::map<int32_t, std::vector<int32_t>> groups;
  TActionDescriptor preserved;
};

// What the list's own files reach behind the handle.
// The counts that GetSliceListWork answers, for the list's own code to add to.
SliceListWork& SliceListWorkCounts();

struct SliceListAccess {
  static SliceList::Rep& Mutable(SliceList& list) { return list.mutableRep(); }
  static const SliceList::Rep& Of(const SliceList& list) { return list.rep(); }
};

// The rectangle that a list gets when its bounds are empty.
inline constexpr GRect kDefaultSliceListBounds{0, 0, 30000, 30000};

// True while a list descriptor is being read. The lists within it are brought up to date once, by
// the outermost reading, rather than as each is read and again by every level above it.
bool SliceUpdatesDeferred();

}  // namespace gvf
