/*
 * Feeds hand-made tagged blocks to the layer reader and checks three things: the parameters kept,
 * the bytes written back and the pixels produced. Small helpers spell out the records as 16-bit
 * words, and the fixture turns them into layers and runs pixels through these. Most tests are
 * tables of cases whose failure message gives the index of the case. The fixture keeps the core
 * started throughout, while tests that need a colour engine create one themselves.
 */
#include "document/adjustments/adjustment_layer.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "document/adjustments/color_adjustments.h"
#include "document/adjustments/curves_layer.h"
#include "document/adjustments/hue_saturation_layer.h"
#include "document/adjustments/levels_layer.h"
#include "style/gradients/gradient.h"
#include "tests/support/color_engine.h"
#include "tests/support/color_spaces.h"
#include "tests/support/failures.h"
#include "tests/support/layer_blocks.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<PixelBytes>;
using Teluvar::ColorSpace;

struct Block {
  uint32_t key;
  Bytes data;
};

Bytes operator+(const Bytes& a, const Bytes& b) {
  return ByteBuilder().Append(a).Append(b).Bytes();
}

// Writes the whole list `times` times over, so Words({1, 2}, 2) is the eight bytes of 1, 2, 1, 2.
Bytes Words(std::initializer_list<int> words, int times = 1) {
  ByteBuilder bytes;
  while (times-- > 0) {
    for (const int word : words) bytes.U16(word);
  }
  return bytes.Bytes();
}

Bytes Text(const char* text) { return ByteBuilder().Text(text).Bytes(); }

// Zeros fill the last group of four: 39 bytes become 40, and 40 stay 40.
Bytes Padded(Bytes bytes) {
  bytes.resize((bytes.size() + 3) / 4 * 4);
  return bytes;
}

// A flag byte that is set, and the byte after it.
constexpr int kOn = 0x100;

// An entry of levels is the input range, the output range and a last value that is neutral at 100.
const Bytes kNeutralLevels = Words({0, 255, 0, 255, 100});
const Bytes kOtherLevels = Words({10, 200, 5, 250, 150});
// A count of two points, then the pairs 255 with 0 and 0 with 255. The line through them inverts,
// so 55 gives 200.
const Bytes kInvertingCurve = Words({2, 255, 0, 0, 255});
// The first byte of a curves record chooses between points and tables of 256 values. Any value but
// 0 reads as tables and is written back as 1.
const Bytes kPointForm = {0};
const Bytes kTableForm = {1};

Bytes InvertingTable() {
  Bytes table(256);
  for (int i = 0; i < 256; ++i) table[i] = 255 - i;
  return table;
}

// The gradient runs from red to blue, so black turns red. With kOn the gradient is reversed and
// black turns blue.
Bytes GradientMapRecord(int flags) {
  Teluvar::Gradient gradient(SharedColor(255, 0, 0), SharedColor(0, 0, 255));
  gradient.SetTransparencyStops({{.location = 0}, {.location = 1}});
  return Padded(Words({1, flags}) +
                WrittenBytes([&](SWriteStream& out) { gradient.WriteBinary(out); }));
}

// Version 3 holds three 32-bit colour values, a 32-bit density and a flag, 20 bytes in all. Each
// 32-bit value is two words, the high one first: a density of 1 << 20 is written as 16 and 0.
Bytes PhotoFilterRecord(int z, int density) {
  return Words({3, 0, 32768, 0, 32768, 0, z, density >> 16, density, 0});
}

