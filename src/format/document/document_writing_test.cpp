#include <memory>

#include "color/spaces/gray_color_space.h"
#include "document/extensions/image_extra_data.h"
#include "document/fills/generated_layer.h"
#include "document/layers/indexed_layer.h"
#include "format/layers/layer_record.h"
#include "paths/shapes/polygon.h"
#include "pixels/routines/environment/noise.h"
#include "tests/support/channel_fixtures.h"
#include "tests/support/composites.h"
#include "tests/support/document_files.h"
#include "tests/support/effect_settings.h"
#include "tests/support/format_library.h"
#include "tests/support/layer_blocks.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/recording_port.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

using fixture::Bytes;
using DocumentWritingTest = DocumentTest;

void AddLayerWithEveryOption(CImage& image, Random& random) {
  CLayer& layer = AddNoiseLayer(image, {-5, 3, 140, 20}, random);
  layer.SetName({SStringPair(u"\u96F2 cloud", "? cloud"), NameTag::kEffectLayer});
  layer.SetProtection({.mode = LayerProtection::Mode::kPixels, .positionLocked = true});
  layer.SetRecordByte(1);
  GiveLayerMask(layer, FlatPlane::Noise({2, 1, 30, 9}, random), 255);
  layer.SetVectorMask(RectanglePath({0, 0, 128, 16}));
  EditSettings(layer, [](LayerSettings& settings) {
    BlendRangeSet ranges;
    ranges[3] = {10, 20, 200, 220};
    settings.SetBlendRanges(ranges);
    settings.SetBlendMode(BlendMode::kOverlay);
    settings.SetOpacity(200);
    settings.SetFillOpacity(90);
    settings.SetChannelRestrictions({0, 2});
    settings.SetKnockout(Knockout::kShallow);
    settings.SetKnockoutBlocking(Knockout::kDeep);
    settings.SetBlendClipped(false);
    settings.SetBlendInterior(true);
    settings.SetTransparencyShapesLayer(false);
    settings.SetLayerMaskLinked(false);
    settings.SetVectorMaskAsGlobalMask(true);
    settings.SetVectorMaskInverted(true);
    settings.SetFXRefPoint({1.5, -7});
    settings.SetEffects(WithEffectOn(EffectIndex::kDropShadow));
  });
}

void BuildRichDocument(CImage& image) {
  Random random(2);
  AddBackground(image, 30);
  AddGroup(image, [&] {
    AddLayerWithEveryOption(image, random);
    image.SetLayerClipped(AddNoiseLayer(image, {10, 0, 20, 32}, random), true);
  });
  AddPixelLayer(image, {4, 4, 9, 9}, 70).SetVisible(false);
  CLayer& fill = image.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), DefaultLayerName(5), true, 128, BlendMode::kNormal,
      5, Quellmark::MakeRef<Teluvar::SolidColorGenerator>(SharedColor(255, 0, 0))));
  fill.SetVectorMask(RectanglePath({32, 8, 64, 16}));
  image.AddLayer(LayerFromBlock(image, FourCC("nvrt"), {}));
  image.AddChannel(ChannelOf(FlatPlane::Noise(image.GetBounds(), random)),
                   {SharedColor(0, 255, 0), 80, 2, SStringPair(u"Gr\u00FCn", "Gruen"), 44});
}

void ExpectSameLayer(const CLayer& read, const CLayer& original) {
  EXPECT_EQ(read.GetKind(), original.GetKind());
  EXPECT_EQ(read.GetSectionType(), original.GetSectionType());
  EXPECT_TRUE(read.GetName().IsIdenticalTo(original.GetName()));
  EXPECT_TRUE(read.GetSettings() == original.GetSettings());
  EXPECT_EQ(read.GetProtection(), original.GetProtection());
  EXPECT_EQ(read.GetRecordByte(), original.GetRecordByte());
  EXPECT_EQ(read.IsClipped(), original.IsClipped());
  EXPECT_EQ(read.IsBackground(), original.IsBackground());
  EXPECT_EQ(read.HasVectorMask(), original.HasVectorMask());
  EXPECT_TRUE(Flatten(read.GetLayerMaskTile()) == Flatten(original.GetLayerMaskTile()));
}

