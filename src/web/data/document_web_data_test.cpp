#include "web/data/document_web_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "format/comps/comps_resource.h"
#include "format/resources/document_resources.h"
#include "format/resources/iptc_record.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "tests/support/caption_records.h"
#include "tests/support/channel_fixtures.h"
#include "tests/support/document_files.h"
#include "tests/support/slice_descriptors.h"
#include "web/data/image_doc_data.h"
#include "web/data/web_data_resources.h"
#include "web/imagemaps/image_map.h"
#include "web/imagemaps/layer_image_map.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/string_pools.h"

namespace gvf {
namespace {

using fixture::Bytes;

class DocumentWebDataTest : public DocumentTest {
 protected:
  DocumentWebDataTest() {
    for (int32_t i = 0; i < 3; ++i) AddPixelLayer(image, image.GetBounds(), 40 * i);
  }

  // The file's document with its web data, read into `read` and `readData` through `format`.
  void ReadBack(const Bytes& bytes) {
    ByteSource source(bytes);
    LProgressScope progress;
    bool dropped = true;
    ReadDocumentWithWebData(readResources, readData, read, source.stream, format, false, dropped,
                            nullptr, progress);
    EXPECT_FALSE(dropped);
  }

  // The document as a file, read back with its web data and its state.
  void WriteAndReadBack() {
    WriteWebDataResources(image, webData, resources);
    ReadBack(WrittenDocument(image, {}, resources));
    ReadDocumentStateResources(readResources, readData, read);
  }

  CImage image{8, 6};
  CImageDocData webData;
  ImageResourceSet resources;

  CImage read;
  CImageDocData readData;
  ImageResourceSet readResources;
  Teluvar::GalvorineFormat format{readResources};
};

std::vector<GRect> UserSlices(const SliceList& list) {
  std::vector<GRect> bounds;
  ForEachWalkedSlice(list, SliceDescend::kSetsAndTables, slice_filter::kUser,
                     [&](const Slice& slice) { bounds.push_back(slice.GetBounds()); });
  return bounds;
}

TEST_F(DocumentWebDataTest, AWrittenDocumentKeepsItsStateAndWebData) {
  image.SetGlobalAngle(-45);
  image.SetGlobalAltitude(12);
  image.SetEffectsVisible(false);
  image.LinkLayers(image.GetLayer(0), image.GetLayer(2));
  GuideList guides;
  guides.AddGuide({GuideOrientation::kHorizontal, 3});
  guides.AddGuide({GuideOrientation::kVertical, 5});
  webData.SetGuides(guides);
  webData.GetMutableSliceList().SetBounds(image.GetBounds());
  webData.GetMutableSliceList().NewUserSlice(ESliceType::kImage, GRect(1, 1, 4, 3));
  webData.SetGeneralText(1, UnicodeString("Harbour at dusk"));
  webData.SetGeneralText(2, UnicodeString("(c) the makers"));

  const int32_t compID = StoreCompWithLayerHidden(image, resources, 1);

  WriteAndReadBack();
  EXPECT_EQ(std::pair(read.GetGlobalAngle(), read.GetGlobalAltitude()), std::pair(-45, 12));
  EXPECT_FALSE(read.AreEffectsVisible());
  EXPECT_TRUE(read.AreLayersLinked(read.GetLayer(0), read.GetLayer(2)));
  EXPECT_FALSE(read.AreLayersLinked(read.GetLayer(0), read.GetLayer(1)));
  EXPECT_TRUE(readData.GetGuides() == guides);
  EXPECT_EQ(UserSlices(readData.GetSliceList()), std::vector<GRect>{GRect(1, 1, 4, 3)});
  EXPECT_EQ(readData.GetGeneralText(1), UnicodeString("Harbour at dusk"));
  EXPECT_EQ(readData.GetGeneralText(2), UnicodeString("(c) the makers"));
  const Korr::CompList readComps = ReadCompsResource(readResources, read);
  ASSERT_EQ(readComps.GetCount(), 1);
  EXPECT_EQ(readComps.GetComp(0).id, compID);
  // Every resource that was stored comes back as it was.
  for (const ResourceID id :
       {ResourceID::kCaptionRecord, ResourceID::kGuides, ResourceID::kLayerGroups,
        ResourceID::kGlobalAngle, ResourceID::kSlices, ResourceID::kLayerComps}) {
    EXPECT_TRUE(readResources.GetResource(id) == resources.GetResource(id)) << static_cast<int>(id);
  }
}

TEST_F(DocumentWebDataTest, TheCaptionIsCutToItsFieldAndAnEmptyFieldChangesNothing) {
  webData.SetGeneralText(1, UnicodeString(std::string(3000, 'w')));
  WriteCaptionResource(webData, resources);
  IPTCCaptionRecord record;
  record.Read(StReadImageResource(resources.GetResource(ResourceID::kCaptionRecord)).Stream());
  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kCaption).size(),
            IPTCCaptionRecord::LimitOf(IPTCCaptionRecord::kCaption));

