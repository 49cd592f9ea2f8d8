#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"
#include "tests/support/slice_descriptors.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_tree_walker.h"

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

TEST(SliceResource, LayerLinksGoToTheFirstOwnSliceOfTheirIDAndTheLastLinkWins) {
  SliceList list;
  const GRect bounds(0, 0, 10, 10);
  for (const int32_t id : {5, 6, 5})
    list.InsertSliceAt(99, Slice(id, 0, ESliceType::kImage, bounds));
  SliceList nested = SliceList::MakeEmpty();
  nested.InsertSliceAt(0, Slice(8, 0, ESliceType::kImage, bounds));
  Slice set(9, 0, ESliceType::kSet, list.GetBounds());
  set.SetNestedList(nested);
  list.InsertSliceAt(99, set);

  // (slice, layer) pairs, the last cut short: a nested slice and an absent one are not linked.
  ByteBuilder links;
  links.U32(6);
  for (const auto& [slice, layer] : {std::pair{5, 10}, {7, 11}, {6, 12}, {8, 14}, {5, 13}}) {
    links.U32(slice).U32(layer);
  }
  links.U32(6);
  list.ReadLayerLinks(ByteSource(links.Bytes()).Stream());

  std::vector<std::pair<int32_t, int32_t>> linked;
  for (const Slice& slice : list) {
    if (slice.GetID() != 0) linked.emplace_back(slice.GetID(), slice.GetAssociatedLayer());
  }
  const int32_t none = Slice().GetAssociatedLayer();
  EXPECT_EQ(linked,
            (std::vector<std::pair<int32_t, int32_t>>{{5, 13}, {6, 12}, {5, none}, {9, none}}));
  EXPECT_TRUE(list.GetSlices()[1].IsLayerBased());
  EXPECT_EQ(list.GetSlice(8).GetAssociatedLayer(), none);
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

// Tables each holding the next, `levels` of them; the innermost has no stored list of its own.
TActionDescriptor NestedTables(int32_t levels) {
  return NestedTablesDescriptor(levels, GRect(0, 0, 10, 10));
}

// The tables that a reading keeps, from the outermost in.
int32_t TablesKept(const SliceList& read) {
  int32_t depth = 0;
  for (SliceList level = read; level.Contains(depth + 1, SliceSearch::kOwnOnly); ++depth) {
    level = level.GetSlice(depth + 1).GetNestedList();
  }
  return depth;
}

TEST(SliceResource, NestingEndsAtTheDescriptorDepthLimit) {
  // The innermost list loses the table whose own list would lie deeper than the stored form
  // holds, whether that list is stored or would be made empty; so what is read can be written.
  for (const int32_t levels : {kMaxSliceNesting, kMaxSliceNesting + 1, 300}) {
    for (const bool stored : {false, true}) {
      SliceList read;
      if (stored) {
        ImageResourceSet resources;
        StWriteImageResourceGVWithName resource(resources, ResourceID::kSlices, "Slices");
        resource.Stream().WriteInt32(kSliceFullVersion);
        NestedTables(std::min(levels, kMaxSliceNesting + 1)).Write(resource.Stream());
        resource.Commit();
        ReadSliceResource(resources, read);
      } else {
        read.ReadDescriptor(NestedTables(levels));
      }
      const std::string where = std::to_string(levels) + (stored ? " stored" : " in memory");
      EXPECT_EQ(TablesKept(read), kMaxSliceNesting) << where;
      EXPECT_EQ(read.GetNestingDepth(), kMaxSliceNesting) << where;
      EXPECT_EQ(RoundTrip(read).CountSlices(SliceCount::kAllOpened),
                read.CountSlices(SliceCount::kAllOpened))
          << where;
    }
  }
  // One more stored level is past the descriptor reader's depth, which the writer never reaches.
  ImageResourceSet resources;
  StWriteImageResourceGVWithName resource(resources, ResourceID::kSlices, "Slices");
  resource.Stream().WriteInt32(kSliceFullVersion);
  NestedTables(kMaxSliceNesting + 2).Write(resource.Stream());
  resource.Commit();
  SliceList read;
  EXPECT_THROW(ReadSliceResource(resources, read), Quellmark::BaseException);
}

std::string NestingFailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Quellmark::OperationFailedException& failure) {
    return failure.GetKey().Format().UTF8();
  }
  return "none";
}

