/*
 * Runs one table of doubles through every 32-bit rounding rule, so each row shows where the rules
 * part, then checks saturation for other integer types.
 */
#include "foundation/math/rounding.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

TEST(Rounding, EachRuleSaturatesAndGivesZeroForNaN) {
  // Halves separate the last two columns only below zero: -2.5 gives -3 away from zero and -2
  // upward.
  const struct {
    double value;
    int32_t truncated, floor, ceiling, away, up;
  } kCases[] = {
      {2.5, 2, 2, 3, 3, 3},
      {-2.5, -2, -3, -2, -3, -2},
      {-2.4, -2, -3, -2, -2, -2},
      {2147483646.5, INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX},
      {2147483647.5, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {-3e9, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {INFINITY, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {NAN, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DoubleToLongSaturated(c.value), c.truncated);
    EXPECT_EQ(FloorToInt32(c.value), c.floor);
    EXPECT_EQ(CeilToInt32(c.value), c.ceiling);
    EXPECT_EQ(RoundToInt32(c.value), c.away);
    EXPECT_EQ(RoundHalfUpToInt32(c.value), c.up);
  }
}

TEST(Rounding, SaturatesToAnyIntegerType) {
  EXPECT_EQ(RoundToInt16(40000.2), 32767);
  EXPECT_EQ(RoundToInt16(-40000), -32768);
  EXPECT_EQ(SaturateCast<uint8_t>(-0.5), 0);
  EXPECT_EQ(SaturateCast<uint8_t>(256.0f), 255);
  // 2^63 is one more than the largest int64_t.
  EXPECT_EQ(SaturateCast<int64_t>(0x1p63), INT64_MAX);
  // An integer argument takes the integer overload, which compares by value, so -1 is not mistaken
  // for a huge unsigned number.
  EXPECT_EQ(SaturateCast<uint32_t>(-1), 0u);
  EXPECT_EQ(SaturateCast<int32_t>(UINT64_MAX), INT32_MAX);
}

}  // namespace
}  // namespace gvf
