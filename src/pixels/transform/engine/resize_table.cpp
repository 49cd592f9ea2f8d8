/*
 * Builds the lookup tables that drive resampling along one axis and holds the matching perspective
 * formulas. Init picks a route (nearest or copy, box averaging alone, box then kernel, or kernel
 * alone) and fills positions, phases and runs to suit. When both stages are used, the box runs are
 * built first, because they settle the intermediate coordinates that the kernel positions are
 * computed in. Perspective tables reuse the same building code and change it through the virtual
 * mapping, scale and size methods. UseWeights has to run before a kernel pass, since it installs
 * the weights the kernels read.
 */
#include "pixels/transform/engine/resize_table.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/math/rounding.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/kernel_routine_table.h"
#include "pixels/transform/lerp.h"

namespace gvf {
namespace {

// Equal sample counts are not enough for a plain copy: the exact interval lengths must agree to
// this tolerance too.
constexpr double kSameLengthTolerance = 1e-6;
// The wider kernels pre-reduce to four intermediate samples for each destination sample.
constexpr int32_t kWideKernelOversampling = 4;
constexpr double kPhaseScale = kernels::kWeightPhases;
// A nearest position is rounded up from this many 128ths short of the next sample.
constexpr int32_t kNearestBias = 3;
// Edge lengths this close give a linear table.
constexpr double kSameEdgeRatio = 0.97;
// Caps the edge ratio at 0.875 / 0.125 = 7.
constexpr double kLongestEdgeShare = 0.875;
constexpr double kPerspectiveDivisorFloor = 0.01;
// The reciprocal of the divisor floor, so the mapping stays continuous where the fallback takes
// over and does not divide by a value near zero.
constexpr double kPerspectiveFallbackScale = 100;
constexpr double kPerspectiveMapFloor = 0.0625;
constexpr double kPerspectiveUnmapFloor = 1e-6;
constexpr double kOneIn230 = 1073741824.0;

bool IsWideKind(int32_t kind) { return kind >= kInterpolationBicubic; }

// Applying it before and after a formula lets one formula serve both directions of foreshortening.
double Mirrored(bool mirror, double t) { return mirror ? 1 - t : t; }

}  // namespace

// Called from the nearest and kernel routes. A table that ends after the box stage leaves row_ at
// its defaults and describes itself through box_params_.
void TResizeTable::SetSizes(int32_t countIn, int32_t countOut) {
  row_.mode = kResizeLinearMode;
  row_.inputCount = countIn;
  row_.outputCount = countOut;
}

void TResizeTable::Init(int32_t srcStart, int32_t srcEnd, int32_t dstStart, int32_t dstEnd,
                        double x0, double x1, double y0, double y1, int32_t kind) {
  // Every destination sample comes from some source sample, so there must be one.
  if (int64_t{srcEnd} - srcStart < 1) ThrowSupportError(kSupportSourceEmpty);
  const int32_t s = srcEnd - srcStart;
  const int32_t d = dstEnd - dstStart;
  sourceStart_ = srcStart;
  destinationStart_ = dstStart;
  sourceExtent_ = s;
  destinationExtent_ = d;
  intermediate_ = s;
  weights_ = nullptr;
  box_ = false;
  // A perspective table resamples even at equal counts, because its mapping still moves samples.
  resample_ = !(s == d && IsLinear() && std::fabs((y1 - y0) - (x1 - x0)) <= kSameLengthTolerance);
  positions_.assign(static_cast<size_t>(std::max(d, 0)), 0);
  // With one source sample every destination sample reads it, and an unchanged length is a copy,
  // so neither needs weights. GetKind then reports nearest, whatever kind was passed in.
  if (s == 1 || !resample_ || kind == kInterpolationNearest) {
    InitNearest(x0, x1, y0, y1);
    return;
  }

  kind_ =
      kind >= kInterpolationBilinear && kind < kInterpolationKinds ? kind : kInterpolationBicubic;
  double u0 = x0;
  double u1 = x1;
  int32_t base = srcStart;
  int32_t n = s;
  // The number of samples the kernel should see at least: 100 bicubic destination samples ask for
  // 400. A perspective table multiplies this by its largest local scale, so the densest end is
  // still covered.
  int64_t m = IsWideKind(kind_) ? int64_t{d} * kWideKernelOversampling : d;
  if (MaxScale() > 1) m = FloorToInt32(static_cast<double>(m) * MaxScale() + 0.5);

  // A single destination sample is the average of the source interval, so the box result is final
  // and is laid out directly in destination coordinates.
  if (d == 1) {
    box_ = true;
    resample_ = false;
    n = 1;
    u0 = y0;
    u1 = y1;
    base = dstStart;
  } else if (s > int64_t{2} * d && s > m) {
    // Examples with 100 destination samples: 1000 source samples with bicubic are boxed to 400 and
    // then filtered; with bilinear they are boxed straight to 100. From 300 samples bicubic skips
    // the box, as 300 does not exceed 400.
    box_ = true;
    n = static_cast<int32_t>(m);
    if (m == d) {
      // Rounding can make m equal d for a perspective table as well (10 * 1.04 + 0.5 floors to
      // 10), and then the kernel pass is still needed to foreshorten.
      resample_ = !IsLinear();
      u0 = y0;
      u1 = y1;
      base = dstStart;
    } else {
      resample_ = true;
      // Re-expresses the exact destination ends on a grid of m samples counted from 0. For
      // destination 10 to 110 and m = 400, an end at 10.5 becomes 2.
      u0 = LerpMap(dstStart, 0, dstEnd, static_cast<double>(m), y0);
      u1 = LerpMap(dstStart, 0, dstEnd, static_cast<double>(m), y1);
      base = 0;
    }
  }
  intermediate_ = n;
  if (box_) {
    // The box stage is uniform even in a perspective table; the foreshortening is left to the
    // kernel pass.
    box_params_ = {kResizeLinearMode, 0, s, n, 0, 0};
    // Takes u0 and u1 by reference and may move them, so it has to come before BuildPhases.
    BuildRuns(u0, u1, x0, x1, base);
  }
  if (resample_) BuildPhases(u0, u1, x0, x1, y0, y1, base);
}

void TResizeTable::InitNearest(double x0, double x1, double y0, double y1) {
  kind_ = kInterpolationNearest;
  SetSizes(sourceExtent_, destinationExtent_);
  for (int32_t i = 0; i < destinationExtent_; ++i) {
    const double t = MapPosition((i + destinationStart_ + 0.5 - y0) / (y1 - y0));
    // Maps the centre of the destination sample. Doubling 100 samples, index 1 lands at 0.75,
    // which is 96 of 128; the bias makes it 99, still sample 0.
    const int64_t q = RoundToInt32(((x1 - x0) * t + x0 - sourceStart_) * kPhaseScale);
    const int64_t position = (q + kNearestBias) >> kPhaseShift;
    positions_[static_cast<size_t>(i)] =
        static_cast<uint32_t>(std::clamp<int64_t>(position, 0, sourceExtent_ - 1));
  }
}

// The runs of source samples that the box pre-reduction averages into each intermediate sample.
void TResizeTable::BuildRuns(double& u0, double& u1, double x0, double x1, int32_t base) {
  const int32_t s = sourceExtent_;
  const int32_t n = intermediate_;
  runs_.assign(static_cast<size_t>(n), 0);
  // Intermediate boundary j as a whole source index, clamped to the span. For 1000 samples into
  // 400, boundaries 0, 2.5 and 5 floor to 0, 2 and 5, giving runs of 2 and 3.
  const auto boundary = [&](int32_t j) {
    const double at = LerpMap(u0, x0, u1, x1, static_cast<double>(j) + base) - sourceStart_;
    return std::clamp(FloorToInt32(at), 0, s);
  };
  int32_t previous = boundary(0);
  bool even = false;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t next = boundary(j);
    // An empty run would leave nothing to average, which can happen where clamping flattens the
    // boundaries. One such run discards the exact layout, and the loop below rewrites all the
    // entries.
    if (next <= previous) {
      even = true;
      break;
    }
    runs_[static_cast<size_t>(j - 1)] = static_cast<uint32_t>(next - previous);
    // Only a box-only table stores positions here. Otherwise they belong to the kernel pass, and
    // the array, sized for the destination, may be shorter than n.
    if (!resample_) positions_[static_cast<size_t>(j - 1)] = static_cast<uint32_t>(previous);
    previous = next;
  }
  if (!even) return;
  if (resample_) {
    const double sourceEnd = static_cast<double>(sourceStart_) + s;
    // The even split covers the whole source span, so the exact source ends are placed anew on
    // that grid for the kernel pass.
    u0 = LerpMap(sourceStart_, base, sourceEnd, static_cast<double>(n) + base, x0);
    u1 = LerpMap(sourceStart_, base, sourceEnd, static_cast<double>(n) + base, x1);
  }
  int64_t last = 0;
  for (int32_t j = 1; j <= n; ++j) {
    // Splitting 10 samples into 4 gives ends 2, 5, 7 and 10. As n does not exceed s, no run is
    // empty, and the runs add up to s.
    const int64_t next = int64_t{s} * j / n;
    runs_[static_cast<size_t>(j - 1)] = static_cast<uint32_t>(next - last);
    if (!resample_) positions_[static_cast<size_t>(j - 1)] = static_cast<uint32_t>(last);
    last = next;
  }
}

