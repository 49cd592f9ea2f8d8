/*
 * Turns the sorted stops of one channel into a full ramp. The samples before the first stop and
 * from the last one on are level, and each pair of neighbours fills the samples between them.
 * There, FractionAt bends the position around the midpoint and Segment::At then evaluates the
 * spline at that fraction.
 */
#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "style/gradients/ramps.h"

namespace gvf::Teluvar {
namespace {

constexpr size_t kMinStops = 2;
constexpr size_t kMaxStops = 100;
constexpr int32_t kMinMidpointPercent = 5;
constexpr int32_t kMaxMidpointPercent = 95;

int32_t PositionOf(const RampStop& stop) {
  return PinToRange(0, RampPositionOf(stop.location), kGradientRampLast);
}

int32_t SampleOf(const RampStop& stop) { return stop.level << 8; }

// The way from one stop to the next, with the samples of the stops to either side.
struct Segment {
  int32_t before;
  int32_t from;
  int32_t to;
  int32_t after;

  // Tension 0 gives a straight line, and 0.5 a Catmull-Rom spline.
  uint16_t At(double t, double tension) const {
    const double k = tension;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double value = before * (-k * t3 + 2 * k * t2 - k * t) +
                         from * (3 * k * t3 - 5 * k * t2 + (2 * k - 1) * t + 1) +
                         to * (-3 * k * t3 + 4 * k * t2 + (1 - k) * t) + after * (k * t3 - k * t2);
    // The spline can swing past its two stops, so the result is held between their samples,
    // whichever is the higher.
    return std::clamp(SaturateCast<int32_t>(value), std::min(from, to), std::max(from, to));
  }
};

// Runs from 0 at `start` through 0.5 at `middle` to 1 at `end`, in two straight lines.
double FractionAt(int32_t x, int32_t start, int32_t middle, int32_t end) {
  if (x > middle) return (x - middle) * 0.5 / (end - middle) + 0.5;
  // On very short segments the midpoint can round onto the start, and the division would be by 0.
  return middle == start ? 0 : (x - start) * 0.5 / (middle - start);
}

}  // namespace

void ComputeStopRamp(std::span<const RampStop> stops, int32_t smoothness, GradientRamp& ramp) {
  Require(stops.size() >= kMinStops && stops.size() <= kMaxStops);
  const double tension = smoothness / (2.0 * Gradient::kMaxSmoothness);
  const size_t last = stops.size() - 1;

  std::fill_n(ramp.begin(), PositionOf(stops.front()), SampleOf(stops.front()));
  for (size_t i = 1; i <= last; ++i) {
    // At either end of the list the missing neighbour is replaced by the end stop itself.
    const Segment segment{SampleOf(stops[i < 2 ? 0 : i - 2]), SampleOf(stops[i - 1]),
                          SampleOf(stops[i]), SampleOf(stops[std::min(i + 1, last)])};
    const int32_t start = PositionOf(stops[i - 1]);
    const int32_t end = PositionOf(stops[i]);
    const int32_t percent =
        PinToRange(kMinMidpointPercent, PercentOfMidpoint(stops[i].midpoint), kMaxMidpointPercent);
    // Rounds to the nearest sample: 25 percent of 10 is (250 + 50) / 100 = 3.
    const int32_t middle = start + ((end - start) * percent + 50) / 100;
    // Includes `end`, which the next segment or the closing fill writes again. Of several stops at
    // one place, the last therefore decides that sample.
    for (int32_t x = start; x <= end; ++x) {
      ramp[x] = segment.At(FractionAt(x, start, middle, end), tension);
    }
  }
  std::fill(ramp.begin() + PositionOf(stops.back()), ramp.end(), SampleOf(stops.back()));
}

}  // namespace gvf::Teluvar
