#pragma once

#include <cstdint>
#include <functional>

// Intrusive splay trees. A tree is named by any of its items, an empty one by null; operations
// return the new root. A seed item is one that is in no tree but its own.
namespace gvf::planar {

// The client's bytes follow the item.
struct SplayItem {
  template <class Data>
  Data& ClientData() {
    return *reinterpret_cast<Data*>(this + 1);
  }

  SplayItem* left = nullptr;
  SplayItem* right = nullptr;
  SplayItem* parent = nullptr;
  int32_t key = 0;
};

// Negative, 0 or positive as the thing sought or placed comes before, at or after `item`. Where it
// is null the keys are compared.
using SplayCompare = std::function<int(const SplayItem& item)>;
using SplayPredicate = std::function<bool(const SplayItem& item)>;

// What a search answers when no item is equal.
enum class SplayFallback { kItemBefore = -1, kNone = 0, kItemAfter = 1 };

struct SplayStatistics {
  int64_t liveItems = 0;
  int64_t splays = 0;
};
inline SplayStatistics splayStatistics;

// Seed items: allocated, made in the caller's memory, freed.
SplayItem* sptcre(int32_t key, int32_t clientBytes);
SplayItem* sptini(void* memory, int32_t key, int32_t clientBytes);
void sptdes(SplayItem* item, int32_t clientBytes);

// Makes `item` the root of its tree.
SplayItem* sptsplay(SplayItem* item);

// Makes the childless `item` the root over two roots, and takes them off again.
SplayItem* sptjoin(SplayItem* left, SplayItem* item, SplayItem* right);
void sptsplit(SplayItem*& left, SplayItem* item, SplayItem*& right);

// The answer becomes the root. After a null answer `tree` still names the tree, but is no root.
SplayItem* sptfnd(int32_t key, SplayItem* tree, const SplayCompare& compare = nullptr,
                  SplayFallback fallback = SplayFallback::kNone);

// Inserts the root `item` at its place; an equal item is a failure.
SplayItem* sptins(SplayItem* item, SplayItem* tree, const SplayCompare& compare = nullptr);

// Insert the seed `item` right after or before `neighbor`, without comparing.
SplayItem* sptinssuc(SplayItem* item, SplayItem* neighbor);
SplayItem* sptinspre(SplayItem* item, SplayItem* neighbor);

SplayItem* sptmin(SplayItem* tree);
SplayItem* sptmax(SplayItem* tree);

// The next and the previous item. At the ends: null, or with `wrap` the item at the other end.
SplayItem* sptsuc(SplayItem* item, bool wrap);
SplayItem* sptpre(SplayItem* item, bool wrap);

// Descend from the right (left) child of `item` toward its successor (predecessor) while the
// predicate holds, and answer the last item for which it did, or null.
SplayItem* sptsucwhile(SplayItem* item, const SplayPredicate& predicate);
SplayItem* sptprewhile(SplayItem* item, const SplayPredicate& predicate);

// Whether both lie in one tree.
bool sptsame(SplayItem* first, SplayItem* second);
int32_t sptlen(SplayItem* tree);

// Takes `item` out and leaves it a seed; sptdd also frees it.
SplayItem* sptdel(SplayItem* item);
SplayItem* sptdd(SplayItem* item, int32_t clientBytes);

// Find an item, take it out and free it. A missing item is a failure for sptfdd only.
SplayItem* sptfdd(int32_t key, SplayItem* tree, const SplayCompare& compare, int32_t clientBytes);
SplayItem* sptfnddd(int32_t key, SplayItem* tree, const SplayCompare& compare, int32_t clientBytes);

}  // namespace gvf::planar