// The kernel pass: a position and a phase of the intermediate (or source) samples for each
// destination sample.
void TResizeTable::BuildPhases(double u0, double u1, double x0, double x1, double y0, double y1,
                               int32_t base) {
  const int32_t n = intermediate_;
  SetSizes(n, destinationExtent_);
  weights_ = &GetWeightTable(kind_);
  if (kind_ >= kInterpolationBicubic && kind_ <= kInterpolationSoftCubic) {
    // Destination length per intermediate sample: 400 to 100 gives 0.25, while overall_ relates to
    // the original source, 0.1 for 1000 samples. Perspective tables do not use the reduction
    // weights.
    const double r = (y1 - y0) / (u1 - u0);
    reduces_ = IsLinear() && r < 1;
    reduction_ = r;
    overall_ = (y1 - y0) / (x1 - x0);
  }
  phases_.assign(static_cast<size_t>(destinationExtent_), 0);
  const int64_t last = int64_t{kernels::kWeightPhases} * (n - 1);
  for (int32_t i = 0; i < destinationExtent_; ++i) {
    const double t = MapPosition((i + destinationStart_ + 0.5 - y0) / (y1 - y0));
    // Subtracting 0.5 turns an edge-based coordinate into a distance from the first sample's
    // centre. For 400 to 100, index 0 maps to 2 - 0.5 = 1.5: position 1, phase one half. The clamp
    // ends at the last sample with phase 0.
    const int64_t q =
        std::clamp<int64_t>(RoundToInt32(((u1 - u0) * t + u0 - base - 0.5) * kPhaseScale), 0, last);
    positions_[static_cast<size_t>(i)] = static_cast<uint32_t>(q >> kPhaseShift);
    phases_[static_cast<size_t>(i)] = static_cast<uint8_t>(q & kPhaseMask);
  }
}

