/*
 * Connects the compositor to the effects: an object registers itself when it is built, and its
 * methods are then reached through the EffectRenderer interface.
 */
#pragma once

#include "document/composite/effect_renderer.h"

namespace gvf {

// The compositor's effect renderer for as long as it lives.
class StLayerEffectRenderer final : public EffectRenderer {
 public:
  StLayerEffectRenderer() { SetEffectRenderer(this); }
  // Leaves no renderer registered, not the one set before, so the lifetimes of two objects must
  // not overlap.
  ~StLayerEffectRenderer() { SetEffectRenderer(nullptr); }
  // A copy would unregister the original when it is destroyed.
  StLayerEffectRenderer(const StLayerEffectRenderer&) = delete;
  StLayerEffectRenderer& operator=(const StLayerEffectRenderer&) = delete;

  void RenderUnconcealedDropShadow(const CLayer& layer, Teluvar::ImageTile& tile,
                                   LProgressScope& progress) const override;
  void RenderBehindEffects(const CLayer& layer, Teluvar::ImageTile& tile,
                           LProgressScope& progress) const override;
  void RenderInteriorEffects(const CLayer& layer, Teluvar::ImageTile& tile,
                             LProgressScope& progress) const override;
  void RenderInnerShadow(const CLayer& layer, Teluvar::ImageTile& tile,
                         LProgressScope& progress) const override;
  // Either tile may be null, and its half is then left out.
  void RenderBevel(const CLayer& layer, Teluvar::ImageTile* inside, Teluvar::ImageTile* outside,
                   bool dither, LProgressScope& progress) const override;
  void RenderEmbossOutside(const CLayer& layer, Teluvar::ImageTile& tile,
                           LProgressScope& progress) const override;
  // Returns false if no stroke is visible; a null tile asks for the masks alone.
  bool RenderStroke(const CLayer& layer, Teluvar::ImageTile* tile, const StrokeMasks& masks,
                    LProgressScope& progress) const override;
};

}  // namespace gvf
