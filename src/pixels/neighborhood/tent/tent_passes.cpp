#include "pixels/neighborhood/tent/tent_passes.h"

#include <algorithm>
#include <array>

#include "pixels/routines/vectorized.h"

namespace gvf {
namespace {

// Sums wrap: the slope may be negative, but the tent's own sum never is.
using Sum = uint32_t;

// Lines are worked in strips of this many samples, so that the sums stay in the first cache.
constexpr int32_t kStrip = 640;

constexpr int kMultiplierBits = 20;

// min(sum * factor + bias, limit), truncated.
template <class Sample>
struct Normalize {
  double factor;
  double bias;

  Sample operator()(Sum sum) const {
    constexpr int32_t kLimit = sizeof(Sample) == 1 ? kFull8 : kFull88;
    return static_cast<Sample>(std::min(static_cast<int32_t>(sum * factor + bias), kLimit));
  }
};

// Exactly scale * sum / divisor in integers: half a unit more of the dividend keeps the product's
// rounding error from crossing a whole number.
template <class Sample>
Normalize<Sample> Truncating(double scale, const TentPassPlan& plan) {
  return {scale / plan.Divisor(), 0.5 / plan.Divisor()};
}

Normalize<uint16_t> Rounding(double scale, const TentPassPlan& plan) {
  return {scale / plan.Divisor(), 0.5};
}

uint8_t RoundProduct(int64_t product) {
  const int64_t level = (product + (1 << (kMultiplierBits - 1))) >> kMultiplierBits;
  return static_cast<uint8_t>(std::min<int64_t>(level, kFull8));
}

// One of the three taps. Outside the source it reads zeros and stands still.
template <class Sample>
class Tap {
 public:
  Tap(const Sample* first, ptrdiff_t step) : first_(first), step_(step) {}

  // The samples of the next `count` steps.
  const Sample* Take(bool isInside, int32_t count) {
    static constexpr std::array<Sample, kStrip> kZeros = {};
    if (!isInside) return kZeros.data();
    taken_ += count;
    return first_ + (taken_ - count) * step_;
  }

 private:
  const Sample* first_;
  ptrdiff_t step_;
  ptrdiff_t taken_ = 0;
};

template <class Source>
struct Taps {
  Taps(const Source* first, ptrdiff_t step) : lead(first, step), mid(lead), trail(lead) {}

