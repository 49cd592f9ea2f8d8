/*
 * Checks fixed-point arithmetic against slower reference versions that work in 128 bits or long
 * double, over operands chosen for their extremes and varied sizes. Literal cases then pin what
 * happens at the edges: overflow, zero divisors, NaN, and curves that touch zero without crossing
 * it.
 */
#include "foundation/math/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/random.h"

namespace gvf {
namespace {

// The ends of the range, the units of both formats, and values of every size between.
std::vector<int32_t> Operands() {
  std::vector<int32_t> values = {0, 1, -1, kFixedOne, -kFixedOne, kFractOne, INT32_MAX, INT32_MIN};
  Random random;
  for (int shift = 0; shift < 30; ++shift) {
    // The shift keeps the sign, so sizes run from the full 32 bits down to -4..3.
    values.push_back(static_cast<int32_t>(random.Bits32()) >> shift);
  }
  return values;
}

int32_t MultiplyByBits(int32_t a, int32_t b, int bits) {
  Wide128 product = Wide128{a} * b;
  // The shift below rounds down, so negative products are first raised to make it truncate toward
  // zero: with 16 bits, -1 becomes 65534 and gives 0.
  if (product < 0) product += (1 << bits) - 1;
  const auto low = static_cast<uint32_t>(product >> bits) & 0x7FFFFFFF;
  return static_cast<int32_t>(low | (product < 0 ? 0x80000000 : 0));
}

int32_t DivideByMagnitudes(int32_t a, int32_t b, int bits) {
  const bool negative = (a ^ b) < 0;
  // A zero divisor becomes an oversized quotient, which the next line saturates. Its sign bit is
  // clear, so the dividend alone picks the end of the range.
  const Wide128 size = b == 0 ? INT64_MAX : (Wide128{Magnitude(a)} << bits) / Magnitude(b);
  if (size > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  return static_cast<int32_t>(negative ? -size : size);
}

bool IsRootOf(Wide128 root, Wide128 square) {
  // Tests the root in integers. At the largest 64-bit values (root + 1) squared is 2^64, hence the
  // 128 bits.
  return root * root <= square && square < (root + 1) * (root + 1);
}

TEST(Fixed, MultipliesWrapAndDividesSaturate) {
  for (const int32_t a : Operands()) {
    for (const int32_t b : Operands()) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      ASSERT_EQ(FixedMultiply(a, b), MultiplyByBits(a, b, 16));
      ASSERT_EQ(FractMultiply(a, b), MultiplyByBits(a, b, 30));
      ASSERT_EQ(FixedDivide(a, b), DivideByMagnitudes(a, b, 16));
      ASSERT_EQ(FractDivide(a, b), DivideByMagnitudes(a, b, 30));
    }
  }
  EXPECT_EQ(FixedRatio(1, 3), 21845);
  EXPECT_EQ(FixedRatio(-32768, -1), INT32_MAX);
}

TEST(Fixed, RootsRoundDown) {
  for (const int32_t a : Operands()) {
    const auto bits = static_cast<uint32_t>(a);
    ASSERT_TRUE(IsRootOf(LongSquareRoot(bits), bits)) << a;
    ASSERT_TRUE(IsRootOf(FixedSquareRoot(bits), Wide128{bits} << 16)) << a;
    ASSERT_TRUE(IsRootOf(FractSquareRoot(bits), Wide128{bits} << 30)) << a;
    // Next to a large square, a double cannot tell which side it is on.
    const uint64_t square = uint64_t{bits} * bits;
    // For an operand of 0, square - 1 wraps to the largest 64-bit value, which is thus tested as
    // well.
    for (const uint64_t value : {square - 1, square, square + 1}) {
      ASSERT_TRUE(IsRootOf(WideSquareRoot(value), value)) << value;
    }
  }
  EXPECT_EQ(Hypotenuse(-3 * kFixedOne, 4 * kFixedOne), 5 * kFixedOne);
  EXPECT_EQ(Hypotenuse(INT32_MIN, INT32_MIN), INT32_MAX);
}

TEST(Fixed, WideIntermediatesAreExact) {
  const std::vector<int32_t> values = Operands();
  Random random;
  for (int trial = 0; trial < 20000; ++trial) {
    const int32_t a = random.Pick(values), b = random.Pick(values);
    const int32_t c = random.Pick(values), d = random.Pick(values);

    const Wide128 difference = Wide128{a} * b - Wide128{c} * d;
    ASSERT_EQ(CompareProducts(a, b, c, d), (difference > 0) - (difference < 0));
    // The same value as a(1 - t) + bt, rearranged. Moving `a` out of the shift is exact, since it
    // was multiplied by 2^30. Here t also falls outside 0..1.
    ASSERT_EQ(FractLerp(a, b, c),
              static_cast<int32_t>(a + (((Wide128{b} - a) * c + kFractHalf) >> 30)));

    // A long double holds the product exactly. The magnitude of the quotient must fit.
    const long double floor = c == 0 ? 0 : std::floor(static_cast<long double>(a) * b / c);
    // The quotient rounds down, and 0 stands for both a zero divisor and a result that does not
    // fit. INT32_MIN counts as not fitting, as its magnitude is 2^31.
    ASSERT_EQ(MultiplyDivide(a, b, c), floor <= INT32_MIN || floor > INT32_MAX ? 0 : floor);
  }
  EXPECT_EQ(MultiplyDivide(INT32_MIN, 1, 1), 0);
  EXPECT_EQ(MultiplyDivide(-65536, 32768, 1), 0);
  EXPECT_EQ(MultiplyDivide(-65536, 32767, 1), -65536 * 32767);
  EXPECT_EQ(MultiplyDivide(INT32_MIN + 1, 1, 1), INT32_MIN + 1);
  EXPECT_EQ(WideDivide(-7, 2), -3);
  EXPECT_EQ(WideDivide(7, 0), std::nullopt);
  EXPECT_EQ(WideDivide(INT64_MIN, -1), std::nullopt);
}

TEST(Fixed, Conversions) {
  EXPECT_EQ(FixedRound(0x8000), 1);
  EXPECT_EQ(FixedRound(-0x8000), 0);
  EXPECT_EQ(FixedRound(INT32_MAX), 32767);
  // This is -32767.5, where FixedRound stops adding the half and just rounds down.
  EXPECT_EQ(FixedRound(-2147450880), -32768);
  EXPECT_EQ(FixedToFract(3 * kFixedOne), kFractOne);
  EXPECT_EQ(FixedToFract(-kFixedOne), -kFractOne);

  EXPECT_EQ(DoubleToFixed(-0.00001), 0);
  EXPECT_EQ(DoubleToFixed(1.7e308), INT32_MAX);
  EXPECT_EQ(DoubleToFixed(NAN), 0);
  EXPECT_EQ(DoubleToFixed16(-1.25), -0x14000);
  // The fraction rounds up to a whole 65536, and the sum then saturates.
  EXPECT_EQ(DoubleToFixed16(32767.999999), INT32_MAX);
  // The integer part is pinned to 32767 and the fraction of a half survives.
  EXPECT_EQ(DoubleToFixed16(40000.5), 0x7FFF8000);
  EXPECT_EQ(DoubleToFixed16(-INFINITY), INT32_MIN);
  EXPECT_EQ(DoubleToFixed16(NAN), 0);
}

TEST(Fixed, BisectionFindsTheFirstCrossing) {
  const struct {
    int32_t start, control, end;
    double root;
  } kCrossings[] = {
      {100, 0, -100, 0.5},
      {-300, -100, 100, 0.75},
      {3000, -5000, 3000, 0.25},  // The second root is at 0.75.
      {0, 1000, -2000, 0.5},      // The one at the start does not count.
      {INT32_MIN, INT32_MAX, INT32_MAX, 1 - std::sqrt(0.5)},
  };
  for (const auto& c : kCrossings) {
    EXPECT_NEAR(FractAsDouble(FractRootBisect(c.start, c.control, c.end)), c.root, 1e-3) << c.start;
  }
  // The first halving lands exactly on zero and sets the top bit; the other 29 only double it,
  // giving 2^29.
  EXPECT_EQ(FractRootBisect(100, 0, -100), kFractHalf);
  // Ending on zero is not a crossing.
  EXPECT_EQ(FractRootBisect(100, 50, 0), kNoRoot);
  // The control value is negative, but the curve's lowest point is 40, so the bisection itself
  // must give up.
  EXPECT_EQ(FractRootBisect(100, -20, 100), kNoRoot);
  EXPECT_EQ(FractRootBisect(0, 5, 0), kNoRoot);
  EXPECT_EQ(FractRootBisect(0, 5, 9), kNoRoot);
}

}  // namespace
}  // namespace gvf
