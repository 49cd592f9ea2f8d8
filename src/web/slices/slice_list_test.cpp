#include "web/slices/slice_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "tests/support/byte_builder.h"
#include "tests/support/byte_streams.h"
#include "tests/support/crowded_keys.h"
#include "tests/support/random.h"
#include "web/slices/slice_name_helper.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/file_name_components.h"

namespace gvf {
namespace {

constexpr GRect kCanvas{0, 0, 100, 100};

struct SimpleNamer {
  SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer{components};
};

SliceList Canvas() {
  SliceList list;
  list.SetBounds(kCanvas);
  return list;
}

std::vector<int32_t> OwnIDs(const SliceList& list) {
  std::vector<int32_t> ids;
  for (const Slice& slice : list) {
    if (!slice.IsAutomatic()) ids.push_back(slice.GetID());
  }
  return ids;
}

TEST(SliceRecord, DefaultsAndSharing) {
  const Slice slice;
  EXPECT_EQ(slice.GetID(), kNoSliceID);
  EXPECT_TRUE(slice.IsAutomatic());
  EXPECT_EQ(slice.GetBGColorType(), ESliceBGColorType::kNone);
  EXPECT_EQ(slice.GetBGColor(), NativeQuad::FromRGB(255, 255, 255, 255));
  EXPECT_EQ(slice.RequiredVersion(), 6);

  Slice a(5, 0, ESliceType::kImage, {0, 0, 1, 1});
  Slice b = a;
  b.SetAssociatedLayer(7);
  EXPECT_TRUE(a.IsAutomatic());
  EXPECT_TRUE(b.IsLayerBased());
  b.SetOrigin(ESliceOrigin::kUserGenerated);
  EXPECT_EQ(b.GetAssociatedLayer(), kNoAssociatedLayer);

  b.SetType(ESliceType::kTable);
  EXPECT_EQ(b.GetNestedList().GetListID(), 5);
  b.SetID(9);
  EXPECT_EQ(b.GetNestedList().GetListID(), 9);
  b.SetType(ESliceType::kImage);
  EXPECT_FALSE(b.HasNestedList());

  SetTablesEnabled(false);
  Slice demoted;
  demoted.SetType(ESliceType::kTable);
  SetTablesEnabled(true);
  EXPECT_EQ(demoted.GetType(), ESliceType::kImage);
  EXPECT_TRUE(demoted.IsTableDemoted());

  GRect rect{10, 10, 20, 20};
  Slice outset;
  outset.SetOutsets(1, 2, 3, 4);
  outset.ExpandByOutsets(rect);
  EXPECT_EQ(rect, GRect(9, 8, 23, 24));
  EXPECT_EQ(NormalizeCellTextLineEnds(UnicodeString("a\r\nb\n\n")), UnicodeString("a\rb\r\r"));
}

TEST(SliceEnums, UnlistedKeysReadAsZeroAndUnlistedNumbersWriteNull) {
  EXPECT_EQ(SliceEnumFromKey(SliceTypeTable(), "table"), 3);
  EXPECT_EQ(SliceEnumFromKey(SliceTypeTable(), "bgImage"), 5);
  EXPECT_EQ(SliceEnumFromKey(SliceTypeTable(), "rollover"), 0);
  TActionDescriptor descriptor;
  PutSliceEnum(descriptor, "type", SliceTypeTable(), 2);
  ActionKey type;
  EXPECT_EQ(descriptor.GetEnumerated("type", &type), ActionKey("null"));
  EXPECT_EQ(type, ActionKey("ESliceType"));
  EXPECT_EQ(GetSliceEnum(descriptor, "type", SliceTypeTable()), 0);
}

TEST(SliceList, DividesIntoRowsAndColumns) {
  SimpleNamer names;
  SliceList list = Canvas();
  const Slice slice = list.NewUserSlice(ESliceType::kImage, {0, 0, 100, 90});
  std::vector<int32_t> ids;
  const int32_t pieces =
      list.DivideSlice(slice, {3, 0, 2, 0}, names.namer, nullptr, false, 0, &ids, true, nullptr);
  EXPECT_EQ(pieces, 6);
  ASSERT_EQ(ids.size(), 6u);
  for (size_t index = 0; index < ids.size(); ++index) {
    const GRect expected(static_cast<int32_t>(index % 2) * 50, static_cast<int32_t>(index / 2) * 30,
                         static_cast<int32_t>(index % 2) * 50 + 50,
                         static_cast<int32_t>(index / 2) * 30 + 30);
    EXPECT_EQ(list.GetSlice(ids[index]).GetBounds(), expected) << index;
  }
  EXPECT_FALSE(list.Contains(slice.GetID()));

  SliceList layered = Canvas();
  Slice layer = layered.NewUserSlice(ESliceType::kImage, {0, 0, 100, 90});
  layer.SetAssociatedLayer(3);
  layered.UpdateSlice(layer);
  EXPECT_EQ(layered.DivideSlice(layered.GetSlice(layer.GetID()), {3, 0, 2, 0}, names.namer, nullptr,
                                false, 0, nullptr, true, nullptr),
            6);
  EXPECT_TRUE(layered.Contains(layer.GetID()));
  EXPECT_EQ(layered.CountDividedPieces({layer.GetID()}, {0, 0.4, 0, 0.4}, 0), 0);
}

TEST(SliceList, NamesPiecesAfterANamedTemplate) {
  SimpleNamer names;
  SliceList list = Canvas();
  Slice templateSlice = list.NewUserSlice(ESliceType::kImage, {0, 0, 20, 10});
  templateSlice.SetName(UnicodeString("button"));
  std::vector<int32_t> ids;
  list.AddSlicesFromRects(templateSlice, {{0, 0, 10, 10}, {10, 0, 20, 10}}, names.namer, nullptr,
                          false, &ids, true, nullptr);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(list.GetSlice(ids[0]).GetName(), UnicodeString("button_01"));
  EXPECT_EQ(list.GetSlice(ids[1]).GetName(), UnicodeString("button_02"));
  EXPECT_EQ(list.GetSlice(ids[1]).GetDisplayName(names.namer), UnicodeString("button_02"));
}

TEST(SliceList, MovesNeverLoseASlice) {
  SliceList list = Canvas();
  const Slice a = list.NewUserSlice(ESliceType::kImage, {0, 0, 10, 10});
  const Slice b = list.NewUserSlice(ESliceType::kImage, {20, 0, 30, 10});
  int32_t automatic = kNoSliceID;
  for (const Slice& slice : list) {
    if (slice.IsAutomatic() && !slice.IsDefaultSlice()) automatic = slice.GetID();
  }
  ASSERT_NE(automatic, kNoSliceID);
  for (const int32_t reference : {a.GetID(), automatic, 123456789}) {
    list.MoveSliceBefore(a.GetID(), reference);
    list.MoveSliceAfter(a.GetID(), reference);
    EXPECT_TRUE(list.Contains(a.GetID())) << reference;
  }
  list.MoveSliceAfter(a.GetID(), b.GetID());
  EXPECT_EQ(OwnIDs(list), (std::vector<int32_t>{b.GetID(), a.GetID()}));

  // A table cannot move next to one of its own slices, which go with it.
  const Slice table = list.NewUserSlice(ESliceType::kTable, {50, 50, 90, 90});
  const Slice inner = list.NewUserSliceIn(table.GetID(), ESliceType::kImage, {60, 60, 70, 70});
  list.MoveSliceBefore(table.GetID(), inner.GetID());
  EXPECT_TRUE(list.Contains(table.GetID()));
  EXPECT_TRUE(list.Contains(inner.GetID()));
}

TEST(SliceList, ArrangesWithinTheRangeOfOwnSlices) {
  SliceList list = Canvas();
  std::vector<int32_t> ids;
  for (int32_t index = 0; index < 4; ++index) {
    ids.push_back(
        list.NewUserSlice(ESliceType::kImage, {index * 20, 0, index * 20 + 10, 10}).GetID());
  }
  SliceList toEnd = list;
  toEnd.ArrangeSlices({ids[0], ids[1]}, SliceArrangement::kToEnd);
  EXPECT_EQ(OwnIDs(toEnd), (std::vector<int32_t>{ids[2], ids[3], ids[0], ids[1]}));
  SliceList toStart = list;
  toStart.ArrangeSlices({ids[2], ids[3]}, SliceArrangement::kToStart);
  EXPECT_EQ(OwnIDs(toStart), (std::vector<int32_t>{ids[3], ids[2], ids[0], ids[1]}));
}

TEST(SliceList, PastedTablesRenewEveryNestedID) {
  SliceList list = Canvas();
  const Slice table = list.NewUserSlice(ESliceType::kTable, {0, 0, 40, 40});
  const Slice set = list.NewUserSliceIn(table.GetID(), ESliceType::kSet, {0, 0, 40, 40});
  const Slice deep = list.NewUserSliceIn(set.GetID(), ESliceType::kImage, {5, 5, 15, 15});
  const Slice pasted = list.PasteSlice(list.GetSlice(table.GetID()), {50, 50, 90, 90});

  std::vector<int32_t> ids;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kEverySlice,
                     [&](const Slice& slice) { ids.push_back(slice.GetID()); });
  std::vector<int32_t> sorted = ids;
  std::ranges::sort(sorted);
  EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "an ID repeats";
  bool movedDeep = false;
  ForEachWalkedSlice(pasted.GetNestedList(), SliceDescend::kSetsAndTables, slice_filter::kUser,
                     [&](const Slice& slice) {
                       if (slice.GetBounds() == GRect(55, 55, 65, 65)) movedDeep = true;
                     });
  EXPECT_TRUE(movedDeep);
  EXPECT_TRUE(list.Contains(deep.GetID()));
}

TEST(SliceList, EditingTheDefaultSliceMakesAUserSlice) {
  SliceList list = Canvas();
  Slice slice = list.GetSlice(kDefaultSliceID);
  slice.SetURL(UnicodeString("x"));
  const Slice stored = list.UpdateSlice(slice);
  EXPECT_NE(stored.GetID(), kDefaultSliceID);
  EXPECT_TRUE(stored.IsUserSlice());
  EXPECT_TRUE(list.Contains(kDefaultSliceID, SliceSearch::kOwnOnly));
}

TEST(SliceList, CountsAndFindsAcrossLevels) {
  SliceList list = Canvas();
  list.NewUserSlice(ESliceType::kImage, {0, 0, 10, 10});
  const Slice set = list.NewUserSlice(ESliceType::kSet, {20, 20, 80, 80});
  for (int32_t index = 0; index < 3; ++index) {
    list.NewUserSliceIn(set.GetID(), ESliceType::kImage,
                        {20 + index * 20, 20, 30 + index * 20, 30});
  }
  const SliceList members = list.GetNestedListOf(set.GetID());
  const int32_t ownMembers = members.CountSlices(SliceCount::kOwn);
  EXPECT_EQ(list.CountSlices(SliceCount::kSetsOpened),
            list.CountSlices(SliceCount::kOwn) + ownMembers - 1);

  Slice hidden = list.GetSlice(set.GetID());
  hidden.SetVisible(false);
  list.UpdateSlice(hidden);
  for (const Slice& member : list.GetNestedListOf(set.GetID())) {
    EXPECT_FALSE(list.IsEffectivelyVisible(member.GetID()));
  }

  EXPECT_THROW(list.GetSlice(987654321), Quellmark::NullPointerException);
  EXPECT_NE(NewSliceID(), 0);
  int32_t first = 0;
  EXPECT_TRUE(FindFreeSliceIDRange(3, first));
  EXPECT_FALSE(IsSliceIDInUse(first));
}

TEST(SliceList, IndexesByIDAnswerWhatTheSearchesFind) {
  // IDs shared within a level, between levels and by a nested list's nested list, so that each
  // must answer the slice found first in the search's order.
  const GRect bounds(0, 0, 10, 10);
  SliceList inner = SliceList::MakeEmpty();
  for (const int32_t id : {7, 3, 8})
    inner.InsertSliceAt(99, Slice(id, 0, ESliceType::kImage, bounds));
  Slice table(6, 0, ESliceType::kTable, bounds);
  table.SetOrigin(ESliceOrigin::kUserGenerated);
  table.SetNestedList(inner);
  SliceList middle = SliceList::MakeEmpty();
  for (const int32_t id : {4, 2, 4})
    middle.InsertSliceAt(99, Slice(id, 0, ESliceType::kImage, bounds));
  middle.InsertSliceAt(0, table);
  Slice set(5, 0, ESliceType::kSet, bounds);
  set.SetOrigin(ESliceOrigin::kUserGenerated);
  set.SetNestedList(middle);
  SliceList list = SliceList::MakeEmpty();
  list.InsertSliceAt(0, set);
  for (const int32_t id : {1, 2, 1, 3})
    list.InsertSliceAt(99, Slice(id, 0, ESliceType::kImage, bounds));

  const KeyedIndex<int32_t, const Slice*> index = list.IndexByID();
  const KeyedIndex<int32_t, int32_t> owners = list.IndexOwnerListsByID();
  for (int32_t id = 0; id <= 9; ++id) {
    const auto found = index.find(id);
    EXPECT_EQ(found == index.end() ? nullptr : found->second, list.FindSlice(id)) << id;
    const auto owner = owners.find(id);
    EXPECT_EQ(owner == owners.end() ? -1 : owner->second, list.GetOwnerListID(id)) << id;
  }
}

// Every slice of every level in walk order, and the top level's layout, with bounds and numbers;
// automatic slices without their IDs, which each update draws afresh.
std::vector<std::string> Described(const SliceList& list) {
  const auto describe = [](const Slice& slice) {
    const GRect& r = slice.GetBounds();
    return (slice.IsAutomatic() ? std::string("auto") : std::to_string(slice.GetID())) + " o" +
           std::to_string(static_cast<int>(slice.GetOrigin())) + " t" +
           std::to_string(static_cast<int>(slice.GetType())) + " " + std::to_string(r.left) + "," +
           std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) +
           " #" + std::to_string(slice.GetNumber());
  };
  std::vector<std::string> lines;
  for (SliceTreeWalker walk(list, SliceDescend::kSetsAndTables,
                            slice_filter::kEverySlice | slice_filter::kSets);
       walk.Next();) {
    lines.push_back(describe(walk.Current()));
  }
  for (const Slice& piece : list.GetLayout()) lines.push_back("piece " + describe(piece));
  return lines;
}

