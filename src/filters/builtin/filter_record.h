// What one apply of a filter works on: the area, the layer's planes by channel number, the
// channels to filter, the selection and the colours that the filters use.

#pragma once

#include <cstdint>

#include "color/values/shared_color.h"
#include "foundation/bytes/channel_bit_set.h"
#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/plane_set.h"
#include "pixels/storage/tile/color_space.h"

namespace gvf {

class TiledChannel;

// Channel numbers: the colour channels from 0, then extra channels up to kMaskChannel, and the
// transparency last.
inline constexpr int32_t kMaskChannel = 56;
inline constexpr int32_t kTransparencyChannel = 57;

// Pixels per inch, in 16.16 fixed point, that a record carries unless the caller knows better.
inline constexpr int32_t kDefaultFilterResolution = 72 * 65536;

struct FilterRecord {
  VRect area;
  VRect referenceArea;     // Read only by the unit converter of the kernels.
  int32_t resolution = 0;  // 16.16 pixels per inch.
  VPoint origin;           // Of the unit converter.
  uint8_t qualityFlag = 0;
  uint8_t editTransparency = 0;
  const Teluvar::ColorSpace* colorSpace = nullptr;
  int32_t extraChannelWord = 0;
  SharedColor backgroundColor{nullptr};
  SharedColor foregroundColor{nullptr};
  ChannelBitSet targets;
  // All of these must be targets for the transparency to take part.
  ChannelBitSet baseChannels;
  TiledChannel* selection = nullptr;
  PlaneSet planes;

  int32_t ColorChannelCount() const { return colorSpace ? colorSpace->GetChannelCount() : 0; }
  ImageMode GetImageMode() const {
    return colorSpace ? colorSpace->GetImageMode() : ImageMode::kRGB;
  }
  bool HasTransparency() const { return static_cast<bool>(planes[kTransparencyChannel]); }
  bool HasSelection() const { return selection != nullptr; }
};

}  // namespace gvf
