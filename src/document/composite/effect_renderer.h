#pragma once

namespace gvf {

class CLayer;
class LProgressScope;
class MaskPlane;

namespace Teluvar {
class ImageTile;
}

// The planes that receive a stroke's coverage, each over its own bounds. Any may be null. Their
// rows must be as long as they are wide.
struct StrokeMasks {
  MaskPlane* inside = nullptr;
  MaskPlane* outside = nullptr;
  MaskPlane* center = nullptr;  // Only for a centred stroke.
};

// Paints a layer's effects into the tiles that the compositor prepares. The layer belongs to a
// document. Each operation does nothing unless the layer's effects are visible and the effect is
// on.
//
// Effects that lie on the layer are painted over all of the tile that they reach: it is for the
// compositor to cut them to the layer's shape.
class EffectRenderer {
 public:
  // The drop shadow that shows through the layer.
  virtual void RenderUnconcealedDropShadow(const CLayer& layer, Teluvar::ImageTile& tile,
                                           LProgressScope& progress) const = 0;
  // The drop shadow that the layer conceals, then the outer glow.
  virtual void RenderBehindEffects(const CLayer& layer, Teluvar::ImageTile& tile,
                                   LProgressScope& progress) const = 0;
  // The three fills, then the satin and the inner glow.
  virtual void RenderInteriorEffects(const CLayer& layer, Teluvar::ImageTile& tile,
                                     LProgressScope& progress) const = 0;
  virtual void RenderInnerShadow(const CLayer& layer, Teluvar::ImageTile& tile,
                                 LProgressScope& progress) const = 0;

  // Either tile may be null. With `dither` the outside half fades out toward the end of its reach.
  virtual void RenderBevel(const CLayer& layer, Teluvar::ImageTile* inside,
                           Teluvar::ImageTile* outside, bool dither,
                           LProgressScope& progress) const = 0;
  // The bevel, when its style is the emboss, which is drawn whole as an outside half.
  virtual void RenderEmbossOutside(const CLayer& layer, Teluvar::ImageTile& tile,
                                   LProgressScope& progress) const = 0;

  // Covers `tile`, which may be null, with the stroke's paint; the masks say where it is to show.
  // They need not be initialised, and their bounds shrink to the part that the stroke can reach.
  // False means that there is no stroke here and that the masks are to be dropped.
  virtual bool RenderStroke(const CLayer& layer, Teluvar::ImageTile* tile, const StrokeMasks& masks,
                            LProgressScope& progress) const = 0;

 protected:
  ~EffectRenderer() = default;
};

// The core sets the renderer while it runs. Without one, asking throws the null-pointer exception.
void SetEffectRenderer(const EffectRenderer* renderer);
const EffectRenderer& GetEffectRenderer();

}  // namespace gvf
