/*
 * Stores a layer's pixels in tiles whose coordinates lack the layer's offset, and converts at the
 * border: what comes in from the document has the offset subtracted, and what goes out has it
 * added. Reads pass through moved views or moved copies of the tiles. PutTile and
 * WriteChannelFromPlane write first and then invalidate the area in document coordinates.
 * SetBounds is the base of expanding, trimming and taking in a background's white, and it replaces
 * the tiles as its last step.
 */
#include "document/layers/pixel_layer.h"

#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "document/layers/pixel_access.h"
#include "foundation/progress/progress_scope.h"

namespace gvf::Teluvar {
namespace {

// White that is fully transparent, with a transparency channel, which is what the layer shows
// outside its bounds. Throws when `bounds` is too large.
ImageTileArray ClearPixels(const GRect& bounds, const ColorSpace* space) {
  return {CheckedImageBounds(bounds), space, 255, 0, true};
}

}  // namespace

// The offset starts at zero, so `bounds` are at once document coordinates and the layer's own.
PixelLayer::PixelLayer(CImage* image, const ColorSpace* space, const LayerName& name, bool visible,
                       const GRect& bounds, BlendMode mode, uint8_t opacity, uint8_t color,
                       uint8_t transparency, LayerID id)
    : CLayer(image, space, {}, name, visible, opacity, mode, LayerType::kPixel, id),
      tiles_(CheckedImageBounds(bounds), GetColorSpace(), color, transparency, true) {}

PixelLayer::PixelLayer(CImage* image, const ImageTileArray& tiles, const LayerName& name,
                       bool visible, BlendMode mode, uint8_t opacity, LayerID id)
    : CLayer(image, tiles.GetColorSpace(), {}, name, visible, opacity, mode, LayerType::kPixel, id),
      tiles_(tiles) {
  CheckedImageBounds(tiles.GetBounds());
}

PixelLayer::PixelLayer(CImage* image, const ColorSpace* space, const LayerName& name,
                       const GRect& bounds, uint8_t color, uint8_t transparency, LayerID id)
    : PixelLayer(image, space, name, true, bounds, BlendMode::kNormal, 255, color, transparency,
                 id) {}

PixelLayer::PixelLayer(CImage* image, const ImageTileArray& tiles, const LayerName& name,
                       LayerID id)
    : PixelLayer(image, tiles, name, true, BlendMode::kNormal, 255, id) {}

PixelLayer& PixelLayer::operator=(const PixelLayer& other) {
  if (this == &other) return *this;
  // Taken before anything is assigned, because GetBounds depends on both the tiles and the offset.
  // The union then covers the place the layer leaves as well as the one it takes.
  const GRect before = GetBounds();
  CLayer::operator=(other);
  tiles_ = other.tiles_;
  InvalidatePixels(before.GetUnionWith(GetBounds()), ChangeKind::kWholeLayer);
  return *this;
}

std::unique_ptr<CLayer> PixelLayer::Clone() const { return std::make_unique<PixelLayer>(*this); }

LayerKind PixelLayer::GetKind() const {
  // Relies on the colour space classes having the same numbers as the first entries of LayerKind.
  return static_cast<LayerKind>(GetColorSpace()->GetSpaceClass());
}

// --- Bounds

GRect PixelLayer::GetContentBoundsEx(bool aboveHalf) const {
  // When transparency does not shape the layer, its clear pixels count as content too, and so does
  // the whole document around them.
  if (!GetSettings().GetTransparencyShapesLayer()) {
    return GetBounds().GetUnionWith(GetDocumentBounds());
  }
  return (aboveHalf ? tiles_.GetBoundsAboveHalf() : tiles_.GetContentBounds()) + GetOffset();
}

bool PixelLayer::IsEmpty() const { return tiles_.IsTransparentIn(tiles_.GetBounds()); }

void PixelLayer::SetBounds(const GRect& bounds, LProgressScope& progress) {
  if (bounds == GetBounds()) return;
  if (bounds.IsEmpty()) {
    // The pixel is at 0, 0 in the layer's own coordinates, so in the document it lies at the
    // layer's offset.
    tiles_ = ClearPixels({0, 0, 1, 1}, tiles_.GetColorSpace());
    return;
  }
  // A background without transparency is white all around its pixels, and stays so: what it gains
  // is white. Any other layer shows nothing beyond its bounds, and gains clear pixels.
  const bool staysOpaque = !tiles_.HasTransparency() && IsBackground();
  // With an offset of 10, 0, new bounds that start at x = 30 give an area that starts at x = 20.
  const GRect area = bounds - GetOffset();
  ImageTileArray resized = staysOpaque ? ImageTileArray(CheckedImageBounds(area),
                                                        tiles_.GetColorSpace(), 255, 255, false)
                                       : ClearPixels(area, tiles_.GetColorSpace());
  // Only content within the new bounds is copied. Everything else keeps the fill that `resized`
  // was made with.
  const GRect kept = tiles_.GetContentBounds() & resized.GetBounds();
  if (!kept.IsEmpty()) {
    if (tiles_.HasTransparency() || staysOpaque) {
      resized.CopyRect(tiles_, kept, kept, progress);
    } else {
      // The old tiles have no transparency channel but the new ones do. So the colours are copied
      // one by one, and the copied area is then marked opaque; without that it would stay clear
      // and vanish.
      for (int channel = 0; channel < tiles_.GetChannelCount(); ++channel) {
        resized.ChannelAt(channel).CopyRect(tiles_.ChannelAt(channel), kept, kept);
      }
      resized.ChannelAt(kTransparencyIndex).FillRect(kept, 255);
    }
  }
  // Assigned last, so that a size that is refused above leaves the layer as it was.
  tiles_ = resized;
  progress.SetProgress(1.0);
}

void PixelLayer::ExpandToDocument() {
  LProgressScope progress;
  // The union keeps content that hangs over the edge of the document.
  SetBounds(GetDocumentBounds().GetUnionWith(GetContentBounds()), progress);
}

void PixelLayer::TrimToContent() {
  // Content that includes the whole document may span more than a layer can hold.
  const GRect content = GetContentBounds();
  if (content.Width() > kMaxImageSide || content.Height() > kMaxImageSide) return;
  LProgressScope progress;
  SetBounds(content, progress);
}

void PixelLayer::KeepSurroundOnLeavingBackground() {
  if (tiles_.HasTransparency() || !IsBackground()) return;
  // Must come first. SetBounds fills with white only while the layer is still a background without
  // transparency; after the next line it would gain clear pixels instead. If it throws, nothing
  // has changed yet.
  ExpandToDocument();
  tiles_ = tiles_.WithOpaqueTransparency();
}

// Moves the tiles to their place in the document and returns what must be added to the offset to
// make up for it. Tiles at 10, 10 with an offset of 5, 3 move to 15, 13, and the result is -5, -3.
// The offset itself is not changed here, so until the caller applies the result GetBounds counts
// it twice.
GPoint PixelLayer::BakeOffset() {
  tiles_.MoveTo(GetBounds().TopLeft());
  return -GetOffset();
}

// --- All channels

ImageTileArray PixelLayer::GetTiles() const { return MovedBy(tiles_, GetOffset()); }

void PixelLayer::SetTiles(const ImageTileArray& tiles) {
  ChangeLayer(ChangeKind::kWholeLayer, [&] { tiles_ = MovedBy(tiles, -GetOffset()); });
}

void PixelLayer::Rasterize(ImageTileArray& tiles, LProgressScope& progress) const {
  tiles = GetTiles();
  progress.SetProgress(1.0);
}

void PixelLayer::GetTileWithEdgeMode(ImageTile& tile, EdgeMode mode) const {
  // The moved tile is a view of the caller's memory, so reading into it fills `tile` itself.
  ImageTile moved = TileMovedBy(tile, -GetOffset());
  // An extreme offset can wrap the moved rectangle, which would leave the tile unwritten.
  if (moved.GetBounds().IsEmpty()) return GetTiles().ReadTile(tile, mode);
  tiles_.ReadTile(moved, mode);
}

void PixelLayer::PutTile(const ImageTile& tile) {
  tiles_.WriteTile(TileMovedBy(tile, -GetOffset()));
  InvalidatePixels(tile.GetBounds(), ChangeKind::kPixels);
}

// --- Single channels

bool PixelLayer::HasChannel(int channel) const {
  // Asked separately because the transparency index is not one of the numbers counted from 0. The
  // layer mask index, being negative, is refused below.
  if (channel == kTransparencyIndex) return tiles_.HasTransparency();
  return channel >= 0 && channel < tiles_.GetChannelCount();
}

// Expects the transparency index or a channel that the layer has. Missing transparency is made up
// as a constant 255 over the layer's bounds.
TiledChannel PixelLayer::ChannelInDocument(int channel) const {
  if (channel == kTransparencyIndex && !tiles_.HasTransparency()) return {GetBounds(), 255};
  return MovedBy(tiles_.ChannelAt(channel), GetOffset());
}

void PixelLayer::ReadChannel(MaskPlane& plane, int channel) const {
  // Beyond the bounds transparency reads 0 and colours read 255, which together are clear white.
  const uint8_t outside = channel == kTransparencyIndex ? 0 : 255;
  ChannelInDocument(channel).ReadIntoMask(plane, EdgeMode::kFill, outside);
}

bool PixelLayer::ReadChannelPixels(const GRect& rect, int channel, uint8_t* destination,
                                   ptrdiff_t rowBytes, ptrdiff_t stride, EdgeMode mode,
                                   uint8_t outside) const {
  return ChannelInDocument(channel).ReadPixelsStrided(rect, destination, rowBytes, stride, mode,
                                                      outside);
}

void PixelLayer::WriteChannelFromPlane(const MaskPlane& plane, int channel) {
  if (!HasChannel(channel)) return;
  WritePlaneToChannel(plane, tiles_.ChannelAt(channel), GetOffset());
  InvalidatePixels(plane.GetBounds(), ChangeKind::kPixels);
}

void PixelLayer::WriteTileRect(const GRect& rect, int channel, const uint8_t* source,
                               ptrdiff_t rowBytes, ptrdiff_t stride) {
  if (!HasChannel(channel)) return;
  tiles_.WriteChannelPixels(rect - GetOffset(), source, rowBytes, stride, channel);
}

void PixelLayer::PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) {
  if (channel == kLayerMaskIndex) {
    PutLayerMaskTile(plane);
  } else if (channel == kTransparencyIndex) {
    // Tested before the range of colours, which would reject this index. A layer without
    // transparency ignores the write.
    WriteChannelFromPlane(plane, channel);
  } else if (channel < 0 || channel >= tiles_.GetColorChannelCount()) {
    // A file may name any channel.
  } else if (sourceMode == ImageMode::kGray && GetKind() == LayerKind::kRGB) {
    // Whichever valid colour channel is named, the plane goes to all three, which gives a neutral
    // gray.
    for (const int color : {0, 2, 1}) WriteChannelFromPlane(plane, color);
  } else if (sourceMode != ImageMode::kIndexed) {
    // Indexes are positions in a colour table, not intensities, so they are dropped. A gray plane
    // for a layer that is not RGB goes to the named channel alone.
    WriteChannelFromPlane(plane, channel);
  }
}

}  // namespace gvf::Teluvar