TEST_F(DocumentWritingTest, ARichDocumentComesBackInEveryForm) {
  CImage image(256, 32);
  BuildRichDocument(image);
  const GalvorineFormatOptions forms[] = {{},
                                          {.compression = ChannelCompression::kRaw},
                                          {.storeComposite = false},
                                          {.sequential = true},
                                          {ChannelCompression::kPackBitsInlineCounts, true}};
  for (const GalvorineFormatOptions& options : forms) {
    SCOPED_TRACE(&options - forms);
    const ReadDocument read(WrittenDocument(image, options));
    ASSERT_EQ(read.image.GetLayerCount(), image.GetLayerCount());
    for (int32_t i = 0; i < image.GetLayerCount(); ++i) {
      SCOPED_TRACE(i);
      ExpectSameLayer(read.image.GetLayer(i), image.GetLayer(i));
    }
    LProgressScope progress;
    EXPECT_TRUE(read.image.GetCompositeChannels(true, progress) ==
                image.GetCompositeChannels(true, progress));

    ASSERT_EQ(read.image.GetChannelCount(), 1);
    EXPECT_TRUE(read.image.GetChannel(0) == image.GetChannel(0));
    const ChannelInfo& info = read.image.GetChannelInfo(0);
    EXPECT_EQ(std::tuple(info.opacity, info.kind, info.id), std::tuple(80, 2, 44u));
    EXPECT_TRUE(info.color == SharedColor(0, 255, 0) && info.name.GetText() == u"Gr\u00FCn");
  }
}

TEST_F(DocumentWritingTest, PatternsOfEffectsAndAnnotationsTravelAsDocumentBlocks) {
  CImage image(4, 4);
  CLayerFX effects = WithEffectOn(EffectIndex::kPatternFill);
  effects.SetPatternFillPattern(FlatPattern(60));
  AddPixelLayer(image, image.GetBounds()).SetEffects(effects);
  GetImageExtraData(image).SetEntries({{FourCC("txtA"), VMBuffer(5)}});

  const ReadDocument read(WrittenDocument(image));
  EXPECT_EQ(image.GetPatternList().GetCount(), 0);
  EXPECT_EQ(ShadeAt(read.image, {1, 1}), (Shade{60, 255}));
  EXPECT_EQ(GetImageExtraData(read.image).GetEntry(0).data.GetSize(), 5u);
}

TEST_F(DocumentWritingTest, RecordSizesAreWhatIsWritten) {
  CImage image(256, 32);
  BuildRichDocument(image);
  const CImage reference(image);
  LProgressScope progress;
  for (const CImage* basis : {static_cast<const CImage*>(nullptr), &reference}) {
    for (const CLayer* layer : image.GetLayers()) {
      const auto record =
          LayerRecord::BuildFromLayer(*layer, basis, ChannelCompression::kPackBits, true, progress);
      const Bytes bytes = WrittenBytes([&](SWriteStream& out) { record.Write(out); });
      EXPECT_EQ(record.GetRecordSize(), std::ssize(bytes));
      EXPECT_EQ(record.GetChannelDataSize(), std::ssize(WrittenBytes([&](SWriteStream& out) {
                  record.WriteChannelData(out, progress);
                })));

      RecordSection section(0, bytes.size());
      const LayerRecord read = LayerRecord::Read(ByteSource(bytes).Stream(), section, &image);
      const bool isShared = basis && layer->GetLayerType() == LayerType::kPixel;
      EXPECT_EQ(read.IsChannelShared(0), isShared);
      EXPECT_TRUE(!isShared || read.GetChannels()[0].GetStoredLength() == 2);
    }
  }
}

