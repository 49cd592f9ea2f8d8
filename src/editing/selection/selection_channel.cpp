/*
 * Keeps the editor's pixel selection and answers questions about it without rereading its pixels
 * each time. An edit changes `selection_` and then either sets the three cached rectangles itself
 * or marks them stale; the next query goes through UpdateSelectionBounds, which scans the channel
 * and fills them again. Mask reads use the same cache to hand out constant 255 or 0. SetSelection
 * is the shared way in for channels, layer transparency, layer masks and Reselect, and it saves
 * the outgoing selection before replacing it. Large channels are combined piece by piece through
 * scratch planes.
 */
#include "editing/selection/selection_channel.h"

#include <algorithm>

#include "document/image/image.h"
#include "editing/image_editor.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"

namespace gvf::Teluvar {
namespace {

// The arguments of the scaled add and subtract that make them plain clamped sums.
constexpr uint16_t kUnscaled = 1000;
constexpr int16_t kNoOffset = 0;

// A layer's mask channel is made in one piece up to this area, else in squares of kMaskPieceSide.
constexpr int64_t kWholeMaskArea = 0x24000;
// 0x24000 is 384 * 384, so a rectangle below the area limit holds fewer pixels than one full
// square piece.
constexpr int32_t kMaskPieceSide = 384;

// Each scan of the selection reports its own progress.
GRect ScanBoundsAbove(const TiledChannel& channel, uint8_t level) {
  // A channel known to be constant is answered from its value alone: constant 200 at level 127
  // gives the whole bounds, constant 100 an empty rectangle. The comparison is strict, so a value
  // equal to the level does not count.
  if (const auto value = channel.IsConstantIn(channel.GetBounds(), /*scanPages=*/false)) {
    return *value > level ? channel.GetBounds() : GRect();
  }
  LProgressScope progress;
  StFindBoundsViaGreaterThan scanner(level);
  channel.ProcessTilesConst(channel.GetBounds(), scanner, progress);
  return scanner.GetBounds();
}

bool HasPixelNotEqualTo(const TiledChannel& channel, uint8_t value) {
  if (const auto constant = channel.IsConstantIn(channel.GetBounds(), /*scanPages=*/false)) {
    return *constant != value;
  }
  LProgressScope progress;
  StFindBoundsViaNotEqualTo scanner(value);
  channel.ProcessTilesConst(channel.GetBounds(), scanner, progress);
  // The scanner collects the bounds of the differing pixels, so a non-empty result means that at
  // least one differs.
  return !scanner.GetBounds().IsEmpty();
}

// Lays `source` onto `destination` by the mode's plane loop. Both have the same size.
void CombinePlanes(const uint8_t* source, ptrdiff_t sourceRowBytes, uint8_t* destination,
                   ptrdiff_t destinationRowBytes, int32_t rows, int32_t columns, CombineMode mode) {
  switch (mode) {
    case CombineMode::kAdd:
      return kBlendLoops.addPlanesScaled8(source, destination, rows, columns, sourceRowBytes,
                                          destinationRowBytes, kUnscaled, kNoOffset);
    case CombineMode::kSubtract:
      return kBlendLoops.subtractPlanesScaled8(source, destination, rows, columns, sourceRowBytes,
                                               destinationRowBytes, kUnscaled, kNoOffset);
    case CombineMode::kIntersect:
      return kBlendLoops.minPlanes8(source, destination, rows, columns, sourceRowBytes,
                                    destinationRowBytes);
    // CombinePiece copies in this mode and returns before it would call here.
    case CombineMode::kReplace:
      return;
  }
}

void CombinePiece(const MaskPlane& source, MaskPlane& destination, CombineMode mode) {
  if (mode == CombineMode::kReplace) {
    destination.CopyFrom(source);
    return;
  }
  if (source.IsConstant() && destination.IsConstant()) {
    // Two constants combine as one pixel does.
    const uint8_t value = source.GetValue();
    // The same loop runs on a plane of one pixel, so constant pieces clamp exactly as full ones do
    // and the result stays constant: 200 added to 100 makes the whole piece 255.
    uint8_t result = destination.GetValue();
    CombinePlanes(&value, 1, &result, 1, 1, 1, mode);
    destination.SetConstant(result);
    return;
  }
  const GRect& rect = destination.GetBounds();
  CombinePlanes(source.GetBaseKeepConstant(), source.GetRowBytes(), destination.GetBase(),
                destination.GetRowBytes(), rect.Height(), rect.Width(), mode);
}

bool IsKnownMode(CombineMode mode) {
  // This relies on the modes being numbered without a gap from 1 to 4. A stored number outside
  // that range, such as 0 or 5, makes CombineChannels return without a change.
  return mode >= CombineMode::kReplace && mode <= CombineMode::kIntersect;
}

}  // namespace

void CombineChannels(const TiledChannel& source, TiledChannel& destination, CombineMode mode) {
  // Adding or subtracting the 0 outside the source changes nothing, so its bounds are enough. An
  // intersection must also write there, because min(destination, 0) clears the pixel; hence it
  // walks the whole destination.
  const GRect area = mode == CombineMode::kIntersect ? destination.GetBounds() : source.GetBounds();
  if (area.IsEmpty() || !IsKnownMode(mode)) return;
  const GRect first = ScratchPieceOfRect(area);
  for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
    StScratchMaskPlane sourcePiece(piece);
    StScratchMaskPlane destinationPiece(piece);
    source.ReadIntoMask(sourcePiece);
    // Add, subtract and intersect start from the old destination values, so these are read before
    // the piece is combined and written back.
    destination.ReadIntoMask(destinationPiece);
    CombinePiece(sourcePiece, destinationPiece, mode);
    destination.WriteMask(destinationPiece);
  }
}