// A record for each key, with every parameter that is not structure drawn by `draw`.
template <class Draw>
std::vector<Block> SampleBlocks(Draw draw) {
  const auto any = [&](int count) {
    ByteBuilder bytes;
    while (count-- > 0) bytes.U16(draw());
    return bytes.Bytes();
  };
  // Odd draws set the flag, negative ones too, since -361 % 2 is -1 and counts as true.
  const int colorize = draw() % 2 ? kOn : 0;
  const Bytes curve = Words({0}) + kInvertingCurve;
  // The blocks stand in the order of AdjustmentKind, which the round trip relies on when it counts
  // the kinds. Each record has the very form that its layer writes, or comparing the bytes would
  // fail. Levels, for example, take 2 + 29 * 10 bytes, then 8 for the tag, version and total of
  // 61, then 32 * 10 for the other entries: 620.
  return {
      {FourCC("levl"), Words({2}) + any(29 * 5) + Text("Lvls") + Words({3, 61}) + any(32 * 5)},
      {FourCC("curv"), Padded(kPointForm + Words({1, 0, 1}) + kInvertingCurve + Text("Crv ") +
                              Words({4, 0, 1}) + curve)},
      {FourCC("brit"), any(3) + Words({kOn})},
      {FourCC("blnc"), any(9) + Words({colorize})},
      {FourCC("hue "), Words({1, colorize}) + any(24)},
      {FourCC("selc"), Words({1, draw() % 2, 0, 0, 0, 0}) + any(36)},
      {FourCC("thrs"), any(1) + Words({0})},
      {FourCC("nvrt"), {}},
      {FourCC("post"), any(1) + Words({0})},
      {FourCC("hue2"), Words({2, colorize, -90}) + any(47)},
      {FourCC("mixr"), Words({1, colorize ? 1 : 0}) + any(20)},
      {FourCC("grdm"), GradientMapRecord(kOn)},
      {FourCC("phfl"), Words({3, 0, draw(), 0, draw(), 0, draw()}) + any(2) + Words({kOn})},
  };
}

class AdjustmentLayerTest : public ::testing::Test {
 protected:
  // The cast is to a reference, so a block that gave a layer of another class throws std::bad_cast
  // instead of yielding null.
  template <class Layer = Teluvar::AdjustmentLayer>
  std::unique_ptr<Layer> Read(const char (&key)[5], const Bytes& data) {
    auto layer = LayerFromBlock(image, FourCC(key), data);
    return std::unique_ptr<Layer>(&dynamic_cast<Layer&>(*layer.release()));
  }

  static Pixels Adjust(const CLayer& layer, const Pixels& pixels) {
    const TestTile source(layer.GetColorSpace(), pixels);
    TestTile destination(layer.GetColorSpace(), source.GetBounds());
    // Colours that the layer fails to write stay 77 and show up in the comparison.
    destination.Fill(77, 77);
    layer.ApplyAdjustment(source, destination);
    return destination.Pixels();
  }

  // The layer takes its colour space from its document, so another space needs a document of its
  // own.
  static Pixels Adjust(const ColorSpace* space, const Block& block, const Pixels& pixels) {
    CImage document(4, 4, space);
    return Adjust(*LayerFromBlock(document, block.key, block.data), pixels);
  }

  // Declared first, so the core is started before the other members are made and stops after they
  // are gone.
  const StCoreLibrary core;
  const ColorSpace* const rgb = Teluvar::RGBColorSpace::Instance();
  const ColorSpace* const cmyk = Teluvar::CMYKColorSpace::Instance();
  const ColorSpace* const lab = Teluvar::LabColorSpace::Instance();
  const ColorSpace* const gray = Teluvar::GrayColorSpace::Instance();
  CImage image{40, 30};
};

