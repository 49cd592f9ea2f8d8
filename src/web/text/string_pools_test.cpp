#include "web/text/string_pools.h"

#include <gtest/gtest.h>

#include "format/resources/image_resource_data.h"
#include "foundation/bytes/four_cc.h"
#include "streams/read_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/layer_image_map.h"

namespace gvf {
namespace {

class StringPoolsTest : public DocumentTest {
 protected:
  StringPoolsTest() {
    data.SetImage(CImage(50, 50));
    SliceList slices = data.GetSliceList();
    Slice slice = slices.NewUserSlice(ESliceType::kImage, {0, 0, 10, 10});
    slice.SetURL(UnicodeString("https://slice.test/"));
    slice.SetCellText(UnicodeString("<b>cell</b>"));
    slices.ReplaceSlice(slice);
    sliceID = slice.GetID();
    data.SetSliceList(slices, false);

    CLayer& layer = AddPixelLayer(data.GetDocImage(), {20, 20, 30, 30});
    layerID = static_cast<int32_t>(layer.GetID());
    CRectangularImageMap map(layerID);
    map.SetURL(UnicodeString("https://map.test/"));
    CImageMapList maps;
    mapID = maps.Add(map);
    data.SetImageMapList(maps, false);
    GetLayerImageMap(layer)->SetImageMapID(mapID);
  }

  static std::vector<std::pair<uint32_t, int32_t>> Owners(const StringContainer& pool) {
    std::vector<std::pair<uint32_t, int32_t>> owners;
    for (int32_t i = 0; i < pool.Count(); ++i) {
      owners.emplace_back(pool.GetEntry(i).kind, pool.GetEntry(i).ownerID);
    }
    return owners;
  }

  CImageDocData data;
  int32_t sliceID = 0;
  int32_t layerID = 0;
  int32_t mapID = 0;
};

TEST_F(StringPoolsTest, PoolsCollectTheirKindsAndKeepOthers) {
  // A stored pool with an entry of a foreign kind.
  URLContainer stored;
  stored.Add(FourCC("xtra"), 5, UnicodeString("kept"));
  stored.Add(FourCC("slic"), 999, UnicodeString("stale"));
  ImageResourceSet resources;
  stored.WriteToResources(resources);
  data.SetImageResources(resources);

  const URLContainer urls(data);
  using Owner = std::pair<uint32_t, int32_t>;
  EXPECT_EQ(Owners(urls), (std::vector<Owner>{{FourCC("xtra"), 5},
                                              {FourCC("slic"), sliceID},
                                              {FourCC("imap"), mapID},
                                              {FourCC("layr"), layerID}}));
  const HTMLSnippetContainer cells(data);
  EXPECT_EQ(Owners(cells), (std::vector<Owner>{{FourCC("noim"), sliceID}}));

  // An empty pool is no resource; its stream form is a single zero.
  URLContainer empty;
  empty.WriteToResources(resources);
  EXPECT_FALSE(resources.HasResource(ResourceID::kURLList));
  EXPECT_EQ(WrittenBytes([&](SWriteStream& stream) { empty.Write(stream); }),
            (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(StringPoolsTest, ReadingAppliesTheTextsWithoutTouchingSharedLists) {
  ImageResourceSet resources;
  WriteWebTextPools(data, resources);
  EXPECT_TRUE(resources.HasResource(ResourceID::kURLList));
  EXPECT_TRUE(resources.HasResource(ResourceID::kHTMLSnippets));

  URLContainer changed;
  changed.Add(FourCC("slic"), sliceID, UnicodeString("https://new.test/"));
  changed.Add(FourCC("layr"), layerID, UnicodeString("https://layer.test/"));
  changed.Add(FourCC("slic"), 4242, UnicodeString("nobody"));
  changed.WriteToResources(resources);

  const CImageDocData before(data);
  const SliceList heldSlices = data.GetSliceList();
  const CImageMapList heldMaps = data.GetImageMapList();
  ReadWebTextPools(resources, data);
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetURL(), UnicodeString("https://new.test/"));
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetCellText(), UnicodeString("<b>cell</b>"));
  EXPECT_EQ(data.GetImageMapList().GetMap(mapID)->GetURL(), UnicodeString("https://layer.test/"));
  EXPECT_EQ(heldSlices.GetSlice(sliceID).GetURL(), UnicodeString("https://slice.test/"));
  EXPECT_EQ(heldMaps.GetMap(mapID)->GetURL(), UnicodeString("https://map.test/"));
}

TEST_F(StringPoolsTest, ReadingKeepsWhatWasReadBeforeTheDataEnded) {
  URLContainer two;
  two.Add(FourCC("slic"), 1, UnicodeString("a"));
  two.Add(FourCC("slic"), 2, UnicodeString("b"));
  const std::vector<uint8_t> whole = WrittenBytes([&](SWriteStream& stream) { two.Write(stream); });
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
  const auto withCount = [](std::vector<uint8_t> bytes, uint32_t count) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(count >> (24 - 8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool throws;
    std::vector<int32_t> owners;
  };
  const Case cases[] = {
      {"whole", whole, false, {1, 2}},
      {"cut in the second text", cut, true, {1}},
      // Reserves nothing for it, and reads what there is.
      {"a count far beyond the data", withCount(cut, 0x7FFFFFFF), true, {1}},
      {"a count of 0", withCount(whole, 0), false, {}},
      {"a negative count", withCount(whole, 0xFFFFFFFE), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageResourceSet resources;
    resources.SetResource(ResourceID::kURLList, kEditorSignature, ImageResourceData(c.bytes));
    URLContainer read;
    read.Add(FourCC("layr"), 5, UnicodeString("dropped"));
    if (c.throws) {
      EXPECT_ANY_THROW(read.ReadFromResources(resources));
      EXPECT_ANY_THROW(URLContainer{resources});
    } else {
      EXPECT_NO_THROW(read.ReadFromResources(resources));
    }
    std::vector<int32_t> owners;
    for (const auto& [kind, owner] : Owners(read)) owners.push_back(owner);
    EXPECT_EQ(owners, c.owners);
  }
}

TEST_F(StringPoolsTest, TheDocumentReaderDropsADamagedPoolAndKeepsTheOther) {
  HTMLSnippetContainer cells;
  cells.Add(FourCC("noim"), sliceID, UnicodeString("<i>read</i>"));
  URLContainer urls;
  urls.Add(FourCC("slic"), sliceID, UnicodeString("https://damaged.test/"));
  ImageResourceSet resources;
  cells.WriteToResources(resources);
  std::vector<uint8_t> cut = WrittenBytes([&](SWriteStream& stream) { urls.Write(stream); });
  cut.resize(cut.size() - 2);
  resources.SetResource(ResourceID::kURLList, kEditorSignature, ImageResourceData(cut));

  ReadWebTextPools(resources, data);
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetCellText(), UnicodeString("<i>read</i>"));
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetURL(), UnicodeString("https://slice.test/"));
  EXPECT_FALSE(resources.HasResource(ResourceID::kURLList));
  EXPECT_TRUE(resources.HasResource(ResourceID::kHTMLSnippets));
  // What is stored again is the web data's own.
  data.SetImageResources(resources);
  ImageResourceSet written;
  EXPECT_NO_THROW(WriteWebTextPools(data, written));
  EXPECT_EQ(URLContainer(written).GetEntry(0).text, UnicodeString("https://slice.test/"));
}

}  // namespace
}  // namespace gvf
