// The filters of the Gaussian blur engine: Gaussian Blur, High Pass and Unsharp Mask. Their radius
// is in pixels and fractional.

#pragma once

#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "filters/builtin/filter_parameters.h"
#include "foundation/math/fixed.h"

namespace gvf {

class TGaussianBlurFilter : public TBuiltInFilter {
 public:
  TGaussianBlurFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// What is left of the image once its Gaussian blur is taken away, on grey.
class THighPassFilter : public TBuiltInFilter {
 public:
  THighPassFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

class TUnsharpMaskFilter : public TBuiltInFilter {
 public:
  TUnsharpMaskFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// The radius of the blur engine, in pixels, and the largest amount (a percent) and threshold (a
// level) of the unsharp mask; the commands bring what they read into these ranges.
inline constexpr double kMinBlurRadius = 0.1;
inline constexpr double kMaxBlurRadius = 250.0;
inline constexpr double kMaxUnsharpAmount = 1500.0;
inline constexpr int32_t kMaxUnsharpThreshold = 255;

// A command whose radius is a fraction of pixels, 0.1 to 250.
class TFixedRadiusFilterCommand : public TSmartBuiltInFilterCommand {
 public:
  TFixedRadiusFilterCommand(const FilterRecord& record, const TFilter& filter,
                            const TActionDescriptor& parameters);

  float GetRadius() const { return radius_; }

 protected:
  // 16.16 at the level.
  Fixed RadiusAt(int16_t level) const;
  void GetMargin(VRect& out, int16_t level) override;
  virtual int32_t MarginForRadius(Fixed radius) const;

 private:
  float radius_ = 0;
  ActionKey unit_;
};

class TGaussianBlurCommand : public TFixedRadiusFilterCommand {
 public:
  using TFixedRadiusFilterCommand::TFixedRadiusFilterCommand;

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
};

class THighPassCommand : public TFixedRadiusFilterCommand {
 public:
  using TFixedRadiusFilterCommand::TFixedRadiusFilterCommand;

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
};

class TUnsharpMaskCommand : public TSmartBuiltInFilterCommand {
 public:
  TUnsharpMaskCommand(const FilterRecord& record, const TFilter& filter,
                      const TActionDescriptor& parameters);

  float GetRadius() const { return radius_; }
  float GetAmount() const { return amount_; }
  int16_t GetThreshold() const { return threshold_; }

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  Fixed RadiusAt(int16_t level) const;

  float radius_ = 0;
  ActionKey radiusUnit_;
  float amount_ = 0;  // A whole percent.
  ActionKey amountUnit_;
  int16_t threshold_ = 0;
};

}  // namespace gvf
