// Emboss: the image as a relief lit from an angle, on grey. The kernel holds a positive and a
// negative one-pixel tent, `height` apart along the angle.

#pragma once

#include <cstdint>

#include "filters/builtin/convolution_filters.h"

namespace gvf {

// The ranges that the command brings "angle" (degrees), "height" and "amount" into; each starts at
// 1 but the angle, which lies in -180..180.
inline constexpr int32_t kEmbossAngleLimit = 180;
inline constexpr int32_t kMaxEmbossHeight = 100;
inline constexpr int32_t kMaxEmbossAmount = 500;

class TEmbossFilter : public TBuiltInFilter {
 public:
  TEmbossFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

class TEmbossFilterCommand : public TConvolutionFilterCommand {
 public:
  // Reads "angle" (-180..180 degrees), "height" (1..100) and "amount" (1..500).
  TEmbossFilterCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

  // Builds the kernel; nothing when all three are as they were.
  void SetEmboss(int16_t angle, int16_t height, int16_t amount);

  int16_t GetAngle() const { return angle_; }
  int16_t GetHeight() const { return height_; }
  int16_t GetAmount() const { return amount_; }

 private:
  int16_t angle_ = 0;
  int16_t height_ = 0;
  int16_t amount_ = 0;
};

}  // namespace gvf