TEST(SliceResource, EditingAndWritingRefuseWhatTheReaderWouldRefuse) {
  // Each table holds the next, as deep as the stored form holds.
  SliceList list;
  list.SetBounds({0, 0, 400, 400});
  int32_t owner = 0;
  std::vector<int32_t> tables;
  for (int32_t depth = 0; depth < kMaxSliceNesting; ++depth) {
    owner = list.NewUserSliceIn(owner, ESliceType::kTable, {depth, depth, 400 - depth, 400 - depth})
                .GetID();
    tables.push_back(owner);
  }
  ASSERT_EQ(list.GetNestingDepth(), kMaxSliceNesting);
  ASSERT_EQ(kMaxSliceNesting, 84);
  const SliceList read = RoundTrip(list);
  EXPECT_EQ(read.GetNestingDepth(), kMaxSliceNesting);
  EXPECT_EQ(read.CountSlices(SliceCount::kAllOpened), list.CountSlices(SliceCount::kAllOpened));

  const int32_t outer = list.NewUserSlice(ESliceType::kTable, {300, 300, 350, 350}).GetID();
  const int32_t deepest =
      list.NewUserSliceIn(owner, ESliceType::kImage, {200, 200, 210, 210}).GetID();
  Slice madeTable = list.GetSlice(deepest);
  madeTable.SetType(ESliceType::kSet);
  Slice innerTable(NewSliceID(), 0, ESliceType::kTable, {200, 200, 201, 201});
  innerTable.SetOrigin(ESliceOrigin::kUserGenerated);
  const std::string refused =
      "Tables and sets of slices cannot be nested more than 84 levels deep.";
  const struct {
    const char* what;
    std::function<void(SliceList&)> edit;
  } edits[] = {
      {"new table inside the deepest",
       [&](SliceList& l) {
         l.NewUserSliceIn(owner, ESliceType::kTable, {200, 200, 201, 201});
       }},
      {"deepest slice made a set", [&](SliceList& l) { l.UpdateSlice(madeTable); }},
      {"table inserted beside the deepest",
       [&](SliceList& l) { l.InsertSlice(innerTable, deepest, true); }},
      {"table moved beside the deepest", [&](SliceList& l) { l.MoveSliceAfter(outer, deepest); }},
      {"deep table pasted into its own list",
       [&](SliceList& l) {
         const Slice top = l.GetSlice(tables.front());
         SliceList holder = l.GetNestedListOf(top.GetID());
         holder.PasteSlice(top, top.GetBounds());
         l.SetNestedListOf(top.GetID(), holder);
       }},
  };
  for (const auto& edit : edits) {
    SliceList edited = list;
    EXPECT_EQ(NestingFailureOf([&] { edit.edit(edited); }), refused) << edit.what;
    EXPECT_TRUE(edited.IsSameRecord(list)) << edit.what;
  }

  // A list made deeper by hand is not written, and the set keeps what it held.
  Slice wrapper(NewSliceID(), 0, ESliceType::kTable, list.GetBounds());
  wrapper.SetNestedList(list);
  SliceList tooDeep;
  tooDeep.SetBounds(list.GetBounds());
  tooDeep.InsertSliceAt(0, wrapper);
  ASSERT_EQ(tooDeep.GetNestingDepth(), kMaxSliceNesting + 1);
  ImageResourceSet resources;
  resources.AddPluginResource(FourCC("mslc"), ImageResourceData(std::vector<uint8_t>{0, 0, 0, 8}));
  EXPECT_EQ(NestingFailureOf([&] { WriteSliceResource(resources, tooDeep); }), refused);
  EXPECT_TRUE(resources.HasPluginResource(FourCC("mslc"), 1));
  EXPECT_FALSE(resources.HasResource(ResourceID::kSlices));
}

