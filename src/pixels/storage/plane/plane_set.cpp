/*
 * Holds an image's planes by slot, where a null handle means that the channel is absent. The first
 * plane present speaks for the whole set: the bounds, and the size of planes made later, come from
 * it.
 */
#include "pixels/storage/plane/plane_set.h"

#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {

const PixelPlaneRef& StaticEmptyPlaneHandle() {
  // Built on the first call and kept for the process, so the returned reference stays valid.
  static const PixelPlaneRef empty;
  return empty;
}

ChannelBitSet PlaneSet::GetMask() const {
  ChannelBitSet mask;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (slots_[slot]) mask.Add(slot);
  }
  return mask;
}

void PlaneSet::ReleaseAll() {
  for (PixelPlaneRef& plane : slots_) plane.Release();
}

void PlaneSet::ReleaseNotIn(ChannelBitSet keep) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (!keep.Contains(slot)) slots_[slot].Release();
  }
}

void PlaneSet::MergeFrom(const PlaneSet& other) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (other.slots_[slot]) slots_[slot] = other.slots_[slot];
  }
}

void PlaneSet::Swap(PlaneSet& other) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    // Not symmetric: if this set holds slots 0 and 1 and the other 1 and 2, slot 0 stays, slot 1
    // is exchanged, and slot 2 moves here.
    if (other.slots_[slot]) std::swap(slots_[slot], other.slots_[slot]);
  }
}

const PixelPlaneRef& PlaneSet::FirstSlot(int32_t& slot) const {
  for (slot = 0; slot < kSlotCount; ++slot) {
    if (slots_[slot]) return slots_[slot];
  }
  slot = -1;
  return StaticEmptyPlaneHandle();
}

VRect PlaneSet::GetBounds() const {
  const PixelPlaneRef& first = FirstPlane();
  return first ? first->GetBounds() : VRect();
}

void PlaneSet::SetFilled(int32_t slot, uint8_t value) {
  const PixelPlaneRef& first = FirstPlane();
  Require(static_cast<bool>(first));
  // `slot` may be the first plane's own: the new plane is made before the old one is let go.
  slots_.at(slot) = MakeFilledPlaneLike(value, *first);
}

void PlaneSet::SetFilledOrMake(int32_t slot, uint8_t value, const VRect& rect) {
  if (FirstPlane()) return SetFilled(slot, value);
  slots_.at(slot) = MakeFilledPlane(value, rect);
}

void PlaneSet::AllocateBlank(ChannelBitSet slots, const PlaneSet& model) {
  // The bounds are taken first: `model` may be this set.
  const PixelPlaneRef& first = model.FirstPlane();
  // Checked before anything is released, so a failure leaves the set unchanged.
  Require(slots.IsEmpty() || first);
  const VRect bounds = first ? first->GetBounds() : VRect();
  ReleaseAll();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (slots.Contains(slot)) slots_[slot] = MakeBlankPlane(bounds);
  }
}

}  // namespace gvf
