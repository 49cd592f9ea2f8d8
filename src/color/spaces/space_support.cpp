/*
 * Bridges tiles, which are stored as separate planes, and routines that work on raw pointers and
 * row steps. WriteNativeQuads packs part of a tile, while BlendOperands reads sizes, steps and the
 * mask once and then hands out plane pointers. It keeps references to both tiles, which must
 * outlive it.
 */
#include "color/spaces/space_support.h"

#include <algorithm>
#include <cstdlib>

#include "pixels/routines/native_quad.h"
#include "pixels/routines/routine_table.h"

namespace gvf {

using Teluvar::ImageTile;

void SetColorBytes(Teluvar::PixelImageTile& pixel, std::span<const uint8_t> bytes) {
  const std::span<uint8_t> own = pixel.GetColorBytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), own.size()), own.begin());
}

void WriteNativeQuads(const ImageTile& tile, const std::array<int, 3>& planes, const GRect& rect,
                      uint8_t* quads, ptrdiff_t rowBytes) {
  const ImageTile part(tile, rect);
  const uint8_t* red = part.GetPlane(planes[0]);
  const uint8_t* green = part.GetPlane(planes[1]);
  const uint8_t* blue = part.GetPlane(planes[2]);
  // An empty rectangle, or a tile without the red plane, leaves `quads` as it was.
  if (rect.IsEmpty() || !red) return;
  // Without transparency any plane will do as the fourth, which is then overwritten.
  kPixelRoutines.packQuad8(blue, green, red, part.HasTransparency() ? part.GetTransparency() : red,
                           quads, rect.Height(), rect.Width(), part.GetRowBytes(), rowBytes);
  if (!part.HasTransparency()) {
    kPixelRoutines.fillPlaneStrided(NativeQuadChannelByte(quads, kTransparencyIndex), rect.Height(),
                                    rect.Width(), rowBytes, sizeof(NativeQuad), 255);
  }
}

BlendOperands::BlendOperands(const ImageTile& source, MaskPlane& maskPlane, ImageTile& destination)
    : sourceIsColor(source.GetBounds().Width() == 1 && source.GetBounds().Height() == 1),
      maskIsFull(maskPlane.IsKnownConstant(255)),
      mask(maskPlane.GetBaseKeepConstant()),
      rows(destination.GetBounds().Height()),
      cols(destination.GetBounds().Width()),
      sourceRowBytes(source.GetRowBytes()),
      destinationRowBytes(destination.GetRowBytes()),
      maskRowBytes(maskPlane.GetRowBytes()),
      source_(source),
      destination_(destination) {}

const uint8_t* BlendOperands::Source(int plane) {
  if (const uint8_t* pixels = source_.GetPlane(plane)) return pixels;
  // It shares the source's row bytes, which may run upward.
  const ptrdiff_t toLastRow = std::max(rows - 1, 0) * sourceRowBytes;
  // Sized from values fixed at construction, so a later call leaves the buffer in place and
  // earlier pointers stay good. It holds at least one byte even when there are no columns.
  neutralPlane_.resize(std::abs(toLastRow) + std::max(cols, 1), 128);
  // With 3 rows and a step of -100, toLastRow is -200: the pointer starts 200 bytes in, and row 2
  // falls on the buffer's start.
  return neutralPlane_.data() - std::min<ptrdiff_t>(toLastRow, 0);
}

}  // namespace gvf