TEST(SliceResource, NestedListsKeepOnlyTheSlicesWithinTheirOwners) {
  // A set whose stored list reaches further than the set: the member outside the set's bounds
  // would be written and then dropped by the next reading, so the first drops it already.
  TActionDescriptor member;
  member.PutInteger("sliceID", 3);
  member.PutEnumerated("origin", "ESliceOrigin", "userGenerated");
  member.PutRect16("bounds", GRect(110, 10, 140, 40));
  TActionDescriptor members;
  members.PutRect16("bounds", GRect(100, 0, 150, 50));
  members.PutInteger("listID", 2);
  TActionList memberList;
  memberList.AppendDescriptor(member);
  members.PutList("slices", memberList);

  TActionDescriptor set;
  set.PutInteger("sliceID", 2);
  set.PutEnumerated("origin", "ESliceOrigin", "userGenerated");
  set.PutEnumerated("type", "ESliceType", "set");
  set.PutRect16("bounds", GRect(100, 0, 150, 3));
  for (const bool inside : {true, false}) {
    TActionDescriptor owner = set;
    TActionDescriptor list;
    list.PutRect16("bounds", GRect(0, 0, 200, 100));
    TActionList nestedLists;
    if (inside) {
      owner.PutDescriptor("nestedSlices", members);
    } else {
      nestedLists.AppendDescriptor(members);
      list.PutList("nestedSliceLists", nestedLists);
    }
    TActionList slices;
    slices.AppendDescriptor(owner);
    list.PutList("slices", slices);

    SliceList read;
    read.ReadDescriptor(list);
    const SliceList held = read.GetNestedListOf(2);
    EXPECT_EQ(held.GetBounds(), GRect(100, 0, 150, 3)) << inside;
    EXPECT_FALSE(held.Contains(3, SliceSearch::kOwnOnly)) << inside;
    EXPECT_EQ(RoundTrip(read).CountSlices(SliceCount::kAllOpened),
              read.CountSlices(SliceCount::kAllOpened))
        << inside;
  }
}

// The IDs of the slices in a list descriptor and the lists within it that were not made
// automatically in `list`.
void StoredOwnIDs(const TActionDescriptor& stored, const SliceList& list, std::set<int32_t>& ids) {
  const TActionList slices = stored.GetList("slices");
  for (uint32_t index = 0; index < slices.GetCount(); ++index) {
    const TActionDescriptor slice = slices.GetDescriptorAt(index);
    const int32_t id = slice.GetInteger("sliceID");
    if (!list.GetSlice(id).IsAutomatic()) ids.insert(id);
    if (slice.HasKey("nestedSlices")) StoredOwnIDs(slice.GetDescriptor("nestedSlices"), list, ids);
  }
}

std::set<int32_t> OwnIDs(const SliceList& list) {
  std::set<int32_t> ids;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kEverySlice,
                     [&](const Slice& slice) {
                       if (!slice.IsAutomatic()) ids.insert(slice.GetID());
                     });
  return ids;
}

TEST(SliceResource, ASliceThatAnEditLeavesOutsideItsListIsNotWritten) {
  // Edits that would leave a slice wholly outside the list that holds it: a reading drops such a
  // slice, so the edit lets it go and the writer would leave it out too.
  const struct {
    const char* what;
    ESliceType owner;
    bool shrinkOwner;
  } cases[] = {
      {"table shrunk away from its member", ESliceType::kTable, true},
      {"set shrunk away from its member", ESliceType::kSet, true},
      {"canvas cut away from a slice", ESliceType::kImage, false},
  };
  for (const auto& c : cases) {
    SliceList list;
    list.SetBounds(kCanvas);
    const Slice owner =
        list.NewUserSlice(c.owner, c.shrinkOwner ? GRect{20, 20, 80, 80} : GRect{10, 10, 40, 40});
    const int32_t inner =
        owner.IsTableOrSet()
            ? list.NewUserSliceIn(owner.GetID(), ESliceType::kImage, {30, 30, 40, 40}).GetID()
            : owner.GetID();
    const Slice kept = list.NewUserSlice(ESliceType::kImage, {60, 60, 90, 90});
    if (c.shrinkOwner) {
      Slice shrunk = list.GetSlice(owner.GetID());
      shrunk.SetBounds({50, 50, 80, 80});
      list.UpdateSlice(shrunk);
    } else {
      list.SetBounds({50, 50, 100, 100});
    }
    std::set<int32_t> written;
    StoredOwnIDs(list.MakeDescriptor(kSliceFullVersion), list, written);
    const SliceList read = RoundTrip(list);
    EXPECT_EQ(written, OwnIDs(read)) << c.what;
    EXPECT_FALSE(read.Contains(inner)) << c.what;
    EXPECT_TRUE(read.Contains(kept.GetID())) << c.what;
    // The edit itself lets the slice go, so the list in memory is the one that reads back.
    EXPECT_EQ(OwnIDs(list), OwnIDs(read)) << c.what;
    EXPECT_EQ(OwnIDs(RoundTrip(read)), OwnIDs(read)) << c.what;
    if (c.shrinkOwner) continue;
    // A plain list is stored in the binary records too, which leave the slice out as well.
    ImageResourceSet resources;
    WriteSliceResource(resources, list);
    StReadImageResource reader(resources.GetResource(ResourceID::kSlices));
    ASSERT_EQ(reader.Stream().ReadInt32(), kSliceBinaryVersion);
    SliceList binary;
    binary.ReadBinary(reader.Stream(), kSliceBinaryVersion);
    EXPECT_FALSE(binary.Contains(inner));
    EXPECT_TRUE(binary.Contains(kept.GetID()));
  }
}

