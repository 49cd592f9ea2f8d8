/*
 * Implements splay trees on items that carry their own left, right and parent links. Most
 * operations rest on sptsplay, which rotates an item up to the root, so that everything before it
 * hangs on its left and everything after it on its right. Lookups therefore reshape the tree too,
 * and a root kept from before a call may no longer be one. Attach and Detach change a child link
 * and its parent link together.
 */
#include "paths/planar_map/base/splay_tree.h"

#include <utility>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/base/failure.h"

namespace gvf::planar {
namespace {

// Mirror-image operations are written once, over the side they work toward.
using Side = SplayItem* SplayItem::*;
constexpr Side kLeft = &SplayItem::left;
constexpr Side kRight = &SplayItem::right;

Side Opposite(Side side) { return side == kLeft ? kRight : kLeft; }

// The item must have a parent. A parent that holds it on neither side means broken links and is a
// failure.
Side SideUnderParent(const SplayItem* item) {
  if (item->parent->left == item) return kLeft;
  KPM_REQUIRE(item->parent->right == item, "sptsplay: p -> lr", "0");
  return kRight;
}

// A child already on that side is overwritten but keeps its parent link, so the caller must have
// detached it or be about to place it elsewhere.
void Attach(SplayItem* parent, Side side, SplayItem* child) {
  parent->*side = child;
  if (child) child->parent = parent;
}

SplayItem* Detach(SplayItem* parent, Side side) {
  SplayItem* const child = std::exchange(parent->*side, nullptr);
  if (child) child->parent = nullptr;
  return child;
}

// Lifts `item` one level and keeps the order: the subtree that lies between the two passes from
// `item` to its old parent.
void RotateOverParent(SplayItem* item) {
  SplayItem* const parent = item->parent;
  const Side side = SideUnderParent(item);
  item->parent = nullptr;
  // This has to come first, while `parent->parent` still names the grandparent; the last Attach
  // overwrites it.
  if (parent->parent) Attach(parent->parent, SideUnderParent(parent), item);
  Attach(parent, side, item->*Opposite(side));
  Attach(item, Opposite(side), parent);
}

SplayItem* Outermost(SplayItem* item, Side side) {
  while (item && item->*side) item = item->*side;
  return item;
}

// A tree may be named by any item, so the first splay finds the root to descend from. The second
// brings the end itself to the top.
SplayItem* TreeEnd(SplayItem* tree, Side side) { return sptsplay(Outermost(sptsplay(tree), side)); }

// Once `item` is the root, its successor is the leftmost item of its right subtree, and its
// predecessor the mirror image. With `wrap`, an item alone in its tree is its own neighbor.
SplayItem* Neighbor(SplayItem* item, Side side, bool wrap) {
  if (!sptsplay(item)) return nullptr;
  if (item->*side) return sptsplay(Outermost(item->*side, Opposite(side)));
  return wrap ? TreeEnd(item, Opposite(side)) : nullptr;
}

// With `side` right, `item` takes over all that followed `neighbor` and gets `neighbor` with the
// rest on its left. Both child links of `item` are overwritten, hence the need for a seed. Beside
// null it becomes a tree of its own.
SplayItem* InsertBeside(SplayItem* item, SplayItem* neighbor, Side side) {
  if (!sptsplay(neighbor)) return item;
  Attach(item, side, Detach(neighbor, side));
  Attach(item, Opposite(side), neighbor);
  return item;
}

// Looks only below `item` as the tree now stands, without splaying it first. The path runs from
// farther items to nearer ones and stops at the first that fails, even if a nearer one would pass.
SplayItem* DescendWhile(SplayItem* item, Side side, const SplayPredicate& predicate) {
  SplayItem* last = nullptr;
  for (SplayItem* next = item->*side; next && predicate(*next); next = next->*Opposite(side)) {
    last = next;
  }
  return sptsplay(last);
}

// Where a descent ends: at the equal item (no side), or at the item that lacks the child needed.
struct Descent {
  SplayItem* item;
  Side missingSide;
};

// `tree` must not be null. For key 5 at an item with key 8 the order is 0 - 1 = -1, so the search
// goes left.
Descent Descend(int32_t key, SplayItem* tree, const SplayCompare& compare) {
  for (SplayItem* item = sptsplay(tree);;) {
    const int order = compare ? compare(*item) : (key > item->key) - (key < item->key);
    if (order == 0) return {item, nullptr};
    const Side side = order < 0 ? kLeft : kRight;
    if (!(item->*side)) return {item, side};
    item = item->*side;
  }
}

}  // namespace

SplayItem* sptcre(int32_t key, int32_t clientBytes) {
  KPM_REQUIRE(clientBytes >= 0, "sptcre", "n >= 0");
  return sptini(malloc1(sizeof(SplayItem) + clientBytes), key, clientBytes);
}

SplayItem* sptini(void* memory, int32_t key, int32_t clientBytes) {
  KPM_REQUIRE(clientBytes >= 0, "sptini", "n >= 0");
  ++splayStatistics.liveItems;
  return new (memory) SplayItem{.key = key};
}

void sptdes(SplayItem* item, int32_t clientBytes) {
  // Freeing an item that is still linked would leave its neighbors pointing at freed memory.
  KPM_REQUIRE(item && !item->parent && !item->left && !item->right, "sptdes", "SPTSEEDITEM(i)");
  --splayStatistics.liveItems;
  DeleteRecord(item, clientBytes);
}

SplayItem* sptsplay(SplayItem* item) {
  if (!item) return nullptr;
  while (SplayItem* const parent = item->parent) {
    if (parent->parent) {
      // When both links lean the same way the parent goes up first. Rotating `item` twice instead
      // would also lift it, but would not shorten the path it came from.
      RotateOverParent(SideUnderParent(item) == SideUnderParent(parent) ? parent : item);
    }
    RotateOverParent(item);
  }
  ++splayStatistics.splays;
  return item;
}

SplayItem* sptjoin(SplayItem* left, SplayItem* item, SplayItem* right) {
  KPM_REQUIRE(item && !item->left && !item->right, "sptjoin", "SPTLEAFITEM(i)");
  KPM_REQUIRE(!left || !left->parent, "sptjoin", "!s1 || !s1->p");
  KPM_REQUIRE(!right || !right->parent, "sptjoin", "!s2 || !s2->p");
  Attach(item, kLeft, left);
  Attach(item, kRight, right);
  return item;
}

// Cuts only the links below `item`. To take it out of its tree it must be the root already.
void sptsplit(SplayItem*& left, SplayItem* item, SplayItem*& right) {
  KPM_REQUIRE(item, "sptsplit", "i");
  left = Detach(item, kLeft);
  right = Detach(item, kRight);
}

SplayItem* sptfnd(int32_t key, SplayItem* tree, const SplayCompare& compare,
                  SplayFallback fallback) {
  if (!tree) return nullptr;
  const auto [item, missingSide] = Descend(key, tree, compare);
  sptsplay(item);
  if (!missingSide) return item;
  if (fallback == SplayFallback::kNone) return nullptr;
  const Side wantedSide = fallback == SplayFallback::kItemAfter ? kRight : kLeft;
  // The descent ends right beside the gap. Seeking 25 among 10, 20 and 30 may end at 20, which
  // lacks a right child: 20 is then the item before, and the item after is its successor, 30.
  // Beyond either end this gives null.
  return wantedSide == missingSide ? Neighbor(item, wantedSide, false) : item;
}

// Any subtrees of `item` move along with it, but only `item` itself is compared.
SplayItem* sptins(SplayItem* item, SplayItem* tree, const SplayCompare& compare) {
  KPM_REQUIRE(item && !item->parent, "sptins", "SPTROOTITEM(i1)");
  if (!tree) return item;
  const auto [parent, side] = Descend(item->key, tree, compare);
  KPM_REQUIRE(side, "sptins: duplicate item", "0");
  Attach(parent, side, item);
  return sptsplay(item);
}

SplayItem* sptinssuc(SplayItem* item, SplayItem* neighbor) {
  return InsertBeside(item, neighbor, kRight);
}

SplayItem* sptinspre(SplayItem* item, SplayItem* neighbor) {
  return InsertBeside(item, neighbor, kLeft);
}

SplayItem* sptmin(SplayItem* tree) { return TreeEnd(tree, kLeft); }

SplayItem* sptmax(SplayItem* tree) { return TreeEnd(tree, kRight); }

SplayItem* sptsuc(SplayItem* item, bool wrap) { return Neighbor(item, kRight, wrap); }

SplayItem* sptpre(SplayItem* item, bool wrap) { return Neighbor(item, kLeft, wrap); }

SplayItem* sptsucwhile(SplayItem* item, const SplayPredicate& predicate) {
  return DescendWhile(item, kRight, predicate);
}

SplayItem* sptprewhile(SplayItem* item, const SplayPredicate& predicate) {
  return DescendWhile(item, kLeft, predicate);
}

bool sptsame(SplayItem* first, SplayItem* second) {
  if (!first || !second) return false;
  // The second splay unseats the first item only if they share a tree.
  sptsplay(first);
  sptsplay(second);
  return first == second || first->parent;
}

int32_t sptlen(SplayItem* tree) {
  int32_t count = 0;
  // Each step splays, so the count leaves the last item as the root, whatever `tree` was.
  for (SplayItem* item = sptmin(tree); item; item = sptsuc(item, false)) ++count;
  return count;
}

SplayItem* sptdel(SplayItem* item) {
  KPM_REQUIRE(item, "sptdel", "i");
  SplayItem* left = nullptr;
  SplayItem* right = nullptr;
  sptsplit(left, sptsplay(item), right);
  if (!left || !right) return left ? left : right;
  // The greatest item on the left has no right child once it is the root. Detaching its left
  // subtree makes it childless, as sptjoin requires, and it becomes the new root.
  SplayItem* const root = sptmax(left);
  return sptjoin(Detach(root, kLeft), root, right);
}

SplayItem* sptdd(SplayItem* item, int32_t clientBytes) {
  SplayItem* const root = sptdel(KPM_GIVEN(item, "sptdd", "i"));
  sptdes(item, clientBytes);
  return root;
}

SplayItem* sptfdd(int32_t key, SplayItem* tree, const SplayCompare& compare, int32_t clientBytes) {
  SplayItem* const item = sptfnd(key, tree, compare);
  return sptdd(KPM_GIVEN(item, "sptfdd: no item", "j"), clientBytes);
}

SplayItem* sptfnddd(int32_t key, SplayItem* tree, const SplayCompare& compare,
                    int32_t clientBytes) {
  SplayItem* const item = sptfnd(key, tree, compare);
  // The failed search has moved another item to the top, so `tree` is splayed to have a root to
  // return.
  return item ? sptdd(item, clientBytes) : sptsplay(tree);
}

}  // namespace gvf::planar
