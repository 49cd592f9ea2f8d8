/*
 * A contour is a short list of control points, and its curve is a spline through them. Whatever
 * needs values between the points builds a fresh spline from the current ones, so no cached curve
 * can go stale. Lookup tables sample that spline at inputs 0 to 255. Interpolation first resamples
 * the contour with fewer points, so that both have the same count and can be blended pair by pair.
 */
#include "style/contours/contour.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"

namespace gvf {
namespace {

constexpr int32_t kTop = 255;
constexpr ContourPoint kIdentityPoints[] = {{0, 0}, {kTop, kTop}};

// The presets after the linear one share their inputs.
constexpr int32_t kPresetPoints = 9;
constexpr uint8_t kPresetInputs[kPresetPoints] = {0, 32, 64, 96, 128, 159, 191, 223, 255};
// The first row belongs to preset 2, as preset 1 is the linear one.
constexpr uint8_t kPresetOutputs[Contour::kPresetCount - 1][kPresetPoints] = {
    {0, 7, 38, 101, 166, 209, 235, 248, 255},
    {0, 110, 237, 239, 138, 32, 6, 99, 255},
    {0, 74, 219, 187, 0, 175, 202, 2, 255},
    {0, 202, 155, 12, 255, 8, 255, 10, 255},
};

// Points from a descriptor may lie anywhere, so that a difference needs more than 32 bits.
double SegmentWidth(std::span<const ContourPoint> points, size_t segment) {
  return static_cast<double>(points[segment + 1].input) - points[segment].input;
}

// The points that each segment has, counting its start, once `extra` have been shared out. What
// does not divide evenly goes to the widest segments.
std::vector<int32_t> ShareOutPoints(std::span<const ContourPoint> points, int32_t extra) {
  const auto segments = static_cast<int32_t>(points.size()) - 1;
  // The 1 is the segment's own start. For 3 points and 5 extra, two segments get 5 / 2 + 1 = 3
  // each, and the wider one takes the remaining point: 3 + 4, and the last point makes 8.
  const int32_t evenShare = extra / segments + 1;
  std::vector<int32_t> shares(segments, evenShare);
  for (int32_t left = extra % segments; left > 0; --left) {
    int32_t widest = -1;
    for (int32_t i = 0; i < segments; ++i) {
      // A segment takes at most one leftover point. There are fewer leftovers than segments, so
      // one with an even share is always found. Among equal widths the first wins.
      if (shares[i] != evenShare) continue;
      if (widest < 0 || SegmentWidth(points, i) > SegmentWidth(points, widest)) widest = i;
    }
    ++shares[widest];
  }
  return shares;
}

std::vector<ContourPoint> ResampleCurve(std::span<const ContourPoint> points,
                                        const CurveSpline& spline, int32_t extra) {
  const std::vector<int32_t> shares = ShareOutPoints(points, extra);
  std::vector<ContourPoint> resampled;
  for (size_t segment = 0; segment < shares.size(); ++segment) {
    const ContourPoint& start = points[segment];
    // Whole steps keep the inputs whole: a width of 100 in 3 shares gives steps of 33, so offsets
    // 0, 33 and 66.
    const double step = RoundToInt32(SegmentWidth(points, segment) / shares[segment]);
    for (int32_t i = 0; i < shares[segment]; ++i) {
      const auto input = SaturateCast<int32_t>(start.input + i * step);
      // An original point keeps its own output instead of a value computed from the spline. New
      // points take over the smooth flag of the segment's start.
      const int32_t output = i == 0 ? start.output : spline.EvaluateRounded(input);
      resampled.push_back({input, PinToRange(0, output, kTop), start.smooth});
    }
  }
  resampled.push_back(points.back());
  return resampled;
}

std::vector<ContourPoint> PointsAlongIdentity(int32_t count) {
  std::vector<ContourPoint> points;
  for (int32_t i = 0; i < count; ++i) {
    // Four points give 0, 85, 170 and 255. The count must be at least 2, or this divides by zero.
    const int32_t level = RoundToInt32(double{kTop} * i / (count - 1));
    points.push_back({level, level});
  }
  return points;
}

// From 0..255 to 0..65535. The rounding goes by a bit of the level, not of the product; the pixels
// of every effect depend on that.
uint16_t WideTableEntry(double level) {
  constexpr Fixed kFirstFullLevel = 0xFEFF81;
  const Fixed fixed = RoundToFixed16(level);
  if (fixed < 0) return 0;
  // Levels above 255 must stop here, as their product would not fit in 16 bits: 256 * 257 is
  // 65792.
  if (fixed >= kFirstFullLevel) return UINT16_MAX;
  // A level of 1.5 gives 385.5, cut to 385, and its half bit adds 1. A level of 0.51 gives about
  // 131.07 and still becomes 132, because the bit is taken from the level. The product needs 64
  // bits.
  return (int64_t{fixed} * 257 >> kFixedBits) + (fixed & kFixedHalf ? 1 : 0);
}

}  // namespace

void Contour::SetPoints(std::span<const ContourPoint> points) {
  // Checked before anything changes, so a bad count leaves the contour as it was.
  Require(IsValidCount(std::ssize(points)));
  count_ = static_cast<int32_t>(points.size());
  for (int32_t i = 0; i < count_; ++i) points_[i] = points[i];
}

void Contour::SetIdentity() { SetPoints(kIdentityPoints); }

bool Contour::IsIdentity() const {
  // The number of points matters: a straight line with a third point at (128, 128) is not the
  // identity here.
  return std::ranges::equal(GetPoints(), kIdentityPoints, [](ContourPoint a, ContourPoint b) {
    return a.input == b.input && a.output == b.output;
  });
}

void Contour::SetAllSmooth() {
  for (ContourPoint& point : points_) point.smooth = true;
}

bool Contour::IsAllSmooth() const {
  return std::ranges::all_of(GetPoints(), &ContourPoint::smooth);
}

bool Contour::SameCurve(const Contour& other) const {
  return std::ranges::equal(GetPoints(), other.GetPoints());
}

// --- New shapes

void Contour::SetPreset(int32_t preset) {
  // Cleared here because SetIdentity keeps the name.
  name_ = {};
  if (preset <= kLinearPreset || preset > kPresetCount) return SetIdentity();
  const auto& outputs = kPresetOutputs[preset - kLinearPreset - 1];
  count_ = kPresetPoints;
  for (int32_t i = 0; i < count_; ++i) points_[i] = {kPresetInputs[i], outputs[i]};
}

int16_t Contour::GetPresetNumber() const {
  for (int16_t preset = kLinearPreset; preset <= kPresetCount; ++preset) {
    // The smooth flags are compared as well, so a preset's points with one corner among them give
    // 0.
    if (SameCurve(Contour(preset))) return preset;
  }
  return 0;
}

void Contour::SetFromIntensity(Fixed percent) {
  const double slope = 1 + FixedAsDouble(percent) / 100;
  // The input at which the rise reaches 255. At 200 percent the slope is 3 and the knee 85, which
  // gives (0, 0), (85, 255) and (255, 255). At -100 percent or less the line stays at 0.
  const int32_t knee = slope > 0 ? SaturateCast<int32_t>(kTop / slope) : kTop;

  name_ = {};
  count_ = 0;
  const auto addCorner = [&](int32_t input, int32_t output) {
    points_[count_++] = {input, output, false};
  };
  // A knee at 0 takes the place of the first point, since two points must not share an input.
  if (knee > 0) addCorner(0, 0);
  if (knee < kTop) addCorner(knee, kTop);
  addCorner(kTop, SaturateCast<uint8_t>(kTop * slope));
}

void Contour::AddPoints(int32_t extra) {
  Require(extra >= 0 && extra <= kMaxPoints - count_);
  // The new points are complete in a vector of their own before SetPoints overwrites the old ones.
  // An identity gets evenly spread points, all smooth.
  SetPoints(IsIdentity() ? PointsAlongIdentity(count_ + extra)
                         : ResampleCurve(GetPoints(), PreparedSpline(), extra));
  name_ = {};
}

Contour Contour::Interpolate(const Contour& other, double t) const {
  if (SameCurve(other)) return other;

  Contour from = other;
  Contour to = *this;
  // At most one of these two lines adds points, and only to a copy. With 2 points against 9, the
  // result has 9 even at t = 0.
  if (from.count_ < to.count_) from.AddPoints(to.count_ - from.count_);
  if (to.count_ < from.count_) to.AddPoints(from.count_ - to.count_);

  const auto blend = [t](double start, double end) {
    return SaturateCast<int32_t>(start + (end - start) * t + 0.5);
  };
  Contour result;
  result.count_ = from.count_;
  for (int32_t i = 0; i < result.count_; ++i) {
    const ContourPoint& start = from.points_[i];
    const ContourPoint& end = to.points_[i];
    result.points_[i] = {blend(start.input, end.input), blend(start.output, end.output),
                         start.smooth && end.smooth};
  }
  return result;
}

// --- Evaluation

void Contour::ToSpline(CurveSpline& spline, double xScale, double yScale) const {
  for (const ContourPoint& point : GetPoints()) {
    spline.AddPoint(point.input * xScale, point.output * yScale, point.smooth);
  }
}

CurveSpline Contour::PreparedSpline() const {
  CurveSpline spline;
  ToSpline(spline);
  spline.Prepare();
  return spline;
}

// The identity needs no case of its own: it comes out exactly, as i and as 257 * i.
void Contour::BuildTable(ByteTable& table) const {
  const CurveSpline spline = PreparedSpline();
  // A spline may swing past its control points, so the result is limited to 0..255.
  for (int32_t i = 0; i <= kTop; ++i) table[i] = SaturateCast<uint8_t>(spline.EvaluateRounded(i));
}

void Contour::BuildTable(WordTable& table) const {
  const CurveSpline spline = PreparedSpline();
  // The unrounded value goes in, so that fractions of a level survive in the wider range.
  for (int32_t i = 0; i <= kTop; ++i) table[i] = WideTableEntry(spline.Evaluate(i));
}

}  // namespace gvf
