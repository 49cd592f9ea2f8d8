#include "document/composite/layer_passes.h"

#include "document/composite/effect_renderer.h"
#include "document/composite/layer_blend_info.h"
#include "document/composite/optional_tiles.h"
#include "document/composite/stroke_pass.h"
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "foundation/progress/progress_scope.h"

namespace gvf::Teluvar {
namespace {

constexpr NoiseOffset kContentNoise{0, 0};
constexpr NoiseOffset kIsolationNoise{37, 193};
constexpr NoiseOffset kMaskPassNoise{181, 43};

void CompositeClipGroup(const LayerSurvey& survey, LayerRange clipped,
                        const CompositeTiles& tiles) {
  for (int32_t position = clipped.start; position < clipped.end; ++position) {
    CompositeLayer(survey, position, {}, tiles);
  }
}

// The passes of one layer over one rectangle. They work on up to three nested buffers:
//
//   the target     the destination, or a copy of it if a mask pass follows. It takes the effects
//                  around the layer.
//   the canvas     the target, or with isolation a copy of the backdrop that is merged into the
//                  target through the layer's shape. It takes the content and what lies on that.
//   the content    the layer's colours, and what is to be blended as one with them.
class LayerPasses {
 public:
  LayerPasses(const LayerSurvey& survey, const CLayer& layer, const LayerBlendInfo& info,
              LayerRange clipped, const CompositeTiles& tiles)
      : survey_(survey),
        layer_(layer),
        settings_(layer.GetSettings()),
        effects_(layer.GetEffects()),
        info_(info),
        clipped_(clipped),
        tiles_(tiles),
        hasEffects_(layer.HasActiveEffects()),
        isAdjustment_(layer.GetLayerType() == LayerType::kAdjustment),
        touchesBody_(!info.rect.IsEmpty()),
        drawsPixels_(touchesBody_ && settings_.GetFillOpacity() != 0),
        clipsOneByOne_(!clipped.IsEmpty() && !settings_.GetBlendClipped()),
        isIsolated_(info.needsIsolation || (touchesBody_ && clipsOneByOne_)) {}

  void Run() {
    ImageTile* target = &tiles_.destination;
    StOptionalImageTile copy(info_.NeedsMaskPass(), target, tiles_.destination);
    DrawWithEffects(*target);
    if (info_.NeedsMaskPass()) {
      MergeChangedCopy(layer_, copy, tiles_.destination, kMaskPassNoise, info_.maskPassParts);
    }
  }

 private:
  using EffectPass = void (EffectRenderer::*)(const CLayer&, ImageTile&, LProgressScope&) const;

  void DrawWithEffects(ImageTile& target) {
    Render(&EffectRenderer::RenderUnconcealedDropShadow, target);

    // All three are taken before anything that the layer conceals is painted.
    ImageTile* canvas = &target;
    StOptionalImageTile isolation(isIsolated_, canvas, KnockoutSource(target));
    if (isIsolated_ && KnocksOut()) Render(&EffectRenderer::RenderUnconcealedDropShadow, isolation);
    const StLentColorTile lent = LendContent(target);
    ImageTile* content = nullptr;
    StOptionalImageTile contentBuffer(drawsPixels_ && !lent.Get(), content, target,
                                      /*copyPixels=*/false, /*keepTransparency=*/false);
    if (content) ReadContent(KnocksOut() ? *canvas : target, *content);
    StStrokePass stroke(layer_, target);

    Render(&EffectRenderer::RenderBehindEffects, target);
    stroke.PaintOutside(target);
    if (touchesBody_) {
      if (content) CompleteContent(*content);
      DrawContent(lent.Get() ? lent.Get() : content, *canvas);
      DrawEffectsOnBody(stroke, *canvas, target);
    } else if (effects_.GetBevelStyle() != BevelStyle::kInnerBevel) {
      RenderSplitBevel(nullptr, target);
    }
    if (isIsolated_) {
      BlendLayerTile(layer_, isolation, target, kIsolationNoise,
                     IsolationParts() & ~info_.maskPassParts, BlendMode::kMaskedCopy);
    }
    stroke.PaintCenter(target);
    Render(&EffectRenderer::RenderEmbossOutside, target);
  }

  void ReadContent(const ImageTile& beneath, ImageTile& content) const {
    if (isAdjustment_) {
      layer_.ApplyAdjustment(beneath, content);
    } else {
      layer_.RequireImage().GetLayerTile(content, layer_);
    }
  }

