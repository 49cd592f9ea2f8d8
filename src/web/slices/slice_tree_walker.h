// A depth-first walk over a slice list and, on request, the nested lists of its sets and tables,
// yielding the slices that pass a filter of kind and origin. A table or set comes before the
// slices of its nested list, which come before its next sibling.

#pragma once

#include <cstdint>
#include <vector>

#include "foundation/memory/auto_ref.h"
#include "web/slices/slice_list.h"

namespace gvf {

// Which nested lists a walk enters.
enum class SliceDescend : int32_t { kNever = 0, kSets = 1, kSetsAndTables = 2 };

// The filter. kEverySlice and kEveryOrigin count only as exactly these values.
namespace slice_filter {
inline constexpr uint32_t kUser = 0x0001;
inline constexpr uint32_t kAutomatic = 0x0002;
inline constexpr uint32_t kLayerBased = 0x0004;
inline constexpr uint32_t kTables = 0x0010;
inline constexpr uint32_t kSets = 0x0020;
inline constexpr uint32_t kNotDefault = 0x10000;
inline constexpr uint32_t kEverySlice = 0xFFFF;
inline constexpr uint32_t kEveryOrigin = 0xFFDF;  // Set slices still only with kSets.
inline constexpr uint32_t kContent = 0xFFDD;      // No automatic slices, no sets.
inline constexpr uint32_t kMovable = 0xFFD9;      // User slices and tables.
inline constexpr uint32_t kTablesAndSets = kTables | kSets;
inline constexpr uint32_t kUserAndLayerBased = kUser | kLayerBased;
}  // namespace slice_filter

// Copies share one walk. The list must outlive the walk and not change during it.
class SliceTreeWalker {
 public:
  SliceTreeWalker(const SliceList& list, SliceDescend descend, uint32_t flags);

  // False once the walk is over, and on every later call.
  bool Next();
  // Throws the assertion exception before the first Next.
  const Slice& Current() const;
  bool AtEnd() const;

  bool Passes(const Slice& slice) const { return PassesFilter(slice, state_->flags); }
  static bool PassesFilter(const Slice& slice, uint32_t flags);

  bool operator==(const SliceTreeWalker& other) const;

 private:
  struct Position {
    const SliceList::Slices* slices;
    size_t index;
    bool operator==(const Position&) const = default;
  };
  struct State {
    const SliceList* list;
    SliceDescend descend;
    uint32_t flags;
    std::vector<Position> stack;  // The back is the current position.
  };

  bool Started() const { return !state_->stack.empty(); }
  bool ShouldDescend(const Slice& slice) const;

  Quellmark::auto_ref<State> state_;
};

// The nested lists of a list's own tables and sets, in list order.
class NestedListIterator {
 public:
  explicit NestedListIterator(const SliceList& list)
      : walker_(list, SliceDescend::kNever, slice_filter::kTablesAndSets) {}

  bool Next() {
    while (walker_.Next()) {
      if (walker_.Current().HasNestedList()) return true;
    }
    return false;
  }
  const Slice& Owner() const { return walker_.Current(); }
  const SliceList& Current() const { return walker_.Current().GetNestedList(); }

 private:
  SliceTreeWalker walker_;
};

// Calls `visit(slice)` for each slice that the walk yields.
template <class Visit>
void ForEachWalkedSlice(const SliceList& list, SliceDescend descend, uint32_t flags, Visit visit) {
  SliceTreeWalker walker(list, descend, flags);
  while (walker.Next()) visit(walker.Current());
}

// The IDs that a walk yields, in its order.
std::vector<int32_t> WalkedSliceIDs(const SliceList& list, SliceDescend descend, uint32_t flags);

}  // namespace gvf