  Tap<Source> lead, mid, trail;
};

// What one step adds to the slope.
template <class Source>
Sum SecondDifference(Source lead, Source mid, Source trail) {
  return static_cast<Sum>(lead - 2 * mid + trail);
}

template <class Source>
void SecondDifferences(const Source* lead, const Source* mid, const Source* trail, Sum* out,
                       int32_t count) {
  Vectorized(
      [](const Source* lead, const Source* mid, const Source* trail, Sum* __restrict out,
         int32_t count) {
        for (int32_t x = 0; x < count; ++x) out[x] = SecondDifference(lead[x], mid[x], trail[x]);
      },
      lead, mid, trail, out, count);
}

template <class Destination, class Finish>
void FinishSums(const Sum* sums, Destination* out, int32_t count, Finish finish) {
  Vectorized(
      [finish](const Sum* sums, Destination* __restrict out, int32_t count) {
        for (int32_t x = 0; x < count; ++x) out[x] = finish(sums[x]);
      },
      sums, out, count);
}

template <class Source, class Destination, class Finish>
void BlurRow(const Source* in, Destination* out, const TentPassPlan& plan, Finish finish) {
  Taps<Source> taps(in, 1);
  Sum slope = 0;
  Sum sum = 0;
  Sum sums[kStrip];
  for (const TentPassPlan::Phase& phase : plan.Phases()) {
    for (int32_t left = phase.steps; left > 0; left -= kStrip) {
      const int32_t count = std::min(left, kStrip);
      const Source* lead = taps.lead.Take(phase.lead, count);
      const Source* mid = taps.mid.Take(phase.mid, count);
      const Source* trail = taps.trail.Take(phase.trail, count);
      // The differences are vectorised; the running sums that follow are all that is serial.
      SecondDifferences(lead, mid, trail, sums, count);
      for (int32_t x = 0; x < count; ++x) {
        slope += sums[x];
        sums[x] = sum += slope;
      }
      if (!phase.writes) continue;
      FinishSums(sums, out, count, finish);
      out += count;
    }
  }
}

template <class Source, class Destination, class Finish>
void BlurRows(SampleRows<const Source> source, SampleRows<Destination> destination, int32_t rows,
              const TentPassPlan& plan, Finish finish) {
  for (int32_t y = 0; y < rows; ++y) BlurRow(source[y], destination[y], plan, finish);
}

template <class Source>
void StepColumns(const Source* lead, const Source* mid, const Source* trail, Sum* slopes, Sum* sums,
                 int32_t count) {
  Vectorized(
      [](const Source* lead, const Source* mid, const Source* trail, Sum* __restrict slopes,
         Sum* __restrict sums, int32_t count) {
        for (int32_t x = 0; x < count; ++x) {
          slopes[x] += SecondDifference(lead[x], mid[x], trail[x]);
          sums[x] += slopes[x];
        }
      },
      lead, mid, trail, slopes, sums, count);
}

template <class Source, class Destination, class Finish>
void BlurColumns(SampleRows<const Source> source, SampleRows<Destination> destination,
                 int32_t columns, const TentPassPlan& plan, Finish finish) {
  for (int32_t first = 0; first < columns; first += kStrip) {
    const int32_t count = std::min(columns - first, kStrip);
    Taps<Source> taps(source.first + first, StepInSamples<Source>(source.rowBytes));
    Sum slopes[kStrip] = {};
    Sum sums[kStrip] = {};
    int32_t row = 0;
    for (const TentPassPlan::Phase& phase : plan.Phases()) {
      for (int32_t step = 0; step < phase.steps; ++step) {
        StepColumns(taps.lead.Take(phase.lead, 1), taps.mid.Take(phase.mid, 1),
                    taps.trail.Take(phase.trail, 1), slopes, sums, count);
        if (phase.writes) FinishSums(sums, destination[row++] + first, count, finish);
      }
    }
  }
}

}  // namespace

void TentRowsInt8(SampleRows<const uint8_t> source, SampleRows<uint8_t> destination, int32_t lines,
                  const TentPassPlan& plan) {
  BlurRows(source, destination, lines, plan, Truncating<uint8_t>(1, plan));
}

void TentRowsH8To16(SampleRows<const uint8_t> source, SampleRows<uint16_t> destination,
                    int32_t lines, const TentPassPlan& plan) {
  BlurRows(source, destination, lines, plan, Truncating<uint16_t>(256, plan));
}

void TentRowsInt16(SampleRows<const uint16_t> source, SampleRows<uint16_t> destination,
                   int32_t lines, const TentPassPlan& plan) {
  BlurRows(source, destination, lines, plan, Truncating<uint16_t>(1, plan));
}

void TentRowsDouble(SampleRows<const uint8_t> source, SampleRows<uint16_t> destination,
                    int32_t lines, const TentPassPlan& plan) {
  BlurRows(source, destination, lines, plan, Rounding(256, plan));
}

void TentColumnsV16To16(SampleRows<const uint16_t> source, SampleRows<uint16_t> destination,
                        int32_t lines, const TentPassPlan& plan) {
  BlurColumns(source, destination, lines, plan, Truncating<uint16_t>(1, plan));
}

void TentColumnsDouble(SampleRows<const uint16_t> source, SampleRows<uint16_t> destination,
                       int32_t lines, const TentPassPlan& plan) {
  BlurColumns(source, destination, lines, plan, Rounding(1, plan));
}

void TentColumnsInt8(SampleRows<const uint8_t> source, SampleRows<uint8_t> destination,
                     int32_t lines, const TentPassPlan& plan) {
  const int64_t multiplier = plan.Multiplier();
  BlurColumns(source, destination, lines, plan,
              [multiplier](Sum sum) { return RoundProduct(sum * multiplier); });
}

void TentColumnsV16To8(SampleRows<const uint16_t> source, SampleRows<uint8_t> destination,
                       int32_t lines, const TentPassPlan& plan) {
  const int64_t multiplier = plan.Multiplier();
  BlurColumns(source, destination, lines, plan,
              [multiplier](Sum sum) { return RoundProduct((sum >> 8) * multiplier); });
}

void TentColumnsV16To8Inverted(SampleRows<const uint16_t> source, SampleRows<uint8_t> destination,
                               int32_t lines, const TentPassPlan& plan, Fixed factor) {
  const int64_t multiplier = plan.Multiplier();
  BlurColumns(source, destination, lines, plan, [multiplier, factor](Sum sum) -> uint8_t {
    const int64_t level = (sum >> 8) * multiplier;
    if (level >= int64_t{kFull8} << kMultiplierBits) return 0;
    const auto inverse = static_cast<Fixed>((level ^ 0x0FFFFFF0) >> 4);
    return std::min<int64_t>((int64_t{FixedMultiply(inverse, factor)} + kFixedHalf) >> kFixedBits,
                             kFull8);
  });
}

}  // namespace gvf
