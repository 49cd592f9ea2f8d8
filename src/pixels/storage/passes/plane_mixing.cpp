/*
 * Combines tiled planes in place under a selection or a transparency plane. Each pass nests tile
 * walkers, so that a piece never crosses a tile line of the planes involved, then locks that piece
 * and hands raw pointers to a blend loop. Mixing first gives back the pixels outside the
 * selection's bounds and then mixes those inside, with one pixel count for the progress of both.
 * Constant tiles are used as shortcuts where they are known without reading pixels.
 */
#include "pixels/storage/passes/plane_mixing.h"

#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_walkers.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/storage/buffer/vm_accessor.h"
#include "pixels/storage/plane/plane_set.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
namespace {

// The block of a piece of `columns` by `rows`: no source and no destination yet, full opacity.
BlendLoopParams MakeBlendLoopParams(int32_t columns, int32_t rows) {
  BlendLoopParams block;
  block.rows = rows;
  block.cols = columns;
  return block;
}

// The block only borrows the accessor's pointer, so the accessor has to live until the blend loop
// has run.
void SetSourceFromAccessor(BlendLoopParams& block, CVMAccessor& source) {
  block.src = source.GetBase();
  block.srcRowBytes = source.GetRowBytes();
  block.srcColBytes = 1;
}

// Every source sample is `value`.
void SetSourceConstant(BlendLoopParams& block, uint8_t value) {
  // With no source pointer the loop has just `color` to work from, and no source pixels need to be
  // locked.
  block.src = nullptr;
  block.color = value;
}

void SetDestinationFromDirtyPtr(BlendLoopParams& block, CVMDirtyPtr& destination) {
  block.dst = destination.GetWritableBase();
  block.dstRowBytes = destination.GetRowBytes();
  block.dstColBytes = 1;
}

// Mixes one piece, within one tile of every plane, for every slot that both sets hold.
void MixPiece(const PlaneSet& unfiltered, const PlaneSet& filtered, ChannelBitSet slots,
              const PixelPlane& selection, const VRect& piece) {
  // An empty answer is harmless: the piece is then mixed weight by weight, which also suits
  // weights that happen to be equal.
  const std::optional<uint8_t> weight = selection.IsConstantIn(piece, /*scanPages=*/false);
  // The filtered plane already holds the result at full weight. An empty optional doesn't equal
  // 255, so pieces with varying weights go on.
  if (weight == 255) return;
  std::optional<CVMAccessor> weights;
  if (!weight) weights.emplace(selection, piece);

  int32_t done = 0;
  for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
    if (!slots.Contains(slot)) continue;
    PushProgressStep(1, done, slots.Count());
    const PixelPlane& before = *unfiltered[slot];
    CVMDirtyPtr after(filtered[slot], piece);
    if (weights) {
      CVMAccessor original(before, piece);
      kBlendLoops.mixTowardSource8(original.GetBase(), after.GetWritableBase(), weights->GetBase(),
                                   piece.Height(), piece.Width(), original.GetRowBytes(),
                                   after.GetRowBytes(), weights->GetRowBytes());
    } else {
      const std::optional<uint8_t> value = before.IsConstantIn(piece, /*scanPages=*/false);
      // Declared outside the branch that fills it, because `block` points into its pixels until
      // the blend below is done.
      std::optional<CVMAccessor> original;
      if (!value) original.emplace(before, piece);
      BlendLoopParams block = MakeBlendLoopParams(piece.Width(), piece.Height());
      if (original) {
        SetSourceFromAccessor(block, *original);
      } else {
        SetSourceConstant(block, *value);
      }
      SetDestinationFromDirtyPtr(block, after);
      // The unfiltered pixels are laid over the filtered ones, so the weight is reversed: 128
      // gives them opacity 127, and 0 gives 255, which restores them fully.
      block.opacity = static_cast<uint8_t>(255 - *weight);
      kBlendLoops.blendNormalPlane8(block);
    }
    after.WriteBack();
    PopProgressRange();
  }
}

// Outside the selection the filtered planes take the unfiltered pixels back.
void RestoreOutside(const PlaneSet& unfiltered, const PlaneSet& filtered, ChannelBitSet slots,
                    const VRect& inside, const VRect& area, int64_t& done, int64_t total) {
  // `done` belongs to the caller, so the restored pieces and the pieces mixed later count towards
  // the same total.
  const auto restore = [&](const VRect& piece) {
    PushProgressArea(piece, done, total);
    int32_t channelsDone = 0;
    for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
      if (!slots.Contains(slot)) continue;
      PushProgressStep(1, channelsDone, slots.Count());
      filtered[slot]->CopyRectFrom(*unfiltered[slot], piece);
      PopProgressRange();
    }
    PopProgressRange();
  };
  // When the selection doesn't meet the area, all of it is restored in one go and there is no
  // difference to walk.
  if (inside.IsEmpty()) return restore(area);
  RectDifferenceIterator outside(inside, area);
  for (VRect piece; outside.Next(piece);) restore(piece);
}

}  // namespace