// A random list descriptor, `levels` deep at most, whose slices may lie outside their lists, be
// automatic, hidden, empty or the default slice, and whose nested lists may store other bounds
// and list IDs than their owners give them. Only the top-level list holds slices of ID 0 and
// stores the list ID 0, which made a nested list, updated by itself, look like a top-level one.
TActionDescriptor RandomListDescriptor(Random& random, int32_t levels, int32_t& nextID,
                                       bool top = true) {
  using Words = const char* [2];
  static constexpr const char* kMethods[] = {"favorNeither", "favorRowspan", "favorColspan"};
  static constexpr const char* kOrigins[] = {"autoGenerated", "userGenerated", "userGenerated"};
  static constexpr Words kOwners = {"table", "set"};
  static constexpr Words kPlain = {"image", "noImage"};
  const auto rect = [&] {
    const int32_t left = random.Int(-20, 100);
    const int32_t top = random.Int(-20, 100);
    return GRect(left, top, left + random.Int(0, 60), top + random.Int(0, 60));
  };
  TActionDescriptor list;
  list.PutRect16("bounds", random.OneIn(8) ? GRect() : rect());
  if (!top || random.OneIn(3)) list.PutInteger("listID", top ? 0 : random.Int(1, 5000));
  if (random.OneIn(3)) {
    list.PutEnumerated("autoSliceMethod", "EAutoSliceMethod", random.Pick(kMethods));
  }
  TActionList slices;
  for (int32_t count = random.Int(0, 4); count > 0; --count) {
    TActionDescriptor slice;
    const bool nests = levels > 0 && random.OneIn(2);
    slice.PutInteger("sliceID", top && !nests && random.OneIn(10) ? 0 : nextID++);
    slice.PutInteger("groupID", random.Int(0, 3));
    slice.PutEnumerated("origin", "ESliceOrigin", random.Pick(kOrigins));
    slice.PutEnumerated("type", "ESliceType", random.Pick(nests ? kOwners : kPlain));
    slice.PutRect16("bounds", rect());
    slice.PutBoolean("visible", !random.OneIn(5));
    if (nests && !random.OneIn(5)) {
      slice.PutDescriptor("nestedSlices", RandomListDescriptor(random, levels - 1, nextID, false));
    }
    slices.AppendDescriptor(slice);
  }
  list.PutList("slices", slices);
  return list;
}

// The reading in which every level is brought up to date as it is read: each slice is read with
// its nested list, which was read and brought up to date by itself with its owner's bounds, and
// the level is brought up to date once it holds them.
SliceList ReadUpdatingEachLevel(const TActionDescriptor& stored,
                                const GRect* ownerBounds = nullptr) {
  TActionDescriptor fields = stored;
  if (!fields.HasKey("baseName")) fields.PutString("baseName", UnicodeString("User"));
  if (ownerBounds) fields.PutRect16("bounds", *ownerBounds);
  SliceList read = SliceList::MakeEmpty();
  read.ReadFields(fields);
  const TActionList items = stored.GetList("slices");
  int32_t kept = 0;
  for (uint32_t index = 0; index < items.GetCount(); ++index) {
    TActionDescriptor item = items.GetDescriptorAt(index);
    std::optional<TActionDescriptor> nested;
    if (item.HasKey("nestedSlices")) {
      nested = item.GetDescriptor("nestedSlices");
      item.EraseKey("nestedSlices");
    }
    Slice slice(item);
    if (nested && slice.IsTableOrSet()) {
      slice.SetNestedList(ReadUpdatingEachLevel(*nested, &slice.GetBounds()));
    }
    const GRect& bounds = slice.GetBounds();
    const GRect& listBounds = read.GetBounds();
    if (bounds.IsEmpty() || listBounds.IsEmpty() || RectsOverlap(bounds, listBounds)) {
      read.InsertSliceAt(kept++, slice);
    }
  }
  read.EnsureDefaultSlice();
  read.Update();
  return read;
}

