#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/array/channel_proc.h"
#include "pixels/storage/channel/lent_pixels.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

// The pixels of an image, a layer or a pattern: a channel for each colour of a space and perhaps
// one for transparency, all with the same bounds. Copies share their pixels until written.
//
// Channel index kTransparencyIndex names the last channel, even in an array without transparency.
// An index that names no channel throws kInvalidChannel.
class ImageTileArray {
 public:
  // Empty, with transparency.
  explicit ImageTileArray(const ColorSpace* space);
  ImageTileArray(const GRect& bounds, const ColorSpace* space, uint8_t color, uint8_t transparency,
                 bool hasTransparency);
  ImageTileArray(const GRect& bounds, const ColorSpace* space, const SharedColor& color,
                 uint8_t transparency, bool hasTransparency);
  explicit ImageTileArray(const ImageTile& tile);

  // Replace all channels by constant ones.
  void Init(const GRect& bounds, uint8_t color, uint8_t transparency, bool hasTransparency);
  void InitWithColor(const GRect& bounds, const SharedColor& color, uint8_t transparency,
                     bool hasTransparency);
  // The same, keeping whether there is transparency. Reset gives clear white.
  void Reset(const GRect& bounds) { ResetWith(bounds, 255, 0); }
  void ResetWith(const GRect& bounds, uint8_t color, uint8_t transparency) {
    Init(bounds, color, transparency, HasTransparency());
  }

  // --- Queries

  const ColorSpace* GetColorSpace() const { return space_; }
  int GetColorChannelCount() const { return space_->GetChannelCount(); }
  int GetChannelCount() const { return static_cast<int>(channels_.size()); }
  bool HasTransparency() const { return GetChannelCount() > GetColorChannelCount(); }
  // Empty for an array without channels.
  GRect GetBounds() const { return channels_.empty() ? GRect() : channels_.front().GetBounds(); }
  static GPoint GetTileSize() { return TiledChannel::GetTileSize(); }

  // Where the transparency is above 0, or above 127; the whole bounds without transparency.
  GRect GetContentBounds() const;
  GRect GetBoundsAboveHalf() const;
  bool IsTransparentIn(const GRect& rect) const;
  bool IsFullyOpaque() const;

  // The same colour channels, sharing their pixels, with a transparency opaque over the bounds in
  // place of any that there was, or with none.
  ImageTileArray WithOpaqueTransparency() const { return ColorsWithTransparency(true); }
  ImageTileArray WithoutTransparency() const { return ColorsWithTransparency(false); }

  // Arrays are equal only if they have the same space and number of channels.
  bool EqualIn(const ImageTileArray& other, const GRect& rect) const;
  bool Equals(const ImageTileArray& other) const;

  // --- Single channels

  TiledChannel& ChannelAt(int index) { return channels_[PositionOf(index)]; }
  const TiledChannel& ChannelAt(int index) const { return channels_[PositionOf(index)]; }
  TiledChannel GetChannel(int index) const { return ChannelAt(index); }
  void SetChannel(const TiledChannel& channel, int index) { ChannelAt(index) = channel; }

  void ReadChannelIntoMask(MaskPlane& mask, int index, EdgeMode mode = EdgeMode::kFill,
                           uint8_t outside = 0) const {
    ChannelAt(index).ReadIntoMask(mask, mode, outside);
  }
  void WriteChannelFromMask(const MaskPlane& mask, int index) { ChannelAt(index).WriteMask(mask); }
  bool ReadChannelPixels(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride, int index, EdgeMode mode = EdgeMode::kFill,
                         uint8_t outside = 0) const {
    return ChannelAt(index).ReadPixelsStrided(rect, destination, rowBytes, stride, mode, outside);
  }
  void WriteChannelPixels(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes,
                          ptrdiff_t stride, int index) {
    ChannelAt(index).WritePixels(rect, source, rowBytes, stride);
  }

  // --- All channels

  void MoveTo(GPoint origin);
  void MakeOpaque();
  // Multiplies the transparency, if there is one, by `mask`, which is 0 outside its bounds.
  void MultiplyAlphaByMask(const TiledChannel& mask, LProgressScope& progress);

