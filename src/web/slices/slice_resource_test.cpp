#include <gtest/gtest.h>

#include <cstring>

#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "web/slices/slice_list.h"

namespace gvf {
namespace {

constexpr GRect kCanvas{0, 0, 100, 100};

int32_t StoredVersion(const ImageResourceSet& resources) {
  StReadImageResource reader(resources.GetResource(ResourceID::kSlices));
  return reader.Stream().ReadInt32();
}

SliceList RoundTrip(const SliceList& list, int32_t* version = nullptr) {
  ImageResourceSet resources;
  WriteSliceResource(resources, list);
  if (version) *version = StoredVersion(resources);
  SliceList read;
  ReadSliceResource(resources, read);
  return read;
}

SliceList ListWithOneSlice(Slice* made = nullptr) {
  SliceList list;
  list.SetBounds(kCanvas);
  Slice slice = list.NewUserSlice(ESliceType::kImage, {10, 10, 40, 30});
  slice.SetURL(UnicodeString("https://example.test/"));
  slice.SetName(UnicodeString("logo"));
  slice = list.UpdateSlice(slice);
  if (made) *made = slice;
  return list;
}

TEST(SliceResource, PlainListsAreVersion6AndOthersVersion8) {
  Slice slice;
  const SliceList plain = ListWithOneSlice(&slice);
  int32_t version = 0;
  const SliceList read = RoundTrip(plain, &version);
  EXPECT_EQ(version, 6);
  EXPECT_TRUE(read.IsEqual(plain, true));
  EXPECT_EQ(read.GetSlice(slice.GetID()).GetURL(), UnicodeString("https://example.test/"));

  struct Change {
    const char* what;
    void (*apply)(Slice&);
  };
  const Change changes[] = {
      {"hidden", [](Slice& s) { s.SetVisible(false); }},
      {"locked", [](Slice& s) { s.SetLockType(ESliceLock::kAll); }},
      {"percent", [](Slice& s) { s.SetPercentWidth(true, 50); }},
      {"table", [](Slice& s) { s.SetType(ESliceType::kTable); }},
  };
  for (const Change& change : changes) {
    SliceList list = plain;
    Slice changed = list.GetSlice(slice.GetID());
    change.apply(changed);
    list.UpdateSlice(changed);
    const SliceList back = RoundTrip(list, &version);
    EXPECT_EQ(version, 8) << change.what;
    // Nested lists compare their automatic slices by ID, and those are made afresh on reading.
    const Slice read = back.GetSlice(slice.GetID());
    if (read.IsTable()) {
      EXPECT_EQ(read.GetNestedList().GetListID(), slice.GetID());
    } else {
      EXPECT_TRUE(back.IsEqual(list, true)) << change.what;
    }
  }
}

TEST(SliceResource, UnknownKeysSurviveAndDontPreserveGoes) {
  SliceList list = ListWithOneSlice();
  TActionDescriptor descriptor = list.MakeDescriptor(8);
  descriptor.PutInteger("futureListKey", 5);
  TActionList slices = descriptor.GetList("slices");
  TActionDescriptor first = slices.GetDescriptorAt(0);
  first.PutString("futureSliceKey", UnicodeString("kept"));
  first.PutBoolean("dontPreserve", true);
  slices.SetValueAt(TActionValue(first), 0);
  descriptor.PutList("slices", slices);

  SliceList read;
  read.ReadDescriptor(descriptor);
  const SliceList back = RoundTrip(read);
  const TActionDescriptor written = back.MakeDescriptor(8);
  EXPECT_EQ(written.GetInteger("futureListKey"), 5);
  bool found = false;
  for (const TActionValue& item : written.GetList("slices")) {
    const TActionDescriptor stored = item.GetDescriptor();
    if (!stored.HasKey("futureSliceKey")) continue;
    found = true;
    EXPECT_EQ(stored.GetString("futureSliceKey"), UnicodeString("kept"));
    EXPECT_FALSE(stored.HasKey("dontPreserve"));
  }
  EXPECT_TRUE(found);
}

// A version-5 body, as an old writer made it: one user slice, one automatic slice.
std::vector<uint8_t> Version5Body() {
  std::vector<uint8_t> bytes;
  const auto int32 = [&](int32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(value >> shift));
  };
  const auto text = [&](const char* units) {
    int32(static_cast<int32_t>(std::strlen(units)));
    for (const char* unit = units; *unit; ++unit) {
      bytes.push_back(0);
      bytes.push_back(static_cast<uint8_t>(*unit));
    }
  };
  const auto record = [&](int32_t id, uint8_t user, const GRect& bounds, uint32_t background) {
    int32(id);
    int32(7);
    bytes.push_back(user);
    text(user ? "hand" : "");
    int32(1);
    for (const int32_t edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) int32(edge);
    for (int link = 0; link < 4; ++link) text("");
    bytes.push_back(0);
    text("a\nb");
    int32(2);
    int32(3);
    int32(static_cast<int32_t>(background));
  };
  int32(5);
  for (const int32_t edge : {0, 0, 100, 100}) int32(edge);  // top, left, bottom, right
  text("Old");
  int32(2);
  record(77, 1, {10, 10, 50, 50}, 0x80102030);
  record(78, 0, {50, 50, 100, 100}, 0x00FFFFFF);
  return bytes;
}

TEST(SliceResource, ReadsHandMadeVersion5AndTheOlderResources) {
  ImageResourceSet resources;
  const std::vector<uint8_t> body = Version5Body();
  resources.SetResource(ResourceID::kSlices, kEditorSignature, ImageResourceData(body));
  SliceList list;
  ReadSliceResource(resources, list);
  const Slice slice = list.GetSlice(77);
  EXPECT_TRUE(slice.IsUserSlice());
  EXPECT_EQ(slice.GetName(), UnicodeString("hand"));
  EXPECT_EQ(slice.GetBounds(), GRect(10, 10, 50, 50));
  EXPECT_TRUE(slice.GetCellTextIsHTML());
  EXPECT_EQ(slice.GetCellText(), UnicodeString("a\rb"));
  EXPECT_EQ(slice.GetBGColorType(), ESliceBGColorType::kColor);
  EXPECT_EQ(slice.GetBGColor(), NativeQuad::FromRGB(0x10, 0x20, 0x30, 0x80));
  EXPECT_EQ(list.GetBaseName(), UnicodeString("Old"));
  EXPECT_FALSE(list.Contains(78)) << "automatic slices are made afresh";

  // 'mslc' wins over 1050 and removes it; 'mslm' links slices to layers.
  ImageResourceSet both;
  both.SetResource(ResourceID::kSlices, kEditorSignature,
                   ImageResourceData(std::vector<uint8_t>{0, 0, 0, 9}));
  both.AddPluginResource(FourCC("mslc"), ImageResourceData(body));
  both.AddPluginResource(FourCC("mslm"), ImageResourceData(std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0,
                                                                                77, 0, 0, 0, 12}));
  SliceList old;
  ReadSliceResource(both, old);
  EXPECT_FALSE(both.HasResource(ResourceID::kSlices));
  EXPECT_EQ(old.GetSlice(77).GetAssociatedLayer(), 12);
  EXPECT_TRUE(old.GetSlice(77).IsLayerBased());
  WriteSliceResource(both, old);
  EXPECT_FALSE(both.HasPluginResource(FourCC("mslc"), 1));
  EXPECT_TRUE(both.HasResource(ResourceID::kSlices));
}

