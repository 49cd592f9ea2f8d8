#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/geometry/rect.h"
#include "foundation/geometry/region.h"
#include "foundation/geometry/tile_area_walker.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

class MaskPlane;
class PixelPlaneRef;

// The side of the bands into which the engine cuts a plane: the pieces that fit one standard
// scratch block.
constexpr int32_t ScratchPieceMaxWidth() { return 384; }

// How a plane holds its pixels.
enum class PlaneKind : uint32_t {
  kChannel = 0,  // Its bounds are its channel's.
  kFilled = 1,  // Its bounds are its limit; the channel is self-contained and may be copied freely.
  kView = 2,    // Its bounds are its limit, a window on another plane's channel.
};

// One counted 8-bit plane of the transform and filter engine: a tiled channel seen through a
// rectangle in vertical-first order. Copies are cheap, since channels share their tiles.
//
// A view does not hold the plane it looks at: whoever makes a view keeps the source alive for as
// long as the view lives. Rectangles are clipped by the channel, so a write outside the channel's
// bounds does nothing.
class PixelPlane {
 public:
  PixelPlane(PlaneKind kind, uint16_t level) : kind_(kind), level_(level) {}
  // Shares the tiles of `channel`.
  PixelPlane(PlaneKind kind, uint16_t level, const TiledChannel& channel, const VRect& limit)
      : kind_(kind), level_(level), ownChannel_(channel), limit_(limit) {}
  // Reads and writes `channel`, which must outlive the plane.
  PixelPlane(PlaneKind kind, uint16_t level, TiledChannel* channel, const VRect& limit)
      : kind_(kind), level_(level), channel_(channel), limit_(limit) {}
  PixelPlane(const PixelPlane&) = delete;
  PixelPlane& operator=(const PixelPlane&) = delete;

  PlaneKind GetKind() const { return kind_; }
  // The 16-bit level of the value a filled plane was made with; 0 for others.
  uint16_t GetLevel() const { return level_; }
  int32_t GetReferenceCount() const { return references_; }

  // The channel the plane reads and writes.
  const TiledChannel& Channel() const { return *channel_; }
  TiledChannel& Channel() { return *channel_; }
  const VRect& GetLimitRect() const { return limit_; }

  // --- Geometry

  VRect GetBounds() const {
    return kind_ == PlaneKind::kChannel ? SwapRectAxes(channel_->GetBounds()) : limit_;
  }
  VPoint GetOrigin() const { return GetBounds().TopLeft(); }
  int32_t GetBandWidth() const { return bandWidth_; }
  int32_t GetBandHeight() const { return bandHeight_; }
  VPoint GetBandSize() const { return {bandHeight_, bandWidth_}; }

  // The band of the grid anchored at the origin that holds the point, clipped to the bounds.
  VRect BandRectAt(int32_t v, int32_t h) const;
  // Clipped to the bounds, then widened to the bands of its first and last pixels.
  VRect ExpandToBands(const VRect& rect) const;
  // A walk of the part of `rect` inside the bounds, one piece for each band it touches.
  TileAreaWalker TileWalker(const VRect& rect, bool progress = true) const {
    return TileAreaWalker(GetBounds(), GetBandSize(), rect, progress);
  }
  // Plane pixels are whole bytes.
  int32_t BitOffsetAt(int32_t /*column*/) const { return 0; }

  // --- Reading

  // A channel of exactly the plane's bounds: a copy sharing tiles when it is the plane's own.
  TiledChannel GetChannel() const;
  void ReadIntoMask(MaskPlane& mask, EdgeMode mode = EdgeMode::kFill, uint8_t outside = 0) const {
    channel_->ReadIntoMask(mask, mode, outside);
  }
  uint8_t GetPixel(VPoint point) const { return channel_->GetPixel(SwapPointAxes(point)); }

  // Answers like TiledChannel::IsConstantIn: a filled plane answers its value even beyond its
  // channel, which is what views of it rely on.
  std::optional<uint8_t> IsConstantIn(const VRect& rect, bool scanPages = true) const {
    return channel_->IsConstantIn(SwapRectAxes(rect), scanPages);
  }
  bool IsConstantValueIn(const VRect& rect, bool scanPages, uint8_t value) const {
    return IsConstantIn(rect, scanPages) == value;
  }
  bool IsAllZeroIn(const VRect& rect) const { return IsConstantIn(rect) == 0; }
  bool IsAllOpaqueIn(const VRect& rect) const { return IsConstantIn(rect) == 255; }

  // (0, 0, 0, 0) when there is no pixel above 0.
  VRect GetNonZeroBounds() const { return SwapRectAxes(channel_->GetNonZeroBounds()); }
  VRect GetNonZeroBoundsIn(const VRect& rect) const {
    return SwapRectAxes(channel_->GetNonZeroBoundsIn(SwapRectAxes(rect)));
  }
  VRect GetNonZeroBoundsInBounds() const { return GetNonZeroBoundsIn(GetBounds()); }

