/*
 * Checks the 16-bit, float and some 8-bit blend loops against simple models. RealBlend computes a
 * mode in real numbers, and ExpectBlockLoop runs a loop over many block shapes and compares pixels
 * with such a model within a tolerance. Modes that are too steep, do not pin, or depend on tables
 * or on the add and subtract record have models of their own. BlendOne blends a single pixel where
 * exact numbers matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

using enum BlendMode;
const BlendLoopTable& loops = kBlendLoops;

// The modes on real numbers from 0 to 1. A divisor is rounded to a multiple of 1 / `levels`, as the
// loops must round it, since a division magnifies that error without bound.
double RealBlend(BlendMode mode, double s, double d, double w, double levels) {
  // The 1e-7 lifts a product that floating point left just under a half, so that a tie still
  // rounds up.
  const auto onGrid = [levels](double x) { return Nearest(x * levels + 1e-7) / levels; };
  const auto toward = [=](double target) { return d + (target - d) * w; };
  // The order of the tests avoids dividing by zero: 0 over 0 gives 0, and anything positive over 0
  // gives 1.
  const auto ratio = [](double a, double b) { return a <= 0 ? 0 : a >= b ? 1 : a / b; };
  const auto hardLight = [](double top, double base) {
    return top < 0.5 ? 2 * top * base : 1 - 2 * (1 - top) * (1 - base);
  };
  // Evaluates another mode with a new source but the same destination and weight.
  const auto as = [=](BlendMode other, double source) {
    return RealBlend(other, source, d, w, levels);
  };
  switch (mode) {
    case kNormal:
      return toward(s);
    case kDarken:
      return toward(std::min(s, d));
    case kLighten:
      return toward(std::max(s, d));
    case kMultiply:
      return toward(s * d);
    case kScreen:
      return toward(s + d - s * d);
    case kDifference:
      return toward(std::abs(s - d));
    case kExclusion:
      return toward(s + d - 2 * s * d);
    case kOverlay:
      return toward(hardLight(d, s));
    case kHardLight:
      return toward(hardLight(s, d));
    case kSoftLight:
      // The factor 2s - 1 makes a source of 0.5 neutral. Black at full weight squares the
      // destination: 0.5 - 0.5 * 0.5 = 0.25.
      return d + w * (2 * s - 1) * (s < 0.5 ? d * (1 - d) : RealLift(d));
    case kDissolve:
      return w >= 0.5 ? s : d;
    case kColorDodge:
      // The weight acts on the source before the division and not on the result. A source of 0.5
      // at full weight takes 0.25 to 0.25 / 0.5 = 0.5.
      return ratio(d, 1 - onGrid(s * w));
    case kColorBurn:
      // Colour dodge on inverted values: 0.5 over 0.75 gives 1 - 0.25 / 0.5 = 0.5.
      return 1 - ratio(1 - d, 1 - onGrid((1 - s) * w));
    case kLinearDodge:
      return std::min(1.0, d + s * w);
    case kLinearBurn:
      return std::max(0.0, d - (1 - s) * w);
    case kLinearLight:
      return std::clamp(d + (2 * s - 1) * w, 0.0, 1.0);
    case kPinLight:
      // Each half of the source range is stretched to the full range, so 0.25 darkens with 0.5 and
      // 0.75 lightens with 0.5.
      return s < 0.5 ? as(kDarken, 2 * s) : as(kLighten, 2 * s - 1);
    case kVividLight:
      // At full weight black and white give themselves. Without this case, burning with 0 would
      // leave a destination of 1 at 1, and dodging with 1 would leave 0 at 0.
      if (w == 1 && (s == 0 || s == 1)) return s;
      return s < 0.5 ? as(kColorBurn, 2 * s) : as(kColorDodge, 2 * s - 1);
    case kHardMix:
      // At full weight the divisor is 0 and the ratio becomes a step: 1 where s + d exceeds 1,
      // otherwise 0.
      return ratio(d - (1 - s) * w, 1 - w);
    case kDodgeShadows:
      return as(kScreen, 0.5);
    case kDodgeMidtones:
      return as(kSoftLight, 1);
    case kDodgeHighlights:
      // This is colour dodge with a gray of 0.5, whose divisor is 1 - w / 2; full weight doubles
      // the destination.
      return std::min(1.0, d * 2 / (2 - w));
    case kBurnShadows:
      // The same doubling on inverted values, so at full weight 0.75 becomes 1 - 0.25 * 2 = 0.5.
      return std::max(0.0, 1 - (1 - d) * 2 / (2 - w));
    case kBurnMidtones:
      return as(kSoftLight, 0);
    case kBurnHighlights:
      return as(kMultiply, 0.5);
    case kDesaturate:
      // The target lies halfway between the destination and middle gray: white goes to 0.75 and
      // black to 0.25.
      return toward((d + 0.5) / 2);
    case kSaturate:
      return as(kHardLight, d);
    default:
      return NAN;
  }
}

// Compares a 16-bit loop with RealBlend. Samples run from 0 to 32768, while the weight is a
// fraction of the full value of the mask's own type, so one model serves both mask depths.
template <class Mask>
void ExpectLoop16(BlockLoop loop, BlendMode mode, double tolerance) {
  // Tones and a few other modes have no entry for 8-bit masks; their null pointer is skipped here.
  if (loop == nullptr) return;
  SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", mask bytes "
                                  << sizeof(Mask));
  for (const BlockShape& shape : AllBlockShapes()) {
    ExpectBlockLoop<uint16_t, Mask>(loop, shape, tolerance, [mode](int s, int d, int w) {
      return Nearest(32768 * RealBlend(mode, s / 32768.0, d / 32768.0, w / kFull<Mask>, 32768));
    });
  }
}

TEST(DeepLoops, SixteenBitModesAgreeWithRealNumbers) {
  // The tolerance counts sample levels out of 32768. With 0 the loop has to hit the rounded real
  // result exactly.
  const struct {
    BlendMode mode;
    double tolerance;
    BlockLoop mask16;
    BlockLoop mask8 = nullptr;
  } kCases[] = {
      {kNormal, 1, loops.blendNormal16, loops.blendNormal16Mask8},
      {kNormal, 1, loops.blendNormalLinear16, loops.blendNormalLinear16Mask8},
      {kDarken, 0, loops.blendDarken16, loops.blendDarken16Mask8},
      {kLighten, 0, loops.blendLighten16, loops.blendLighten16Mask8},
      {kDifference, 0, loops.blendDifference16, loops.blendDifference16Mask8},
      {kMultiply, 2, loops.blendMultiply16, loops.blendMultiply16Mask8},
      {kScreen, 2, loops.blendScreen16, loops.blendScreen16Mask8},
      {kHardLight, 2, loops.blendHardLight16, loops.blendHardLight16Mask8},
      {kOverlay, 1, loops.blendOverlay16, loops.blendOverlay16Mask8},
      {kSoftLight, 1, loops.blendSoftLight16, loops.blendSoftLight16Mask8},
      {kDissolve, 0, loops.blendThreshold16, loops.blendThreshold16Mask8},
      {kExclusion, 2, loops.blendExclusion16, loops.blendExclusion16Mask8},
      {kColorDodge, 0, loops.blendColorDodge16, loops.blendColorDodge16Mask8},
      {kColorBurn, 1, loops.blendColorBurn16, loops.blendColorBurn16Mask8},
      {kLinearDodge, 0, loops.blendLinearDodge16, loops.blendLinearDodge16Mask8},
      {kLinearBurn, 1, loops.blendLinearBurn16, loops.blendLinearBurn16Mask8},
      {kLinearLight, 1, loops.blendLinearLight16, loops.blendLinearLight16Mask8},
      {kVividLight, 1, loops.blendVividLight16, loops.blendVividLight16Mask8},
      {kPinLight, 0, loops.blendPinLight16, loops.blendPinLight16Mask8},
      {kDodgeShadows, 1, loops.toneDodgeShadows16},
      {kDodgeMidtones, 1, loops.toneDodgeMidtones16},
      {kDodgeHighlights, 2, loops.toneDodgeHighlights16},
      {kBurnShadows, 2, loops.toneBurnShadows16},
      {kBurnMidtones, 1, loops.toneBurnMidtones16},
      {kBurnHighlights, 2, loops.toneBurnHighlights16},
      {kDesaturate, 1, loops.blendDesaturate16},
      {kSaturate, 1, loops.blendSaturate16},
  };
  for (const auto& [mode, tolerance, mask16, mask8] : kCases) {
    ExpectLoop16<uint16_t>(mask16, mode, tolerance);
    ExpectLoop16<uint8_t>(mask8, mode, tolerance);
  }
}

TEST(DeepLoops, EightBitModesAtFullWeightLieWithinTwoLevelsOfRealNumbers) {
  for (const BlendMode mode : {kNormal, kDarken, kLighten, kMultiply, kScreen, kDifference,
                               kExclusion, kOverlay, kHardLight, kSoftLight, kColorDodge,
                               kColorBurn, kLinearDodge, kLinearBurn, kLinearLight, kPinLight}) {
    const BlockLoop driver = BuildBlendRoutineSet(mode, 1).drivers[0];
    // Steps of 3 still reach both ends, since 255 = 3 * 85, and keep the work to 86 * 86 = 7396
    // pairs a mode.
    for (int s = 0; s < 256; s += 3) {
      for (int d = 0; d < 256; d += 3) {
        ASSERT_NEAR(BlendOne<uint8_t>(driver, s, d, 255),
                    255 * RealBlend(mode, s / 255.0, d / 255.0, 1, 255), 2)
            << static_cast<int>(mode) << ": " << s << " over " << d;
      }
    }
  }
}

// These are so steep that only the source's error can be bounded, not the result's.
TEST(DeepLoops, EightBitVividLightAndHardMixAreRightForASourceWithinOneLevel) {
  for (const BlendMode mode : {kVividLight, kHardMix}) {
    const BlockLoop driver = BuildBlendRoutineSet(mode, 1).drivers[0];
    // The ends are left out because the bounds below need a source one level lower and one level
    // higher.
    for (int s = 1; s < 255; ++s) {
      for (int d = 0; d < 256; d += 3) {
        const auto real = [=](int source) {
          return 255 * RealBlend(mode, source / 255.0, d / 255.0, 1, 255);
        };
        const int result = BlendOne<uint8_t>(driver, s, d, 255);
        // Both modes rise with the source, so its two neighbours bound the result. For hard mix of
        // 102 over 153, source 101 gives 0 and 103 gives 255, so either side of the step passes.
        ASSERT_TRUE(result >= real(s - 1) - 1 && result <= real(s + 1) + 1)
            << static_cast<int>(mode) << ": " << s << " over " << d << " gave " << result;
      }
    }
  }
}

// Models the two modes in integers, since their rounding is part of what is checked. `steepest` is
// the steepness at full weight and must stay below the mask's full value, or the ramp would have
// no width to divide by.
template <class Mask>
void ExpectHardMixAndOffsetAdd(BlockLoop hardMix, int steepest, BlockLoop offsetAdd) {
  const int full = kFull<Mask>;
  for (const BlockShape& shape : AllBlockShapes()) {
    ExpectBlockLoop<uint16_t, Mask>(hardMix, shape, 0, [=](int s, int d, int w) {
      const int steepness = Product(w, steepest, full);
      // The ramp is 32768 levels wide at weight 0 and narrows as the weight grows. With a 16-bit
      // mask at full weight, 32768 - 32639 leaves 129 levels.
      return Share(std::max(0, d - Product(32768 - s, steepness, full)),
                   Product(32768, full - steepness, full), 32768);
    });
    ExpectBlockLoop<uint16_t, Mask>(offsetAdd, shape, 1, [=](int s, int d, int w) {
      // A source of 16384 is neutral; at full weight 0 subtracts 16384 and 32768 adds as much,
      // before the clamp.
      return std::clamp(d + Product(s - 16384, w, full), 0, 32768);
    });
  }
}

TEST(DeepLoops, HardMixIsARampAndOffsetAddAShift) {
  ExpectHardMixAndOffsetAdd<uint8_t>(loops.blendHardMix16Mask8, 254, loops.blendOffsetAdd16Mask8);
  ExpectHardMixAndOffsetAdd<uint16_t>(loops.blendHardMix16, 32639, loops.blendOffsetAdd16);
}

TEST(DeepLoops, ExclusionRoundsItsStepByTheMasksDepth) {
  // A source of 1 moves black up and white down by one level. Under an 8-bit mask 254/255 of that
  // step is cut to nothing in both directions, while under a 16-bit mask half a step rounds to a
  // whole one, giving 1 and 32767.
  EXPECT_EQ((BlendOne<uint16_t, uint8_t>(loops.blendExclusion16Mask8, 1, 0, 254)), 0);
  EXPECT_EQ((BlendOne<uint16_t, uint8_t>(loops.blendExclusion16Mask8, 1, 32768, 254)), 32768);
  EXPECT_EQ(BlendOne<uint16_t>(loops.blendExclusion16, 1, 0, 16384), 1);
  EXPECT_EQ(BlendOne<uint16_t>(loops.blendExclusion16, 1, 32768, 16384), 32767);
}

TEST(DeepLoops, FloatModesAgreeWithRealNumbersAndDoNotPin) {
  const std::pair<BlendMode, FloatBlockLoop> kCases[] = {{kNormal, loops.blendNormalFloat},
                                                         {kMultiply, loops.blendMultiplyFloat},
                                                         {kLighten, loops.blendLightenFloat},
                                                         {kDifference, loops.blendDifferenceFloat},
                                                         {kDarken, loops.blendDarkenFloat}};
  for (const BlockShape& shape : AllBlockShapes()) {
    for (const auto& [mode, loop] : kCases) {
      ExpectBlockLoop<float, float>(loop, shape, 1e-6, [mode = mode](float s, float d, float w) {
        return RealBlend(mode, s, d, w, 1);
      });
    }
    // Tested apart from the other modes because RealBlend caps linear dodge at 1, while the float
    // loop must let the sum run past it.
    ExpectBlockLoop<float, float>(loops.blendLinearDodgeFloat, shape, 1e-6,
                                  [](float s, float d, float w) { return d + s * w; });
  }

  // An infinite destination must survive a lighter mode with a darker colour. Mixing as d +
  // (target - d) * w would compute infinity minus infinity and leave NaN.
  float glare = INFINITY;
  loops.blendLightenFloat({.rows = 1, .cols = 1, .color = 0.5f, .dst = &glare});
  EXPECT_EQ(glare, INFINITY);
}

template <class T, class Mask>
void ExpectLinearNormal(BlockLoop loop, double tolerance) {
  // Steep enough to tell from a plain mix, and nowhere so flat that the inverse loses precision.
  const auto forward = [](double x) { return (x + x * x) / 2; };
  // Solves x * x + x = 2y for x: 0.5 goes forward to 0.375, and (sqrt(4) - 1) / 2 brings it back.
  const auto inverse = [](double y) { return (std::sqrt(1 + 8 * y) - 1) / 2; };
  // One table has an entry per 8-bit level, even when the samples have 16 bits. The other has one
  // per 8 linear levels, 32768 / 8 = 4096, plus one for the end point.
  std::vector<uint16_t> toLinear(256), fromLinear(4097);
  for (int i = 0; i < 256; ++i) toLinear[i] = Nearest(32768 * forward(i / 255.0));
  for (int i = 0; i <= 4096; ++i) fromLinear[i] = Nearest(32768 * inverse(i / 4096.0));

  for (const BlockShape& shape : AllBlockShapes()) {
    const auto mixed = [&](int s, int d, int w) {
      const double weight = w / kFull<Mask>;
      return Nearest(kFull<T> * inverse(forward(s / kFull<T>) * weight +
                                        forward(d / kFull<T>) * (1 - weight)));
    };
    // Without a mask and at full opacity every pixel takes the source itself, so no table error is
    // allowed.
    const bool copies = !shape.hasMask && shape.opacity == 255;
    ExpectBlockLoop<T, Mask>(loop, shape, copies ? 0 : tolerance, mixed,
                             {.toLinear = toLinear.data(), .fromLinear = fromLinear.data()});
    // With one table missing the loop must fall back to a plain mix of the samples.
    ExpectBlockLoop<T, Mask>(loop, shape, 1,
                             [](int s, int d, int w) { return Toward(d, s, w, kFull<Mask>); },
                             {.toLinear = toLinear.data()});
  }
}

TEST(DeepLoops, LinearNormalMixesBetweenItsTablesAndNeedsBoth) {
  ExpectLinearNormal<uint8_t, uint8_t>(loops.blendNormalLinear8, 1);
  ExpectLinearNormal<uint16_t, uint8_t>(loops.blendNormalLinear16Mask8, 4);
  ExpectLinearNormal<uint16_t, uint16_t>(loops.blendNormalLinear16, 4);
}

TEST(DeepLoops, AddAndSubtractUseTheCurrentRecord) {
  constexpr int32_t kAdd = 0;
  constexpr int32_t kSubtract = AddSubtractParams::kSubtract;
  // A scale of 1000 leaves the sum as it is. At 2000, 3 + 4 becomes 7000 / 2000 = 3, cut and not
  // rounded; the offset of -255 takes 32768 down by 32767 to 1; the zero scale keeps the
  // destination.
  const struct {
    AddSubtractParams params;
    int src, dst, expected;
  } kCases[] = {
      {{1000, 0, kSubtract}, 5000, 20000, 15000},
      {{1000, 0, kSubtract}, 20000, 5000, 0},
      {{1000, 128, kSubtract}, 777, 777, 16448},
      {{2000, 0, kAdd}, 3, 4, 3},
      {{1000, -255, kAdd}, 16384, 16384, 1},
      {{1000, INT32_MAX, kAdd}, 0, 0, 32768},
      {{0, 0, kAdd}, 5, 9, 9},
  };
  for (const auto& [params, src, dst, expected] : kCases) {
    loops.setAddSubtractParams(&params);
    EXPECT_EQ(BlendOne<uint16_t>(loops.blendAddSubtract16, src, dst, 32768), expected);
    // A weight of 8192 out of 32768 is a quarter.
    EXPECT_EQ(BlendOne<uint16_t>(loops.blendAddSubtract16, src, dst, 8192),
              Toward(dst, expected, 1, 4));
    // The 8-bit mask cuts the step towards zero: from 20000 to 15000 at weight 200, -5000 * 200 /
    // 255 gives -3921 and so 16079.
    EXPECT_EQ((BlendOne<uint16_t, uint8_t>(loops.blendAddSubtract16Mask8, src, dst, 200)),
              dst + (expected - dst) * 200 / 255);
  }
  // Besides testing the null record, this drops the pointer into kCases, which the loops would
  // otherwise keep after the array is gone.
  loops.setAddSubtractParams(nullptr);
  EXPECT_EQ(BlendOne<uint16_t>(loops.blendAddSubtract16, 5, 9, 32768), 9);
}

}  // namespace
}  // namespace gvf::blend_test
