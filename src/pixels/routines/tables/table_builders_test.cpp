/*
 * Checks the builders against closed formulas over whole tables and against hand-worked entries
 * where rounding, wrapping or clamping matters. One test feeds extreme arguments to the builders
 * and looks only for writes outside the 256 entries. None of the tests needs the start-up tables,
 * as each builds its own.
 */
#include "pixels/routines/tables/table_builders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "pixels/routines/tables/shared_tables.h"
#include "tests/support/padded_plane.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;

std::span<const uint8_t> Entries(const ByteTable& table, int first, int last) {
  return std::span(table).subspan(first, last - first + 1);
}

TEST(TableBuilders, RampsRoundHalfAwayFromTheirStart) {
  ByteTable table{};
  RampTable8(table.data(), 0, 2, 0, 1);
  RampTable8(table.data(), 3, 5, 9, 8);
  RampTable8(table.data(), 6, 6, 50, 60);
  RampTable8(table.data(), 8, 7, 50, 60);
  // The halves round to 1 on the way up and to 8 on the way down. Equal ends write only the 50 at
  // entry 6, and the reversed ramp leaves entries 7 and 8 at 0.
  EXPECT_THAT(Entries(table, 0, 8), ElementsAre(0, 1, 1, 9, 8, 8, 50, 0, 0));

  std::vector<uint16_t> cyclic(8, 99);
  RampTableCyclic16(6, 2, 0, 40, 8, cyclic.data());
  EXPECT_THAT(cyclic, ElementsAre(20, 30, 40, 99, 99, 99, 0, 10));
}

TEST(TableBuilders, SteepGammaCurvesStartWithACubic) {
  ByteTable bytes;
  WordTable words;
  BuildGammaTable8(bytes.data(), 200);
  BuildGammaTable16(words.data(), 200);
  for (int i = 0; i < 256; ++i) {
    // Hermite from (0, 0) with slope 4 to the knee (32, 90) with slope 45 / 32.
    const double t = i / 32.0;
    const double cubic =
        128 * t * (1 - t) * (1 - t) + 90 * t * t * (3 - 2 * t) - 45 * t * t * (1 - t);
    EXPECT_EQ(bytes[i], std::lround(i < 32 ? cubic : 255 * std::sqrt(i / 255.0))) << i;
    // The two depths round separately, including the knee value that the cubic is built on, so
    // they agree only to within one byte level.
    EXPECT_NEAR(words[i] / 257.0, bytes[i], 1) << i;
  }
  BuildGammaTable8(bytes.data(), 50);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[i], std::lround(i * i / 255.0)) << i;
}

TEST(TableBuilders, GammasBelowOnePercentCountAsOne) {
  WordTable lowest, table;
  BuildGammaTable16(lowest.data(), 1);
  for (const int16_t gammaPercent : {0, -100}) {
    BuildGammaTable16(table.data(), gammaPercent);
    EXPECT_EQ(table, lowest) << gammaPercent;
  }
}

TEST(TableBuilders, GammaRampsStretchTheCurveBetweenTheirEnds) {
  WordTable curve;
  WordTable ramp{};
  BuildGammaTable16(curve.data(), 200);
  GammaRampTable(ramp.data(), 10, 61, 65535, 0, 2.0, true);
  // The ramp spans 51 entries, a fifth of 255, so its entry i reads curve entry 5 * i. Its ends
  // fall from 65535 to 0, which turns the curve upside down.
  for (int i = 0; i <= 51; ++i) EXPECT_EQ(ramp[10 + i], 65535 - curve[5 * i]) << i;
  GammaRampTable(ramp.data(), 0, 255, 0, 65535, 2.0, true);
  EXPECT_EQ(ramp, curve);
}

TEST(TableBuilders, NoArgumentsWriteOutsideTheTable) {
  Random random;
  // Values on both sides of the table's ends, the limits of int16_t, and 100 and 101, which as
  // gammas are linear and just above.
  const int16_t extremes[] = {-32768, -300, -1, 0, 1, 100, 101, 255, 256, 32767};
  for (int trial = 0; trial < 2000; ++trial) {
    const PaddedPlane<uint8_t> before(random, 1, 256);
    PaddedPlane<uint8_t> table = before;
    const std::array n = {random.Pick(extremes), random.Pick(extremes), random.Pick(extremes),
                          random.Pick(extremes), random.Pick(extremes)};
    FillTableRange8(table.Data(), n[0], n[1], 1);
    GammaRampTable8(table.Data(), n[0], n[1], n[2], n[3], n[4] / 100.0);
    ParabolicRampTable(table.Data(), n[0], n[1], n[2], n[3], random.Bool());
    BuildBandTable(n[0], n[1], n[2], table.Data(), random.Bool());
    BuildThresholdTable(table.Data(), n[0]);
    BuildPercentShiftTable(n[0], 255, table.Data());
    // The expected plane takes its samples from `table` itself, so the values written do not
    // matter here, only what lies around them.
    ASSERT_EQ(table, before.With(table));
  }
}

TEST(TableBuilders, BandsAndToneCurvesEaseBetweenTheirLevels) {
  ByteTable band;
  BuildBandTable(150, 100, 20, band.data(), true);
  EXPECT_THAT(Entries(band, 0, 80), Each(0));
  EXPECT_THAT(Entries(band, 100, 150), Each(255));
  EXPECT_THAT(Entries(band, 170, 255), Each(0));
  // The easing from 80 to 100 meets at (90, 127). Entry 85 is 25 * 127 / 100 = 31.75, cut to 31,
  // and entry 95 is 255 - 25 * 128 / 100 = 223.
  EXPECT_THAT((std::array{band[85], band[90], band[95], band[155], band[165]}),
              ElementsAre(31, 127, 223, 223, 31));

  ByteTable shadows, midtones, highlights;
  BuildShadowsCurve(shadows.data());
  BuildMidtonesCurve(midtones.data());
  BuildHighlightsCurve(highlights.data());
  // The three curves share out each tone, but their halves are cut to whole numbers: at 85 shadows
  // and midtones are both 127, which makes 254.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(shadows[i] + midtones[i] + highlights[i], 255, 1) << i;
  EXPECT_THAT((std::array{shadows[65], shadows[85], shadows[105], highlights[150], highlights[160],
                          highlights[170], highlights[190]}),
              ElementsAre(255, 127, 0, 0, 31, 127, 255));
}

TEST(TableBuilders, ShiftComposeAndSpread) {
  ByteTable lighter, darker, both;
  BuildPercentShiftTable(20, 255, lighter.data());
  BuildPercentShiftTable(-20, 255, darker.data());
  ComposeTable8(both.data(), lighter.data(), darker.data());
  WordTable wide;
  ExpandTable8To16(both.data(), wide.data());
  // Widening and narrowing again must not change the composed table, which is checked below.
  NarrowTable16To8(wide.data(), both.data());
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(lighter[i], std::lround(51 + 0.8 * i));
    EXPECT_EQ(both[i], std::lround(0.8 * lighter[i]));
  }

  // In turn: ends already 64 apart stay, a middle too close to 0 or to 255 is moved inward, and
  // equal ends are spread as if they rose.
  for (const auto& [first, last, newFirst, newLast] :
       {std::array{0, 64, 0, 64}, {0, 10, 0, 64}, {255, 250, 255, 191}, {100, 100, 68, 132}}) {
    both.front() = first;
    both.back() = last;
    SpreadTableEnds(both.data());
    EXPECT_THAT((std::array{both.front(), both.back()}), ElementsAre(newFirst, newLast));
  }
}

}  // namespace
}  // namespace gvf
