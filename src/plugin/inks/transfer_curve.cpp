/*
 * Converts transfer curves between three forms: control points on a scale of 0 to 255, tones of 0
 * to 1000 at the fixed kInputs, and a table of 256 samples. The way from one to another leads
 * through a CurveSpline, which gets its points first, then Prepare, and only then is evaluated. A
 * negative tone marks an input without a point of its own.
 */
#include "plugin/inks/transfer_curve.h"

#include <algorithm>

#include "foundation/math/rounding.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/contours/curve_spline.h"

namespace gvf {
namespace {

constexpr int16_t kNoPoint = -1;
constexpr int32_t kFullTone = 1000;
constexpr int32_t kFullSample = 255;
// The table runs in straight lines between samples of the spline that lie this far apart.
constexpr int32_t kSampleSpacing = 25;

constexpr int32_t ToneToSample(int32_t tone) {
  // Half of the divisor is added to round to the nearest: tone 500 gives 128 and tone 25 gives 6.
  return (kFullSample * tone + kFullTone / 2) / kFullTone;
}

int16_t ToneAt(const CurveSpline& spline, int32_t input) {
  // A smooth spline can swing beyond its points, so the result is held to the range of tones.
  return std::clamp<int16_t>(spline.EvaluateRounded(input), 0, kFullTone);
}

CurveSpline SplineThrough(TransferCurve curve) {
  // A spline needs two points to run between. With fewer, the straight line takes over, set on the
  // by-value copy so the caller's curve is untouched.
  if (std::ranges::count_if(curve.values, [](int16_t value) { return value >= 0; }) < 2) {
    curve.Reset();
  }
  CurveSpline spline;
  for (size_t i = 0; i < curve.values.size(); ++i) {
    if (curve.values[i] >= 0) spline.AddPoint(curve.kInputs[i], curve.values[i], /*smooth=*/true);
  }
  spline.Prepare();
  return spline;
}

}  // namespace

TransferCurve TransferCurve::FromControlPoints(std::span<const GPoint> points) {
  const auto toTone = [](double sample) { return sample * kFullTone / kFullSample; };
  CurveSpline spline;
  for (const GPoint point : points) spline.AddPoint(toTone(point.x), toTone(point.y), true);
  spline.Prepare();
  TransferCurve curve;
  // Each input gets a tone, so a curve made this way has no unset points.
  for (size_t i = 0; i < kInputs.size(); ++i) curve.values[i] = ToneAt(spline, kInputs[i]);
  return curve;
}

void TransferCurve::Read(SReadStream& stream) {
  for (int16_t& value : values) value = stream.ReadInt16();
}

void TransferCurve::Write(SWriteStream& stream) const {
  for (const int16_t value : values) stream.WriteInt16(value);
}

void TransferCurve::Reset() {
  values.fill(kNoPoint);
  // The two ends equal their inputs and all else is unset, which makes a straight line.
  values.front() = kInputs.front();
  values.back() = kInputs.back();
}

int32_t TransferCurve::CountBentPoints() const {
  int32_t count = 0;
  for (size_t i = 0; i < values.size(); ++i) count += values[i] >= 0 && values[i] != kInputs[i];
  return count;
}

std::array<uint8_t, 256> TransferCurve::MakeTable() const {
  const CurveSpline spline = SplineThrough(*this);
  const auto sampleAt = [&](int32_t input) {
    return GPoint{ToneToSample(input), ToneToSample(ToneAt(spline, input))};
  };
  std::array<uint8_t, 256> table;
  // Forty stretches, from 0 to 1000. Each covers at least 6 samples, so the division below never
  // meets a zero width, and together they fill each entry of the table.
  for (int32_t input = 0; input < kFullTone; input += kSampleSpacing) {
    const GPoint from = sampleAt(input);
    const GPoint to = sampleAt(input + kSampleSpacing);
    // The end is included and the next stretch starts on the same sample, which is written twice
    // with the same value.
    for (int32_t x = from.x; x <= to.x; ++x) {
      const double rise = static_cast<double>((to.y - from.y) * (x - from.x)) / (to.x - from.x);
      // Tones count up from 0 while the table is indexed and filled from the other end. A curve
      // that reaches 400 at full tone has sample 102 at x = 255, so entry 0 becomes 153; a
      // straight curve maps each entry to itself.
      table[kFullSample - x] = kFullSample - RoundToInt32(from.y + rise);
    }
  }
  return table;
}

}  // namespace gvf
