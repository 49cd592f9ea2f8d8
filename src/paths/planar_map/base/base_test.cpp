/*
 * Tests the allocator, the growable vector, the random generator, the sort and the splay tree. The
 * allocator tests watch or replace the system hooks, while the sort and the tree are compared with
 * their standard library counterparts on random input. Tests that use library memory open a
 * LibraryScope first, or restore the hooks and counters themselves.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <vector>

#include "paths/planar_map/base/growable_vector.h"
#include "paths/planar_map/base/random_sort.h"
#include "paths/planar_map/base/splay_tree.h"
#include "tests/support/planar_map_checks.h"
#include "tests/support/random.h"

namespace gvf::planar {
namespace {

TEST(PlanarAllocator, RecyclesSmallBlocksUntilPurged) {
  const SystemBlockCounter blocks;
  const LibraryScope library;
  // The smallest size allowed and the largest one that is recycled.
  for (const size_t size : {4, 255}) {
    void* const block = malloc1(size);
    free1(block, size);
    EXPECT_EQ(malloc1(size), block);
    free1(block, size);
  }
  free1(malloc1(256), 256);
  // The blocks of 4 and 255 bytes wait in their free lists; the one of 256 went straight back to
  // the system.
  EXPECT_EQ(blocks.live, 2);
  purge1();
  EXPECT_EQ(blocks.live, 0);
  EXPECT_EQ(FailureOf([] { malloc1(3); }), R"(("malloc1", n >= sizeof(void*)))");
}

TEST(PlanarAllocator, PurgesAndTriesOnceMore) {
  // Static, because the hooks are plain function pointers and a lambda with captures does not
  // convert to one.
  static int refusals;
  static int purges;
  // Runs even when the test throws or returns early, so the refusing hook cannot reach later
  // tests.
  const Cleanup restore([] {
    systemHooks = {};
    alloc1ini(nullptr);
  });
  alloc1ini([] { ++purges; });
  systemHooks.sysmalloc = [](size_t size) { return refusals-- > 0 ? nullptr : std::malloc(size); };

  purges = 0;
  refusals = 1;
  // At 300 bytes no free list is consulted, so the request is sure to reach the hook. The first
  // attempt is refused, and the one after the purge succeeds.
  free1(malloc1(300), 300);
  EXPECT_EQ(purges, 1);
  // Now the attempt after the purge is refused too, which ends in a failure.
  refusals = 2;
  try {
    malloc1(300);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Code(), FailureCode::kExhausted);
    EXPECT_STREQ(failure.what(), R"(("malloc1", p))");
  }
}

TEST(PlanarVector, GrowsToTwiceWhatIsAsked) {
  const LibraryScope library;
  ScopedVector<int32_t> vector;
  Append(vector, 7);
  // Room for one element was asked for, so two are allocated; asking for three below gives six.
  EXPECT_EQ(vector.capacity, 2);
  vtrlenset(&vector, 3);
  EXPECT_EQ(vector.capacity, 6);
  // The element has survived the move to a larger block.
  EXPECT_EQ(vtrv(&vector)[0], 7);
}

TEST(PlanarRandom, IsTheMinimalStandardGenerator) {
  // Seeds 0 and -5 must start the same sequence as seed 1.
  for (const int32_t seed : {1, 0, -5}) {
    seed1(seed);
    EXPECT_EQ(rand1(), 16807);
    // This is 16807 squared, still below the modulus 2^31 - 1.
    EXPECT_EQ(rand1(), 282475249);
    // Reseeding answers the state it replaces, which is the last number drawn.
    EXPECT_EQ(seed1(9), 282475249);
  }
}

TEST(PlanarSort, SortsWithAnyNumberOfTies) {
  Random random;
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 49, so empty and one-element input is covered. The range of values
    // widens with the rounds, from nothing but ties to few of them.
    std::vector<int32_t> values(round % 50);
    for (int32_t& value : values) value = random.Int(0, round / 4);
    std::vector<int32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    qsort1(std::span(values), Compare);
    ASSERT_EQ(values, expected);
  }
}

TEST(SplayTree, AgreesWithASetUnderRandomOperations) {
  const LibraryScope library;
  const int64_t itemsBefore = splayStatistics.liveItems;
  // Keys are not negative, so -1 can stand for no item.
  const auto keyOf = [](const SplayItem* item) { return item ? item->key : -1; };
  Random random;
  std::set<int32_t> model;
  SplayItem* tree = nullptr;
  for (int step = 0; step < 3000; ++step) {
    const int32_t key = random.Int(0, 40);
    // The first key not below `key`, and next the first one above it; the key before the latter is
    // the greatest not above `key`.
    const auto after = model.lower_bound(key);
    const auto beyond = model.upper_bound(key);
    SplayItem* const next = sptfnd(key, tree, nullptr, SplayFallback::kItemAfter);
    // The key argument is a dummy here: the comparison uses the captured key instead.
    SplayItem* const previous = sptfnd(
        0, tree, [key](const SplayItem& item) { return key - item.key; },
        SplayFallback::kItemBefore);
    ASSERT_EQ(keyOf(next), after == model.end() ? -1 : *after);
    ASSERT_EQ(keyOf(previous), beyond == model.begin() ? -1 : *std::prev(beyond));

    if (model.erase(key) > 0) {
      tree = sptfdd(key, tree, nullptr, 0);
    } else {
      model.insert(key);
      // The key is absent, so this must remove nothing; the size check below would notice a lost
      // item.
      tree = sptfnddd(key, tree, nullptr, 0);
      SplayItem* const item = sptcre(key, 0);
      ASSERT_FALSE(sptsame(item, tree));
      // Takes turns between inserting before a neighbour, after one and by key. A missing
      // neighbour falls back to insertion by key. Both neighbours are still in the tree, since
      // this branch has deleted nothing.
      tree = next && step % 3 == 0       ? sptinspre(item, next)
             : previous && step % 3 == 1 ? sptinssuc(item, previous)
                                         : sptins(item, tree);
    }
    ASSERT_EQ(sptlen(tree), model.size());
  }

  EXPECT_TRUE(sptsame(sptmin(tree), sptmax(tree)));
  EXPECT_EQ(sptsuc(sptmax(tree), false), nullptr);
  // With true as the second argument the search wraps around from the last item to the first, and
  // below from the first to the last.
  EXPECT_EQ(keyOf(sptsuc(sptmax(tree), true)), *model.begin());
  EXPECT_EQ(keyOf(sptpre(sptmin(tree), true)), *model.rbegin());
  EXPECT_EQ(keyOf(sptsucwhile(sptmin(tree), [](auto&) { return true; })),
            *std::next(model.begin()));
  EXPECT_EQ(sptprewhile(sptmax(tree), [](auto&) { return false; }), nullptr);
  // Lives on the stack, which works because the insertion has to fail before the tree takes it in.
  SplayItem twin = {.key = *model.begin()};
  EXPECT_THAT(FailureOf([&] { sptins(&twin, tree); }), testing::HasSubstr("duplicate item"));
  while (tree) tree = sptdd(tree, 0);
  // Every item the test created has been deleted again.
  EXPECT_EQ(splayStatistics.liveItems, itemsBefore);
}

}  // namespace
}  // namespace gvf::planar