// A list's stored form with the random IDs of its automatic slices, at every level, made equal.
TActionDescriptor StoredWithoutAutoIDs(const TActionDescriptor& stored) {
  TActionDescriptor list = stored;
  TActionList slices = list.GetList("slices");
  for (uint32_t index = 0; index < slices.GetCount(); ++index) {
    TActionDescriptor slice = slices.GetDescriptorAt(index);
    if (slice.GetEnumerated("origin") == ActionKey("autoGenerated")) slice.PutInteger("sliceID", 0);
    if (slice.HasKey("nestedSlices")) {
      slice.PutDescriptor("nestedSlices",
                          StoredWithoutAutoIDs(slice.GetDescriptor("nestedSlices")));
    }
    slices.SetValueAt(TActionValue(slice), index);
  }
  list.PutList("slices", slices);
  return list;
}

// A slice by its ID, or an automatic one by its bounds alone, since its ID is random.
std::string NameOf(const Slice& slice) {
  const GRect& r = slice.GetBounds();
  return (slice.IsAutomatic() ? std::string("auto") : std::to_string(slice.GetID())) + "@" +
         std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// The groups of a list and of every list within it, and the layout of the outermost.
void AddLevelsDerived(const SliceList& list, const std::string& where,
                      std::vector<std::string>& derived) {
  for (const auto& [group, members] : list.GetGroups()) {
    std::multiset<std::string> names;
    for (const int32_t id : members) {
      const Slice* slice = list.FindSlice(id);
      names.insert(slice && !slice->IsAutomatic() ? std::to_string(id) : "auto");
    }
    for (const std::string& member : names) {
      derived.push_back(where + " group " + std::to_string(group) + " " + member);
    }
  }
  // A list with empty bounds keeps the layout that it was made with, which the model lacks.
  // Nested lists keep theirs, as nothing reads them.
  if (where.empty() && !list.GetBounds().IsEmpty()) {
    for (const Slice& piece : list.GetFlatLayout()) {
      derived.push_back(where + " piece " + NameOf(piece) + " #" +
                        std::to_string(piece.GetNumber()));
    }
  }
  for (const Slice& slice : list) {
    if (slice.HasNestedList()) {
      AddLevelsDerived(slice.GetNestedList(), where + "/" + std::to_string(slice.GetID()), derived);
    }
  }
}

// What a reading derives: the numbers and base names of the slices and the table numbers of the
// lists of shown tables, in walk order, the groups of every list and the top-level layout. A
// hidden table keeps the number that the last numbering in which it was shown gave it.
std::vector<std::string> Derived(const SliceList& list) {
  std::vector<std::string> derived;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kEverySlice,
                     [&](const Slice& slice) {
                       std::string line = NameOf(slice) + " #" + std::to_string(slice.GetNumber()) +
                                          " " + slice.GetBaseName().UTF8();
                       if (slice.HasNestedList() && list.IsEffectivelyVisible(slice.GetID())) {
                         line += " table " + std::to_string(slice.GetNestedList().GetTableNumber());
                       }
                       derived.push_back(line);
                     });
  AddLevelsDerived(list, "", derived);
  return derived;
}

// A list descriptor of one slice, which holds the given list when it is a table or set.
TActionDescriptor OneSliceList(const GRect& bounds, int32_t id, const char* origin,
                               const char* type, const TActionDescriptor* nested) {
  TActionDescriptor slice;
  slice.PutInteger("sliceID", id);
  slice.PutEnumerated("origin", "ESliceOrigin", origin);
  slice.PutEnumerated("type", "ESliceType", type);
  slice.PutRect16("bounds", bounds);
  if (nested) slice.PutDescriptor("nestedSlices", *nested);
  TActionList slices;
  slices.AppendDescriptor(slice);
  TActionDescriptor list;
  list.PutRect16("bounds", bounds);
  list.PutInteger("listID", id + 100);
  list.PutList("slices", slices);
  return list;
}