std::vector<int32_t> AutomaticIDs(const SliceList& list) {
  std::vector<int32_t> ids;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kAutomatic,
                     [&](const Slice& slice) { ids.push_back(slice.GetID()); });
  return ids;
}

TEST(SliceList, RemovingEachListOnceLeavesWhatRemovingOneByOneLeaves) {
  // Layer-based slices at the top, in a table, in a set (whose members shape the top level's
  // automatic slices) and in a layer-based table; one ID held at two levels.
  const auto layerSlice = [](int32_t id, ESliceType type, const GRect& bounds) {
    Slice slice(id, 0, type, bounds);
    slice.SetAssociatedLayer(id);
    return slice;
  };
  const auto nestedList = [&](int32_t ownerID, std::vector<std::pair<int32_t, GRect>> slices) {
    SliceList nested = SliceList::MakeEmpty();
    for (const auto& [id, bounds] : slices) {
      nested.InsertSliceAt(99, layerSlice(id, ESliceType::kImage, bounds));
    }
    nested.SetListID(ownerID);
    return nested;
  };
  SliceList list = Canvas();
  list.InsertSliceAt(99, layerSlice(11, ESliceType::kImage, {0, 0, 10, 10}));
  list.InsertSliceAt(99, layerSlice(12, ESliceType::kImage, {10, 0, 20, 10}));
  Slice table(20, 0, ESliceType::kTable, {50, 50, 90, 90});
  table.SetOrigin(ESliceOrigin::kUserGenerated);
  table.SetNestedList(
      nestedList(20, {{21, {50, 50, 60, 60}}, {22, {60, 60, 70, 70}}, {13, {70, 70, 80, 80}}}));
  list.InsertSliceAt(99, table);
  list.InsertSliceAt(99, layerSlice(13, ESliceType::kImage, {20, 0, 30, 10}));
  Slice set(30, 0, ESliceType::kSet, {0, 40, 40, 50});
  set.SetOrigin(ESliceOrigin::kUserGenerated);
  set.SetNestedList(nestedList(30, {{31, {0, 40, 10, 50}}, {32, {20, 40, 30, 50}}}));
  list.InsertSliceAt(99, set);
  Slice layerTable = layerSlice(40, ESliceType::kTable, {0, 60, 40, 90});
  layerTable.SetNestedList(nestedList(40, {{41, {0, 60, 10, 70}}}));
  list.InsertSliceAt(99, layerTable);
  Slice untouched(50, 0, ESliceType::kTable, {50, 0, 90, 40});
  untouched.SetOrigin(ESliceOrigin::kUserGenerated);
  untouched.SetNestedList(nestedList(50, {{51, {50, 0, 60, 10}}}));
  list.InsertSliceAt(99, untouched);
  list.Update();
  const std::vector<int32_t> untouchedAutomatic = AutomaticIDs(list.GetNestedListOf(50));
  ASSERT_FALSE(untouchedAutomatic.empty());

  const std::vector<std::vector<int32_t>> cases = {
      {11, 12},                          // one run at the top
      {21, 22},                          // one run in a table: the top keeps its automatic IDs
      {11, 21, 12, 22, 31, 11, 999},     // runs that alternate, a repeat and an absent ID
      {31, 11, 32},                      // a set member after the top's last removal
      {13, 21},                          // an ID held at two levels goes where a search meets it
      {40, 41, 12},                      // a table and then what went with it
      {21, 22, 13, 11, 12, 31, 32, 40},  // every list emptied of what it held
  };
  for (const std::vector<int32_t>& ids : cases) {
    SliceList inTurn = list;
    inTurn.RemoveSlicesEachListOnce(ids);
    SliceList oneByOne = list;
    for (const int32_t id : ids) oneByOne.RemoveSlice(id, true);
    const std::string row = "removing " + ::testing::PrintToString(ids);
    EXPECT_EQ(Described(inTurn), Described(oneByOne)) << row;
    EXPECT_EQ(AutomaticIDs(inTurn) == AutomaticIDs(list),
              AutomaticIDs(oneByOne) == AutomaticIDs(list))
        << row;
    EXPECT_EQ(AutomaticIDs(inTurn.GetNestedListOf(50)) == untouchedAutomatic,
              AutomaticIDs(oneByOne.GetNestedListOf(50)) == untouchedAutomatic)
        << row;
  }
}