void MakeLayerMaskChannel(const GRect& rect, const CLayer& layer, TiledChannel& channel) {
  const CImage* image = layer.GetImage();
  if (!image || !layer.HasActiveMask()) {
    channel = TiledChannel(rect, 255);
    return;
  }
  channel = TiledChannel(rect, 0);
  const bool whole = rect.Area() < kWholeMaskArea;
  const int32_t width = whole ? rect.Width() : kMaskPieceSide;
  const int32_t height = whole ? rect.Height() : kMaskPieceSide;
  for (const GRect& piece : RectTileIterator(rect, width, height)) {
    StScratchMaskPlane plane(piece);
    // 255 hides nothing, so the plane starts out as if the layer had no mask.
    plane.SetConstant(255);
    image->GetLayerMaskPlane(plane, layer, layer.HasActiveVectorMask());
    channel.WriteMask(plane);
  }
}

bool CApplySelection::Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) {
  StScratchMaskPlane selection(piece);
  editor_.GetSelectionMask(selection);
  // The plane is laid over the caller's memory, so the multiplication changes the channel in
  // place.
  MaskPlane plane(piece, pixels, rowBytes);
  plane.MultiplyBy(selection);
  return true;
}

GRect CApplySelection::Bounds() const { return editor_.GetSelectionBounds(kCoverageLevel); }

// --- The editor's selection

void ImageEditor::UpdateSelectionBounds() {
  if (!isSelectionStale_) return;
  const GRect& bounds = selection_.GetBounds();
  coverageBounds_ = halfBounds_ = solidBounds_ = GRect();
  if (!bounds.IsEmpty()) {
    coverageBounds_ = ScanBoundsAbove(selection_, kCoverageLevel);
    // Each scan runs only if the one before found something: without a pixel above the coverage
    // level there is none above the half level, and without one of those there is none at 255.
    if (!coverageBounds_.IsEmpty()) halfBounds_ = ScanBoundsAbove(selection_, kHalfLevel);
    // After a scan the solid rectangle is all or nothing: the whole channel if every pixel is 255,
    // else empty. An empty `solidBounds_` therefore does not prove that no pixel is 255.
    if (!halfBounds_.IsEmpty() && !HasPixelNotEqualTo(selection_, 255)) solidBounds_ = bounds;
  }
  isSelectionStale_ = false;
}

