#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gvf::planar {

struct HalfEdge;

struct WindingEntry {
  bool operator==(const WindingEntry&) const = default;

  int32_t group = 0;
  int32_t label = 0;  // Of the curve that brought the group into the set.

  // In a face's set how often the group winds counterclockwise round the face, never 0. In an
  // edge's set 0, and free for a filter to mark entries with.
  int32_t winding = 0;
};

// The groups that wind round a face or run along an edge, in ascending order. The entries follow
// the record.
struct WindingSet {
  std::span<WindingEntry> Entries() {
    return {reinterpret_cast<WindingEntry*>(this + 1), static_cast<size_t>(count)};
  }
  std::span<const WindingEntry> Entries() const { return const_cast<WindingSet*>(this)->Entries(); }

  int32_t count = 0;
  int32_t faceClass = 1;  // What kpmwndfacers was told about the face.
};

// A set of `count` blank entries.
WindingSet* NewWindingSet(int32_t count);
void DeleteWindingSet(WindingSet* set);

// Keeps the first `count` entries. The set may move; after a failure it is unchanged.
WindingSet* ShrinkWindingSet(WindingSet* set, int32_t count);

// Keeps the entries whose winding is not zero, or those where it is. The set may move.
WindingSet* kpmwndsetflt(WindingSet* set, bool keepNonZero);

// Whether the edge sets of two half-edges are equal, or either has none.
bool kpmwndedgeq(const HalfEdge* first, const HalfEdge* second);

}  // namespace gvf::planar
