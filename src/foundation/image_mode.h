#pragma once

#include <cstdint>

namespace gvf {

// What the channels of a document mean. The numbers are those that files store.
enum class ImageMode : int32_t {
  kBitmap = 0,
  kGray = 1,
  kIndexed = 2,
  kRGB = 3,
  kCMYK = 4,
  kMultichannel = 7,
  kDuotone = 8,
  kLab = 9,
};

// What the components of a single colour mean. The numbers are those that files store.
enum class ColorRecordSpace : int32_t {
  kRGB = 0,
  kHSB = 1,
  kCMYK = 2,
  kLab = 7,
  kGray = 8,
};

}  // namespace gvf
