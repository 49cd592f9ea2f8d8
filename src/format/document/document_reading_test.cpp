/*
 * Builds small documents in memory, reads them back through ReadDocument and compares the pixels,
 * settings and failures with expected values. A test describes a File, with its header fields,
 * merged planes, layers and blocks, and bends one part of it before the read. Where the File model
 * cannot express the damage, the test puts the bytes together with ByteBuilder. Reading takes
 * place in the constructor of ReadDocument, so a File must be complete before that line, and later
 * changes to it need a new read. Refusals come back as strings through RefusalOf, which lets
 * damaged files be checked in loops.
 */
#include <functional>
#include <set>

#include "streams/descriptors/descriptor_io.h"
#include "style/effects/effects_descriptor.h"
#include "tests/support/color_engine.h"
#include "tests/support/document_files.h"
#include "tests/support/effect_settings.h"
#include "tests/support/format_library.h"

namespace gvf {
namespace {

using namespace fixture;

// The engine is declared before the library, so it is constructed first and destroyed last, around
// each test.
class DocumentReadingTest : public testing::Test {
  StColorEngine engine_;
  StCoreLibrary core_;
};

constexpr Rect kWhole = {0, 0, 8, 4};

// The 32 samples are the 8 by 4 pixels of kWhole, so the two must change together.
Plane Flat(uint8_t value) { return Plane(32, value); }

Bytes Word(uint32_t value) { return ByteBuilder().U32(value).Bytes(); }

// An RGB file of 8 by 4 with one layer of 1, 2, 3 at a transparency of 200.
File LayeredFile() {
  File file = PlainFile(kRGB, 3);
  file.AddLayer("Layer", kWhole, {Flat(1), Flat(2), Flat(3)}).AddChannel(kTransparency, Flat(200));
  return file;
}

// Stores the bit pattern of each float as a 32-bit word, which is how a plane of depth 32 is laid
// out here.
Bytes Floats(std::initializer_list<float> samples) {
  ByteBuilder out;
  for (const float sample : samples) out.U32(std::bit_cast<uint32_t>(sample));
  return out.Bytes();
}

// Gives the failure of a read as text. The test that cuts a file short relies on "none" standing
// for a read that did not fail.
std::string RefusalOf(const Bytes& bytes) {
  return FailureOf([&] { ReadDocument read(bytes); });
}

// Wide and high enough for several batches and tiles at every depth.
TEST_F(DocumentReadingTest, EveryModeDepthAndCompressionGivesTheStoredPixels) {
  constexpr int32_t kWidth = 1200, kHeight = 130;
  Random random(1);
  std::vector<Bytes> samples(5, Bytes(kWidth * kHeight));
  // The first third of a plane is noise and the rest is zero, which the next loop turns into 1.
  // Rows that hardly pack and rows that are one long run are thus both covered.
  for (Bytes& plane : samples) {
    random.Fill(std::span(plane).first(plane.size() / 3));
    for (uint8_t& sample : plane) sample |= 1;  // Nothing is trimmed away.
  }

  const std::pair<Mode, int> modes[] = {
      {kGray, 1}, {kRGB, 3}, {kCMYK, 4}, {kLab, 3}, {kDuotone, 1}};
  for (const int depth : {8, 16, 32}) {
    std::vector<Plane> planes;
    for (const Bytes& plane : samples) planes.push_back(AtDepth(plane, depth));
    for (const auto& [mode, colors] : modes) {
      for (const Compression compression : {kRaw, kPackBits, kPackBitsInlineCounts}) {
        // RGB goes through the three compressions at each depth. For the other modes depth / 16 is
        // 0, 1 and 2, so the remainder differs at each depth and a mode meets a different
        // compression each time, which keeps the number of large reads down.
        if (mode != kRGB && compression != (mode + depth / 16) % 3) continue;
        SCOPED_TRACE(testing::Message() << mode << " at " << depth << " in " << compression);
        File file(mode, kWidth, kHeight, depth);
        // A merged image with inline counts is refused, as a later test checks, so it stops at
        // kPackBits while the layer still gets the compression under test.
        file.compression = std::min(compression, kPackBits);
        // The plane after the colours is an extra channel of the merged image, read back below as
        // GetChannel(0). CMYK needs the most, 4 + 1, hence the five planes of samples.
        file.merged.assign(planes.begin(), planes.begin() + colors + 1);
        const ReadDocument flat(file);

        Layer& layer = file.AddLayer("Layer", {0, 0, kWidth, kHeight}, file.merged);
        // The last plane, an extra channel in the merged image, becomes the transparency of the
        // layer. That is why the layered read has no background while the flat one has.
        layer.channels.back().id = kTransparency;
        layer.compression = compression;
        const ReadDocument layered(file);

        EXPECT_TRUE(flat.image.HasBackground());
        EXPECT_FALSE(layered.image.HasBackground());
        for (const ReadDocument* read : {&flat, &layered}) {
          for (int i = 0; i < colors; ++i) EXPECT_TRUE(read->LayerChannel(0, i) == samples[i]);
          EXPECT_TRUE(Flatten(read->image.GetChannel(0)).pixels == samples[colors]);
        }
        EXPECT_TRUE(layered.LayerChannel(0, kTransparencyIndex) == samples[colors]);
      }
    }
  }
}

TEST_F(DocumentReadingTest, DeepSamplesNarrowAndOnlyFloatColorsAreToned) {
  File deep(kGray, 3, 1, 16);
  deep.merged = {ByteBuilder().U16(0).U16(0x8000).U16(0xFFFF).Bytes()};
  const ReadDocument narrowed(deep);
  EXPECT_EQ(narrowed.LayerChannel(0, 0), (Bytes{0, 128, 255}));
  EXPECT_NE(std::string(narrowed.format.GetWarning().KeyText()).find("16bit"), std::string::npos);

  ToningOptions oneStopUp;
  // One stop doubles the light: 0.1 becomes 0.2, or 51 of 255, and 0.4 becomes 0.8, or 204, while
  // 3.0 is cut off at 255. The transparency of 0.2 must stay at 51; toned, it would come out as
  // 102.
  oneStopUp.exposure = 1;
  for (const Mode mode : {kGray, kRGB}) {
    File file(mode, 3, 1, 32);
    file.colorModeData = WrittenBytes([&](SWriteStream& out) { oneStopUp.WriteToning(out); });
    file.merged.assign(mode == kGray ? 1 : 3, Floats({0.1f, 0.4f, 3.0f}));
    EXPECT_EQ(ReadDocument(file).LayerChannel(0, 0), (Bytes{51, 204, 255}));

    file.AddLayer("Layer", {0, 0, 3, 1}, file.merged)
        .AddChannel(kTransparency, Floats({0.2f, 0.2f, 0.2f}));
    const ReadDocument layered(file);
    EXPECT_EQ(layered.LayerChannel(0, 0), (Bytes{51, 204, 255}));
    EXPECT_EQ(layered.LayerChannel(0, kTransparencyIndex), Bytes(3, 51));
  }
}

TEST_F(DocumentReadingTest, AnIndexedImageBecomesAnRGBLayer) {
  File file(kIndexed, 2, 1);
  file.colorModeData.resize(768);
  // The palette holds 256 reds, then 256 greens, then 256 blues, so this is the green of entry 5.
  file.colorModeData[256 + 5] = 99;
  // Names entry 6 as the transparent one. Its pixel is expected to be clear, and to read as 255 in
  // green although the palette has 0 there.
  file.resources = {{1047, {0, 6}}};
  file.merged = {{5, 6}};
  const ReadDocument read(file);
  EXPECT_FALSE(read.image.HasIndexedLayers() || read.image.HasBackground());
  EXPECT_EQ(read.LayerChannel(0, 1), (Bytes{99, 255}));
  EXPECT_EQ(read.LayerChannel(0, kTransparencyIndex), (Bytes{255, 0}));
}

TEST_F(DocumentReadingTest, ExtraChannelsTakeTheEntriesAfterTheTransparencyAndEndAt56) {
  File file = LayeredFile();
  file.mergedHasTransparency = true;
  // Of the 60 planes 56 count. Three are colours and one is the transparency, which leaves 52
  // extra channels.
  file.merged.resize(60, Flat(7));
  // The first name and the first ID, "T" and 5, belong to the transparency. Extra channel 0
  // therefore gets "Ink" and 6, channel 1 gets "Ab" without an ID, and channel 2 gets neither, so
  // it falls back on an empty name, an opacity of 50 and an ID of its own.
  file.resources = {{1006, ByteBuilder().Text("\1T\3Ink\2Ab").Bytes()},
                    {1053, ByteBuilder().U32(5).U32(6).Bytes()}};
  const ReadDocument read(file);
  ASSERT_EQ(read.image.GetChannelCount(), 52);
  EXPECT_EQ(read.image.GetChannelName(0).GetKey(), "Ink");
  EXPECT_EQ(read.image.GetChannelID(0), 6u);
  EXPECT_EQ(read.image.GetChannelName(2).GetKey(), "");
  EXPECT_EQ(read.image.GetChannelInfo(2).opacity, 50);
  EXPECT_NE(read.image.GetChannelID(1), read.image.GetChannelID(2));
}

TEST_F(DocumentReadingTest, OlderLayersKeepTheirLook) {
  File file = LayeredFile();
  Layer& layer = file.layers[0];
  layer.opacity = 100;
  // Reads the file anew at each call, so a change to the layer takes effect in the next
  // expectation.
  const auto settings = [&] { return ReadDocument(file).image.GetLayer(0).GetSettings(); };

  layer.blendKey = "shad";
  EXPECT_EQ(settings().GetBlendMode(), BlendMode::kLinearBurn);
  // Without an "lshp" block the stored 100 of a "diff" layer becomes its fill opacity, and the
  // opacity itself is full. Once the block is added below, the 100 stays the opacity.
  layer.blendKey = "diff";
  EXPECT_EQ(settings().GetFillOpacity(), 100);
  EXPECT_EQ(settings().GetOpacity(), 255);
  EXPECT_FALSE(settings().GetTransparencyShapesLayer());
  layer.AddBlock("lshp", Word(2));
  EXPECT_EQ(settings().GetOpacity(), 100);
  EXPECT_EQ(ReadDocument(file).image.GetLayer(0).GetProtection().mode,
            LayerProtection::Mode::kPixels);
}

TEST_F(DocumentReadingTest, CurrentEffectsWinOverLegacyOnesUnlessDamaged) {
  // The two blocks turn on different effects, satin here and the drop shadow in the legacy one, so
  // the effect that is on tells which block was used.
  const Block current = {"lfx2", WrittenBytes([](SWriteStream& out) {
                           const CLayerFX satin = WithEffectOn(EffectIndex::kSatin);
                           WriteActionDescriptorValue(
                               out, TActionValue(LayerEffectsToDescriptor(satin)), true);
                         })};
  const Block legacy = {
      "lrFX", WrittenBytes([](SWriteStream& out) {
        WithEffectOn(EffectIndex::kDropShadow).WriteLegacy(out, *CImage().GetColorSpace());
      })};
  // The data ends right after 0x7FFFFFFF, so reading it as a descriptor fails and the legacy block
  // has to step in.
  const Block damaged = {"lfx2", ByteBuilder().U32(0).U32(16).U32(0x7FFFFFFF).Bytes()};
  const std::pair<std::vector<Block>, bool> cases[] = {
      {{current, legacy}, true}, {{legacy, current}, true}, {{damaged, legacy}, false}};
  for (const auto& [blocks, isCurrent] : cases) {
    File file = LayeredFile();
    file.layers[0].blocks = blocks;
    const CLayerFX effects = ReadDocument(file).image.GetLayer(0).GetEffects();
    EXPECT_EQ(effects.IsEffectOn(EffectIndex::kSatin), isCurrent);
    EXPECT_EQ(effects.IsEffectOn(EffectIndex::kDropShadow), !isCurrent);
  }
}

TEST_F(DocumentReadingTest, ARenderedMaskGivesWayToTheRealOne) {
  File file = LayeredFile();
  // With flag 8 the mask counts as rendered from something else, so it must not turn up as a layer
  // mask of its own.
  Layer& layer = file.layers[0].SetMask({kWhole, 0, /*flags=*/8}, Flat(50));
  EXPECT_FALSE(ReadDocument(file).image.GetLayer(0).HasLayerMask());

  // The real mask is 2 by 1 pixels, matching the two samples below. Its flags of 3 mean that it is
  // neither enabled nor linked.
  layer.realMask = {{1, 1, 3, 2}, 255, /*flags=*/3};
  layer.AddChannel(kRealUserMask, {60, 70});
  const ReadDocument read(file);
  const CLayer& masked = read.image.GetLayer(0);
  EXPECT_EQ(masked.GetLayerMaskBounds(), GRect(1, 1, 3, 2));
  EXPECT_EQ(Flatten(masked.GetLayerMaskTile()).pixels, (Bytes{60, 70}));
  EXPECT_EQ(masked.GetLayerMaskDefaultColor(), 255);
  EXPECT_FALSE(masked.IsLayerMaskEnabled() || masked.IsLayerMaskLinked());
  EXPECT_TRUE(masked.GetSettings().GetLayerMaskAsGlobalMask());
}

TEST_F(DocumentReadingTest, TheGlobalMaskKindOverridesALayersOwnEvenWhenShifted) {
  // An inverted mask reads as 255 - 50 = 205. Kind 128 leaves the choice to flag 4 of the layer,
  // kind 0 inverts even without the flag, and kind 1 does not invert even with it. The unknown
  // kind 77 also gives the samples as stored.
  const struct {
    uint8_t flags, kind, expected;
  } cases[] = {{0, 128, 50}, {4, 128, 205}, {0, 0, 205}, {4, 1, 50}, {4, 77, 50}};
  for (const auto& row : cases) {
    File file = LayeredFile();
    file.layers[0].SetMask({kWhole, 0, row.flags}, Flat(50));
    file.globalMask = Bytes(14);
    file.globalMask[12] = row.kind;
    EXPECT_EQ(ReadDocument(file).LayerChannel(0, kLayerMaskIndex), Flat(row.expected));

    // The layer info claims the first byte of the mask's length, and a byte follows the block.
    const Bytes info = file.BuildLayerInfo();
    ByteBuilder section;
    // The mask's length is 00 00 00 0E. A reader that trusted the claimed size would start one
    // byte late and see 00 00 0E 00, which is 3584 instead of 14.
    section.U32(info.size() + 1).Append(info).Append(WithLength(file.globalMask)).U8(0);
    ByteBuilder shifted;
    shifted.Append(file.BuildHeader()).U32(0).U32(0).Append(WithLength(section.Bytes()));
    shifted.Append(ImageData(file.merged, file.height, kRaw));
    EXPECT_EQ(ReadDocument(shifted.Bytes()).LayerChannel(0, kLayerMaskIndex), Flat(row.expected));
  }
}

TEST_F(DocumentReadingTest, LayersGetNamesAndIDsOfTheirOwn) {
  File file = PlainFile(kRGB, 3);
  for (int i = 0; i < 4; ++i) file.AddLayer("", kWhole, file.merged);
  // Three layers claim the ID 7 and the fourth has none. The last claimant, layer 2, keeps it, and
  // the others must get IDs that differ from it and from one another.
  for (int i = 0; i < 3; ++i) file.layers[i].AddBlock("lyid", Word(7));
  const ReadDocument read(file);

  std::set<LayerID> ids;
  for (const CLayer* layer : read.image.GetLayers()) ids.insert(layer->GetID());
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(read.image.GetLayer(2).GetID(), 7u);
  EXPECT_TRUE(read.format.HadMissingLayerID());
  EXPECT_TRUE(read.image.HasBackground());
  EXPECT_EQ(read.image.GetLayer(1).GetName().GetKey(), "Layer 2");
}

// A record over no pixels, with its colour channels or with none, is neither opaque nor the
// background: the document shows nothing of it.
TEST_F(DocumentReadingTest, ARecordOverNoPixelsIsAClearLayerAndNoBackground) {
  for (const bool colors : {false, true}) {
    File file = PlainFile(kRGB, 3);
    // The record has either no channels at all or three channels without samples; both must give
    // the same clear layer.
    file.AddLayer("Empty", {}, colors ? std::vector<Plane>(3) : std::vector<Plane>());
    file.AddLayer("Also empty", {2, 2, 2, 3});
    const ReadDocument read(file);
    SCOPED_TRACE(colors);
    EXPECT_FALSE(read.image.HasBackground());
    for (const CLayer* layer : read.image.GetLayers()) {
      EXPECT_TRUE(layer->IsEmpty()) << layer->GetName().GetKey();
    }
    EXPECT_EQ(read.LayerChannel(0, kTransparencyIndex), Bytes(32, 0));
  }
}

TEST_F(DocumentReadingTest, UnshapedLayersGrowToTheDocumentWhereThatIsAffordable) {
  File file = PlainFile(kRGB, 3);
  file.AddLayer("Near", {1, 1, 2, 2}, {{1}, {2}, {3}});
  file.AddLayer("Far", {40000, 0, 40001, 1}, {{1}, {2}, {3}});
  // These are layers 2 to 9. The first of them still grows to the corner of the document, but by
  // the last one the allowance for growing is used up, so it keeps its bounds.
  for (int i = 0; i < 8; ++i) file.AddLayer("Vast", {1, 1, 29999, 29999});
  for (Layer& layer : file.layers) layer.AddBlock("tsly", Word(0));
  const ReadDocument read(file);
  EXPECT_EQ(read.image.GetLayer(0).GetBounds(), read.image.GetBounds());
  EXPECT_EQ(read.image.GetLayer(1).GetBounds(), GRect(40000, 0, 40001, 1));
  EXPECT_EQ(read.image.GetLayer(2).GetBounds(), GRect(0, 0, 29999, 29999));
  EXPECT_EQ(read.image.GetLayer(9).GetBounds(), GRect(1, 1, 29999, 29999));
}

TEST_F(DocumentReadingTest, ThinUnshapedLayersDoNotAllGrowIntoWholeTiles) {
  File file = PlainFile(kRGB, 3);
  // A line has 30,000 pixels, but grown up to the top of the document it would span 201 rows, or
  // about six million. The first layer may do so and the fortieth may not.
  const Rect line{0, 200, 30000, 201};
  for (int i = 0; i < 40; ++i) {
    file.AddLayer("Line", line)
        .AddChannel(kTransparency, Plane(30000, 9))
        .AddBlock("tsly", Word(0));
  }
  const ReadDocument read(file);
  EXPECT_EQ(read.image.GetLayer(0).GetBounds().top, 0);
  EXPECT_EQ(read.image.GetLayer(39).GetBounds().top, 200);
}

TEST_F(DocumentReadingTest, IndexedLayersAreNotFlattenedAtASizeThatIsOnlyClaimed) {
  File file(kIndexed, 3000, 3000);
  file.colorModeData.resize(768);
  file.merged = {{}};  // Rows of no bytes.
  // The layer matters here: it is what would call for flattening the indexed picture, at a claimed
  // nine million pixels.
  file.AddLayer("Layer", {0, 0, 1, 1}, {{1}});
  EXPECT_ANY_THROW(ReadDocument{file});
}

TEST_F(DocumentReadingTest, ChannelsThatCannotBeUsedDoNotDisturbTheOthers) {
  // An RGB layer has the colours 0 to 2, so 3 and 56 are beyond them, and -4 is no usable ID
  // either. The user mask comes without a mask in the record, and the last entry is a second
  // channel 0.
  for (const Channel& odd : {Channel{3, Flat(9)}, Channel{56, Flat(9)}, Channel{-4, Flat(9)},
                             Channel{kUserMask, Flat(9)}, Channel{0, Flat(9), 3}}) {
    File file = LayeredFile();
    std::vector<Channel>& channels = file.layers[0].channels;
    // The odd channel goes both before and after the good ones. In front, it shows that its data
    // is stepped over correctly; at the end, that it does not replace what was read.
    channels.insert(channels.begin(), odd);
    channels.push_back(odd);
    const ReadDocument read(file);
    EXPECT_EQ(read.LayerChannel(0, 0), Flat(1)) << odd.id;
    EXPECT_EQ(read.LayerChannel(0, kTransparencyIndex), Flat(200)) << odd.id;
  }
}

TEST_F(DocumentReadingTest, SloppySectionsAreStillRead) {
  const File file = PlainFile(kRGB, 3);
  const auto withSection = [&](const ByteBuilder& section) {
    ByteBuilder out;
    out.Append(file.BuildHeader()).U32(0).U32(0).Append(WithLength(section.Bytes()));
    return out.Append(ImageData(file.merged, file.height, kRaw)).Bytes();
  };
  // The layer information is only a count of 0, followed by an empty global mask. The second
  // section has neither, but ends in a block of two bytes without padding.
  const Bytes noLayers = withSection(ByteBuilder().U32(2).U16(0).U32(0));
  const Bytes unpadded = withSection(ByteBuilder().U32(0).U32(0).Text("8BIMxxxx").U32(2).U16(0));
  for (const Bytes& bytes : {noLayers, unpadded}) {
    EXPECT_EQ(ReadDocument(bytes).LayerChannel(0, 1), Flat(20));
  }
}

TEST_F(DocumentReadingTest, WhatCannotBeHonouredIsRefused) {
  // A block without data that claims the given length, so the claim can be negative or run past
  // the end.
  const auto block = [](const char* key, int64_t length) { return Block{key, {}, "8BIM", length}; };
  const std::function<void(File&, Layer&)> damages[] = {
      [&](File&, Layer& layer) { layer.blocks = {block("xxxx", -12)}; },
      [&](File&, Layer& layer) { layer.blocks = {block("xxxx", 5000)}; },
      [](File&, Layer& layer) { layer.AddBlock("shVE", ByteBuilder().U32(1).U32(-1).Bytes()); },
      [](File& file, Layer&) {
        // From INT32_MIN to 0 the width is 2^31, one more than an int32_t can hold.
        file.AddLayer("Wide", {INT32_MIN, 0, 0, 1});
      },
      [](File& file, Layer&) {
        file.AddLayer("High", {0, 0, 1, 30001});
      },
      [](File& file, Layer&) {
        // The layer is a single pixel, so it is refused for its position and not for its size.
        file.AddLayer("Far", {INT32_MAX - 1, 0, INT32_MAX, 1});
      },
      [](File&, Layer& layer) {
        layer.SetMask({{0, 0, 30001, 1}}, {});
      },
      [](File&, Layer& layer) {
        layer.channels.push_back({9, {}, {}, 0xFFFFFFFF});
      },
      [](File&, Layer& layer) {
        layer.channels[0] = {0, Flat(1), 3, 1};
      },
      [](File&, Layer& layer) { layer.bounds.right = 30000, layer.compression = kRaw; },
      [&](File& file, Layer&) { file.blocks = {block("lnkD", -1)}; },
      [&](File& file, Layer&) { file.blocks = {block("lnkD", int64_t{1} << 32)}; },
      [&](File& file, Layer&) { file.blocks = {block("LMsk", -4)}; },
      [&](File& file, Layer&) { file.blocks = {block("xxxx", 4)}; },
      [](File& file, Layer&) { file.globalMask = Bytes(4); },
      [](File& file, Layer&) { file.compression = kPackBitsInlineCounts; },
      [](File& file, Layer&) { file.claimedChannels = 65535; },
  };
  for (const auto& damage : damages) {
    // Each damage gets a fresh file, so a refusal belongs to that damage alone. The index in the
    // message tells which one it was.
    File file = LayeredFile();
    damage(file, file.layers[0]);
    EXPECT_EQ(RefusalOf(file.Build()), "UnknownFormat") << &damage - damages;
  }
}

// Its merged image holds only extra channels, so without a layer there is no picture to read.
TEST_F(DocumentReadingTest, ASequentialFileOfNoLayerIsRefused) {
  for (const int merged : {0, 1}) {
    File file = PlainFile(kGray, merged, 8, 16, 16);
    file.version = 3;
    EXPECT_EQ(RefusalOf(file.Build()), "UnknownFormat") << merged;
    // The same file can be read once it has a layer, so the refusal above came from the lack of
    // one.
    file.AddLayer("Layer", {0, 0, 16, 16}, {Plane(256, 7)});
    const ReadDocument read(file);
    ASSERT_EQ(read.image.GetLayerCount(), 1) << merged;
    EXPECT_EQ(read.LayerChannel(0, 0), Plane(256, 7)) << merged;
  }
}

TEST_F(DocumentReadingTest, BlocksMayOverrunTheirRecordButNotMultiplyTheFile) {
  File file = PlainFile(kRGB, 3);
  const auto addOverrunning = [&] {
    // The block claims 4000 bytes and has none. The record goes in front so that the data of the
    // "Large" layer lies behind it for the claim to run into.
    file.layers.emplace_front().blocks = {{"TySh", {}, "8BIM", 4000}};
  };
  file.AddLayer("Large").AddBlock("xxxx", Bytes(4000));
  addOverrunning();
  EXPECT_EQ(ReadDocument(file).image.GetLayerCount(), 2);
  // Two records now claim the same 4000 bytes, so honouring both would take more data than the
  // file holds.
  addOverrunning();
  EXPECT_EQ(RefusalOf(file.Build()), "UnknownFormat");
}

TEST_F(DocumentReadingTest, ARowMayClaimAnySizeButMustUnpackToItsWidth) {
  File file(kGray, 2, 1);
  // The header claims a channel for which the file has no plane; withRow appends its row count and
  // its one row.
  file.claimedChannels = 1;
  const auto withRow = [&](const Bytes& row) {
    ByteBuilder out;
    return out.Append(file.Build()).U16(row.size()).Append(row).Bytes();
  };
  // 65535 is the largest count that 16 bits can state. The packed byte 0xFF repeats the next byte
  // 257 - 255 = 2 times, which fills the width of 2, and the rest of the row is ignored.
  Bytes longest(65535, 0);
  longest[0] = 0xFF;
  longest[1] = 9;
  EXPECT_EQ(ReadDocument(withRow(longest)).LayerChannel(0, 0), (Bytes{9, 9}));
  // The first row unpacks to one sample, too few for the width of 2, and the second to 257 - 254 =
  // 3, too many.
  for (const Bytes& row : {Bytes{0, 9}, Bytes{0xFE, 9}}) {
    EXPECT_THROW(ReadDocument{withRow(row)}, Quellmark::AssertionFailedException);
  }
}

TEST_F(DocumentReadingTest, AFileCutAnywhereFailsAndNoChangedByteDoesHarm) {
  File file = LayeredFile();
  // The mask, the name, the group and the extra merged channel bring more kinds of data within
  // reach of the cuts and changes below.
  file.layers[0].SetMask({kWhole}, Flat(50)).AddBlock("luni", UnicodeText(u"Name"));
  file.AddLayer("Group").AddBlock("lsct", Word(1));
  file.merged.push_back(Flat(4));
  const Bytes whole = file.Build();
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_NE(RefusalOf({whole.begin(), whole.begin() + i}), "none") << i;
    for (const uint8_t value : {0x00, 0x7F, 0xFF}) {
      Bytes changed = whole;
      changed[i] = value;
      // The outcome is left open, since a changed byte may still give a readable file. What counts
      // is that the call returns.
      RefusalOf(changed);
    }
  }
}

}  // namespace
}  // namespace gvf
