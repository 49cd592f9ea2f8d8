// Floating content: what has been lifted off a layer and lies over it until it is committed.

#include <algorithm>
#include <utility>

#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/array/channel_proc.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"
#include "pixels/transform/pixel_transform.h"

namespace gvf::Teluvar {
namespace {

// A mask value moved toward the floating value by the coverage.
constexpr uint8_t TakeFloatingValue(uint8_t mask, uint8_t value, uint8_t coverage) {
  // The difference is signed, so the mask can move either way. With mask 128, value 0 and coverage
  // 128 it is -128, scaled to -64, and the result is 64. Coverage 0 leaves the mask as it is.
  return static_cast<uint8_t>(mask + MulSigned255(coverage, value - mask));
}

// Each mask pixel of `destination` (rows of `rowBytes`, pixels `step` apart, over `rect`) takes
// the floating values with their coverage.
void TakeFloatingValues(const TiledChannel& values, const TiledChannel& coverage, const GRect& rect,
                        uint8_t* destination, ptrdiff_t rowBytes, ptrdiff_t step) {
  // Pixels of `rect` outside the floating values keep what `destination` holds. The same routine
  // serves CommitFloating and AdjustLayerChannel, so the mask that is shown and the mask that is
  // committed follow the same arithmetic.
  const GRect area = rect & values.GetBounds();
  if (area.IsEmpty()) return;
  const GRect first = ScratchPieceOfRect(area);
  for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
    StScratchMaskPlane value(piece);
    StScratchMaskPlane weight(piece);
    values.ReadIntoMask(value);
    coverage.ReadIntoMask(weight);
    // Zero coverage changes no pixel, so the piece can be left out.
    if (weight.IsKnownConstant(0)) continue;
    const uint8_t* valueRow = value.GetBaseKeepConstant();
    const uint8_t* weightRow = weight.GetBaseKeepConstant();
    for (int32_t y = piece.top; y < piece.bottom; ++y) {
      // `destination` points at the corner of `rect`, not of the piece. With `rect` at (0, 0), 32
      // bytes a row and a step of 1, a piece starting at (6, 5) begins at byte 5 * 32 + 6 = 166.
      uint8_t* pixel = destination + (y - rect.top) * rowBytes + (piece.left - rect.left) * step;
      for (int32_t x = 0; x < piece.Width(); ++x, pixel += step) {
        *pixel = TakeFloatingValue(*pixel, valueRow[x], weightRow[x]);
      }
      valueRow += value.GetRowBytes();
      weightRow += weight.GetRowBytes();
    }
  }
}

}  // namespace

// Floating pixels take precedence over a floating mask. After EmptyFloating both are empty, and so
// is the answer.
GRect ImageEditor::GetFloatingBounds() const {
  const GRect pixels = floatingPixels_.GetBounds();
  return pixels.IsEmpty() ? floatingMaskValues_.GetBounds() : pixels;
}

// Chooses between pixels and mask as GetFloatingBounds does, but measures what they contain
// instead of the rectangle they are stored in.
GRect ImageEditor::GetFloatingContentBounds(bool aboveHalf) const {
  if (!floatingPixels_.GetBounds().IsEmpty()) {
    return aboveHalf ? floatingPixels_.GetBoundsAboveHalf() : floatingPixels_.GetContentBounds();
  }
  return aboveHalf ? floatingMaskValues_.GetBoundsAboveHalf()
                   : floatingMaskValues_.GetNonZeroBounds();
}

