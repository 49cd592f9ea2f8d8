// Points as descriptors with one item for each axis.
#pragma once

#include "foundation/geometry/double_point.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

inline constexpr char kHorizontalKey[] = "_Hrzn";
inline constexpr char kVerticalKey[] = "_Vrtc";

inline TActionDescriptor DescriptorOfDoublePoint(DoublePoint point) {
  TActionDescriptor descriptor;
  descriptor.PutDouble(kHorizontalKey, point.h);
  descriptor.PutDouble(kVerticalKey, point.v);
  return descriptor;
}

// A missing coordinate is 0.
inline DoublePoint DoublePointOfDescriptor(const TActionDescriptor& descriptor) {
  const auto coordinate = [&](ActionKey key) {
    return descriptor.HasKey(key) ? descriptor.GetDouble(key) : 0.0;
  };
  return {coordinate(kVerticalKey), coordinate(kHorizontalKey)};
}

}  // namespace gvf