TEST_F(AdjustmentLayerTest, EveryRecordIsWrittenBackAsReadAndSurvivesCloning) {
  // Without an engine the photo filter would pass its pixels through, and its part of the test
  // would prove nothing.
  const StColorEngine engine;
  Random random;
  // Half the values are as a user would set them, and the rest are the worst that a file can hold.
  const int extremes[] = {-32768, -361, -1, 0, 1, 256, 32767};
  const auto draw = [&] { return random.Bool() ? random.Int(-100, 100) : random.Pick(extremes); };
  for (int round = 0; round < 40; ++round) {
    // Forty rounds give each of the four colour spaces ten sets of records.
    const ColorSpace* space = std::array{rgb, cmyk, lab, gray}[round % 4];
    CImage document(4, 4, space);
    TestTile noise(space, GRect(0, 0, 64, 1));
    noise.Randomize(random);

    int kind = 0;
    for (const Block& block : SampleBlocks(draw)) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", kind " << kind);
      auto layer = LayerFromBlock(document, block.key, block.data);
      EXPECT_EQ(layer->GetKind(), LayerKind::kAdjustment);
      EXPECT_EQ(layer->GetTaggedBlockKey(), block.key);
      EXPECT_EQ(AdjustmentOfKey(block.key), static_cast<AdjustmentKind>(kind++));

      const Pixels adjusted = Adjust(*layer, noise.Pixels());
      // The assignment destroys the layer that was read, so the clone has to manage with its own
      // parameters and tables.
      layer = layer->Clone();
      EXPECT_EQ(BlockDataOf(*layer), block.data);
      EXPECT_EQ(Adjust(*layer, noise.Pixels()), adjusted);
    }
  }
}

TEST_F(AdjustmentLayerTest, TruncatedRecordsFail) {
  // A constant draw keeps the values harmless, so that only the missing bytes can cause the
  // failure.
  for (Block block : SampleBlocks([] { return 1; })) {
    // Levels count their entries by the length, and inversion has nothing to read.
    if (block.key == FourCC("levl") || block.key == FourCC("nvrt")) continue;
    // A quarter is too little even for the shortest: the 4 bytes of a threshold become 1, less
    // than its first word.
    block.data.resize(block.data.size() / 4);
    EXPECT_THROW(LayerFromBlock(image, block.key, block.data), Quellmark::OperationFailedException);
  }
}

TEST_F(AdjustmentLayerTest, UnknownVersionsAndImpossibleCountsAreRefused) {
  const Block blocks[] = {
      {FourCC("levl"), Words({1, 0})},
      {FourCC("levl"), Words({1, 6})},
      {FourCC("curv"), kPointForm + Words({0})},
      {FourCC("curv"), kPointForm + Words({5})},
      {FourCC("curv"), kTableForm + Words({4})},
      {FourCC("curv"), kTableForm + Words({3, 0x7FFF, 0})},
      {FourCC("curv"), kPointForm + Words({1, 0, 0}) + Text("Crv ") + Words({5})},
      {FourCC("hue2"), Words({3})},
      {FourCC("selc"), Words({2})},
      {FourCC("mixr"), Words({0})},
      {FourCC("grdm"), Words({2})},
      {FourCC("phfl"), Words({4})},
  };
  for (const Block& block : blocks) {
    // The 99 spare bytes keep a record from failing merely because it ends too soon. Comparing the
    // keys of the messages then shows that the version or the count was refused.
    EXPECT_EQ(FailureKeyOf([&] { LayerFromBlock(image, block.key, block.data + Bytes(99)); }),
              FailureKeyOf(ThrowUnknownAdjustmentFormat));
  }
  EXPECT_FALSE(FindLayerTypeForBlock(kEditorSignature, FourCC("    ")));
  EXPECT_FALSE(FindLayerTypeForBlock(FourCC("KoRr"), FourCC("levl")));
}

