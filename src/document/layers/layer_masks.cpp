// The layer mask and the vector mask of a layer.

#include "document/image/image_limits.h"
#include "document/layers/layer.h"
#include "document/layers/pixel_access.h"
#include "paths/model/path.h"
#include "paths/model/path_bands.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

// AttachVectorMask takes the stored offset from this and MoveVectorMaskPath measures from it, so
// both must round alike or the path would drift from its offset.
GPoint RoundedReferencePoint(const GVPath& path) { return RoundToGPoint(path.GetReferencePoint()); }

}  // namespace

// --- The layer mask

void CLayer::SetLayerMaskChannel(const TiledChannel& channel, GPoint origin) {
  // `channel` is in the mask's own coordinates, and `origin` plus the mask offset takes it into
  // the document. The scans describe the old pixels, so they are emptied, which means not yet
  // known.
  rep_.mask = channel;
  rep_.maskOrigin = origin;
  rep_.maskScans = {};
}

// `channel` is in document coordinates. Its corner becomes the mask's (0, 0); the offset stays.
void CLayer::PlaceLayerMask(TiledChannel channel) {
  // GetLayerMaskTile adds the origin and the offset, so the offset is taken out here. A channel
  // with its corner at (10, 5) and an offset of (4, -2) gets the origin (6, 7).
  const GPoint origin = channel.GetOrigin() - GetLayerMaskOffset();
  channel.MoveTo({});
  SetLayerMaskChannel(channel, origin);
}

void CLayer::DropLayerMask() {
  rep_.mask = TiledChannel();
  // Without a mask the scans are known at once, so they are set to definite values instead of
  // being emptied: nothing is above zero or half, and the layer's whole bounds count as not
  // default.
  rep_.maskScans = {.aboveZero = GRect(), .aboveHalf = GRect(), .notDefault = GetBounds()};
}

void CLayer::CreateLayerMask(uint8_t defaultColor, const GRect& bounds) {
  // In a document the mask covers at least the whole canvas. A layer without an image takes
  // `bounds`, or its own bounds if those are empty.
  const GRect covered = image_             ? GetDocumentBounds().GetUnionWith(bounds)
                        : bounds.IsEmpty() ? GetBounds()
                                           : bounds;
  // Made before the layer is touched: an area beyond the limit throws here and leaves the layer as
  // it was.
  const TiledChannel channel(CheckedImageBounds(covered), defaultColor);
  rep_.maskDefaultColor = defaultColor;
  // This has to come before PlaceLayerMask, which subtracts the offset that it finds.
  rep_.settings.SetLayerMaskOffset({});
  PlaceLayerMask(channel);
  Invalidate(covered, true, true, ChangeKind::kLayerMask);
}

void CLayer::RemoveLayerMask() {
  DropLayerMask();
  // A mask that is gone must not stay the target of editing.
  SetLayerMaskTargeted(false);
  InvalidateAppearance(ChangeKind::kLayerMask, true);
}

void CLayer::SetLayerMaskBounds(const GRect& bounds) {
  if (bounds == GetLayerMaskBounds()) return;
  if (bounds.IsEmpty()) {
    rep_.maskOrigin = {};
    DropLayerMask();
    return;
  }
  // The pixels keep their place in the document. Any area gained is filled with the default
  // colour, which ReadLayerMask gave there already, so growing does not alter the picture.
  PlaceLayerMask(Rebounded(GetLayerMaskTile(), CheckedImageBounds(bounds), rep_.maskDefaultColor));
  InvalidateAppearance(ChangeKind::kLayerMask, true);
}

void CLayer::GrowLayerMaskToDocument() {
  // The union keeps mask pixels that lie outside the canvas. A layer without an image has no
  // document to grow to.
  if (image_) SetLayerMaskBounds(GetDocumentBounds().GetUnionWith(GetLayerMaskBounds()));
}

TiledChannel CLayer::GetLayerMaskTile() const {
  return MovedBy(rep_.mask, rep_.maskOrigin + GetLayerMaskOffset());
}

