#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/image_mode.h"
#include "style/effects/effect_patterns.h"
#include "style/effects/layer_fx_fields.h"

namespace gvf {

enum class BoundsDirection {
  kForward,  // From a source rectangle to all that the effect can paint.
  kReverse,  // From a rectangle to be painted to the source that it takes.
};

// The effects of one layer, and a master switch over them. Copies are cheap and independent: they
// share a body until one of them changes.
//
// An index that names no effect throws the assertion exception, unless an operation says otherwise.
class CLayerFX : public LayerFXFields {
 public:
  using Rep = LayerFXRep;

  // Shares the body of Empty.
  CLayerFX();
  // The same settings in a body of its own. The number is ignored.
  explicit CLayerFX(int);

  // Every effect is absent and has its default settings; the master switch is on.
  static const CLayerFX& Empty();

  // The settings as they are stored. The reference lasts until the record is next changed.
  const Rep& GetRep() const { return *rep_; }
  // The same for changing, past the setters' limits; it lasts until the record is next copied.
  Rep& MakeUnique() { return Edit(); }

  // The very object that Empty returns equals only the records that share its body.
  bool operator==(const CLayerFX& other) const;
  // Whether the two render alike.
  bool LooselyEquals(const CLayerFX& other) const { return rep_->LooselyEquals(*other.rep_); }

  // --- States. None of these looks at the master switch.

  EffectState GetEffectState(EffectIndex index) const { return rep_->GetEffect(index).state; }
  bool IsEffectPresent(EffectIndex index) const { return rep_->GetEffect(index).IsPresent(); }
  bool IsEffectOn(EffectIndex index) const { return rep_->GetEffect(index).IsOn(); }
  bool AnyEffectPresent() const { return rep_->AnyEffectPresent(); }
  // Whether some effect is on.
  bool HasAnyEffect() const { return rep_->AnyEffectOn(); }

  // --- Edits. The first three also take EffectIndex::kAll.

  void SetEffectState(EffectIndex index, EffectState state);
  void SetEffectEnabled(EffectIndex index, bool enabled);
  // Restores the default settings, but not the state.
  void ResetEffect(EffectIndex index) { Edit().ResetEffect(index); }
  void SetEffectPresent(EffectIndex index, bool present);
  // With false, all effects become present and off.
  void SetAllEffectsAbsent(bool absent);
  // State and settings. An index that names no effect copies nothing.
  void CopyEffectFrom(const CLayerFX& other, EffectIndex index);
  // Takes over the gradient fill and the pattern fill where they are on there and not here, with
  // the settings that their legacy records hold.
  void CopyFillEffectsFrom(const CLayerFX& other);

  // --- Which passes the layer needs. `effectsVisible` is its document's CImage::AreEffectsVisible;
  // without that and the master switch, all are false.

  // An outer glow, or a drop shadow that the layer conceals.
  bool HasBehindEffects(bool effectsVisible) const;
  bool HasUnconcealedShadow(bool effectsVisible) const;
  bool HasInnerShadow(bool effectsVisible) const;
  // An inner glow, a satin or one of the fills.
  bool HasInteriorEffects(bool effectsVisible) const;
  // These three hold at any opacity.
  bool HasEmboss(bool effectsVisible) const;
  bool HasStroke(bool effectsVisible) const;
  bool HasBevel(bool effectsVisible) const;

  // Whether there is a bevel to draw. A stroke emboss needs the stroke, and is given as the style
  // that matches where the stroke lies.
  bool GetEffectiveBevelStyle(BevelStyle& style) const;
  // Whether a centred stroke can be drawn whole, with no bevel to go between its halves.
  bool IsCenteredStrokePass() const;
  // Whether a gradient spans the layer, so that new bounds change the pixels within them.
  bool FollowsLayerBounds() const;

  // --- Patterns and colours

  // Whatever the states of the effects.
  void CollectPatterns(Teluvar::GVPatternList& list) const;
  // Whether a pattern, whatever the state of its effect, is still a reference.
  bool HasUnresolvedPatterns() const;
  // Replaces references by the patterns of the list; those that it lacks stay references.
  void ResolvePatterns(const Teluvar::GVPatternList& list, const PatternIDMap* idMap = nullptr);
  // Whether the colours convert to the space, and every pattern in use has been resolved.
  bool CanUseInColorSpace(ColorRecordSpace space) const;

  // --- Bounds

  // Add all that the effects around the layer, or those over it, can paint. Both renew the offsets
  // that they use. The document's light angle is in whole degrees.
  void AddOuterEffectBounds(GRect& bounds, int32_t globalAngle) const;
  void AddInnerEffectBounds(GRect& bounds, int32_t globalAngle) const;

  // Fills the offset caches of the shadows and the satin that are on. The caches lie in the shared
  // body, so they hold only until some copy of the record is used with another angle.
  void UpdateEffectOffsets(Fixed globalAngle) const;

  // The reach of one effect, on or not, at its cached offset.
  GRect GetDropShadowBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetInnerShadowBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetOuterGlowBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetInnerGlowBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetBevelBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetStrokeBounds(const GRect& rect, BoundsDirection direction) const;
  GRect GetSatinBounds(const GRect& rect, BoundsDirection direction) const;

  // What must be repainted for the gradients that span the layer when its bounds change.
  GRect GetAlignedEffectsRefreshArea(const GRect& oldBounds, const GRect& newBounds,
                                     const GRect& strokeSource) const;

  // --- Stored forms; see also effects_descriptor.h and legacy_effects.h

  // Reads over the present settings. A failure leaves the record as it was.
  void FromDescriptor(const TActionDescriptor& descriptor);
  // Writes LegacyEffectsBlockSize bytes, for a document in `space`.
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const;

 private:
  bool IsShown(bool effectsVisible) const { return effectsVisible && GetMasterSwitch(); }
};

}  // namespace gvf