// Lifts the selected part of the single selected layer, from its mask if that is targeted and
// otherwise from its pixels. A cut on a layer that cannot be filled returns before anything is
// lifted. In both branches the copy is made before the fill, which overwrites the source.
void ImageEditor::FloatSelection(bool cut, const SharedColor& fill) {
  LProgressScope progress;
  CLayer& layer = GetSingleSelectedLayer();
  LayerEditor& editor = GetLayerEditor(layer);
  if (cut && !editor.CanFill()) return;
  const GRect area = GetSelectionBounds(kCoverageLevel);
  if (layer.HasLayerMask() && layer.IsLayerMaskTargeted()) {
    const TiledChannel mask = layer.GetLayerMaskTile();
    if (area == mask.GetBounds()) {
      floatingMaskValues_ = mask;
    } else {
      floatingMaskValues_ = TiledChannel(area, 0);
      // Only the overlap can be copied, since the selection may reach beyond the mask's tile.
      floatingMaskValues_.CopyRect(mask, area & mask.GetBounds(), area & mask.GetBounds());
    }
    // The values are kept unweighted and the selection's strength beside them, because
    // TakeFloatingValues applies the coverage when the mask is read or committed.
    floatingMaskCoverage_ = selection_;
    if (cut) editor.FillSelection(area, selection_, fill, 255);
  } else {
    CopySelectedPixels(layer.GetID(), floatingPixels_, progress);
    // Checked before the fill, so a lift that finds nothing fails with the layer unchanged and no
    // floating content left behind.
    if (floatingPixels_.IsTransparentIn(floatingPixels_.GetBounds())) {
      EmptyFloating();
      ThrowOperationFailed(
          "$$$/Err/Teluvar/General/SelectedAreaIsEmpty=The selected area is empty.");
    }
    // Must precede LoadSelectionFromFloating, which replaces the selection this fill uses as its
    // mask.
    if (cut) editor.FillSelection(area, selection_, fill, 255);
    // From here on the selection follows the transparency of the lifted pixels, so parts of it
    // that lay over empty areas of the layer drop out.
    LoadSelectionFromFloating();
  }
  // CommitFloating finds its target through this ID, so it is set once the lift has succeeded.
  floatingLayerID_ = layer.GetID();
}

// Forgets the content without invalidating anything. A caller that needs the area redrawn has to
// do that first, as DropFloating does.
void ImageEditor::EmptyFloating() {
  floatingLayerID_ = kNoLayerID;
  floatingPixels_ = ImageTileArray(GRect(), GetImage().GetColorSpace(), 255, 0, true);
  floatingMaskValues_ = floatingMaskCoverage_ = TiledChannel();
}

// Lays the floating pixels over the part of `tile` they overlap and leaves the rest alone.
// AdjustLayerTile uses it for showing and CommitFloating for writing, so both give the same blend.
void ImageEditor::BlendFloatingInto(ImageTile& tile) const {
  const GRect area = floatingPixels_.GetBounds() & tile.GetBounds();
  if (area.IsEmpty()) return;
  const ColorSpace* space = floatingPixels_.GetColorSpace();
  // Two planes come on top of the colour channels: the tile's transparency and the separate mask
  // copied from it. Three colour channels thus make five planes a piece.
  const GRect first = ScratchPieceForPlanes(area, space->GetChannelCount() + 2);
  for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
    StScratchImageTile floating(piece, space, /*hasTransparency=*/true);
    floatingPixels_.ReadTile(floating);
    StScratchMaskPlane mask(piece);
    mask.CopyFrom(MaskPlane(floating, kTransparencyIndex));
    ImageTile part(tile, piece);
    part.BlendTile(floating, mask, BlendMode::kNormal);
  }
}