  // --- Writing

  void WriteMask(const MaskPlane& mask) { channel_->WriteMask(mask); }
  void FillRect(const VRect& rect, uint8_t value) { channel_->FillRect(SwapRectAxes(rect), value); }
  void FillWithLevel(uint16_t level);
  void FillWithByte(uint8_t value);

  // The same rectangle of the other plane, clipped only by the channels.
  void CopyRectFrom(const PixelPlane& other, const VRect& rect);
  void CopyFrom(const PixelPlane& other) { CopyRectFrom(other, GetBounds()); }
  // Clipped to both planes' bounds first.
  void CopyRectFromPlane(const PixelPlane& other, const VRect& rect);
  void CopyBoundsFromPlane(const PixelPlane& other) { CopyRectFromPlane(other, GetBounds()); }
  void CopyRectToChannel(TiledChannel& channel, const GRect& sourceRect,
                         const GRect& destinationRect) const {
    channel.CopyRect(*channel_, sourceRect, destinationRect);
  }
  // Copies `rect` from `source` made independent and moved by `offset`.
  void CopyResolvedFrom(const PixelPlaneRef& source, VPoint offset, const VRect& rect);

  // --- A region kept with the plane; the engine leaves it to its callers.

  void ClearRegion() { region_ = VRegion(); }
  bool RegionContains(const VRect& rect) const { return region_.Contains(SwapRectAxes(rect)); }
  void AddToRegion(const VRect& rect) { region_.UnionRect(SwapRectAxes(rect)); }

 private:
  friend class PixelPlaneRef;

  int32_t references_ = 0;
  PlaneKind kind_;
  uint16_t level_;
  TiledChannel ownChannel_;
  TiledChannel* channel_ = &ownChannel_;
  VRect limit_;
  int32_t bandWidth_ = ScratchPieceMaxWidth();
  int32_t bandHeight_ = ScratchPieceMaxWidth();
  VRegion region_;
};

// A counted handle on a plane, or on none. Copies share the plane.
class PixelPlaneRef {
 public:
  PixelPlaneRef() = default;
  // Takes a reference, so `plane` may be fresh from new.
  explicit PixelPlaneRef(PixelPlane* plane) : plane_(plane) { AddRef(); }
  PixelPlaneRef(const PixelPlaneRef& other) : PixelPlaneRef(other.plane_) {}
  PixelPlaneRef(PixelPlaneRef&& other) noexcept : plane_(std::exchange(other.plane_, nullptr)) {}
  PixelPlaneRef& operator=(const PixelPlaneRef& other);
  PixelPlaneRef& operator=(PixelPlaneRef&& other) noexcept;
  ~PixelPlaneRef() { Release(); }

  void AddRef() {
    if (plane_) ++plane_->references_;
  }
  // Drops the reference, deleting the plane with its last; the handle is null afterwards.
  void Release() noexcept;

  PixelPlane* get() const { return plane_; }
  PixelPlane* operator->() const { return plane_; }
  PixelPlane& operator*() const { return *plane_; }
  explicit operator bool() const { return plane_ != nullptr; }
  bool operator==(const PixelPlaneRef& other) const { return plane_ == other.plane_; }

 private:
  PixelPlane* plane_ = nullptr;
};

// --- Factories. Each answers a handle holding the one reference of a new plane.

// A copy of `channel`, sharing its tiles.
PixelPlaneRef MakePlaneFromChannel(const TiledChannel& channel);
// `channel` itself, which must outlive the plane.
PixelPlaneRef MakePlaneOverChannel(TiledChannel& channel);
// Zeros over `rect`, costing no pixels.
PixelPlaneRef MakeBlankPlane(const VRect& rect);
PixelPlaneRef MakeBlankPlaneLike(const PixelPlane& plane);
// A filled plane of `value` over `rect`.
PixelPlaneRef MakeFilledPlane(uint8_t value, const VRect& rect);
PixelPlaneRef MakeFilledPlaneLike(uint8_t value, const PixelPlane& plane);
// A window `rect` on the channel of `source`; null for a null source. A view of a filled plane is
// itself filled.
PixelPlaneRef MakePlaneView(const PixelPlaneRef& source, const VRect& rect);
// A plane that no longer depends on the channel `source` reads, its pixels moved by `offset`. A
// view becomes a plane of the pixels inside its window.
PixelPlaneRef MakeIndependentPlane(const PixelPlane& source, VPoint offset);
PixelPlaneRef MakeIndependentPlaneOrNull(const PixelPlaneRef& source, VPoint offset);

// A walk over the bands of `plane`, or of the whole rectangle as one piece without a plane.
TileAreaWalker PlaneTileWalker(const PixelPlaneRef& plane, const VRect& rect, bool progress = true);

}  // namespace gvf
