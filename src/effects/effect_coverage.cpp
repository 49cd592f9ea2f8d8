/*
 * Walks the effects that reach beyond the layer, in the order drop shadow, outer bevel, outer glow
 * and stroke, and blends the mask of each one that is on into the same channel. Those that are off
 * are skipped and take no share of the progress.
 */
#include "effects/effect_coverage.h"

#include "document/layers/layer.h"
#include "effects/pass_settings.h"
#include "effects/passes/stroke_pass.h"
#include "effects/processors/coverage_procs.h"
#include "effects/stroke_paint.h"

namespace gvf {

using namespace fx;

void AddEffectsCoverage(const CLayer& layer, TiledChannel& channel, uint8_t threshold,
                        LProgressScope& progress) {
  if (!layer.AreEffectsVisible()) return;
  const LayerFXRep& effects = EffectsWithOffsets(layer);
  const GRect rect = channel.GetBounds();
  const bool hasBevel = HasBevelHalf(layer, BevelHalf::kOutside);
  const bool hasStroke = effects.stroke.IsOn() && effects.stroke.style != StrokeStyle::kInside;

  // The sum counts the effects to be drawn, and the ends of their shares are cumulative: three
  // effects give 1/3, 2/3 and 1. A sum of zero is never divided by, since only an effect that is
  // on asks for a share.
  const double total = effects.dropShadow.IsOn() + hasBevel + effects.outerGlow.IsOn() + hasStroke;
  int32_t begun = 0;
  const auto nextShare = [&] { return LProgressScope(&progress, ++begun / total); };
  const auto addMask = [&](const auto& effect) {
    if (!effect.IsOn()) return;
    LProgressScope share = nextShare();
    BlendEffectMaskIntoChannel(layer, rect, MaskSettingsOf(effect, SpreadRounding::kProductFirst),
                               channel, threshold, share);
  };

  addMask(effects.dropShadow);
  if (hasBevel) {
    LProgressScope share = nextShare();
    BlendBevelMasksIntoChannel(layer, rect, BevelSettingsOf(layer, BevelHalf::kOutside), channel,
                               threshold, share);
  }
  addMask(effects.outerGlow);
  if (hasStroke) {
    LProgressScope share = nextShare();
    BlendFXProc processor(channel, threshold, share);
    RenderStrokeMask(layer, rect, StrokeReach(effects.stroke), effects.stroke.style,
                     /*expand=*/true, processor);
  }
}

}  // namespace gvf