TEST(SliceResource, ReadingUpdatesOnceAsEachLevelWouldHave) {
  // A stored automatic set within a user set: its member is gone before the top-level list, read
  // after the lists within it, makes its automatic slices.
  const TActionDescriptor inner =
      OneSliceList({20, 20, 60, 60}, 3, "userGenerated", "image", nullptr);
  const TActionDescriptor automatic = OneSliceList(kCanvas, 2, "autoGenerated", "set", &inner);
  TActionDescriptor outer = OneSliceList(kCanvas, 1, "userGenerated", "set", &automatic);
  TActionList beside = outer.GetList("slices");
  beside.AppendDescriptor(OneSliceList({70, 70, 90, 90}, 4, "userGenerated", "image", nullptr)
                              .GetList("slices")
                              .GetDescriptorAt(0));
  outer.PutList("slices", beside);
  // Runs by column, which the cut lines of the member would divide.
  outer.PutEnumerated("autoSliceMethod", "EAutoSliceMethod", "favorRowspan");
  Random random(7);
  for (int32_t trial = -1; trial < 2000; ++trial) {
    int32_t nextID = 1;
    const TActionDescriptor stored = trial < 0 ? outer : RandomListDescriptor(random, 4, nextID);
    SliceList once;
    once.ReadDescriptor(stored);
    const SliceList eachLevel = ReadUpdatingEachLevel(stored);
    ASSERT_EQ(StoredWithoutAutoIDs(once.MakeDescriptor(kSliceNestedVersion)),
              StoredWithoutAutoIDs(eachLevel.MakeDescriptor(kSliceNestedVersion)))
        << "trial " << trial;
    ASSERT_EQ(Derived(once), Derived(eachLevel)) << "trial " << trial;
  }

  // A nested list stored without its list ID whose one slice is a user slice of ID 0 looked, to
  // the update of its level alone, like a top-level list with only its default slice, which that
  // update stretched over the list. Read as a whole, the slice keeps its bounds.
  TActionDescriptor nested = OneSliceList({10, 10, 20, 20}, 0, "userGenerated", "image", nullptr);
  nested.EraseKey("listID");
  const TActionDescriptor list = OneSliceList({0, 0, 50, 50}, 1, "userGenerated", "set", &nested);
  SliceList read;
  read.ReadDescriptor(list);
  EXPECT_EQ(read.GetNestedListOf(1).GetSlice(0, SliceSearch::kOwnOnly).GetBounds(),
            GRect(10, 10, 20, 20));
  EXPECT_EQ(
      ReadUpdatingEachLevel(list).GetNestedListOf(1).GetSlice(0, SliceSearch::kOwnOnly).GetBounds(),
      GRect(0, 0, 50, 50));
}

// A canvas made smaller, as by a crop, keeps the slices that reach onto it, and the list then
// reads back from its resource as it stands.
TEST(SliceResource, SmallerBoundsKeepWhatTheResourceGivesBack) {
  const struct {
    GRect bounds;
    bool kept;
  } kCases[] = {
      {{10, 10, 40, 30}, true},       // inside
      {{90, 90, 130, 130}, true},     // across the new edge
      {{120, 120, 150, 150}, false},  // wholly outside
      {{100, 0, 120, 10}, false},     // touching the new edge from outside
  };
  SliceList list;
  list.SetBounds({0, 0, 200, 200});
  std::vector<int32_t> ids;
  for (const auto& c : kCases)
    ids.push_back(list.NewUserSlice(ESliceType::kImage, c.bounds).GetID());
  list.SetBounds(kCanvas);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(list.Contains(ids[i], SliceSearch::kOwnOnly), kCases[i].kept) << kCases[i].bounds;
  }
  EXPECT_EQ(list.GetSlice(kDefaultSliceID).GetBounds(), kCanvas);
  EXPECT_TRUE(RoundTrip(list).IsEqual(list, true));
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