void ImageEditor::GetSelectionMask(MaskPlane& mask) {
  UpdateSelectionBounds();
  const GRect& rect = mask.GetBounds();
  // The test for an empty rectangle comes first, so such a mask is 255 even when nothing is
  // selected. Both constant answers spare the caller a pixel read.
  if (rect.IsEmpty() || solidBounds_.Contains(rect)) return mask.SetConstant(255);
  if (coverageBounds_.IsEmpty()) return mask.SetConstant(0);
  selection_.ReadIntoMask(mask);
}

bool ImageEditor::HasSelection() {
  UpdateSelectionBounds();
  return !coverageBounds_.IsEmpty();
}

GRect ImageEditor::GetSelectionBounds(uint8_t level) {
  UpdateSelectionBounds();
  switch (level) {
    case kCoverageLevel:
      return coverageBounds_;
    case kHalfLevel:
      return halfBounds_;
    case kSolidLevel:
      return solidBounds_;
    default:
      // Other levels have no cached rectangle, so each such call examines the channel again.
      return ScanBoundsAbove(selection_, level);
  }
}

bool ImageEditor::IsSelectionSolid(uint8_t level) {
  if (!HasSelection()) return false;
  // At the solid level the document must be covered; at other levels the whole channel must hold
  // one value above the level.
  if (level == kSolidLevel) return solidBounds_.Encloses(GetImage().GetBounds());
  const auto value = selection_.IsConstantIn(selection_.GetBounds());
  return value && *value > level;
}

bool ImageEditor::AnySelectionAbove(uint8_t level) {
  UpdateSelectionBounds();
  if (level == kHalfLevel) return !halfBounds_.IsEmpty();
  if (level == kCoverageLevel) return !coverageBounds_.IsEmpty();
  // A solid rectangle proves a pixel of 255, but an empty one settles nothing, so the pieces below
  // are then searched until the first hit.
  if (level == kSolidLevel && !solidBounds_.IsEmpty()) return true;
  const GRect& bounds = selection_.GetBounds();
  if (bounds.IsEmpty()) return false;
  const GRect first = ScratchPieceOfRect(bounds);
  for (const GRect& piece : RectTileIterator(bounds, first.Width(), first.Height())) {
    StScratchMaskPlane mask(piece);
    GetSelectionMask(mask);
    if (mask.IsConstant()) {
      if (mask.GetValue() > level) return true;
      continue;
    }
    const uint8_t* row = mask.GetBaseKeepConstant();
    for (int32_t y = 0; y < piece.Height(); ++y, row += mask.GetRowBytes()) {
      if (std::any_of(row, row + piece.Width(), [level](uint8_t pixel) { return pixel > level; })) {
        return true;
      }
    }
  }
  return false;
}

void ImageEditor::SavePreviousSelection() {
  UpdateSelectionBounds();
  // An empty selection is not saved. A second Deselect in a row thus keeps the selection that
  // Reselect can bring back.
  if (!coverageBounds_.IsEmpty()) previousSelection_ = selection_;
}

// A caller that passes false for `isStale` must set the three cached rectangles itself, as
// SelectAll, Deselect and MoveSelectionBy do; otherwise queries would answer for the old channel.
void ImageEditor::ReplaceSelection(const TiledChannel& channel, bool isStale) {
  selection_ = channel;
  isSelectionStale_ = isStale;
}

void ImageEditor::SelectAll() {
  GRect document = GetImage().GetBounds();
  ReplaceSelection(TiledChannel(document, 255), false);
  solidBounds_ = halfBounds_ = coverageBounds_ = document;
  GetImage().BroadcastMessage(kSelectionEdited, &document);
}

