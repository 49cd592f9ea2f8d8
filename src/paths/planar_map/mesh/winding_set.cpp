/*
 * Stores a winding set as a single block, the record with its entries right behind it, so resizing
 * one means a reallocation with both byte sizes worked out from the counts. kpmwndsetflt compacts
 * the entries in place and leaves the trimming to ShrinkWindingSet.
 */
#include "paths/planar_map/mesh/winding_set.h"

#include <algorithm>
#include <memory>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/mesh/half_edge.h"

namespace gvf::planar {
namespace {

size_t EntryBytes(int32_t count) { return count * sizeof(WindingEntry); }

}  // namespace

WindingSet* NewWindingSet(int32_t count) {
  WindingSet* const set = NewRecord<WindingSet>(EntryBytes(count));
  set->count = count;
  std::uninitialized_value_construct_n(set->Entries().data(), count);
  return set;
}

void DeleteWindingSet(WindingSet* set) { DeleteRecord(set, EntryBytes(set->count)); }

WindingSet* ShrinkWindingSet(WindingSet* set, int32_t count) {
  if (count == set->count) return set;
  // The old size comes from the count, which may change only after realloc1 has succeeded.
  set = static_cast<WindingSet*>(realloc1(set, sizeof(WindingSet) + EntryBytes(set->count),
                                          sizeof(WindingSet) + EntryBytes(count)));
  set->count = count;
  return set;
}

WindingSet* kpmwndsetflt(WindingSet* set, bool keepNonZero) {
  const std::span<WindingEntry> entries = set->Entries();
  // std::remove_if keeps the order of what stays. Windings 1, 0, -2 with keepNonZero become 1, -2,
  // and the count drops from 3 to 2.
  const auto keptEnd = std::remove_if(entries.begin(), entries.end(), [=](WindingEntry entry) {
    return (entry.winding != 0) != keepNonZero;
  });
  return ShrinkWindingSet(set, static_cast<int32_t>(keptEnd - entries.begin()));
}

bool kpmwndedgeq(const HalfEdge* first, const HalfEdge* second) {
  KPM_REQUIRE(first && second, "kpmwndedgeq", "e0 && e1");
  if (!first->edgeSet || !second->edgeSet) return true;
  const auto firstEntries = first->edgeSet->Entries();
  const auto secondEntries = second->edgeSet->Entries();
  return std::equal(firstEntries.begin(), firstEntries.end(), secondEntries.begin(),
                    secondEntries.end());
}

}  // namespace gvf::planar