TEST(SliceResource, RefusesUnknownVersionsAndSurvivesBrokenData) {
  ImageResourceSet resources;
  resources.SetResource(ResourceID::kSlices, kEditorSignature,
                        ImageResourceData(std::vector<uint8_t>{0, 0, 0, 9}));
  SliceList list;
  const Slice untouched = list.NewUserSlice(ESliceType::kImage, {1, 1, 2, 2});
  EXPECT_THROW(ReadSliceResource(resources, list), Quellmark::OperationFailedException);
  EXPECT_TRUE(list.Contains(untouched.GetID()));

  // A record count far beyond the data reads as a list without slices.
  std::vector<uint8_t> body = Version5Body();
  body[4 + 16 + 4 + 6 + 0] = 0x7F;
  resources.SetResource(ResourceID::kSlices, kEditorSignature, ImageResourceData(body));
  SliceList broken;
  ReadSliceResource(resources, broken);
  EXPECT_FALSE(broken.Contains(77));
  EXPECT_TRUE(broken.Contains(kDefaultSliceID));
}

TEST(SliceResource, ASliceWithItsListsIDEndsTheClimb) {
  SliceList list;
  list.SetBounds(kCanvas);
  const Slice table = list.NewUserSlice(ESliceType::kTable, {0, 0, 50, 50});
  TActionDescriptor descriptor = list.MakeDescriptor(8);
  // Give the table's nested list a slice that carries the table's own ID.
  TActionList slices = descriptor.GetList("slices");
  for (uint32_t index = 0; index < slices.GetCount(); ++index) {
    TActionDescriptor item = slices.GetDescriptorAt(index);
    if (item.GetInteger("sliceID") != table.GetID()) continue;
    TActionDescriptor nested = item.GetDescriptor("nestedSlices");
    TActionList members = nested.GetList("slices");
    TActionDescriptor member = members.GetDescriptorAt(0);
    member.PutInteger("sliceID", table.GetID());
    member.PutEnumerated("origin", "ESliceOrigin", "userGenerated");
    members.SetValueAt(TActionValue(member), 0);
    nested.PutList("slices", members);
    item.PutDescriptor("nestedSlices", nested);
    slices.SetValueAt(TActionValue(item), index);
  }
  descriptor.PutList("slices", slices);
  SliceList read;
  read.ReadDescriptor(descriptor);
  const SliceList nested = read.GetSlice(table.GetID()).GetNestedList();
  EXPECT_TRUE(nested.IsEffectivelyVisible(table.GetID()));
  EXPECT_EQ(nested.GetEnclosingTableList(table.GetID()).GetListID(), nested.GetListID());
}