void ImageEditor::Deselect() {
  // This has to precede ReplaceSelection, which overwrites the channel to be saved.
  SavePreviousSelection();
  GRect document = GetImage().GetBounds();
  ReplaceSelection(TiledChannel(document, 0), false);
  solidBounds_ = halfBounds_ = coverageBounds_ = GRect();
  GetImage().BroadcastMessage(kSelectionEdited, &document);
}

void ImageEditor::InvertSelection() {
  SavePreviousSelection();
  GRect bounds = selection_.GetBounds();
  if (bounds.IsEmpty()) return;
  const GRect document = GetImage().GetBounds();
  TiledChannel inverted = selection_;
  if (!document.Contains(bounds)) {
    // What lies beyond the document is dropped rather than selected.
    const GRect kept = bounds & document;
    // The new channel covers exactly the document. Document pixels that the old channel did not
    // reach start at 0 and so become selected by the inversion.
    inverted = TiledChannel(document, 0);
    inverted.CopyRect(selection_, kept, kept);
  }
  InvertChannel(inverted);
  ReplaceSelection(inverted, true);
  GetImage().BroadcastMessage(kSelectionEdited, &bounds);
}

bool ImageEditor::CanReselect() { return !HasSelection() && !previousSelection_.IsEmpty(); }

void ImageEditor::Reselect() {
  // SetSelection saves the current selection into `previousSelection_` while it still reads its
  // argument, so it is given a separate copy.
  const TiledChannel previous = previousSelection_;
  SetSelection(previous, CombineMode::kReplace, kSelectionChanged, true);
  // Clearing it afterwards makes a Reselect work once per saved selection.
  previousSelection_ = TiledChannel();
}

void ImageEditor::AdjustBoundsForFill(const GRect& filled, uint8_t value) {
  if (isSelectionStale_) return;
  // With something already selected the new extent can't be told from the fill alone: a fill with
  // 0 may shrink it. The next query scans instead.
  if (!solidBounds_.IsEmpty() || !halfBounds_.IsEmpty() || !coverageBounds_.IsEmpty()) {
    isSelectionStale_ = true;
    return;
  }
  if (filled.IsEmpty() || value == 0) return;
  // On an empty selection the filled rectangle is the exact answer. A value of 200 sets the
  // coverage and half rectangles but not the solid one; 100 sets the coverage rectangle alone.
  coverageBounds_ = filled;
  if (value > kHalfLevel) halfBounds_ = filled;
  if (value == 255) solidBounds_ = filled;
}

void ImageEditor::FillSelectionRect(const GRect& rect, uint8_t value) {
  SavePreviousSelection();
  // The fill is clipped to the channel first, since the cached rectangles must not claim pixels
  // that the channel does not hold. The save above has already refreshed them.
  AdjustBoundsForFill(rect & selection_.GetBounds(), value);
  selection_.FillRect(rect, value);
  GRect changed = rect;
  GetImage().BroadcastMessage(kSelectionEdited, &changed);
}

void ImageEditor::WriteSelectionPixels(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes,
                                       ptrdiff_t stride) {
  SavePreviousSelection();
  isSelectionStale_ = true;
  selection_.WritePixels(rect, source, rowBytes, stride);
  GRect changed = rect;
  GetImage().BroadcastMessage(kSelectionEdited, &changed);
}

