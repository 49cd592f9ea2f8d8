/*
 * Pins down how the values, lists and descriptors of actions compare, copy, convert and fail.
 * Lists and descriptors hold values and can be values themselves, so the tests build small nests,
 * edit them or read them back by another route, and compare. Expected lists come from ListOf, so
 * the other checks lean on equality, which the first test covers. Edits of a copy must leave the
 * original alone.
 */
#include "streams/descriptors/action_descriptor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

using Quellmark::AssertionFailedException;
using testing::StrEq;
using testing::ThrowsMessage;

TActionList ListOf(std::initializer_list<int32_t> values) {
  TActionList list;
  list.AppendIntegers(static_cast<int32_t>(values.size()), values.begin());
  return list;
}

// The array is strictly ascending and the loops compare every pair, so a new entry must go exactly
// where it sorts.
TEST(ActionValue, IsOrderedByKindThenContent) {
  TActionDescriptor descriptor;
  descriptor.PutInteger("a", 1);
  // Within a kind, content decides: a number counts before its unit, so 1.0 with a unit falls
  // between 1.0 and 2.0; bytes compare as unsigned, which puts "\x80" last; a list comes after its
  // own prefix, as {1}, {1, 0}, {2} show.
  const TActionValue ascending[] = {TActionValue(),
                                    TActionValue(-1),
                                    TActionValue(1),
                                    TActionValue(false),
                                    TActionValue(true),
                                    TActionValue(1.0),
                                    TActionValue(1.0, "percentUnit"),
                                    TActionValue(2.0),
                                    TActionValue(UnicodeString("a")),
                                    TActionValue(UnicodeString(u"\u00E9")),
                                    TActionValue(std::string("a")),
                                    TActionValue(TActionData()),
                                    TActionValue(TActionData("a", 1)),
                                    TActionValue(TActionData("ab", 2)),
                                    TActionValue(TActionData("\x80", 1)),
                                    TActionValue(ListOf({1})),
                                    TActionValue(ListOf({1, 0})),
                                    TActionValue(ListOf({2})),
                                    TActionValue(TActionDescriptor()),
                                    TActionValue(descriptor)};
  for (size_t i = 0; i < std::size(ascending); ++i) {
    for (size_t j = 0; j < std::size(ascending); ++j) {
      // With a copy, the case i == j compares two objects instead of one with itself.
      const TActionValue copy = ascending[j];
      EXPECT_EQ(ascending[i] < copy, i < j) << i << " and " << j;
      EXPECT_EQ(ascending[i] == copy, i == j) << i << " and " << j;
    }
  }
  // A value equals itself even when it holds NaN, but does not equal a copy, as NaN differs from
  // NaN.
  const TActionValue nan(std::nan(""));
  EXPECT_TRUE(nan == nan);
  EXPECT_FALSE(nan == TActionValue(nan));
}

TEST(ActionValue, YieldsOnlyItsOwnKind) {
  EXPECT_EQ(TActionValue(3).GetDouble(), 3.0);
  EXPECT_THROW(TActionValue(3).GetUnitDouble(), AssertionFailedException);
  EXPECT_THROW(TActionValue(true).GetDouble(), AssertionFailedException);
  EXPECT_THROW(TActionValue(3.0).GetInteger(), AssertionFailedException);
  EXPECT_THROW(TActionDescriptor().GetBoolean("missing"), AssertionFailedException);
}

TEST(ActionValue, MayBeGivenPartsOfItself) {
  TActionValue value(ListOf({5}));
  value.GetList().Append(value.GetList().GetValueAt(0));
  // The list is {5, 5} here, and its new third item must hold just those two, not a list that
  // contains itself.
  value.GetList().AppendList(value.GetList());
  EXPECT_EQ(value.GetList().GetListAt(2), ListOf({5, 5}));
  // The source lives inside the list that this assignment replaces, so it must not be destroyed
  // before it is taken over.
  value = value.GetList().GetValueAt(2);
  EXPECT_EQ(value.GetList(), ListOf({5, 5}));
}

