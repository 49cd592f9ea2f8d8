// LayerSettings as a descriptor of what differs from other settings.

#include <span>

#include "document/settings/layer_settings.h"
#include "document/settings/layer_specific_settings.h"
#include "pixels/storage/tile/color_space.h"
#include "streams/descriptors/point_descriptor.h"
#include "streams/descriptors/standard_enumerations.h"
#include "streams/descriptors/units.h"
#include "style/effects/descriptor_fields.h"
#include "style/effects/effects_descriptor.h"

namespace gvf {

using Teluvar::ColorSpace;
using Teluvar::LayerSpecificSettings;

namespace {

// The item that holds one of the boolean fields.
struct Switch {
  const char* key;
  // Pointers to members let PutSwitches and ReadSwitches share one table, so a flag is written and
  // read under the same key.
  bool (LayerSettings::*get)() const;
  void (LayerSettings::*set)(bool);
};

constexpr Switch kBlendSwitches[] = {
    {"blendClipped", &LayerSettings::GetBlendClipped, &LayerSettings::SetBlendClipped},
    {"blendInterior", &LayerSettings::GetBlendInterior, &LayerSettings::SetBlendInterior},
    {"transparencyShapesLayer", &LayerSettings::GetTransparencyShapesLayer,
     &LayerSettings::SetTransparencyShapesLayer},
    {"layerMaskAsGlobalMask", &LayerSettings::GetLayerMaskAsGlobalMask,
     &LayerSettings::SetLayerMaskAsGlobalMask},
    {"vectorMaskAsGlobalMask", &LayerSettings::GetVectorMaskAsGlobalMask,
     &LayerSettings::SetVectorMaskAsGlobalMask},
};
// The same fields as the first two entries above, under the keys that ReadLegacyBlendOptions looks
// for. The other three flags have no legacy item and keep their value there.
constexpr Switch kLegacyBlendSwitches[] = {
    {"_Bclp", &LayerSettings::GetBlendClipped, &LayerSettings::SetBlendClipped},
    {"_BiFX", &LayerSettings::GetBlendInterior, &LayerSettings::SetBlendInterior},
};
// The key _enab also marks the layer's own visibility in WriteDifference. The two do not clash,
// because the mask's switches sit in a descriptor nested under the mask's key.
constexpr Switch kLayerMaskSwitches[] = {
    {"_enab", &LayerSettings::IsLayerMaskEnabled, &LayerSettings::SetLayerMaskEnabled},
    {"_Lnkd", &LayerSettings::IsLayerMaskLinked, &LayerSettings::SetLayerMaskLinked},
};
constexpr Switch kVectorMaskSwitches[] = {
    {"_Invr", &LayerSettings::IsVectorMaskInverted, &LayerSettings::SetVectorMaskInverted},
    {"_enab", &LayerSettings::IsVectorMaskEnabled, &LayerSettings::SetVectorMaskEnabled},
    {"_Lnkd", &LayerSettings::IsVectorMaskLinked, &LayerSettings::SetVectorMaskLinked},
};

// An item that has a word and a code for its key.
struct TwoKeys {
  const char* word;
  const char* code;