TEST_F(DocumentWritingTest, ARecordIsLaidOutAsOtherReadersExpect) {
  CImage image(8, 8);
  CLayer& layer = AddPixelLayer(image, {1, 2, 7, 3}, 40);
  layer.SetID(9);
  layer.SetName({SStringPair("Four"), NameTag::kNumberedLayer});
  GiveLayerMask(layer, FlatPlane({2, 2, 4, 3}, 255));
  layer.SetLayerMaskEnabled(false);
  LProgressScope progress;
  const auto record =
      LayerRecord::BuildFromLayer(layer, nullptr, ChannelCompression::kPackBits, true, progress);
  const Bytes bytes = WrittenBytes([&](SWriteStream& out) { record.Write(out); });

  ByteBuilder start;
  start.U32(2).U32(1).U32(3).U32(7).U16(5);
  for (const int id : {0, 1, 2, -1}) start.U16(id).U32(6);
  start.U16(-2).U32(4).Text("8BIMnorm").U8(255).U8(0).U8(8).U8(0).U32(record.GetExtraDataSize());
  start.U32(20).U32(2).U32(2).U32(3).U32(4).U8(0).U8(2).U16(0).U32(40);
  for (int i = 0; i < 10; ++i) start.U32(0x0000FFFF);
  start.Text("\4Four").U8(0).U16(0);
  start.Text("8BIMlyid").U32(4).U32(9).Text("8BIMlnsr").U32(4).Text("layr");
  start.Text("8BIMlspf").U32(4).U32(0).Text("8BIMclbl").U32(4).U32(1 << 24);
  start.Text("8BIMinfx").U32(4).U32(0).Text("8BIMknko").U32(4).U32(0).Text("8BIMfxrp").U32(16);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + start.Bytes().size()), start.Bytes());

  // The mask is too short to gain by packing.
  ByteBuilder pixels;
  for (const int value : {40, 40, 40, 255}) pixels.U16(1).U16(2).U8(-5).U8(value);
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { record.WriteChannelData(out, progress); }),
            pixels.U16(0).U8(255).U8(255).Bytes());
}

TEST_F(DocumentWritingTest, AVectorMaskIsAlsoStoredAsPixelsForReadersThatKnowNone) {
  CImage image(8, 8);
  CLayer& layer = AddPixelLayer(image, image.GetBounds());
  layer.SetVectorMask(RectanglePath({2, 2, 6, 5}));
  layer.SetVectorMaskInverted(true);
  LProgressScope progress;
  const auto record =
      LayerRecord::BuildFromLayer(layer, nullptr, ChannelCompression::kRaw, true, progress);
  EXPECT_EQ(record.GetLayerMask().flags, 8);
  EXPECT_EQ(record.GetLayerMask().defaultColor, 255);

  FlatPlane expected(record.GetLayerMask().bounds, 255);
  ASSERT_TRUE(expected.bounds.Contains({2, 2, 6, 5}));
  expected.Fill({2, 2, 6, 5}, 0);
  EXPECT_EQ(WrittenBytes(
                [&](SWriteStream& out) { record.GetChannels().back().WriteRows(out, progress); }),
            expected.pixels);
}

// The stored rendering reaches no further beyond the document than the document's own size, so
// that a small file cannot ask for a mask far larger than the image it describes. Inside the
// document a reader still sees the mask whole: the stored rows where they lie, the default colour
// where they were cut.
TEST_F(DocumentWritingTest, AVectorMaskIsStoredOnlyNearTheDocument) {
  struct Case {
    GRect path;
    GRect stored;
  };
  // A path's bounds take a pixel more on each side for its soft edge.
  for (const auto& [path, stored] : {
           Case{{-3, 2, 6, 11}, {-4, 1, 7, 12}},        // a little beyond: kept whole
           Case{{2, -3000, 6, 20000}, {1, -8, 7, 16}},  // far above and below
           Case{{-25000, 1, 3000, 2}, {-8, 0, 16, 3}},  // far to both sides
           Case{{2, -40000, 6, 40000}, {1, 0, 7, 8}},   // beyond any channel: the document only
           Case{{100, 100, 200, 200}, {}},              // nowhere near
       }) {
    for (const bool inverted : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(path) + (inverted ? " inverted" : ""));
      CImage image(8, 8);
      CLayer& layer = AddPixelLayer(image, image.GetBounds());
      layer.SetVectorMask(RectanglePath(path));
      layer.SetVectorMaskInverted(inverted);
      LProgressScope progress;
      const auto record =
          LayerRecord::BuildFromLayer(layer, nullptr, ChannelCompression::kRaw, true, progress);
      const LayerRecord::Mask& mask = record.GetLayerMask();
      EXPECT_EQ(mask.bounds, stored);

      FlatPlane rows(mask.bounds);
      rows.pixels = WrittenBytes(
          [&](SWriteStream& out) { record.GetChannels().back().WriteRows(out, progress); });
      FlatPlane seen(image.GetBounds(), mask.defaultColor);
      seen.Paste(rows, rows.bounds);
      EXPECT_EQ(seen, FilledPlane(image.GetBounds(), [&](MaskPlane& plane) {
                  plane.SetConstant(255);
                  layer.RenderVectorMask(plane);
                }));
    }
  }
}