// Does nothing for nearest, copy and box-only tables. It changes the weight table and the
// installed kernel weights although the method is const, so call it again after another table has
// installed its own.
void TResizeTable::UseWeights() const {
  if (weights_ == nullptr) return;
  if (kind_ >= kInterpolationBicubic && kind_ <= kInterpolationSoftCubic) {
    if (reduces_) {
      weights_->PrepareReduction(reduction_, overall_);
    } else {
      weights_->PrepareEnlargement(1.0);
    }
  }
  if (!weights_->HasRows()) weights_->Build();
  kKernelRoutines.setKernelWeights(static_cast<uint16_t>(weights_->GetTaps()), weights_->Rows());
}

ResizeRowParams TResizeTable::GetRowParams(int32_t row) const {
  ResizeRowParams params = row_;
  params.row = row - destinationStart_;
  return params;
}

// Looks at the first and last index alone, so it relies on positions that do not decrease and on a
// range that is not empty.
void TResizeTable::SourceSpan(int32_t first, int32_t end, int32_t& from, int32_t& to) const {
  from = static_cast<int32_t>(PositionAt(first)) + sourceStart_;
  to = static_cast<int32_t>(PositionAt(end - 1)) + sourceStart_ + 1;
}

int32_t TResizeTable::FindPosition(int64_t v) const {
  // Comparing as 64-bit signed values lets a negative v sort before every position and yield 0; a
  // v beyond them all yields the number of positions.
  const auto found = std::lower_bound(positions_.begin(), positions_.end(), v,
                                      [](uint32_t p, int64_t value) { return p < value; });
  return static_cast<int32_t>(found - positions_.begin());
}

// With positions 0, 0, 1, 1, source samples [1, 2) give indices 2 to 4. Samples nobody reads give
// an empty span.
void TResizeTable::DestinationSpan(int32_t a, int32_t b, int32_t& from, int32_t& to) const {
  from = destinationStart_ + FindPosition(int64_t{a} - sourceStart_);
  to = destinationStart_ + FindPosition(int64_t{b} - sourceStart_);
}

// Keeps 0 and 1 in place and bends the walk between them: with a ratio of 2, halfway maps to 0.5 /
// 1.5, a third. The slope runs from 1/q to q, which is why MaxScale returns q.
double TPerspectiveTable::MapPosition(double t) const {
  const double u = Mirrored(shorterFirst_, t);
  const double d = q_ - (q_ - 1) * u;
  const double v = d > kPerspectiveDivisorFloor ? u / d : u * kPerspectiveFallbackScale;
  return Mirrored(shorterFirst_, v);
}

