#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/kernels/fx_plane.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::fx {

// What a plane without gaps between its rows takes, rounded up so that a 16-bit one can follow.
constexpr int64_t PlaneBytes(const GRect& bounds, int16_t depth) {
  return (bounds.Area() * (depth / 8) + 1) / 2 * 2;
}

// Scratch memory for the planes of one piece. They may overlap, when one is dead before the other
// is written.
class StWorkBlock {
 public:
  explicit StWorkBlock(int64_t bytes) : buffer_(static_cast<size_t>(bytes)) {}

  // A plane that would reach beyond the block is a logic error.
  FXPlane PlaneAt(int64_t offset, const GRect& bounds, int16_t depth) const;

 private:
  StScratchBuffer buffer_;
};

// A plane over scratch memory of its own. Empty bounds take none.
class StWorkPlane : private StWorkBlock, public FXPlane {
 public:
  StWorkPlane(const GRect& bounds, int16_t depth)
      : StWorkBlock(PlaneBytes(bounds, depth)), FXPlane(PlaneAt(0, bounds, depth)) {}
};

// The memory of a mask, all of which the caller is to write.
FXPlane PlaneOverMask(MaskPlane& mask);

// Fills `destination` from the part of `source` under its bounds. Both have the same depth.
void CopyWorkPlane(const FXPlane& source, const FXPlane& destination);

void InvertPlane8(const FXPlane& plane);

}  // namespace gvf::fx
