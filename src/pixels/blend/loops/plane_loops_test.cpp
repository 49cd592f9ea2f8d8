// The direct loops that no driver calls. The drivers' tests reach all the others.

#include <gtest/gtest.h>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

TEST(PlaneLoops, LoopsWithoutADriverFollowTheirFormulas) {
  // 127 and 128 lie on either side of the middle, where hard light changes from multiplying to
  // screening; 0 and 255 are the ends.
  for (const int color : {0, 127, 128, 255}) {
    ExpectDirectLoop<uint8_t, uint8_t>(
        [color](auto... args) { loops.blendHardLightColorMasked8(color, args...); },
        [color](uint8_t& d, int m) { d = BlendSample8(BlendMode::kHardLight, color, d, m); });
  }
  ExpectDirectLoop<uint16_t, uint16_t>(
      loops.screenPlanes16, [](int s, uint16_t& d) { d = s + d - Product(s, d, 32768); });
  ExpectDirectLoop<uint16_t, uint16_t>(loops.desaturatePlaneMask16, [](uint16_t& d, int m) {
    // A full mask moves a sample half of the way to 16384: 32768 drops by 8192 to 24576, and 0
    // rises to 8192.
    const int step = Product(std::abs(d - 16384) / 2, m, 32768);
    d += d < 16384 ? step : -step;
  });
  ExpectDirectLoop<float>(
      loops.scaleByConstantFloat, [](float& value) { value *= 1.7f; }, 1.7f);
}

TEST(PlaneLoops, SeveralPlanesEachTakeTheirOwnColor) {
  const uint8_t mask[] = {255, 51};
  uint8_t p[4][2] = {};
  // Two rows of one sample, so the mask entries 255 and 51 each govern a row.
  loops.blendNormalColorMasked8x4(10, 20, 30, 40, p[0], p[1], p[2], p[3], mask, 2, 1, 1, 1);
  // Only the first sample of three planes is blended again, which must leave the fourth plane at
  // 40.
  loops.blendNormalColorMasked8x3(50, 60, 70, p[0], p[1], p[2], mask, 1, 1, 0, 0);
  const auto column = [&p](int x) {
    return std::array<int, 4>{p[0][x], p[1][x], p[2][x], p[3][x]};
  };
  EXPECT_EQ(column(0), (std::array{50, 60, 70, 40}));
  // 51 is a fifth of 255, so over zeros the colours 10, 20, 30 and 40 leave 2, 4, 6 and 8.
  EXPECT_EQ(column(1), (std::array{2, 4, 6, 8}));
}

TEST(PlaneLoops, BitLoopsHonourOffsetsAndTheMask) {
  // The first row takes source bits 1100110 into bits 3 to 9, save for the masked last one.
  const uint8_t src[] = {0b01100110, 0xFF};
  // The values 128 and 127 pin down the threshold: the first lets its bit through and the second
  // holds it back. In the second row only the last bit passes.
  const uint8_t mask[] = {128, 255, 255, 255, 200, 200, 127, /**/ 0, 0, 0, 0, 0, 0, 255};
  // A set bit is dark, so darkening acts as an OR and lightening as an AND of source and
  // destination.
  const std::pair<MaskedBitLoop, std::array<uint8_t, 4>> kCases[] = {
      {loops.copyBitsMasked, {0b10111001, 0b11000000, 0, 0b01000000}},
      {loops.darkenBitsMasked, {0b10111011, 0b11000000, 0, 0b01000000}},
      {loops.lightenBitsMasked, {0b10101000, 0b01000000, 0, 0}},
  };
  for (const auto& [loop, expected] : kCases) {
    std::array<uint8_t, 4> dst = {0b10101010, 0b01000000, 0, 0};
    // Two rows of seven bits start at source bit 1 and destination bit 3; rows are 1, 2 and 7
    // bytes apart in source, destination and mask.
    loop(src, dst.data(), mask, 2, 7, 1, 3, 1, 2, 7);
    EXPECT_EQ(dst, expected);
  }
}

TEST(PlaneLoops, CountsBelowOneTouchNothing) {
  // The pair of negative counts matters because their product is positive, so a loop over rows
  // times columns would touch the null planes.
  for (const auto& [rows, cols] : {std::pair(0, 5), {5, 0}, {-1, 5}, {5, -1}, {-1, -1}}) {
    loops.blendNormalMasked8(nullptr, nullptr, nullptr, rows, cols, 0, 0, 0);
    loops.uniteCoverage16(nullptr, nullptr, rows, cols, 0, 0);
    loops.dissolveMask8(nullptr, 0, 0, rows, cols, 0);
  }
}

}  // namespace
}  // namespace gvf::blend_test
