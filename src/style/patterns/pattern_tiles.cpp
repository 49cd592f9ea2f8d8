/*
 * Derives gray channels from a pattern's pixels and reads patterns from a stored four-byte form.
 * The luminance is measured once through MapPixels and kept; the matted luminance builds on it by
 * way of GetGrayVersion, and both are returned by reference into this object. ReadQuadTiles stands
 * apart: it turns a stream into a new PatternTiles.
 */
#include "style/patterns/pattern_tiles.h"

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "pixels/storage/channel/stored_rows.h"
#include "pixels/storage/quad/native_quad_tile_buffer.h"
#include "streams/read_stream.h"
#include "style/patterns/pixel_mapping.h"

namespace gvf::Teluvar {

PatternTiles::PatternTiles(const ColorSpace* space)
    : pixels_(space ? space : RGBColorSpace::Instance()) {}

const TiledChannel& PatternTiles::GetLuminance() const {
  if (!luminance_) {
    const auto measure = [](const ImageTile& colors, ImageTile& gray) {
      MaskPlane plane(gray, 0);
      colors.GetColorSpace()->GetLuminanceMask(colors, plane);
    };
    luminance_ = MapPixels(pixels_, GrayColorSpace::Instance(), false, measure).GetChannel(0);
  }
  return *luminance_;
}

const TiledChannel& PatternTiles::GetWhiteMattedLuminance() const {
  // Opaque pixels look the same over white, so the plain luminance serves and mattedLuminance_
  // stays empty.
  if (!HasTransparency()) return GetLuminance();
  if (!mattedLuminance_) {
    const auto matte = [](ImageTile& gray, ImageTile& matted) {
      // Flattening writes to the scratch tile that MapPixels fills anew for a cell, so the gray
      // array itself stays as it was.
      gray.FlattenAlpha(MatteKind::kWhite);
      matted.CopyPixelsFrom(gray);
    };
    mattedLuminance_ =
        MapPixels(GetGrayVersion(), GrayColorSpace::Instance(), false, matte).GetChannel(0);
  }
  return *mattedLuminance_;
}

ImageTileArray PatternTiles::GetGrayVersion() const {
  ImageTileArray gray(GetBounds(), GrayColorSpace::Instance(), 255, 255, HasTransparency());
  gray.SetChannel(GetLuminance(), 0);
  if (HasTransparency()) gray.SetChannel(pixels_.ChannelAt(kTransparencyIndex), kTransparencyIndex);
  return gray;
}

const TiledChannel& PatternTiles::GetChannel(int index) const {
  return index == kMattedLuminanceIndex ? GetWhiteMattedLuminance() : pixels_.ChannelAt(index);
}

PatternTiles PatternTiles::ReadQuadTiles(SReadStream& stream) {
  constexpr int32_t kVersion = 1;
  if (stream.ReadInt32() != kVersion) ThrowUnknownStoredFormat();
  // Braces evaluate their items from left to right, so the four reads follow the stream; as
  // arguments in parentheses their order would be open.
  const GRect stated{stream.ReadInt32(), stream.ReadInt32(), stream.ReadInt32(),
                     stream.ReadInt32()};
  if (stated.IsEmpty()) return PatternTiles();

  // The quads bring bounds of their own, which are checked against the data.
  NativeQuadTileBuffer quads;
  quads.Read(stream);
  // The stated bounds served the empty test alone; from here on the bounds of the quads count.
  const GRect bounds = quads.GetBounds();
  const TiledChannel alpha = quads.ExtractChannel(kTransparencyIndex);
  const bool hasTransparency = !alpha.IsAllOpaqueIn(bounds);

  ImageTileArray pixels(bounds, RGBColorSpace::Instance(), 255, 255, hasTransparency);
  for (int i = 0; i < pixels.GetColorChannelCount(); ++i) {
    pixels.SetChannel(quads.ExtractChannel(i), i);
  }
  if (hasTransparency) pixels.SetChannel(alpha, kTransparencyIndex);
  return pixels;
}

}  // namespace gvf::Teluvar