void CLayer::SetLayerMask(const TiledChannel& channel) {
  ChangeLayer(ChangeKind::kLayerMask, [&] {
    // Cleared first, so that the channel's corner in the document becomes the origin unchanged.
    rep_.settings.SetLayerMaskOffset({});
    PlaceLayerMask(channel);
  });
}

void CLayer::SetLayerMaskKeepPosition(const TiledChannel& channel) {
  ChangeLayer(ChangeKind::kLayerMask, [&] {
    const GPoint origin = rep_.maskOrigin;
    // Origin and offset stay, and the pixels are shifted against them instead, so the stored
    // corner need not be (0, 0). With the origin (0, 0) and the offset (4, -2), a channel at (-7,
    // 3) is stored at (-11, 5).
    SetLayerMaskChannel(MovedBy(channel, -(origin + GetLayerMaskOffset())), origin);
  });
}

void CLayer::ReadLayerMask(MaskPlane& plane) const {
  GetLayerMaskTile().ReadIntoMask(plane, EdgeMode::kFill, rep_.maskDefaultColor);
}

void CLayer::PutLayerMaskTile(const MaskPlane& plane) {
  // Growing replaces the mask's channel and origin, so it must be over before both are used for
  // the write below.
  if (!GetLayerMaskBounds().Encloses(plane.GetBounds())) GrowLayerMaskToDocument();
  rep_.maskScans = {};
  WritePlaneToChannel(plane, rep_.mask, rep_.maskOrigin + GetLayerMaskOffset());
  InvalidatePixels(plane.GetBounds(), ChangeKind::kPixels);
}

void CLayer::SetLayerMaskDefaultColor(uint8_t color) {
  if (color == rep_.maskDefaultColor) return;
  rep_.maskDefaultColor = color;
  // The other two scans compare pixels with fixed values, so they outlast a change of the default
  // colour.
  rep_.maskScans.notDefault.reset();
}

void CLayer::SetLayerMaskOffset(GPoint offset) {
  if (offset == GetLayerMaskOffset()) return;
  ChangeSettings(ChangeKind::kLayerMask, [&] { rep_.settings.SetLayerMaskOffset(offset); });
}

void CLayer::SetLayerMaskEnabled(bool enabled) {
  if (enabled == IsLayerMaskEnabled()) return;
  ChangeSettings(ChangeKind::kLayerMask, [&] { rep_.settings.SetLayerMaskEnabled(enabled); });
}

void CLayer::SetLayerMaskLinked(bool linked) {
  if (linked == IsLayerMaskLinked()) return;
  rep_.settings.SetLayerMaskLinked(linked);
  InvalidateAppearance(ChangeKind::kLayerMask, IsUnified(kUnifyPosition, true));
}

CLayer::OffsetCorrections CLayer::RebaseLayerMaskOrigin() {
  GPoint maskCorrection;
  if (HasLayerMask()) {
    const GPoint newOrigin = GetLayerMaskBounds().TopLeft();
    // The mask stays in place once the caller adds this to the mask offset. With the origin (2,
    // 3), the offset (4, -2) and stored pixels from (0, 0), the new origin is (6, 1) and the
    // correction (-4, 2), which brings the offset to zero.
    maskCorrection = rep_.maskOrigin - newOrigin;
    rep_.maskOrigin = newOrigin;
  }
  return {.layer = BakeOffset(), .layerMask = maskCorrection};
}

// --- The vector mask

void CLayer::AttachVectorMask(const GVPathRef& path) {
  // Keeps the offset equal to the path's rounded reference point. A null path means no vector
  // mask, and its offset is zero.
  rep_.settings.SetVectorMaskOffset(path ? RoundedReferencePoint(*path) : GPoint());
  rep_.vectorMask = path;
}

void CLayer::SetVectorMask(const GVPathRef& path) {
  ChangeLayer(ChangeKind::kVectorMask, [&] { AttachVectorMask(path); });
}

void CLayer::SetVectorMaskAndInverted(const GVPathRef& path, bool inverted) {
  rep_.settings.SetVectorMaskInverted(inverted);
  AttachVectorMask(path);
}