// The stored mask is measured and then stored, in strips that reach past the document, and the
// composite reads the same mask again in tiles: the write draws it no more often than one reading
// of the stored rows does.
TEST_F(DocumentWritingTest, AWriteDrawsEachVectorMaskOnce) {
  CImage image(2048, 1024);
  CLayer& layer = AddPixelLayer(image, image.GetBounds(), 90);
  layer.SetVectorMask(PathOf(ZigzagOutline(40, {0, 0, 1024, 2048})));
  const auto scansOf = [](const auto& work) {
    const int64_t before = GVPolygon::GetScanCount();
    work();
    return GVPolygon::GetScanCount() - before;
  };
  LProgressScope progress;
  const int64_t stored = scansOf([&] {
    LayerRecord::BuildFromLayer(layer, nullptr, ChannelCompression::kPackBits, true, progress);
  });
  ASSERT_GT(stored, 1);
  for (const bool storeComposite : {false, true}) {
    EXPECT_EQ(scansOf([&] { WrittenDocument(image, {.storeComposite = storeComposite}); }), stored)
        << storeComposite;
  }
}

TEST_F(DocumentWritingTest, TheStoredCompositeIsMattedAndSaysThatItHasTransparency) {
  CImage image(2, 1);
  AddPixelLayer(image, {0, 0, 1, 1}, 0, 128);
  image.AddChannel(TiledChannel(image.GetBounds(), 9), {});
  OpenedFile opened(WrittenDocument(image));
  EXPECT_FALSE(opened.front.IsCompositeComputed());
  EXPECT_TRUE(opened.front.MergedHasTransparency());
  EXPECT_EQ(opened.ReadPlanes(2, 3), (Bytes{127, 255, 128, 0, 9, 9}));

  Bytes names(opened.front.GetResourceSize(ResourceID::kChannelNames));
  opened.front.ReadResource(ResourceID::kChannelNames, names.data(), names.size());
  EXPECT_EQ(names, ByteBuilder().U8(12).Text("Transparency").U8(0).Bytes());
}

TEST_F(DocumentWritingTest, ALoneBackgroundNeedsNoLayersAndChannelsEndAt56) {
  CImage image(3, 1);
  AddBackground(image, 30);
  for (int i = 0; i < 60; ++i) image.AddChannel(TiledChannel(image.GetBounds(), i), {});
  OpenedFile opened(WrittenDocument(image));
  EXPECT_FALSE(opened.front.HasLayers());
  EXPECT_EQ(opened.front.GetChannelCount(), 56);
  EXPECT_EQ(opened.ReadPlanes(0, 1), Bytes(3, 30));
  EXPECT_EQ(opened.ReadPlanes(55, 1), Bytes(3, 52));

  const ReadDocument sequential(WrittenDocument(image, {.sequential = true}));
  EXPECT_EQ(sequential.LayerChannel(0, 0), Bytes(3, 30));
}

