/*
 * Orders exact positions on a polyline and turns them into integer points. Comparison settles most
 * cases on point indices and multiplies fractions out only within one segment. Both conversions to
 * points share one interpolation, which widens its products by a limb and rounds only in the final
 * division.
 */
#include "paths/planar_map/exact/polyline_value.h"

#include "paths/planar_map/base/failure.h"
#include "paths/planar_map/exact/mpi.h"

namespace gvf::planar {
namespace {

template <size_t kLimbs>
Mpi<kLimbs + 1> Times(const Mpi<kLimbs>& value, int32_t factor) {
  Mpi<kLimbs + 1> product;
  mpimul(product, value, Mpi<1>{static_cast<Limb>(factor)});
  return product;
}

Mpi<4> WideProduct(int64_t first, int64_t second) {
  Mpi<4> product;
  mpimul(product, ToMpi(first), ToMpi(second));
  return product;
}

template <size_t kLimbs>
GPoint Interpolate(GPoint from, GPoint to, const Mpi<kLimbs>& numerator,
                   const Mpi<kLimbs>& denominator) {
  if (mpisgn(numerator) == 0) return from;
  if (numerator == denominator) return to;

  // Adding half the denominator before the floor division rounds halves upward: half of an extent
  // of 5 gives (5 + 1) / 2 = 3, half of -5 gives (-5 + 1) / 2 = -2.
  Mpi<kLimbs> half = denominator;
  mpishl(half, -1);
  const auto scaled = [&](int32_t extent) {
    Mpi<kLimbs + 1> dividend = Times(numerator, extent);
    mpiadd(dividend, half);
    // One limb is enough because the fraction is at most 1, so the result is no longer than the
    // extent.
    Mpi<1> quotient;
    Mpi<kLimbs> remainder;
    mpidiv(quotient, remainder, dividend, denominator);
    return static_cast<int32_t>(quotient[0]);
  };
  return from + GPoint(scaled(to.x - from.x), scaled(to.y - from.y));
}

}  // namespace

PolylineValue kplpvlset(int32_t segment, int32_t end) {
  KPM_REQUIRE(end == 0 || end == 1, "kplpvlset", "0 <= t && t <= 1");
  return {.numerator = end, .segment = static_cast<uint16_t>(segment)};
}

int kplpvlcmp(const PolylineValue& first, const PolylineValue& second) {
  // Counted in half segments, only positions inside one and the same segment are left undecided.
  const int order =
      Compare(kplpvlflr(first) + kplpvlcel(first), kplpvlflr(second) + kplpvlcel(second));
  // In segment 3 the start counts 6, the inside 7 and the end 8, the same as the start of segment
  // 4. Equal even counts are therefore the same point.
  if (order != 0 || kplpvltyp(first) != Place::kInside) return order;
  if (first.denominator == second.denominator) return Compare(first.numerator, second.numerator);
  // Cross multiplication keeps the order only for positive denominators: 1/3 against 2/5 compares
  // 5 with 6.
  return mpicmp(WideProduct(first.numerator, second.denominator),
                WideProduct(second.numerator, first.denominator));
}

GPoint kplpvlpnt(const PolylineValue& value, GPoint from, GPoint to) {
  return Interpolate(from, to, ToMpi(value.numerator), ToMpi(value.denominator));
}

GPoint kplpvlpnt1(const PolylineValue& value, GPoint from, GPoint to, int32_t segmentCount) {
  // The position becomes (segment * denominator + numerator) / (segmentCount * denominator):
  // halfway along segment 2 of 4 is 5/8 of the chord.
  Mpi<3> numerator = Times(ToMpi(value.denominator), value.segment);
  mpiadd(numerator, ToMpi(value.numerator));
  const Mpi<3> denominator = Times(ToMpi(value.denominator), segmentCount);
  KPM_REQUIRE(mpicmp(numerator, denominator) <= 0, "kplpvlpnt1",
              "mpicmp(n, KPLCINTS + 1, d, KPLCINTS + 1) <= 0");
  return Interpolate(from, to, numerator, denominator);
}

}  // namespace gvf::planar
