/*
 * Checks the web data front by opening files built in memory, writing them to another memory block
 * and reading the result back. The fixture holds one port and one front at a time, and the tests
 * reach the web data, image and resources through that front. The cases cover files without web
 * data, a full round trip, and lists that shrink between two writes.
 */
#include "web/library/galvorine_format_ex.h"

#include <gtest/gtest.h>

#include "document/animation/animation.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/progress/progress_scope.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "tests/support/color_engine.h"
#include "tests/support/documents.h"
#include "tests/support/layered_file.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/text/string_pools.h"

namespace gvf {
namespace {

using namespace fixture;

// Holds a single open document. Opening another one destroys the front before it, so references to
// that front, its image or its web data must not be used afterwards; tests take the written bytes
// first and then reopen.
class GalvorineFormatExTest : public DocumentTest {
 protected:
  CWGalvorineFormatEx& Open(const File& file) {
    const Bytes bytes = file.Build();
    port_.emplace(NewMemBlockFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data()));
    return front_.emplace(*port_, /*fastComposite=*/true);
  }

  // As an editor opens a document: the whole of it, with the web data and the state it keeps.
  CWGalvorineFormatEx& OpenForEditing(const Bytes& bytes) {
    port_.emplace(NewMemBlockFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data()));
    CWGalvorineFormatEx& front = front_.emplace(*port_, /*fastComposite=*/false);
    LProgressScope progress;
    // The image and the resources are taken from the front only after this call has loaded the
    // document.
    front.EnsureDocument(progress);
    CImage& image = *front.GetImage();
    ReadWebDataResources(front.GetResources(), front.GetWebData(), image, {});
    ReadDocumentStateResources(front.GetResources(), front.GetWebData(), image);
    return front;
  }

  // Writes to a block of its own and returns a copy of its bytes, which therefore outlives both
  // the block and the front. The block is locked for reading only after the write has finished.
  static Bytes Written(CWGalvorineFormatEx& front) {
    const MemBlock block = NewMemBlock();
    MemBlockPort port(block, true);
    LProgressScope progress;
    front.WriteDocumentTo(progress, port);
    const StConstMemBlockLock lock(block);
    return {lock.Bytes().begin(), lock.Bytes().end()};
  }

 private:
  StColorEngine engine_;
  // Declared before front_ so that it is destroyed after it, as the front keeps a reference to the
  // port.
  std::optional<MemBlockPort> port_;
  std::optional<CWGalvorineFormatEx> front_;
};

TEST_F(GalvorineFormatExTest, ABitmapOrALoneAutomaticSliceHasNoSlices) {
  File bitmap(kBitmap, 8, 1, 1);
  bitmap.merged = {{0}};
  // The cast gives both elements the same type, which a braced list in a range loop requires.
  for (const File& file : {bitmap, static_cast<const File&>(LayeredFile())}) {
    CWGalvorineFormatEx& front = Open(file);
    EXPECT_FALSE(front.HasSlices());
    EXPECT_FALSE(front.HasImageMaps());
  }
  // Nothing is read from a bitmap file.
  CWGalvorineFormatEx& front = Open(bitmap);
  SliceList list;
  list.SetBounds(GRect(0, 0, 3, 3));
  // The list gets a slice of its own, so that a read which replaced or emptied it would show in
  // the count.
  list.NewUserSlice(ESliceType::kImage, GRect(0, 0, 1, 1));
  const int32_t before = list.CountSlices(SliceCount::kAllOpened);
  front.ReadSlicesFromFile(list);
  EXPECT_EQ(list.CountSlices(SliceCount::kAllOpened), before);
}

