#include "pixels/neighborhood/tent/tent_passes.h"

#include <algorithm>
#include <array>
#include <utility>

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

// The two running sums of a line.
struct Running {
  Sum slope;
  Sum sum;
};

// The sums after `count` steps that write nothing. Each step's difference reaches the sum once for
// every step from its own on, so the steps need not run one after another: with a wide radius they
// are most of a short line.
template <class Source>
Running SkipSteps(const Source* lead, const Source* mid, const Source* trail, int32_t count,
                  Running running) {
  return Vectorized(
      [](const Source* lead, const Source* mid, const Source* trail, int32_t count,
         Running running) {
        Sum slope = 0;
        Sum sum = 0;
        for (int32_t x = 0; x < count; ++x) {
          const Sum difference = SecondDifference(lead[x], mid[x], trail[x]);
          slope += difference;
          sum += static_cast<Sum>(count - x) * difference;
        }
        return Running{running.slope + slope,
                       running.sum + static_cast<Sum>(count) * running.slope + sum};
      },
      lead, mid, trail, count, running);
}

// Hands visit(lead, mid, trail, count, writes) the samples of each run of up to `strip` steps.
template <class Source, class Visit>
void WalkPhases(const TentPassPlan& plan, Taps<Source>& taps, int32_t strip, Visit visit) {
  for (const TentPassPlan::Phase& phase : plan.Phases()) {
    for (int32_t left = phase.steps; left > 0; left -= strip) {
      const int32_t count = std::min(left, strip);
      visit(taps.lead.Take(phase.lead, count), taps.mid.Take(phase.mid, count),
            taps.trail.Take(phase.trail, count), count, phase.writes);
    }
  }
}

template <class Source, class Destination, class Finish>
void BlurRow(const Source* in, Destination* out, const TentPassPlan& plan, Finish finish) {
  Taps<Source> taps(in, 1);
  Running running = {0, 0};
  Sum sums[kStrip];
  WalkPhases(
      plan, taps, kStrip,
      [&](const Source* lead, const Source* mid, const Source* trail, int32_t count, bool writes) {
        if (!writes) {
          running = SkipSteps(lead, mid, trail, count, running);
          return;
        }
        // The differences are vectorised; the running sums that follow are all that is serial.
        SecondDifferences(lead, mid, trail, sums, count);
        Sum slope = running.slope;
        Sum sum = running.sum;
        for (int32_t x = 0; x < count; ++x) {
          slope += sums[x];
          sums[x] = sum += slope;
        }
        running = {slope, sum};
        FinishSums(sums, out, count, finish);
        out += count;
      });
}

// Rows are blurred this many at a time, each in a lane of its own, so that the running sums, which
// are serial along a row, advance for all of them in one vector.
constexpr int32_t kLanes = 8;
// Steps of a group worked at once, so that the sums of all its lanes stay in the first cache.
constexpr int32_t kGroupStrip = kStrip / kLanes;
// The longest source line that is worked in groups.
constexpr int32_t kGroupLength = 1152;

template <class T>
using Lanes = std::array<T, kLanes>;

// Sample x of lane k lands at x * kLanes + k.
template <class Source, size_t... kLane>
void InterleaveLanes(const Lanes<const Source*>& rows, int32_t count, Source* out,
                     std::index_sequence<kLane...>) {
  Vectorized(
      [](Source* __restrict out, int32_t count, auto... rows) {
        for (int32_t x = 0; x < count; ++x) ((out[x * kLanes + kLane] = rows[x]), ...);
      },
      out, count, rows[kLane]...);
}

// The running sums of a group. The loops over its lanes are kept whole: so they are one vector,
// where unrolled they would be as many scalars.
struct RunningLanes {
  Lanes<Sum> slopes;
  Lanes<Sum> sums;
};