TEST_F(AdjustmentLayerTest, LevelsReadAllVersions) {
  struct Case {
    Bytes record;
    std::vector<int> changedEntries;
  };
  // Entries 0 to 27 are neutral and entry 28 is changed. These 29 come before the "Lvls"
  // extension.
  const Bytes first29 = Words({2}) + Words({0, 255, 0, 255, 100}, 28) + kOtherLevels;
  // Version 1 has a count and entries of eight words, of which the nines are skipped. Later
  // versions go by the length: nine bytes left over are too few for an entry of ten, and a count
  // of 999 does no harm to the 61 entries present. The extension states the total, so 31 adds
  // entries 29 and 30. An extension of another version or tag is passed over, and a record of
  // version 7 leaves every entry neutral.
  const Case cases[] = {
      {Words({1, 2, 0, 9, 255, 0, 255, 100, 9, 9, 10, 9, 200, 5, 250, 150, 9, 9}), {1}},
      {Words({2}) + kNeutralLevels + kOtherLevels + Bytes(9, 1), {1}},
      {first29, {28}},
      {first29 + Text("Lvls") + Words({3, 31}) + kNeutralLevels + kOtherLevels, {28, 30}},
      {first29 + Text("Lvls") + Words({4, 30}) + kOtherLevels, {28}},
      {first29 + Text("8BIM") + Words({3, 30}) + kOtherLevels, {28}},
      {Words({3, 999}) + Words({0, 255, 0, 255, 100}, 60) + kOtherLevels, {60}},
      {Words({7}) + kOtherLevels, {}},
  };
  for (const Case& c : cases) {
    LevelsRecords expected;
    for (const int entry : c.changedEntries) expected[entry] = {10, 200, 5, 250, 150};
    // Each old form is written in the current one and read again, so both directions are tested.
    const Bytes rewritten = BlockDataOf(*Read("levl", c.record));
    EXPECT_EQ(rewritten.size(), 620u);
    EXPECT_TRUE(Read<CLevelsAdjustmentLayer>("levl", rewritten)->GetRecords() == expected)
        << "case " << &c - cases;
  }
}

TEST_F(AdjustmentLayerTest, CurvesReadAllVersionsOfBothForms) {
  struct Case {
    Bytes record;
    uint64_t invertedEntries;
  };
  const Bytes table = InvertingTable();
  const Bytes& curve = kInvertingCurve;
  // Bits 31 to 60, thirty entries.
  const uint64_t from31 = (uint64_t{1} << 61) - (uint64_t{1} << 31);
  // Bit n of the second member stands for entry n. Older versions mark their entries with such a
  // mask too: the words 0, 5 bring tables for entries 0 and 2. In version 1 of the point form, bit
  // 31 announces thirty curves, for entries 31 to 60. The newest version of each form has a count
  // instead, and an index before each curve or table. Indices outside the range, 61 and -1 here,
  // are read over without effect, as is a foreign tag after the curves.
  const Case cases[] = {
      {kTableForm + Words({1, 0, 5}) + table + table, 5},
      {kTableForm + Words({2, 0x1000, 0, 0, 0}) + table, uint64_t{1} << 60},
      {Bytes{9} + Words({3, 0, 2, 61}) + table + Words({2}) + table, 4},
      {kPointForm + Words({1, 0x8000, 0}) + Words({2, 255, 0, 0, 255}, 30), from31},
      {kPointForm + Words({2, 0x1000, 0}) + curve + Text("8BIMlnsr") + Bytes(8), 1 << 28},
      {kPointForm + Words({3, 0, 1, 0, 0}) + curve, uint64_t{1} << 32},
      {kPointForm + Words({4, 0, 2, -1}) + curve + Words({3}) + curve, 8},
      // The extension puts entry 0 back to the identity and leaves entry 1.
      {kPointForm + Words({1, 0, 3}) + curve + curve + Text("Crv ") +
           Words({4, 0, 1, 0, 2, 0, 0, 255, 255}),
       2},
  };
  for (const Case& c : cases) {
    const Bytes rewritten = BlockDataOf(*Read("curv", c.record));
    EXPECT_EQ(rewritten.size() % 4, 0u);
    EXPECT_EQ(rewritten[0], c.record[0] != 0);
    const auto layer = Read<CCurvesAdjustmentLayer>("curv", rewritten);
    for (int entry = 0; entry < kToneEntryCount; ++entry) {
      const bool isInverted = (c.invertedEntries >> entry) & 1;
      EXPECT_EQ(layer->GetTable(entry)[55], isInverted ? 200 : 55) << &c - cases << " " << entry;
      EXPECT_EQ(layer->GetCurve(entry).IsIdentity(), !isInverted);
    }
  }
  // A table also yields a curve, sampled at nine points. The sixth lies at 159, where the
  // inverting table holds 255 - 159 = 96. The curve is copied because the layer is gone after this
  // statement.
  const Contour sampled = Read<CCurvesAdjustmentLayer>("curv", cases[0].record)->GetCurve(0);
  ASSERT_EQ(sampled.CountPoints(), 9);
  EXPECT_EQ(sampled.GetPoints()[5], (ContourPoint{159, 96}));
}

