#include "plugin/read_format/plane_layout.h"

#include <algorithm>

namespace gvf {

PlaneLayout::PlaneLayout(const TXQ::GVFFormat& format,
                         std::span<const ChannelDisplayRecord> records)
    : colorPlanes_(format.GetColorChannelCount()),
      extraChannels_(format.GetExtraChannelCount()),
      computed_(format.IsCompositeComputed()),
      storedTransparency_(format.MergedHasTransparency()) {
  using enum ExtraPlaneKind;
  const ImageMode mode = format.GetHostMode();
  if (computed_) {
    firstExtraKind_ = kComputedTransparency;
  } else if (storedTransparency_ && mode != ImageMode::kGray) {
    // Gray is delivered free of its matte, so to the host its transparency is a plain alpha.
    firstExtraKind_ = kMergedTransparency;
  }

  if (std::ssize(records) != extraChannels_ + AddedPlanes()) kinds_.push_back(firstExtraKind_);
  for (const ChannelDisplayRecord& record : records)
    kinds_.push_back(record.IsSpot() ? kSpot : kAlpha);
  // The host cannot print spot planes on top of duotone inks.
  colorsOnly_ = mode == ImageMode::kDuotone && std::ranges::count(kinds_, kSpot) > 0;
}

int32_t PlaneLayout::GetPlaneCount() const {
  return colorsOnly_ ? colorPlanes_ : colorPlanes_ + extraChannels_ + AddedPlanes();
}

bool PlaneLayout::IsSpot(int32_t plane) const {
  const int32_t index = plane - colorPlanes_;
  return index >= 0 && index < std::ssize(kinds_) && kinds_[index] == ExtraPlaneKind::kSpot;
}

}  // namespace gvf
