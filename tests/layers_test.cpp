// The layer list, the comps, and the composite that is computed for the user's choice.

#include <gmock/gmock.h>

#include "host/runtime/streams.h"
#include "tests/support/crowded_keys.h"
#include "tests/support/layered_file.h"
#include "tests/support/placing.h"

namespace gvf {
namespace {

using namespace fixture;
using testing::ElementsAre;
using testing::FieldsAre;
using Layers = PlacingTest;

Bytes Tag(const host::Placing& placing, ImageTag tag) {
  return host::TagBytes(placing.GetAttributes(), tag);
}

TEST_F(Layers, AreListedFromTheTopWithTheirParentsAndFlags) {
  LayeredFile file;
  file.AddLayer("Invert").AddBlock("nvrt", {});
  const Descriptor effects = Descriptor().Object("_DrSh", Descriptor().Boolean("_enab", true));
  file.layers[2].AddBlock("lfx2", ByteBuilder().U32(0).Append(effects.Build()).Bytes());
  host::Placing& placing = Open(file);
  placing.FetchLayers();

  std::vector<LayerListEntry> entries;
  for (int32_t i = 0; i < placing.GetLayers().GetEntryCount(); ++i) {
    entries.push_back(placing.GetLayers().GetEntry(i));
  }
  // The second field is the layer's number in the file, as SetLayerVisible takes it, while the
  // fourth is the parent's position in this list. Blue shows the difference: its parent is 2
  // because Group is the third entry, though layer number 2 is Blue itself. Numbers 1 and 3 have
  // no entry here.
  EXPECT_THAT(entries, ElementsAre(FieldsAre(QVString(u"Invert"), 6, true, -1, 2),
                                   FieldsAre(QVString(u"Grün"), 5, false, -1, 0),
                                   FieldsAre(QVString(u"Group"), 4, true, -1, 0x400),
                                   FieldsAre(QVString(u"Blue"), 2, true, 2, 4),
                                   FieldsAre(QVString(u"Red"), 0, true, -1, 0)));
}

TEST_F(Layers, OfAFlatFileAreAPresentButEmptyList) {
  File bitmap(kBitmap, 8, 1, 1);
  bitmap.merged = {{0}};
  for (const File& file : {NoiseFile(kRGB, 4, 4, 3), bitmap}) {
    host::Placing& placing = Open(file);
    placing.FetchLayers();
    EXPECT_TRUE(placing.GetLayers().IsPresent());
    EXPECT_EQ(placing.GetLayers().GetEntryCount(), 0);

    const auto comps = CreateObject<IGVFLayerCompInfo>(kLayerListClass);
    // Starting from 3 shows that GetLayerComps itself sets the -1 expected below, which a fresh
    // object might hold already.
    comps->SetLastAppliedComp(3);
    EXPECT_TRUE(placing.GetReadFormat().GetLayerComps(comps.Get()));
    EXPECT_EQ(comps->GetCompCount(), 0);
    EXPECT_EQ(comps->GetLastAppliedComp(), -1);
  }
}

TEST_F(Layers, ListingCompsLeavesTheDocumentAndTheListAsTheyWere) {
  LayeredFile file;
  // With nothing but 255 stored, the picture expected at the end has to be computed from the
  // layers, so a visibility left over from listing a comp would show in it.
  file.merged.assign(3, Plane(file.merged[0].size(), 255));  // A placeholder.
  host::Placing& placing = Open(file);
  placing.FetchLayers();

  const IGVFLayerCompInfo& comps = placing.GetComps();
  ASSERT_EQ(comps.GetCompCount(), 2);
  EXPECT_EQ(comps.GetLastAppliedComp(), LayeredFile::kPlainComp);
  EXPECT_EQ(comps.GetCompNameByID(LayeredFile::kGreenComp), QVString(u"Spring"));
  // Each pair is a layer number and whether the comp shows it, from the top down. The first comp
  // agrees with the file, where 5 (Grün) is hidden. The second shows 5 and hides 2 (Blue).
  EXPECT_EQ(comps.GetCompVisibility(0), (CompVisibility{{5, 0}, {4, 1}, {2, 1}, {0, 1}}));
  EXPECT_EQ(comps.GetCompVisibility(1), (CompVisibility{{5, 1}, {4, 1}, {2, 0}, {0, 1}}));

  EXPECT_FALSE(InterfacePtr<ILayerList>(&placing.GetReadFormat())->IsLayerVisible(5));
  EXPECT_EQ(InterfacePtr<IGVFLayerCompInfo>(&placing.GetReadFormat())->GetCompCount(), 2);
  EXPECT_EQ(placing.ReadPlanes(), LayeredFile::Picture(true, false));
}

TEST_F(Layers, ListingACompThatAltersTheBackgroundLeavesItTheBackground) {
  File file = NoiseFile(kRGB, 4, 4, 3);
  Layer& paper = file.AddLayer("Paper", {0, 0, 4, 4}, file.merged).AddBlock("lyid", Word(5));
  Descriptor state = StateIn({7}).Object("_Ofst", Offset(2, 1));
  state.Object("imageMask", Descriptor().Boolean("_enab", false));
  paper.blocks.push_back(CompStatesBlock(CompStates(5, {state})));
  file.resources.push_back(CompsResource({{7}}));
  host::Placing& placing = Open(file);
  placing.FetchLayers();
  const QVString name = placing.GetLayers().GetEntry(0).name;

  placing.FetchLayers();
  EXPECT_EQ(placing.GetLayers().GetEntry(0).name.GetUTF8(), name.GetUTF8());
}

TEST_F(Layers, TheUsersChoiceDecidesTheComposite) {
  const LayeredFile file;
  // Picture's arguments say whether Blue and Grün are shown. With no choice, or the comp that was
  // last applied, the stored planes are expected. Setting a layer's visibility asks for the
  // computed picture, even for layer 0, which is shown already. Hiding group 4 takes Blue with it,
  // hence Picture(false, false).
  const struct {
    void (*choose)(host::Placing&);
    std::vector<Plane> planes;
  } kCases[] = {
      {[](host::Placing&) {}, file.merged},
      {[](host::Placing& p) { p.ChooseComp(LayeredFile::kPlainComp); }, file.merged},
      {[](host::Placing& p) { p.ChooseComp(LayeredFile::kGreenComp); }, file.Picture(false, true)},
      {[](host::Placing& p) { p.SetLayerVisible(0, true); }, file.Picture(true, false)},
      {[](host::Placing& p) { p.SetLayerVisible(5, true); }, file.Picture(true, true)},
      {[](host::Placing& p) { p.SetLayerVisible(4, false); }, file.Picture(false, false)},
  };
  for (const auto& expected : kCases) {
    SCOPED_TRACE(&expected - kCases);
    host::Placing& placing = Open(file);
    placing.FetchLayers();
    expected.choose(placing);
    placing.Open();
    for (const int32_t bandRows : {1, 7, 128, 1000}) {
      EXPECT_EQ(placing.ReadPlanes(bandRows), expected.planes);
    }
  }
}

TEST_F(Layers, AComputedTransparencyComesBeforeTheStoredChannels) {
  LayeredFile file;
  file.merged.push_back(Plane(file.merged[0].size(), 30));
  DescribeChannels(file, {{"Gold", ExtraChannel::kSpot}});
  host::Placing& placing = Open(file);
  placing.FetchLayers();
  placing.SetLayerVisible(2, false);
  const host::ImageDescription& image = placing.Open();

  EXPECT_THAT(image.extraPlanes, ElementsAre(FieldsAre(QVString("Transparency"), ExtraPlaneKind{4}),
                                             FieldsAre(QVString("Gold"), ExtraPlaneKind{3})));
  EXPECT_EQ(Tag(placing, ImageTag{137}), Bytes{0});
  EXPECT_EQ(Tag(placing, ImageTag{129}), Bytes{0});
  // Only shown layers are named, from the top, each closed by a zero byte. Grün is hidden in the
  // file and Blue was hidden above, which leaves two.
  EXPECT_EQ(Tag(placing, ImageTag{132}),
            ByteBuilder().Text("Group").U8(0).Text("Red").U8(0).Bytes());

  // Picture ends with the transparency, so Gold is added behind it. Its samples come out inverted:
  // the stored 30 becomes 255 - 30 = 225.
  std::vector<Plane> expected = LayeredFile::Picture(false, false);
  expected.emplace_back(expected[0].size(), 225);
  EXPECT_EQ(placing.ReadPlanes(), expected);
  Bytes buffer(1);
  // Three colours, the transparency and Gold are planes 0 to 4, so plane 5 is the first that does
  // not exist, and reading it must fail.
  EXPECT_FALSE(placing.GetReadFormat().ReadBand({buffer.data(), 0, 0, 1, 1, 1, 5}));
}

TEST_F(Layers, ACancelAtAnyStepOfAComputedPlacingCanBeRetried) {
  host::Placing& placing = Open(LayeredFile());
  placing.FetchLayers();
  placing.ChooseComp(LayeredFile::kGreenComp);
  // Each round cancels one question later, until the read asks too few questions to be cancelled
  // and succeeds.
  for (int steps = 0;; ++steps) {
    placing.Open();
    // Answers yes just once. With steps at 2 the answers are no, no, yes, and then no, as left has
    // gone below zero. The retry and the next round's Open can therefore run under the same query
    // without being cancelled again.
    TheHost().SetCancelQuery([left = steps]() mutable { return left-- == 0; });
    const HostErrorCode code = HostErrorOf([&] { placing.ReadPlanes(); }).GetCode();
    if (code == kHostSuccess) break;
    ASSERT_EQ(code, 2) << steps;
    ASSERT_EQ(placing.ReadPlanes(), LayeredFile::Picture(false, true)) << steps;
  }
}

TEST_F(Layers, ACancelIsNoticedWithinOneBand) {
  File file = NoiseFile(kRGB, 4, 4, 3);
  // Declares the stored composite not to be a real one, so that reading has to blend the 500
  // layers although no choice was made.
  file.resources.push_back(VersionResource(/*hasRealMergedData=*/false));
  for (int i = 0; i < 500; ++i) file.AddLayer("Layer", {0, 0, 4, 4}, file.merged);
  host::Placing& placing = Open(file);
  const std::vector<Plane> picture = placing.ReadPlanes();

  placing.Open();
  placing.FetchLayers();
  // The first question comes before the band is begun.
  TheHost().SetCancelQuery([asked = 0]() mutable { return ++asked == 2; });
  Bytes band(16);
  // The band is the whole 4 by 4 plane of 16 bytes, so the second question can only come from work
  // within it. Were the host asked only between bands, this call would succeed.
  EXPECT_FALSE(placing.GetReadFormat().ReadBand({band.data(), 0, 0, 4, 4, 4, 0}));
  EXPECT_EQ(TheHost().GetErrorCode(), kHostUserCancelled);
  EXPECT_EQ(placing.ReadPlanes(), picture);
}

TEST_F(Layers, ThousandsInThousandsOfCompsAreNotListed) {
  constexpr int32_t kCount = 4000;
  File file = NoiseFile(kRGB, 4, 4, 3);
  std::vector<Comp> comps;
  for (int32_t id = 1; id <= kCount; ++id) {
    file.AddLayer("Layer");
    comps.push_back({id, u"Comp", 1});
  }
  file.resources.push_back(CompsResource(comps));
  host::Placing& placing = Open(file);
  // 4000 layers in 4000 comps would make 16 million visibilities. The listing is refused, but the
  // same placing must still deliver the stored composite.
  EXPECT_THROW(placing.FetchLayers(), host::HostError);
  EXPECT_EQ(placing.ReadPlanes(), file.merged);
}

TEST_F(Layers, PhotoFiltersShareTheirTransforms) {
  File file = NoiseFile(kRGB, 4, 4, 3);
  file.AddLayer("Picture", {0, 0, 4, 4}, file.merged);
  const Bytes filter = ByteBuilder().U16(3).U32(20000).U32(9000).U32(3000).U32(40).U16(0).Bytes();
  for (int32_t i = 0; i < 50; ++i) file.AddLayer("Filter").AddBlock("phfl", filter);
  host::Placing& placing = Open(file);
  placing.FetchLayers();
  placing.SetLayerVisible(0, true);
  placing.Open();
  EXPECT_NE(placing.ReadPlanes().front(), file.merged.front());
  // Counted while the placing is still open. One transform for each of the 50 equal filters would
  // be far over the limit.
  EXPECT_LT(host::CountLiveEngineObjects(), 10u);
}

TEST_F(Layers, DamagedOnesFailTheListButNotTheStoredComposite) {
  LayeredFile file;
  file.layers[0].bounds.right = INT32_MAX;
  host::Placing& placing = Open(file);
  EXPECT_NE(HostErrorOf([&] { placing.FetchLayers(); }).GetCode(), kHostSuccess);
  EXPECT_EQ(placing.ReadPlanes(), file.merged);
}

class CompInfo : public PlacingTest {
 protected:
  static InterfacePtr<IGVFLayerCompInfo> NewInfo() {
    return CreateObject<IGVFLayerCompInfo>(kLayerListClass);
  }
  // Serves both directions: the stream decides whether the info is saved, as to a
  // MemoryWriteStream, or loaded, as from a pointer stream.
  bool ReadWrite(IGVFLayerCompInfo& info, IQVStream& stream) {
    return TheHost().ReadWriteState(kLayerListClass, info, IGVFLayerCompInfo::kID, stream);
  }
};

TEST_F(CompInfo, PersistsWholeOrNotAtAll) {
  const CompVisibility first = {{0, 1}, {2, 0}, {5, 1}}, second = {{0, 0}, {2, 1}, {5, 0}};
  const auto saved = NewInfo();
  saved->SetComp(QVString(u"Één"), QVString("first"), 7, first);
  saved->SetComp(QVString("Two"), QVString(), 9, second);
  saved->SetLastAppliedComp(7);
  saved->SetChosenComp(9);
  host::MemoryWriteStream out;
  ASSERT_TRUE(ReadWrite(*saved, out));
  const Bytes& bytes = out.GetBytes();
  // Three little-endian 32-bit numbers lead the data: the last applied comp 7, the chosen comp 9
  // and the count of 2 comps.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{7, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0}));

  const auto loaded = NewInfo();
  const int64_t dirtied = TheHost().GetDirtyCount();
  // Tries every length from nothing to the whole on the same object. Data cut short must fail and
  // leave no comps, even if the first comp could be read completely.
  for (size_t size = 0; size <= bytes.size(); ++size) {
    const auto in = StreamUtil::CreatePointerStreamRead(bytes.data(), size);
    ASSERT_EQ(ReadWrite(*loaded, *in), size == bytes.size());
    ASSERT_EQ(loaded->GetCompCount(), size == bytes.size() ? 2 : 0);
  }
  EXPECT_EQ(TheHost().GetDirtyCount(), dirtied);
  EXPECT_TRUE(loaded->IsOtherCompChosen());
  EXPECT_EQ(loaded->GetCompName(0), QVString(u"Één"));
  EXPECT_EQ(loaded->GetCompCommentByID(7), QVString("first"));
  EXPECT_EQ(loaded->GetCompVisibility(0), first);
  EXPECT_EQ(loaded->GetCompVisibilityByID(9), second);
}

TEST_F(CompInfo, SettingACompReplacesEveryCompOfItsIDAndGoesLast) {
  const auto saved = NewInfo();
  for (const int32_t id : {7, 8, 9}) saved->SetComp(QVString("A"), {}, id, {});
  host::MemoryWriteStream out;
  ASSERT_TRUE(ReadWrite(*saved, out));
  Bytes bytes = out.GetBytes();
  // The last comp ends in its ID and a visibility count of 0; it takes the first one's ID.
  ASSERT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{9, 0, 0, 0, 0, 0, 0, 0}));
  // SetComp replaces comps of the same ID, so a duplicate has to be written into the saved bytes.
  // The ID is little-endian: its lowest byte is the eighth from the end, and changing that one is
  // enough.
  bytes[bytes.size() - 8] = 7;
  const auto info = NewInfo();
  ASSERT_TRUE(ReadWrite(*info, *StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size())));
  const auto held = [&] {
    std::vector<std::pair<int32_t, QVString>> comps;
    for (int32_t index = 0; index < info->GetCompCount(); ++index) {
      comps.emplace_back(info->GetCompID(index), info->GetCompName(index));
    }
    return comps;
  };
  using Held = std::vector<std::pair<int32_t, QVString>>;
  const QVString a("A");
  EXPECT_EQ(held(), (Held{{7, a}, {8, a}, {7, a}}));
  // Each step sets an ID, with the ID as the name, and gives the list expected afterwards. Setting
  // 8 moves it from the middle to the end, and repeating that changes nothing. Setting 7 removes
  // both old ones and adds a single new one. 5 is new and goes last.
  const std::vector<std::pair<int32_t, Held>> steps = {
      {8, {{7, a}, {7, a}, {8, QVString("8")}}},
      {8, {{7, a}, {7, a}, {8, QVString("8")}}},
      {7, {{8, QVString("8")}, {7, QVString("7")}}},
      {5, {{8, QVString("8")}, {7, QVString("7")}, {5, QVString("5")}}},
  };
  for (const auto& [id, expected] : steps) {
    info->SetComp(QVString(std::to_string(id)), {}, id, {});
    EXPECT_EQ(held(), expected) << "after " << id;
  }
  info->RemoveComp(7);
  EXPECT_EQ(info->FindComp(7), -1);
  EXPECT_EQ(info->FindComp(5), 1);
  info->SetComp(QVString("7"), {}, 7, {});
  EXPECT_EQ(info->FindComp(7), 2);
}