TEST_F(AdjustmentLayerTest, LegacyHueValuesBecomeDegrees) {
  // Seven hues, then seven saturations and seven lightnesses; the first of each belongs to the
  // master and the others to the six ranges.
  const Bytes lists = Words({50, 0, -100, 0, 0, 0, 0}) + Words({1, 2, 3, 4, 5, 6, 7}, 2);
  const auto layer = Read<CHueSaturationAdjustmentLayer>("hue2", Words({1, 0, -100, 0, 7}) + lists);
  const auto& settings = layer->GetHueSettings();
  // The version in the record decides the key, not the key under which it was read.
  EXPECT_EQ(layer->GetTaggedBlockKey(), FourCC("hue "));
  // Old hues are hundredths: of a half turn for the colour and the master, where 50 becomes 90
  // degrees and -100 becomes -180, the same angle as 180. For a range they are hundredths of 60
  // degrees, so -100 becomes -60. The colour's saturation runs from -100 to 100 in the old form,
  // which puts 0 at 50.
  EXPECT_EQ(settings.color, (Teluvar::HueSaturationShift{180, 50, 7}));
  EXPECT_EQ(settings.master, (Teluvar::HueSaturationShift{90, 1, 1}));
  EXPECT_EQ(settings.ranges[1], (Teluvar::HueRange{{0, 60, 61, 120}, {-60, 3, 3}}));
}

TEST_F(AdjustmentLayerTest, HuesThatNoTurnBringsIntoRangeAreWrittenBackAsRead) {
  for (const int hue : {-90, 360, 19091, 32767, -361, -25856, -32768}) {
    // The three words before the zeros take 6 of the record's 100 bytes.
    const Bytes data = Words({2, 0, hue}) + Bytes(100 - 6);
    EXPECT_EQ(BlockDataOf(*Read<CHueSaturationAdjustmentLayer>("hue2", data)), data) << hue;
  }
}

TEST_F(AdjustmentLayerTest, SelectiveColorTablesAddAndRemoveInk) {
  struct Case {
    const ColorSpace* space;
    int method, cyan, black;
    std::vector<std::pair<int, int>> cyanEntries;
  };
  // Table values are light, so 255 means no ink. Method 0 changes ink in proportion: -50 halves
  // the full ink at 0, giving 127, and no ink at 255 stays none. Any other method is absolute: 10
  // % takes 26 from every value, so 255 becomes 229 and 26 becomes 0, and results are pinned to 0
  // and 255.
  const Case cases[] = {
      {rgb, 0, 0, 0, {{0, 0}, {100, 100}, {255, 255}}},
      {rgb, 0, 100, 0, {{0, 0}, {127, 0}, {128, 2}, {191, 128}, {255, 255}}},
      {rgb, 0, -50, 0, {{0, 127}, {255, 255}}},
      {rgb, 7, 10, 0, {{26, 0}, {27, 1}, {255, 229}}},
      {rgb, 1, -10, 0, {{0, 26}, {228, 254}, {240, 255}}},
      {rgb, 1, -100, 0, {{0, 255}, {255, 255}}},
      // In RGB, 20 % cyan and 25 % black come to 50 % cyan.
      {rgb, 1, 20, 25, {{255, 127}}},
      {cmyk, 1, 20, 25, {{255, 204}}},
  };
  for (const Case& c : cases) {
    CImage document(1, 1, c.space);
    // The four nines fill the first group of inks, which must have no effect on the tables checked
    // here. The next group holds the cyan and black of the case.
    const Bytes record = Words({1, c.method, 9, 9, 9, 9, c.cyan, 0, 0, c.black}) + Bytes(64);
    const auto layer = LayerFromBlock(document, FourCC("selc"), record);
    const auto& tables = dynamic_cast<CSelectiveColorAdjustmentLayer&>(*layer).GetTables();
    for (const auto& [in, out] : c.cyanEntries) EXPECT_EQ(tables[0][in], out) << &c - cases;
    // 25 % of black leaves 191 of 255 in the black table, in every space.
    EXPECT_EQ(tables[3][255], c.black ? 191 : 255);
  }
}

