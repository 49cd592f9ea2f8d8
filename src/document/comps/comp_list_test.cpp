/*
 * Tests the comp list through its public methods: moves, searches by ID, refusals and the stored
 * form. Order turns a list into a string of IDs for short comparisons, and the search tests hold
 * the index against a plain walk over the comps. Since equality of lists covers the comps alone,
 * marks and the last applied ID are checked separately.
 */
#include "document/comps/comp_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/byte_streams.h"
#include "tests/support/crowded_keys.h"
#include "tests/support/random.h"

namespace gvf::Korr {
namespace {

// Gives the IDs 1, 2, 3 in that order, by three ways of inserting: 9 is beyond the end of the
// empty list and appends, -1 appends, and 0 goes to the front.
CompList ThreeComps() {
  CompList list;
  list.InsertComp({.name = "B", .comment = "Second", .capturedInfo = 5, .id = 2, .expand = true},
                  9);
  list.InsertComp({.name = "C", .id = 3, .hasWarning = true}, -1);
  list.InsertComp({.name = "A", .id = 1}, 0);
  return list;
}

std::string Order(const CompList& list) {
  std::string order;
  for (int32_t i = 0; i < list.GetCount(); ++i) order += std::to_string(list.GetComp(i).id);
  return order;
}

TEST(CompList, MovesCompsWithoutDisturbingItsCopies) {
  const CompList original = ThreeComps();
  // `to` counts positions before the move, so {0, 1} asks for the place in front of the next comp
  // and changes nothing, while {0, 3} moves to the end.
  const struct {
    int32_t from, to;
    const char* order;
  } kCases[] = {{0, 2, "213"}, {2, 0, "312"}, {0, 3, "231"}, {0, 1, "123"}, {1, 1, "123"}};
  for (const auto& [from, to, order] : kCases) {
    CompList list = original;
    list.MoveComp(from, to);
    EXPECT_EQ(Order(list), order);
  }
  EXPECT_EQ(Order(original), "123");
  EXPECT_EQ(original.FindIndexByName("C"), 2);
}

TEST(CompList, FindsTheFirstCompOfAnIDAsASearchWouldUnderRandomEdits) {
  Random random(5);
  CompList list;
  std::vector<CompList> copies;
  const auto searched = [](const CompList& of, int32_t id) {
    for (int32_t index = 0; index < of.GetCount(); ++index) {
      if (of.GetComp(index).id == id) return index;
    }
    return -1;
  };
  for (int32_t step = 0; step < 2000; ++step) {
    const int32_t count = list.GetCount();
    // Twelve IDs for a growing list make duplicates common; the searches below also try 0 and 13,
    // which never occur.
    const int32_t id = random.Int(1, 12);
    const int32_t operation = count == 0 ? 0 : random.Int(0, 5);
    if (operation <= 1) {
      list.InsertComp({.id = id}, random.Int(-1, count));
    } else if (operation == 2) {
      list.ReplaceComp(random.Int(0, count - 1), {.id = id});
    } else if (operation == 3) {
      list.RemoveComp(random.Int(0, count - 1));
    } else if (operation == 4) {
      list.MoveComp(random.Int(0, count - 1), random.Int(-1, count));
    } else {
      copies.push_back(list);
      // Going through a descriptor gives the list a new record, while an older copy keeps its own.
      if (copies.size() > 4) list = CompList(copies[random.Int(0, 4)].ToDescriptor());
    }
    // The latest copy is checked too, as an edit of the list must not disturb it. Searching after
    // every step also means that the next edit meets an index already made, which it has to drop.
    for (const CompList* each : {&list, copies.empty() ? &list : &copies.back()}) {
      for (int32_t sought = 0; sought <= 13; ++sought) {
        ASSERT_EQ(each->FindIndexByID(sought), searched(*each, sought)) << "step " << step;
      }
    }
  }
}

TEST(CompList, FindsCompsWhoseIDsAHashMapWouldKeepInOneBucket) {
  constexpr int32_t kCount = 3000;
  const std::vector<int32_t> ids = OneBucketIDs(kCount);
  std::unordered_map<int32_t, int32_t> hashed;
  for (const int32_t id : ids) hashed.try_emplace(id, 0);
  // Secures the premise: all the IDs are distinct and really do share one bucket of the standard
  // hash map.
  ASSERT_EQ(hashed.bucket_size(hashed.bucket(ids.front())), size_t{kCount});

  // Each ID twice, at random places, so that the first comp of an ID is seldom the one put first.
  Random random(11);
  CompList list;
  for (int32_t round = 0; round < 2; ++round) {
    for (const int32_t id : ids) {
      const int32_t at = random.Int(-1, list.GetCount());
      list.InsertComp({.id = id}, at);
    }
  }
  std::map<int32_t, int32_t> first;
  for (int32_t index = 0; index < list.GetCount(); ++index) {
    // try_emplace keeps the entry that is there, so each ID retains its lowest index.
    first.try_emplace(list.GetComp(index).id, index);
  }
  for (const auto& [id, index] : first) ASSERT_EQ(list.FindIndexByID(id), index) << id;
  for (const int32_t absent : {0, ids.front() - 1, ids.front() + 1, ids.back() * 2, kNoCompID}) {
    EXPECT_EQ(list.FindIndexByID(absent), -1) << absent;
  }
}

TEST(CompList, RefusesWhatNamesNoComp) {
  CompList list = ThreeComps();
  using Refusal = Quellmark::AssertionFailedException;
  EXPECT_THROW(list.GetComp(3), Refusal);
  EXPECT_THROW(list.GetCompByID(4), Refusal);
  EXPECT_THROW(list.ReplaceCompByID(4, {}), Refusal);
  EXPECT_THROW(list.RemoveComp(-1), Refusal);
  EXPECT_THROW(list.InsertComp({}, -2), Refusal);
  EXPECT_THROW(list.MoveComp(0, -2), Refusal);
  // The refused calls include a move with a valid `from`, so this also shows that no comp was
  // taken out before the refusal.
  EXPECT_EQ(list, ThreeComps());
}

TEST(CompList, StoresItsCompsAndALastAppliedOneThatExistsButNoMarks) {
  CompList list = ThreeComps();
  list.SetLastAppliedID(3);
  // The second 3 adds nothing, which leaves 3, 1, 2; without 1, the mark at index 1 is 2.
  for (const int32_t id : {3, 1, 3, 2}) list.MarkComp(id, true);
  list.MarkComp(1, false);
  ASSERT_EQ(list.GetMarkedCount(), 2);
  EXPECT_EQ(list.GetMarkedID(1), 2);

  const CompList read(ByteSource(WrittenBytes([&](auto& out) { list.Write(out); })).Stream());
  EXPECT_EQ(read, list);
  EXPECT_EQ(read.GetLastAppliedID(), 3);
  EXPECT_EQ(read.GetMarkedCount(), 0);

  // Removes the comp with ID 3, the last applied one. The list still remembers the ID, but as no
  // comp has it, it isn't stored.
  list.RemoveComp(2);
  const TActionDescriptor descriptor = list.ToDescriptor();
  EXPECT_FALSE(descriptor.HasKey("lastAppliedComp"));
  const TActionDescriptor plain = descriptor.GetList("list").GetDescriptorAt(0);
  EXPECT_FALSE(plain.HasKey("comment") || plain.HasKey("hasWarning"));
  // Unlike the warning, `expand` is written even when false.
  EXPECT_TRUE(plain.HasKey("expand"));
}

}  // namespace
}  // namespace gvf::Korr
