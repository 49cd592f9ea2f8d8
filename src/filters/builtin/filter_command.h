// The work of one apply of a filter to one layer: choosing the mode and the channels, preparing
// source planes for the pixels outside the opaque area, filtering independent destination planes
// channel by channel, and taking the matte out of the colours again.
//
// Its user drives it in this order: Begin, PrepareSource, PrepareDestination,
// SelectCompensationPlane, Apply; then it takes the destination planes.

#pragma once

#include <array>
#include <cstdint>

#include "filters/builtin/filter_description.h"
#include "filters/builtin/filter_record.h"
#include "pixels/storage/plane/plane_set.h"

namespace gvf {

class TFilterCommand {
 public:
  // Chooses the mode and the channels. A mode that the description does not accept cancels
  // silently; a transparency without a visible pixel fails with the empty-selection message.
  TFilterCommand(const FilterRecord& record, const TFilter& filter);
  virtual ~TFilterCommand() = default;
  TFilterCommand(const TFilterCommand&) = delete;
  TFilterCommand& operator=(const TFilterCommand&) = delete;

  virtual void Begin() {}
  // The destination's transparency when it is filtered, else the record's.
  virtual const PixelPlaneRef& SelectCompensationPlane();
  // `out` receives the planes of `in`, those of the colours prepared as the mode asks in fresh
  // planes: `in` keeps its pixels.
  virtual void PrepareSource(PlaneSet& out, const PlaneSet& in);
  // An independent copy of every channel this command filters.
  virtual void PrepareDestination(PlaneSet& out, const PlaneSet& in);
  // Takes the matte out of the colour channels of `destination` over `area`.
  virtual void Apply(PlaneSet& destination, const PlaneSet& source, const VRect& area,
                     int16_t level);
  // The source pixels that the result over `area` depends on.
  virtual void GetSourceRect(VRect& out, int16_t& outLevel, const VRect& area, int16_t level) = 0;

  FilterMode GetRequestedMode() const { return requestedMode_; }
  FilterMode GetMode() const { return mode_; }
  uint8_t GetPreFill() const { return preFill_; }
  uint8_t GetPost() const { return post_; }
  ChannelBitSet GetChannels() const { return channels_; }
  const FilterRecord& Record() const { return record_; }
  const TFilter& Filter() const { return *filter_; }
  PlaneSet& SourcePlanes() { return sourcePlanes_; }
  PlaneSet& DestinationPlanes() { return destinationPlanes_; }

 protected:
  // The matte kind of a colour channel: on a Lab image a and b always take grey.
  int32_t MatteFor(int32_t channel, int32_t matte) const;
  const PixelPlaneRef& Transparency() const { return transparency_; }

 private:
  void MatteSource(PlaneSet& out, const PlaneSet& in, ChannelBitSet working);
  void BleedSource(PlaneSet& out, const PlaneSet& in, ChannelBitSet working);

  const TFilter* filter_;
  FilterMode requestedMode_ = FilterMode::kNone;
  FilterMode mode_ = FilterMode::kNone;
  uint8_t preFill_ = 0;
  uint8_t post_ = 0;
  std::array<uint8_t, PlaneSet::kSlotCount> fillValues_{};  // Zero for every built-in filter.
  PixelPlaneRef transparency_;
  PixelPlaneRef compensationPlane_;
  ChannelBitSet channels_;
  FilterRecord record_;
  PlaneSet sourcePlanes_;
  PlaneSet destinationPlanes_;
};

// The command of a built-in filter, which filters one plane at a time.
class TBuiltInFilterCommand : public TFilterCommand {
 public:
  TBuiltInFilterCommand(const FilterRecord& record, const TFilter& filter)
      : TFilterCommand(record, filter), labColorFlag_(filter.GetLabColorFlag()) {}

  // Limited to the selection's bounds, and the colours further to the visible pixels; the rest of
  // the area keeps its original pixels. Ends with the compensation.
  void Apply(PlaneSet& destination, const PlaneSet& source, const VRect& area,
             int16_t level) override;
  // The area grown by the margin of the level.
  void GetSourceRect(VRect& out, int16_t& outLevel, const VRect& area, int16_t level) override;

  // Told before changed parameters are stored.
  virtual void ParametersChanged() {}

 protected:
  // Filters `area` of `source` into `destination`, weighted by `selection` when it is a plane.
  virtual void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& area, int16_t level, const PixelPlaneRef& selection,
                           int16_t channel) = 0;
  // The neighbourhood of a pixel at the level, top and left negative.
  virtual void GetMargin(VRect& out, int16_t level) = 0;

  bool GetLabColorFlag() const { return labColorFlag_; }
  // The part of `area` that the selection (a plane at level 0, or none) reaches at the level: the
  // bounds of its pixels above 0, which are often far smaller than the plane.
  static VRect SelectedPartOf(const VRect& area, int16_t level, const PixelPlaneRef& selection);

 private:
  void KeepOriginalOutside(PlaneSet& destination, const PlaneSet& source, const VRect& area,
                           const VRect& work) const;
  void FilterChannel(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                     const VRect& area, int16_t level, const PixelPlaneRef& selection,
                     int32_t channel, int32_t& done, int32_t total);

  VRect cachedMargin_;
  int16_t cachedLevel_ = -1;
  bool labColorFlag_;
};

// The commands that filter with fixed kernels, and those that size their own.
class TDumbBuiltInFilterCommand : public TBuiltInFilterCommand {
 public:
  using TBuiltInFilterCommand::TBuiltInFilterCommand;
};
class TSmartBuiltInFilterCommand : public TBuiltInFilterCommand {
 public:
  using TBuiltInFilterCommand::TBuiltInFilterCommand;
};

}  // namespace gvf