  // The stored colours of a pixel layer are blended where they lie, unless something is to be
  // added to them first or a document extension lays other pixels over them.
  StLentColorTile LendContent(const ImageTile& target) const {
    if (!drawsPixels_ || layer_.GetLayerType() != LayerType::kPixel || !layer_.HasPixels() ||
        layer_.RequireImage().HandlesLayer(layer_) || ClipsAsGroup() || BlendsInteriorAsGroup()) {
      return {};
    }
    return static_cast<const PixelLayer&>(layer_).LendColors(target.GetBounds(),
                                                             target.GetColorSpace());
  }

  // Adds what takes on the layer's blend mode and fill opacity.
  void CompleteContent(ImageTile& content) const {
    if (ClipsAsGroup()) {
      ImageTile* backdrop = &content;
      StOptionalImageTile copy(survey_.HasKnockout(clipped_), backdrop, content);
      CompositeClipGroup(survey_, clipped_, {content, *backdrop, *backdrop});
    }
    if (BlendsInteriorAsGroup()) Render(&EffectRenderer::RenderInteriorEffects, content);
  }

  bool ClipsAsGroup() const { return !clipped_.IsEmpty() && !clipsOneByOne_; }
  bool BlendsInteriorAsGroup() const {
    return settings_.GetBlendInterior() && effects_.HasInteriorEffects(hasEffects_);
  }

  void DrawContent(const ImageTile* content, ImageTile& canvas) {
    ImageTile* backdrop = &tiles_.documentBackdrop;
    StOptionalImageTile copy(clipsOneByOne_ && survey_.HasKnockout(clipped_), backdrop, canvas);

    if (content) {
      // An adjustment changes the colours that are there and covers nothing.
      ImageTile view(canvas, /*keepTransparency=*/!isAdjustment_);
      BlendLayerTile(layer_, *content, view, kContentNoise,
                     kAllLayerParts & ~IsolationParts() & ~info_.maskPassParts,
                     layer_.GetBlendMode());
    }
    if (clipsOneByOne_) {
      CompositeClipGroup(survey_, clipped_, {canvas, *backdrop, tiles_.documentBackdrop});
    }
  }

  void DrawEffectsOnBody(StStrokePass& stroke, ImageTile& canvas, ImageTile& target) const {
    if (!settings_.GetBlendInterior()) RenderInteriorEffects(canvas);
    if (effects_.HasInnerShadow(hasEffects_)) Render(&EffectRenderer::RenderInnerShadow, canvas);
    stroke.PaintInside(canvas);
    RenderSplitBevel(&canvas, target);
  }

  bool KnocksOut() const { return info_.knockout != Knockout::kNone; }

  const ImageTile& KnockoutSource(const ImageTile& target) const {
    if (info_.knockout == Knockout::kShallow) return tiles_.groupBackdrop;
    return info_.knockout == Knockout::kDeep ? tiles_.documentBackdrop : target;
  }

  // What makes up the layer's shape.
  LayerParts IsolationParts() const {
    if (!isIsolated_) return 0;
    return kOpacityPart | kLayerMaskPart | kVectorMaskPart |
           (settings_.GetTransparencyShapesLayer() ? kTransparencyPart : 0);
  }

  void Render(EffectPass pass, ImageTile& tile) const {
    if (!hasEffects_) return;
    LProgressScope progress;
    (GetEffectRenderer().*pass)(layer_, tile, progress);
  }

  void RenderInteriorEffects(ImageTile& tile) const {
    if (effects_.HasInteriorEffects(hasEffects_))
      Render(&EffectRenderer::RenderInteriorEffects, tile);
  }

  void RenderSplitBevel(ImageTile* inside, ImageTile& outside) const {
    if (!hasEffects_ || !HasSplitBevel(effects_)) return;
    LProgressScope progress;
    GetEffectRenderer().RenderBevel(layer_, inside, &outside, /*dither=*/true, progress);
  }

  const LayerSurvey& survey_;
  const CLayer& layer_;
  const LayerSettings& settings_;
  const CLayerFX& effects_;
  const LayerBlendInfo info_;
  const LayerRange clipped_;
  CompositeTiles tiles_;
  const bool hasEffects_;
  const bool isAdjustment_;
  const bool touchesBody_;  // Otherwise only effects around the layer reach the rectangle.
  const bool drawsPixels_;
  const bool clipsOneByOne_;
  const bool isIsolated_;
};

}  // namespace

void CompositeLayer(const LayerSurvey& survey, int32_t position, LayerRange clipped,
                    const CompositeTiles& tiles) {
  const GRect rect = survey.ReachOf(position).Intersect(tiles.GetBounds());
  if (rect.IsEmpty()) return;
  TickProgress();
  const CLayer& layer = survey.LayerAt(position);
  if (const auto info = PrepareLayerBlend(rect, layer)) {
    LayerPasses(survey, layer, *info, clipped, tiles.Within(rect)).Run();
  }
}

}  // namespace gvf::Teluvar
