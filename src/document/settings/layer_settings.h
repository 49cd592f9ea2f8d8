#pragma once

#include <cstdint>

#include "document/layers/layer_types.h"
#include "document/settings/blend_ranges.h"
#include "foundation/blend_mode.h"
#include "foundation/bytes/channel_bit_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/point.h"
#include "foundation/memory/auto_ref.h"
#include "style/effects/layer_fx.h"

namespace gvf {

class TActionDescriptor;

namespace Teluvar {
class ColorSpace;
class LayerSpecificSettings;
}  // namespace Teluvar

// How far down a layer cuts its shape out of the layers beneath.
enum class Knockout : int32_t { kNone = 0, kShallow = 1, kDeep = 2 };

// Everything about a layer that is not pixels or masks.
//
// There is one for each layer in each animation frame and comp, so copies share their record until
// one of them really changes; setting a field to the value it has is no change. A reference that a
// getter returns lasts until the next change.
class LayerSettings {
 public:
  // The layer metadata items whose descriptors ReadDifference tells apart.
  static constexpr uint32_t kCurrentForm = FourCC("mlst");
  static constexpr uint32_t kLegacyForm = FourCC("mlfm");

  // Allocates nothing: all default settings share one record.
  LayerSettings();
  explicit LayerSettings(bool visible);

  // There are no moves, so a handle is never without a record.
  LayerSettings(const LayerSettings&) = default;
  LayerSettings& operator=(const LayerSettings&) = default;

  // --- Identity and place

  uint32_t GetID() const { return record_->id; }
  void SetID(uint32_t id) { Set(&Record::id, id); }

  bool IsVisible() const { return record_->visible; }
  void SetVisible(bool visible);

  const GPoint& GetOffset() const { return record_->offset; }
  void SetOffset(GPoint offset) { Set(&Record::offset, offset); }

  // Moves the layer and its effects' reference point, but not its masks.
  void OffsetBy(GPoint delta);

  // --- Masks. A linked mask moves with the layer.

  const GPoint& GetLayerMaskOffset() const { return record_->layerMaskOffset; }
  bool IsLayerMaskEnabled() const { return record_->layerMaskEnabled; }
  bool IsLayerMaskLinked() const { return record_->layerMaskLinked; }
  void SetLayerMaskOffset(GPoint offset) { Set(&Record::layerMaskOffset, offset); }
  void SetLayerMaskEnabled(bool on) { Set(&Record::layerMaskEnabled, on); }
  void SetLayerMaskLinked(bool on) { Set(&Record::layerMaskLinked, on); }

  const GPoint& GetVectorMaskOffset() const { return record_->vectorMaskOffset; }
  bool IsVectorMaskEnabled() const { return record_->vectorMaskEnabled; }
  bool IsVectorMaskLinked() const { return record_->vectorMaskLinked; }
  bool IsVectorMaskInverted() const { return record_->vectorMaskInverted; }
  void SetVectorMaskOffset(GPoint offset) { Set(&Record::vectorMaskOffset, offset); }
  void SetVectorMaskEnabled(bool on) { Set(&Record::vectorMaskEnabled, on); }
  void SetVectorMaskLinked(bool on) { Set(&Record::vectorMaskLinked, on); }
  void SetVectorMaskInverted(bool on) { Set(&Record::vectorMaskInverted, on); }

  // --- Blending

  BlendMode GetBlendMode() const { return record_->blendMode; }
  uint8_t GetOpacity() const { return record_->opacity; }
  void SetBlendMode(BlendMode mode) { Set(&Record::blendMode, mode); }
  void SetOpacity(uint8_t opacity) { Set(&Record::opacity, opacity); }

  // --- Blend options

  // The opacity of the layer's content without its effects.
  uint8_t GetFillOpacity() const { return Options().fillOpacity; }
  const BlendRangeSet& GetBlendRanges() const { return Options().ranges; }
  // The channels that the layer does not blend into.
  const ChannelBitSet& GetChannelRestrictions() const { return Options().restrictions; }
  Knockout GetKnockout() const { return Options().knockout; }
  Knockout GetKnockoutBlocking() const { return Options().knockoutBlocking; }
  bool GetBlendClipped() const { return Options().blendClipped; }
  bool GetBlendInterior() const { return Options().blendInterior; }
  bool GetTransparencyShapesLayer() const { return Options().transparencyShapesLayer; }
  bool GetLayerMaskAsGlobalMask() const { return Options().layerMaskAsGlobalMask; }
  bool GetVectorMaskAsGlobalMask() const { return Options().vectorMaskAsGlobalMask; }

  void SetFillOpacity(uint8_t opacity) { Set(&BlendOptions::fillOpacity, opacity); }
  void SetBlendRanges(const BlendRangeSet& ranges) { Set(&BlendOptions::ranges, ranges); }
  void SetChannelRestrictions(ChannelBitSet set) { Set(&BlendOptions::restrictions, set); }
  void SetKnockout(Knockout depth) { Set(&BlendOptions::knockout, depth); }
  void SetKnockoutBlocking(Knockout depth) { Set(&BlendOptions::knockoutBlocking, depth); }
  void SetBlendClipped(bool on) { Set(&BlendOptions::blendClipped, on); }
  void SetBlendInterior(bool on) { Set(&BlendOptions::blendInterior, on); }
  void SetTransparencyShapesLayer(bool on) { Set(&BlendOptions::transparencyShapesLayer, on); }
  void SetLayerMaskAsGlobalMask(bool on) { Set(&BlendOptions::layerMaskAsGlobalMask, on); }
  void SetVectorMaskAsGlobalMask(bool on) { Set(&BlendOptions::vectorMaskAsGlobalMask, on); }

