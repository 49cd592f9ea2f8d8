#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/layers/layer.h"

namespace gvf::Teluvar {

// The ordinary layer, whose pixels are stored. All around them it is clear white.
//
// The constructors throw when the pixels would exceed kMaxImageSide. Writes are clipped to the
// layer's bounds, and ignore a channel that it does not have.
class PixelLayer : public CLayer {
 public:
  // Every colour channel holds `color`.
  PixelLayer(CImage* image, const ColorSpace* space, const LayerName& name, bool visible,
             const GRect& bounds, BlendMode mode, uint8_t opacity, uint8_t color,
             uint8_t transparency, LayerID id);
  PixelLayer(CImage* image, const ImageTileArray& tiles, const LayerName& name, bool visible,
             BlendMode mode, uint8_t opacity, LayerID id);
  // Visible, normal and fully opaque.
  PixelLayer(CImage* image, const ColorSpace* space, const LayerName& name, const GRect& bounds,
             uint8_t color, uint8_t transparency, LayerID id);
  PixelLayer(CImage* image, const ImageTileArray& tiles, const LayerName& name, LayerID id);

  PixelLayer(const PixelLayer&) = default;
  PixelLayer& operator=(const PixelLayer& other);

  std::unique_ptr<CLayer> Clone() const override;
  LayerKind GetKind() const override;

  GRect GetBounds() const override { return tiles_.GetBounds() + GetOffset(); }
  GRect GetContentBoundsEx(bool aboveHalf) const override;
  bool IsEmpty() const override;

  // Crops or extends the pixels, which stay in place, and reports nothing: within the new
  // bounds the layer shows what it showed. Empty bounds leave one clear pixel.
  virtual void SetBounds(const GRect& bounds, LProgressScope& progress);
  void ExpandToDocument() override;
  void TrimToContent() override;
  GPoint BakeOffset() override;
  // Called on the background as it becomes an ordinary layer, which shows nothing beyond its
  // bounds. Without transparency it is white all around its pixels: it takes that white in, over
  // the document, and is opaque there in a transparency of its own, so that it shows what it
  // showed. Fails with ImageTooLarge, changing nothing, when that would be too big.
  void KeepSurroundOnLeavingBackground();

  // All pixels, at their place in the document.
  ImageTileArray GetTiles() const;
  void SetTiles(const ImageTileArray& tiles);
  void Rasterize(ImageTileArray& tiles, LProgressScope& progress) const override;

  void GetTile(ImageTile& tile) const override { GetTileWithEdgeMode(tile, EdgeMode::kFill); }
  virtual void GetTileWithEdgeMode(ImageTile& tile, EdgeMode mode) const;
  void PutTile(const ImageTile& tile);
  // The stored colours of `rect` for reading in place of GetTile's copy, when they lie within one
  // tile and are in `space`.
  StLentColorTile LendColors(const GRect& rect, const ColorSpace* space) const {
    return {tiles_, space, rect - GetOffset(), GetOffset()};
  }

  // A layer without a transparency channel is opaque within its bounds.
  void ReadChannel(MaskPlane& plane, int channel) const override;
  void WriteChannelFromPlane(const MaskPlane& plane, int channel);
  // A gray plane goes to all colours of an RGB layer; one of indexes goes nowhere.
  void PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) override;

  // One channel to or from a buffer. Reading answers whether all pixels are known to be the same;
  // writing reports nothing.
  bool ReadChannelPixels(const GRect& rect, int channel, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride, EdgeMode mode = EdgeMode::kFill,
                         uint8_t outside = 0) const;
  void WriteTileRect(const GRect& rect, int channel, const uint8_t* source, ptrdiff_t rowBytes,
                     ptrdiff_t stride);

 private:
  bool HasChannel(int channel) const;
  TiledChannel ChannelInDocument(int channel) const;

  // In the layer's own coordinates, which lack its offset.
  ImageTileArray tiles_;
};

}  // namespace gvf::Teluvar
