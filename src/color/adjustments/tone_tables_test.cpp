#include "color/adjustments/tone_tables.h"

#include <algorithm>
#include <cmath>

#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

using ToneTablesTest = ColorSpacesTest;

ByteTable LevelsTable(const LevelsRecord& record) {
  ByteTable table;
  table.fill(99);
  BuildLevelsTable(record, table);
  return table;
}

TEST_F(ToneTablesTest, TheMasterCurveFollowsEachChannelOnlyWhereThereIsAComposite) {
  Random random;
  ToneTables curves;
  for (ByteTable& curve : curves) random.Fill(curve);
  for (const auto* space : {rgb, cmyk, lab, gray}) {
    ToneTables tables{};
    BuildCurvesTables(*space, curves, tables);
    for (int channel = 1; channel <= space->GetChannelCount(); ++channel) {
      for (int level = 0; level < 256; ++level) {
        const uint8_t own = curves[channel][level];
        ASSERT_EQ(tables[channel][level], space == rgb || space == cmyk ? curves[0][own] : own);
      }
    }
  }
}

TEST_F(ToneTablesTest, LevelsFollowThePowerLaw) {
  for (const LevelsRecord record :
       {LevelsRecord(), {20, 200, 10, 240, 100}, {50, 255, 255, 0, 60}}) {
    const ByteTable table = LevelsTable(record);
    for (int level = 0; level < 256; ++level) {
      const double input = std::clamp(
          1.0 * (level - record.inputBlack) / (record.inputWhite - record.inputBlack), 0.0, 1.0);
      const double output = std::pow(input, 100.0 / record.gammaPercent);
      ASSERT_NEAR(table[level], std::lerp(record.outputBlack, record.outputWhite, output), 1.5);
    }
  }
}

TEST_F(ToneTablesTest, LevelsOutOfRangeArePinnedAndANarrowInputIsAStep) {
  EXPECT_EQ(LevelsTable({-32768, 32767, -1, 300, 100}), IdentityTable());
  EXPECT_EQ(LevelsTable({0, 255, 0, 255, -5}), LevelsTable({0, 255, 0, 255, 1}));
  for (const int16_t inputBlack : {100, 200}) {
    const ByteTable step = LevelsTable({inputBlack, 100, 10, 20, 0});
    for (int level = 0; level < 256; ++level) ASSERT_EQ(step[level], level <= 100 ? 10 : 20);
  }
}

TEST_F(ToneTablesTest, TheMasterLevelsFuseWithTheChannelsWhereTheyCan) {
  LevelsRecords records;
  records[0] = {0, 255, 30, 220, 200};
  records[2] = {10, 240, 0, 255, 50};
  ToneTables tables;
  BuildLevelsTables(*rgb, records, tables);
  EXPECT_EQ(tables[1], LevelsTable(records[0]));
  EXPECT_EQ(tables[2], LevelsTable({10, 240, 30, 220, 100}));

  BuildLevelsTables(*lab, records, tables);
  EXPECT_EQ(tables[2], LevelsTable(records[2]));

  records[4].outputBlack = 1;  // One channel with an output of its own rules it out for all.
  BuildLevelsTables(*cmyk, records, tables);
  const ByteTable own = LevelsTable(records[2]);
  for (int level = 0; level < 256; ++level) ASSERT_EQ(tables[2][level], tables[0][own[level]]);
}

TEST_F(ToneTablesTest, BrightnessAndContrast) {
  // Brightness, contrast, mean, input, output.
  constexpr std::array<int16_t, 5> kCases[] = {
      {50, 0, 128, 78, 128},         {50, 0, 128, 0, 50},
      {0, 50, 128, 100, 72},         {0, 50, 128, 250, 255},
      {10, -50, 128, 0, 74},         {10, -50, 128, 255, 202},
      {8, 100, 128, 119, 0},         {8, 100, 128, 120, 255},
      {5, -100, 90, 7, 95},          {-32768, -32768, -32768, 255, 0},
      {32767, 32767, -32768, 0, 255}};
  for (const auto& [brightness, contrast, mean, input, output] : kCases) {
    ByteTable table;
    BuildBrightnessContrastTable(brightness, contrast, mean, table);
    EXPECT_EQ(table[input], output) << brightness << " " << contrast << " " << input;
  }
}

}  // namespace
}  // namespace gvf