// SkipSteps on each lane of interleaved differences.
inline RunningLanes SkipLanes(const Sum* differences, int32_t count, RunningLanes running) {
  return Vectorized(
      [](const Sum* differences, int32_t count, RunningLanes running) {
        RunningLanes gain = {};
        for (int32_t x = 0; x < count; ++x) {
          const Sum* step = differences + x * kLanes;
#pragma GCC unroll 1
          for (int32_t k = 0; k < kLanes; ++k) {
            gain.slopes[k] += step[k];
            gain.sums[k] += static_cast<Sum>(count - x) * step[k];
          }
        }
#pragma GCC unroll 1
        for (int32_t k = 0; k < kLanes; ++k) {
          running.sums[k] += static_cast<Sum>(count) * running.slopes[k] + gain.sums[k];
          running.slopes[k] += gain.slopes[k];
        }
        return running;
      },
      differences, count, running);
}

// Turns interleaved differences into the running sums, in place.
inline RunningLanes RunLanes(Sum* values, int32_t count, RunningLanes running) {
  return Vectorized(
      [](Sum* __restrict values, int32_t count, RunningLanes running) {
        for (int32_t x = 0; x < count; ++x) {
          Sum* step = values + x * kLanes;
#pragma GCC unroll 1
          for (int32_t k = 0; k < kLanes; ++k) {
            running.slopes[k] += step[k];
            step[k] = running.sums[k] += running.slopes[k];
          }
        }
        return running;
      },
      values, count, running);
}

template <class Destination, size_t... kLane>
void SplitLanes(const Destination* in, int32_t count, const Lanes<Destination*>& rows,
                std::index_sequence<kLane...>) {
  Vectorized(
      [](const Destination* in, int32_t count, auto* __restrict... rows) {
        for (int32_t x = 0; x < count; ++x) ((rows[x] = in[x * kLanes + kLane]), ...);
      },
      in, count, rows[kLane]...);
}

// The same as BlurRow on each of kLanes rows from `first`, the rows' samples interleaved.
template <class Source, class Destination, class Finish>
void BlurRowGroup(SampleRows<const Source> source, SampleRows<Destination> destination,
                  int32_t first, int32_t length, const TentPassPlan& plan, Finish finish) {
  Lanes<const Source*> in;
  Lanes<Destination*> out;
  for (int32_t k = 0; k < kLanes; ++k) {
    in[k] = source[first + k];
    out[k] = destination[first + k];
  }
  Source samples[kGroupLength * kLanes];
  InterleaveLanes(in, length, samples, std::make_index_sequence<kLanes>());

  Taps<Source> taps(samples, kLanes);
  RunningLanes running = {};
  Sum sums[kGroupStrip * kLanes];
  Destination finished[kGroupStrip * kLanes];
  WalkPhases(
      plan, taps, kGroupStrip,
      [&](const Source* lead, const Source* mid, const Source* trail, int32_t count, bool writes) {
        SecondDifferences(lead, mid, trail, sums, count * kLanes);
        if (!writes) {
          running = SkipLanes(sums, count, running);
          return;
        }
        running = RunLanes(sums, count, running);
        FinishSums(sums, finished, count * kLanes, finish);
        SplitLanes(finished, count, out, std::make_index_sequence<kLanes>());
        for (Destination*& row : out) row += count;
      });
}

template <class Source, class Destination, class Finish>
void BlurRows(SampleRows<const Source> source, SampleRows<Destination> destination, int32_t rows,
              const TentPassPlan& plan, Finish finish) {
  int32_t length = 0;
  for (const TentPassPlan::Phase& phase : plan.Phases()) length += phase.lead ? phase.steps : 0;
  int32_t y = 0;
  if (length <= kGroupLength) {
    for (; y + kLanes <= rows; y += kLanes) {
      BlurRowGroup(source, destination, y, length, plan, finish);
    }
  }
  for (; y < rows; ++y) BlurRow(source[y], destination[y], plan, finish);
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
    WalkPhases(
        plan, taps, 1,
        [&](const Source* lead, const Source* mid, const Source* trail, int32_t, bool writes) {
          StepColumns(lead, mid, trail, slopes, sums, count);
          if (writes) FinishSums(sums, destination[row++] + first, count, finish);
        });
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