TEST(SliceResource, NestingEndsAtTheDescriptorDepthLimit) {
  // Each level a table holding the next, built from the inside out.
  constexpr int32_t kLevels = 300;
  TActionDescriptor list;
  for (int32_t level = kLevels; level >= 1; --level) {
    TActionDescriptor table;
    table.PutInteger("sliceID", level);
    table.PutEnumerated("origin", "ESliceOrigin", "userGenerated");
    table.PutEnumerated("type", "ESliceType", "table");
    table.PutRect16("bounds", GRect(0, 0, 10, 10));
    if (level < kLevels) table.PutDescriptor("nestedSlices", list);
    TActionDescriptor outer;
    outer.PutRect16("bounds", GRect(0, 0, 10, 10));
    TActionList slices;
    slices.AppendDescriptor(table);
    outer.PutList("slices", slices);
    list = outer;
  }
  SliceList read;
  read.ReadDescriptor(list);
  int32_t depth = 0;
  for (SliceList level = read; level.Contains(depth + 1, SliceSearch::kOwnOnly); ++depth) {
    level = level.GetSlice(depth + 1).GetNestedList();
  }
  // The top list and 255 nested ones: the innermost loses the table that would nest deeper.
  EXPECT_EQ(depth, kMaxDescriptorDepth - 1);
}

TEST(SliceResource, TablesSwitchedOffSurviveAsPreservedKeys) {
  SliceList list;
  list.SetBounds(kCanvas);
  const Slice table = list.NewUserSlice(ESliceType::kTable, {0, 0, 50, 50});
  Slice percent = list.NewUserSlice(ESliceType::kImage, {60, 60, 90, 90});
  percent.SetPercentWidth(true, 40);
  list.UpdateSlice(percent);
  const TActionDescriptor stored = list.MakeDescriptor(8);

  SetTablesEnabled(false);
  SliceList read;
  read.ReadDescriptor(stored);
  const Slice demoted = read.GetSlice(table.GetID());
  EXPECT_EQ(demoted.GetType(), ESliceType::kImage);
  EXPECT_TRUE(demoted.IsTableDemoted());
  EXPECT_FALSE(demoted.HasNestedList());
  EXPECT_TRUE(demoted.GetPreservedKeys().HasKey("nestedSlices"));
  EXPECT_FALSE(read.GetSlice(percent.GetID()).GetPercentWidthOn());
  const TActionDescriptor written = read.MakeDescriptor(8);
  SetTablesEnabled(true);

  SliceList again;
  again.ReadDescriptor(written);
  EXPECT_TRUE(again.GetSlice(table.GetID()).IsTable());
  EXPECT_TRUE(again.GetSlice(table.GetID()).HasNestedList());
  EXPECT_TRUE(again.GetSlice(percent.GetID()).GetPercentWidthOn());
  EXPECT_EQ(again.GetSlice(percent.GetID()).GetPercentWidthValue(), 40);
}

}  // namespace
}  // namespace gvf