  // A record with a copyright notice alone leaves the caption as it is.
  webData.SetGeneralText(1, UnicodeString());
  webData.SetGeneralText(2, UnicodeString("(c)"));
  WriteCaptionResource(webData, resources);
  readData.SetGeneralText(1, UnicodeString("kept"));
  ReadCaptionResource(resources, readData);
  EXPECT_EQ(readData.GetGeneralText(1), UnicodeString("kept"));
  EXPECT_EQ(readData.GetGeneralText(2), UnicodeString("(c)"));

  // Without texts the record is still written, with its fields empty.
  ImageResourceSet none;
  WriteCaptionResource(CImageDocData(), none);
  IPTCCaptionRecord empty;
  empty.Read(StReadImageResource(none.GetResource(ResourceID::kCaptionRecord)).Stream());
  EXPECT_EQ(empty.GetField(IPTCCaptionRecord::kCaption), "");
}

// Reading a damaged record and writing over it both say that the caption record could not be read,
// and the set keeps the record as it was.
TEST_F(DocumentWebDataTest, ADamagedCaptionRecordIsNamedWhenItIsReadAndWhenItIsWritten) {
  const ImageResourceData damaged(DamagedCaptionRecord());
  resources.SetResource(ResourceID::kCaptionRecord, kEditorSignature, damaged);
  webData.SetGeneralText(1, UnicodeString("new caption"));
  for (const auto& step :
       std::vector<std::function<void()>>{[&] { ReadCaptionResource(resources, readData); },
                                          [&] { WriteCaptionResource(webData, resources); }}) {
    try {
      step();
      ADD_FAILURE();
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_EQ(failure.GetOperationKey().Format(),
                u"Could not read file caption and copyright information.");
    }
    EXPECT_TRUE(resources.GetResource(ResourceID::kCaptionRecord) == damaged);
  }
}

TEST_F(DocumentWebDataTest, AnImageMapOfAMissingLayerIsDroppedAndTheOthersAreTied) {
  const LayerID present = image.GetLayer(1).GetID();
  CImageMapList maps;
  const int32_t tied = maps.AddShared(CreateLayerBasedImageMap(0, static_cast<int32_t>(present)));
  maps.AddShared(CreateLayerBasedImageMap(0, 999));
  const int32_t plain = maps.AddShared(Quellmark::MakeRef<CImageMap>(GRect(0, 0, 2, 2)));
  WriteImageMapListResource(resources, maps);

  ReadImageMapsResource(resources, readData, image);
  std::vector<int32_t> ids;
  for (const ImageMapRef& map : readData.GetImageMapList()) ids.push_back(map->GetID());
  EXPECT_EQ(ids, (std::vector<int32_t>{tied, plain}));
  EXPECT_EQ(GetLayerImageMap(image.GetLayer(1))->GetImageMapID(), tied);
  EXPECT_FALSE(GetLayerImageMap(image.GetLayer(0))->HasImageMap());
}

TEST_F(DocumentWebDataTest, LayersStoredWithoutIDsTakeThoseOfTheWebData) {
  fixture::File file = fixture::NoiseFile(fixture::kRGB, 4, 4, 3);
  for (const char* name : {"Low", "Middle", "High"}) file.AddLayer(name, {0, 0, 4, 4}, file.merged);
  ByteBuilder ids;
  ids.Text("mlyo").U32(0).U32(64);
  for (uint32_t id = 100; id < 164; ++id) ids.U32(id);
  file.resources.push_back({.id = 4000, .data = ids.Bytes()});
  ReadBack(file.Build());
  ASSERT_TRUE(format.HadMissingLayerID());
  ASSERT_EQ(read.GetLayerCount(), 3);
  // The first ID is for the top layer; those beyond the layers are not read.
  for (int32_t position = 0; position < 3; ++position) {
    EXPECT_EQ(read.GetLayer(position).GetID(), 102u - position);
  }
}