TEST_F(CompInfo, KeepsCompsWhoseIDsAHashMapWouldKeepInOneBucket) {
  const std::vector<int32_t> ids = OneBucketIDs(3000);
  const auto info = NewInfo();
  for (const int32_t id : ids) info->SetComp(QVString("A"), {}, id, {});
  // Setting every other comp again takes it from where it was and puts it last.
  std::vector<int32_t> expected;
  for (size_t i = 1; i < ids.size(); i += 2) expected.push_back(ids[i]);
  for (size_t i = 0; i < ids.size(); i += 2) {
    info->SetComp(QVString("B"), {}, ids[i], {});
    expected.push_back(ids[i]);
  }
  info->RemoveComp(ids[1]);
  expected.erase(expected.begin());
  ASSERT_EQ(info->GetCompCount(), static_cast<int32_t>(expected.size()));
  for (int32_t index = 0; index < info->GetCompCount(); ++index) {
    ASSERT_EQ(info->GetCompID(index), expected[index]) << index;
  }
  EXPECT_EQ(info->FindComp(ids[1]), -1);
  // Of 3000 IDs, the 1500 at odd positions came first and one of them is removed, so ids[0], the
  // first set again, is at 1499.
  EXPECT_EQ(info->FindComp(ids[0]), static_cast<int32_t>(ids.size() / 2) - 1);
  EXPECT_EQ(info->GetCompNameByID(ids[3]), QVString("A"));
}

TEST_F(CompInfo, IsMarkedForSavingOnlyByChanges) {
  const auto info = NewInfo();
  info->SetLastAppliedComp(7);
  info->SetComp(QVString("Old"), {}, 7, {});
  info->SetComp(QVString("Other"), {}, 8, {});
  info->SetComp(QVString("New"), {}, 7, {});
  EXPECT_EQ(TheHost().GetDirtyCount(), 4);

  // Comp 7 is the last applied one, so choosing it marks nothing and the chosen comp reads as -1.
  // Removing an unknown ID, copying from itself and copying from null must change nothing either.
  info->SetChosenComp(7);
  info->RemoveComp(99);
  info->CopyFrom(info.Get());
  info->CopyFrom(nullptr);
  EXPECT_EQ(TheHost().GetDirtyCount(), 4);
  EXPECT_EQ(info->GetChosenComp(), -1);
  EXPECT_EQ(info->GetCompCount(), 2);
  EXPECT_EQ(info->GetCompName(1), QVString("New"));
  EXPECT_EQ(info->GetCompID(2), 0);

  info->SetChosenComp(0);
  EXPECT_FALSE(info->IsOtherCompChosen());
}

}  // namespace
}  // namespace gvf