TEST_F(AdjustmentLayerTest, PixelsChangeAsEachAdjustmentPromises) {
  struct Case {
    const ColorSpace* space;
    Block block;
    PixelBytes in, out;
  };
  const Block masterCurve = {FourCC("curv"), kPointForm + Words({1, 0, 1}) + kInvertingCurve};
  const Block secondTable = {FourCC("curv"), kTableForm + Words({1, 0, 4}) + InvertingTable()};
  const auto levels = [](Bytes red) {
    return Block{FourCC("levl"), Words({2}) + kNeutralLevels + red};
  };
  const auto mixer = [](int monochrome) {
    return Block{FourCC("mixr"), Words({1, monochrome, 0, 0, 100, 0, 0}) + Words({50}) + Bytes(28)};
  };
  const auto hue = [](Bytes head) {
    return Block{FourCC("hue2"), head + Bytes(100 - head.size())};
  };
  // Some results by the numbers. Four levels of posterizing are 0, 85, 170 and 255, and a single
  // level counts as two. Levels stretch 50..101 over the full range, so 60 becomes 10 * 255 / 51 =
  // 50. Entry 0 of the curves is the master, which applies to RGB and CMYK but not to gray or Lab,
  // and entry 2 belongs to the second channel. The mixer takes red from 100 % blue and green from
  // 50 % red; when monochrome, its first row serves all three channels.
  const Case cases[] = {
      {cmyk, {FourCC("nvrt"), {}}, {0, 1, 200, 255}, {255, 254, 55, 0}},
      {gray, {FourCC("thrs"), Words({100})}, {99}, {0}},
      {rgb, {FourCC("thrs"), Words({100})}, {0, 255, 0}, {255, 255, 255}},
      {rgb, {FourCC("post"), Words({2})}, {127, 128, 0}, {0, 255, 0}},
      {rgb, {FourCC("post"), Words({1})}, {127, 128, 0}, {0, 255, 0}},
      {rgb, {FourCC("post"), Words({4})}, {63, 64, 191}, {0, 85, 170}},
      {rgb, {FourCC("post"), Words({32})}, {8, 40, 255}, {8, 41, 255}},
      {rgb, {FourCC("brit"), Words({50, 0, 128, 0})}, {78, 0, 250}, {128, 50, 255}},
      {rgb, masterCurve, {0, 55, 255}, {255, 200, 0}},
      {cmyk, masterCurve, {0, 55, 255, 1}, {255, 200, 0, 254}},
      {gray, masterCurve, {55}, {55}},
      {lab, masterCurve, {0, 55, 255}, {0, 55, 255}},
      {lab, secondTable, {0, 55, 255}, {0, 200, 255}},
      {rgb, levels(Words({50, 101, 0, 255, 100})), {60, 60, 60}, {50, 60, 60}},
      {rgb, mixer(0), {200, 10, 30}, {30, 100, 0}},
      {rgb, mixer(1), {200, 10, 30}, {30, 30, 30}},
      {rgb, hue(Words({2, 0, 0, 0, 0, 120})), {255, 0, 0}, {0, 255, 0}},
      {rgb, hue(Words({2, kOn, -120, 0, 0, 120})), {90, 90, 90}, {90, 90, 90}},
      {cmyk, {FourCC("blnc"), Bytes(20)}, {5, 90, 170, 250}, {5, 90, 170, 250}},
      {rgb, {FourCC("grdm"), GradientMapRecord(0)}, {0, 0, 0}, {255, 0, 0}},
      {rgb, {FourCC("grdm"), GradientMapRecord(kOn)}, {0, 0, 0}, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Adjust(c.space, c.block, {c.in}), Pixels{c.out}) << "case " << &c - cases;
  }

  // The second group of three words holds the midtones, and its first word moves them towards red.
  // Green must stay exactly where it was.
  const Block redderMidtones = {FourCC("blnc"), Words({0, 0, 0, 50}) + Bytes(12)};
  const PixelBytes balanced = Adjust(rgb, redderMidtones, {{128, 128, 128}})[0];
  EXPECT_GT(balanced[0], 140);
  EXPECT_EQ(balanced[1], 128);
}

