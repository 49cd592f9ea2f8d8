#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace gvf {

// An interpolating curve through up to 16 points: a natural cubic spline that is broken into
// independent pieces at its corners. Add the points in order of rising x, then Prepare.
class CurveSpline {
 public:
  static constexpr int32_t kMaxPoints = 16;

  // One point too many throws the assertion exception.
  void AddPoint(double x, double y, bool smooth);

  // Computes the slopes. A point that does not lie to the right of the one before it is dropped.
  void Prepare();

  // Pulls the slopes of a prepared curve toward 1 where it runs nearly parallel to the identity.
  void DampSlopes();

  // Beyond its ends the curve is level. Without points it is 0.
  double Evaluate(double x) const;
  // Halves go away from zero; the result saturates.
  int16_t EvaluateRounded(double x) const;

 private:
  struct Knot {
    double x = 0;
    double y = 0;
    double slope = 0;
    bool smooth = true;
  };

  // An interior corner has a slope on either side, and so takes two knots.
  static constexpr int32_t kMaxKnots = 2 * kMaxPoints - 2;

  static double Secant(std::span<const Knot> piece, size_t segment);
  static void FitSlopes(std::span<Knot> piece);
  static void DampPiece(std::span<Knot> piece);

  void DropUnorderedKnots();
  void SplitAtCorners();
  void ForEachPiece(void (*operation)(std::span<Knot>));

  std::array<Knot, kMaxKnots> knots_;
  int32_t count_ = 0;
};

}  // namespace gvf
