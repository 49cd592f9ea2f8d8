/*
 * Checks the point-wise rows through the kernel table on small hand-worked samples: differences
 * centred on mid-grey or an offset, unsharp at three depths, and a signed difference added back.
 * The high-pass and two-plane unsharp rows write over the blurred plane, so each call needs fresh
 * input. The unsharp rows take amount and threshold from shared parameters, so setKernelParameters
 * must run before them.
 */
#include <gmock/gmock.h>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(CombineRows, HighPassCentresOnMidGrey) {
  const uint8_t source[] = {0, 255, 90};
  uint8_t blurred[] = {255, 0, 90};
  kFilterKernels.highPass8(source, blurred, 1, 3, 3, 3);
  EXPECT_THAT(blurred, ElementsAre(0, 255, 128));
  // Mid-grey is 16384 at this depth and white 32768: 32768 - 0 + 16384 = 49152 clamps to 32768.
  const uint16_t deep[] = {100, 32768};
  uint16_t deepBlurred[] = {100, 0};
  kFilterKernels.highPass16(deep, deepBlurred, 1, 2, 4, 4);
  EXPECT_THAT(deepBlurred, ElementsAre(16384, 32768));
  const float unit[] = {0.25f};
  float unitBlurred[] = {0.25f};
  kFilterKernels.highPassF32(unit, unitBlurred, 1, 1, 4, 4);
  EXPECT_THAT(unitBlurred, ElementsAre(0.5f));
  // With offset 20, 0 - 250 + 20 = -230 clamps to 0 and 255 - 10 + 20 = 265 clamps to 255.
  uint8_t offsetBlurred[] = {250, 10};
  kFilterKernels.offsetDifference8(source, offsetBlurred, 1, 2, 3, 3, 20);
  EXPECT_THAT(offsetBlurred, ElementsAre(0, 255));
}

TEST(CombineRows, UnsharpScalesAndThresholdsTheDifference) {
  // 16 bits: amount 100, threshold 0 and then 10 (1285 at this depth).
  kFilterKernels.setKernelParameters(19, 0, 100, 0);
  const uint16_t source[] = {20000, 20000, 20000};
  uint16_t blurred[] = {19000, 20000 - 1285, 20000 - 1300};
  uint16_t target[] = {19000, 20000 - 1285, 20000 - 1300};
  kFilterKernels.unsharp16(source, blurred, 1, 1, 6, 6);
  EXPECT_EQ(blurred[0], 21000);
  kFilterKernels.setKernelParameters(19, 0, 100, 10);
  // A difference counts only by its excess over the threshold: -1300 lies 15 beyond 1285, so 20000
  // becomes 20015, while -1285 itself changes nothing.
  kFilterKernels.unsharp16(source + 1, blurred + 1, 1, 2, 6, 6);
  EXPECT_THAT(blurred, ElementsAre(21000, 20000, 20015));
  uint16_t kept[] = {20000, 20000, 20000};
  kFilterKernels.unsharpThreePlane16(source, target, kept, 1, 3, 6, 6, 6);
  EXPECT_THAT(kept, ElementsAre(20000, 20000, 20015));  // 1000 lies within the threshold.

  // Float: amount 50, threshold 51 (0.2).
  kFilterKernels.setKernelParameters(19, 0, 50, 51);
  const float unit[] = {0.5f, 0.5f};
  float unitBlurred[] = {0.8f, 0.5f + 0.6f};
  // Half of 0.3 is 0.15, which stays under 0.2; half of 0.6 is 0.3, and the 0.1 above the
  // threshold comes off 0.5.
  kFilterKernels.unsharpF32(unit, unitBlurred, 1, 2, 8, 8);
  EXPECT_FLOAT_EQ(unitBlurred[0], 0.5f);
  EXPECT_NEAR(unitBlurred[1], 0.4f, 1e-6);

  // 8 bits read the table that kind 16 builds; without one they build their own.
  const uint8_t bytes[] = {100, 100, 250};
  uint8_t byteBlurred[] = {90, 100, 100};
  kFilterKernels.setKernelParameters(16, 0, 100, 0);
  kFilterKernels.unsharp8(bytes, byteBlurred, 1, 3, 3, 3);
  EXPECT_THAT(byteBlurred, ElementsAre(110, 100, 255));
  uint8_t again[] = {90, 100, 100};
  kFilterKernels.setKernelParameters(22, 0, 100, 0);
  kFilterKernels.unsharp8(bytes, again, 1, 3, 3, 3);
  EXPECT_THAT(again, ElementsAre(110, 100, 255));
}

TEST(CombineRows, DifferencesComeBackAsTheyWent) {
  Random random(4);
  MarginPlane<uint8_t> first(3, 9, 0, 1);
  MarginPlane<uint8_t> second(3, 9, 0, 2);
  first.Randomize(random);
  second.Randomize(random);
  std::vector<int16_t> difference(3 * 9);
  kFilterKernels.difference8(first.First(), second.First(), difference.data(), 3, 9,
                             first.RowBytes(), second.RowBytes(), 18);
  // The difference is second minus first, so adding it to first must give second.
  kFilterKernels.addDifference8(difference.data(), first.First(), 3, 9, 18, first.RowBytes());
  EXPECT_EQ(first.Band(), second.Band());

  const uint16_t black[] = {0};
  const uint16_t white[] = {32768};
  int16_t up = 0;
  // 32768 does not fit 16 signed bits and clamps to 32767, so full white comes back one level
  // darker.
  kFilterKernels.difference16(black, white, &up, 1, 1, 2, 2, 2);
  EXPECT_EQ(up, 32767);
  uint16_t back[] = {0};
  kFilterKernels.addDifference16(&up, back, 1, 1, 2, 2);
  EXPECT_EQ(back[0], 32767);
}

}  // namespace
}  // namespace gvf
