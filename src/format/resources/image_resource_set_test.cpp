/*
 * Exercises resource sets, the scoped resource writers and the ICC profile resource mostly through
 * the bytes they store. Input blocks are built by hand, read by SetOf, written again by SectionOf
 * and compared with blocks built in the expected order. Other tests use the lookups directly to
 * check indexing, sharing between copies and what survives a failed read.
 */
#include "format/resources/image_resource_set.h"

#include <gmock/gmock.h>

#include "format/resources/icc_resource.h"
#include "format/resources/resource_writers.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_engine.h"
#include "tests/support/failures.h"
#include "tests/support/gvf_builder.h"

namespace gvf {
namespace {

using fixture::Bytes;
using fixture::Resource;
using testing::HasSubstr;

constexpr uint32_t kKey = FourCC("keyA");
constexpr ResourceID kID{1234};

Bytes Blocks(const std::vector<Resource>& resources) {
  ByteBuilder out;
  for (const Resource& resource : resources) out.Append(resource.Build());
  return out.Bytes();
}

// Takes bare blocks, without the length that starts a written section.
ImageResourceSet SetOf(const Bytes& blocks) {
  return ImageResourceSet(blocks.size(), ByteSource(blocks).Stream(), nullptr);
}

Bytes SectionOf(const ImageResourceSet& set) {
  LProgressScope progress;
  return WrittenBytes([&](SWriteStream& stream) { set.WriteSection(stream, progress); });
}

// Plug-in data as stored in a block, with its four-character key in front.
Bytes Keyed(std::string_view key, const Bytes& data) {
  return ByteBuilder().Text(key).Append(data).Bytes();
}

ImageResourceData Data(const Bytes& bytes) { return ImageResourceData(bytes); }

TEST(ImageResourceSet, WritesWhatItReadSortedAndWithPluginBlocksRenumbered) {
  // The input is out of order on purpose. The second block 7 must replace the first, the 3-byte
  // block 4000 is too short for a key, and 4001 under "Zzzz" has the wrong signature for a plug-in
  // block, so both of those stay regular.
  const ImageResourceSet set = SetOf(Blocks({
      {4500, Keyed("keyB", {1, 2, 3}), "dropped"},
      {7, {1}, "replaced"},
      {1, {5, 5}, "ab", "Zzzz"},
      {4999, Keyed("keyA", {})},
      {7, {9, 8, 7}, "x"},
      {4000, {1, 2, 3}},
      {4001, Keyed("keyA", {4}), "", "Zzzz"},
      {0x8000, {}},
      {4000, Keyed("keyB", {6})},
  }));
  // 0x8000 leads because it is negative as a signed id. The plug-in blocks lose their names and
  // old ids: they are grouped by key, keep their file order within a key and are numbered from
  // 4000. The regular 4000 and 4001 do not hold those numbers back.
  EXPECT_EQ(SectionOf(set), fixture::WithLength(Blocks({
                                {0x8000, {}},
                                {7, {9, 8, 7}, "x"},
                                {4000, {1, 2, 3}},
                                {1, {5, 5}, "ab", "Zzzz"},
                                {4001, Keyed("keyA", {4}), "", "Zzzz"},
                                {4000, Keyed("keyA", {})},
                                {4001, Keyed("keyB", {1, 2, 3})},
                                {4002, Keyed("keyB", {6})},
                            })));
  EXPECT_EQ(SectionOf(ImageResourceSet()), Bytes());
}

TEST(ImageResourceSet, RefusesImpossibleSizesAndKeepsTheEarlierBlocks) {
  // The first size is negative when read as signed; the second is the largest positive one, and
  // fails only because the stream is shorter.
  for (const auto& [size, key] :
       {std::pair{0xFFFFFFF4u, "BadGalvorineType"}, std::pair{0x7FFFFFFFu, "BadGalvorineFile"}}) {
    const Bytes blocks = Blocks({{1234, {1}}, {.id = 2, .claimedSize = size}});
    ImageResourceSet set;
    EXPECT_THAT(
        FailureKeyOf([&] { set.ReadSection(blocks.size(), ByteSource(blocks).Stream(), nullptr); }),
        HasSubstr(key));
    // The block before the bad one was already stored when the read failed.
    EXPECT_EQ(set.GetResource(kID), Data({1}));
    EXPECT_FALSE(set.HasResource(ResourceID{2}));
  }
}

TEST(ImageResourceSet, PluginEntriesAreIndexedFromOneAndCopiesAreIndependent) {
  ImageResourceSet set;
  set.SetResource(kID, kEditorSignature, "name", Data({7}));
  set.SetPluginResource(kKey, Data({1}), 1);
  set.SetPluginResource(kKey, Data({2}), 2);
  // Two entries exist, so 3 would append, but 4 would leave a gap.
  EXPECT_THROW(set.SetPluginResource(kKey, Data({}), 4), Quellmark::AssertionFailedException);
  EXPECT_THROW(set.GetPluginResource(kKey, 0), Quellmark::AssertionFailedException);

  // From here on the copy must keep entries {1} and {2} and the named resource, whatever happens
  // to `set`.
  const ImageResourceSet copy = set;
  set.SetPluginResource(kKey, Data({3}), 2);
  set.RemovePluginResource(kKey, 1);
  // Removing the first entry moved {3} from index 2 to index 1.
  EXPECT_EQ(set.GetPluginResource(kKey, 1), Data({3}));
  set.RemovePluginResource(kKey, 1);
  set.RemoveResource(kID);
  EXPECT_EQ(SectionOf(set), Bytes());
  EXPECT_TRUE(set.GetPluginResourceOrEmpty(kKey, 1).IsEmpty());
  EXPECT_THROW(set.GetResource(kID), Quellmark::AssertionFailedException);

  std::string name;
  EXPECT_EQ(copy.GetResourceWithName(kID, kEditorSignature, name), Data({7}));
  EXPECT_EQ(name, "name");
  EXPECT_EQ(copy.GetPluginResource(kKey, 2), Data({2}));
}

TEST(ImageResourceSet, WritesNoMorePluginEntriesThanHaveIds) {
  ImageResourceSet set;
  // An entry with no data still uses up an id, and 1000 of them take exactly 4000 to 4999.
  for (int i = 0; i < 1000; ++i) set.AddPluginResource(kKey, Data({}));
  const Bytes section = SectionOf(set);
  // The first 4 bytes are the section's length, which SetOf does not expect.
  EXPECT_EQ(SetOf({section.begin() + 4, section.end()}).CountPluginResources(kKey), 1000);
  set.AddPluginResource(kKey, Data({}));
  EXPECT_THROW(SectionOf(set), Quellmark::AssertionFailedException);
}

TEST(ResourceWriters, StoreOnlyOnCommit) {
  ImageResourceSet set;
  set.AddPluginResource(kKey, Data({9}));
  // Taking the base class lets one lambda drive three kinds of writer. The value 0x0102 is stored
  // as the bytes 1, 2.
  const auto write = [](StWriteImageResourceBase&& scope) {
    scope.Stream().WriteInt16(0x0102);
    scope.Commit();
  };
  // Committing replaces the key's earlier entry {9}; it does not add a second one.
  write(StWritePluginImageResource(set, kKey));
  write(StWriteImageResource(set, FourCC("Zzzz"), ResourceID{1}));
  write(StWriteImageResourceGVWithName(set, ResourceID{2}, "two"));
  // This temporary ends without Commit, so id 3 must be missing from the section below.
  StWriteImageResourceGV(set, ResourceID{3}).Stream().WriteInt32(1);
  EXPECT_EQ(SectionOf(set),
            fixture::WithLength(Blocks(
                {{2, {1, 2}, "two"}, {1, {1, 2}, "", "Zzzz"}, {4000, Keyed("keyA", {1, 2})}})));
}

TEST(ICCResource, RoundTripsAndIsRemovedByAnEmptyProfile) {
  const StColorEngine engine;
  ImageResourceSet set;
  HKWWriteICCResource(HKWGrayProfile(), set);
  EXPECT_EQ(set.GetResource(ResourceID{1039}), Data(HKWProfileData(HKWGrayProfile())));
  EXPECT_TRUE(HKWProfilesEqual(HKWReadICCResource(set), HKWGrayProfile()));
  HKWWriteICCResource({}, set);
  EXPECT_TRUE(HKWReadICCResource(set).IsEmpty());

  // The resource is the profile whole, whatever size its header states.
  for (const int32_t difference : {-4, 4}) {
    SCOPED_TRACE(difference);
    Bytes bytes = HKWProfileData(HKWGrayProfile());
    const uint32_t stated = static_cast<uint32_t>(static_cast<int64_t>(bytes.size()) + difference);
    // Overwrites the profile's leading size field, highest byte first: i = 0 stores bits 24 to 31
    // and i = 3 stores bits 0 to 7.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(stated >> (24 - 8 * i));
    set.SetResource(ResourceID{1039}, kEditorSignature, Data(bytes));
    EXPECT_EQ(HKWProfileData(HKWReadICCResource(set)), bytes);
  }
}

}  // namespace
}  // namespace gvf
