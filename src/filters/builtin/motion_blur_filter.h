// Motion Blur: every pixel becomes the mean of a line of pixels through it, at an angle and of a
// length. Lines along an axis are one box pass; a slanted line is made straight by shearing the
// plane, blurred along the sheared rows (or columns) and sheared back.

#pragma once

#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

// The ranges that the command brings "angle" (degrees, either way) and "distance" (pixels) into:
// the displacement is a 16-bit number of pixels.
inline constexpr int32_t kMotionBlurAngleLimit = 90;
inline constexpr double kMaxMotionBlurDistance = 32767.0;

class TMotionBlurCommand : public TSmartBuiltInFilterCommand {
 public:
  // Reads "angle" (-90..90 degrees) and "distance" (0..32767).
  TMotionBlurCommand(const FilterRecord& record, const TFilter& filter,
                     const TActionDescriptor& parameters);

  void SetMotion(int16_t angle, double distance, ActionKey unit);
  int16_t GetAngle() const { return angle_; }
  double GetDistance() const { return distance_; }
  // From one end of the line to the other at the level, rows growing downwards, so that a
  // positive angle points up. Halves round up, so negative components round unevenly.
  VPoint GetDisplacement(int16_t level) const;

  // The line may reach far: the whole source.
  void GetSourceRect(VRect& out, int16_t& outLevel, const VRect& area, int16_t level) override;

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  void BlurSlanted(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   VPoint displacement, bool rowsLead) const;

  int16_t angle_ = 0;
  double distance_ = 0.0;
  ActionKey distanceUnit_;
};

class TMotionBlurFilter : public TBuiltInFilter {
 public:
  TMotionBlurFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

}  // namespace gvf
