// The filters that run one fixed kernel over a small square: Blur, Blur More, Sharpen, Sharpen
// More and Facet, and the mapped ones that also hand the kernel a table of 256 bytes: Find Edges,
// Despeckle and Sharpen Edges.

#pragma once

#include <array>
#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "pixels/neighborhood/filter_kinds.h"

namespace gvf {

using LookupTable8 = std::array<uint8_t, 256>;

class TSimpleBuiltInFilter : public TBuiltInFilter {
 public:
  TSimpleBuiltInFilter(const UnicodeString& category, const UnicodeString& name, int32_t kernelKind,
                       ActionKey key, int32_t radius, int32_t modeFlags);

  // No parameters.
  void PutDefaults(TActionDescriptor& /*descriptor*/) const override {}
  int32_t GetKernelKind() const { return kernelKind_; }
  int32_t GetRadius() const { return radius_; }

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;

 private:
  int32_t kernelKind_;
  int32_t radius_;
};

// A simple filter whose kernel reads a map of the edge strength.
class TMappedBuiltInFilter : public TSimpleBuiltInFilter {
 public:
  using TSimpleBuiltInFilter::TSimpleBuiltInFilter;

  virtual void BuildMap(LookupTable8& map) const = 0;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// The edge strength turned upside down, so that edges come out dark on white.
class TFindEdgesFilter : public TMappedBuiltInFilter {
 public:
  TFindEdgesFilter();
  void BuildMap(LookupTable8& map) const override;
};

// Blurs only where the edge strength is low: 0 up to 64, then rising to 255.
class TDespeckleFilter : public TMappedBuiltInFilter {
 public:
  TDespeckleFilter();
  void BuildMap(LookupTable8& map) const override;
};

// Sharpens only at edges: the Despeckle map turned upside down.
class TSharpenEdgesFilter : public TMappedBuiltInFilter {
 public:
  TSharpenEdgesFilter();
  void BuildMap(LookupTable8& map) const override;
};

class TSimpleBuiltInFilterCommand : public TDumbBuiltInFilterCommand {
 public:
  TSimpleBuiltInFilterCommand(const FilterRecord& record, const TSimpleBuiltInFilter& filter);

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  // The same at every level.
  void GetMargin(VRect& out, int16_t level) override;

  int32_t GetKernelKind() const { return kernelKind_; }

 private:
  int32_t kernelKind_;
  CRect margin_;
};

class TMappedBuiltInFilterCommand : public TSimpleBuiltInFilterCommand {
 public:
  TMappedBuiltInFilterCommand(const FilterRecord& record, const TMappedBuiltInFilter& filter,
                              const LookupTable8& map);

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;

 private:
  LookupTable8 map_;
};

}  // namespace gvf