void ImageEditor::SetSelection(const TiledChannel& channel, CombineMode mode, MessageID message,
                               bool broadcast) {
  GRect changed = channel.GetBounds();
  SavePreviousSelection();
  const GRect& bounds = selection_.GetBounds();
  // The work is done on a copy, so that a failure leaves the selection as it was.
  TiledChannel result = selection_;
  if (mode != CombineMode::kReplace) {
    // A channel reaching past the selection needs a larger result, with 0 where the old selection
    // had no pixels.
    if (!bounds.Encloses(channel.GetBounds())) {
      const GRect grown = bounds | channel.GetBounds();
      result = TiledChannel(grown, 0);
      result.CopyRect(selection_, bounds, bounds);
    }
    CombineChannels(channel, result, mode);
  } else {
    changed.UnionWith(bounds);
    const GRect document = GetImage().GetBounds();
    // A replaced selection still covers at least the document. With a document of (0, 0, 40, 30),
    // a channel over (5, 6, 15, 16) becomes one over (0, 0, 40, 30) that is 0 around it.
    if (!document.IsEmpty() && !channel.GetBounds().Encloses(document)) {
      result = TiledChannel(document | channel.GetBounds(), 0);
      CombineChannels(channel, result, CombineMode::kReplace);
    } else if ((bounds.IsEmpty() && channel.IsEmpty()) || selection_.SharesRep(channel)) {
      // Nothing would change, so no message goes out and the cached rectangles stay valid.
      return;
    } else {
      result = channel;
    }
  }
  ReplaceSelection(result, true);
  if (broadcast) GetImage().BroadcastMessage(message, &changed);
}

void ImageEditor::MoveSelectionBy(GPoint offset) {
  // The rectangles must be current here, because they are shifted below and then declared fresh
  // without a scan.
  UpdateSelectionBounds();
  TiledChannel moved = selection_;
  moved.MoveTo(moved.GetOrigin() + offset);
  const GRect& movedBounds = moved.GetBounds();
  // Pixels moved off the document are kept: a 40 by 30 channel moved by (4, 0) gives (0, 0, 44,
  // 30), so moving back restores them.
  GRect area = GetImage().GetBounds() | movedBounds;
  TiledChannel result(area, 0);
  result.CopyRect(moved, movedBounds, movedBounds);
  ReplaceSelection(result, false);
  for (GRect* cached : {&solidBounds_, &halfBounds_, &coverageBounds_}) {
    // An empty rectangle means that nothing reaches the level, and is left as it is.
    if (!cached->IsEmpty()) *cached += offset;
  }
  GetImage().BroadcastMessage(kSelectionChanged, &area);
}

void ImageEditor::NudgeSelection(int32_t direction, int32_t amount) {
  // Directions run clockwise from left: 0 left, 1 up, 2 right, 3 down. Any other number also moves
  // left.
  switch (direction) {
    case 1:
      return MoveSelectionBy({0, -amount});
    case 2:
      return MoveSelectionBy({amount, 0});
    case 3:
      return MoveSelectionBy({0, amount});
    default:
      return MoveSelectionBy({-amount, 0});
  }
}

void ImageEditor::LoadSelectionFromLayer(LayerID id, CombineMode mode, MessageID message) {
  const CImage& image = GetImage();
  const GRect document = image.GetBounds();
  const CLayer& layer = image.GetLayerByID(id);
  TiledChannel channel;
  // Fill layers take the other branch even if they have pixels, so their masks make the selection
  // rather than their transparency.
  if (layer.HasPixels() && layer.GetKind() != LayerKind::kFill) {
    channel = image.CopyLayerTransparency(layer, document);
  } else {
    MakeLayerMaskChannel(document, layer, channel);
  }
  SetSelection(channel, mode, message, true);
}

void ImageEditor::LoadSelectionFromLayerMask(LayerID id, CombineMode mode) {
  const CLayer& layer = GetImage().GetLayerByID(id);
  // The check comes before the mask is read and before SetSelection, so a failure leaves the
  // selection unchanged.
  if (!layer.HasLayerMask()) {
    ThrowOperationFailed(
        "$$$/Err/Tesselwick/CImage/NoLayerMask=The layer does not have a layer mask.");
  }
  SetSelection(layer.GetLayerMaskTile(), mode, kSelectionEdited, true);
}

void ImageEditor::LoadSelectionFromChannel(int32_t index) {
  SetSelection(GetImage().GetChannel(index), CombineMode::kReplace, kSelectionEdited, true);
}

}  // namespace gvf::Teluvar