// Writes the floating content into its layer. With `keep` it stays floating and can be moved and
// committed again. Without it the content is dropped even if the commit throws, and the exception
// goes on to the caller. With nothing floating the call does nothing.
void ImageEditor::CommitFloating(bool keep) {
  if (!HasFloatingContent()) return;
  try {
    CLayer* layer = GetImage().FindLayerByID(floatingLayerID_);
    // The layer is looked up by ID, which may no longer name one; that case takes the catch path
    // below.
    RequireNonNull(layer);
    if (HasFloatingMask()) {
      // The mask has to hold the whole floating rectangle before pieces are written to it, and
      // content that was moved may lie beyond its present bounds.
      if (!layer->GetLayerMaskBounds().Encloses(floatingMaskValues_.GetBounds())) {
        layer->GrowLayerMaskToDocument();
      }
      const GRect area = floatingMaskValues_.GetBounds();
      const GRect first = ScratchPieceOfRect(area);
      for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
        StScratchMaskPlane mask(piece);
        layer->ReadLayerMask(mask);
        // The scratch plane begins at the piece's own corner, so the piece is passed as the
        // rectangle that `destination` covers.
        TakeFloatingValues(floatingMaskValues_, floatingMaskCoverage_, piece, mask.GetBase(),
                           mask.GetRowBytes(), 1);
        layer->PutLayerMaskTile(mask);
      }
    } else {
      auto* pixels = dynamic_cast<PixelLayer*>(layer);
      // Floating pixels can be committed to a pixel layer only; another kind of layer makes the
      // cast null and ends here.
      RequireNonNull(pixels);
      LayerEditor& editor = GetLayerEditor(*pixels);
      // An active layer covers the document, so floating pixels beyond the layer's old edge have
      // somewhere to go. A layer that is active already, or encloses the document, needs no
      // change.
      const bool activate =
          !editor.IsActive() && !pixels->GetBounds().Encloses(GetImage().GetBounds());
      if (activate) editor.Activate();
      const GRect area = floatingPixels_.GetBounds();
      // Leaves room for this loop's tile and for the scratch planes BlendFloatingInto takes for
      // the same piece. With three colour channels that is 4 + 5 = 9 planes, within the 10 allowed
      // for.
      const GRect first =
          ScratchPieceForPlanes(area, 2 * (pixels->GetColorSpace()->GetChannelCount() + 2));
      for (const GRect& piece : RectTileIterator(area, first.Width(), first.Height())) {
        StScratchImageTile tile(piece, pixels->GetColorSpace(), /*hasTransparency=*/true);
        pixels->GetTile(tile);
        BlendFloatingInto(tile);
        pixels->PutTile(tile);
      }
      // Undoes only an activation made above; a layer that was active before the commit stays so.
      if (activate) editor.Deactivate();
    }
  } catch (...) {
    if (!keep) EmptyFloating();
    throw;
  }
  if (!keep) EmptyFloating();
}

void ImageEditor::FlushFloating() {
  if (HasFloatingContent()) CommitFloating(false);
}

void ImageEditor::DropFloating() {
  // Read before EmptyFloating, after which there would be no rectangle left to redraw.
  const GRect bounds = GetFloatingBounds();
  if (!bounds.IsEmpty()) GetImage().InvalidateRect(bounds, true, true, ChangeKind::kAll);
  EmptyFloating();
}

// The new pixels take over the old top-left corner, whatever their own origin, so the content
// stays in place while its size may change. Ignored while a mask is floating.
void ImageEditor::ReplaceFloatingPixels(const ImageTileArray& tiles) {
  if (HasFloatingMask()) return;
  const GPoint origin = floatingPixels_.GetBounds().TopLeft();
  floatingPixels_ = tiles;
  floatingPixels_.MoveTo(origin);
}

// Replaces the values at their old origin; the coverage stays as it was. Ignored unless a mask is
// floating.
void ImageEditor::ReplaceFloatingMask(const TiledChannel& channel) {
  if (!HasFloatingMask()) return;
  const GPoint origin = floatingMaskValues_.GetOrigin();
  floatingMaskValues_ = channel;
  floatingMaskValues_.MoveTo(origin);
}

