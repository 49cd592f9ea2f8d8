/*
 * Checks that percentages survive the trip from byte to percent and back, and how rounding and
 * extreme values come out.
 */
#include "streams/descriptors/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gvf {
namespace {

TEST(Percentages, GiveBackEveryByte) {
  for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(PercentToByte(MakePercentFromByte(byte)), byte);
  EXPECT_EQ(MakePercentFromByte(255), TActionValue(100.0, kPercentUnit));
  EXPECT_EQ(GetPercentScaled(MakePercentValue(1, 4), 4096), 1024);
}

TEST(Percentages, RoundAwayFromZeroAndSaturate) {
  // 50 percent is 127.5 of 255 and becomes 128; 150 percent is 382.5 and becomes 383.
  const std::pair<double, int32_t> kCases[] = {
      {50, 128},        {-50, -128}, {150, 383}, {1e300, INT32_MAX}, {-HUGE_VAL, INT32_MIN},
      {std::nan(""), 0}};
  for (const auto& [percent, byte] : kCases) EXPECT_EQ(PercentToByte(TActionValue(percent)), byte);
}

}  // namespace
}  // namespace gvf
