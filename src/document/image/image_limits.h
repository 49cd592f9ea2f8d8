#pragma once

#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect.h"

namespace gvf {

// The most pixels that an image, a layer or a mask has on a side.
inline constexpr int32_t kMaxImageSide = 30000;
// The farthest from the origin that an edge of a layer, a mask or a channel is moved, so that sums
// of two positions still fit 32 bits.
inline constexpr int32_t kFarthestPosition = 1 << 29;

inline constexpr const char* kImageTooLargeKey =
    "$$$/Err/ImageTooLarge=The result would make the image too big.";

[[noreturn]] inline void ThrowImageTooLarge() { ThrowOperationFailed(kImageTooLargeKey); }

// The most layers that a layered file holds: it counts them in 16 bits, with a sign.
inline constexpr int32_t kMaxFileLayers = 32767;

// Throws what an edit that would give a document more layers than a file holds throws, before it
// adds any.
[[noreturn]] inline void ThrowTooManyLayers() {
  ThrowOperationFailedKey(Quellmark::StringKey(
      "$$$/Err/Teluvar/CImage/TooManyLayers=The document would hold more than ^0 layers, the most "
      "that a layered file holds.",
      kMaxFileLayers));
}

// Answers `bounds`, or throws when they hold pixels and exceed the limit.
inline GRect CheckedImageBounds(const GRect& bounds) {
  const bool isTooLarge = bounds.Width() > kMaxImageSide || bounds.Height() > kMaxImageSide;
  if (isTooLarge && !bounds.IsEmpty()) ThrowImageTooLarge();
  return bounds;
}

}  // namespace gvf