// What the front stores itself and what an editor puts beside it both come back.
TEST_F(GalvorineFormatExTest, AWrittenDocumentKeepsTheWebDataPutBesideTheFront) {
  CWGalvorineFormatEx& front = OpenForEditing(LayeredFile().Build());
  CImage& image = *front.GetImage();
  CImageDocData& webData = front.GetWebData();
  webData.SetGeneralText(CImageDocData::kCaptionText, UnicodeString("Harbour at dusk"));
  // The copy makes two frames, the number expected after the round trip.
  GetAnimation(image).DuplicateFrame(0, 1, kActiveFrameSet);
  OutputSettings output = webData.GetOutputSettings();
  output.html.indent = 4;
  output.html.fileSaving.imageSubfolderName = UnicodeString("pictures");
  webData.SetOutputSettings(output);
  CImageMapList maps;
  CImageMap map(GRect(1, 1, 3, 3));
  map.SetURL(UnicodeString("https://harbour.test/"));
  // The ID is kept to find the map again after reading, which also checks that IDs survive the
  // file.
  const int32_t mapID = maps.Add(map);
  webData.SetImageMapList(maps, false);
  // The document must have no slices beyond the automatic one here, or the checks at the end that
  // no slice resource was stored would not hold.
  ASSERT_EQ(webData.GetSliceList().CountSlices(SliceCount::kAllOpened), 1);
  // A stored pool's entry of a kind that the pool does not manage.
  URLContainer stored;
  // Put into the front's resources before the web data is written, so that the writing has to
  // carry over an entry it did not make.
  stored.Add(FourCC("xtra"), 5, UnicodeString("kept"));
  stored.WriteToResources(front.GetResources());

  webData.SetImageResources(front.GetResources());
  // Stores what the front does not write by itself; Written then adds the front's share and writes
  // the file.
  WriteWebDataResourcesBesideFront(image, webData, front.GetResources());
  const Bytes written = Written(front);

  // From here on `front`, `image` and `webData` refer to a document that is gone; only `written`
  // and `mapID` are still used.
  CWGalvorineFormatEx& read = OpenForEditing(written);
  const CImageDocData& readData = read.GetWebData();
  EXPECT_EQ(readData.GetGeneralText(CImageDocData::kCaptionText), UnicodeString("Harbour at dusk"));
  EXPECT_EQ(GetAnimation(*read.GetImage()).GetFrameCount(kActiveFrameSet), 2);
  EXPECT_EQ(readData.GetOutputSettings().html.indent, 4);
  EXPECT_EQ(readData.GetOutputSettings().html.fileSaving.imageSubfolderName,
            UnicodeString("pictures"));
  const URLContainer urls(read.GetResources());
  // The foreign entry must still come first, with one more beside it.
  ASSERT_EQ(urls.Count(), 2);
  EXPECT_EQ(urls.GetEntry(0).text, UnicodeString("kept"));
  ASSERT_NE(readData.GetImageMapList().GetMap(mapID), nullptr);
  EXPECT_EQ(readData.GetImageMapList().GetMap(mapID)->GetURL(),
            UnicodeString("https://harbour.test/"));
  EXPECT_TRUE(read.GetResources().HasResource(ResourceID::kThumbnail));
  EXPECT_EQ(read.GetResources().CountPluginResources(FourCC("mopt")), 1);
  // The automatic slice alone is no slice resource.
  EXPECT_FALSE(read.GetResources().HasResource(ResourceID::kSlices));
  EXPECT_EQ(read.GetResources().CountPluginResources(FourCC("mslc")), 0);
}

// Lists that shrink back to the automatic slice and to no maps take their stored forms with them,
// the older ones too, so that none of them is read back in their place.
TEST_F(GalvorineFormatExTest, ListsThatShrinkLeaveNoStoredListBehind) {
  CWGalvorineFormatEx& front = OpenForEditing(LayeredFile().Build());
  CImageDocData& webData = front.GetWebData();
  // The getter gives a const list, so a copy is changed and then set back.
  SliceList slices = webData.GetSliceList();
  slices.NewUserSlice(ESliceType::kImage, GRect(0, 0, 2, 2));
  webData.SetSliceList(slices, true);
  CImageMapList maps;
  CImageMap map(GRect(1, 1, 3, 3));
  maps.Add(map);
  webData.SetImageMapList(maps, false);
  // This first file has both lists stored, which gives the second write something to remove.
  const Bytes sliced = Written(front);

  CWGalvorineFormatEx& edited = OpenForEditing(sliced);
  ImageResourceSet& resources = edited.GetResources();
  // These checks make the later ones meaningful: the resources must be present now for their
  // absence to prove a removal.
  ASSERT_TRUE(resources.HasResource(ResourceID::kSlices));
  ASSERT_EQ(resources.CountPluginResources(FourCC("miml")), 1);
  // Entries of the older forms, as an older file holds them beside the current ones.
  const ImageResourceData older(Bytes{0, 0, 0, 0, 0, 0, 0, 0});
  for (const uint32_t key : {FourCC("mslc"), FourCC("mslm"), FourCC("mimm")}) {
    resources.AddPluginResource(key, older);
  }
  // Setting an empty slice list still leaves one slice, the automatic one, as the count below
  // confirms. The map list becomes truly empty.
  edited.GetWebData().SetSliceList(SliceList(), true);
  edited.GetWebData().SetImageMapList(CImageMapList(), false);
  ASSERT_EQ(edited.GetWebData().GetSliceList().CountSlices(SliceCount::kAllOpened), 1);

  // The argument is evaluated before the call, so `edited` is fully written before opening the
  // result replaces it.
  CWGalvorineFormatEx& read = OpenForEditing(Written(edited));
  const ImageResourceSet& stored = read.GetResources();
  EXPECT_FALSE(stored.HasResource(ResourceID::kSlices));
  // Covers the older forms added by hand as well as the current map list; the key is printed to
  // tell which one failed.
  for (const uint32_t key : {FourCC("mslc"), FourCC("mslm"), FourCC("miml"), FourCC("mimm")}) {
    EXPECT_EQ(stored.CountPluginResources(key), 0) << key;
  }
  // With no stored form left, reading gives the same short lists that were set before the write.
  EXPECT_EQ(read.GetWebData().GetSliceList().CountSlices(SliceCount::kAllOpened), 1);
  EXPECT_EQ(read.GetWebData().GetImageMapList().GetCount(), 0);
}

}  // namespace
}  // namespace gvf
