/*
 * Fits and evaluates a piecewise cubic through a fixed array of knots. Points are collected first;
 * preparing them removes those out of order, doubles interior corners and solves for the slopes of
 * each piece. Damping then works on these slopes in place, so it has to follow the fit, and
 * evaluation combines the two knots around x.
 */
#include "style/contours/curve_spline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"

namespace gvf {

void CurveSpline::AddPoint(double x, double y, bool smooth) {
  // The limit is on points, not on the 30 knots, which leaves room for the corners to be doubled.
  Require(count_ < kMaxPoints);
  knots_[count_++] = {.x = x, .y = y, .smooth = smooth};
}

void CurveSpline::Prepare() {
  // Dropping has to precede splitting, since it would remove the second knot of each corner.
  DropUnorderedKnots();
  SplitAtCorners();
  ForEachPiece(FitSlopes);
}

void CurveSpline::DampSlopes() { ForEachPiece(DampPiece); }

double CurveSpline::Evaluate(double x) const {
  if (count_ == 0) return 0;
  // The negated comparisons also catch a NaN, which gets the first output instead of running
  // through the search below.
  if (!(x > knots_.front().x)) return knots_.front().y;
  if (!(x < knots_[count_ - 1].x)) return knots_[count_ - 1].y;

  // The search stops in time because x is known to be less than the last knot's.
  int32_t next = 1;
  while (x > knots_[next].x) ++next;
  const Knot& left = knots_[next - 1];
  const Knot& right = knots_[next];
  if (x == right.x && !right.smooth) return right.y;

  // The cubic Hermite form.
  const double width = right.x - left.x;
  // Halfway, with t and u at 0.5, the result is the mean of both outputs plus width * (left slope
  // - right slope) / 8.
  const double t = (x - left.x) / width;
  const double u = (right.x - x) / width;
  return ((2 - t + u) * right.y - u * right.slope * width) * (t * t) +
         ((2 - u + t) * left.y + t * left.slope * width) * (u * u);
}

int16_t CurveSpline::EvaluateRounded(double x) const { return RoundToInt16(Evaluate(x)); }

void CurveSpline::DropUnorderedKnots() {
  int32_t kept = 0;
  for (int32_t i = 0; i < count_; ++i) {
    // The comparison is with the last knot kept: of 0, 100, 50, 70 both 50 and 70 go.
    if (kept == 0 || knots_[i].x > knots_[kept - 1].x) knots_[kept++] = knots_[i];
  }
  count_ = kept;
}

void CurveSpline::SplitAtCorners() {
  // The copy is needed because writing runs ahead of reading once a corner is doubled.
  const auto whole = knots_;
  const int32_t points = count_;
  count_ = 0;
  for (int32_t i = 0; i < points; ++i) {
    knots_[count_++] = whole[i];
    if (!whole[i].smooth && i > 0 && i < points - 1) knots_[count_++] = whole[i];
  }
}

// After the split, two knots share an x exactly where one piece ends and the next begins.
void CurveSpline::ForEachPiece(void (*operation)(std::span<Knot>)) {
  int32_t first = 0;
  for (int32_t end = 1; end <= count_; ++end) {
    // Knots at 0, 60, 60, 240 give the pieces 0 to 60 and 60 to 240.
    if (end < count_ && knots_[end].x != knots_[end - 1].x) continue;
    // A lone knot has no secant.
    if (end - first >= 2) operation(std::span(knots_).subspan(first, end - first));
    first = end;
  }
}

double CurveSpline::Secant(std::span<const Knot> piece, size_t segment) {
  return (piece[segment + 1].y - piece[segment].y) / (piece[segment + 1].x - piece[segment].x);
}

// Solves the tridiagonal system of the natural spline, whose diagonal is all ones. The slopes hold
// the right-hand sides until the back substitution.
void CurveSpline::FitSlopes(std::span<Knot> piece) {
  const size_t last = piece.size() - 1;
  if (last == 1) {
    piece[0].slope = piece[1].slope = Secant(piece, 0);
    return;
  }

  std::array<double, kMaxKnots> above{0.5};
  piece[0].slope = 1.5 * Secant(piece, 0);
  const auto eliminateRow = [&](size_t row, double lower, double upper, double rightSide) {
    // The outer coefficients of an interior row add up to 0.5, so no pivot falls below 0.75 and
    // rows need no swapping.
    const double pivot = 1 - lower * above[row - 1];
    above[row] = upper / pivot;
    piece[row].slope = (rightSide - lower * piece[row - 1].slope) / pivot;
  };
  for (size_t i = 1; i < last; ++i) {
    const double before = piece[i].x - piece[i - 1].x;
    const double after = piece[i + 1].x - piece[i].x;
    const double both = before + after;
    const double meanSecant = (after * Secant(piece, i - 1) + before * Secant(piece, i)) / both;
    eliminateRow(i, after / (2 * both), before / (2 * both), 1.5 * meanSecant);
  }
  eliminateRow(last, 0.5, 0, 1.5 * Secant(piece, last - 1));

  // Runs from last - 1 down to 0; the last slope is already final.
  for (size_t i = last; i-- > 0;) piece[i].slope -= above[i] * piece[i + 1].slope;
}

void CurveSpline::DampPiece(std::span<Knot> piece) {
  constexpr double kUndampedAngle = std::numbers::pi / 4;
  const auto deviation = [&](size_t segment) {
    return std::atan(std::abs(Secant(piece, segment) - 1));
  };
  const auto dampEnd = [&](Knot& knot, double angle) {
    // Secants between 0 and 2 pull the end slope toward 1, the more the closer they are to 1.
    if (angle < kUndampedAngle) knot.slope = 1 + (knot.slope - 1) * angle / kUndampedAngle;
  };

  const size_t last = piece.size() - 1;
  dampEnd(piece[0], deviation(0));
  for (size_t i = 1; i < last; ++i) {
    // The list form of minmax returns values, so nothing refers to the temporaries. Equal
    // deviations keep the slope, and one of 0 makes it 1.
    const auto [smaller, larger] = std::minmax({deviation(i - 1), deviation(i)});
    piece[i].slope = 1 + (piece[i].slope - 1) * (larger > 0 ? smaller / larger : 0);
  }
  dampEnd(piece[last], deviation(last - 1));
}

}  // namespace gvf
