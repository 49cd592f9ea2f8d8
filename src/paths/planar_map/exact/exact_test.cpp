/*
 * Tests the exact layer under the planar map: multi-limb integers, positions on polylines, cubics
 * and intersections. Where results can be recomputed in 128-bit integers, random inputs are
 * checked against that reference, with sizes chosen so that the reference cannot overflow. The
 * other tests use small hand-worked cases that pin down rounding, ties and the order of entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "paths/planar_map/exact/cubic.h"
#include "paths/planar_map/exact/intersection.h"
#include "paths/planar_map/exact/mpi.h"
#include "paths/planar_map/planar_map.h"
#include "tests/support/random.h"

namespace gvf::planar {
namespace {

__extension__ using Int128 = __int128;
using Points = std::vector<GPoint>;

// The most significant limb comes first and alone carries the sign: 0xffffffff followed by 0 is
// -2^32. Up to four limbs fit.
Int128 ValueOf(MpiView limbs) {
  Int128 value = static_cast<int32_t>(limbs[0]);
  for (const Limb limb : limbs.subspan(1)) value = value << 32 | limb;
  return value;
}

// C++ division drops the fraction, so an inexact quotient of operands with different signs is
// lowered by one: -7 / 2 gives -3 and becomes -4.
Int128 FloorQuotient(Int128 dividend, Int128 divisor) {
  return dividend / divisor - (dividend % divisor != 0 && (dividend < 0) != (divisor < 0));
}

// Mostly the limbs at which carries and quotient estimates go wrong.
std::vector<Limb> RandomLimbs(Random& random, int32_t count) {
  std::vector<Limb> limbs(count);
  for (Limb& limb : limbs) {
    limb = random.Pick(
        std::array<Limb, 7>{0, 1, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff, random.Bits32()});
  }
  return limbs;
}

GPoint RandomPoint(Random& random, int32_t reach) {
  return {random.Int(-reach, reach), random.Int(-reach, reach)};
}

TEST(Mpi, AgreesWith128BitArithmetic) {
  Random random;
  for (int round = 0; round < 100000; ++round) {
    const std::vector<Limb> first = RandomLimbs(random, random.Int(1, 3));
    // Together the operands have at most four limbs, so the product fits 128 bits.
    const std::vector<Limb> second = RandomLimbs(random, random.Int(1, 4 - first.size()));
    const Int128 left = ValueOf(first);
    const Int128 right = ValueOf(second);
    ASSERT_EQ(mpicmp(first, second), (left > right) - (left < right));
    ASSERT_EQ(mpisgn(first), (left > 0) - (left < 0));

    std::vector<Limb> product(first.size() + second.size());
    mpimul(product, first, second);
    ASSERT_TRUE(ValueOf(product) == left * right);

    Mpi<4> wide;
    // A true answer would mean that the value did not fit; three limbs fit in four.
    ASSERT_FALSE(mpicpy(wide, first));
    mpisub(wide, second);
    mpineg(wide);
    // Subtracting and then negating gives second - first, which tests the two in place.
    ASSERT_TRUE(ValueOf(wide) == right - left);
    // The difference is below 2^96 in size, so 30 more bits still fit the reference. A negative
    // count shifts right and rounds down.
    const int32_t bits = random.Int(-127, 30);
    mpishl(wide, bits);
    ASSERT_TRUE(ValueOf(wide) == (bits < 0 ? (right - left) >> -bits : (right - left) << bits));
    Mpi<2> narrow;
    // The copy must report a loss exactly when the value does not survive a trip through 64 bits.
    ASSERT_EQ(mpicpy(narrow, first), left != static_cast<int64_t>(left));
  }
}

TEST(Mpi, DividesTowardMinusInfinity) {
  Random random;
  for (int round = 0; round < 200000; ++round) {
    const std::vector<Limb> dividend = RandomLimbs(random, random.Int(1, 4));
    const std::vector<Limb> divisor = RandomLimbs(random, random.Int(1, 3));
    const Int128 left = ValueOf(dividend);
    const Int128 right = ValueOf(divisor);
    Mpi<4> quotient;
    Mpi<3> remainder;
    ASSERT_EQ(mpidiv(quotient, remainder, dividend, divisor) == 0, right == 0);
    // Zero has no quotient, and the smallest 128-bit value divided by -1 would overflow the
    // reference.
    if (right == 0 || right == -1) continue;
    ASSERT_TRUE(ValueOf(quotient) == FloorQuotient(left, right)) << round;
    const Int128 rest = left % right;
    // The remainder takes the sign of the divisor: -7 by 2 leaves 1, since -4 * 2 + 1 = -7.
    ASSERT_TRUE(ValueOf(remainder) ==
                (rest != 0 && (rest < 0) != (right < 0) ? rest + right : rest));
  }
}

TEST(Mpi, HandlesTheSmallerOperations) {
  Mpi<2> first = ToMpi(-(int64_t{6} << 40));
  Mpi<2> second = ToMpi(int64_t{15} << 35);
  Mpi<2> result;
  mpigcd(result, first, second);
  // 6 * 2^40 is 3 * 2^41, so the common divisor is 3 * 2^35, and the minus sign has no effect.
  EXPECT_EQ(result, ToMpi(int64_t{3} << 35));
  mpisetd(result, -1.5);
  // Rounding down would give -2.
  EXPECT_EQ(result, ToMpi(-1));
  mpimul1(result, -70000, 70000);
  EXPECT_EQ(result, ToMpi(-4900000000));
  // Shifting out all 64 bits leaves only the sign.
  mpishl(result, -64);
  EXPECT_EQ(result, ToMpi(-1));
  EXPECT_EQ(kplmuldivr(3, 1, 2), 2);
  // -1.5 goes up to -1, as 1.5 goes up to 2.
  EXPECT_EQ(kplmuldivr(-3, 1, 2), -1);
}

TEST(PolylineValue, OrdersAndRoundsExactly) {
  constexpr int64_t kHuge = int64_t{1} << 60;
  // The end of segment 3 and the start of segment 4 are one position.
  EXPECT_EQ(kplpvlcmp(kplpvlset(3, 1), kplpvlset(4, 0)), 0);
  EXPECT_EQ(kplpvlcmp({1, 3, 4}, kplpvlset(3, 1)), 1);
  EXPECT_EQ(kplpvlcmp({1, 3, 4}, {kHuge / 4, kHuge / 4 * 3, 4}), 0);
  // The cross products differ by 1 at a size near 2^120, so a comparison in 64 bits or in floating
  // point would miss the order.
  EXPECT_EQ(kplpvlcmp({kHuge - 2, kHuge - 1, 0}, {kHuge - 1, kHuge, 0}), -1);
  EXPECT_EQ(kplpvlpnt({1, 2, 0}, {0, 0}, {3, -3}), GPoint(2, -1));
  // Just under one half, so 1.49... rounds to 1 where the exact half above rounds to 2.
  EXPECT_EQ(kplpvlpnt({kHuge / 2 - 1, kHuge, 0}, {0, 0}, {3, -3}), GPoint(1, -1));
  // Segment 2 and a half, out of 4, is 0.625 of the way: 50 and -5.
  EXPECT_EQ(kplpvlpnt1({1, 2, 2}, {0, 0}, {80, -8}, 4), GPoint(50, -5));
}

TEST(Polyline, FindsMonotoneRunsAndDistances) {
  // The vertical segment does not end the run; the last one does, because x turns back.
  EXPECT_EQ(kplmon(Points{{0, 0}, {1, 2}, {1, 4}, {2, 6}, {1, 8}}), 3);
  EXPECT_EQ(kplmon(Points{{0, 0}, {1, 2}, {3, 3}}), 1);  // Turns across a diagonal.
  // An estimate; the true length is about 31.3.
  EXPECT_EQ(kplpntdis({0, 0}, {-9, 30}), 33);
  // The point is 3 beyond the box in x and 2 in y, and the larger counts.
  EXPECT_EQ(kpldis1box({{0, 0}, {4, 4}}, {7, -2}), 3);
  EXPECT_EQ(kpldis1chd({0, 0}, {100, 10}, {50, 12}), 7);
  EXPECT_EQ(kpldis1ipl(Points{{0, 0}, {10, 1}, {20, 3}, {30, 6}, {40, 10}}, {35, 1}), 5);
}

TEST(Cubic, ForwardDifferencesGiveTheExactlyRoundedCurve) {
  Random random;
  for (int32_t round = 0; round < 110; ++round) {
    // The 11 depths are an odd number, so over 110 rounds each is met five times with the largest
    // coordinates and five times with small ones.
    const int32_t depth = round % (KPLBC3DEPTH1 + 1);
    Cubic cubic;
    for (GPoint& point : cubic) point = RandomPoint(random, round % 2 ? KPLPNTMAXCD : 9);
    const int32_t steps = 1 << depth;
    Points points(steps + 1);
    ForwardDifferences state = kplbc3set(depth, cubic);
    kplbc3stp(state, points);

    for (int32_t step = 0; step <= steps; ++step) {
      for (const auto axis : {&GPoint::x, &GPoint::y}) {
        const Int128 t = step, s = steps - step, scale = Int128{1} << (3 * depth);
        const Int128 exact = s * s * s * (cubic[0].*axis) + 3 * s * s * t * (cubic[1].*axis) +
                             3 * s * t * t * (cubic[2].*axis) + t * t * t * (cubic[3].*axis);
        // Adding half of the denominator before rounding down gives the nearest integer, with
        // halves going up.
        ASSERT_TRUE(points[step].*axis == FloorQuotient(2 * exact + scale, 2 * scale)) << round;
      }
    }
  }
}

TEST(Cubic, SplitsAndChoosesItsDepth) {
  const Cubic arch = {{{0, 0}, {0, 64}, {64, 64}, {64, 0}}};
  const Cubic firstHalf = {{{0, 0}, {0, 32}, {16, 48}, {32, 48}}};
  EXPECT_EQ(kplbc3hlf(arch)[0], firstHalf);
  // The same end written as 7/7 must give the same piece.
  EXPECT_EQ(kplbc3rep1(arch, 1, 2, 7, 7), kplbc3hlf(arch)[1]);
  // Fraction 1 of step 3 is step 4 of 8, the middle. Running from there to 0 gives the first half
  // backward.
  EXPECT_EQ(kplbc3sub(arch, 3, kplpvlset(3, 1), kplpvlset(0, 0)),
            Cubic({firstHalf[3], firstHalf[2], firstHalf[1], firstHalf[0]}));

  EXPECT_EQ(kplbc3dph(arch, 48), 0);
  // The bend is 64, so flatness 3 needs a reduction by 192 / 12 = 16, which is 4^2. Flatness 2
  // needs 24, so one level more.
  EXPECT_EQ(kplbc3dph(arch, 3), 2);
  EXPECT_EQ(kplbc3dph(arch, 2), 3);
  EXPECT_EQ(kplbc3dph({{{0, 0}, {0, 0}, {900, 90}, {900, 90}}}, 1), 0);
}

TEST(Intersection, SegmentsMeetWhere128BitArithmeticSays) {
  Random random;
  for (int round = 0; round < 50000; ++round) {
    // The tiny reach makes parallel, touching and overlapping segments frequent; the large one
    // strains the number range.
    const int32_t reach = round % 2 ? KPLPNTMAXCD : 3;
    const Points a = {RandomPoint(random, reach), RandomPoint(random, reach)};
    const Points b = {RandomPoint(random, reach), RandomPoint(random, reach)};
    if (a[0] == a[1] || b[0] == b[1]) continue;
    const auto side = [](const Points& line, GPoint point) {
      const Int128 cross = Int128{line[1].x - line[0].x} * (point.y - line[0].y) -
                           Int128{line[1].y - line[0].y} * (point.x - line[0].x);
      return (cross > 0) - (cross < 0);
    };
    // Segments meet if neither has both ends strictly on one side of the other. On a common line
    // all four sides are 0, and kplchdsep has to decide.
    const bool meet = side(a, b[0]) * side(a, b[1]) <= 0 && side(b, a[0]) * side(b, a[1]) <= 0 &&
                      !kplchdsep(a[0], a[1], b[0], b[1]);

    std::array<Intersection, 2> entries;
    const int32_t count = kplsegint({a.data(), 0, 1}, {b.data(), 0, 1}, entries);
    ASSERT_EQ(count > 0, meet) << round;
    for (const auto& [onA, onB] : std::span(entries).first(count)) {
      for (const auto axis : {&GPoint::x, &GPoint::y}) {
        // Both name one point: compare its whole part, then what is left over.
        const auto locate = [axis](const Points& line, const PolylineValue& at) {
          const Int128 offset = Int128{at.numerator} * (line[1].*axis - line[0].*axis);
          const Int128 whole = FloorQuotient(offset, at.denominator);
          return std::pair(line[0].*axis + whole, offset - whole * at.denominator);
        };
        const auto [wholeA, restA] = locate(a, onA);
        const auto [wholeB, restB] = locate(b, onB);
        // The remainders have different denominators and are compared crosswise.
        ASSERT_TRUE(wholeA == wholeB && restA * onB.denominator == restB * onA.denominator)
            << round;
      }
    }
  }
}

TEST(Intersection, ListsACommonStretchAsItsTwoEnds) {
  const LibraryScope library;
  const Points first = {{0, 0}, {10, 0}, {20, 2}, {30, 6}, {40, 12}, {60, 24}};
  // Runs against the first line, shares the stretch from (15, 1) to (30, 6) with it and crosses it
  // once more at (50, 18). The shared vertex (20, 2) lies inside the stretch and must not be
  // listed.
  const Points second = {{55, 23}, {45, 13}, {30, 6}, {20, 2}, {15, 1}, {5, 1}};
  ScopedVector<Intersection> list;
  ASSERT_EQ(kplint({first.data(), 0, 5}, {second.data(), 0, 5}, list), 3);

  const GPoint expected[] = {{15, 1}, {30, 6}, {50, 18}};
  for (int32_t index = 0; index < 3; ++index) {
    const auto& [onFirst, onSecond] = list.data[index];
    EXPECT_EQ(kplpvlpnt(onFirst, first[onFirst.segment], first[onFirst.segment + 1]),
              expected[index]);
    EXPECT_EQ(kplpvlpnt(onSecond, second[onSecond.segment], second[onSecond.segment + 1]),
              expected[index]);
    // Only the entry that closes the stretch, going along the first line, carries the mark.
    EXPECT_EQ(onFirst.endsOverlap, index == 1);
  }
}

}  // namespace
}  // namespace gvf::planar