// All that a list and every list within it hold, automatic IDs aside: each level's slices, table
// number, groups and layout, and the layouts within the layout's pieces. A piece's nested list is a
// copy taken for the layout, and only its layout and table number are the layout's own. A group may
// still name an automatic slice that a later update of a list within drew anew: an ID that is not
// the fixture's.
void DescribeLevels(const SliceList& list, bool whole, const std::set<int32_t>& fixtureIDs,
                    std::vector<std::string>& lines) {
  const auto idOf = [&](int32_t id) {
    const Slice* slice = list.FindSlice(id);
    if (slice && slice->IsAutomatic()) return std::string("auto");
    return !slice && !fixtureIDs.contains(id) ? std::string("drawn") : std::to_string(id);
  };
  lines.push_back("list " + std::to_string(list.GetListID()) + " table " +
                  std::to_string(list.GetTableNumber()));
  if (whole) {
    for (const std::string& line : Described(list)) lines.push_back(line);
    for (const auto& [group, ids] : list.GetGroups()) {
      std::string line = "group " + (group == 0 ? std::string("0") : idOf(group)) + ":";
      for (const int32_t id : ids) line += " " + idOf(id);
      lines.push_back(line);
    }
  } else {
    for (const Slice& piece : list.GetLayout()) {
      lines.push_back("piece " + idOf(piece.GetID()) + " #" + std::to_string(piece.GetNumber()));
    }
  }
  for (const Slice& piece : list.GetLayout()) {
    if (piece.HasNestedList()) DescribeLevels(piece.GetNestedList(), false, fixtureIDs, lines);
  }
  if (!whole) return;
  for (const Slice& slice : list) {
    if (slice.HasNestedList()) DescribeLevels(slice.GetNestedList(), true, fixtureIDs, lines);
  }
}

