/*
 * Weights come from continuous kernel functions sampled at 128 phases, scaled to integers and
 * stored row after row in one block per table. The Prepare methods compare the factor a table was
 * last built for with the one wanted and rebuild only if they differ enough; Build makes the
 * standard rows and BuildReduced the wider ones. Passes share the tables from GetWeightTable, so
 * preparing one for a reduction replaces its standard rows until CUseKernal or another enlargement
 * restores them.
 */
#include "pixels/transform/engine/weight_tables.h"

#include <array>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/math/trigonometry.h"
#include "pixels/transform/kernel_routine_table.h"

namespace gvf {
namespace {

// The integer that stands for a weight of 1 in 2.14 format.
constexpr double kWeightOne = 16384;
constexpr double kRebuildTolerance = 0.01;
// Reductions below a quarter take the cubic parameter of a quarter.
constexpr double kStrongestReduction = 0.25;
// Enough for the widest reduction that PrepareReduction asks for: a scale of 0.25 / 1.2 needs
// ceil(19.2) = 20 taps.
constexpr int32_t kMostTaps = 20;
constexpr int32_t kReducedTapsNarrow = 10;
// The cubic reaches two samples to each side, so it spans 4 / s source samples at scale s.
constexpr int32_t kReducedSupport = 4;

// A stretch above 1 widens the cubic and so softens it. The two parameters are the cubic's a at
// full size and at a quarter, and PrepareReduction interpolates between them.
struct KindShape {
  double stretch;
  double parameterAtOne;
  double parameterAtQuarter;
};

KindShape ShapeOf(int32_t kind) {
  switch (kind) {
    case kInterpolationSmoother:
      return {1.15, -0.625, -1.0};
    case kInterpolationSharper:
      return {1.05, -1.0, -2.2};
    case kInterpolationSoftCubic:
      return {1.2, -0.5, -0.5};
    default:
      return {1.0, -0.75, -0.75};
  }
}

// The cubic kinds get room for 20 taps although their standard rows use 4 or 6, so that reductions
// can be built in the same block. Kinds outside 1 to 7 throw.
int16_t CapacityOf(int32_t kind) {
  switch (kind) {
    case kInterpolationBilinear:
      return 2;
    case kInterpolationBicubic:
    case kInterpolationSmoother:
    case kInterpolationSharper:
    case kInterpolationSoftCubic:
      return kMostTaps;
    case kInterpolationSpline:
      return 6;
    case kInterpolationSinc:
      return 16;
    default:
      ThrowAssertionFailed("an interpolation kind from 1 to 7");
  }
}

}  // namespace

int32_t KernelClass(int32_t kind) {
  if (kind < 0 || kind > kInterpolationSoftCubic) ThrowAssertionFailed("a kind from 0 to 5");
  return kind < kInterpolationBicubic ? kind : kInterpolationBicubic;
}

int32_t ValidateKernelClass(int32_t kernelClass) {
  if (kernelClass < 0 || kernelClass > kInterpolationBicubic) ThrowAssertionFailed("a class");
  return kernelClass;
}

// The cubic convolution kernel: 1 at distance 0, and 0 at 1, 2 and beyond. A more negative a
// deepens the dip between 1 and 2, which sharpens.
double CubicWeightA(double x, double a) {
  const double d = std::fabs(x);
  if (d < 1) return (a + 2) * d * d * d - (a + 3) * d * d + 1;
  if (d < 2) return a * d * d * d - 5 * a * d * d + 8 * a * d - 4 * a;
  return 0;
}

// CubicWeightA with a = -0.75 multiplied out. Halfway between samples it gives 0.59375 at distance
// 0.5 and -0.09375 at 1.5, so the four weights add up to 1.
double CubicWeight(double x) {
  const double d = std::fabs(x);
  if (d < 1) return d * d * (1.25 * d - 2.25) + 1;
  if (d < 2) return ((-0.75 * d + 3.75) * d - 6) * d + 3;
  return 0;
}

// Three cubic pieces, the outer two written in the distance from their inner end. They meet at 0
// at distances 1, 2 and 3, hence six taps.
double SplineWeight(double x) {
  const double d = std::fabs(x);
  if (d < 1) return ((13.0 / 11 * d - 453.0 / 209) * d - 3.0 / 209) * d + 1;
  if (d < 2) {
    const double u = d - 1;
    return ((270.0 / 209 - 6.0 / 11 * u) * u - 156.0 / 209) * u;
  }
  if (d < 3) {
    const double u = d - 2;
    return ((1.0 / 11 * u - 45.0 / 209) * u + 26.0 / 209) * u;
  }
  return 0;
}

// A sinc windowed by a wider sinc that falls to zero at half the taps. Distance 0 is answered
// first because the formula would divide zero by zero.
double SincWeight(double x, int32_t taps) {
  const double h = taps / 2.0;
  const double d = std::fabs(x);
  if (d == 0) return 1;
  if (d >= h) return 0;
  const double angle = kSinglePrecisionPi * d;
  return h * std::sin(angle / h) / angle * std::sin(angle) / angle;
}

WeightTable::WeightTable(int32_t kind) : kind_(kind) {
  const KindShape shape = ShapeOf(kind);
  stretch_ = shape.stretch;
  parameterAtOne_ = shape.parameterAtOne;
  parameterAtQuarter_ = shape.parameterAtQuarter;
}

void WeightTable::Allocate() {
  // The block is allocated once and then kept, so rebuilding leaves the address from Rows()
  // unchanged.
  if (capacity_ != 0) return;
  const int16_t capacity = CapacityOf(kind_);
  weights_ = std::make_unique<int16_t[]>(static_cast<size_t>(capacity) * kernels::kWeightPhases);
  capacity_ = capacity;
}

void WeightTable::Normalise(int16_t* row, const double* raw, int32_t taps) const {
  double sum = 0;
  for (int32_t k = 0; k < taps; ++k) sum += raw[k];
  const double factor = kWeightOne / sum;
  // The cast cuts towards zero, so a row's sum can miss 16384 by less than one per tap.
  for (int32_t k = 0; k < taps; ++k) row[k] = static_cast<int16_t>(raw[k] * factor);
}

void WeightTable::Build() {
  CapacityOf(kind_);
  Allocate();
  int16_t taps = 0;
  switch (kind_) {
    case kInterpolationBilinear:
      taps = 2;
      break;
    case kInterpolationBicubic:
      taps = 4;
      break;
    case kInterpolationSinc:
      taps = 16;
      break;
    default:
      taps = 6;
  }
  std::array<double, kMostTaps> raw{};
  for (int32_t i = 0; i < kernels::kWeightPhases; ++i) {
    int16_t* row = weights_.get() + i * taps;
    if (kind_ == kInterpolationBilinear) {
      // These pairs add up to 16384 without normalising: phase 32 gives 12288 and 4096.
      row[0] = static_cast<int16_t>(16384 - 128 * i);
      row[1] = static_cast<int16_t>(128 * i);
      continue;
    }
    const double p = i / static_cast<double>(kernels::kWeightPhases);
    // Four taps start at sample -1 and end at 2, around a position between samples 0 and 1.
    const int32_t first = 1 - taps / 2;
    for (int32_t k = 0; k < taps; ++k) {
      const double x = (first + k) - p;
      switch (kind_) {
        case kInterpolationBicubic:
          raw[k] = CubicWeight(x);
          break;
        case kInterpolationSpline:
          raw[k] = SplineWeight(x);
          break;
        case kInterpolationSinc:
          raw[k] = SincWeight(x, taps);
          break;
        default:
          raw[k] = CubicWeightA(x / stretch_, parameterAtOne_);
      }
    }
    Normalise(row, raw.data(), taps);
  }
  taps_ = taps;
  builtFor_ = 1.0;
}

void WeightTable::BuildReduced(double s, double a) {
  // Writes the rows without recording a factor; PrepareReduction sets builtFor_ afterwards.
  Allocate();
  const auto support = static_cast<int32_t>(std::ceil(kReducedSupport / s));
  const int32_t taps = support <= kReducedTapsNarrow ? kReducedTapsNarrow : kMostTaps;
  // Kinds with little room, such as the spline with six taps, fail here.
  Require(taps <= capacity_);
  const int32_t first = 1 - taps / 2;
  std::array<double, kMostTaps> raw{};
  int32_t lowest = taps;
  int32_t highest = -1;
  for (int32_t i = 0; i < kernels::kWeightPhases; ++i) {
    const double p = i / static_cast<double>(kernels::kWeightPhases);
    for (int32_t k = 0; k < taps; ++k) raw[k] = CubicWeightA(((first + k) - p) * s, a);
    int16_t* row = weights_.get() + i * taps;
    Normalise(row, raw.data(), taps);
    // Finds the outermost taps that are nonzero in at least one phase. At s = 0.5 the ten taps
    // shrink to eight, since the first and last lie beyond the kernel in every phase.
    for (int32_t k = 0; k < taps; ++k) {
      if (row[k] == 0) continue;
      lowest = std::min(lowest, k);
      highest = std::max(highest, k);
    }
  }
  if (highest < lowest) {
    lowest = 0;
    highest = taps - 1;
  }
  // An odd count takes in one more tap, on the right if there is one, else on the left.
  if ((highest - lowest + 1) % 2 != 0) {
    if (highest != taps - 1) {
      ++highest;
    } else if (lowest > 0) {
      --lowest;
    }
  }
  const int32_t span = highest - lowest + 1;
  if (span < taps) {
    // Closes the rows up to the narrower stride. Going forward is essential: each target lies at
    // or before its source, so no weight is overwritten before it is read.
    for (int32_t i = 0; i < kernels::kWeightPhases; ++i) {
      const int16_t* from = weights_.get() + i * taps + lowest;
      int16_t* to = weights_.get() + i * span;
      for (int32_t k = 0; k < span; ++k) to[k] = from[k];
    }
  }
  taps_ = static_cast<int16_t>(std::min(span, taps));
}

void WeightTable::PrepareEnlargement(double factor) {
  Require(factor >= 1);
  // One set of rows serves all enlargements. The initial builtFor_ of -10 makes the first call
  // build.
  if (std::fabs(builtFor_ - 1.0) >= kRebuildTolerance) Build();
}

void WeightTable::PrepareReduction(double reduction, double overall) {
  Require(reduction <= 1);
  // Only overall decides whether to rebuild; a changed reduction with nearly the same overall
  // keeps the rows.
  if (std::fabs(builtFor_ - overall) < kRebuildTolerance) return;
  const double s = std::max(reduction, kStrongestReduction) / stretch_;
  double a = parameterAtOne_;
  if (parameterAtOne_ != parameterAtQuarter_) {
    // Runs from 0 at full size to 1 at a quarter. An overall of 0.625 gives 0.5, so the sharper
    // kind takes a = -1.6.
    const double along = 1 - (std::max(overall, kStrongestReduction) - kStrongestReduction) * 4 / 3;
    a = parameterAtOne_ + (parameterAtQuarter_ - parameterAtOne_) * along;
  }
  BuildReduced(s, a);
  builtFor_ = overall;
}

WeightTable& GetWeightTable(int32_t kind) {
  static std::array<WeightTable, 7> tables{WeightTable(1), WeightTable(2), WeightTable(3),
                                           WeightTable(4), WeightTable(5), WeightTable(6),
                                           WeightTable(7)};
  Require(kind >= kInterpolationBilinear && kind <= kInterpolationSinc);
  // Kind k sits at index k - 1, so the array above must stay in kind order.
  return tables[static_cast<size_t>(kind - 1)];
}

void CUseKernal::Use() {
  // Nearest needs no weights: kind 0 installs nothing and is only marked as used.
  if (kind_ >= kInterpolationBilinear && kind_ <= kInterpolationSinc) {
    WeightTable& table = GetWeightTable(kind_);
    table.PrepareEnlargement(1.0);
    if (!table.HasRows()) table.Build();
    kKernelRoutines.setKernelWeights(static_cast<uint16_t>(table.GetTaps()), table.Rows());
  }
  used_ = true;
}

}  // namespace gvf
