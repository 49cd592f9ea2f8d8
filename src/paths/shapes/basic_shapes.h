#pragma once

#include "foundation/memory/auto_ref.h"
#include "paths/shapes/shape.h"

namespace gvf {

// Covers every pixel that it touches in full: its edges are never soft.
class GVRectangle final : public GVShape {
 public:
  GVRectangle() = default;
  explicit GVRectangle(const DoubleRect& rect) : rect_(rect) {}

  void GetBounds(DoubleRect& bounds, bool& inverted) const override;
  void RenderInto(TiledChannel& channel, const VRect& area, const VRect& shapeBounds,
                  bool antiAlias) const override;
  void RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                  const RectMapping& mapping, const VRect& shapeBounds,
                  bool antiAlias) const override;

 private:
  DoubleRect rect_ = DoubleRect::Empty();
};

Quellmark::auto_ref<GVShape> MakeRectangleShape(const DoubleRect& rect);

// The ellipse that fills a rectangle of whole pixels.
class GVEllipse final : public GVShape {
 public:
  void SetRect(const VRect& rect) { rect_ = rect; }

  void GetBounds(DoubleRect& bounds, bool& inverted) const override;
  void RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                  const RectMapping& mapping, const VRect& shapeBounds,
                  bool antiAlias) const override;

 private:
  VRect rect_;
};

}  // namespace gvf