  // With kFill the outside is clear white. A tile of another space shows channel 0 as gray.
  void ReadTile(ImageTile& tile, EdgeMode mode = EdgeMode::kFill) const;
  // The transparency is written only if both have one.
  void WriteTile(const ImageTile& tile);

  // Channels 0, 1 and 2 as the red, green and blue of quads, and the transparency (or 255) as
  // their alpha. With fewer colours they throw kInvalidChannel.
  void ReadRGBA(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes,
                EdgeMode mode = EdgeMode::kFill,
                NativeQuad outside = NativeQuad::FromRGB(255, 255, 255, 0)) const;
  void WriteRGBA(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes);

  // Channel by channel; `source` has at least as many as this array.
  void CopyRect(const ImageTileArray& source, const GRect& sourceRect,
                const GRect& destinationRect);
  void CopyRect(const ImageTileArray& source, const GRect& sourceRect, const GRect& destinationRect,
                LProgressScope& progress);
  void FillRect(const GRect& rect, uint8_t color, uint8_t transparency);
  // Shows a gray channel in this array's space; the transparency stays.
  void FillFromGrayChannel(const TiledChannel& gray, const GRect& sourceRect,
                           const GRect& destinationRect);

  // --- Processing

  // Hand `processor` tiles over the stored pixels of `rect`.
  void ProcessTiles(const GRect& rect, ImageTileProcessor& processor, LProgressScope& progress);
  void ProcessTilesConst(const GRect& rect, ConstImageTileProcessor& processor,
                         LProgressScope& progress) const;
  void ProcessNativeQuadTiles(const GRect& rect, NativeQuadTileSink& sink,
                              LProgressScope& progress) const;
  // Reads, processes and writes back all of `rect` in cells of the size of `tile`, which lies over
  // one buffer. The processor cannot end this walk.
  void ProcessInPieces(const GRect& rect, ImageTile& tile, ImageTileProcessor& processor);
  // A channel is replaced only when the procedure has succeeded on it.
  void ApplyChannelProc(LProgressScope& progress, ChannelProc& procedure);

  // --- The stored form, which patterns use. It does not record the space.

  // The colour channels, by index, that a stored form leaves out.
  static constexpr int kStoredColorSlots = 24;
  using UnstoredColors = std::bitset<kStoredColorSlots>;

  // The colours in `unstored` that hold only 255 are left out, as they were when read, so that a
  // form that leaves out the pixels of a vast array is written as small as it was read.
  void Write(SWriteStream& stream, UnstoredColors unstored = {}) const;
  // Colours that are not stored read as 255; the answer names them. A failure leaves the array as
  // it was.
  UnstoredColors Read(SReadStream& stream);

 private:
  ImageTileArray ColorsWithTransparency(bool hasTransparency) const;
  void InitWithPixel(const GRect& bounds, const PixelImageTile& pixel);
  size_t PositionOf(int index) const;

  const ColorSpace* space_;
  std::vector<TiledChannel> channels_;
};

// The colours of an array over a rectangle within one of its tiles, lent as a tile without
// transparency where ReadTile would copy them (see StLentPixels). The tile lies at the rectangle
// moved by `offset`, and must not be written.
class StLentColorTile {
 public:
  // Lends nothing.
  StLentColorTile() = default;
  // Lends nothing unless the array is in `space` and the rectangle lies within one tile.
  StLentColorTile(const ImageTileArray& array, const ColorSpace* space, const GRect& rect,
                  GPoint offset);
  StLentColorTile(const StLentColorTile&) = delete;
  StLentColorTile& operator=(const StLentColorTile&) = delete;

  // Null when nothing is lent.
  const ImageTile* Get() const { return tile_ ? &*tile_ : nullptr; }

 private:
  std::array<std::optional<StLentPixels>, ImageTile::kMaxColorPlanes> planes_;
  std::optional<ImageTile> tile_;
};

}  // namespace gvf::Teluvar
