/*
 * Flattens cubic Bezier curves and cuts pieces out of them with integers alone. For flattening,
 * kplbc3dph chooses a depth from how far the control points are from even spacing, kplbc3set turns
 * the cubic into forward differences for that depth, and each step of kplbc3stp then needs only
 * additions. The cutting functions mix control points repeatedly and round at each mix, so their
 * results are close to the curve but not exact.
 */
#include "paths/planar_map/exact/cubic.h"

#include <cstdlib>
#include <limits>

#include "paths/planar_map/base/failure.h"
#include "paths/planar_map/exact/mpi.h"

namespace gvf::planar {
namespace {

// Three bits go per level of depth. At KPLBC3DEPTH1, 32 - 3 * 10 leaves a shift of 2; one level
// more would make it negative.
constexpr int kFractionBits = 32;

int64_t SecondDifference(int64_t first, int64_t middle, int64_t last) {
  return first - 2 * middle + last;
}

// Zero when the control points are evenly spaced on a line. Along one axis 0, 0, 64, 64 gives 64
// and -64, so a bend of 64.
int64_t GreatestBend(const Cubic& cubic) {
  int64_t bend = 0;
  for (const auto axis : {&GPoint::x, &GPoint::y}) {
    bend =
        std::max({bend, std::abs(SecondDifference(cubic[0].*axis, cubic[1].*axis, cubic[2].*axis)),
                  std::abs(SecondDifference(cubic[1].*axis, cubic[2].*axis, cubic[3].*axis))});
  }
  return bend;
}

// The factor by which the deviation from the chord must shrink. For very large values it is
// estimated more generously, in a way that needs no more than 32 bits.
int64_t ReductionNeeded(int64_t bend, int64_t flatness) {
  if (bend <= KPLPNTMAXCD && 4 * flatness <= KPLPNTMAXCD) {
    // 3 * bend / (4 * flatness), rounded up.
    return (3 * bend + 4 * flatness - 1) / (4 * flatness);
  }
  if (bend + flatness > std::numeric_limits<int32_t>::max()) return bend / flatness + 1;
  return (bend + flatness - 1) / flatness;
}

// With t = i / 2^depth, the cubic p0 + linear * t + quadratic * t^2 + cubed * t^3 is put over the
// common denominator 8^depth, which `scale` turns into fraction bits. For 0, 0, 64, 64 at depth 1
// the first difference is 2 * 192 - 128 = 256, and 256 << 29 is 32 whole units, the value at the
// middle. The arithmetic is unsigned so that overflow wraps.
std::array<uint64_t, 4> AxisDifferences(int32_t depth, const Cubic& cubic, int32_t GPoint::*axis) {
  const int64_t p0 = cubic[0].*axis, p1 = cubic[1].*axis, p2 = cubic[2].*axis, p3 = cubic[3].*axis;
  const uint64_t linear = 3 * (p1 - p0);
  const uint64_t quadratic = 3 * SecondDifference(p0, p1, p2);
  const uint64_t cubed = p3 - 3 * p2 + 3 * p1 - p0;
  const int scale = kFractionBits - 3 * depth;
  // Added once at the start, it makes the plain shift in Step round to nearest, with halves going
  // up.
  const uint64_t half = uint64_t{1} << (kFractionBits - 1);
  return {(static_cast<uint64_t>(p0) << kFractionBits) + half,
          ((((linear << depth) + quadratic) << depth) + cubed) << scale,
          ((quadratic << depth) + 3 * cubed) << (scale + 1), (3 * cubed) << (scale + 1)};
}

int32_t Step(std::array<uint64_t, 4>& differences) {
  const auto value = static_cast<int32_t>(differences[0] >> kFractionBits);
  // Ascending order matters: each difference must take in the next one as it was before this step.
  for (int order = 0; order < 3; ++order) differences[order] += differences[order + 1];
  return value;
}

// Halves round up for either sign: the mean of -3 and 0 is -1.
GPoint Mean(GPoint first, GPoint second) {
  return {(first.x + second.x + 1) >> 1, (first.y + second.y + 1) >> 1};
}

// The last two points of de Casteljau's construction: the tangent at the parameter of `mix`.
template <class Mix>
std::array<GPoint, 2> Tangent(const Cubic& cubic, Mix mix) {
  const GPoint middle = mix(cubic[1], cubic[2]);
  return {mix(mix(cubic[0], cubic[1]), middle), mix(middle, mix(cubic[2], cubic[3]))};
}

// The inner control points mix both parameters: the second takes the start twice and the end once,
// the third the reverse. Nothing requires the start to come first.
template <class Mix>
Cubic Blossom(const Cubic& cubic, Mix atStart, Mix atEnd) {
  const auto start = Tangent(cubic, atStart);
  const auto end = Tangent(cubic, atEnd);
  return {atStart(start[0], start[1]), atEnd(start[0], start[1]), atStart(end[0], end[1]),
          atEnd(end[0], end[1])};
}

}  // namespace

int32_t kplbc3dph(const Cubic& cubic, int32_t flatness) {
  KPM_REQUIRE(1 <= flatness && flatness <= KPLPNTMAXCD, "kplbc3dph",
              "1 <= eps && eps <= KPLPNTMAXCD");
  // Inner points that coincide with the ends give a straight line however large the bend, so one
  // segment is enough.
  if (cubic[1] == cubic[0] && cubic[2] == cubic[3]) return 0;

  // Each halving quarters the deviation.
  const int64_t reduction = ReductionNeeded(GreatestBend(cubic), flatness);
  int32_t depth = 0;
  while (int64_t{1} << (2 * depth) < reduction) ++depth;
  return depth;
}

ForwardDifferences kplbc3set(int32_t depth, const Cubic& cubic) {
  KPM_REQUIRE(0 <= depth && depth <= KPLBC3DEPTH1, "kplbc3set", "0 <= k && k <= KPLBC3DEPTH1");
  return {AxisDifferences(depth, cubic, &GPoint::x), AxisDifferences(depth, cubic, &GPoint::y)};
}

// The first point written is the current one, and `state` is left at the one after the last, so a
// curve can be drawn in batches. Both ends included, it has 2^depth + 1 points.
void kplbc3stp(ForwardDifferences& state, std::span<GPoint> points) {
  for (GPoint& point : points) point = {Step(state.x), Step(state.y)};
}

std::array<Cubic, 2> kplbc3hlf(const Cubic& cubic) {
  const auto [before, after] = Tangent(cubic, Mean);
  // Both halves use this same rounded point, so they join without a gap.
  const GPoint middle = Mean(before, after);
  return {Cubic{cubic[0], Mean(cubic[0], cubic[1]), before, middle},
          Cubic{middle, after, Mean(cubic[2], cubic[3]), cubic[3]}};
}

Cubic kplbc3sub(const Cubic& cubic, int32_t depth, const PolylineValue& from,
                const PolylineValue& to) {
  const auto mixAt = [depth](const PolylineValue& position) {
    return [depth, position](GPoint first, GPoint second) {
      // Segment 2 and fraction 1/2 on 4 steps stand for the parameter 2.5 / 4.
      return kplpvlpnt1(position, first, second, 1 << depth);
    };
  };
  return Blossom(cubic, mixAt(from), mixAt(to));
}

Cubic kplbc3rep1(const Cubic& cubic, int32_t fromNumerator, int32_t fromDenominator,
                 int32_t toNumerator, int32_t toDenominator) {
  const auto mixAt = [](int32_t numerator, int32_t denominator) {
    KPM_REQUIRE(0 <= numerator && numerator <= denominator && 0 < denominator, "kplbc3rep1",
                "0 <= n0 && n0 <= d0 && 0 < d0 && 0 <= n1 && n1 <= d1 && 0 < d1");
    // Mixing adds a rounded share of the difference to the first point, so the two fractions need
    // no common denominator.
    return [=](GPoint first, GPoint second) {
      return first + GPoint(kplmuldivr(second.x - first.x, numerator, denominator),
                            kplmuldivr(second.y - first.y, numerator, denominator));
    };
  };
  return Blossom(cubic, mixAt(fromNumerator, fromDenominator), mixAt(toNumerator, toDenominator));
}

}  // namespace gvf::planar