// Shifts the content and invalidates both where it was and where it is now. Bounds of (6, 5, 15,
// 12) moved by (3, 2) become (9, 7, 18, 14), so (6, 5, 18, 14) is redrawn, widened by the reach of
// the layer's effects.
void ImageEditor::MoveFloatingBy(GPoint offset) {
  if (!HasFloatingContent()) return;
  const CLayer& layer = GetSingleSelectedLayer();
  // Takes the rectangle by value, so expanding it leaves the caller's bounds alone.
  const auto reach = [&](GRect rect) {
    layer.ExpandRectForEffects(rect);
    return rect;
  };
  GRect changed;
  if (HasFloatingMask()) {
    // Coverage and values move by the same offset; otherwise the weights would apply to the wrong
    // values.
    floatingMaskCoverage_.MoveTo(floatingMaskCoverage_.GetOrigin() + offset);
    changed = reach(floatingMaskValues_.GetBounds());
    floatingMaskValues_.MoveTo(floatingMaskValues_.GetOrigin() + offset);
    changed.UnionWith(reach(floatingMaskValues_.GetBounds()));
  } else {
    changed = reach(floatingPixels_.GetBounds());
    floatingPixels_.MoveTo(floatingPixels_.GetBounds().TopLeft() + offset);
    changed.UnionWith(reach(floatingPixels_.GetBounds()));
  }
  GetImage().InvalidateLayer(floatingLayerID_, changed, true, true, ChangeKind::kFloatingContent);
}

void ImageEditor::MoveFloatingTo(GPoint origin) {
  if (!HasFloatingContent()) return;
  MoveFloatingBy(origin - GetFloatingBounds().TopLeft());
}

void ImageEditor::TransformFloating(const PixelTransform& transform, int32_t interpolation,
                                    LProgressScope& progress) {
  if (!HasFloatingContent()) return;
  const CLayer& layer = GetSingleSelectedLayer();
  if (HasFloatingMask()) {
    // The coverage stays where it was lifted.
    transform.TransformChannel(floatingMaskValues_, interpolation, /*replicateEdges=*/false,
                               layer.GetLayerMaskDefaultColor(), progress);
  } else {
    transform.TransformTileArray(floatingPixels_, interpolation, 255, progress);
    // A transform can leave transparent margins. Trimming to the content keeps GetFloatingBounds
    // tight, which matters because MoveFloatingTo measures its offset from that corner.
    TChannelProc1<SetChannelBounds, GRect> trim(floatingPixels_.GetContentBounds());
    LProgressScope trimming;
    floatingPixels_.ApplyChannelProc(trimming, trim);
  }
  // Invalidates the whole document, since the result may lie far from where the content was.
  GetImage().InvalidateLayer(floatingLayerID_, GetImage().GetBounds(), true, true,
                             ChangeKind::kFloatingContent);
}

void ImageEditor::LoadSelectionFromFloating() {
  const GRect bounds = floatingPixels_.GetBounds();
  // Also covers a floating mask, which has no pixels to take a selection from.
  if (bounds.IsEmpty()) return;
  TiledChannel channel(bounds, 0);
  channel.CopyRect(floatingPixels_.ChannelAt(kTransparencyIndex), bounds, bounds);
  SetSelection(channel, CombineMode::kReplace, kSelectionChanged, true);
}

// Changes the selection while keeping floating content in step with it. Subtract and intersect cut
// the floating content itself; the other modes commit it first and then act on the selection
// alone.
void ImageEditor::SetSelectionWithFloating(const TiledChannel& channel, CombineMode mode,
                                           MessageID message) {
  if (!HasFloatingContent()) return SetSelection(channel, mode, message, true);
  if (mode != CombineMode::kSubtract && mode != CombineMode::kIntersect) {
    CommitFloating(false);
    return SetSelection(channel, mode, message, true);
  }
  // Done ahead of the combining, with the bounds as they still are, so that the parts about to be
  // cut away are redrawn too.
  GetImage().InvalidateRect(GetFloatingBounds(), true, true, ChangeKind::kAll);
  GRect remaining;
  if (!floatingPixels_.GetBounds().IsEmpty()) {
    // The mode works directly on the floating transparency, so pixels leaving the selection vanish
    // from the floating content as well.
    CombineChannels(channel, floatingPixels_.ChannelAt(kTransparencyIndex), mode);
    remaining = floatingPixels_.GetContentBounds();
  } else {
    CombineChannels(channel, floatingMaskValues_, mode);
    remaining = FindNonZeroBounds(floatingMaskValues_);
  }
  // Floating pixels at (6, 5, 15, 12) intersected with a channel at (20, 15, 30, 22) leave
  // nothing, so both the content and the selection are cleared.
  if (remaining.IsEmpty()) {
    DropFloating();
    return SetSelection(TiledChannel(), CombineMode::kReplace, kSelectionChanged, true);
  }
  SetSelection(channel, mode, message, true);
  // The selection is combined separately and may come out empty although some content remained;
  // floating content is not kept without a selection.
  if (!HasSelection()) DropFloating();
}

