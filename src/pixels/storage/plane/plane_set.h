#pragma once

#include <array>
#include <cstdint>

#include "foundation/bytes/channel_bit_set.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// The process-wide null plane handle, which answers for a plane that does not exist.
const PixelPlaneRef& StaticEmptyPlaneHandle();

// The planes of one image by channel number. Each present slot holds one reference.
class PlaneSet {
 public:
  static constexpr int32_t kSlotCount = kPlaneSlotCount;

  PlaneSet() = default;
  PlaneSet(const PlaneSet&) = default;
  PlaneSet& operator=(const PlaneSet&) = default;

  const PixelPlaneRef& operator[](int32_t slot) const { return slots_.at(slot); }

  // Bit i for a plane in slot i.
  ChannelBitSet GetMask() const;

  void SetSlot(int32_t slot, const PixelPlaneRef& plane) { slots_.at(slot) = plane; }
  void ReleaseSlot(int32_t slot) { slots_.at(slot).Release(); }
  void ReleaseAll();
  void ReleaseNotIn(ChannelBitSet keep);

  // Takes the other's plane in every slot that the other holds.
  void MergeFrom(const PlaneSet& other);
  // Exchanges the planes of every slot that the other holds, whether or not this one does.
  void Swap(PlaneSet& other);

  // The first present plane and its slot; StaticEmptyPlaneHandle and -1 when there is none.
  const PixelPlaneRef& FirstSlot(int32_t& slot) const;
  const PixelPlaneRef& FirstPlane() const {
    int32_t slot;
    return FirstSlot(slot);
  }
  // Those of the first present plane; all zero when there is none.
  VRect GetBounds() const;

  // Slot `slot` becomes a filled plane over the bounds of the first present one, which must exist
  // (AssertionFailedException).
  void SetFilled(int32_t slot, uint8_t value);
  // As SetFilled, or over `rect` when the set is empty.
  void SetFilledOrMake(int32_t slot, uint8_t value, const VRect& rect);
  // Releases every slot, then makes blank planes in the slots of `slots` over the bounds of the
  // first plane of `model`, which must have one when `slots` is not empty.
  void AllocateBlank(ChannelBitSet slots, const PlaneSet& model);

 private:
  std::array<PixelPlaneRef, kSlotCount> slots_;
};

// A walk over the bands of the set's first plane, or of the whole rectangle when it has none.
inline TileAreaWalker PlaneTileWalker(const PlaneSet& set, const VRect& rect,
                                      bool progress = true) {
  return PlaneTileWalker(set.FirstPlane(), rect, progress);
}

}  // namespace gvf
