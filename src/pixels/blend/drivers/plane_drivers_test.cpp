/*
 * Holds the 8-bit blend drivers to a scalar formula, BlendSample8, and to literal results. The
 * rows of kModes parameterize PlaneDriver, whose tests take a mode's driver from DriverOf and,
 * where the row names one, run the mode's generic loop on the same blocks. One test goes through
 * all pairs of samples at chosen weights, one through the shapes of block, and one through blocks
 * that must change nothing. The plain tests at the end call loops from kBlendLoops directly where
 * a mode has no row or the exact rounding matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

using enum BlendMode;
const BlendLoopTable& loops = kBlendLoops;

// A null `generic` drops the generic half of the checks for that mode. `foldsOpacity` grants the
// driver a small tolerance, since a colour rounded once with the opacity in it can end a level or
// two away from the formula.
struct ModeCase {
  BlendMode mode;
  BlockLoop generic = nullptr;
  bool foldsOpacity = false;  // Into a constant colour.
};

const ModeCase kModes[] = {
    {kNormal, loops.blendNormalGeneric8},
    {kMultiply, loops.blendMultiplyGeneric8, true},
    {kScreen, loops.blendScreenGeneric8, true},
    {kOverlay, loops.blendOverlayGeneric8},
    {kHardLight, loops.blendHardLightGeneric8, true},
    {kSoftLight, loops.blendSoftLightGeneric8},
    {kDifference, loops.blendDifferenceGeneric8},
    {kDarken, loops.blendDarkenGeneric8},
    {kLighten, loops.blendLightenGeneric8},
    {kDissolve, loops.blendDissolveGeneric8},
    {kDodgeHighlights, loops.toneDodgeHighlightsGeneric8},
    {kDodgeMidtones, loops.toneDodgeMidtonesGeneric8},
    {kBurnMidtones, loops.toneBurnMidtonesGeneric8},
    {kBurnShadows, loops.toneBurnShadowsGeneric8},
    {kDesaturate, loops.blendDesaturateGeneric8},
    {kDodgeShadows, nullptr, true},
    {kBurnHighlights, nullptr, true},
    {kSaturate},
    {kExclusion},
    {kColorDodge},
    {kColorBurn},
    {kHardMix},
    {kLinearDodge},
    {kLinearBurn},
    {kLinearLight},
    {kVividLight},
    {kPinLight},
};

// Going through the routine set instead of naming the driver also tests that the set picks the
// right one for the mode.
BlockLoop DriverOf(BlendMode mode) { return BuildBlendRoutineSet(mode, 1).drivers[0]; }

class PlaneDriver : public testing::TestWithParam<ModeCase> {};

// One row of 65536 pixels holds all the pairs: the source is the high byte of the index and the
// destination the low one, so pixel 25800 is 100 over 200.
TEST_P(PlaneDriver, IsExactForEveryPairOfSamples) {
  const BlendMode mode = GetParam().mode;
  constexpr int kPairs = 256 * 256;
  std::vector<uint8_t> src(kPairs), dst(kPairs), mask(kPairs);
  // 127 and 128 lie on the two sides of the dissolve threshold; the others are the ends of the
  // range, their neighbours and one value between.
  for (const int weight : {0, 1, 77, 127, 128, 254, 255}) {
    // The driver writes its result into dst, so the planes have to be filled again for each
    // weight.
    for (int i = 0; i < kPairs; ++i) {
      src[i] = i / 256;
      dst[i] = i % 256;
      mask[i] = weight;
    }
    // Full weight goes in as a missing mask, which takes the driver through its path without one;
    // the default opacity must then amount to 255.
    DriverOf(mode)({.rows = 1,
                    .cols = kPairs,
                    .src = src.data(),
                    .dst = dst.data(),
                    .mask = weight == 255 ? nullptr : mask.data()});
    for (int i = 0; i < kPairs; ++i) {
      ASSERT_EQ(dst[i], BlendSample8(mode, i / 256, i % 256, weight))
          << i / 256 << " over " << i % 256 << " at " << weight;
    }
  }
}

// The driver may use shortcuts and so may need leeway; the generic loop has to match the formula
// exactly on the same shapes, constant colours included.
TEST_P(PlaneDriver, AndItsGenericLoopServeEveryShapeOfBlock) {
  const auto [mode, generic, foldsOpacity] = GetParam();
  const auto formula = [mode = mode](int s, int d, int w) { return BlendSample8(mode, s, d, w); };
  for (const BlockShape& shape : AllBlockShapes()) {
    // The formula lowers by one at small weights; the driver knows the colour as neutral.
    const bool skipped = mode == kLinearLight && !shape.hasSource && shape.color == 0.5;
    // The folding modes without a generic loop here are tones that ignore the source, so for them
    // a block with a source folds as well.
    const bool usesColor = !shape.hasSource || generic == nullptr;
    // At opacity 255 there is nothing to fold, and the driver has to be exact again.
    const bool folded = foldsOpacity && usesColor && shape.opacity != 255;
    ExpectBlockLoop<uint8_t, uint8_t>(
        DriverOf(mode), shape, folded ? 2 : 0,
        [&](int s, int d, int w) { return skipped ? d : formula(s, d, w); });
    if (generic != nullptr) ExpectBlockLoop<uint8_t, uint8_t>(generic, shape, 0, formula);
  }
}

// Spoils a one-pixel block in six ways, one per copy. Five copies share the same destination byte
// and the sixth has none, so a single check at the end covers them all; the null destination must
// be noticed before anything is written.
TEST_P(PlaneDriver, IgnoresABlockWithoutWork) {
  uint8_t dst = 100;
  const BlendLoopParams live = {.rows = 1, .cols = 1, .color = 30, .dst = &dst};
  std::vector<BlendLoopParams> blocks(6, live);
  blocks[0].format = 1;
  blocks[1].format = 3;
  blocks[2].rows = 0;
  blocks[3].cols = 0;
  blocks[4].opacity = 0;
  blocks[5].dst = nullptr;
  for (const BlendLoopParams& block : blocks) {
    DriverOf(GetParam().mode)(block);
    if (GetParam().generic != nullptr) GetParam().generic(block);
  }
  EXPECT_EQ(dst, 100);
}

// The test names are the numbers of the modes, as googletest allows only letters, digits and
// underscores in them. They must be unique, so a mode may have just one row in kModes.
INSTANTIATE_TEST_SUITE_P(Modes, PlaneDriver, testing::ValuesIn(kModes), [](const auto& info) {
  return std::to_string(static_cast<int>(info.param.mode));
});

// Literal results catch an error that the formula and the loops might share. Several show that the
// weight is applied to the source before the blend: for kDifference, 255 at weight 128 becomes
// 128, and 28 against that gives 100, where mixing 28 toward the full result of 227 would give
// 128. Likewise kColorDodge turns 128 into 64, and 100 * 255 / 191 rounds to 134.
TEST(PlaneDrivers, GiveKnownValues) {
  const struct {
    BlendMode mode;
    int src, dst, weight, expected;
  } kCases[] = {
      {kColorDodge, 128, 100, 255, 201},    {kColorDodge, 128, 100, 128, 134},
      {kColorBurn, 128, 100, 255, 0},       {kColorBurn, 128, 100, 128, 48},
      {kHardMix, 128, 128, 128, 129},       {kHardMix, 128, 128, 255, 255},
      {kHardMix, 128, 127, 255, 0},         {kExclusion, 255, 100, 128, 128},
      {kVividLight, 64, 200, 255, 145},     {kVividLight, 0, 255, 255, 0},
      {kVividLight, 255, 0, 255, 255},      {kPinLight, 192, 100, 255, 129},
      {kHardLight, 255, 0, 255, 254},       {kSoftLight, 255, 64, 255, 128},
      {kLinearLight, 128, 100, 127, 99},    {kLinearLight, 128, 100, 128, 100},
      {kDodgeHighlights, 0, 100, 255, 199}, {kBurnShadows, 0, 155, 255, 56},
      {kSaturate, 0, 200, 255, 231},        {kDesaturate, 0, 255, 255, 192},
      {kDesaturate, 0, 127, 255, 127},      {kDifference, 255, 28, 128, 100},
  };
  for (const auto& [mode, src, dst, weight, expected] : kCases) {
    EXPECT_EQ(BlendOne<uint8_t>(DriverOf(mode), src, dst, weight), expected)
        << static_cast<int>(mode) << ": " << src << " over " << dst << " at " << weight;
  }
}

// The opacity moves the colour toward the one that has no effect, which is white for multiply and
// black for screen. At opacity 128, 200 becomes 255 - 28 = 227 for multiply and 100 for screen.
// The mask is not folded in and remains the weight.
TEST(PlaneDrivers, FoldTheOpacityIntoAConstantColor) {
  for (int level = 0; level < 256; ++level) {
    uint8_t multiplied = level;
    loops.blendMultiplyPlane8(
        {.rows = 1, .cols = 1, .color = 200, .dst = &multiplied, .opacity = 128});
    EXPECT_EQ(multiplied, Product(level, 227));

    uint8_t screened = level;
    const uint8_t mask = 90;
    loops.blendScreenPlane8(
        {.rows = 1, .cols = 1, .color = 200, .dst = &screened, .mask = &mask, .opacity = 128});
    EXPECT_EQ(screened, BlendSample8(kScreen, 100, level, mask));
  }
}

// Offset add leaves the destination alone at source 128; 178 adds 50 at full weight. The second
// loop pushes the destination away from the inverted source: 100 under 200 is 45 above 55 and so
// becomes 145.
TEST(PlaneDrivers, OffsetAddAwayFromInverseAndTableFollowTheirFormulas) {
  // The table has a row of 256 entries per source value, so source 2 over 5 reads entry 517.
  // Random entries make swapped indices show.
  const std::vector<uint8_t> table = Random().Bytes(256 * 256);
  for (const BlockShape& shape : AllBlockShapes()) {
    ExpectBlockLoop<uint8_t, uint8_t>(loops.blendOffsetAdd8, shape, 0, [](int s, int d, int w) {
      return std::clamp(d + Product(s - 128, w), 0, 255);
    });
    ExpectBlockLoop<uint8_t, uint8_t>(
        loops.blendAwayFromInverse8, shape, 0,
        [](int s, int d, int w) { return std::clamp(d + Product(d - (255 - s), w), 0, 255); });
    ExpectBlockLoop<uint8_t, uint8_t>(
        loops.blendTable8, shape, 0,
        [&](int s, int d, int w) { return Toward(d, table[s * 256 + d], w); },
        {.blendTable = table.data()});
  }
}

}  // namespace
}  // namespace gvf::blend_test
