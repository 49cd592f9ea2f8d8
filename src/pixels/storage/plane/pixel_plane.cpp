/*
 * Implements planes as rectangles over tiled channels, the counted handles that own them, and the
 * factories that make them. Planes speak in vertical-first rectangles and channels in
 * horizontal-first ones, so axes are swapped wherever one reaches the other. The factories differ
 * in whether the new plane keeps its own channel or points at another's, which decides what must
 * outlive it.
 */
#include "pixels/storage/plane/pixel_plane.h"

#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
VRect PixelPlane::BandRectAt(int32_t v, int32_t h) const {
  const VRect bounds = GetBounds();
  const int32_t top = RoundDownToGrid(v, bounds.top, bandHeight_);
  const int32_t left = RoundDownToGrid(h, bounds.left, bandWidth_);
  // The far edges are summed in 64 bits, so a band that starts near the top of the int32_t range
  // does not overflow before it is clipped.
  return VRect::FromEdges(left, top, int64_t{left} + bandWidth_, int64_t{top} + bandHeight_) &
         bounds;
}

VRect PixelPlane::ExpandToBands(const VRect& rect) const {
  const VRect clipped = rect & GetBounds();
  if (clipped.IsEmpty()) return clipped;
  // Bottom and right are exclusive, hence the -1: with the origin at 0, a rectangle ending at 384
  // stays in the first band instead of pulling in the second.
  return BandRectAt(clipped.top, clipped.left) | BandRectAt(clipped.bottom - 1, clipped.right - 1);
}

TiledChannel PixelPlane::GetChannel() const {
  const GRect bounds = SwapRectAxes(GetBounds());
  if (channel_->GetBounds() == bounds) return *channel_;
  // The window starts as zeros, so any part of the bounds that the channel does not cover reads as
  // 0.
  TiledChannel window(bounds, 0);
  window.CopyRect(*channel_, bounds, bounds);
  return window;
}

void PixelPlane::FillWithLevel(uint16_t level) { FillRect(GetBounds(), Level16ToByte(level)); }

void PixelPlane::FillWithByte(uint8_t value) { FillWithLevel(Level16FromByte(value)); }

void PixelPlane::CopyRectFrom(const PixelPlane& other, const VRect& rect) {
  const GRect area = SwapRectAxes(rect);
  // The plane's bounds are not consulted, so on a view this can reach pixels outside its window.
  channel_->CopyRect(*other.channel_, area, area);
}

void PixelPlane::CopyRectFromPlane(const PixelPlane& other, const VRect& rect) {
  const VRect clipped = rect & GetBounds() & other.GetBounds();
  if (!clipped.IsEmpty()) CopyRectFrom(other, clipped);
}

void PixelPlane::CopyResolvedFrom(const PixelPlaneRef& source, VPoint offset, const VRect& rect) {
  // `source` is dereferenced unchecked and must hold a plane.
  const PixelPlaneRef resolved = MakeIndependentPlane(*source, offset);
  CopyRectFromPlane(*resolved, rect);
}

PixelPlaneRef& PixelPlaneRef::operator=(const PixelPlaneRef& other) {
  if (plane_ != other.plane_) {
    // The new reference is taken before the old one is dropped, which happens when `taken` is
    // destroyed.
    PixelPlaneRef taken(other);
    std::swap(plane_, taken.plane_);
  }
  return *this;
}

PixelPlaneRef& PixelPlaneRef::operator=(PixelPlaneRef&& other) noexcept {
  if (this != &other) {
    // If both handles share a plane, its count falls from 2 to 1 here and the plane survives for
    // the next line to take over.
    Release();
    plane_ = std::exchange(other.plane_, nullptr);
  }
  return *this;
}

void PixelPlaneRef::Release() noexcept {
  PixelPlane* plane = std::exchange(plane_, nullptr);
  // The count is a plain integer, so handles on one plane must not be copied or released on
  // several threads at once.
  if (plane && --plane->references_ < 1) delete plane;
}

PixelPlaneRef MakePlaneFromChannel(const TiledChannel& channel) {
  return PixelPlaneRef(
      new PixelPlane(PlaneKind::kChannel, 0, channel, SwapRectAxes(channel.GetBounds())));
}

PixelPlaneRef MakePlaneOverChannel(TiledChannel& channel) {
  // Passing the address selects the constructor that keeps the pointer; passing the channel itself
  // would copy it.
  return PixelPlaneRef(
      new PixelPlane(PlaneKind::kChannel, 0, &channel, SwapRectAxes(channel.GetBounds())));
}

PixelPlaneRef MakeBlankPlane(const VRect& rect) {
  return PixelPlaneRef(
      new PixelPlane(PlaneKind::kChannel, 0, TiledChannel(SwapRectAxes(rect), 0), rect));
}

PixelPlaneRef MakeBlankPlaneLike(const PixelPlane& plane) {
  return MakeBlankPlane(plane.GetBounds());
}

PixelPlaneRef MakeFilledPlane(uint8_t value, const VRect& rect) {
  return PixelPlaneRef(new PixelPlane(PlaneKind::kFilled, Level16FromByte(value),
                                      TiledChannel(SwapRectAxes(rect), value), rect));
}

PixelPlaneRef MakeFilledPlaneLike(uint8_t value, const PixelPlane& plane) {
  return MakeFilledPlane(value, plane.GetBounds());
}

PixelPlaneRef MakePlaneView(const PixelPlaneRef& source, const VRect& rect) {
  if (!source) return {};
  const PlaneKind kind =
      source->GetKind() == PlaneKind::kFilled ? PlaneKind::kFilled : PlaneKind::kView;
  // Channel() already resolves to the underlying channel, so a view of a view depends on the plane
  // owning that channel, not on the view between.
  return PixelPlaneRef(new PixelPlane(kind, source->GetLevel(),
                                      const_cast<TiledChannel*>(&source->Channel()), rect));
}

PixelPlaneRef MakeIndependentPlane(const PixelPlane& source, VPoint offset) {
  const VRect limit = source.GetLimitRect();
  PlaneKind kind = source.GetKind();
  TiledChannel channel = source.Channel();
  if (kind == PlaneKind::kView) {
    const GRect window = SwapRectAxes(limit);
    channel = TiledChannel(window, 0);
    channel.CopyRect(source.Channel(), window, window);
    kind = PlaneKind::kChannel;
  }
  // Channel and limit move by the same offset, which keeps them aligned for filled planes, whose
  // bounds come from the limit.
  if (offset != VPoint()) channel.MoveTo(channel.GetOrigin() + SwapPointAxes(offset));
  return PixelPlaneRef(new PixelPlane(kind, source.GetLevel(), channel, limit + offset));
}

TileAreaWalker PlaneTileWalker(const PixelPlaneRef& plane, const VRect& rect, bool progress) {
  return plane ? plane->TileWalker(rect, progress) : TileAreaWalker(rect, progress);
}

PixelPlaneRef MakeIndependentPlaneOrNull(const PixelPlaneRef& source, VPoint offset) {
  return source ? MakeIndependentPlane(*source, offset) : PixelPlaneRef();
}

}  // namespace gvf
