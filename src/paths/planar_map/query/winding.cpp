/*
 * Computes winding sets for faces and edges, and erases edges or thins out sets by what they hold.
 * The half-edges of a ring share one set, so a replacement must be stored round the whole ring, as
 * SetSlot does. Face sets spread from the empty set of the start edge's face by crossing edges
 * round the vertices; an edge set comes from the edge's own arcs. The filters read the sets, so
 * these must have been created first.
 */
#include "paths/planar_map/query/winding.h"

#include <algorithm>

#include "paths/planar_map/base/random_sort.h"
#include "paths/planar_map/base/splay_tree.h"
#include "paths/planar_map/mesh/traversal.h"

namespace gvf::planar {
namespace {

// Where the sets of one kind of ring are kept.
struct SetSlot {
  void Store(HalfEdge* first, WindingSet* set) const {
    for (HalfEdge* const edge : Ring(first, step)) edge->*field = set;
  }

  // Overwrites the pointers without freeing what they refer to, so existing sets have to be
  // released beforehand.
  void ClearAll(PlanarMap* map) const {
    VisitRingsQuietly(map, kind, [this](HalfEdge* first) { Store(first, nullptr); });
  }

  void ReleaseAll(PlanarMap* map) const {
    VisitRingsQuietly(map, kind, [this](HalfEdge* first) {
      if (first->*field) DeleteWindingSet(first->*field);
      Store(first, nullptr);
    });
  }

  RingKind kind;
  Ring::Step step;
  WindingSet* HalfEdge::*field;
};

constexpr SetSlot kFaceSlot = {RingKind::kFace, kpmedgf, &HalfEdge::faceSet};
constexpr SetSlot kEdgeSlot = {RingKind::kEdge, kpmedgfv, &HalfEdge::edgeSet};

// The winding numbers at a point that moves from face to face, by group.
class WindingTree {
 public:
  WindingTree() = default;
  WindingTree(const WindingTree&) = delete;
  WindingTree& operator=(const WindingTree&) = delete;
  ~WindingTree() { Clear(); }

  bool IsEmpty() const { return !tree_; }

  void Clear() {
    while (tree_) tree_ = sptdd(tree_, sizeof(WindingEntry));
  }

  // Expects an empty tree. Sets list their groups in ascending order, so each entry goes in as the
  // successor of the one before.
  void kpmwndsptunpk(const WindingSet* set) {
    KPM_REQUIRE(set, "kpmwnd::kpmwndsptunpk", "r");
    for (const WindingEntry& entry : set->Entries()) tree_ = sptinssuc(NewItem(entry), tree_);
  }

  WindingSet* kpmwndsptpk() const {
    WindingSet* const set = NewWindingSet(sptlen(tree_));
    SplayItem* item = sptmin(tree_);
    for (WindingEntry& entry : set->Entries()) {
      entry = item->ClientData<WindingEntry>();
      item = sptsuc(item, false);
    }
    return set;
  }

  // Moves from the left of a half-edge to its right.
  void Cross(const HalfEdge* edge) {
    for (const Arc* arc = edge->arcs; arc; arc = arc->next) {
      const Curve& curve = *arc->curve;
      if (curve.group == 0) continue;
      // Entries that reach 0 are removed, so a missing group means 0. From inside a
      // counterclockwise square, winding 1, a forward arc gives -1 and the entry goes; a group
      // that runs along the edge both ways cancels out.
      const int32_t change = arc->isForward ? -1 : 1;
      SplayItem* const item = sptfnd(curve.group, tree_);
      if (!item) {
        tree_ = sptins(NewItem({curve.group, curve.label, change}), tree_);
      } else if ((item->ClientData<WindingEntry>().winding += change) == 0) {
        tree_ = sptdd(item, sizeof(WindingEntry));
      }
    }
  }

 private:
  static SplayItem* NewItem(const WindingEntry& entry) {
    SplayItem* const item = sptcre(entry.group, sizeof(WindingEntry));
    item->ClientData<WindingEntry>() = entry;
    return item;
  }