TEST_F(AdjustmentLayerTest, ThePhotoFilterTintsByItsPinnedDensity) {
  const StColorEngine engine;
  const auto blueAt = [&](int density) {
    const Block yellow = {FourCC("phfl"), PhotoFilterRecord(16384, density)};
    return Adjust(rgb, yellow, {{128, 128, 128}})[0][2];
  };
  EXPECT_NEAR(blueAt(0), 128, 1);
  EXPECT_LT(blueAt(50), 120);
  EXPECT_LT(blueAt(100), blueAt(50));
  // Densities are pinned to 0..100, so an excessive one acts as 100 and a negative one as 0.
  EXPECT_EQ(blueAt(1 << 20), blueAt(100));
  EXPECT_EQ(blueAt(-5), blueAt(0));
}

TEST_F(AdjustmentLayerTest, OldPhotoFiltersLoseTheirColor) {
  // Version 2 has a colour of five words where version 3 has three 32-bit values. The colour is
  // read over and becomes zeros, while the density of 25 and the flag survive.
  EXPECT_EQ(BlockDataOf(*Read("phfl", Words({2, 0, 9, 9, 9, 9, 0, 25, kOn}))),
            Words({3, 0, 0, 0, 0, 0, 0, 0, 25, kOn}));
}

TEST_F(AdjustmentLayerTest, AFailingEngineLeavesTheSourcePixels) {
  const Pixels pixels = {{1, 2, 3}, {200, 100, 50}};
  const Block filter = {FourCC("phfl"), PhotoFilterRecord(0, 100)};
  // Has to come before the engine below is created.
  EXPECT_EQ(Adjust(rgb, filter, pixels), pixels) << "without an engine";

  const StColorEngine engine;
  CImage document(1, 1, lab);
  // An RGB profile does not fit a Lab document, so the filter cannot convert its pixels even with
  // an engine running.
  document.SetColorProfile(HKWRGBProfile());
  EXPECT_EQ(Adjust(*LayerFromBlock(document, filter.key, filter.data), pixels), pixels)
      << "with a profile of another space";
}

TEST_F(AdjustmentLayerTest, OnlyAMaskThatHidesItsSurroundingsLimitsTheBounds) {
  // The last argument is the mask's default colour; 0 hides everything around the mask. Without a
  // mask it makes no difference yet.
  const auto layer = LayerFromBlock(image, FourCC("nvrt"), {}, 0);
  EXPECT_EQ(layer->GetBounds(), image.GetBounds());

  const GRect masked(5, 6, 10, 12);
  layer->SetLayerMaskChannel(TiledChannel(masked, 255), {});
  EXPECT_EQ(layer->GetBounds(), masked);
  // A mask that is switched off hides nothing, so the bounds are those of the document again.
  layer->SetLayerMaskEnabled(false);
  EXPECT_EQ(layer->GetBounds(), image.GetBounds());
  layer->SetLayerMaskEnabled(true);
  // With 255 the layer also acts outside the mask, which therefore no longer limits it.
  layer->SetLayerMaskDefaultColor(255);
  EXPECT_EQ(layer->GetBounds(), image.GetBounds());
  EXPECT_TRUE(layer->Clone()->IsEmpty());
}

}  // namespace
}  // namespace gvf