std::vector<std::string> DescribedLevels(const SliceList& list,
                                         const std::set<int32_t>& fixtureIDs) {
  std::vector<std::string> lines;
  DescribeLevels(list, true, fixtureIDs, lines);
  return lines;
}

// Where two descriptions part, for a message that shows the place and not the whole.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const auto [inA, inB] = std::ranges::mismatch(a, b);
  if (inA == a.end() && inB == b.end()) return "none";
  const auto line = [](const auto& at, const auto& end) { return at == end ? "(end)" : *at; };
  return "line " + std::to_string(inA - a.begin()) + ": " + line(inA, a.end()) + " | " +
         line(inB, b.end());
}

// A random nesting of user and layer-based slices, tables and sets, some image slices' IDs held
// twice; the IDs that it may remove come out in `removable`.
void AddRandomSlices(Random& random, SliceList& list, int32_t depth, int32_t& nextID,
                     std::vector<int32_t>& removable, std::vector<int32_t>& images) {
  const GRect bounds = list.GetBounds();
  const int32_t count = random.Int(1, 5);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t width = std::max(2, bounds.right - bounds.left);
    const int32_t height = std::max(2, bounds.bottom - bounds.top);
    const int32_t left = bounds.left + random.Int(0, width / 2);
    const int32_t top = bounds.top + random.Int(0, height / 2);
    const int32_t right = left + random.Int(1, width / 2);
    const int32_t bottom = top + random.Int(1, height / 2);
    const GRect rect(left, top, right, bottom);
    const int32_t kind = depth < 3 ? random.Int(0, 4) : random.Int(0, 1);
    const bool repeat = !images.empty() && kind <= 1 && random.OneIn(8);
    const int32_t id = repeat ? images[random.Int(0, std::ssize(images) - 1)] : nextID++;
    const ESliceType type = kind == 2 || kind == 4 ? ESliceType::kTable
                            : kind == 3            ? ESliceType::kSet
                                                   : ESliceType::kImage;
    Slice slice(id, 0, type, rect);
    if (kind == 0 || kind == 4) {
      slice.SetAssociatedLayer(id);
    } else {
      slice.SetOrigin(ESliceOrigin::kUserGenerated);
    }
    if (slice.IsTableOrSet()) {
      SliceList nested = SliceList::MakeEmpty();
      nested.SetBounds(rect);
      nested.SetListID(id);
      AddRandomSlices(random, nested, depth + 1, nextID, removable, images);
      slice.SetNestedList(nested);
    }
    list.InsertSliceAt(99, slice);
    if (repeat) continue;
    removable.push_back(id);
    if (!slice.IsTableOrSet()) images.push_back(id);
  }
}