  SplayItem* tree_ = nullptr;
};

bool BordersFaceWithoutSet(HalfEdge* leaving) {
  for (const HalfEdge* const edge : VertexRing(leaving)) {
    if (!edge->faceSet) return true;
  }
  return false;
}

// Carries the winding numbers from each face once round each of its vertices, and so to the faces
// that the traversal takes up later.
void SpreadWindingNumbers(PlanarMap* map) {
  WindingTree tree;
  const auto goRoundVertex = [&](HalfEdge* first) {
    const bool isNewVertex = !WasReached(kpmedgv(first), kMapTraversal, map->mark);
    // A full turn brings the tree back to the set of the current face, so a vertex can be left out
    // without upsetting the numbers for the next one.
    if (!isNewVertex || !BordersFaceWithoutSet(first)) return;
    for (HalfEdge* const leaving : VertexRing(first)) {
      // At a cut the step passes between two faces on the same side of the edge.
      const HalfEdge* const arriving = kpmedgfinv(leaving);
      if (!EndsAtCut(arriving)) tree.Cross(arriving);
      HalfEdge* const next = kpmedgv(leaving);
      // Every way to a face gives the same numbers, so the first set stays; a second would
      // displace it from the ring.
      if (!next->faceSet) kFaceSlot.Store(next, tree.kpmwndsptpk());
    }
  };
  const RingVisitors visitors = {
      .atRingStart = [&](HalfEdge* face) { tree.kpmwndsptunpk(face->faceSet); },
      .atRingEnd = [&](HalfEdge*) { tree.Clear(); },
      .atOuterStep = goRoundVertex};
  kpmtvsbas(map, visitors, map->startEdge, kpmmrkflp(map), RingKind::kVertex, RingKind::kFace);
  KPM_REQUIRE(tree.IsEmpty(), "kpmwndfaccre", "!d.s");
}

int kpmwndelmcmp(const WindingEntry& first, const WindingEntry& second) {
  return Compare(first.group, second.group);
}

WindingSet* kpmwndedgcre1(const HalfEdge* edge) {
  int32_t count = 0;
  for (const Arc* arc = edge->arcs; arc; arc = arc->next) count += arc->curve->group != 0;
  WindingSet* const set = NewWindingSet(count);
  Cleanup discard([set] { DeleteWindingSet(set); });

  const std::span<WindingEntry> entries = set->Entries();
  auto filled = entries.begin();
  for (const Arc* arc = edge->arcs; arc; arc = arc->next) {
    if (arc->curve->group != 0) *filled++ = {arc->curve->group, arc->curve->label};
  }
  qsort1(entries, kpmwndelmcmp);
  // Keeps one entry, with its label, for each group: groups 9, 2, 9 are sorted to 2, 9, 9 and end
  // as 2, 9. Windings stay 0.
  const auto distinctEnd = std::unique(entries.begin(), entries.end(), [](auto first, auto second) {
    return first.group == second.group;
  });
  WindingSet* const shrunk =
      ShrinkWindingSet(set, static_cast<int32_t>(distinctEnd - entries.begin()));
  discard.Dismiss();
  return shrunk;
}

// Passes the pointers as they are: sets that were released arrive as null, so a predicate may look
// only into the kinds that exist.
bool Ask(const EdgePredicate& predicate, const HalfEdge* edge) {
  const HalfEdge* const firstSide = kpmedgrfl(edge);
  return predicate(firstSide->faceSet, kpmedgrfl(firstSide)->faceSet, edge->edgeSet);
}

}  // namespace

PlanarMap* kpmwndfaccre(PlanarMap* map) {
  kFaceSlot.ClearAll(map);
  // Works after a failure halfway because ClearAll has left null in each ring that has no set yet.
  Cleanup discard([map] { kpmwndfacdes(map); });
  kFaceSlot.Store(map->startEdge, NewWindingSet(0));
  SpreadWindingNumbers(map);
  discard.Dismiss();
  return map;
}

void kpmwndfacdes(PlanarMap* map) { kFaceSlot.ReleaseAll(map); }

PlanarMap* kpmwndedgcre(PlanarMap* map) {
  kEdgeSlot.ClearAll(map);
  Cleanup discard([map] { kpmwndedgdes(map); });
  kpmtvsedg(map, [](HalfEdge* edge) { kEdgeSlot.Store(edge, kpmwndedgcre1(edge)); });
  discard.Dismiss();
  return map;
}

void kpmwndedgdes(PlanarMap* map) { kEdgeSlot.ReleaseAll(map); }

PlanarMap* kpmwndfacers(PlanarMap* map, const FacePredicate& classify) {
  KPM_REQUIRE(classify, "kpmwndfacers", "p");
  // All faces need their class before the first edge compares two of them.
  kpmtvsfac(map, [&](HalfEdge* face) { face->faceSet->faceClass = classify(*face->faceSet); });
  return kpmwndedgers(map, [](WindingSet* first, WindingSet* second, WindingSet*) {
    return first->faceClass != second->faceClass;
  });
}

PlanarMap* kpmwndedgers(PlanarMap* map, const EdgePredicate& keep) {
  KPM_REQUIRE(keep, "kpmwndedgers", "p");
  // Sets the state either way: an edge erased before comes back if the predicate keeps it.
  kpmtvsedg(map, [&](HalfEdge* edge) { SetEdgeErased(edge, !Ask(keep, edge)); });
  return map;
}

PlanarMap* kpmwndfacflt(PlanarMap* map, const FacePredicate& filter) {
  KPM_REQUIRE(filter, "kpmwndfacflt", "fp");
  kpmtvsfac(map, [&](HalfEdge* face) {
    // An empty set is not passed on, so a filter may read the first entry. What it changes in the
    // set remains even if it returns 0.
    if (face->faceSet->count > 0 && filter(*face->faceSet) != 0) {
      kFaceSlot.Store(face, kpmwndsetflt(face->faceSet, true));
    }
  });
  return map;
}

PlanarMap* kpmwndedgflt(PlanarMap* map, const EdgePredicate& filter) {
  KPM_REQUIRE(filter, "kpmwndedgflt", "ep");
  kpmtvsedg(map, [&](HalfEdge* edge) {
    if (edge->edgeSet->count > 0 && Ask(filter, edge)) {
      // With false the entries with winding 0 stay, the reverse of the face filter; the predicate
      // marks what is to go.
      kEdgeSlot.Store(edge, kpmwndsetflt(edge->edgeSet, false));
    }
  });
  return map;
}

}  // namespace gvf::planar
