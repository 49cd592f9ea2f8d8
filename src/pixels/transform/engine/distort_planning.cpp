/*
 * Finds the one-dimensional passes that carry a source rectangle onto a quadrilateral.
 * PlanDistortion refuses corners it cannot handle, then hands the schemes to TryScheme, which runs
 * a builder on a fresh candidate under eight orientations and keeps the cheapest. Builders write
 * into fixed slots and report through BuildResult; for trapezoids and general shapes the row
 * versions hold the geometry, and the column versions run them on transposed input. PlanDistortion
 * finally closes the gaps between slots and sets the count, so a builder's plan is incomplete
 * until then.
 */
#include "pixels/transform/engine/distort_planning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "foundation/math/rounding.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/lerp.h"

namespace gvf {
namespace {

constexpr double kSideEpsilon = 1e-6;
constexpr int32_t kOrientations = 8;

// Costs are compared only within one scheme, so each scheme may measure them in its own unit.
struct BuildResult {
  double cost = 0;
  bool twist = false;
  // A pass's offset would not fit in 32 bits: this way of planning cannot be taken.
  bool beyondRange = false;
};

using Builder = bool (*)(DistortPlan& plan, const DoubleRect& s, const Quad& q, bool twistAllowed,
                         BuildResult& result);

DoublePoint Swap(DoublePoint p) { return {p.h, p.v}; }
DoubleRect Transposed(const DoubleRect& r) { return {r.left, r.top, r.right, r.bottom}; }
// The quadrilateral as the transposed source sees it.
Quad Transposed(const Quad& q) { return {Swap(q[0]), Swap(q[3]), Swap(q[2]), Swap(q[1])}; }

DistortPassKind TransposedKind(DistortPassKind kind) {
  switch (kind) {
    case DistortPassKind::kPerspectiveRows:
      return DistortPassKind::kPerspectiveColumns;
    case DistortPassKind::kPerspectiveColumns:
      return DistortPassKind::kPerspectiveRows;
    case DistortPassKind::kSkewRows:
      return DistortPassKind::kSkewColumns;
    case DistortPassKind::kSkewColumns:
      return DistortPassKind::kSkewRows;
    default:
      return kind;
  }
}

// Changes only the kinds, since p and offset are stated along and across a pass, not as rows or
// columns. Applying it twice restores the plan, which the column builders rely on for slots they
// do not write.
void TransposeKinds(DistortPlan& plan) {
  for (DistortPass& pass : plan.passes) pass.kind = TransposedKind(pass.kind);
}

// A pass's offset in whole samples, floor(position + 0.5); nothing when it lies beyond 32 bits.
std::optional<int32_t> OffsetOf(double position) {
  // Halves go up: 2.5 gives 3 and -2.5 gives -2.
  const double offset = std::floor(position + 0.5);
  // Negated so that a NaN, which fails both comparisons, is refused too; casting it or an outlying
  // value would be undefined.
  if (!(offset >= std::numeric_limits<int32_t>::min() &&
        offset <= std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<int32_t>(offset);
}

// --- Builders

// The top and bottom sides horizontal: perhaps a perspective pass down the columns, then a skew
// along the rows.
bool TrapezoidRows(DistortPlan& plan, size_t slotA, size_t slotB, const DoubleRect& s,
                   const Quad& c, bool twistAllowed, bool perspectiveAllowed, BuildResult& result) {
  // A side counts as horizontal while its ends differ by less than one sample, and their mean then
  // stands for it: 10 and 10.6 give 10.3.
  if (!(std::fabs(c[0].v - c[1].v) < 1 && std::fabs(c[3].v - c[2].v) < 1)) return false;
  const double top = (c[0].v + c[1].v) / 2;
  const double bottom = (c[2].v + c[3].v) / 2;
  if (!(bottom > top)) return false;
  if (!twistAllowed && !(c[1].h > c[0].h && c[2].h > c[3].h)) return false;
  if (!perspectiveAllowed && !(std::fabs((c[2].h - c[3].h) - (c[1].h - c[0].h)) < 1)) {
    return false;
  }
  // With twisting allowed one side may run in reverse, but not both.
  if (c[1].h <= c[0].h && !(c[2].h > c[3].h)) return false;
  const double wT = std::fabs(c[1].h - c[0].h);
  const double wB = std::fabs(c[2].h - c[3].h);
  const double shift = top - s.top;
  // The column pass is needed when the height changes, the move is not by whole rows, or the
  // widths differ by a sample or more. Moving rows 0 to 10 onto 5 to 15 at equal widths needs
  // none: the skew pass carries the shift of 5 as its offset.
  const bool vertical =
      bottom - top != s.bottom - s.top || shift != std::floor(shift) || std::fabs(wB - wT) >= 1;
  DoubleRect between = s;
  size_t skewSlot = slotA;
  if (vertical) {
    // The column pass also shifts sideways by whole samples, to the mean of the left corners: 10
    // and 21 with s.left at 0 average 15.5, which gives 16.
    const std::optional<int32_t> offset = OffsetOf((c[0].h + c[3].h) / 2 - s.left);
    if (!offset) {
      result.beyondRange = true;
      return false;
    }
    plan.passes[slotA] = {DistortPassKind::kPerspectiveColumns,
                          {s.top, s.bottom, top, bottom, wT, wB, 0, 0},
                          *offset};
    // The skew reads what the column pass wrote: the new rows, and the old columns moved by the
    // offset.
    between = {top, s.left + *offset, bottom, s.right + *offset};
    skewSlot = slotB;
  } else {
    plan.passes[slotB].kind = DistortPassKind::kNone;
  }
  // After a column pass between.top equals top and this is 0; otherwise it is the whole-row shift.
  const std::optional<int32_t> skewOffset = OffsetOf(top - between.top);
  if (!skewOffset) {
    result.beyondRange = true;
    return false;
  }
  plan.passes[skewSlot] = {
      DistortPassKind::kSkewRows,
      {top, bottom, c[0].h, c[3].h, c[1].h, c[2].h, between.left, between.right},
      *skewOffset};
  result.twist = !(c[1].h > c[0].h && c[2].h > c[3].h);
  return true;
}

bool TrapezoidColumns(DistortPlan& plan, size_t slotA, size_t slotB, const DoubleRect& s,
                      const Quad& c, bool twistAllowed, bool perspectiveAllowed,
                      BuildResult& result) {
  // Works on a copy, so a failure leaves the caller's plan as it was.
  DistortPlan transposed = plan;
  TransposeKinds(transposed);
  if (!TrapezoidRows(transposed, slotA, slotB, Transposed(s), Transposed(c), twistAllowed,
                     perspectiveAllowed, result)) {
    return false;
  }
  TransposeKinds(transposed);
  plan.passes = transposed.passes;
  return true;
}

bool PlanScale(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool rowsFirst,
               BuildResult& result) {
  // The comparisons are exact: a corner off by a fraction leaves the shape to the later schemes.
  const bool axisAligned = c[0].v == c[1].v && c[3].v == c[2].v && c[0].h == c[3].h &&
                           c[1].h == c[2].h && c[1].h > c[0].h && c[3].v > c[0].v;
  if (!axisAligned) return false;
  // Target width times source height. A source 100 high and 200 wide going onto 50 by 50 costs
  // 5000 upright and 10000 transposed.
  result = {std::fabs(c[1].h - c[0].h) * std::fabs(s.bottom - s.top), false};
  const DistortPass across{
      DistortPassKind::kPerspectiveRows, {s.left, s.right, c[0].h, c[1].h, 1.0, 1.0, 0, 0}, 0};
  const DistortPass down{
      DistortPassKind::kPerspectiveColumns, {s.top, s.bottom, c[0].v, c[3].v, 1.0, 1.0, 0, 0}, 0};
  plan.passes[0] = rowsFirst ? across : down;
  plan.passes[1] = rowsFirst ? down : across;
  return true;
}

bool PlanScaleHV(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool, BuildResult& r) {
  return PlanScale(plan, s, c, true, r);
}
bool PlanScaleVH(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool, BuildResult& r) {
  return PlanScale(plan, s, c, false, r);
}

// Both builders get their own copy, so neither sees the other's passes. The first wins a tie, and
// an offset overflow is passed on only when both fail.
bool PlanBetterOfTwo(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                     Builder first, Builder second, BuildResult& result) {
  DistortPlan a = plan;
  DistortPlan b = plan;
  BuildResult ra;
  BuildResult rb;
  const bool okA = first(a, s, c, twistAllowed, ra);
  const bool okB = second(b, s, c, twistAllowed, rb);
  if (!okA && !okB) {
    result.beyondRange = ra.beyondRange || rb.beyondRange;
    return false;
  }
  const bool takeSecond = !okA || (okB && ra.cost > rb.cost);
  plan = takeSecond ? b : a;
  result = takeSecond ? rb : ra;
  return true;
}

bool PlanAxisAligned(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                     BuildResult& result) {
  if (!PlanBetterOfTwo(plan, s, c, twistAllowed, PlanScaleHV, PlanScaleVH, result)) return false;
  for (size_t slot = 0; slot < 2; ++slot) {
    DistortPass& pass = plan.passes[slot];
    // Equal source and target intervals make an identity, as both end sizes are 1 here. If both
    // slots empty out, the plan ends with a count of 0.
    if (pass.p[0] == pass.p[2] && pass.p[1] == pass.p[3]) pass.kind = DistortPassKind::kNone;
  }
  return true;
}

// The cost stays 0, so the first orientation that works is kept. The row attempt may leave
// beyondRange set although the column attempt succeeds; TryScheme reads it only on failure.
bool PlanTrapezoidExact(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool,
                        BuildResult& result) {
  result = {};
  return TrapezoidRows(plan, 0, 1, s, c, false, false, result) ||
         TrapezoidColumns(plan, 0, 1, s, c, false, false, result);
}

bool PlanTrapezoid(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                   BuildResult& result) {
  result = {};
  return TrapezoidRows(plan, 0, 1, s, c, twistAllowed, true, result) ||
         TrapezoidColumns(plan, 0, 1, s, c, twistAllowed, true, result);
}

bool PlanParallelogram(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool,
                       BuildResult& result) {
  // Opposite corners of a parallelogram have equal sums, checked here to within one sample per
  // axis.
  const bool parallel = std::fabs(c[2].h + c[0].h - c[1].h - c[3].h) < 1 &&
                        std::fabs(c[0].v + c[2].v - c[1].v - c[3].v) < 1 && c[3].v > c[0].v &&
                        c[1].h > c[0].h && c[2].h > c[3].h;
  if (!parallel) return false;
  // The test above proved this divisor positive. A source 20 wide onto a top side spanning 10
  // costs 2, so the orientation that squeezes rows least wins.
  result = {(s.right - s.left) / (c[1].h - c[0].h), false};
  plan.passes[0] = {DistortPassKind::kSkewRows,
                    {s.top, s.bottom, c[0].h, c[3].h, c[1].h, c[2].h, s.left, s.right},
                    0};
  const double hMin = std::min(c[0].h, c[3].h);
  const double hMax = std::max(c[1].h, c[2].h);
  // Extends the top and bottom sides to the outermost columns. With a top from column 0, row 0 to
  // column 10, row 5 and a bottom from column 4, row 20 to column 14, row 25, the span is 0 to 14,
  // the top runs from 0 to 7 and the bottom from 18 to 25.
  plan.passes[1] = {
      DistortPassKind::kSkewColumns,
      {hMin, hMax, LerpMap(c[0].h, c[0].v, c[1].h, c[1].v, hMin),
       LerpMap(c[0].h, c[0].v, c[1].h, c[1].v, hMax), LerpMap(c[3].h, c[3].v, c[2].h, c[2].v, hMin),
       LerpMap(c[3].h, c[3].v, c[2].h, c[2].v, hMax), s.top, s.bottom},
      0};
  return true;
}

// Four passes: the last two map a rectangle onto the quadrilateral's span between its extreme
// columns, the first two make that rectangle's contents.
bool PlanGeneralRows(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                     BuildResult& result) {
  // A side without horizontal extent gives no row for a given column, so the two lines below could
  // not be formed.
  if (std::fabs(c[0].h - c[1].h) < kSideEpsilon || std::fabs(c[2].h - c[3].h) < kSideEpsilon) {
    return false;
  }
  double hMin = c[0].h, hMax = c[0].h;
  for (const DoublePoint& corner : c) {
    hMin = std::min(hMin, corner.h);
    hMax = std::max(hMax, corner.h);
  }
  const auto topAt = [&](double h) { return LerpMap(c[0].h, c[0].v, c[1].h, c[1].v, h); };
  const auto bottomAt = [&](double h) { return LerpMap(c[3].h, c[3].v, c[2].h, c[2].v, h); };
  // Both sides are straight, so checking the two extremes proves that the bottom stays below the
  // top in the columns between.
  if (!(bottomAt(hMin) > topAt(hMin) && bottomAt(hMax) > topAt(hMax))) return false;
  const double hL = bottomAt(hMin) - topAt(hMin);
  const double hR = bottomAt(hMax) - topAt(hMax);
  // The larger height keeps the last passes from stretching columns: hL 10 and hR 20 make the span
  // 20 rows tall.
  const double height = std::max(hL, hR);
  const DoubleRect span(s.top, hMin, s.top + height, hMax);
  const Quad outer{DoublePoint(topAt(hMin), hMin), DoublePoint(topAt(hMax), hMax),
                   DoublePoint(bottomAt(hMax), hMax), DoublePoint(bottomAt(hMin), hMin)};
  BuildResult outerResult;
  // Slots 2 and 3 are filled first because the inner shape below depends on this span, though they
  // run last.
  if (!TrapezoidColumns(plan, 2, 3, span, outer, false, true, outerResult)) {
    result.beyondRange = outerResult.beyondRange;
    return false;
  }
  Quad inner;
  // Takes each corner's column back through the perspective of the last passes, with the same
  // interval and end heights, and puts it on the span's first or last row. The inner shape thus
  // has the level sides that TrapezoidRows needs.
  for (size_t k = 0; k < 4; ++k) {
    inner[k] = {k < 2 ? s.top : s.top + height,
                PerspectiveUnmap(c[k].h, hMin, hMax, hMin, hMax, hL, hR)};
  }
  if (!TrapezoidRows(plan, 0, 1, s, inner, twistAllowed, true, result)) return false;
  // The area of the box around the extended sides: columns 0 to 100 with tops at 0 and 20 and
  // bottoms at 80 and 60 cost 100 * 80 = 8000.
  result.cost = (hMax - hMin) *
                (std::max(bottomAt(hMin), bottomAt(hMax)) - std::min(topAt(hMin), topAt(hMax)));
  return true;
}

bool PlanGeneralColumns(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                        BuildResult& result) {
  DistortPlan transposed = plan;
  TransposeKinds(transposed);
  if (!PlanGeneralRows(transposed, Transposed(s), Transposed(c), twistAllowed, result)) {
    return false;
  }
  TransposeKinds(transposed);
  plan.passes = transposed.passes;
  return true;
}

bool PlanGeneral(DistortPlan& plan, const DoubleRect& s, const Quad& c, bool twistAllowed,
                 BuildResult& result) {
  return PlanBetterOfTwo(plan, s, c, twistAllowed, PlanGeneralRows, PlanGeneralColumns, result);
}

struct Scheme {
  Builder build;
  bool affine;
  bool skippedWhenAffineOnly;
};

// The order matters. PlanTrapezoid would also take what PlanTrapezoidExact takes, but the result
// would then be reported as not affine and lose its matrix.
constexpr Scheme kSchemes[] = {
    {PlanAxisAligned, true, false}, {PlanTrapezoidExact, true, false},
    {PlanTrapezoid, false, true},   {PlanParallelogram, true, false},
    {PlanGeneral, false, true},
};

Orientation OrientationOf(int32_t bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The scheme under every orientation: the first that succeeds, unless a later one costs less.
// `beyondRange` is set when an orientation failed for an offset beyond 32 bits.
bool TryScheme(const Scheme& scheme, DistortPlan& plan, const VRect& bounds,
               const DoubleRect& source, const Quad& quad, bool twistAllowed, bool& twist,
               bool& beyondRange) {
  bool found = false;
  double best = 0;
  for (int32_t bits = 0; bits < kOrientations; ++bits) {
    DistortPlan candidate;
    candidate.Clear();
    candidate.orientation = OrientationOf(bits);
    candidate.rect = bounds;
    Quad oriented = quad;
    ReorientQuad(oriented, candidate.orientation);
    const DoubleRect s = candidate.orientation.transpose ? Transposed(source) : source;
    BuildResult result;
    if (!scheme.build(candidate, s, oriented, twistAllowed, result)) {
      // Gathered over orientations and schemes; PlanDistortion looks at it only when nothing could
      // be planned.
      beyondRange = beyondRange || result.beyondRange;
      continue;
    }
    // Strictly less, so equal costs keep the earlier orientation, beginning with the one that has
    // all flags off.
    if (!found || result.cost < best) {
      found = true;
      best = result.cost;
      plan = candidate;
      twist = result.twist;
    }
  }
  return found;
}

// Corners farther out than this, or not numbers at all, lie beyond any plane that a pass could
// write, and their offsets beyond what the passes count in.
constexpr double kFarthestCorner = 1 << 29;

bool CornersWithinReach(const Quad& quad) {
  return std::ranges::all_of(quad, [](const DoublePoint& corner) {
    // A NaN fails these comparisons, as does an infinity, so neither reaches the builders.
    return std::fabs(corner.v) <= kFarthestCorner && std::fabs(corner.h) <= kFarthestCorner;
  });
}

bool DiagonalTooShort(DoublePoint a, DoublePoint b) {
  return std::fabs(a.v - b.v) < 1 && std::fabs(a.h - b.h) < 1;
}

}  // namespace

// One thin axis is enough: corners spanning 0.9 across and 500 down are degenerate.
bool QuadIsDegenerate(const Quad& quad) {
  double top = quad[0].v, bottom = quad[0].v, left = quad[0].h, right = quad[0].h;
  for (const DoublePoint& corner : quad) {
    top = std::min(top, corner.v);
    bottom = std::max(bottom, corner.v);
    left = std::min(left, corner.h);
    right = std::max(right, corner.h);
  }
  return right - left < 1.0 || bottom - top < 1.0;
}

// Goes through the unit square, so the rect needs a width and a height. Corner 2 is not consulted:
// it is taken to lie at corner 1 + corner 3 - corner 0, as in a parallelogram.
AffineMatrix RectToQuadMatrix(const DoubleRect& rect, const Quad& quad) {
  const AffineMatrix unit = AffineMatrix::RectToRect(rect, DoubleRect(0, 0, 1, 1));
  const AffineMatrix spanned{quad[1].h - quad[0].h,
                             quad[1].v - quad[0].v,
                             quad[3].h - quad[0].h,
                             quad[3].v - quad[0].v,
                             quad[0].h,
                             quad[0].v};
  return unit.Concat(spanned);
}

PlanOutcome PlanDistortion(DistortPlan& plan, const VRect& bounds, const DoubleRect& source,
                           const Quad& quad, PlanningMode mode) {
  PlanOutcome outcome;
  plan.Clear();
  const bool twistAllowed = mode == PlanningMode::kAllowTwist;
  if (!CornersWithinReach(quad)) return outcome;
  if (DiagonalTooShort(quad[0], quad[2]) || DiagonalTooShort(quad[1], quad[3])) return outcome;
  bool twist = false;
  bool beyondRange = false;
  for (const Scheme& scheme : kSchemes) {
    if (scheme.skippedWhenAffineOnly && mode == PlanningMode::kAffineOnly) continue;
    if (!TryScheme(scheme, plan, bounds, source, quad, twistAllowed, twist, beyondRange)) continue;
    outcome.planned = true;
    outcome.affine = scheme.affine;
    break;
  }
  if (!outcome.planned) {
    plan.Clear();
    outcome.tooLarge = beyondRange;
    return outcome;
  }
  int16_t used = 0;
  // Packs the used passes to the front in their order: a lone pass in slot 1 moves to slot 0 and
  // the count becomes 1.
  for (const DistortPass& pass : std::array(plan.passes)) {
    if (pass.kind != DistortPassKind::kNone) plan.passes[static_cast<size_t>(used++)] = pass;
  }
  // Moved passes are still in their old slots, and would otherwise appear twice.
  for (size_t k = static_cast<size_t>(used); k < plan.passes.size(); ++k) {
    plan.passes[k].kind = DistortPassKind::kNone;
  }
  plan.count = used;
  outcome.untwisted = !twist;
  // Built from the source and corners before reorientation, so it covers the orientation as well
  // as the passes.
  if (outcome.affine) outcome.matrix = RectToQuadMatrix(source, quad);
  return outcome;
}

bool CanPlanDistortion(const DoubleRect& source, const Quad& quad, PlanningMode mode) {
  if (QuadIsDegenerate(quad)) return true;
  DistortPlan scratch;
  const VRect bounds(FloorToInt32(source.top), FloorToInt32(source.left),
                     CeilToInt32(source.bottom), CeilToInt32(source.right));
  return PlanDistortion(scratch, bounds, source, quad, mode).planned;
}

}  // namespace gvf