TEST(SliceList, RemovingEachListOnceMatchesOneByOneOnRandomNestings) {
  Random random(7);
  for (int32_t round = 0; round < 200; ++round) {
    SliceList list = Canvas();
    int32_t nextID = 100;
    std::vector<int32_t> removable;
    std::vector<int32_t> images;
    AddRandomSlices(random, list, 0, nextID, removable, images);
    list.Update();
    std::vector<int32_t> ids;
    for (const int32_t id : removable) {
      if (random.OneIn(2)) ids.push_back(id);
    }
    if (random.OneIn(3)) ids.push_back(999999);
    if (!ids.empty() && random.OneIn(3)) ids.push_back(ids[random.Int(0, std::ssize(ids) - 1)]);
    for (size_t k = ids.size(); k > 1; --k) {
      std::swap(ids[k - 1], ids[static_cast<size_t>(random.Int(0, static_cast<int32_t>(k) - 1))]);
    }
    SliceList eachOnce = list;
    eachOnce.RemoveSlicesEachListOnce(ids);
    SliceList oneByOne = list;
    for (const int32_t id : ids) oneByOne.RemoveSlice(id, true);
    const std::set<int32_t> fixtureIDs(removable.begin(), removable.end());
    ASSERT_EQ(FirstDifference(DescribedLevels(eachOnce, fixtureIDs),
                              DescribedLevels(oneByOne, fixtureIDs)),
              "none")
        << "round " << round << " removing " << ::testing::PrintToString(ids);
  }
}

