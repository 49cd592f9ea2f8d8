/*
 * Checks the document resources against exact bytes and by reading them back, on an image of three
 * layers and an initially empty resource set. Damaged or unusual input is put into the set as raw
 * bytes, past the writers, while the writers' output is compared byte for byte. Several tests run
 * in stages that build on the state left by the stage before, so their steps cannot be reordered
 * freely.
 */
#include "format/resources/document_resources.h"

#include "color/spaces/gray_color_space.h"
#include "document/animation/animation.h"
#include "editing/image_editor.h"
#include "format/comps/comps_resource.h"
#include "format/comps/layer_comps.h"
#include "format/resources/resolution_info.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/bytes/four_cc.h"
#include "platform/locale.h"
#include "tests/support/color_engine.h"
#include "tests/support/document_files.h"

namespace gvf {
namespace {

using fixture::Bytes;

// Members are constructed in the order of declaration, so the colour engine and the core library
// exist before the image and outlive it.
class DocumentResourcesTest : public testing::Test {
 protected:
  DocumentResourcesTest() {
    // Layers are added from the bottom up, so the layer at position 0 has ID 1 and the one at
    // position 2 has ID 3.
    for (LayerID id = 1; id <= 3; ++id) AddPixelLayer(image, image.GetBounds()).SetID(id);
  }

  // Bypasses the writers, so a test can store data that they would not produce.
  void Set(ResourceID id, const ByteBuilder& bytes) {
    resources.SetResource(id, kEditorSignature, ImageResourceData(bytes.Bytes()));
  }
  Bytes Get(ResourceID id) const {
    const ImageResourceData& data = resources.GetResource(id);
    return StReadImageResource(data).Stream().ReadBytes(data.GetSize());
  }