TEST(ActionList, ChangesOnlyTheCopyThatIsEdited) {
  const TActionList original = ListOf({1, 2, 3});
  // Each edit gets a fresh copy of the same original, so one check after them shows whether any
  // edit leaked through.
  const auto edited = [&](auto edit) {
    TActionList copy = original;
    edit(copy);
    return copy;
  };
  EXPECT_EQ(edited([](auto& list) { list.EraseAt(1); }), ListOf({1, 3}));
  EXPECT_EQ(edited([](auto& list) { list.RemoveLast(); }), ListOf({1, 2}));
  EXPECT_EQ(edited([](auto& list) { list.Resize(1); }), ListOf({1}));
  EXPECT_EQ(edited([](auto& list) { list.AppendInteger(4); }), ListOf({1, 2, 3, 4}));
  EXPECT_EQ(edited([](auto& list) { list.GetMutableLast().SetInteger(9); }), ListOf({1, 2, 9}));
  EXPECT_EQ(original, ListOf({1, 2, 3}));

  EXPECT_THROW(original.GetValueAt(3), AssertionFailedException);
  EXPECT_THROW(TActionList().GetLastValue(), AssertionFailedException);
  EXPECT_THROW(TActionList().RemoveLast(), std::length_error);
}

TEST(ActionList, NamesTheTypesOfItsItems) {
  TActionList list = ListOf({1, 2});
  EXPECT_TRUE(list.IsHomogeneous());
  list.AppendBoolean(true);
  list.AppendDouble(1);
  // With "noneUnit" the item reports the type of a plain double; with "angleUnit" it reports
  // "_UntF".
  list.AppendUnitDouble("noneUnit", 1);
  list.AppendUnitDouble("angleUnit", 1);
  list.AppendString("a");
  list.AppendData(1, "a");
  list.AppendList({});
  list.AppendEnumerated("type", "value");
  list.AppendDescriptor(TActionDescriptor("color"));
  list.Append({});
  uint32_t index = 0;
  for (const char* type : {"integer", "integer", "boolean", "_doub", "_doub", "_UntF", "_TEXT",
                           "_data", "_list", "_enum", "_Clr_", "_null"}) {
    EXPECT_STREQ(list.GetTypeAt(index++).GetName(), type);
  }
  EXPECT_FALSE(list.IsHomogeneous());
}

TEST(ActionDescriptor, ChangesOnlyTheCopyThatIsEditedAtAnyDepth) {
  TActionDescriptor original;
  original.PutList("items", ListOf({1}));
  original.PutInteger("a", 1);
  TActionDescriptor copy = original;
  copy.GetMutableValue("items")->GetList().AppendInteger(2);
  copy.PutInteger("b", 2);
  EXPECT_EQ(copy.Erase("a"), 1);

  // A key found in both takes the second argument's value, so items is {1, 2}. The original still
  // supplies a, which the copy erased, and the copy supplies b.
  const TActionDescriptor merged = TActionDescriptor::Merged(original, copy);
  EXPECT_EQ(merged.GetCount(), 3u);
  EXPECT_EQ(merged.GetList("items"), ListOf({1, 2}));
  EXPECT_EQ(original.GetList("items"), ListOf({1}));
  EXPECT_EQ(original.GetCount(), 2u);
}

TEST(ActionDescriptor, NormalisesTheKeysOfTypedAccessOnly) {
  TActionDescriptor descriptor;
  descriptor.PutInteger("opacity", 5);
  EXPECT_EQ(descriptor.GetInteger("_Opct"), 5);
  EXPECT_TRUE(descriptor.HasKey("opacity"));
  TActionValue value(1);
  // This lookup takes the key as written, while the item is stored under "_Opct". A miss also
  // empties the output, which held 1.
  EXPECT_FALSE(FindDescriptorValue(descriptor, "opacity", value));
  EXPECT_TRUE(value.IsEmpty());

  // Both names normalise to the same key, so this rename must leave the item there for the next
  // one.
  descriptor.RenameKey("opacity", "_Opct");
  descriptor.RenameKey("opacity", "name");
  EXPECT_EQ(descriptor.GetKeyAt(0), "_Nm__");
  EXPECT_THROW(descriptor.GetKeyAt(1), AssertionFailedException);
  // The null key ends the array. Starting one later skips "opacity", which the rename took away.
  const ActionKey keys[] = {"opacity", "name", {}};
  EXPECT_FALSE(descriptor.HasKeys(keys));
  EXPECT_TRUE(descriptor.HasKeys(keys + 1));

  descriptor.PutEnumerated("mode", "blendMode", "normal");
  // 2 out of 8 is stored as 25 percent, so the whole comes before the part.
  descriptor.PutPercent("scale", 8, 2);
  descriptor.PutDouble("angle", 1);
  ActionKey detail;
  EXPECT_EQ(descriptor.GetEnumerated("_Md__", &detail), "normal");
  EXPECT_EQ(detail, "blendMode");
  EXPECT_EQ(descriptor.GetValue("_Scl_"), TActionValue(25.0, "percentUnit"));
  descriptor.GetUnitDouble("angle", &detail);
  EXPECT_EQ(detail, "noneUnit");
}

