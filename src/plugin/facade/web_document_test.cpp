// A layered file as the editor writes it, with its thumbnail, caption record and web data, placed
// by the host.

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "format/document/galvorine_format.h"
#include "format/resources/iptc_record.h"
#include "format/resources/resource_writers.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/progress/progress_scope.h"
#include "host/runtime/placing.h"
#include "host/runtime/streams.h"
#include "plugin/facade/ports.h"
#include "tests/support/random.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/library/galvorine_format_ex.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

// Stands in for the JPEG side with a payload of its own.
class MarkedThumbnails final : public ThumbnailService {
 public:
  std::unique_ptr<CFileFormat> NewThumbnailFormat() const override {
    return std::make_unique<Teluvar::GalvorineFormat>(scratch_);
  }
  CImage MakeThumbnail(MemBlock& data, CImage& image, LProgressScope&,
                       CFileFormat&) const override {
    // Two of the three bytes come from the size of the image handed in. The test later recognises
    // the payload by its length.
    const uint8_t bytes[] = {1, static_cast<uint8_t>(image.GetColumns()),
                             static_cast<uint8_t>(image.GetRows())};
    data = NewMemBlockFromBytes(sizeof(bytes), bytes);
    return CImage(1, 1);
  }

 private:
  // Mutable so that NewThumbnailFormat, which is const, can pass it on as a set that is open to
  // change.
  mutable ImageResourceSet scratch_;
};

// Writes a document into memory and reads the bytes back in two ways: through the host's placing
// for the pixels, and through a second CWGalvorineFormatEx for the resources and slices. The
// writer has to stay alive to the end, since its own resources are what the stored ones are
// compared with.
TEST(WebDocument, IsPlacedWithItsPixelsAndReadsBackItsResources) {
  const GRect area(0, 0, 7, 5);
  // Three planes of 35 samples, one after another, which makes 105 bytes.
  const std::vector<uint8_t> pixels = Random(4).Bytes(3 * area.Area());
  host::Host host(*GetPlugIn());
  const StCoreLibrary core;
  const MarkedThumbnails thumbnails;
  // Declared after `thumbnails`, so it is destroyed before the service it was given.
  const StThumbnailService handedIn(thumbnails);

  host::MemoryWriteStream out;
  IQVStreamFilePort port(out);
  CWGalvorineFormatEx writer(port, area.Height(), area.Width(), 72 << 16, ImageMode::kRGB);
  writer.BeginWrite(/*useDocument=*/true, {});
  writer.AddLayer(area, "Paper", LayerType::kPixel);
  // A copy, because the request takes a pointer to writable samples; `pixels` remains as the
  // reference for the comparison after placing.
  std::vector<uint8_t> planes = pixels;
  writer.ReadNextPlanes(PlaneReadRequest(planes.data(), area, area.Width(), 1, 0, 2, false));
  writer.EndLayer();

  // A record with keywords out of order, to which the caption is added.
  ImageResourceSet& resources = writer.GetResources();
  IPTCCaptionRecord record;
  const std::vector<std::string> keywords{"harbour", "dusk", "boats"};
  for (const std::string& keyword : keywords) record.AddKeyword(keyword);
  StWriteImageResourceGV recordResource(resources, ResourceID::kCaptionRecord);
  record.Write(recordResource.Stream());
  // Commit comes once the whole record is in the stream, and before the web data is written, which
  // has to find the record among the resources.
  recordResource.Commit();
  CImageDocData webData;
  webData.SetGeneralText(1, UnicodeString("Boats at dusk"));
  webData.SetNamedSliceSelection(UnicodeString("buttons"), {7});
  // The general text set above is expected back as the caption of the record stored just before,
  // with the keywords still in their order. Writing the record after this call would put one
  // without a caption in the resources.
  WriteWebDataResources(*writer.GetImage(), webData, resources);
  SliceList slices;
  slices.SetBounds(area);
  // The only user slice in the document, well inside the bounds, so the walk further down must
  // report this rectangle and no other.
  slices.NewUserSlice(ESliceType::kImage, GRect(1, 1, 5, 4));
  writer.SetSliceList(slices);
  LProgressScope progress;
  writer.WriteDocument(progress);

  // Both the host's read stream and the memory port below work on this vector, so it must neither
  // be resized nor go away while they are in use. It is not const because CMemFilePort takes a
  // span of writable bytes.
  std::vector<uint8_t> file = out.GetBytes();
  const auto in = StreamUtil::CreatePointerStreamRead(file.data(), file.size());
  host::Placing placing(host, *in);
  placing.Open();
  const std::vector<std::vector<uint8_t>> placed = placing.ReadPlanes();
  // The colours, and a transparency that covers everything.
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[3], std::vector<uint8_t>(area.Area(), 255));
  for (size_t plane = 0; plane < 3; ++plane) {
    // Plane 1, for example, covers the samples from 35 up to but not including 70.
    const auto start = pixels.begin() + plane * area.Area();
    EXPECT_EQ(placed[plane], std::vector<uint8_t>(start, start + area.Area())) << plane;
  }

  CMemFilePort filePort(file);
  CWGalvorineFormatEx reader(filePort, /*fastComposite=*/true);
  const auto stored = [&](ResourceID id) {
    return ImageResourceData(reader.GetDocumentResource(id));
  };
  // The payload that MarkedThumbnails made, with nothing added to it.
  EXPECT_EQ(stored(ResourceID::kThumbnail).GetSize(), 3u);
  for (const ResourceID id : {ResourceID::kThumbnail, ResourceID::kCaptionRecord,
                              ResourceID::kSlices, ResourceID::kGlobalAngle}) {
    EXPECT_TRUE(stored(id) == resources.GetResource(id)) << static_cast<int>(id);
  }
  // Emptied first, so that the caption and keywords checked below can only come from the file.
  record = IPTCCaptionRecord();
  record.Read(StReadImageResource(stored(ResourceID::kCaptionRecord)).Stream());
  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kCaption), "Boats at dusk");
  EXPECT_EQ(record.GetKeywords(), keywords);

  ASSERT_TRUE(reader.HasSlices());
  std::vector<GRect> users;
  std::u16string name;
  // The filter passes user slices alone, so slices of other kinds that fill the rest of the bounds
  // would not show up in `users`.
  ForEachWalkedSlice(reader.GetSliceList(), SliceDescend::kSetsAndTables, slice_filter::kUser,
                     [&](const Slice& slice) {
                       users.push_back(slice.GetBounds());
                       name = reader.GetSliceName(slice);
                     });
  EXPECT_EQ(users, std::vector<GRect>{GRect(1, 1, 5, 4)});
  // The test never names its slice, so the name has to come from the reader.
  EXPECT_FALSE(name.empty());
  // Reading the slices again into a fresh list must give as many as the reader already holds.
  SliceList fromFile;
  reader.ReadSlicesFromFile(fromFile);
  EXPECT_EQ(fromFile.CountSlices(SliceCount::kAllOpened),
            reader.GetSliceList().CountSlices(SliceCount::kAllOpened));
  EXPECT_FALSE(reader.HasImageMaps());
  // Without image maps the file holds none, and the layer IDs are in the layer records.
  EXPECT_EQ(reader.GetResources().CountPluginResources(FourCC("miml")), 0);
  EXPECT_EQ(reader.GetResources().CountPluginResources(FourCC("mlyo")), 0);
  // Finding this one also shows that the count does see plug-in resources, so the two zeros above
  // mean absence.
  EXPECT_EQ(reader.GetResources().CountPluginResources(FourCC("mopt")), 1);
}

}  // namespace
}  // namespace gvf
