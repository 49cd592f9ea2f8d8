/*
 * Checks when opacity tables exist and how they are scaled and smoothed, then runs single pieces
 * through a coverage processor and the shape-burst stroke. Expected values are worked out from
 * small buffers, so a change in rounding or window limits shows up here.
 */
#include <gtest/gtest.h>

#include "effects/processors/coverage_procs.h"
#include "effects/processors/gradient_mapped_procs.h"
#include "tests/support/effect_layers.h"

namespace gvf::fx {
namespace {

using Teluvar::Gradient;

class Processors : public DocumentTest {
 protected:
  const Teluvar::ColorSpace& rgb = *Teluvar::RGBColorSpace::Instance();
  LProgressScope progress;
};

TEST_F(Processors, OnlyASimpleFadeGoesWithoutAnOpacityTable) {
  const Gradient fade(SharedColor(9, 9, 9));
  EXPECT_EQ(GradientTables(fade, rgb, {}).GetOpacityTable(), nullptr);
  EXPECT_NE(GradientTables(fade, rgb, {.reverse = true}).GetOpacityTable(), nullptr);

  const GradientTables asked(fade, rgb, {.rampOpacity = true});
  EXPECT_LT(asked.GetOpacityTable()->front(), 256);
  // The scaling brings opaque to about 254 in 8.8, so the bound can't be 255 * 256.
  EXPECT_GT(asked.GetOpacityTable()->back(), 253 * 256);
  // 65280 * 256 / 257 rounds to 65026. This gradient is opaque but no simple fade, so it has a
  // table.
  EXPECT_EQ(GradientTables(TwoColorGradient(255), rgb, {}).GetOpacityTable()->at(7), 65026);
}

TEST_F(Processors, SmoothingAveragesAWindowThatShrinksWithTheEffectsSize) {
  Gradient gradient(SharedColor(9, 9, 9));
  gradient.AddTransparencyStop({.location = 0.3, .opacity = 10});
  const WordTable plain = *GradientTables(gradient, rgb, {}).GetOpacityTable();

  // The reach is 256 / size, with size 0 taken as 1. At 128 smoothing stops, and a reach of 0
  // stands for an unchanged table.
  for (const auto& [size, reach] : {std::pair(0, 256), {2, 128}, {50, 5}, {127, 2}, {128, 0}}) {
    GradientTables tables(gradient, rgb, {});
    tables.SmoothGradientTables(size);
    for (int entry = 0; entry < 256; ++entry) {
      int sum = 0;
      int count = 0;
      for (int i = std::max(entry - reach, 0); i < std::min(entry + reach, 256); ++i, ++count) {
        sum += plain[i];
      }
      ASSERT_EQ(tables.GetOpacityTable()->at(entry), count ? sum / count : plain[entry]) << size;
    }
  }
}

TEST_F(Processors, CoverageIsUnitedFromTheThresholdUp) {
  TiledChannel channel(GRect(0, 0, 4, 1), 100);
  BlendFXProc processor(channel, 50, progress);
  // Twice as wide as the one piece processed, hence the progress of 0.5.
  processor.SetRect({0, 0, 8, 1});
  uint8_t coverage[] = {49, 50, 128, 255};
  MaskPlane mask(channel.GetBounds(), coverage, 4);
  processor.Process(mask);

  // 49 is below the threshold of 50 and leaves 100 alone. The others are united with it: 100 + 128
  // - 100 * 128 / 255 rounds to 178.
  EXPECT_EQ(Flatten(channel).pixels, (std::vector<uint8_t>{100, 130, 178, 255}));
  EXPECT_EQ(progress.GetProgress(), 0.5);
}

TEST_F(Processors, AShapeBurstPaintsByItsRampAndKeepsTheCoverageApart) {
  const GRect piece(1, 0, 3, 1);
  OwnedTile tile({0, 0, 4, 1}, &rgb, true);
  StScratchMaskPlane coverage(tile.GetBounds());
  ShapeBurstStrokeFXProc processor(coverage, tile, {BlendMode::kNormal, 255}, TwoColorGradient(255),
                                   false, LongToFixed(5), progress);
  processor.SetRect(piece);
  // The band is 0 at the first pixel, yet that pixel must come out opaque, because the paint
  // doesn't follow the coverage.
  uint8_t band[] = {0, 77};
  uint8_t ramp[] = {255, 0};
  MaskPlane mask(piece, band, 2);
  processor.ProcessWithRamp(mask, {piece, ramp, 2});

  EXPECT_EQ(coverage.GetBounds(), piece);
  EXPECT_EQ(coverage.GetBase()[1], 77);
  EXPECT_GT(SampleAt(tile, 0, {1, 0}), 250);
  EXPECT_GT(SampleAt(tile, 2, {2, 0}), 250);
  EXPECT_EQ(SampleAt(tile, kTransparencyIndex, {1, 0}), 255);
  // Lies outside the piece, so it keeps its transparency.
  EXPECT_EQ(SampleAt(tile, kTransparencyIndex, {0, 0}), 0);
}

}  // namespace
}  // namespace gvf::fx