  StColorEngine engine;
  StCoreLibrary core;
  CImage image{4, 4};
  ImageResourceSet resources;
};

TEST_F(DocumentResourcesTest, LightLinksAndGuidesComeBack) {
  // Copied before the changes, so it has the same three layers but the old values; what it shows
  // later must come from the resources.
  CImage other(image);
  image.SetGlobalAngle(-30);
  image.SetGlobalAltitude(70);
  image.SetEffectsVisible(false);
  image.LinkLayers(image.GetLayer(0), image.GetLayer(2));
  GuideList guides;
  guides.AddGuide({GuideOrientation::kVertical, 2});
  WriteLightingResources(image, resources);
  WriteLayerGroupsResource(image, resources);
  WriteGuidesResource(guides, resources);
  // Numbers are stored with the high byte first, so -30 is FF FF FF E2.
  EXPECT_EQ(Get(ResourceID::kGlobalAngle), ByteBuilder().U32(-30).Bytes());
  // One 16-bit group for each layer from the bottom up: the linked layers 0 and 2 share group 1
  // and the middle one has 0.
  EXPECT_EQ(Get(ResourceID::kLayerGroups), (Bytes{0, 1, 0, 0, 0, 1}));

  ReadLightingResources(resources, other);
  ReadLayerGroupsResource(resources, other);
  EXPECT_EQ(std::pair(other.GetGlobalAngle(), other.GetGlobalAltitude()), std::pair(-30, 70));
  EXPECT_FALSE(other.AreEffectsVisible());
  EXPECT_TRUE(other.AreLayersLinked(other.GetLayer(0), other.GetLayer(2)));
  EXPECT_TRUE(ReadGuidesResource(resources) == guides);

  // Two bytes serve the first of three layers, and the read for the second runs out of data.
  Set(ResourceID::kLayerGroups, ByteBuilder().U16(1));
  try {
    ReadLayerGroupsResource(resources, other);
    // Reached only if nothing was thrown, which must fail the test.
    ADD_FAILURE();
  } catch (const Quellmark::OperationFailedException& failure) {
    EXPECT_EQ(failure.GetOperationKey().Format(), u"Could not read layer group information.");
  }
}

TEST_F(DocumentResourcesTest, TheSelectionIsAListOfSomeLayersOrElseTheTarget) {
  // The first row lists all three layers, so the target at position 1 decides and ID 2 is
  // selected. The next two have no list and a target outside 0 to 2, which becomes position 0. The
  // others drop a repeat, drop the unknown ID 9, and take a proper list as it is.
  const struct {
    std::vector<LayerID> listed;
    int16_t target;
    std::vector<LayerID> expected;
  } cases[] = {{{1, 2, 3}, 1, {2}}, {{}, -1, {1}},    {{}, 3, {1}},
               {{2, 2}, 0, {2}},    {{9, 3}, 0, {3}}, {{1, 3}, 0, {1, 3}}};
  for (const auto& row : cases) {
    ByteBuilder list;
    list.U16(row.listed.size());
    for (const LayerID id : row.listed) list.U32(id);
    Set(ResourceID::kSelectedLayers, list);
    Set(ResourceID::kTargetLayer, ByteBuilder().U16(row.target));
    ReadLayerStateResources(resources, image);
    EXPECT_EQ(Teluvar::GetImageEditor(image).GetLayerState().GetIDs(), row.expected);
  }
  // The last row left IDs 1 and 3 selected, at positions 0 and 2, hence a target of 2 below.
  // Emptying the set makes sure that the bytes come from the writer.
  resources = {};
  WriteLayerStateResources(image, resources);
  EXPECT_EQ(Get(ResourceID::kTargetLayer), (Bytes{0, 2}));
  EXPECT_EQ(Get(ResourceID::kSelectedLayers), ByteBuilder().U16(2).U32(1).U32(3).Bytes());
}

TEST_F(DocumentResourcesTest, AGrayProfileIsReplacedByItsRGBMatch) {
  CImage gray(1, 1, Teluvar::GrayColorSpace::Instance());
  const CColorProfile profile(gray.GetColorSpace()->GetDefaultProfile());
  // AdjustGrayProfile reads the profile from the set, so it has to be stored there first.
  StoreProfile(profile, gray, resources);
  AdjustGrayProfile(gray, resources);
  WriteUntaggedFlagResource(resources);
  EXPECT_TRUE(CColorProfile(gray.GetColorProfile()) ==
              CColorProfile::ForMode(ImageMode::kGray, profile));
  EXPECT_NE(Get(ResourceID::kICCProfile), profile.GetData());
  EXPECT_EQ(Get(ResourceID::kUntaggedFlag), Bytes{0});
  // The set already has a profile, so the format is not asked for one, and the answer is the size
  // of the stored resource.
  EXPECT_EQ(SyncProfileResource(resources, image, Teluvar::GalvorineFormat(resources)),
            Get(ResourceID::kICCProfile).size());
  EXPECT_FALSE(image.GetColorProfile().IsEmpty());

  // These bytes make no usable profile, so the adjustment leaves both the document and the set
  // without one and the flag turns to 1.
  Set(ResourceID::kICCProfile, ByteBuilder().Text("not a profile"));
  AdjustGrayProfile(gray, resources);
  WriteUntaggedFlagResource(resources);
  EXPECT_TRUE(gray.GetColorProfile().IsEmpty());
  EXPECT_EQ(Get(ResourceID::kUntaggedFlag), Bytes{1});
}

TEST_F(DocumentResourcesTest, CompsSurviveAFileWithTheDocumentsOwnState) {
  Teluvar::Animation& animation = GetAnimation(image);
  // Hidden just for the capture and shown again after it, so the comp and the document's own state
  // differ in this one layer.
  image.SetLayerVisible(1, false);
  const int32_t compID = animation.NewCompState();
  animation.CaptureComp(compID, kActiveFrameSet, 0, kEveryAspect);
  image.SetLayerVisible(1, true);
  Korr::CompList comps;
  Korr::Comp comp;
  // The list entry and the captured state are tied together by this ID alone.
  comp.id = compID;
  comp.capturedInfo = kEveryAspect;
  comps.InsertComp(comp, -1);
  WriteCompsResource(comps, image, resources);

  ReadDocument read(WrittenDocument(image, {}, resources));
  LProgressScope progress;
  LayerComps(read.image, read.resources).ApplyComp(compID, progress);
  EXPECT_FALSE(read.image.GetLayer(1).IsVisible());
  // State 0 is the document's own, which must have survived the file beside the comp.
  GetAnimation(read.image).ApplyCompState(0, kEveryAspect);
  EXPECT_TRUE(read.image.GetLayer(1).IsVisible());

  // An empty list removes the resource instead of storing a list without entries.
  WriteCompsResource({}, image, resources);
  EXPECT_FALSE(resources.HasResource(ResourceID::kLayerComps));
}

TEST_F(DocumentResourcesTest, LayerIDsGoToTheTopmostLayersFirst) {
  // The count is separate from the IDs so that it can disagree with them. Replacing leaves no
  // entry from an earlier call, which matters because the reader takes the first.
  const auto mlyo = [&](const std::vector<uint32_t>& ids, uint32_t count) {
    ByteBuilder bytes;
    bytes.U32(0).U32(count);
    for (const uint32_t id : ids) bytes.U32(id);
    resources.ReplacePluginResources(FourCC("mlyo"), ImageResourceData(bytes.Bytes()));
  };
  // Lists the IDs from the bottom up, the reverse of the stored order.
  const auto ids = [&] {
    std::vector<LayerID> out;
    for (const CLayer* layer : image.GetLayers()) out.push_back(layer->GetID());
    return out;
  };
  // Five for three layers: the first for the top, the last two unread.
  mlyo({7, 8, 9, 10, 11}, 5);
  ReadLayerIDsResource(resources, image);
  EXPECT_EQ(ids(), (std::vector<LayerID>{9, 8, 7}));
  // One for three goes to the bottom layer.
  mlyo({5}, 1);
  ReadLayerIDsResource(resources, image);
  // 8 and 7 are left from the step before, as a single ID reaches only position 0.
  EXPECT_EQ(ids(), (std::vector<LayerID>{5, 8, 7}));
  // A count beyond the data changes no layer.
  mlyo({1, 2}, 0x7FFFFFFF);
  // The count is cut to the three layers, and the third read finds no data. Since no ID is
  // assigned until all are read, the old ones remain.
  EXPECT_THROW(ReadLayerIDsResource(resources, image), Quellmark::BaseException);
  EXPECT_EQ(ids(), (std::vector<LayerID>{5, 8, 7}));

  WriteLayerIDsResource(image, resources);
  CImage other(image);
  // Makes the copy's IDs 105, 108 and 107, so that matching IDs afterwards can only come from the
  // resource.
  for (CLayer* layer : other.GetLayers()) layer->SetID(layer->GetID() + 100);
  ReadLayerIDsResource(resources, other);
  EXPECT_EQ(other.GetLayer(0).GetID(), 5u);
  EXPECT_EQ(other.GetLayer(2).GetID(), 7u);
  RemoveLayerIDsResource(resources);
  // One removal takes just the first entry, so a count of 0 also shows that writing replaced the
  // earlier entry and did not add a second.
  EXPECT_EQ(resources.CountPluginResources(FourCC("mlyo")), 0);
}

TEST_F(DocumentResourcesTest, WebDataEntriesAreRemovedByKind) {
  const uint32_t preview[] = {FourCC("mpvw"), FourCC("mdoc"), FourCC("mtxl")};
  const uint32_t web[] = {FourCC("mgen"), FourCC("mani"), FourCC("mslc"), FourCC("mopt")};
  for (const std::span<const uint32_t> keys :
       {std::span<const uint32_t>(preview), std::span<const uint32_t>(web)}) {
    for (const uint32_t key : keys) resources.AddPluginResource(key, ImageResourceData(Bytes{1}));
  }
  resources.AddPluginResource(FourCC("mset"), ImageResourceData(Bytes{1}));
  RemovePreviewResources(resources);
  for (const uint32_t key : preview) EXPECT_EQ(resources.CountPluginResources(key), 0) << key;
  // Ten of the fourteen web keys are not in the set at this point, so this also covers removing
  // what is absent.
  RemoveWebDataResources(resources);
  for (const uint32_t key : web) EXPECT_EQ(resources.CountPluginResources(key), 0) << key;
  // Output settings are not the web data's to drop.
  EXPECT_EQ(resources.CountPluginResources(FourCC("mset")), 1);
}

TEST_F(DocumentResourcesTest, TheDefaultResolutionFollowsTheLocaleAndReplacesNothing) {
  for (const bool metric : {false, true}) {
    platform::LocaleSettings settings;
    settings.metric = metric;
    const platform::StSystemLocale locale(settings);
    resources = {};
    WriteDefaultResolution(resources);
    const uint16_t unit = metric ? 2 : 1;
    // 72 << 16 is 72 in 16.16 fixed point. The metric setting changes only the unit shown, from 1
    // to 2, for both width and height; the resolution itself stays per inch.
    EXPECT_EQ(Get(ResourceID::kResolution),
              ByteBuilder().U32(72 << 16).U16(1).U16(unit).U32(72 << 16).U16(1).U16(unit).Bytes());
  }
  // Four bytes are less than a full resolution, yet they must stay as they are.
  Set(ResourceID::kResolution, ByteBuilder().U32(300 << 16));
  WriteDefaultResolution(resources);
  EXPECT_EQ(Get(ResourceID::kResolution), ByteBuilder().U32(300 << 16).Bytes());
}

TEST_F(DocumentResourcesTest, EXIFComesFromTheFormatOnlyWhenTheSetHasNone) {
  class WithEXIF final : public Teluvar::GalvorineFormat {
   public:
    explicit WithEXIF(ImageResourceSet& set) : GalvorineFormat(set) {}
    bool HasSecondBlock() const override { return true; }
    MemBlock GetSecondBlock() const override { return NewMemBlockFromBytes(3, "abc"); }
  };
  // The format gets a set of its own, apart from the one under test.
  ImageResourceSet scratch;
  SyncEXIFResource(resources, WithEXIF(scratch));
  EXPECT_EQ(Get(ResourceID::kEXIFData), (Bytes{'a', 'b', 'c'}));
  Set(ResourceID::kEXIFData, ByteBuilder().Text("xy"));
  SyncEXIFResource(resources, WithEXIF(scratch));
  // Two bytes are the "xy" of the set; the format's block would have given three.
  EXPECT_EQ(ReadEXIFResource(resources).GetSize(), 2u);
  WriteEXIFResource(NewMemBlock(), resources);
  EXPECT_FALSE(resources.HasResource(ResourceID::kEXIFData));
}

// Stands in for the JPEG side: the payload says how large the image was.
class SizeThumbnails final : public ThumbnailService {
 public:
  std::unique_ptr<CFileFormat> NewThumbnailFormat() const override {
    return std::make_unique<Teluvar::GalvorineFormat>(scratch_);
  }
  CImage MakeThumbnail(MemBlock& data, CImage& image, LProgressScope&,
                       CFileFormat&) const override {
    // One byte per side is enough for the 4 by 4 image here, but would not hold a side above 255.
    const uint8_t bytes[] = {static_cast<uint8_t>(image.GetColumns()),
                             static_cast<uint8_t>(image.GetRows())};
    data = NewMemBlockFromBytes(sizeof(bytes), bytes);
    // A size unlike the image's, so the test can tell the returned picture from the source.
    return CImage(2, 1);
  }

