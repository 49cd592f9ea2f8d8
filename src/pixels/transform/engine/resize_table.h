#pragma once

// The walk of one destination axis through its source: for each destination sample the source
// sample (or run of samples) it starts at and its phase, with an optional box pre-reduction for
// strong reductions. The perspective table foreshortens the walk between two edge lengths.

#include <cstdint>
#include <memory>
#include <vector>

namespace gvf {

class WeightTable;

// The six words handed with each weighted or box call.
struct ResizeRowParams {
  int32_t mode = 0;  // 1 linear, 2 perspective
  int32_t row = 0;
  int32_t inputCount = 0;
  int32_t outputCount = 0;
  int32_t startStep = 0;  // 2.30, perspective only
  int32_t endStep = 0;
};

inline constexpr int32_t kResizeLinearMode = 1;
inline constexpr int32_t kResizePerspectiveMode = 2;

class TResizeTable {
 public:
  TResizeTable() = default;
  virtual ~TResizeTable() = default;
  TResizeTable(const TResizeTable&) = delete;
  TResizeTable& operator=(const TResizeTable&) = delete;

  virtual bool IsLinear() const { return true; }
  // A relative destination position (0..1) to a relative source position.
  virtual double MapPosition(double t) const { return t; }
  virtual double MaxScale() const { return 1.0; }
  virtual void SetSizes(int32_t countIn, int32_t countOut);

  // Spans [srcStart, srcEnd) and [dstStart, dstEnd), the exact interval ends x0, x1 of the
  // source and y0, y1 of the destination. SourceEmpty when the source span holds no sample.
  void Init(int32_t srcStart, int32_t srcEnd, int32_t dstStart, int32_t dstEnd, double x0,
            double x1, double y0, double y1, int32_t kind);

  int32_t GetKind() const { return kind_; }
  WeightTable* GetWeights() const { return weights_; }
  bool HasBox() const { return box_; }
  bool Resamples() const { return resample_; }
  int32_t SourceExtent() const { return sourceExtent_; }
  int32_t DestinationExtent() const { return destinationExtent_; }
  int32_t IntermediateCount() const { return intermediate_; }
  int32_t SourceStart() const { return sourceStart_; }
  int32_t DestinationStart() const { return destinationStart_; }

  // Destination index i counts from the destination start, intermediate index j from 0.
  uint32_t PositionAt(int32_t i) const { return positions_[static_cast<size_t>(i)]; }
  uint8_t PhaseAt(int32_t i) const { return phases_[static_cast<size_t>(i)]; }
  uint32_t RunAt(int32_t j) const { return runs_[static_cast<size_t>(j)]; }
  const uint32_t* Positions() const { return positions_.data(); }
  const uint8_t* Phases() const { return phases_.data(); }
  const uint32_t* Runs() const { return runs_.data(); }

  ResizeRowParams GetRowParams(int32_t row) const;
  const ResizeRowParams& GetBoxParams() const { return box_params_; }
  // The source samples that destination indices [first, end) read.
  void SourceSpan(int32_t first, int32_t end, int32_t& from, int32_t& to) const;
  // The first index whose position is not below v.
  int32_t FindPosition(int64_t v) const;
  // The destination samples that read source samples [a, b).
  void DestinationSpan(int32_t a, int32_t b, int32_t& from, int32_t& to) const;

  // Makes the weights current for a pass: prepared for this table's own factors, then installed.
  void UseWeights() const;

 protected:
  ResizeRowParams row_;

 private:
  void InitNearest(double x0, double x1, double y0, double y1);
  void BuildRuns(double& u0, double& u1, double x0, double x1, int32_t base);
  void BuildPhases(double u0, double u1, double x0, double x1, double y0, double y1, int32_t base);

  int32_t kind_ = 0;
  WeightTable* weights_ = nullptr;
  int32_t sourceExtent_ = 0;
  int32_t destinationExtent_ = 0;
  int32_t intermediate_ = 0;
  int32_t sourceStart_ = 0;
  int32_t destinationStart_ = 0;
  std::vector<uint32_t> positions_;
  std::vector<uint8_t> phases_;
  std::vector<uint32_t> runs_;
  ResizeRowParams box_params_;
  bool box_ = false;
  bool resample_ = false;
  // The factors this table's kernel pass filters for (kinds 2 to 5).
  bool reduces_ = false;
  double reduction_ = 1.0;
  double overall_ = 1.0;
};

class TPerspectiveTable final : public TResizeTable {
 public:
  TPerspectiveTable(bool shorterFirst, double ratio) : shorterFirst_(shorterFirst), q_(ratio) {}

  bool IsLinear() const override { return false; }
  double MapPosition(double t) const override;
  double MaxScale() const override { return q_; }
  void SetSizes(int32_t countIn, int32_t countOut) override;

 private:
  bool shorterFirst_;
  double q_;
};

std::unique_ptr<TResizeTable> MakeResizeTable(int32_t srcStart, int32_t srcEnd, int32_t dstStart,
                                              int32_t dstEnd, double x0, double x1, double y0,
                                              double y1, int32_t kind);
// A perspective table unless the edge lengths are within 3 percent of each other.
std::unique_ptr<TResizeTable> MakeEdgeResizeTable(double e0, double e1, int32_t srcStart,
                                                  int32_t srcEnd, int32_t dstStart, int32_t dstEnd,
                                                  double x0, double x1, double y0, double y1,
                                                  int32_t kind);

// --- Perspective between two edge lengths

struct PerspectiveRatioResult {
  bool shorterFirst;
  double ratio;  // longer over shorter, 1 to 7
};
PerspectiveRatioResult PerspectiveRatio(double e0, double e1);
double PerspectiveMap(double x, double x0, double x1, double y0, double y1, double e0, double e1);
double PerspectiveUnmap(double x, double y0, double y1, double x0, double x1, double e0, double e1);
double PerspectiveHorizon(double y0, double y1, double e0, double e1);

// Whether a shrinks below two thirds of b along either axis (sizes vertical, horizontal).
struct AxisSizes {
  double v;
  double h;
};
bool ShrinksBelowTwoThirds(const AxisSizes& a, const AxisSizes& b);

}  // namespace gvf
