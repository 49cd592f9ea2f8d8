/*
 * Shifts tiles and planes between a layer's own coordinates and the document's through views of
 * the same memory, and rebuilds a channel over other bounds.
 */
#include "document/layers/pixel_access.h"

#include <array>
#include <span>

namespace gvf {

Teluvar::ImageTile TileMovedBy(const Teluvar::ImageTile& tile, GPoint delta) {
  std::array<uint8_t*, Teluvar::ImageTile::kMaxColorPlanes + 1> planes;
  size_t count = 0;
  for (int i = 0; i < tile.GetPlaneCount(); ++i) planes[count++] = tile.GetPlane(i);
  // Transparency goes last, after the colour planes; the extra slot in the array is for it.
  if (tile.HasTransparency()) planes[count++] = tile.GetTransparency();
  return {tile.GetBounds() + delta, tile.GetColorSpace(), tile.HasTransparency(),
          std::span(planes).first(count), tile.GetRowBytes()};
}

void WritePlaneToChannel(const MaskPlane& plane, TiledChannel& channel, GPoint channelOffset) {
  MaskPlane moved = MaskPlane::SubView(plane, plane.GetBounds());
  moved.SetRect(plane.GetBounds() - channelOffset);
  channel.WriteMask(moved);
}

TiledChannel Rebounded(const TiledChannel& channel, const GRect& bounds, uint8_t fill) {
  TiledChannel result(bounds, fill);
  const GRect common = bounds & channel.GetBounds();
  // Without common ground the result is `fill` throughout.
  if (!common.IsEmpty()) result.CopyRect(channel, common, common);
  return result;
}

}  // namespace gvf