void CLayer::RemoveVectorMask() {
  if (!HasVectorMask()) return;
  rep_.vectorMask = nullptr;
  // The flag is cleared directly instead of through SetVectorMaskTargeted, so the one invalidation
  // below serves for both changes.
  rep_.isVectorMaskTargeted = false;
  InvalidateAppearance(ChangeKind::kVectorMask, true);
}

// The path is shared with copies of the layer, so it is replaced rather than changed.
void CLayer::MoveVectorMaskPath(GPoint referencePoint) {
  if (!HasVectorMask()) return;
  const GPoint present = RoundedReferencePoint(*rep_.vectorMask);
  const GVPathRef moved = rep_.vectorMask->Clone(true);
  // The shift is a whole number of pixels, so the path keeps its fraction: from 10.25, which
  // rounds to 10, a move to 12 ends at 12.25. The difference is taken in doubles because two int32
  // coordinates can lie further apart than an int32 holds.
  moved->Offset(ToDoublePoint(referencePoint) - ToDoublePoint(present));
  rep_.vectorMask = moved;
}

void CLayer::RenderVectorMask(MaskPlane& plane) const {
  const GRect& area = plane.GetBounds();
  // Without a vector mask the plane is left untouched, so the caller must have given it its
  // contents beforehand.
  if (!HasVectorMask() || area.IsEmpty()) return;
  uint8_t* const pixels = plane.GetBaseForOverwrite();
  const ptrdiff_t rowBytes = plane.GetRowBytes();
  RenderPathCoverage(rep_.vectorMask, pixels, area, rowBytes);
  if (IsVectorMaskInverted()) {
    kPixelRoutines.invertPlane(pixels, pixels, area.Height(), area.Width(), rowBytes, rowBytes);
  }
}

void CLayer::SetVectorMaskOffset(GPoint offset) {
  if (offset == GetVectorMaskOffset()) return;
  ChangeSettings(ChangeKind::kVectorMask, [&] {
    // Path and offset change within the same step, since the offset has to go on matching the
    // path's reference point.
    MoveVectorMaskPath(offset);
    rep_.settings.SetVectorMaskOffset(offset);
  });
}

void CLayer::SetVectorMaskEnabled(bool enabled) {
  if (enabled == IsVectorMaskEnabled()) return;
  ChangeSettings(ChangeKind::kVectorMask, [&] { rep_.settings.SetVectorMaskEnabled(enabled); });
}

void CLayer::SetVectorMaskInverted(bool inverted) {
  if (inverted == IsVectorMaskInverted()) return;
  ChangeSettings(ChangeKind::kVectorMask, [&] { rep_.settings.SetVectorMaskInverted(inverted); });
}

void CLayer::SetVectorMaskLinked(bool linked) {
  if (linked == IsVectorMaskLinked()) return;
  rep_.settings.SetVectorMaskLinked(linked);
  // The link decides whether the mask gives the shape that such effects span.
  if (HasActiveEffects() && GetEffects().FollowsLayerBounds()) {
    InvalidateAppearance(ChangeKind::kVectorMask, IsUnified(kUnifyPosition, true));
  } else {
    InvalidateProperty(ChangeKind::kVectorMask);
  }
}

// --- The target of editing

void CLayer::SetLayerMaskTargeted(bool targeted) {
  if (targeted == rep_.isLayerMaskTargeted) return;
  // At most one of the two masks is targeted. The setters call each other, but with false, and
  // that branch never calls back, so the recursion ends after one step.
  if (targeted) SetVectorMaskTargeted(false);
  rep_.isLayerMaskTargeted = targeted;
  if (image_) Invalidate(GetBoundsWithEffects(), false, false, ChangeKind::kLayerMask);
}

void CLayer::SetVectorMaskTargeted(bool targeted) {
  if (targeted == rep_.isVectorMaskTargeted) return;
  if (targeted) SetLayerMaskTargeted(false);
  rep_.isVectorMaskTargeted = targeted;
  InvalidateProperty(ChangeKind::kVectorMask);
}

bool CLayer::IsLayerMaskEditTarget() const {
  // A targeted mask counts when the layer has something else to edit besides it, either pixels or
  // a vector mask.
  return HasLayerMask() && IsLayerMaskTargeted() && (HasPixels() || HasVectorMask());
}

}  // namespace gvf
