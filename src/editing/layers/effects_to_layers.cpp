// Layers made of the parts that a layer's effects paint.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/animation/animation.h"
#include "document/extensions/layer_extra_data.h"
#include "document/image/image_limits.h"
#include "document/layers/layer_name.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "effects/effect_parts.h"
#include "foundation/progress/progress_scope.h"
#include "foundation/text/string_key.h"
#include "paths/model/path_bands.h"
#include "pixels/routines/sample_math.h"
#include "style/effects/layer_fx.h"

namespace gvf::Teluvar {
namespace {

// The placement decides three things: where CreateLayersFromEffects inserts the layer, whether
// MakeLayerFromEffectPart multiplies in the source's opacity, and whether the new layer is
// clipped.
enum class Placement {
  kOuter,    // directly below the layer, with the layer's opacity
  kClipped,  // clipped above the layer's clipping group
  kAbove,    // above the clipping group, with the layer's opacity
};

// One layer to be made. Several plans can share an effect, as the outer and inner stroke do, and a
// request for that effect keeps them all. The name is a literal of the form "key=default text";
// only the pointer is held.
struct PartPlan {
  EffectPart part;
  Placement placement;
  const char* name;
  EffectIndex effect;
  bool counts;  // toward the progress
};

bool IsOn(const CLayerFX& effects, EffectIndex index) { return effects.IsEffectOn(index); }

// The parts in the order in which they are made: the outer ones first, then the others, each
// inserted at the same place above the clipping group.
std::vector<PartPlan> PlanParts(const CLayerFX& effects) {
  const LayerFXRep& rep = effects.GetRep();
  const bool bevel = IsOn(effects, EffectIndex::kBevel);
  const BevelStyle style = rep.bevel.bevelStyle;
  const bool stroke = IsOn(effects, EffectIndex::kStroke);
  const StrokeStyle position = rep.stroke.style;
  // Decides between one centered stroke layer and separate outer and inner ones.
  const bool strokeWhole = effects.IsCenteredStrokePass();
  // Affects the names only: styles other than these two are called emboss in the layer names.
  const bool bevelNamed = style == BevelStyle::kOuterBevel || style == BevelStyle::kInnerBevel;
  // Parts above the layer are inserted at one fixed place, so a part planned earlier ends up
  // higher. Satin is therefore planned before a glow from the centre, to lie above it, and
  // otherwise after the glow, to lie below it.
  const bool centreGlow = !rep.innerGlow.innerGlowSource;
  const bool satin = IsOn(effects, EffectIndex::kSatin);

  std::vector<PartPlan> plans;
  const auto add = [&](bool when, EffectPart part, Placement placement, const char* name,
                       EffectIndex effect, bool counts = true) {
    if (when) plans.push_back({part, placement, name, effect, counts});
  };
  // Outer parts go directly below the layer one after another, so here a later one ends up higher:
  // the outer glow lies above the drop shadow.
  add(IsOn(effects, EffectIndex::kDropShadow), EffectPart::kDropShadow, Placement::kOuter,
      "$$$/Image/DropShadowNameTemplate=^0's Drop Shadow", EffectIndex::kDropShadow);
  add(IsOn(effects, EffectIndex::kOuterGlow), EffectPart::kOuterGlow, Placement::kOuter,
      "$$$/Image/OuterGlowNameTemplate=^0's Outer Glow", EffectIndex::kOuterGlow);
  // A stroke in the center position that is not drawn whole passes both this test and the one for
  // the inner stroke, and so gives two layers.
  add(stroke && position != StrokeStyle::kInside && !strokeWhole, EffectPart::kOuterStroke,
      Placement::kOuter, "$$$/Image/OuterStrokeTemplate=^0's Outer Stroke", EffectIndex::kStroke);
  // Pillow emboss passes this test and the one for the inner bevel, which gives four layers.
  // Stroke emboss passes neither, nor the emboss test, and gives no bevel layer.
  const bool outerBevel = bevel && style != BevelStyle::kInnerBevel &&
                          style != BevelStyle::kEmboss && style != BevelStyle::kStrokeEmboss;
  add(outerBevel, EffectPart::kOuterBevelHighlights, Placement::kOuter,
      bevelNamed ? "$$$/OuterBevelHighlightsNameTemplate=^0's Outer Bevel Highlights"
                 : "$$$/OuterEmbossHighlightsNameTemplate=^0's Outer Emboss Highlights",
      EffectIndex::kBevel);
  add(outerBevel, EffectPart::kOuterBevelShadows, Placement::kOuter,
      bevelNamed ? "$$$/OuterBevelShadowsTemplate=^0's Outer Bevel Shadows"
                 : "$$$/OuterEmbossShadowsTemplate=^0's Outer Emboss Shadows",
      EffectIndex::kBevel);
  const bool emboss = bevel && style == BevelStyle::kEmboss;
  // Parts placed above must be planned before the clipped ones. The clipped layers are then
  // inserted beneath them, next to the clipping group; the other way round, an unclipped layer
  // would come between the group and the layers clipped to it.
  add(emboss, EffectPart::kEmbossShadows, Placement::kAbove,
      "$$$/EmbossShadowsTemplate=^0's Emboss Shadows", EffectIndex::kBevel);
  add(emboss, EffectPart::kEmbossHighlights, Placement::kAbove,
      "$$$/EmbossHighlightsTemplate=^0's Emboss Highlights", EffectIndex::kBevel);
  add(stroke && strokeWhole, EffectPart::kCenteredStroke, Placement::kAbove,
      "$$$/Image/CenteredStrokeNameTemplate=^0's Centered Stroke", EffectIndex::kStroke);
  const bool innerBevel = bevel && style != BevelStyle::kOuterBevel &&
                          style != BevelStyle::kEmboss && style != BevelStyle::kStrokeEmboss;
  add(innerBevel, EffectPart::kInnerBevelShadows, Placement::kClipped,
      bevelNamed ? "$$$/InnerBevelShadowsTemplate=^0's Inner Bevel Shadows"
                 : "$$$/InnerEmbossShadowsTemplate=^0's Inner Emboss Shadows",
      EffectIndex::kBevel);
  add(innerBevel, EffectPart::kInnerBevelHighlights, Placement::kClipped,
      bevelNamed ? "$$$/InnerBevelHighlightsNameTemplate=^0's Inner Bevel Highlights"
                 : "$$$/InnerEmbossHighlightsNameTemplate=^0's Inner Emboss Highlights",
      EffectIndex::kBevel);
  add(stroke && position != StrokeStyle::kOutside && !strokeWhole, EffectPart::kInnerStroke,
      Placement::kClipped, "$$$/Image/InnerStrokeNameTemplate=^0's Inner Stroke",
      EffectIndex::kStroke);
  add(IsOn(effects, EffectIndex::kInnerShadow), EffectPart::kInnerShadow, Placement::kClipped,
      "$$$/Image/InnerShadowNameTemplate=^0's Inner Shadow", EffectIndex::kInnerShadow);
  add(satin && centreGlow, EffectPart::kSatin, Placement::kClipped,
      "$$$/Image/SatinNameTemplate=^0's Satin", EffectIndex::kSatin);
  add(IsOn(effects, EffectIndex::kInnerGlow), EffectPart::kInnerGlow, Placement::kClipped,
      "$$$/Image/InnerGlowNameTemplate=^0's Inner Glow", EffectIndex::kInnerGlow);
  add(satin && !centreGlow, EffectPart::kSatin, Placement::kClipped,
      "$$$/Image/SatinNameTemplate=^0's Satin", EffectIndex::kSatin);
  // The fills come last and so lie lowest, right above the clipping group. They are left out of
  // the progress count.
  add(IsOn(effects, EffectIndex::kColorFill), EffectPart::kColorFill, Placement::kClipped,
      "$$$/Image/FillTemplate=^0's Color Fill", EffectIndex::kColorFill, false);
  add(IsOn(effects, EffectIndex::kGradientFill), EffectPart::kGradientFill, Placement::kClipped,
      "$$$/Image/GradientTemplate=^0's Gradient Fill", EffectIndex::kGradientFill, false);
  add(IsOn(effects, EffectIndex::kPatternFill), EffectPart::kPatternFill, Placement::kClipped,
      "$$$/Image/PatternTemplate=^0's Pattern Fill", EffectIndex::kPatternFill, false);
  return plans;
}

// Directly above the layer and every layer clipped to it.
int32_t GetInnerEffectsPosition(const CImage& image, const CLayer& layer) {
  // With the layer at 2 and clipped layers at 3 and 4, the result is 5. It equals the layer count
  // when nothing lies above, which inserts at the top.
  int32_t position = image.GetLayerPosition(layer) + 1;
  while (position < image.GetLayerCount() && image.GetLayer(position).IsClipped()) ++position;
  return position;
}

// The template's default text with the source layer's name for "^0"; the name keeps the key.
LayerName EffectLayerName(const char* keyText, const LayerName& source) {
  constexpr std::string_view kMarker = "^0";
  std::string text(DefaultKeyText(Quellmark::StringKey(keyText)).UTF8View());
  if (const size_t marker = text.find(kMarker); marker != std::string::npos) {
    text.replace(marker, kMarker.size(), DisplayText(source).UTF8View());
  }
  std::string key(keyText);
  // Cuts "$$$/Image/FillTemplate=^0's Color Fill" down to "$$$/Image/FillTemplate". Without a '=',
  // find gives npos, which erase would reject by throwing; the minimum turns it into the end of
  // the string, and nothing is cut.
  key.erase(std::min(key.find('='), key.size()));
  return {SStringPair(UnicodeString(text), key, static_cast<int32_t>(NameTag::kEffectLayer)),
          NameTag::kEffectLayer};
}

// Paints one part of the source into new tiles and inserts them as a pixel layer at the position.
// The source must still have its effects, for the part is rendered from it.
void MakeLayerFromEffectPart(CImage& image, CLayer& source, const PartPlan& plan, int32_t position,
                             LProgressScope& progress) {
  ImageTileArray tiles(GRect(), image.GetColorSpace(), 255, 0, /*hasTransparency=*/true);
  const EffectPartPaint paint = RenderEffectPart(source, plan.part, tiles, progress);
  // A part that paints nothing still becomes a layer, with bounds of one pixel instead of empty
  // ones.
  if (tiles.GetBounds().IsEmpty()) tiles.Reset({0, 0, 1, 1});
  uint8_t opacity = paint.opacity;
  // An unclipped layer no longer gets the source's opacity through the source, so it is multiplied
  // in: a source at 128 and a part at 255 give 128. For a clipped part this would apply it twice.
  if (plan.placement != Placement::kClipped) opacity = Mul255(source.GetOpacity(), opacity);

  auto layer = std::make_unique<PixelLayer>(
      &image, tiles, EffectLayerName(plan.name, source.GetName()), image.NewLayerID());
  layer->SetBlendMode(paint.blendMode);
  layer->SetOpacity(opacity);
  CLayer& added = image.AddLayer(std::move(layer), position);
  if (plan.placement == Placement::kClipped) {
    image.SetLayerClipped(added, true);
    // It is the source whose setting changes, not the new layer's. Later clipped parts repeat this
    // without further effect.
    LayerSettings settings = source.GetSettings();
    settings.SetBlendClipped(false);
    source.SetSettings(settings);
  }
  // Null for a source outside any group; the new layer then keeps its own label.
  if (const CLayer* group = image.GetEnclosingGroup(source)) {
    GetLayerExtraData(added).SetColorLabel(GetLayerExtraData(*group).GetColorLabel());
  }
}

}  // namespace

// Plans the parts, keeps those of the effect asked for, refuses a result that would be too large,
// makes the layers and last removes the converted effects from the layer. Both refusals come
// before the first layer is added, so a refused call leaves the document as it was.
void ImageEditor::CreateLayersFromEffects(LayerID id, EffectIndex effect,
                                          LProgressScope& progress) {
  CImage& image = GetImage();
  const StImageBatch batch(image);
  CLayer& layer = image.GetLayerByID(id);
  // A copy: the layer itself keeps its effects until the end, since every part is rendered from
  // it.
  CLayerFX effects = layer.GetEffects();
  std::vector<PartPlan> plans = PlanParts(effects);
  std::erase_if(plans, [effect](const PartPlan& plan) {
    return effect != EffectIndex::kAll && plan.effect != effect;
  });
  // Each part becomes a layer, which a file must hold and of which every frame holds a state: the
  // frames must still be read.
  const int64_t layers = int64_t{image.GetLayerCount()} + std::ssize(plans);
  // Exactly kMaxFileLayers layers are still accepted.
  if (layers > kMaxFileLayers) ThrowTooManyLayers();
  if (const Animation* animation = FindExtension<Animation>(image);
      animation && !AreFramesRead(animation->CountAllFrames(), layers)) {
    ThrowTooManyLayerStates();
  }
  // A double, so that the division below gives fractions: with three counted parts, 1/3, 2/3 and
  // 1. It is zero when only fills are made, but then nothing is divided by it.
  const auto total = static_cast<double>(
      std::count_if(plans.begin(), plans.end(), [](const PartPlan& plan) { return plan.counts; }));
  int32_t made = 0;
  int32_t innerPosition = kNoPosition;
  // Each part reads the layer's vector mask over its own reach: drawn once, the mask's rows are
  // kept for the parts that follow.
  const StPathBands bands(image.GetBounds(), RowWalks::kAgain);
  for (const PartPlan& plan : plans) {
    int32_t position;
    if (plan.placement == Placement::kOuter) {
      // Looked up for each part, because every layer inserted below moves the source up by one.
      position = image.GetLayerPosition(layer);
    } else {
      // Found once, after the outer parts, which are planned first and shift the source: from 1,
      // two outer parts move it to 3 and this gives 4. Looking it up again for each part would
      // count the clipped layers just made and so reverse their order.
      if (innerPosition == kNoPosition) innerPosition = GetInnerEffectsPosition(image, layer);
      position = innerPosition;
    }
    if (plan.counts) {
      LProgressScope part(&progress, ++made / total);
      MakeLayerFromEffectPart(image, layer, plan, position, part);
    } else {
      // Has no parent, so a part that does not count leaves the caller's progress where it is.
      LProgressScope part;
      MakeLayerFromEffectPart(image, layer, plan, position, part);
    }
  }
  // Goes by the effects and not by the plans, so an effect that gave no layer of its own, such as
  // a stroke emboss, is removed too. The loop relies on kPatternFill being the last index. Effects
  // in a state other than kOn stay as they are.
  for (int32_t index = 0; index <= static_cast<int32_t>(EffectIndex::kPatternFill); ++index) {
    const auto each = static_cast<EffectIndex>(index);
    if ((effect == EffectIndex::kAll || effect == each) &&
        effects.GetEffectState(each) == EffectState::kOn) {
      effects.SetEffectState(each, EffectState::kAbsent);
    }
  }
  layer.SetEffects(effects);
}

}  // namespace gvf::Teluvar