TEST(ActionDescriptor, NormalisesTheClassOfANestedDescriptorOnTheWayOut) {
  TActionDescriptor outer;
  outer.PutDescriptor("inner", TActionDescriptor());
  // Receives the class as it was stored, while the returned descriptor carries the normalised one.
  ActionKey storedClass;
  EXPECT_EQ(outer.GetDescriptor("inner", &storedClass).GetClass(), "_null");
  EXPECT_EQ(storedClass, "null");
  EXPECT_EQ(outer.GetValue("inner").GetDescriptor().GetCount(), 0u);
}

TEST(ActionDescriptor, StoresPointsAndRectanglesAsNestedDescriptors) {
  TActionDescriptor descriptor;
  descriptor.PutRect16("r", {1, 2, 3, 4});
  descriptor.PutPoint16("p", {5, 6});
  const TActionValue one(1), two(2), three(3), four(4);
  // A null value pointer ends the list, so the entry after it must not be taken up.
  const TActionDescriptor edges({{&one, "_Left"},
                                 {&two, "_Top_"},
                                 {&three, "_Rght"},
                                 {&four, "_Btom"},
                                 {nullptr, "end"},
                                 {&one, "ignored"}});
  EXPECT_EQ(descriptor.GetDescriptor("r"), TActionDescriptor(edges, "_Rct1"));
  EXPECT_EQ(descriptor.GetRect16("r"), GRect(1, 2, 3, 4));
  EXPECT_EQ(descriptor.GetDescriptor("p").GetInteger("_Hrzn"), 5);
  EXPECT_EQ(descriptor.GetPoint16("p"), GPoint(5, 6));
}

TEST(ActionDescriptor, PinsOrRefusesIntegersOutOfRange) {
  TActionDescriptor descriptor;
  descriptor.PutInteger("opacity", 150);
  EXPECT_EQ(descriptor.GetIntegerInRange("opacity", 0, 100), 100);
  // When the limits are reversed the lower one wins: 150 capped at 5, then raised to 10, gives 10.
  EXPECT_EQ(descriptor.GetIntegerInRange("opacity", 10, 5), 10);
  EXPECT_EQ(descriptor.GetIntegerInRange("opacity", 150, 150, kStrictRange), 150);
  EXPECT_THAT([&] { descriptor.GetIntegerInRange("opacity", 0, 100, kStrictRange); },
              ThrowsMessage<std::out_of_range>(StrEq("opacity")));
  // A list item has no key, so the message names its position instead.
  EXPECT_THAT(
      [] {
        ListOf({0, -1}).GetIntegerAtInRange(1, 0, 100, kStrictRange);
      },
      ThrowsMessage<std::out_of_range>(StrEq("list-entry-1")));
}

TEST(ActionDescriptorIterator, VisitsEveryItemOnce) {
  TActionDescriptor original("class");
  original.PutInteger("b", 1);
  original.PutString("a", "text");
  TActionDescriptor rebuilt;
  for (TActionDescriptorIterator items(original); items.More();) {
    TActionValue value;
    ActionKey key;
    items.Next(&value, &key);
    // Checked before the item is put, since a second visit to the same key would not show in the
    // final comparison.
    EXPECT_FALSE(rebuilt.Contains(key));
    rebuilt.PutValue(value, key);
  }
  EXPECT_EQ(rebuilt, original);
}

}  // namespace
}  // namespace gvf