  // Applies to writing alone. Reading goes through FindEither, which accepts both spellings.
  const char* Choose(bool longKeys) const { return longKeys ? word : code; }
};

constexpr TwoKeys kLayerMaskKeys = {"imageMask", "_IMsk"};
constexpr TwoKeys kVectorMaskKeys = {"vectorMask", "_VMsk"};
constexpr TwoKeys kFXRefPointKeys = {"FXRefPoint", "_FXRf"};
constexpr TwoKeys kLayerSpecificKeys = {"layerSpecific", "_LSpc"};

constexpr char kBlendOptionsKey[] = "blendOptions";
// Used at three levels: the layer itself, its layer mask and its vector mask. The enclosing
// descriptor tells which offset is meant.
constexpr char kOffsetKey[] = "_Ofst";

constexpr EnumPair kKnockoutPairs[] = {
    {Knockout::kNone, "none"}, {Knockout::kShallow, "shallow"}, {Knockout::kDeep, "deep"}};
constexpr EnumPair kLegacyKnockoutPairs[] = {
    {Knockout::kNone, "_Undr"}, {Knockout::kShallow, "_Locl"}, {Knockout::kDeep, "_Glob"}};
// Serves both knockout and knockoutBlocking, when writing and when reading.
constexpr EnumTable kKnockouts = {"knockout", kKnockoutPairs};
constexpr EnumTable kLegacyKnockouts = {"_BkDp", kLegacyKnockoutPairs};

// --- Writing

void PutUnlessEmpty(TActionDescriptor& descriptor, ActionKey key, const TActionDescriptor& item) {
  // Leaving out an empty item makes its absence mean "as in the reference", which is how the
  // readers treat a missing key.
  if (item.GetCount() > 0) descriptor.PutValue(TActionValue(item), key);
}

void PutOffset(TActionDescriptor& descriptor, GPoint offset) {
  TActionDescriptor point;
  point.PutInteger(kHorizontalKey, offset.x);
  point.PutInteger(kVerticalKey, offset.y);
  descriptor.PutValue(TActionValue(point), kOffsetKey);
}

void PutSwitches(TActionDescriptor& descriptor, std::span<const Switch> switches,
                 const LayerSettings& settings, const LayerSettings& reference) {
  for (const Switch& item : switches) {
    const bool on = (settings.*item.get)();
    // What is stored is the new state and not the fact of a change, so reading sets the flag to
    // that state whatever the base holds.
    if (on != (reference.*item.get)()) descriptor.PutValue(TActionValue(on), item.key);
  }
}

TActionValue MakeKnockoutEnum(Knockout depth) {
  // The value is empty for a depth without an entry in kKnockouts. WriteDifference relies on this
  // to detect such depths.
  return MakeEnumValue(kKnockouts, static_cast<int32_t>(depth));
}

// Descriptors list the channels that do blend.
TActionValue MakeBlendingChannelList(ChannelBitSet restrictions, const ColorSpace& space) {
  // With three channels and channel 1 restricted, the list names channels 0 and 2. If all are
  // restricted the list is empty, yet it is still a value, and it reads back as all restricted.
  TActionList list;
  for (int channel = 0; channel < space.GetChannelCount(); ++channel) {
    if (!restrictions.Contains(channel)) {
      list.Append(MakeChannelEnum(channel, space.GetColorRecordSpace()));
    }
  }
  return TActionValue(list);
}

TActionDescriptor LayerMaskDifference(const LayerSettings& settings,
                                      const LayerSettings& reference) {
  TActionDescriptor mask;
  const GPoint offset = settings.GetLayerMaskOffset();
  // The mask's new offset is stored as it is, and ReadLayerMask assigns it without looking at the
  // base.
  if (offset != reference.GetLayerMaskOffset()) PutOffset(mask, offset);
  PutSwitches(mask, kLayerMaskSwitches, settings, reference);
  return mask;
}

// Unlike the other offsets, that of the vector mask is stored as a distance from the reference's.
TActionDescriptor VectorMaskDifference(const LayerSettings& settings,
                                       const LayerSettings& reference) {
  TActionDescriptor mask;
  // An offset of (12, 5) against a reference of (10, 5) is stored as (2, 0). ReadVectorMask adds
  // it to the base's offset, so the result is right only on a base that has the reference's
  // offset.
  const GPoint delta = settings.GetVectorMaskOffset() - reference.GetVectorMaskOffset();
  if (delta != GPoint()) PutOffset(mask, delta);
  PutSwitches(mask, kVectorMaskSwitches, settings, reference);
  return mask;
}

TActionDescriptor FXRefPointDifference(const LayerSettings& settings,
                                       const LayerSettings& reference) {
  // The relative points are compared, but the point from GetFXRefPoint is stored. A layer whose
  // offset changed while its relative point stayed the same writes no item here, and
  // ReadDifference derives the point from the new offset.
  if (settings.RelativeFXRefPoint() == reference.RelativeFXRefPoint()) return {};
  return DescriptorOfDoublePoint(settings.GetFXRefPoint());
}

TActionDescriptor LayerSpecificDifference(const LayerSpecificSettings* settings,
                                          const LayerSpecificSettings* reference) {
  // The shortcut needs both sides. Without a reference the settings are written even if they
  // amount to none, and null settings give an empty descriptor that the caller leaves out. A
  // DictLayerSpecificSettings equals nothing, so as the reference it never stops the writing.
  if (settings && reference && reference->CompareWith(*settings)) return {};
  return LayerSpecificSettings::WriteLayerSpecificDifference(settings, reference);
}

// The settings' ranges where the list form names the channel, and the reference's elsewhere.
BlendRangeSet ListedRanges(const LayerSettings& settings, const LayerSettings& reference,
                           const ColorSpace& space) {
  // Each channel has a source and a destination record, hence half the record count. The last of
  // these pairs is left out of the loop and stays as the settings have it.
  constexpr int kChannelEnd = BlendRangeSet::kRecordCount / 2 - 1;
  BlendRangeSet ranges = settings.GetBlendRanges();
  const BlendRangeSet& kept = reference.GetBlendRanges();
  for (int channel = BlendRangeSet::kGray; channel < kChannelEnd; ++channel) {
    const int source = BlendRangeSet::SourceRecord(channel);
    const int destination = BlendRangeSet::DestinationRecord(channel);
    // An unchanged channel needs no name, since keeping either side's ranges gives the same
    // result.
    if (ranges[source] == kept[source] && ranges[destination] == kept[destination]) continue;
    if (!MakeChannelEnum(channel, space.GetColorRecordSpace()).IsEmpty()) continue;
    // Both records go back together, so a channel is taken wholly from the settings or wholly from
    // the reference.
    ranges[source] = kept[source];
    ranges[destination] = kept[destination];
  }
  return ranges;
}

// --- Reading

bool FindEither(const TActionDescriptor& descriptor, TwoKeys keys, TActionValue& value) {
  // The word is tried first, so it wins if a descriptor holds both keys.
  return descriptor.GetValue(keys.word, value) || descriptor.GetValue(keys.code, value);
}

constexpr auto OpacityFromPercent = descriptor_fields::kBytePercent.read;

Knockout KnockoutFromEnum(const EnumTable& table, const TActionValue& value) {
  return static_cast<Knockout>(LookupEnumCode(table, value));
}

GPoint OffsetFromValue(const TActionValue& value) {
  const TActionDescriptor point = value.GetDescriptor();
  // A missing axis counts as zero, so a point that has only a horizontal 7 gives (7, 0).
  const auto axis = [&](ActionKey key) { return point.HasKey(key) ? point.GetInteger(key) : 0; };
  return {axis(kHorizontalKey), axis(kVerticalKey)};
}

ChannelBitSet RestrictionsFromBlendingChannels(const TActionList& list, const ColorSpace& space) {
  ChannelBitSet restrictions;
  // The inverse of MakeBlendingChannelList: every channel starts out restricted and the listed
  // ones are released. With three channels and a list that names 0 and 2, only channel 1 stays
  // restricted.
  for (int channel = 0; channel < space.GetChannelCount(); ++channel) restrictions.Add(channel);
  for (const TActionValue& name : list) {
    restrictions.Remove(ChannelFromEnum(name, space.GetColorRecordSpace()));
  }
  return restrictions;
}

void ReadSwitches(const TActionDescriptor& descriptor, std::span<const Switch> switches,
                  LayerSettings& settings) {
  for (const Switch& item : switches) {
    // A missing item leaves the flag alone, so it keeps what the settings were copied from.
    const TActionValue value = descriptor.GetValue(item.key);
    if (!value.IsEmpty()) (settings.*item.set)(value.GetBoolean());
  }
}

void ReadLayerMask(const TActionDescriptor& mask, LayerSettings& settings) {
  TActionValue offset;
  if (mask.GetValue(kOffsetKey, offset)) settings.SetLayerMaskOffset(OffsetFromValue(offset));
  ReadSwitches(mask, kLayerMaskSwitches, settings);
}

void ReadVectorMask(const TActionDescriptor& mask, LayerSettings& settings) {
  TActionValue delta;
  if (mask.GetValue(kOffsetKey, delta)) {
    // The stored value is a distance, so this must run once only, while the settings still hold
    // the base's offset. A base of (10, 5) and a stored (2, 0) give (12, 5).
    settings.SetVectorMaskOffset(settings.GetVectorMaskOffset() + OffsetFromValue(delta));
  }
  ReadSwitches(mask, kVectorMaskSwitches, settings);
}

void ReadLegacyBlendOptions(const TActionDescriptor& options, const ColorSpace& space,
                            LayerSettings& settings) {
  TActionValue value;
  if (options.GetValue("_Md__", value)) settings.SetBlendMode(BlendModeFromEnum(value));
  // The legacy ranges come either as a descriptor or as a list. The list has the same shape as the
  // current blendRange item, so both go through FromList.
  if (options.GetValue("_BRng", value)) {
    settings.SetBlendRanges(
        value.GetKind() == TActionValue::Kind::kDescriptor
            ? BlendRangeSet::FromLegacyDescriptor(value.GetDescriptor())
            : BlendRangeSet::FromList(value.GetList(), space.GetColorRecordSpace()));
  }
  // The legacy list holds the restricted channels themselves, by index. This is the opposite of
  // channelRestrictions in the current form, which names the channels that blend, so the set is
  // filled directly and not inverted.
  if (options.GetValue("_RChn", value)) {
    ChannelBitSet restrictions;
    for (const TActionValue& index : value.GetList()) restrictions.Add(index.GetInteger());
    settings.SetChannelRestrictions(restrictions);
  }
  // Goes into the byte field without conversion, whereas fillOpacity in the current form is a
  // percentage.
  if (options.GetValue("_IOpc", value)) {
    settings.SetFillOpacity(static_cast<uint8_t>(value.GetInteger()));
  }
  if (options.GetValue("_BkDp", value)) {
    settings.SetKnockout(KnockoutFromEnum(kLegacyKnockouts, value));
  }
  ReadSwitches(options, kLegacyBlendSwitches, settings);
}

void ReadLegacyStyle(const TActionDescriptor& descriptor, const ColorSpace& space,
                     LayerSettings& settings) {
  TActionValue value;
  if (descriptor.GetValue("_LaFX", value)) {
    settings.SetEffects(LayerEffectsFromDescriptor(value.GetDescriptor()));
  }
  // In the legacy form the opacity lies beside the blend options. The current form keeps it inside
  // them, where ReadBlendOptions reads it.
  if (descriptor.GetValue("_Opct", value)) settings.SetOpacity(OpacityFromPercent(value));
  if (descriptor.GetValue("_LaBl", value)) {
    ReadLegacyBlendOptions(value.GetDescriptor(), space, settings);
  }
}

void ReadStyle(const TActionDescriptor& descriptor, const ColorSpace& space,
               LayerSettings& settings) {
  TActionValue value;
  if (descriptor.GetValue("_Lefx", value)) {
    settings.SetEffects(LayerEffectsFromDescriptor(value.GetDescriptor()));
  }
  if (descriptor.GetValue(kBlendOptionsKey, value)) {
    // The whole object is replaced, so the settings read so far are passed as the base. With any
    // other base the offsets, masks and effects already taken from the descriptor would be lost.
    settings = LayerSettings::ReadBlendOptions(value.GetDescriptor(), settings, &space);
  }
}

void ReadLayerSpecific(const TActionDescriptor& descriptor, LayerSettings& settings) {
  // Decides what happens to a descriptor that no handler recognises: with two or more items it is
  // kept whole, with one or none it leaves the layer without specific settings.
  const bool hasMoreThanItsClass = descriptor.GetCount() > 1;
  // The handlers also get the settings inherited from the base, because the descriptor may hold
  // only what differs from them.
  if (const auto recognised =
          LayerSpecificSettings::CreateFromDescriptor(descriptor, settings.GetLayerSpecific())) {
    settings.SetLayerSpecific(*recognised);
  } else if (hasMoreThanItsClass) {
    settings.SetLayerSpecific(DictLayerSpecificSettings(descriptor));
  } else {
    settings.ClearLayerSpecific();
  }
}

}  // namespace

// Holds an item for each blend option that differs, with the new value in full. The space is used
// only when the blend ranges or the channel restrictions differ, so it may be null if both are
// equal.
TActionDescriptor LayerSettings::WriteBlendOptionsDifference(const LayerSettings& settings,
                                                             const LayerSettings& reference,
                                                             const ColorSpace* space) {
  TActionDescriptor options;
  const auto putIfDifferent = [&](ActionKey key, auto getter, auto makeValue) {
    // A const reference suits getters of both kinds: it binds to a returned reference, or keeps a
    // returned value alive until the end of the call.
    const auto& field = (settings.*getter)();
    if (field != (reference.*getter)()) options.PutValue(makeValue(field), key);
  };
  putIfDifferent("_Opct", &LayerSettings::GetOpacity, MakePercentFromByte);
  putIfDifferent("_Md__", &LayerSettings::GetBlendMode, MakeBlendModeEnum);
  putIfDifferent("blendRange", &LayerSettings::GetBlendRanges, [&](const BlendRangeSet& ranges) {
    return TActionValue(ranges.ToList(space->GetColorRecordSpace()));
  });
  putIfDifferent("channelRestrictions", &LayerSettings::GetChannelRestrictions,
                 [&](ChannelBitSet set) { return MakeBlendingChannelList(set, *space); });
  putIfDifferent("fillOpacity", &LayerSettings::GetFillOpacity, MakePercentFromByte);
  putIfDifferent("knockout", &LayerSettings::GetKnockout, MakeKnockoutEnum);
  putIfDifferent("knockoutBlocking", &LayerSettings::GetKnockoutBlocking, MakeKnockoutEnum);
  PutSwitches(options, kBlendSwitches, settings, reference);

  // The class is set only once there is an item, so equal options give a plain empty descriptor,
  // which WriteDifference leaves out.
  if (options.GetCount() > 0) options.SetClass(kBlendOptionsKey);
  return options;
}

LayerSettings LayerSettings::ReadBlendOptions(const TActionDescriptor& descriptor,
                                              const LayerSettings& base, const ColorSpace* space) {
  // Starting from the base gives every option without an item the base's value. The space is
  // needed only if the descriptor has blendRange or channelRestrictions.
  LayerSettings settings = base;
  TActionValue value;
  if (descriptor.GetValue("_Opct", value)) settings.SetOpacity(OpacityFromPercent(value));
  if (descriptor.GetValue("_Md__", value)) settings.SetBlendMode(BlendModeFromEnum(value));
  if (descriptor.GetValue("blendRange", value)) {
    settings.SetBlendRanges(BlendRangeSet::FromList(value.GetList(), space->GetColorRecordSpace()));
  }
  if (descriptor.GetValue("channelRestrictions", value)) {
    settings.SetChannelRestrictions(RestrictionsFromBlendingChannels(value.GetList(), *space));
  }
  if (descriptor.GetValue("fillOpacity", value)) settings.SetFillOpacity(OpacityFromPercent(value));
  if (descriptor.GetValue("knockout", value)) {
    settings.SetKnockout(KnockoutFromEnum(kKnockouts, value));
  }
  if (descriptor.GetValue("knockoutBlocking", value)) {
    settings.SetKnockoutBlocking(KnockoutFromEnum(kKnockouts, value));
  }
  ReadSwitches(descriptor, kBlendSwitches, settings);
  return settings;
}

// First replaces what cannot be expressed by the reference's values, then writes the items that
// differ. The result is empty when nothing expressible differs. ReadDifference takes it back,
// given a base equal to the reference.
TActionDescriptor LayerSettings::WriteDifference(const LayerSettings& given,
                                                 const LayerSettings& reference,
                                                 const ColorSpace* space, bool longKeys) {
  // The ranges of a channel that the space cannot name are not listed, nor a blend mode or a
  // knockout that has no name. Counted as a difference, they would write a state that reads back as
  // another.
  LayerSettings settings = given;
  // Without a space no channel can be named, so the ranges stay as given. They must then equal the
  // reference's, since writing them needs the space.
  if (space && given.GetBlendRanges() != reference.GetBlendRanges()) {
    settings.SetBlendRanges(ListedRanges(given, reference, *space));
  }
  // Taking the reference's mode makes the field count as unchanged, so no item is written for it.
  if (MakeBlendModeEnum(given.GetBlendMode()).IsEmpty()) {
    settings.SetBlendMode(reference.GetBlendMode());
  }
  if (MakeKnockoutEnum(given.GetKnockout()).IsEmpty()) {
    settings.SetKnockout(reference.GetKnockout());
  }
  if (MakeKnockoutEnum(given.GetKnockoutBlocking()).IsEmpty()) {
    settings.SetKnockoutBlocking(reference.GetKnockoutBlocking());
  }
  TActionDescriptor descriptor;
  // Compared only after the replacements above. Settings that differ from the reference in nothing
  // but an unnamed blend mode therefore end here with an empty descriptor.
  if (settings == reference) return descriptor;

  // Written even if the visibility is unchanged, so settings that differ in any way give a
  // descriptor with at least one item. An empty one thus means that there is no difference.
  descriptor.PutValue(TActionValue(settings.IsVisible()), "_enab");
  if (settings.GetOffset() != reference.GetOffset()) PutOffset(descriptor, settings.GetOffset());
  PutUnlessEmpty(descriptor, kLayerMaskKeys.Choose(longKeys),
                 LayerMaskDifference(settings, reference));
  PutUnlessEmpty(descriptor, kVectorMaskKeys.Choose(longKeys),
                 VectorMaskDifference(settings, reference));
  // Effects are stored as a whole and not as a difference, so reading replaces the base's effects
  // outright.
  if (settings.GetEffects() != reference.GetEffects()) {
    descriptor.PutValue(TActionValue(LayerEffectsToDescriptor(settings.GetEffects())), "_Lefx");
  }
  PutUnlessEmpty(descriptor, kBlendOptionsKey,
                 WriteBlendOptionsDifference(settings, reference, space));
  PutUnlessEmpty(descriptor, kFXRefPointKeys.Choose(longKeys),
                 FXRefPointDifference(settings, reference));
  // Null on the settings' side writes no item, and ReadDifference then keeps whatever specific
  // settings its base has.
  PutUnlessEmpty(
      descriptor, kLayerSpecificKeys.Choose(longKeys),
      LayerSpecificDifference(settings.GetLayerSpecific(), reference.GetLayerSpecific()));
  return descriptor;
}

LayerSettings LayerSettings::ReadDifference(const TActionDescriptor& descriptor,
                                            const LayerSettings& base, const ColorSpace* space,
                                            uint32_t kind) {
  // What the descriptor does not mention stays as in the base, so the base should be the reference
  // that the difference was written against.
  LayerSettings settings = base;
  TActionValue value;
  if (descriptor.GetValue("_enab", value)) settings.SetVisible(value.GetBoolean());
  if (descriptor.GetValue(kOffsetKey, value)) {
    settings.SetOffset(OffsetFromValue(value));
    // The effects' reference point follows the layer to its new offset. This must come before the
    // FXRefPoint item is read below, which would otherwise be overwritten by the derived point.
    settings.SetFXRefPoint(base.FXRefPointAt(settings.GetOffset()));
  }
  if (FindEither(descriptor, kLayerMaskKeys, value)) ReadLayerMask(value.GetDescriptor(), settings);
  if (FindEither(descriptor, kVectorMaskKeys, value)) {
    ReadVectorMask(value.GetDescriptor(), settings);
  }
  if (FindEither(descriptor, kFXRefPointKeys, value)) {
    settings.SetFXRefPoint(DoublePointOfDescriptor(value.GetDescriptor()));
  }
  // Effects and blend options are read only for these two forms, and both need a space that is not
  // null. For another kind the base's style stays, while offsets, masks and visibility are still
  // read.
  if (kind == kLegacyForm) ReadLegacyStyle(descriptor, *space, settings);
  if (kind == kCurrentForm) ReadStyle(descriptor, *space, settings);
  // Accepts one key more than WriteDifference writes. The pair from kLayerSpecificKeys is tried
  // first, so the third key counts only when both of those are missing.
  if (FindEither(descriptor, kLayerSpecificKeys, value) || descriptor.GetValue("_LSpec", value)) {
    ReadLayerSpecific(value.GetDescriptor(), settings);
  }
  return settings;
}

}  // namespace gvf
