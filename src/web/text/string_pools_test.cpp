/*
 * Checks how web texts travel between the document data, a pool and the image resource that stores
 * it. The fixture ties one slice, one layer and one image map together; the tests collect pools
 * from them, store the pools, cut their bytes short and apply them back. The last test compares
 * applying a pool as a whole with a plain model that puts in one entry at a time, over random
 * pools.
 */
#include "web/text/string_pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "format/resources/image_resource_data.h"
#include "foundation/bytes/four_cc.h"
#include "streams/read_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/layer_image_map.h"

namespace gvf {
namespace {

// The document behind the tests: a slice with both a URL and a cell text, and a layer whose map
// has a URL. It gives one entry for each kind that the two pools manage.
class StringPoolsTest : public DocumentTest {
 protected:
  StringPoolsTest() {
    data.SetImage(CImage(50, 50));
    SliceList slices = data.GetSliceList();
    Slice slice = slices.NewUserSlice(ESliceType::kImage, {0, 0, 10, 10});
    slice.SetURL(UnicodeString("https://slice.test/"));
    slice.SetCellText(UnicodeString("<b>cell</b>"));
    // The slice was changed outside the list, so it has to be put back before the list is stored.
    slices.ReplaceSlice(slice);
    sliceID = slice.GetID();
    data.SetSliceList(slices, false);

    CLayer& layer = AddPixelLayer(data.GetDocImage(), {20, 20, 30, 30});
    layerID = static_cast<int32_t>(layer.GetID());
    // The map must be a layer-based one: the URL pool makes no 'layr' entry for a layer tied to
    // any other sort of map.
    CRectangularImageMap map(layerID);
    map.SetURL(UnicodeString("https://map.test/"));
    CImageMapList maps;
    // The list answers the ID under which it keeps the map, and the layer is tied to that ID
    // below.
    mapID = maps.Add(map);
    data.SetImageMapList(maps, false);
    // The pool finds a layer's map through this ID on the layer. Without it the map would still
    // give its 'imap' entry, but the layer would give no 'layr' entry.
    GetLayerImageMap(layer)->SetImageMapID(mapID);
  }

  // The kind and owner of each entry in pool order, so that a comparison checks the order of
  // collection as well as the contents.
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
  // A managed kind in the stored pool. Rebuilding drops it before collecting, so slice 999, which
  // the document does not have, must not turn up again.
  stored.Add(FourCC("slic"), 999, UnicodeString("stale"));
  ImageResourceSet resources;
  stored.WriteToResources(resources);
  data.SetImageResources(resources);

  const URLContainer urls(data);
  using Owner = std::pair<uint32_t, int32_t>;
  // The foreign entry comes first because it was read from the resource; then follow slices, maps
  // and layers in the order of collection. The last two entries carry the URL of the same map,
  // once under its own ID and once under the layer's.
  EXPECT_EQ(Owners(urls), (std::vector<Owner>{{FourCC("xtra"), 5},
                                              {FourCC("slic"), sliceID},
                                              {FourCC("imap"), mapID},
                                              {FourCC("layr"), layerID}}));
  const HTMLSnippetContainer cells(data);
  EXPECT_EQ(Owners(cells), (std::vector<Owner>{{FourCC("noim"), sliceID}}));

