// The filters that work over a square of a chosen size: Median, Maximum and Minimum, Mosaic, and
// Trace Contour with its level.

#pragma once

#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

// The whole pixels of the square of Median, Maximum and Minimum, and of Mosaic's cell, and Trace
// Contour's level: the commands bring what they read into these ranges.
inline constexpr int32_t kMinSquareRadius = 1;
inline constexpr int32_t kMaxSquareRadius = 100;
inline constexpr int32_t kMinCellSize = 2;
inline constexpr int32_t kMaxCellSize = 200;
inline constexpr int32_t kMaxContourLevel = 255;
// Trace Contour's edges: "upper", and any other word, which "lower" stands for.
inline const ActionKey kUpperEdgeKey("upper");
inline const ActionKey kLowerEdgeKey("lower");

class TMedianFilter : public TBuiltInFilter {
 public:
  TMedianFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// Spreads the lightest (maximum) or darkest sample over the square.
class TMinOrMaxFilter : public TBuiltInFilter {
 public:
  explicit TMinOrMaxFilter(bool isMaximum);
  void PutDefaults(TActionDescriptor& descriptor) const override;
  bool IsMaximum() const { return isMaximum_; }

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;

 private:
  bool isMaximum_;
};

class TMosaicFilter : public TBuiltInFilter {
 public:
  TMosaicFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

class TTraceContourFilter : public TBuiltInFilter {
 public:
  TTraceContourFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// A command whose square has a radius in whole pixels, kept with the unit it was given in.
class TIntegerRadiusFilterCommand : public TSmartBuiltInFilterCommand {
 public:
  TIntegerRadiusFilterCommand(const FilterRecord& record, const TFilter& filter,
                              const TActionDescriptor& parameters, int32_t lo, int32_t hi);

  int32_t GetRadius() const { return radius_; }

 protected:
  // The radius at the level; at least 1 below full resolution.
  int32_t RadiusAt(int16_t level) const;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  int32_t radius_ = 0;
  ActionKey unit_;
};

class TMedianFilterCommand : public TIntegerRadiusFilterCommand {
 public:
  TMedianFilterCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
};

class TMinOrMaxFilterCommand : public TIntegerRadiusFilterCommand {
 public:
  TMinOrMaxFilterCommand(const FilterRecord& record, const TMinOrMaxFilter& filter,
                         const TActionDescriptor& parameters);

 protected:
  // The transparency takes the opposite operation, so that a lighter colour grows with its
  // opacity rather than against it.
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;

 private:
  bool isMaximum_;
};

// Cells are aligned to the corner of the filter area, whatever band is being computed.
class TMosaicFilterCommand : public TIntegerRadiusFilterCommand {
 public:
  TMosaicFilterCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
};

class TTraceContourCommand : public TSmartBuiltInFilterCommand {
 public:
  TTraceContourCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

  int16_t GetLevel() const { return level_; }
  bool IsUpperEdge() const { return upperEdge_; }

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  int16_t level_ = 0;
  bool upperEdge_ = false;
};

}  // namespace gvf