// Slices of absent layers at the top that alternate with tables that each hold one: each list is
// laid out once, where a layout for each removal would lay the top out once for each of its own.
TEST(SliceList, RemovingEachListOnceLaysEachListOutOnce) {
  constexpr int32_t kPairs = 40;
  SliceList list = SliceList::MakeEmpty();
  list.SetBounds({0, 0, 1000, 1000});
  std::vector<int32_t> ids;
  for (int32_t k = 0; k < kPairs; ++k) {
    const GRect cell(k % 10 * 100, k / 10 * 100, k % 10 * 100 + 50, k / 10 * 100 + 50);
    Slice orphan(1000 + k, 0, ESliceType::kImage, cell);
    orphan.SetAssociatedLayer(1000 + k);
    list.InsertSliceAt(99, orphan);
    const GRect tableCell(cell.left + 50, cell.top, cell.right + 50, cell.bottom);
    Slice table(2000 + k, 0, ESliceType::kTable, tableCell);
    table.SetOrigin(ESliceOrigin::kUserGenerated);
    SliceList nested = SliceList::MakeEmpty();
    nested.SetBounds(tableCell);
    nested.SetListID(2000 + k);
    Slice inner(3000 + k, 0, ESliceType::kImage, tableCell);
    inner.SetAssociatedLayer(3000 + k);
    nested.InsertSliceAt(0, inner);
    table.SetNestedList(nested);
    list.InsertSliceAt(99, table);
    ids.push_back(1000 + k);
    ids.push_back(3000 + k);
  }
  list.Update();
  // What one look at the IDs in use reads while the list lives.
  uint64_t gatheredBefore = GetSliceListWork().slicesGatheredForIDs;
  NewSliceID();
  const uint64_t liveSlices = GetSliceListWork().slicesGatheredForIDs - gatheredBefore;
  const SliceListWork before = GetSliceListWork();
  SliceList eachOnce = list;
  eachOnce.RemoveSlicesEachListOnce(ids);
  const SliceListWork& after = GetSliceListWork();
  // Each table's level once on its own, and the top once with every table's within it.
  EXPECT_LE(after.levelsLaidOut - before.levelsLaidOut, uint64_t{3 * kPairs + 1});
  // The IDs in use are learnt once for all the updates, not once for each table's.
  EXPECT_LE(after.slicesGatheredForIDs - before.slicesGatheredForIDs, 2 * liveSlices);
  // Each list is reached from the one above it by its owner's position there, and the top's update
  // finds its tables' visibility in one index, not each by a search through the levels.
  const auto slices = static_cast<uint64_t>(list.CountSlices(SliceCount::kAllOpened));
  EXPECT_LE(after.slicesSearched - before.slicesSearched, 5 * slices) << slices;
  for (const int32_t id : ids) EXPECT_FALSE(eachOnce.Contains(id)) << id;

  SliceList oneByOne = list;
  for (const int32_t id : ids) oneByOne.RemoveSlice(id, true);
  std::set<int32_t> fixtureIDs(ids.begin(), ids.end());
  for (int32_t k = 0; k < kPairs; ++k) fixtureIDs.insert(2000 + k);
  EXPECT_EQ(
      FirstDifference(DescribedLevels(eachOnce, fixtureIDs), DescribedLevels(oneByOne, fixtureIDs)),
      "none");
}