// Its pixels are measured, and then drawn again to be stored: both times with the same noise,
// whatever dithered work the process did before.
TEST_F(DocumentWritingTest, ADitheredGradientFillIsStoredAsItWasMeasured) {
  using Teluvar::Gradient;
  using Teluvar::GradientStyle;
  const Teluvar::GradientGeneratorSettings fills[] = {
      {.gradient = Gradient(SharedColor(255, 0, 0)),
       .style = GradientStyle::kRadial,
       .dither = true},
      // Dithered into runs, whose lengths the noise decides.
      {.gradient = Gradient(SharedColor(100, 0, 0), SharedColor(104, 0, 0)), .dither = true}};
  for (const Teluvar::GradientGeneratorSettings& fill : fills) {
    CImage image(96, 40);
    AddBackground(image);
    AddGradientFill(image, fill);
    for (const GalvorineFormatOptions& options :
         {GalvorineFormatOptions{}, GalvorineFormatOptions{.storeComposite = false}}) {
      for (const uint32_t consumed : {0u, 100u, kNoiseCycle}) {
        DitherElsewhere(consumed);
        const ReadDocument read(WrittenDocument(image, options));
        EXPECT_EQ(read.image.GetLayerCount(), 2) << consumed;
      }
    }
  }
}

// Every value that a write reports; at one of them every cache gives its memory back, as a failed
// allocation anywhere makes it do.
struct TossingProgress final : LProgressScope {
  explicit TossingProgress(int tossAt) : tossAt(tossAt) {}
  void SetProgress(double value) override {
    if (reports++ == tossAt) CTossable::TossAll();
    LProgressScope::SetProgress(value);
  }
  int tossAt;
  int reports = 0;
};

// The merged image is measured from the composite and then stored from it: whenever the document's
// cache loses its pixels, the stored rows are still those that were measured, and so are they
// whatever dithered work the process did before.
TEST_F(DocumentWritingTest, ADitheredCompositeIsStoredAsItWasMeasuredWhateverTheCacheLoses) {
  const auto written = [](bool dither) {
    auto image = std::make_unique<CImage>(300, 150);
    AddBackground(*image, 60);
    AddGradientFill(
        *image, {.gradient = Teluvar::Gradient(SharedColor(100, 20, 0), SharedColor(104, 30, 8)),
                 .style = Teluvar::GradientStyle::kRadial,
                 .dither = dither});
    return image;
  };
  const std::unique_ptr<CImage> dithered = written(true);
  const auto write = [&](TossingProgress& progress, uint32_t consumed = 0,
                         CImage* image = nullptr) {
    CTossable::TossAll();
    DitherElsewhere(consumed);
    return WrittenBytes([&](SWriteStream& stream) {
      ImageResourceSet resources;
      Teluvar::GalvorineFormat(resources).Write(image ? *image : *dithered, stream, progress);
    });
  };
  TossingProgress counted(-1);
  const Bytes expected = write(counted);
  ASSERT_GT(counted.reports, 8);
  for (int tossAt = 0; tossAt < counted.reports; ++tossAt) {
    TossingProgress progress(tossAt);
    EXPECT_EQ(write(progress), expected) << "the caches tossed at report " << tossAt;
  }
  TossingProgress elsewhere(-1);
  EXPECT_EQ(write(elsewhere, 777), expected);
  // The noise shows in the file, or none of this would hold anything.
  const std::unique_ptr<CImage> plain = written(false);
  TossingProgress undithered(-1);
  EXPECT_NE(write(undithered, 0, plain.get()), expected);
}

// Rows that pack otherwise than they were measured would not be the rows that the counts before
// them describe: the write fails instead of storing them.
TEST_F(DocumentWritingTest, AChannelWhosePixelsChangeBetweenItsPassesIsNotStored) {
  CImage image(40, 3);
  Teluvar::PixelLayer& background = AddBackground(image, 10);
  LProgressScope progress;
  LayerChannelData channel;
  channel.PrepareComposite(image, 0, ChannelCompression::kPackBits, false, progress);
  Bytes ramp(40 * 3);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
  background.WriteTileRect(image.GetBounds(), 0, ramp.data(), 40, 1);
  EXPECT_THROW(WrittenBytes([&](SWriteStream& stream) { channel.WriteRows(stream, progress); }),
               Quellmark::AssertionFailedException);
}