// --- What the document sees of floating content

bool ImageEditor::HandlesLayer(LayerID id) const { return FloatsOver(id); }

// A floating mask leaves the tile alone here; it comes in through AdjustLayerChannel.
void ImageEditor::AdjustLayerTile(ImageTile& tile, LayerID id) {
  if (FloatsOver(id) && HasFloatingPixels()) BlendFloatingInto(tile);
}

// Gives a single plane the values it would have with the floating content in place. The mask, the
// transparency and the colour channels each combine differently, and requests that miss the
// floating rectangle return unchanged.
void ImageEditor::AdjustLayerChannel(MaskPlane& plane, LayerID id, int channel) {
  if (!FloatsOver(id)) return;
  const GRect& rect = plane.GetBounds();
  if (channel == kLayerMaskIndex) {
    if (!HasFloatingMask() || (rect & floatingMaskValues_.GetBounds()).IsEmpty()) return;
    TakeFloatingValues(floatingMaskValues_, floatingMaskCoverage_, rect, plane.GetBase(),
                       plane.GetRowBytes(), 1);
    return;
  }
  if (!HasFloatingPixels()) return;
  const GRect area = rect & floatingPixels_.GetBounds();
  if (area.IsEmpty()) return;
  MaskSubPlane part(plane, area);
  if (channel == kTransparencyIndex) {
    StScratchMaskPlane floating(area);
    floatingPixels_.ReadChannelIntoMask(floating, kTransparencyIndex);
    if (floating.IsKnownConstant(0)) return;
    // Opaque floating pixels make the result opaque whatever lies below, as the screen formula
    // would.
    if (floating.IsKnownConstant(255)) return part.SetConstant(255);
    // Screening adds coverage without passing 255: 128 over 128 gives 128 + 128 - 64 = 192.
    kBlendLoops.screenPlanes8(floating.GetBaseKeepConstant(), part.GetBase(), area.Height(),
                              area.Width(), floating.GetRowBytes(), part.GetRowBytes());
    return;
  }
  // A colour channel: the floating channel over the layer's, under the floating transparency.
  StScratchMaskPlane weight(area);
  floatingPixels_.ReadChannelIntoMask(weight, kTransparencyIndex);
  StScratchMaskPlane colors(area);
  floatingPixels_.ReadChannelIntoMask(colors, channel, EdgeMode::kFill, 255);
  kBlendLoops.blendNormalMasked8(colors.GetBaseKeepConstant(), part.GetBase(),
                                 weight.GetBaseKeepConstant(), area.Height(), area.Width(),
                                 colors.GetRowBytes(), part.GetRowBytes(), weight.GetRowBytes());
}

// Without the wider bounds, content moved past the layer's edge would lie outside what the layer
// reports. A layer at (4, 3, 28, 20) with pixels floating at (20, 15, 30, 22) reports (4, 3, 30,
// 22).
void ImageEditor::AdjustLayerBounds(GRect& bounds, LayerID id) {
  if (FloatsOver(id) && HasFloatingPixels()) bounds.UnionWith(GetFloatingBounds());
}

void ImageEditor::AdjustMaskBounds(GRect& bounds, LayerID id) {
  if (FloatsOver(id) && HasFloatingMask()) bounds.UnionWith(GetFloatingBounds());
}

}  // namespace gvf::Teluvar