// IDs that are multiples of the bucket count that a hash table of the standard library reaches
// with as many keys, as a file may choose them: they all share one bucket, so that a lookup by
// hash would walk every one of them. The lookups by ID answer them as any others.
TEST(SliceList, IDsOfOneHashBucketAreFoundAndLinked) {
  constexpr int32_t kCount = 2000;
  const std::vector<int32_t> ids = OneBucketIDs(kCount);
  std::unordered_map<int32_t, int32_t> crowded;
  for (const int32_t id : ids) crowded.emplace(id, id);
  ASSERT_EQ(crowded.bucket_size(crowded.bucket(ids.front())), size_t{kCount});

  SliceList list = SliceList::MakeEmpty();
  list.SetBounds({0, 0, 1000, 1000});
  for (int32_t index = 0; index < kCount; ++index) {
    Slice slice(
        ids[index], 0, ESliceType::kImage,
        GRect(index % 50 * 20, index / 50 * 20, index % 50 * 20 + 20, index / 50 * 20 + 20));
    slice.SetOrigin(ESliceOrigin::kUserGenerated);
    list.InsertSliceAt(index, slice);
  }
  const KeyedIndex<int32_t, const Slice*> index = list.IndexByID();
  for (const int32_t id : ids) {
    const auto found = index.find(id);
    ASSERT_NE(found, index.end()) << id;
    EXPECT_EQ(found->second, list.FindSlice(id)) << id;
  }

  ByteBuilder links;
  links.U32(kCount);
  for (int32_t k = 0; k < kCount; ++k) links.U32(ids[k]).U32(k + 1);
  ByteSource source(links.Bytes());
  list.ReadLayerLinks(source.Stream());
  for (int32_t k = 0; k < kCount; ++k) {
    const Slice* slice = list.FindSlice(ids[k]);
    ASSERT_NE(slice, nullptr);
    EXPECT_TRUE(slice->IsLayerBased()) << ids[k];
    EXPECT_EQ(slice->GetAssociatedLayer(), k + 1) << ids[k];
  }

  // Every other slice removed in turn leaves the rest in their order.
  std::vector<int32_t> removed;
  std::vector<int32_t> kept;
  for (int32_t k = 0; k < kCount; ++k) (k % 2 == 0 ? removed : kept).push_back(ids[k]);
  list.RemoveSlicesEachListOnce(removed);
  EXPECT_EQ(OwnIDs(list), kept);
}

}  // namespace
}  // namespace gvf