  // An empty pool is no resource; its stream form is a single zero.
  URLContainer empty;
  // The URL list is still in these resources from the start of the test, so this write has to
  // remove it, not just add nothing.
  empty.WriteToResources(resources);
  EXPECT_FALSE(resources.HasResource(ResourceID::kURLList));
  EXPECT_EQ(WrittenBytes([&](SWriteStream& stream) { empty.Write(stream); }),
            (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Stores the document's own pools, replaces the URL pool with a changed one and reads both back.
TEST_F(StringPoolsTest, ReadingAppliesTheTextsWithoutTouchingSharedLists) {
  ImageResourceSet resources;
  WriteWebTextPools(data, resources);
  EXPECT_TRUE(resources.HasResource(ResourceID::kURLList));
  EXPECT_TRUE(resources.HasResource(ResourceID::kHTMLSnippets));

  URLContainer changed;
  changed.Add(FourCC("slic"), sliceID, UnicodeString("https://new.test/"));
  // There is no 'imap' entry here, so the map's new URL can only arrive by way of the layer.
  changed.Add(FourCC("layr"), layerID, UnicodeString("https://layer.test/"));
  // An entry whose slice does not exist is passed over without an error.
  changed.Add(FourCC("slic"), 4242, UnicodeString("nobody"));
  changed.WriteToResources(resources);

  const CImageDocData before(data);
  // Lists taken before the read. Applying a pool edits its own lists and then stores them, so
  // these two must still show the old URLs afterwards.
  const SliceList heldSlices = data.GetSliceList();
  const CImageMapList heldMaps = data.GetImageMapList();
  ReadWebTextPools(resources, data);
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetURL(), UnicodeString("https://new.test/"));
  // The cell text comes from the other pool, which was stored unchanged.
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
  // Three bytes less end the data inside the last entry, after the first one is complete.
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
  // Overwrites the leading count, high byte first: for 0x7FFFFFFF the shifts 24, 16, 8 and 0 give
  // 7F FF FF FF. The bytes are taken by value, so the vector passed in stays as it was.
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
  // The owners are those left in the pool after the read. 0xFFFFFFFE reads as -2, which is handled
  // like a count of 0 and ignores the entries that follow.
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
    // Reading clears the pool before it looks at the count, so owner 5 must be gone in every case,
    // also where the read throws or finds no entries.
    read.Add(FourCC("layr"), 5, UnicodeString("dropped"));
    if (c.throws) {
      EXPECT_ANY_THROW(read.ReadFromResources(resources));
      // The constructor reads in the same way and lets the exception out, so no partly read pool
      // comes from it. The document reader relies on this to tell a damaged pool.
      EXPECT_ANY_THROW(URLContainer{resources});
    } else {
      EXPECT_NO_THROW(read.ReadFromResources(resources));
    }
    std::vector<int32_t> owners;
    for (const auto& [kind, owner] : Owners(read)) owners.push_back(owner);
    EXPECT_EQ(owners, c.owners);
  }
}

// The URL pool is read first, so its failure must not keep the cell texts from being applied.
TEST_F(StringPoolsTest, TheDocumentReaderDropsADamagedPoolAndKeepsTheOther) {
  HTMLSnippetContainer cells;
  cells.Add(FourCC("noim"), sliceID, UnicodeString("<i>read</i>"));
  URLContainer urls;
  urls.Add(FourCC("slic"), sliceID, UnicodeString("https://damaged.test/"));
  ImageResourceSet resources;
  cells.WriteToResources(resources);
  std::vector<uint8_t> cut = WrittenBytes([&](SWriteStream& stream) { urls.Write(stream); });
  // Takes away the end of the only URL entry; the count still promises one.
  cut.resize(cut.size() - 2);
  resources.SetResource(ResourceID::kURLList, kEditorSignature, ImageResourceData(cut));

  ReadWebTextPools(resources, data);
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetCellText(), UnicodeString("<i>read</i>"));
  // The fixture's URL, since nothing of the damaged pool was applied.
  EXPECT_EQ(data.GetSliceList().GetSlice(sliceID).GetURL(), UnicodeString("https://slice.test/"));
  EXPECT_FALSE(resources.HasResource(ResourceID::kURLList));
  EXPECT_TRUE(resources.HasResource(ResourceID::kHTMLSnippets));
  // What is stored again is the web data's own.
  data.SetImageResources(resources);
  ImageResourceSet written;
  // Writing rebuilds each pool from the resource stored in the web data first. Had the damaged one
  // stayed there, this call would throw.
  EXPECT_NO_THROW(WriteWebTextPools(data, written));
  // Slices are collected before maps and no foreign entries were stored, so entry 0 is the slice's
  // URL.
  EXPECT_EQ(URLContainer(written).GetEntry(0).text, UnicodeString("https://slice.test/"));
}

// Sets the ID directly instead of letting a list choose it, which allows the same ID to be used
// more than once.
Slice UserSlice(int32_t id, ESliceType type, const GRect& bounds) {
  Slice slice(id, 0, type, bounds);
  slice.SetOrigin(ESliceOrigin::kUserGenerated);
  return slice;
}

// What a pool's texts do to the web data, put in entry by entry with the list's own lookups.
void ApplyOneByOne(const StringContainer& pool, bool isURL, CImageDocData& data) {
  SliceList slices = data.GetSliceList();
  CImageMapList maps = data.GetImageMapList();
  // Changes a clone and replaces the map in the list with it, so the map that was found is not
  // written to.
  const auto setMapURL = [&](const CImageMap& map, const UnicodeString& url) {
    std::unique_ptr<CImageMap> copy = map.Clone();
    copy->SetURL(url);
    maps.Replace(*copy);
  };
  for (int32_t index = 0; index < pool.Count(); ++index) {
    const StringContainer::Entry entry = pool.GetEntry(index);
    // Each pool answers to one slice kind. A 'slic' entry in the cell pool matches no branch and
    // is skipped, as the pool itself skips it.
    if (entry.kind == FourCC(isURL ? "slic" : "noim")) {
      // The lookup runs again for each entry, on the list as the entries before it left it. Two
      // entries for one ID thus change the same slice, and the later text stays.
      if (const Slice* found = slices.FindSlice(entry.ownerID)) {
        Slice copy = *found;
        if (isURL) {
          copy.SetURL(entry.text);
        } else {
          copy.SetCellText(entry.text);
        }
        slices.ReplaceSlice(copy);
      }
    } else if (isURL && entry.kind == FourCC("imap")) {
      if (const CImageMap* map = maps.GetMap(entry.ownerID)) setMapURL(*map, entry.text);
    } else if (isURL && entry.kind == FourCC("layr")) {
      const CLayer* layer = data.GetDocImage().FindLayerByID(static_cast<LayerID>(entry.ownerID));
      const CLayerImageMap* extension = layer ? GetLayerImageMap(*layer) : nullptr;
      if (!extension || !extension->HasImageMap()) continue;
      // Answers only layer-based maps, so a layer tied to a plain map changes nothing.
      if (const CImageMap* map = maps.GetLayerBasedMap(extension->GetImageMapID())) {
        setMapURL(*map, entry.text);
      }
    }
  }
  data.SetSliceList(slices, true);
  // The cell pool leaves the maps alone, so they are stored for the URL pool only.
  if (isURL) data.SetImageMapList(maps, true);
}

TEST_F(StringPoolsTest, APoolPutInAtOnceAgreesWithItsEntriesPutInOneByOne) {
  // Slices at three levels, with IDs that a nested list shares with the top level or with itself,
  // so that the one found first must be the one changed.
  const GRect area(0, 0, 40, 40);
  // The lists are built from the inside out, as each must be complete before the slice that holds
  // it is inserted. Set 300 holds 301 and 102; table 200 holds 201, 101, 201 and the set; the top
  // level gets 101, 102, 103, 103 and the table. So 101 and 102 occur at two levels, and 201 and
  // 103 twice in one list.
  SliceList setList = SliceList::MakeEmpty();
  setList.InsertSliceAt(0, UserSlice(301, ESliceType::kImage, {0, 0, 5, 5}));
  setList.InsertSliceAt(1, UserSlice(102, ESliceType::kImage, {5, 5, 9, 9}));
  Slice set = UserSlice(300, ESliceType::kSet, area);
  set.SetNestedList(setList);
  SliceList tableList = SliceList::MakeEmpty();
  for (const int32_t id : {201, 101, 201}) {
    tableList.InsertSliceAt(99, UserSlice(id, ESliceType::kImage, {0, 0, 10, 10}));
  }
  tableList.InsertSliceAt(99, set);
  Slice table = UserSlice(200, ESliceType::kTable, area);
  table.SetNestedList(tableList);
  SliceList slices = data.GetSliceList();
  for (const int32_t id : {101, 102, 103, 103}) {
    slices.InsertSliceAt(99, UserSlice(id, ESliceType::kImage, {10, 10, 20, 20}));
  }
  slices.InsertSliceAt(99, table);
  data.SetSliceList(slices, false);
  // Reading brings the list up to date, which keeps these slices where they are.
  SliceList updated = slices;
  updated.Update();
  // The comparison is worth something only if the doubled and nested IDs survive the update. These
  // checks stop the test if one of the 103s is lost, if 102 is no longer found at the top level
  // first, or if 301 has left its set.
  ASSERT_EQ(std::ranges::count(updated.GetSlices(), 103, &Slice::GetID), 2);
  ASSERT_EQ(updated.GetOwnerListID(102), 0);
  ASSERT_EQ(updated.GetOwnerListID(301), 300);

  // Beside the fixture's layer-based map: a plain one, a layer tied to that plain map and one tied
  // to a map that is not there.
  CImageMapList maps = data.GetImageMapList();
  CImageMap plain(GRect(1, 1, 4, 4));
  const int32_t plainID = maps.Add(plain);
  data.SetImageMapList(maps, false);
  CLayer& toPlain = AddPixelLayer(data.GetDocImage(), {0, 0, 5, 5});
  // This map is in the list but is not layer-based, so a 'layr' entry for the layer must leave the
  // plain map's URL alone.
  GetLayerImageMap(toPlain)->SetImageMapID(plainID);
  CLayer& toNone = AddPixelLayer(data.GetDocImage(), {0, 0, 5, 5});
  GetLayerImageMap(toNone)->SetImageMapID(777);

  // Few owners, so that one ID is often drawn more than once in a pool. Some name nothing that was
  // built, such as slice 999 and map 777.
  const int32_t sliceIDs[] = {0, 101, 102, 103, 200, 201, 300, 301, 999, sliceID};
  const int32_t mapIDs[] = {mapID, plainID, 777};
  // The first layer leads to the map that is also the first of the map IDs, so 'imap' and 'layr'
  // entries can compete for one URL; the later entry must win, whichever kind it has.
  const int32_t layerIDs[] = {layerID, static_cast<int32_t>(toPlain.GetID()),
                              static_cast<int32_t>(toNone.GetID()), 555};
  // The empty text matters: applying does not skip it, so it clears a URL or cell text that was
  // there. The third is the URL that the fixture's map already has.
  const char* const texts[] = {"a", "b", "https://map.test/", "two\nlines", ""};
  Random random(3);
  for (int trial = 0; trial < 60; ++trial) {
    URLContainer urls;
    HTMLSnippetContainer cells;
    // Entries of each kind into each pool, some of which it ignores.
    struct Draw {
      StringContainer& pool;
      uint32_t kind;
      std::span<const int32_t> owners;
    };
    // The last two rows put in kinds that their pool does not apply: 'xtra' among the URLs and
    // 'slic' among the cell texts.
    const Draw draws[] = {{urls, FourCC("slic"), sliceIDs}, {urls, FourCC("imap"), mapIDs},
                          {urls, FourCC("layr"), layerIDs}, {cells, FourCC("noim"), sliceIDs},
                          {urls, FourCC("xtra"), sliceIDs}, {cells, FourCC("slic"), sliceIDs}};
    // The count is drawn once and then run down. Drawing 0 leaves both pools empty, and applying
    // them must then change no text.
    for (int i = random.Int(0, 12); i > 0; --i) {
      const Draw& draw = draws[random.Int(0, static_cast<int32_t>(std::size(draws)) - 1)];
      const int32_t owner = random.Pick(draw.owners);
      draw.pool.Add(draw.kind, owner, UnicodeString(random.Pick(texts)));
    }
    // Both start from the same data and get the two pools in the same order, so a difference can
    // only come from the way of applying. If 'slic' entries give 103 first "a" and then "b", both
    // must end with "b" in the first slice 103 and leave the second as it was.
    CImageDocData read(data);
    CImageDocData model(data);
    urls.ApplyToWebData(read);
    cells.ApplyToWebData(read);
    ApplyOneByOne(urls, true, model);
    ApplyOneByOne(cells, false, model);
    ASSERT_TRUE(read.GetSliceList() == model.GetSliceList()) << "trial " << trial;
    const CImageMapList& readMaps = read.GetImageMapList();
    const CImageMapList& modelMaps = model.GetImageMapList();
    ASSERT_EQ(readMaps.GetCount(), modelMaps.GetCount());
    // Compared position by position, so a map that has moved within the list fails as well as one
    // with the wrong URL.
    for (int32_t index = 0; index < readMaps.GetCount(); ++index) {
      ASSERT_TRUE(*readMaps.GetAt(index) == *modelMaps.GetAt(index)) << "trial " << trial;
    }
    // The lists held before stay as they were.
    ASSERT_TRUE(data.GetSliceList() == slices);
    // The plain map never got a URL in the source data. A text here would mean that a trial wrote
    // into a map shared with its copy.
    ASSERT_EQ(data.GetImageMapList().GetMap(plainID)->GetURL(), UnicodeString());
  }
}

}  // namespace
}  // namespace gvf