TEST_F(DocumentWritingTest, AnIndexedDocumentIsStoredAsItsIndexesOrNotAtAll) {
  CImage image(2, 1);
  const NativeQuad colors[] = {NativeQuad::FromRGB(7, 8, 9), NativeQuad::FromRGB(1, 1, 1, 0)};
  AddOnTop(image, std::make_unique<Teluvar::IndexedLayer>(&image, DefaultLayerName(1), true,
                                                          image.GetBounds(), BlendMode::kNormal,
                                                          255, ColorTable(colors), 0, 1))
      .FillRect({1, 0, 2, 1}, 1);
  const ReadDocument read(WrittenDocument(image));
  EXPECT_EQ(read.format.GetHeader().colorTable.GetCount(), 2);
  EXPECT_EQ(read.LayerChannel(0, 2), (Bytes{9, 255}));
  EXPECT_EQ(read.LayerChannel(0, kTransparencyIndex), (Bytes{255, 0}));

  AddPixelLayer(image, image.GetBounds());
  EXPECT_THROW(WrittenDocument(image), Quellmark::AssertionFailedException);
  EXPECT_EQ(FailureOf([&] { WrittenDocument(image, {ChannelCompression::kPackBitsInlineCounts}); }),
            "BadGalvorineType");
}

// A duotone document lies on the gray colour space, and is told by the inks that it was read with:
// it is stored with them as a duotone, flat or layered, or as gray when they cannot be read. The
// colour-mode data is kept as it was read in every mode.
TEST_F(DocumentWritingTest, ADuotoneIsStoredAsOneWhileItsInksCanBeRead) {
  using namespace fixture;
  const Bytes inks = DuotoneData({{"Orange", {0, 65535, 32896, 0}}, {"Black"}});
  Bytes shortInks = inks;
  shortInks.pop_back();
  Bytes fiveInks = inks;
  fiveInks[3] = 5;
  const struct {
    Mode mode;
    Bytes colorModeData;
    Mode stored;
  } cases[] = {
      {kDuotone, inks, kDuotone},
      {kDuotone, DuotoneData({}), kDuotone},
      {kDuotone, shortInks, kGray},
      {kDuotone, fiveInks, kGray},
      {kDuotone, {}, kGray},
      {kGray, inks, kGray},
      {kMultichannel, inks, kMultichannel},
  };
  for (const auto& [mode, colorModeData, stored] : cases) {
    for (const bool layered : {false, true}) {
      SCOPED_TRACE(testing::Message() << mode << " with " << colorModeData.size() << " bytes"
                                      << (layered ? ", layered" : ""));
      File file = NoiseFile(mode, 4, 3, 2);
      file.colorModeData = colorModeData;
      if (layered) file.AddLayer("Top", {1, 1, 3, 3}, {Plane(4, 9), Plane(4, 200)});
      ReadDocument read(file);
      const Bytes bytes = WrittenBytes([&](SWriteStream& stream) {
        LProgressScope progress;
        read.format.Write(read.image, stream, progress);
      });
      ASSERT_GE(bytes.size(), 30 + colorModeData.size());
      EXPECT_EQ(LoadBigEndian<uint16_t>(&bytes[24]), stored);
      EXPECT_EQ(LoadBigEndian<uint32_t>(&bytes[26]), colorModeData.size());
      EXPECT_EQ(Bytes(&bytes[30], &bytes[30 + colorModeData.size()]), colorModeData);
      const ReadDocument again(bytes);
      EXPECT_EQ(again.image.GetLayerCount(), read.image.GetLayerCount());
      LProgressScope progress;
      EXPECT_TRUE(again.image.GetCompositeChannels(true, progress) ==
                  read.image.GetCompositeChannels(true, progress));
    }
  }

  // One that was not read has no inks.
  CImage image(2, 2, Teluvar::GrayColorSpace::Instance());
  AddBackground(image, 30);
  EXPECT_EQ(WrittenDocument(image)[25], kGray);
}

