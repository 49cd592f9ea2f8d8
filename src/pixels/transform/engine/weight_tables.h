#pragma once

// The filter weights of the transform engine: one table for each interpolation kind, 128 rows of
// 2.14 weights, one for each sub-sample phase, built on first use and rebuilt in place when a pass
// prepares it for another reduction.

#include <cstdint>
#include <memory>

#include "pixels/kernels/kernel_settings.h"

namespace gvf {

// Interpolation kinds of the engine transforms.
inline constexpr int32_t kInterpolationNearest = 0;
inline constexpr int32_t kInterpolationBilinear = 1;
inline constexpr int32_t kInterpolationBicubic = 2;
inline constexpr int32_t kInterpolationSmoother = 3;
inline constexpr int32_t kInterpolationSharper = 4;
inline constexpr int32_t kInterpolationSoftCubic = 5;
inline constexpr int32_t kInterpolationSpline = 6;
inline constexpr int32_t kInterpolationSinc = 7;
inline constexpr int32_t kInterpolationKinds = 8;

// Sub-sample positions: 1/128 of a sample, the phases of the kernels' weight rows.
inline constexpr int32_t kPhaseShift = 7;
inline constexpr int32_t kPhaseMask = kernels::kWeightPhases - 1;

// Nearest, linear or cubic-like work: 0, 1 and 2 from kinds 0, 1 and 2 to 5.
int32_t KernelClass(int32_t kind);
int32_t ValidateKernelClass(int32_t kernelClass);

// Kernel values at a distance of x samples.
double CubicWeight(double x);
double CubicWeightA(double x, double a);
double SplineWeight(double x);
double SincWeight(double x, int32_t taps);

class WeightTable {
 public:
  explicit WeightTable(int32_t kind);

  int32_t GetKind() const { return kind_; }
  int16_t GetTaps() const { return taps_; }
  bool HasRows() const { return taps_ > 0; }
  // Row i of the weights for phase i / 128.
  const int16_t* Rows() const { return weights_.get(); }
  const int16_t* Row(int32_t phase) const { return weights_.get() + phase * taps_; }
  double GetBuiltFor() const { return builtFor_; }

  void Allocate();
  // The standard rows of the kind, for enlargements.
  void Build();
  // Reduction rows for the scale s (destination over source samples) and cubic parameter a.
  void BuildReduced(double s, double a);

  // Rebuilds only when the table was last built for a factor 0.01 or more away.
  void PrepareEnlargement(double factor);
  void PrepareReduction(double reduction, double overall);

 private:
  void Normalise(int16_t* row, const double* raw, int32_t taps) const;

  int16_t taps_ = 0;
  std::unique_ptr<int16_t[]> weights_;
  int16_t capacity_ = 0;
  int32_t kind_;
  double builtFor_ = -10.0;
  double stretch_;
  double parameterAtOne_;
  double parameterAtQuarter_;
};

// The one table of each kind 1 to 7.
WeightTable& GetWeightTable(int32_t kind);

// Installs a kind's standard weights in the kernel library for the kernels called afterwards.
// The installation outlives it.
class CUseKernal {
 public:
  explicit CUseKernal(uint16_t kind) : kind_(kind) {}
  virtual ~CUseKernal() = default;

  void Use();
  bool IsUsed() const { return used_; }

 private:
  uint16_t kind_;
  bool used_ = false;
};

}  // namespace gvf
