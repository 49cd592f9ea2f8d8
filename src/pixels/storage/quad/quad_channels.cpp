// Moving single channels into and out of a buffer of quads.

#include <algorithm>
#include <array>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/quads/quad_rect.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/grid/edge_fill.h"
#include "pixels/storage/quad/native_quad_tile_buffer.h"
#include "pixels/storage/quad/quad_store.h"

namespace gvf {
namespace {

// Pieces of `rect`, as wide as possible, that fit the standard scratch block.
RectTileIterator ScratchPieces(const GRect& rect, int32_t pixelBytes) {
  // The width is at least 1, so that an empty rectangle does not divide by zero. If the block held
  // 1200 pixels, a rectangle 500 wide would give pieces of 500 by 2, and one 3000 wide pieces of
  // 1200 by 1.
  const int32_t pixels = ScratchBlockSize() / pixelBytes;
  const int32_t width = std::clamp(rect.Width(), 1, pixels);
  return {rect, width, pixels / width};
}

}  // namespace

void NativeQuadTileBuffer::ReadChannel(const GRect& rect, uint8_t* destination, int channel,
                                       ptrdiff_t rowBytes, ptrdiff_t stride, EdgeMode mode,
                                       uint8_t outside) const {
  for (const TilePiece& piece : TileWalk(bounds_, rect)) {
    const NativeQuadTileEntry& entry = rep_->tiles[piece.index];
    uint8_t* target = BufferAt(destination, rect, rowBytes, stride, piece.rect);
    if (entry.IsConstant()) {
      kPixelRoutines.fillPlaneStrided(target, piece.Rows(), piece.Columns(), rowBytes, stride,
                                      entry.Value().Channel(channel));
    } else {
      const StTileReadLock lock(entry, piece);
      kPixelRoutines.copyPlaneStrided(NativeQuadChannelByte(lock.Bytes(), channel), target,
                                      piece.Rows(), piece.Columns(), kQuadTileRowBytes, rowBytes,
                                      kQuadBytes, stride);
    }
  }
  if (bounds_.Encloses(rect)) return;

  // Borders are read packed, one byte a pixel, whatever the stride of the destination. With kThrow
  // the inner call ends at the check above or throws.
  const auto readBorder = [&](const GRect& border, uint8_t* buffer, ptrdiff_t bufferRowBytes) {
    ReadChannel(border, buffer, channel, bufferRowBytes, 1, EdgeMode::kThrow);
  };
  FillEdges(bounds_, readBorder, rect, destination, rowBytes, stride, mode, outside);
}

void NativeQuadTileBuffer::WriteChannel(const GRect& rect, const uint8_t* source, int channel,
                                        ptrdiff_t rowBytes, ptrdiff_t stride) {
  const TileWalk walk(bounds_, rect);
  if (walk.empty()) return;
  MakeUnique();
  // Numbers outside 0 to 2 mean alpha. Writing a colour channel leaves the alpha facts true, so
  // they are kept.
  const bool isAlpha = channel < 0 || channel > 2;
  if (isAlpha) rep_->NoteAlphaWritten(walk.Area().RelativeTo(bounds_.TopLeft()));

  for (const TilePiece& piece : walk) {
    // A constant tile needs a write lock even when the whole of it is covered, because the other
    // three bytes of each pixel must survive.
    const StTileWriteLock lock(rep_->tiles[piece.index], piece);
    kPixelRoutines.copyPlaneStrided(BufferAt(source, rect, rowBytes, stride, piece.rect),
                                    NativeQuadChannelByte(lock.Bytes(), channel), piece.Rows(),
                                    piece.Columns(), rowBytes, kQuadTileRowBytes, stride,
                                    kQuadBytes);
  }
}

TiledChannel NativeQuadTileBuffer::ExtractChannel(int channel) const {
  TiledChannel extracted(bounds_, 0);
  const StScratchBuffer block;
  for (const GRect& piece : ScratchPieces(bounds_, 1)) {
    // The pieces come from the bounds themselves, so kThrow finds nothing to refuse.
    ReadChannel(piece, block.Data(), channel, piece.Width(), 1, EdgeMode::kThrow);
    extracted.WritePlane(piece, block.Data(), piece.Width());
  }
  return extracted;
}

void NativeQuadTileBuffer::WriteChannelFrom(const TiledChannel& source, int channel) {
  const StScratchBuffer block;
  // Walks this buffer's bounds, not the source's, so that each pixel is written; ReadPlane
  // supplies the 0 where the source ends.
  for (const GRect& piece : ScratchPieces(bounds_, 1)) {
    source.ReadPlane(piece, block.Data(), piece.Width());
    WriteChannel(piece, block.Data(), channel, piece.Width(), 1);
  }
}

void NativeQuadTileBuffer::FillFromIndexedChannel(const TiledChannel& indices,
                                                  std::span<const NativeQuad, 256> palette,
                                                  const GRect& sourceRect, GPoint destination,
                                                  LProgressScope& progress) {
  const StScratchBuffer block;
  const RectTileIterator pieces = ScratchPieces(sourceRect, kQuadBytes);
  double done = 0;
  for (const GRect& piece : pieces) {
    // Each index waits in the red byte of the pixel that it will become.
    const std::span pixels(reinterpret_cast<NativeQuad*>(block.Data()), piece.Area());
    const ptrdiff_t rowBytes = piece.Width() * kQuadBytes;
    // This sets one byte in four; the others hold nothing useful until the next line replaces each
    // pixel whole.
    indices.ReadPixelsStrided(piece, NativeQuadChannelByte(block.Data(), 0), rowBytes, kQuadBytes);
    // The index is read before the assignment overwrites it, so the block serves as both input and
    // output.
    for (NativeQuad& pixel : pixels) pixel = palette[pixel.red];

    WritePixels(piece + (destination - sourceRect.TopLeft()), block.Data(), rowBytes);
    // Counted after the write, so the last piece brings it to 1; the third of four gives 0.75.
    progress.SetProgress(++done / static_cast<double>(pieces.CountTiles()));
  }
}

void NativeQuadTileBuffer::FillFromGrayChannel(const TiledChannel& gray, const GRect& sourceRect,
                                               GPoint destination, LProgressScope& progress) {
  std::array<NativeQuad, 256> grays;
  // Byte 200 maps to the opaque pixel (200, 200, 200), which makes gray a special case of the
  // indexed fill.
  for (int level = 0; level < 256; ++level) grays[level] = NativeQuad::FromRGB(level, level, level);
  FillFromIndexedChannel(gray, grays, sourceRect, destination, progress);
}

}  // namespace gvf