void TPerspectiveTable::SetSizes(int32_t countIn, int32_t countOut) {
  row_.mode = kResizePerspectiveMode;
  row_.inputCount = countIn;
  row_.outputCount = countOut;
  const double near = shorterFirst_ ? 1 / q_ : 1;
  const double far = shorterFirst_ ? 1 : 1 / q_;
  // 2.30 fixed point, where 1.0 is 1073741824 and a ratio of 2 gives 536870912 at the other end.
  // The lower bound keeps a step from becoming zero.
  row_.startStep = std::max(RoundToInt32(near * kOneIn230), 1);
  row_.endStep = std::max(RoundToInt32(far * kOneIn230), 1);
}

std::unique_ptr<TResizeTable> MakeResizeTable(int32_t srcStart, int32_t srcEnd, int32_t dstStart,
                                              int32_t dstEnd, double x0, double x1, double y0,
                                              double y1, int32_t kind) {
  auto table = std::make_unique<TResizeTable>();
  table->Init(srcStart, srcEnd, dstStart, dstEnd, x0, x1, y0, y1, kind);
  return table;
}

std::unique_ptr<TResizeTable> MakeEdgeResizeTable(double e0, double e1, int32_t srcStart,
                                                  int32_t srcEnd, int32_t dstStart, int32_t dstEnd,
                                                  double x0, double x1, double y0, double y1,
                                                  int32_t kind) {
  // Both directions are tested, so the order of the edges does not matter: 98 and 100 pass as
  // equal, 96 and 100 do not.
  if (std::fabs(e0) * kSameEdgeRatio < std::fabs(e1) &&
      std::fabs(e1) * kSameEdgeRatio < std::fabs(e0)) {
    return MakeResizeTable(srcStart, srcEnd, dstStart, dstEnd, x0, x1, y0, y1, kind);
  }
  const PerspectiveRatioResult ratio = PerspectiveRatio(e0, e1);
  auto table = std::make_unique<TPerspectiveTable>(ratio.shorterFirst, ratio.ratio);
  table->Init(srcStart, srcEnd, dstStart, dstEnd, x0, x1, y0, y1, kind);
  return table;
}

PerspectiveRatioResult PerspectiveRatio(double e0, double e1) {
  const double a = std::fabs(e0);
  const double b = std::fabs(e1);
  // Edges of 100 and 50 give a share of 2/3 and a ratio of 2; 100 and 10 hit the cap and give 7.
  // The signs of the lengths are ignored.
  const double share = std::min(std::max(a, b) / (a + b), kLongestEdgeShare);
  return {a < b, share / (1 - share)};
}

// The inverse of the table's mapping within the interval: with a ratio of 2, a third maps back to
// one half.
double PerspectiveMap(double x, double x0, double x1, double y0, double y1, double e0, double e1) {
  const PerspectiveRatioResult ratio = PerspectiveRatio(e0, e1);
  const double q = ratio.ratio;
  const double t = Mirrored(ratio.shorterFirst, (x - x0) / (x1 - x0));
  const double d = std::max((q - 1) * t + 1, kPerspectiveMapFloor);
  const double mapped = Mirrored(ratio.shorterFirst, t * q / d);
  return mapped * (y1 - y0) + y0;
}

// Here x lies in x0..x1 and the result in y0..y1, but the y pair comes first. Passing the
// intervals in the same order as to PerspectiveMap therefore undoes that call.
double PerspectiveUnmap(double x, double y0, double y1, double x0, double x1, double e0,
                        double e1) {
  const PerspectiveRatioResult ratio = PerspectiveRatio(e0, e1);
  const double q = ratio.ratio;
  const double t = Mirrored(ratio.shorterFirst, (x - x0) / (x1 - x0));
  const double unmapped =
      Mirrored(ratio.shorterFirst, t / std::max(q - (q - 1) * t, kPerspectiveUnmapFloor));
  return unmapped * (y1 - y0) + y0;
}

// The place where the divisor of PerspectiveUnmap reaches zero, t = q / (q - 1). A ratio of 2 puts
// it at 2, one interval length past the end; mirrored, at -1, before the start. Equal edges push
// it about a million lengths away.
double PerspectiveHorizon(double y0, double y1, double e0, double e1) {
  const PerspectiveRatioResult ratio = PerspectiveRatio(e0, e1);
  const double q = ratio.ratio;
  const double v = Mirrored(ratio.shorterFirst, q / std::max(q - 1, kPerspectiveUnmapFloor));
  return v * (y1 - y0) + y0;
}

// Multiplied out to avoid a division. Exactly two thirds does not count.
bool ShrinksBelowTwoThirds(const AxisSizes& a, const AxisSizes& b) {
  return 3 * a.v < 2 * b.v || 3 * a.h < 2 * b.h;
}

}  // namespace gvf