 private:
  // Mutable because NewThumbnailFormat is const, while the format's constructor takes a set it may
  // change.
  mutable ImageResourceSet scratch_;
};

TEST_F(DocumentResourcesTest, AThumbnailReplacesTheOlderOnes) {
  for (const ResourceID id : {ResourceID::kOriginalThumbnail, ResourceID::kOldThumbnail}) {
    Set(id, ByteBuilder().U32(1));
  }
  const SizeThumbnails service;
  const std::unique_ptr<CFileFormat> jpeg = service.NewThumbnailFormat();
  LProgressScope progress;
  // Must exist before the call below, which throws when a thumbnail is wanted and no service is
  // handed in.
  const StThumbnailService handedIn(service);
  const CImage thumbnail = WriteThumbnailResource(image, true, resources, *jpeg, progress);
  EXPECT_EQ(std::pair(thumbnail.GetColumns(), thumbnail.GetRows()), std::pair(2, 1));
  EXPECT_EQ(Get(ResourceID::kThumbnail), (Bytes{4, 4}));
  EXPECT_FALSE(resources.HasResource(ResourceID::kOldThumbnail));
  EXPECT_FALSE(resources.HasResource(ResourceID::kOriginalThumbnail));
  EXPECT_EQ(WriteThumbnailResource(image, false, resources, *jpeg, progress).GetColumns(), 0);
  EXPECT_FALSE(resources.HasResource(ResourceID::kThumbnail));
}

}  // namespace
}  // namespace gvf
