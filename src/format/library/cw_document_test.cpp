/*
 * Tests the document through the format library's front, and once directly, on small files built
 * in memory. The cases follow a document's life: listing layers without their pixels, compositing
 * planes, recovering from failed loads, and writing and reading back. Expected pixel values are
 * worked out by hand from one small grouped file.
 */
#include "format/library/cw_document.h"

#include "format/layers/layer_record.h"
#include "tests/support/document_files.h"
#include "tests/support/format_library.h"
#include "tests/support/recording_port.h"

namespace gvf {
namespace {

using namespace fixture;
using FrontDocumentTest = FormatLibraryTest;

// Two pixels: a background of 100, and a group with black at half strength over the left one.
File GroupedFile(uint16_t mode = kRGB, int colors = 3) {
  // Layers are added from the bottom up, so the group's end marker comes before its content and
  // the group itself after it. The positions are Paper 0, End 1, Ink 2 and Group 3.
  File file = PlainFile(mode, colors, 8, 2, 1);
  file.AddLayer("Paper", {0, 0, 2, 1}, std::vector(colors, Plane(2, 100)));
  file.AddLayer("End").AddBlock("lsct", ByteBuilder().U32(3).Bytes());
  file.AddLayer("Ink", {0, 0, 1, 1}, std::vector(colors, Plane{0}))
      .AddChannel(kTransparency, {128});
  file.AddLayer("Group").AddBlock("lsct", ByteBuilder().U32(2).Text("8BIMpass").Bytes());
  return file;
}

TEST_F(FrontDocumentTest, ListingLayersReadsNoPixelsAndALaterBandDoes) {
  File file = GroupedFile();
  Layer& large = file.AddLayer("Large", {0, 0, 1000, 1000}, {Plane(1'000'000)});
  // Stored raw, the plane takes its full million bytes in the file, so reading it would carry the
  // port far past the limit checked below.
  large.compression = kRaw;
  large.flags = Layer::kHiddenFlag;
  file.resources = {{1037, {0, 0, 0, 45}}, {1049, {0, 9}}, {1042, {0}}};
  OpenedFile opened(file, /*fastComposite=*/false);
  CWGalvorineFormat& front = opened.front;
  // These calls do not load anything themselves: before the first loading call the count is 0 and
  // there is no layer to name.
  EXPECT_EQ(front.GetLayerCount(), 0);
  EXPECT_EQ(front.GetLayerIDAt(0), kNoLayerID);
  EXPECT_EQ(CWErrorOf([&] { front.GetLayerName(0); }), CWError::kNullPointer);

  // This call loads the layer list, which the calls after it rely on.
  EXPECT_EQ(front.GetLoadedLayerCount(), 5);
  EXPECT_EQ(front.GetLayerName(2).GetKey(), "Ink");
  EXPECT_EQ(front.GetEnclosingGroupID(2), front.GetLayerID(3));
  EXPECT_EQ(front.GetSectionType(3), SectionType::kClosedGroup);
  EXPECT_EQ(front.GetBlendMode(3), BlendMode::kPassThrough);
  EXPECT_FALSE(front.IsVisible(4));
  // No read so far ends at 200,000 or beyond, so the pixels of the large layer were not touched.
  for (const auto& [position, count] : opened.port.reads) EXPECT_LT(position + count, 200'000u);

  // Asking for pixels loads the rest. On the left, black at 128 of 255 over 100 leaves 100 * 127 /
  // 255, rounded to 50; the right pixel stays 100.
  EXPECT_EQ(opened.ReadPlanes(0, 1), (Bytes{50, 100}));
  const CImage& image = *front.GetImage();
  // The angle of 45 comes from the file's resources. None of them holds 30, which is the altitude
  // expected all the same.
  EXPECT_EQ(std::pair(image.GetGlobalAngle(), image.GetGlobalAltitude()), std::pair(45, 30));
  EXPECT_FALSE(image.AreEffectsVisible());
  EXPECT_EQ(front.GetLayerBounds(2), GRect(0, 0, 1, 1));
  EXPECT_EQ(front.GetLayerRecord(4).GetBounds(), GRect(0, 0, 1000, 1000));
  // Position 5 is past the last layer and gives an empty record instead of an error.
  EXPECT_EQ(front.GetLayerRecord(5).GetChannelCount(), 0);
  EXPECT_EQ(front.GetCompCount(), 0);
}

TEST_F(FrontDocumentTest, ComputedBandsHoldThePlanesAskedFor) {
  OpenedFile rgb(GroupedFile(), /*fastComposite=*/false);
  rgb.front.EnsureLayers();
  // With the background hidden only Ink is left, so plane 3, the transparency after the three
  // colours, is 128 on the left and 0 on the right.
  rgb.front.SetVisible(0, false);
  EXPECT_EQ(rgb.ReadPlanes(3, 1), (Bytes{128, 0}));
  EXPECT_EQ(rgb.ReadPlanes(2, 2, AlphaHandling::kAsSource, true)[0], 0);
  // Converted over white, black at 128 leaves 255 - 128 = 127, and the empty right pixel becomes
  // 255.
  EXPECT_EQ(rgb.ReadPlanes(1, 1, AlphaHandling::kConvert, true), (Bytes{127, 255}));
  // RGB with transparency has planes 0 to 3, so two planes from 3 on are one too many.
  EXPECT_EQ(CWErrorOf([&] { rgb.ReadPlanes(3, 2); }), CWError::kAssertionFailed);

  OpenedFile cmyk(GroupedFile(kCMYK, 4), /*fastComposite=*/false);
  // Ink values run the other way from the bytes in the file: the paper's 100 reads as 155 and the
  // black 0 as 255. At 128 of 255 the left pixel is 155 + 100 * 128 / 255, about 205. The second
  // plane is the transparency, full in both pixels.
  EXPECT_EQ(cmyk.ReadPlanes(3, 2), (Bytes{205, 155, 255, 255}));
  cmyk.front.EnsureFlattened(nullptr);
  EXPECT_EQ(cmyk.front.GetLayerCount(), 1);
  EXPECT_EQ(cmyk.ReadPlanes(0, 1), (Bytes{205, 155}));
}

TEST_F(FrontDocumentTest, AFailedLoadLeavesNothingBehind) {
  Bytes cut = GroupedFile().Build();
  // One byte off the end spoils the whole document but not its layer list, so the next line still
  // finds four layers.
  cut.pop_back();
  OpenedFile damaged(cut, /*fastComposite=*/false);
  EXPECT_EQ(damaged.front.GetLoadedLayerCount(), 4);
  // Tried twice, since a document that wrongly took itself for loaded would fail only the first
  // time.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(CWErrorOf([&] { damaged.ReadPlanes(0, 1); }));

  struct Cancelling : LProgressScope {
    void SetProgress(double value) override {
      // Cancels in the middle of the load, when part of the document has already been read.
      if (value > 0.5) ThrowCancel();
    }
  } cancelling;
  OpenedFile opened(GroupedFile(), /*fastComposite=*/false);
  EXPECT_EQ(CWErrorOf([&] { opened.front.EnsureDocument(cancelling); }), CWError::kCancel);
  // The same document loads completely after the cancelled attempt.
  EXPECT_EQ(opened.ReadPlanes(0, 1), (Bytes{50, 100}));
  EXPECT_EQ(opened.front.GetLayerCount(), 4);
}

TEST_F(FrontDocumentTest, WritesThroughADocument) {
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  const GRect area(0, 0, 2, 1);
  CWGalvorineFormat front(port, 1, 2, 300 << 16, ImageMode::kGray);
  front.BeginWrite(/*useDocument=*/true, {});
  // The first two bytes are the colours of the two pixels and the last two their transparency.
  Bytes pixels = {10, 20, 255, 100};
  const PlaneReadRequest request(pixels.data(), area, 2, 1, 0, 1, /*alphaFlag=*/true);
  // Until a layer has been added there is nothing to take pixels or a mask, and an adjustment
  // layer cannot be made at all.
  EXPECT_EQ(CWErrorOf([&] { front.ReadNextPlanes(request); }), CWError::kLayerNotAdded);
  EXPECT_FALSE(front.AddLayerMask(area, 0));
  EXPECT_TRUE(CWErrorOf([&] { front.AddLayer(area, "Levels", LayerType::kAdjustment); }));

  // Called before BeginGroup because layers are added from the bottom up, and the end of a group
  // lies beneath its content.
  front.EndGroup(area);
  front.AddLayer(area, "Ink", LayerType::kPixel);
  front.ReadNextPlanes(request);
  EXPECT_TRUE(front.AddLayerMask(area, 0));
  // Taking every second byte of the same buffer gives the mask the values 10 and 255.
  front.ReadNextPlanes(PlaneReadRequest(pixels.data(), area, 4, 2));
  front.EndLayer();
  front.BeginGroup(area, SStringPair("Group"), /*closed=*/true);
  front.InsertChannel(0, {.color = {}, .name = SStringPair("Second"), .id = 2});
  front.WriteChannelPixels(0, area, pixels.data(), 2, 1);
  // Inserted at 0, this channel moves Second to position 1, where it is looked up after reading
  // back.
  front.InsertChannel(0, {.color = {}, .name = SStringPair("First"), .id = 1});
  LProgressScope progress;
  front.WriteDocument(progress);

  OpenedFile opened(BytesOf(block));
  CWGalvorineFormat& read = opened.front;
  EXPECT_EQ(read.GetHorizontalResolution(), 300 << 16);
  ASSERT_EQ(read.GetLoadedLayerCount(), 3);
  EXPECT_EQ(read.GetLayerName(0).GetKey(), "</Layer Set>");
  EXPECT_EQ(read.GetSectionType(2), SectionType::kClosedGroup);
  EXPECT_EQ(ChannelOfLayer(read.GetLayer(1), kTransparencyIndex, area).pixels, (Bytes{255, 100}));
  // Prefilled with 1 to show which bytes are written: with a step of 3 only bytes 0 and 3 may
  // change.
  Bytes mask(6, 1);
  read.ReadLayerMask(PlaneReadRequest(mask.data(), area, 6, 3), 1);
  EXPECT_EQ(mask, (Bytes{10, 1, 1, 255, 1, 1}));
  EXPECT_EQ(read.FindChannelByName(SStringPair("Second")), 1);
  EXPECT_EQ(Flatten(read.GetChannelByID(2)).pixels, (Bytes{10, 20}));
}

// A write that the file fails keeps the file's code, which the tools word as the file's failure;
// only the format's own refusals are told in their words.
TEST_F(FrontDocumentTest, AFailedWriteKeepsTheFilesCode) {
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  CWGalvorineFormat front(port, 1, 2, 300 << 16, ImageMode::kGray);
  front.BeginWrite(/*useDocument=*/true, {});
  const GRect area(0, 0, 2, 1);
  Bytes pixels = {10, 20, 255, 100};
  front.AddLayer(area, "Ink", LayerType::kPixel);
  front.ReadNextPlanes(PlaneReadRequest(pixels.data(), area, 2, 1, 0, 1, /*alphaFlag=*/true));
  front.EndLayer();
  LProgressScope progress;
  RecordingPort good;
  // Succeeding first on a good port shows that the document can be written, so the failure that
  // follows is the port's.
  EXPECT_EQ(CWErrorOf([&] { front.WriteDocumentTo(progress, good); }), std::nullopt);
  RecordingPort full;
  full.failWrites = true;
  EXPECT_EQ(CWErrorOf([&] { front.WriteDocumentTo(progress, full); }), CWError::kDiskFull);
  try {
    front.WriteDocumentTo(progress, full);
  } catch (const CWException& failure) {
    // An empty key means that no message of the format's own was attached.
    EXPECT_TRUE(failure.GetKey().IsEmpty());
  }
}

TEST_F(FrontDocumentTest, ResourceAccessTellsAbsentFromEmpty) {
  ImageResourceSet resources;
  // Made from its dimensions, this document has no file, so the resources start out empty and
  // nothing is loaded.
  CWDocument document(1, 1, resources, ImageMode::kRGB, 8);
  uint32_t size = 0;
  EXPECT_EQ(document.GetResourceSize(ResourceID::kGuides), -1);
  EXPECT_FALSE(document.ReadResource(ResourceID::kGuides, nullptr, size));
  // Setting an empty resource makes it present, with size 0.
  document.SetResource(ResourceID::kGuides, {});
  EXPECT_EQ(document.GetResourceSize(ResourceID::kGuides), 0);

  Carrowdeane::LGalvorineFormat& access = document.GetResourceAccess();
  access.SetPluginResource(FourCC("test"), 1, Bytes{4, 5});
  Bytes read(2);
  EXPECT_TRUE(access.ReadPluginResource(FourCC("test"), 1, nullptr, size));
  EXPECT_TRUE(access.ReadPluginResource(FourCC("test"), 1, read.data(), size));
  EXPECT_EQ(read, (Bytes{4, 5}));

  int32_t horizontal, vertical;
  document.GetResolution(horizontal, vertical);
  // A new document starts at 72, held as a fixed-point number with 16 fractional bits.
  EXPECT_EQ(vertical, 72 << 16);
  document.SetResolution(1, 2);
  document.GetResolution(horizontal, vertical);
  EXPECT_EQ(std::pair(horizontal, vertical), std::pair(1, 2));
}

}  // namespace
}  // namespace gvf
