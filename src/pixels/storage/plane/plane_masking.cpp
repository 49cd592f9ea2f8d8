/*
 * Runs tables and mattes over whole planes in cells that fit a scratch block. A cell is placed,
 * read from the planes, changed by a kernel and written back, in that order. The cells walk flat
 * rectangles, so the bounds of a plane have their axes swapped first.
 */
#include "pixels/storage/plane/plane_masking.h"

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/plane/plane_values.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"

namespace gvf {
namespace {

// Calls `work(cell)` for the cells of `rect` that one scratch block holds.
template <class Work>
void ForEachScratchCell(const GRect& rect, Work work) {
  if (rect.IsEmpty()) return;
  // Both callers size their scratch planes with this same function and rectangle, so each cell
  // fits into them.
  const GRect piece = ScratchPieceOfRect(rect);
  for (const GRect& cell : RectTileIterator(rect, piece.Width(), piece.Height())) work(cell);
}

// Where the mask is 0 the destination takes `fill`; elsewhere it keeps the source.
void CopyFillingUnmasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask,
                         int32_t rows, int32_t columns, ptrdiff_t rowBytes, uint8_t fill) {
  // The copy must come first, since it writes every pixel and would wipe out the fill.
  kPixelRoutines.copyPlane(source, destination, rows, columns, rowBytes, rowBytes);
  kBlendLoops.fillWhereZero8(mask, destination, rows, columns, rowBytes, rowBytes, fill);
}

}  // namespace

void MapPlaneThroughTablePieces(PixelPlane& plane, const std::array<uint8_t, 256>& table) {
  const GRect bounds = SwapRectAxes(plane.GetBounds());
  if (bounds.IsEmpty()) return;
  StScratchMaskPlane cellPixels(ScratchPieceOfRect(bounds));
  ForEachScratchCell(bounds, [&](const GRect& cell) {
    cellPixels.SetBounds(cell);
    plane.ReadIntoMask(cellPixels);
    // A constant cell needs one lookup and is written back as a constant, without its bytes being
    // touched. With a table that inverts, 100 becomes 155.
    if (cellPixels.IsConstant()) {
      cellPixels.SetConstant(table[cellPixels.GetValue()]);
    } else {
      uint8_t* bytes = cellPixels.GetBase();
      // Source and destination are the same bytes: each pixel depends on its own old value alone.
      kPixelRoutines.mapPlane(bytes, bytes, cell.Height(), cell.Width(), cellPixels.GetRowBytes(),
                              cellPixels.GetRowBytes(), table.data());
    }
    plane.WriteMask(cellPixels);
  });
}

void MatteUnderMaskPlane(const PixelPlaneRef& source, PixelPlaneRef& destination,
                         const PixelPlaneRef& mask, int32_t matteKind, uint8_t fill) {
  RequireNonNull(source);
  RequireNonNull(destination);
  // With nothing masked out the matte has no effect, so neither `matteKind` nor `fill` is looked
  // at.
  if (!mask || mask->IsAllOpaqueIn(mask->GetBounds())) return destination->CopyFrom(*source);
  if (mask->IsAllZeroIn(mask->GetBounds())) {
    const uint8_t value =
        matteKind == static_cast<int32_t>(MatteKind::kNone) ? fill : MatteByte(matteKind);
    // The caller's handle is pointed at a new plane here, while the other paths write into the
    // plane it already holds. Kind 0 with fill 17 gives a plane of 17, and kind 3 one of 255.
    destination = MakeFilledPlane(value, source->GetBounds());
    return;
  }

  const GRect bounds = SwapRectAxes(destination->GetBounds());
  if (bounds.IsEmpty()) return;
  const GRect piece = ScratchPieceOfRect(bounds);
  StScratchMaskPlane sourceCell(piece);
  StScratchMaskPlane destinationCell(piece);
  StScratchMaskPlane maskCell(piece);
  ForEachScratchCell(bounds, [&](const GRect& cell) {
    for (MaskPlane* plane : {&sourceCell, &destinationCell, &maskCell}) plane->SetBounds(cell);
    source->ReadIntoMask(sourceCell);
    // The destination is read although the four kinds replace it: a kind outside them changes
    // nothing, and the cell then goes back as it was.
    destination->ReadIntoMask(destinationCell);
    mask->ReadIntoMask(maskCell);
    const uint8_t* from = sourceCell.GetBase();
    uint8_t* to = destinationCell.GetBase();
    const uint8_t* weights = maskCell.GetBase();
    const int32_t rows = cell.Height(), columns = cell.Width();
    // The three cells share their bounds, so one stride, the width of the cell, is passed for all
    // of them.
    const ptrdiff_t rowBytes = cell.Width();
    switch (static_cast<MatteKind>(matteKind)) {
      case MatteKind::kNone:
        CopyFillingUnmasked(from, to, weights, rows, columns, rowBytes, fill);
        break;
      case MatteKind::kBlack:
        kBlendLoops.premultiplyBlack8(from, to, weights, rows, columns, rowBytes, rowBytes,
                                      rowBytes);
        break;
      case MatteKind::kGray:
        kBlendLoops.premultiplyGray8(from, to, weights, rows, columns, rowBytes, rowBytes,
                                     rowBytes);
        break;
      case MatteKind::kWhite:
        kBlendLoops.premultiplyWhite8(from, to, weights, rows, columns, rowBytes, rowBytes,
                                      rowBytes);
        break;
    }
    destination->WriteMask(destinationCell);
  });
}

}  // namespace gvf
