#include "format/resources/document_resources.h"

#include "color/spaces/gray_color_space.h"
#include "document/animation/animation.h"
#include "editing/image_editor.h"
#include "format/comps/comps_resource.h"
#include "format/comps/layer_comps.h"
#include "tests/support/color_engine.h"
#include "tests/support/document_files.h"

namespace gvf {
namespace {

using fixture::Bytes;

class DocumentResourcesTest : public testing::Test {
 protected:
  DocumentResourcesTest() {
    for (LayerID id = 1; id <= 3; ++id) AddPixelLayer(image, image.GetBounds()).SetID(id);
  }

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
  EXPECT_EQ(Get(ResourceID::kGlobalAngle), ByteBuilder().U32(-30).Bytes());
  EXPECT_EQ(Get(ResourceID::kLayerGroups), (Bytes{0, 1, 0, 0, 0, 1}));

  ReadLightingResources(resources, other);
  ReadLayerGroupsResource(resources, other);
  EXPECT_EQ(std::pair(other.GetGlobalAngle(), other.GetGlobalAltitude()), std::pair(-30, 70));
  EXPECT_FALSE(other.AreEffectsVisible());
  EXPECT_TRUE(other.AreLayersLinked(other.GetLayer(0), other.GetLayer(2)));
  EXPECT_TRUE(ReadGuidesResource(resources) == guides);

  Set(ResourceID::kLayerGroups, ByteBuilder().U16(1));
  try {
    ReadLayerGroupsResource(resources, other);
    ADD_FAILURE();
  } catch (const Quellmark::OperationFailedException& failure) {
    EXPECT_EQ(failure.GetOperationKey().Format(), u"Could not read layer group information.");
  }
}

TEST_F(DocumentResourcesTest, TheSelectionIsAListOfSomeLayersOrElseTheTarget) {
  const struct {
    std::vector<LayerID> listed;
    int16_t target;
    std::vector<LayerID> expected;
  } cases[] = {
      {{1, 2, 3}, 1, {2}}, {{}, -1, {1}}, {{}, 3, {1}}, {{2, 2}, 0, {2}}, {{1, 3}, 0, {1, 3}}};
  for (const auto& row : cases) {
    ByteBuilder list;
    list.U16(row.listed.size());
    for (const LayerID id : row.listed) list.U32(id);
    Set(ResourceID::kSelectedLayers, list);
    Set(ResourceID::kTargetLayer, ByteBuilder().U16(row.target));
    ReadLayerStateResources(resources, image);
    EXPECT_EQ(Teluvar::GetImageEditor(image).GetLayerState().GetIDs(), row.expected);
  }
  resources = {};
  WriteLayerStateResources(image, resources);
  EXPECT_EQ(Get(ResourceID::kTargetLayer), (Bytes{0, 2}));
  EXPECT_EQ(Get(ResourceID::kSelectedLayers), ByteBuilder().U16(2).U32(1).U32(3).Bytes());
}

TEST_F(DocumentResourcesTest, AGrayProfileIsReplacedByItsRGBMatch) {
  CImage gray(1, 1, Teluvar::GrayColorSpace::Instance());
  const CColorProfile profile(gray.GetColorSpace()->GetDefaultProfile());
  StoreProfile(profile, gray, resources);
  AdjustGrayProfile(gray, resources);
  WriteUntaggedFlagResource(resources);
  EXPECT_TRUE(CColorProfile(gray.GetColorProfile()) ==
              CColorProfile::ForMode(ImageMode::kGray, profile));
  EXPECT_NE(Get(ResourceID::kICCProfile), profile.GetData());
  EXPECT_EQ(Get(ResourceID::kUntaggedFlag), Bytes{0});
  EXPECT_EQ(SyncProfileResource(resources, image, Teluvar::GalvorineFormat(resources)),
            Get(ResourceID::kICCProfile).size());
  EXPECT_FALSE(image.GetColorProfile().IsEmpty());

  Set(ResourceID::kICCProfile, ByteBuilder().Text("not a profile"));
  AdjustGrayProfile(gray, resources);
  WriteUntaggedFlagResource(resources);
  EXPECT_TRUE(gray.GetColorProfile().IsEmpty());
  EXPECT_EQ(Get(ResourceID::kUntaggedFlag), Bytes{1});
}

TEST_F(DocumentResourcesTest, CompsSurviveAFileWithTheDocumentsOwnState) {
  Teluvar::Animation& animation = GetAnimation(image);
  image.SetLayerVisible(1, false);
  const int32_t compID = animation.NewCompState();
  animation.CaptureComp(compID, kActiveFrameSet, 0, kEveryAspect);
  image.SetLayerVisible(1, true);
  Korr::CompList comps;
  Korr::Comp comp;
  comp.id = compID;
  comp.capturedInfo = kEveryAspect;
  comps.InsertComp(comp, -1);
  WriteCompsResource(comps, image, resources);

  ReadDocument read(WrittenDocument(image, {}, resources));
  LProgressScope progress;
  LayerComps(read.image, read.resources).ApplyComp(compID, progress);
  EXPECT_FALSE(read.image.GetLayer(1).IsVisible());
  GetAnimation(read.image).ApplyCompState(0, kEveryAspect);
  EXPECT_TRUE(read.image.GetLayer(1).IsVisible());

  WriteCompsResource({}, image, resources);
  EXPECT_FALSE(resources.HasResource(ResourceID::kLayerComps));
}

}  // namespace
}  // namespace gvf
