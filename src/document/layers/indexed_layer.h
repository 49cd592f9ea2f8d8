#pragma once

#include <cstdint>
#include <memory>

#include "color/tables/color_table.h"
#include "document/layers/layer.h"

namespace gvf::Teluvar {

// The layer of an indexed document: one channel of indexes, shown as RGB through a colour table
// whose entries also give the transparency. It cannot exceed kMaxImageSide.
class IndexedLayer : public CLayer {
 public:
  // Every pixel starts as `index`.
  IndexedLayer(CImage* image, const LayerName& name, bool visible, const GRect& bounds,
               BlendMode mode, uint8_t opacity, const ColorTable& colors, uint8_t index,
               LayerID id);

  std::unique_ptr<CLayer> Clone() const override;

  ColorTable GetColorTable() const { return colors_; }

  GRect GetBounds() const override { return indexes_.GetBounds() + GetOffset(); }
  GRect GetContentBoundsEx(bool /*aboveHalf*/) const override { return GetBounds(); }
  bool IsEmpty() const override { return GetBounds().IsEmpty(); }

  // The pixels stay in place and new ones are index 0. Reports nothing.
  void SetBounds(const GRect& bounds, LProgressScope& progress);
  void ExpandToDocument() override;
  GPoint BakeOffset() override;

  // Colours; clear white outside the bounds.
  void GetTile(ImageTile& tile) const override;
  // The indexes, whichever channel is asked for.
  void ReadChannel(MaskPlane& plane, int channel) const override;

  // The indexes at their place in the document.
  TiledChannel GetTiles() const;
  void SetTiles(const TiledChannel& indexes);

  void PutTile(const MaskPlane& indexes);
  void FillRect(const GRect& rect, uint8_t index);
  // Takes only the colour channel of an indexed image.
  void PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) override;

 private:
  // In the layer's own coordinates, which lack its offset.
  TiledChannel indexes_;
  ColorTable colors_;
};

}  // namespace gvf::Teluvar
