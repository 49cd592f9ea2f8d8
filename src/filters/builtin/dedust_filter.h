// Dust & Scratches: every channel becomes its median, and each pixel whose median changes no
// channel by more than the threshold is put back, so that only specks and scratches, which stand
// out from their surroundings, are smoothed away.

#pragma once

#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"

namespace gvf {

// The ranges that the command brings "radius" and "threshold" into.
inline constexpr int32_t kMinDeDustRadius = 1;
inline constexpr int32_t kMaxDeDustRadius = 100;
inline constexpr int32_t kMaxDeDustThreshold = 255;

class TDeDustFilter : public TBuiltInFilter {
 public:
  TDeDustFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

class TDeDustCommand : public TSmartBuiltInFilterCommand {
 public:
  TDeDustCommand(const FilterRecord& record, const TFilter& filter,
                 const TActionDescriptor& parameters);

  // The median of every target, then the restoring of the pixels that it hardly changed.
  void Apply(PlaneSet& destination, const PlaneSet& source, const VRect& area,
             int16_t level) override;

  int32_t GetRadius() const { return radius_; }
  uint16_t GetThreshold() const { return threshold_; }

 protected:
  // The median over the whole area: the selection weighs in when pixels are put back.
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  int32_t RadiusAt(int16_t level) const;
  void RestoreUnchanged(PlaneSet& destination, const PlaneSet& source, const VRect& rect,
                        const PixelPlaneRef& selection) const;

  int32_t radius_ = 0;
  uint16_t threshold_ = 0;
};

}  // namespace gvf
