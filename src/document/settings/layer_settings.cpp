/*
 * Implements the changes, copies and comparisons of layer settings on top of a shared,
 * copy-on-write record. Changes go through Set, which detaches the record only when a value
 * differs, or call MakeUnique directly where that test is not wanted or was already made. The
 * copying methods are built from the setters, so copying equal values keeps the sharing, except
 * for the layer-specific settings. The comparisons mirror the copies aspect by aspect, and
 * operator== adds the fields that they pass over.
 */
#include "document/settings/layer_settings.h"

#include "document/settings/layer_specific_settings.h"

namespace gvf {

using Teluvar::LayerSpecificSettings;

// Both records are made on the first call, through the bool constructor. The default constructor
// would not do here: it calls this function and would re-enter the initialisation of `shown`.
const LayerSettings& LayerSettings::Default(bool visible) {
  static const LayerSettings shown(true);
  static const LayerSettings hidden(false);
  return visible ? shown : hidden;
}

LayerSettings::LayerSettings() : LayerSettings(Default(true)) {}

// Makes a record of its own even for default values, so LayerSettings(true) equals LayerSettings()
// without sharing its record.
LayerSettings::LayerSettings(bool visible) : record_(Quellmark::MakeRef<Record>()) {
  record_->visible = visible;
}

void LayerSettings::SetVisible(bool visible) {
  // Default settings move to the other shared record instead of getting a copy of their own.
  // Settings with their own record keep it, even if their values become the default ones again.
  if (SharesRecordWith(Default(!visible))) {
    *this = Default(visible);
  } else {
    Set(&Record::visible, visible);
  }
}

void LayerSettings::OffsetBy(GPoint delta) {
  // MakeUnique would detach a shared record even for a move by nothing.
  if (delta == GPoint()) return;
  Record& record = record_.MakeUnique();
  record.offset += delta;
  record.fxRefPoint += ToDoublePoint(delta);
}

void LayerSettings::SetEffects(const CLayerFX& effects) { Set(&Record::effects, effects); }

void LayerSettings::SetLayerSpecific(const LayerSpecificSettings& settings) {
  // The right side is evaluated first, so the clone exists before the old settings are let go,
  // even when `settings` is the object held here.
  record_.MakeUnique().layerSpecific = settings.Clone();
}

void LayerSettings::ClearLayerSpecific() { record_.MakeUnique().layerSpecific.Reset(); }

DoublePoint LayerSettings::RelativeFXRefPoint() const {
  return GetFXRefPoint() - ToDoublePoint(GetOffset());
}

DoublePoint LayerSettings::FXRefPointAt(GPoint offset) const {
  // The difference is taken first, so for the layer's own offset it is zero and the point comes
  // back without rounding.
  return GetFXRefPoint() + (ToDoublePoint(offset) - ToDoublePoint(GetOffset()));
}

void LayerSettings::CopyPositionsFrom(const LayerSettings& other) {
  // OffsetBy, unlike SetOffset, takes this layer's own reference point along; that of `other` is
  // not copied.
  OffsetBy(other.GetOffset() - GetOffset());
  SetLayerMaskOffset(other.GetLayerMaskOffset());
  SetVectorMaskOffset(other.GetVectorMaskOffset());
}

void LayerSettings::CopyVisibilityAndMasksFrom(const LayerSettings& other) {
  SetVisible(other.IsVisible());
  SetLayerMaskEnabled(other.IsLayerMaskEnabled());
  SetLayerMaskLinked(other.IsLayerMaskLinked());
  SetVectorMaskEnabled(other.IsVectorMaskEnabled());
  SetVectorMaskLinked(other.IsVectorMaskLinked());
  SetVectorMaskInverted(other.IsVectorMaskInverted());
}

void LayerSettings::CopyBlendOptionsFrom(const LayerSettings& other) {
  Set(&Record::options, other.Options());
}

void LayerSettings::CopyBlendingFrom(const LayerSettings& other) {
  SetOpacity(other.GetOpacity());
  SetBlendMode(other.GetBlendMode());
  CopyBlendOptionsFrom(other);
}

void LayerSettings::CopyStyleFrom(const LayerSettings& other) {
  CopyBlendingFrom(other);
  SetEffects(other.GetEffects());
  // With the point of `other` at 20 and its offset at 0, a layer at 3 gets 23.
  SetFXRefPoint(other.FXRefPointAt(GetOffset()));
}

void LayerSettings::CopyLayerSpecific(const LayerSettings& other) {
  if (const LayerSpecificSettings* settings = other.GetLayerSpecific()) {
    SetLayerSpecific(*settings);
  } else {
    ClearLayerSpecific();
  }
}

// A new field of Record must be added here by hand, while one of BlendOptions is compared by its
// defaulted operator. The inversion has a line of its own because EqualVisibilityAndMasks passes
// over it when the vector mask is off. The null test keeps having no layer-specific settings apart
// from having some, whatever Compare makes of the pair.
bool LayerSettings::operator==(const LayerSettings& other) const {
  if (SharesRecordWith(other)) return true;
  return GetID() == other.GetID() && EqualPositions(other, true, true) &&
         EqualVisibilityAndMasks(other, true, true) &&
         IsLayerMaskLinked() == other.IsLayerMaskLinked() &&
         IsVectorMaskLinked() == other.IsVectorMaskLinked() &&
         IsVectorMaskInverted() == other.IsVectorMaskInverted() && EqualBlending(other) &&
         GetEffects() == other.GetEffects() && GetFXRefPoint() == other.GetFXRefPoint() &&
         (GetLayerSpecific() == nullptr) == (other.GetLayerSpecific() == nullptr) &&
         EqualLayerSpecific(other);
}

bool LayerSettings::EqualPositions(const LayerSettings& other, bool withLayerMask,
                                   bool withVectorMask) const {
  if (withLayerMask && GetLayerMaskOffset() != other.GetLayerMaskOffset()) return false;
  if (withVectorMask && GetVectorMaskOffset() != other.GetVectorMaskOffset()) return false;
  return GetOffset() == other.GetOffset();
}

bool LayerSettings::EqualVisibilityAndMasks(const LayerSettings& other, bool withLayerMask,
                                            bool withVectorMask) const {
  if (IsVisible() != other.IsVisible()) return false;
  if (withLayerMask && IsLayerMaskEnabled() != other.IsLayerMaskEnabled()) return false;
  if (!withVectorMask) return true;
  if (IsVectorMaskEnabled() != other.IsVectorMaskEnabled()) return false;
  // Both masks are on or both off by now; the inversion of a mask that is off has no effect.
  return !IsVectorMaskEnabled() || IsVectorMaskInverted() == other.IsVectorMaskInverted();
}

bool LayerSettings::EqualBlending(const LayerSettings& other) const {
  return GetOpacity() == other.GetOpacity() && GetBlendMode() == other.GetBlendMode() &&
         EqualBlendOptions(other);
}

bool LayerSettings::EqualStyle(const LayerSettings& other) const {
  // The relative point lets layers at different offsets have equal styles, as CopyStyleFrom leaves
  // them.
  return EqualBlending(other) && RelativeFXRefPoint() == other.RelativeFXRefPoint() &&
         GetEffects() == other.GetEffects();
}

bool LayerSettings::EqualLayerSpecific(const LayerSettings& other) const {
  return LayerSpecificSettings::Compare(GetLayerSpecific(), other.GetLayerSpecific());
}

// The order matters: two hidden layers look alike whatever their opacity, and two of opacity 0
// whatever else differs. The ID and the mask links are not compared.
bool LayerSettings::EqualForDisplay(const LayerSettings& other, bool withLayerMask,
                                    bool withVectorMask) const {
  if (IsVisible() != other.IsVisible()) return false;
  if (!IsVisible()) return true;
  if (GetOpacity() != other.GetOpacity()) return false;
  if (GetOpacity() == 0) return true;
  return EqualVisibilityAndMasks(other, withLayerMask, withVectorMask) &&
         EqualPositions(other, withLayerMask, withVectorMask) && EqualStyle(other) &&
         EqualLayerSpecific(other);
}

}  // namespace gvf