  // --- Effects

  const CLayerFX& GetEffects() const { return record_->effects; }
  void SetEffects(const CLayerFX& effects);

  // The origin of the effects, in document coordinates.
  const DoublePoint& GetFXRefPoint() const { return record_->fxRefPoint; }
  void SetFXRefPoint(DoublePoint point) { Set(&Record::fxRefPoint, point); }

  // That point as seen from the layer's offset, and where it would be with the layer at `offset`.
  DoublePoint RelativeFXRefPoint() const;
  DoublePoint FXRefPointAt(GPoint offset) const;

  // --- Settings of the layer's own kind. Setting or clearing them always counts as a change.

  // Null when there are none.
  const Teluvar::LayerSpecificSettings* GetLayerSpecific() const {
    return record_->layerSpecific.get();
  }
  // Stores a clone.
  void SetLayerSpecific(const Teluvar::LayerSpecificSettings& settings);
  void ClearLayerSpecific();

  // --- Copying one aspect

  // The offsets of the layer and its masks. The effects' reference point moves with the layer.
  void CopyPositionsFrom(const LayerSettings& other);
  // The visibility and the switches of both masks.
  void CopyVisibilityAndMasksFrom(const LayerSettings& other);
  void CopyBlendOptionsFrom(const LayerSettings& other);
  // Opacity, blend mode and blend options.
  void CopyBlendingFrom(const LayerSettings& other);
  // Blending and effects. The reference point keeps its place relative to the layer.
  void CopyStyleFrom(const LayerSettings& other);
  void CopyLayerSpecific(const LayerSettings& other);

  // --- Comparing. The flags say which masks the layer has.

  bool operator==(const LayerSettings& other) const;
  bool SharesRecordWith(const LayerSettings& other) const { return record_ == other.record_; }

  bool EqualPositions(const LayerSettings& other, bool withLayerMask, bool withVectorMask) const;
  bool EqualVisibilityAndMasks(const LayerSettings& other, bool withLayerMask,
                               bool withVectorMask) const;
  bool EqualBlendOptions(const LayerSettings& other) const { return Options() == other.Options(); }
  bool EqualBlending(const LayerSettings& other) const;
  bool EqualStyle(const LayerSettings& other) const;
  bool EqualLayerSpecific(const LayerSettings& other) const;

  // Whether a layer would look the same with either.
  bool EqualForDisplay(const LayerSettings& other, bool withLayerMask, bool withVectorMask) const;

  // --- Descriptors of what differs from other settings. `space` is the document's. A value of the
  // wrong kind makes a reader throw the assertion exception.

  // Opacity, blend mode and blend options.
  static TActionDescriptor WriteBlendOptionsDifference(const LayerSettings& settings,
                                                       const LayerSettings& reference,
                                                       const Teluvar::ColorSpace* space);
  static LayerSettings ReadBlendOptions(const TActionDescriptor& descriptor,
                                        const LayerSettings& base,
                                        const Teluvar::ColorSpace* space);

  // Everything but the ID; empty for equal settings. The reader takes long and short keys alike,
  // but reads blending and effects only when `kind` is kCurrentForm, which is what the writer
  // makes, or kLegacyForm.
  static TActionDescriptor WriteDifference(const LayerSettings& settings,
                                           const LayerSettings& reference,
                                           const Teluvar::ColorSpace* space, bool longKeys);
  static LayerSettings ReadDifference(const TActionDescriptor& descriptor,
                                      const LayerSettings& base, const Teluvar::ColorSpace* space,
                                      uint32_t kind);

 private:
  struct BlendOptions {
    BlendRangeSet ranges;
    ChannelBitSet restrictions;
    uint8_t fillOpacity = 255;
    Knockout knockout = Knockout::kNone;
    Knockout knockoutBlocking = Knockout::kNone;
    bool blendClipped = true;
    bool blendInterior = false;
    bool transparencyShapesLayer = true;
    bool layerMaskAsGlobalMask = false;
    bool vectorMaskAsGlobalMask = false;

    bool operator==(const BlendOptions&) const = default;
  };

  struct Record {
    uint32_t id = kNoLayerID;
    bool visible = true;
    GPoint offset;
    GPoint layerMaskOffset;
    bool layerMaskEnabled = true;
    bool layerMaskLinked = true;
    GPoint vectorMaskOffset;
    bool vectorMaskEnabled = true;
    bool vectorMaskLinked = true;
    bool vectorMaskInverted = false;
    BlendMode blendMode = BlendMode::kNormal;
    uint8_t opacity = 255;
    BlendOptions options;
    CLayerFX effects = CLayerFX::Empty();
    DoublePoint fxRefPoint;
    Quellmark::auto_ref<const Teluvar::LayerSpecificSettings> layerSpecific;
  };

  static const LayerSettings& Default(bool visible);

  const BlendOptions& Options() const { return record_->options; }

  template <class Value>
  void Set(Value Record::*field, const Value& value) {
    if ((*record_).*field != value) record_.MakeUnique().*field = value;
  }
  template <class Value>
  void Set(Value BlendOptions::*field, const Value& value) {
    if (Options().*field != value) record_.MakeUnique().options.*field = value;
  }

  Quellmark::auto_ref<Record> record_;
};

}  // namespace gvf