// Throws a silent failure, or the user's cancel, from within the web data.
template <class Failure>
class ThrowingHandler final : public TextLayerHandler {
 public:
  void HandleTextLayers(CImage&, SReadStream&) override { throw Failure(); }
};

TEST_F(DocumentWebDataTest, DamagedWebDataLeavesTheSetWithoutItsEntries) {
  WriteGeneralResource(webData, resources);
  WriteFrameResources(image, webData, resources);
  const auto entries = [&] {
    return resources.CountPluginResources(FourCC("mgen")) +
           resources.CountPluginResources(FourCC("mani"));
  };
  ASSERT_EQ(entries(), 2);
  // Saved selections whose count the data cannot hold.
  const ImageResourceSet intact = resources;
  resources.ReplacePluginResources(FourCC("mssl"),
                                   ImageResourceData(ByteBuilder().U32(0x10000000).Bytes()));
  try {
    ReadWebDataResources(resources, readData, image, {});
    ADD_FAILURE();
  } catch (const Quellmark::OperationFailedException& failure) {
    EXPECT_EQ(failure.GetOperationKey().Format(), u"Tesselwick-specific data could not be read.");
  }
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(readData.CountNamedSliceSelections(), 0);

  // A silent failure says that the web data was dropped, and the read goes on.
  resources = intact;
  resources.ReplacePluginResources(FourCC("mtxl"), ImageResourceData(Bytes{1}));
  ThrowingHandler<Quellmark::SilentException> silent;
  WebDataReading reading;
  reading.handler = &silent;
  EXPECT_TRUE(ReadWebDataResources(resources, readData, image, reading).all);
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(resources.CountPluginResources(FourCC("mtxl")), 0);

  // A cancel is no damage: it ends the read as it is, not as data dropped.
  resources = intact;
  resources.ReplacePluginResources(FourCC("mtxl"), ImageResourceData(Bytes{1}));
  ThrowingHandler<CancelException> cancel;
  reading.handler = &cancel;
  EXPECT_THROW(ReadWebDataResources(resources, readData, image, reading), CancelException);
  EXPECT_EQ(entries(), 0);

  // Slices nested deeper than the stored form is read are a damaged part: they go with their
  // resources, older forms included, and the rest of the web data stays.
  resources = intact;
  {
    StWriteImageResourceGVWithName resource(resources, ResourceID::kSlices, "Slices");
    resource.Stream().WriteInt32(kSliceFullVersion);
    NestedTablesDescriptor(kMaxSliceNesting + 2, image.GetBounds()).Write(resource.Stream());
    resource.Commit();
  }
  resources.ReplacePluginResources(FourCC("mslm"), ImageResourceData(Bytes{0, 0, 0, 1}));
  readData = CImageDocData();
  const DroppedWebData dropped = ReadWebDataResources(resources, readData, image, {});
  EXPECT_TRUE(dropped.slices);
  EXPECT_FALSE(dropped.all);
  EXPECT_EQ(entries(), 2);
  EXPECT_FALSE(resources.HasResource(ResourceID::kSlices));
  EXPECT_EQ(resources.CountPluginResources(FourCC("mslm")), 0);
  EXPECT_EQ(readData.GetSliceList().CountSlices(SliceCount::kAllOpened), 1);
  EXPECT_TRUE(UserSlices(readData.GetSliceList()).empty());
  EXPECT_FALSE(ReadWebDataResources(resources, readData, image, {}).slices);

  // A pool whose count the data cannot hold keeps the entries it had.
  URLContainer pool;
  pool.Add(FourCC("slic"), 1, UnicodeString("https://example.com/"));
  ByteSource damaged(ByteBuilder().U32(0x01000000).U32(FourCC("slic")).U32(2).U32(0).Bytes());
  EXPECT_THROW(pool.Read(damaged.stream), Quellmark::BaseException);
  EXPECT_EQ(pool.Count(), 1);
}

}  // namespace
}  // namespace gvf