// Counts the reads of layers' channels, of which measuring the rows of a layer makes at least one.
struct LayerChannelReads : Teluvar::ImageExtension {
  explicit LayerChannelReads(CImage& image) : ImageExtension(image) {}
  std::unique_ptr<ImageExtension> Clone(CImage& image) const override {
    return CloneExtension(*this, image);
  }
  void CopyFrom(const ImageExtension&) override {}
  void AdjustLayerChannel(MaskPlane&, LayerID, int) override { ++count; }
  static inline int64_t count = 0;
};

// Documents made while it lives count their layers' channel reads.
class CountedDocumentWritingTest : public DocumentTest {
 protected:
  CountedDocumentWritingTest() { reads_.Initialize(); }
  ~CountedDocumentWritingTest() override { reads_.Terminate(); }

 private:
  TExtensionAdder<CImage, Teluvar::ImageExtension, LayerChannelReads> reads_;
};

// Where the layer section of a written file starts: after the header, the colour-mode data and
// the image resources.
int64_t LayerSectionStart(const Bytes& file) {
  constexpr int64_t kHeaderSize = 26;
  const int64_t resources = kHeaderSize + 4 + LoadBigEndian<uint32_t>(&file[kHeaderSize]);
  return resources + 4 + LoadBigEndian<uint32_t>(&file[resources]);
}

// A file's positions are 32-bit. Written from near their end, a document whose layers or merged
// image would pass it is refused once measured, before their pixels are written; layers that would
// pass it even at the least that their sides allow, before any of their rows is measured.
TEST_F(CountedDocumentWritingTest, APartThatWouldEndPastTheLastPositionIsRefusedBeforeItsPixels) {
  // Keeps nothing but how far the writes reach.
  struct ReachPort : RecordingPort {
    void Write(uint32_t position, uint32_t count, const void*) override {
      end = std::max(end, int64_t{position} + count);
    }
    int64_t end = 0;
  };
  CImage image(300, 200);
  Random random(5);
  AddNoiseLayer(image, image.GetBounds(), random);
  AddNoiseLayer(image, image.GetBounds(), random);
  const Bytes whole = WrittenDocument(image);
  const int64_t size = std::ssize(whole);
  // Each of the eight channels packs its 200 rows into at least 8 bytes a row, their size
  // included: the layers take at least 12,800 bytes beyond the two lengths before them.
  const int64_t leastLayers = LayerSectionStart(whole) + 8 + 8 * 200 * 8;
  const struct {
    int64_t room;
    const char* refusal;  // Null when the file fits.
    bool measured;
  } cases[] = {
      {size, nullptr, true},
      {size - 1, "The merged image cannot be written", true},
      {size / 2, "The layers cannot be written", true},
      {leastLayers, "The layers cannot be written", false},
  };
  for (const auto& [room, refusal, measured] : cases) {
    SCOPED_TRACE(room);
    LayerChannelReads::count = 0;
    ReachPort port;
    const int64_t start = UINT32_MAX - room;
    SWriteStream stream(port, ByteOrder::kBigEndian, 4096, static_cast<uint32_t>(start));
    LProgressScope progress;
    ImageResourceSet resources;
    const auto write = [&] {
      Teluvar::GalvorineFormat(resources, {}).Write(image, stream, progress);
      stream.Flush();
    };
    if (!refusal) {
      write();
      EXPECT_EQ(port.end, UINT32_MAX);
      EXPECT_GT(LayerChannelReads::count, 0);
      continue;
    }
    try {
      write();
      ADD_FAILURE() << "written";
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_TRUE(std::string(LocalizeKey(failure.GetKey()).UTF8View()).starts_with(refusal));
    }
    EXPECT_EQ(LayerChannelReads::count > 0, measured);
    stream.Flush();
    // The merged image alone is more than the sizes above leave room for.
    EXPECT_LT(port.end - start, size - int64_t{3} * 300 * 200);
  }
}

}  // namespace
}  // namespace gvf
