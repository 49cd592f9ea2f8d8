#pragma once

#include <span>
#include <vector>

#include "format/resources/channel_records.h"
#include "host/sdk/image_attributes.h"
#include "plugin/facade/gvf_format.h"

namespace gvf {

// The planes that the host is offered: the colours, the transparency if there is one, and then the
// document's other extra channels.
class PlaneLayout {
 public:
  // `records` describe the extra channels, and may leave out the transparency.
  PlaneLayout(const TXQ::GVFFormat& format, std::span<const ChannelDisplayRecord> records);

  int32_t GetPlaneCount() const;
  int32_t GetColorPlanes() const { return colorPlanes_; }
  bool HasTransparency() const { return computed_ || storedTransparency_; }
  // The colours and the transparency.
  int32_t GetCompositePlanes() const { return colorPlanes_ + (HasTransparency() ? 1 : 0); }

  // What the plane after the colours is, unless the file says that it is a spot channel.
  ExtraPlaneKind GetFirstExtraKind() const { return firstExtraKind_; }
  bool IsSpot(int32_t plane) const;
  // The file's channel for a plane after the composite planes.
  int32_t StoredChannelOf(int32_t plane) const { return plane - AddedPlanes(); }

 private:
  // A computed composite has a transparency even when the file has none.
  int32_t AddedPlanes() const { return computed_ && !storedTransparency_ ? 1 : 0; }

  int32_t colorPlanes_;
  int32_t extraChannels_;
  bool computed_;
  bool storedTransparency_;
  bool colorsOnly_ = false;
  ExtraPlaneKind firstExtraKind_ = ExtraPlaneKind::kAlpha;
  std::vector<ExtraPlaneKind> kinds_;  // From the first plane after the colours; may end early.
};

}  // namespace gvf