void MixPlaneSetsThroughMask(const PlaneSet& unfiltered, const PlaneSet& filtered,
                             const PixelPlaneRef& selection, const VRect& area) {
  // Without a selection plane the filtered planes stay as they are, which is the filter's full
  // effect.
  if (!unfiltered.FirstPlane() || !filtered.FirstPlane() || !selection || area.IsEmpty()) return;
  // A slot held by only one of the sets drops out here, and its plane is not touched.
  const ChannelBitSet slots = unfiltered.GetMask() & filtered.GetMask();
  if (slots.IsEmpty()) return;
  const int64_t total = area.Area();
  int64_t done = 0;

  const VRect inside = selection->GetBounds() & area;
  if (inside != area) RestoreOutside(unfiltered, filtered, slots, inside, area, done, total);
  if (inside.IsEmpty()) return;

  // The three grids may start at different points, so each walker cuts the pieces of the one
  // before. Column lines at 128 and at 37 turn 0 to 128 into 0 to 37 and 37 to 128. Only the first
  // plane of each set is walked, which relies on the other planes of that set having the same tile
  // lines.
  TileAreaWalker first = unfiltered.FirstPlane()->TileWalker(inside, /*progress=*/false);
  for (VRect a; first.Next(a);) {
    TileAreaWalker second = filtered.FirstPlane()->TileWalker(a, /*progress=*/false);
    for (VRect b; second.Next(b);) {
      TileAreaWalker third = selection->TileWalker(b, /*progress=*/false);
      for (VRect piece; third.Next(piece);) {
        PushProgressArea(piece, done, total);
        MixPiece(unfiltered, filtered, slots, *selection, piece);
        PopProgressRange();
      }
    }
  }
}

void FillPlaneThroughMask(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& area, const PixelPlaneRef& selection, uint8_t value) {
  RequireNonNull(destination);
  // The source plays no part in a plain fill, so it may be null here; it is required only below.
  if (!selection) return destination->FillRect(area, value);
  RequireNonNull(source);
  // The copy has to come first, as the loop below blends `value` over what the destination holds.
  // Weight 0 then leaves the source pixel and weight 255 gives `value`.
  destination->CopyRectFrom(*source, area);
  TileAreaWalker pieces = destination->TileWalker(area, /*progress=*/true);
  for (VRect piece; pieces.Next(piece);) {
    TileAreaWalker parts = selection->TileWalker(piece, /*progress=*/true);
    for (VRect part; parts.Next(part);) {
      TickProgress();
      CVMDirtyPtr pixels(destination, part);
      CVMAccessor weights(selection, part);
      kBlendLoops.blendNormalColorMasked8(value, pixels.GetWritableBase(), weights.GetBase(),
                                          part.Height(), part.Width(), pixels.GetRowBytes(),
                                          weights.GetRowBytes());
      pixels.WriteBack();
    }
  }
}

void CompensateTransparency(const TransparencyMatte& matte, const PixelPlaneRef& color,
                            const VRect& area) {
  // This return precedes the check of `color`, so a null colour plane is accepted when there is no
  // matte to remove.
  if (matte.matteMode == static_cast<int32_t>(MatteKind::kNone) || !matte.transparency) return;
  RequireNonNull(color);
  const auto unmatte = [&] {
    switch (static_cast<MatteKind>(matte.matteMode)) {
      case MatteKind::kBlack:
        return kBlendLoops.unpremultiplyBlack8;
      case MatteKind::kWhite:
        return kBlendLoops.unpremultiplyWhite8;
      // kNone has returned above, so what arrives here is gray or a number outside the
      // enumeration.
      default:
        return kBlendLoops.unpremultiplyGray8;
    }
  }();
  const PixelPlane& transparency = *matte.transparency;
  TileAreaWalker pieces = transparency.TileWalker(area, /*progress=*/true);
  for (VRect piece; pieces.Next(piece);) {
    const std::optional<uint8_t> alpha = transparency.IsConstantIn(piece, /*scanPages=*/false);
    // Walking the transparency first lets a whole constant tile be skipped before any colour
    // pixels are locked for writing. An empty optional equals neither number, so tiles with
    // varying values go on.
    if (alpha == 0 || alpha == 255) continue;
    TileAreaWalker parts = color->TileWalker(piece, /*progress=*/true);
    for (VRect part; parts.Next(part);) {
      CVMAccessor coverage(transparency, part);
      CVMDirtyPtr pixels(color, part);
      uint8_t* bytes = pixels.GetWritableBase();
      // The same pointer and row distance serve as input and output, so the colours are converted
      // in place.
      unmatte(bytes, bytes, coverage.GetBase(), part.Height(), part.Width(), pixels.GetRowBytes(),
              pixels.GetRowBytes(), coverage.GetRowBytes());
      pixels.WriteBack();
    }
  }
}

}  // namespace gvf
