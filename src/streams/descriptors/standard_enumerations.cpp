/*
 * Connects the numbers of the document model with stored enumerators through constant tables. Each
 * reader passes its table to LookupEnumCode and the matching writer passes the same table to
 * MakeEnumValue, so one list of pairs serves both directions. Channels are the exception:
 * ChannelTable picks the pairs by color space, and for other spaces reading and writing fall back
 * on different lists.
 */
#include "streams/descriptors/standard_enumerations.h"

namespace gvf {
namespace {

// These names are compared and written exactly as spelt here, so changing one changes both the
// files written and the files understood. Those at the end are words because they have no entry in
// the key code table.
constexpr EnumPair kBlendModePairs[] = {
    {BlendMode::kNormal, "_Nrml"},
    {BlendMode::kDarken, "_Drkn"},
    {BlendMode::kLighten, "_Lghn"},
    {BlendMode::kHue, "_H___"},
    {BlendMode::kSaturation, "_Strt"},
    {BlendMode::kColor, "_Clr_"},
    {BlendMode::kLuminosity, "_Lmns"},
    {BlendMode::kMultiply, "_Mltp"},
    {BlendMode::kScreen, "_Scrn"},
    {BlendMode::kDissolve, "_Dslv"},
    {BlendMode::kDodgeShadows, "_DdgS"},
    {BlendMode::kDodgeMidtones, "_DdgM"},
    {BlendMode::kDodgeHighlights, "_DdgH"},
    {BlendMode::kBurnShadows, "_BrnS"},
    {BlendMode::kBurnMidtones, "_BrnM"},
    {BlendMode::kBurnHighlights, "_BrnH"},
    {BlendMode::kClear, "_Clar"},
    {BlendMode::kOverlay, "_Ovrl"},
    {BlendMode::kHardLight, "_HrdL"},
    {BlendMode::kSoftLight, "_SftL"},
    {BlendMode::kDesaturate, "_Dstt"},
    {BlendMode::kSaturate, "_Str_"},
    {BlendMode::kDifference, "_Dfrn"},
    {BlendMode::kExclusion, "_Xclu"},
    {BlendMode::kColorDodge, "_CDdg"},
    {BlendMode::kColorBurn, "_CBrn"},
    {BlendMode::kBehind, "_Bhnd"},
    {BlendMode::kPassThrough, "passThrough"},
    {BlendMode::kLinearDodge, "linearDodge"},
    {BlendMode::kLinearBurn, "linearBurn"},
    {BlendMode::kLinearLight, "linearLight"},
    {BlendMode::kVividLight, "vividLight"},
    {BlendMode::kPinLight, "pinLight"},
    {BlendMode::kHardMix, "hardMix"},
};
constexpr EnumTable kBlendModes{"_BlnM", kBlendModePairs};

// Shared by two enumerations, whose values therefore differ only in their type. No pair uses 0, so
// a 0 read through this list means an unknown enumerator.
constexpr EnumPair kTechniquePairs[] = {{1, "_SfBL"}, {2, "_PrBL"}, {3, "_Slmt"}};
constexpr EnumTable kMatteTechniques{"_BETE", kTechniquePairs};
constexpr EnumTable kBevelTechniques{"_bvlT", kTechniquePairs};

constexpr EnumPair kBevelStylePairs[] = {
    {1, "_OtrB"}, {2, "_InrB"}, {3, "_Embs"}, {4, "_PlEb"}, {5, "strokeEmboss"}};
constexpr EnumTable kBevelStyles{"_BESl", kBevelStylePairs};

constexpr EnumPair kGradientTypePairs[] = {{1, "_Lnr_"}, {2, "_Rdl_"}, {3, "_Angl"},
                                           {4, "_Rflc"}, {5, "_Dmnd"}, {6, "shapeburst"}};
constexpr EnumTable kGradientTypes{"_GrdT", kGradientTypePairs};

// Gray is the composite entry at -1, outside the indexes of the real channels.
constexpr EnumPair kRGBChannels[] = {{0, "_Rd__"}, {1, "_Grn_"}, {2, "_Bl__"}, {-1, "_Gry_"}};
constexpr EnumPair kCMYKChannels[] = {
    {0, "_Cyn_"}, {1, "_Mgnt"}, {2, "_Yllw"}, {3, "_Blck"}, {-1, "_Gry_"}};
// There is no gray here: "_Gry_" reads as 0, the same as "_Lght", and writing -1 gives an empty
// value.
constexpr EnumPair kLabChannels[] = {{0, "_Lght"}, {1, "_A___"}, {2, "_B___"}};
constexpr EnumPair kGrayChannels[] = {{0, "_Gry_"}};
// For reading only. Codes repeat, so a search by code would stop at the first pair and name
// channel 0 "_Rd__" whatever the space. Gray is 0 here, not -1.
constexpr EnumPair kAllChannels[] = {{0, "_Rd__"}, {1, "_Grn_"}, {2, "_Bl__"}, {0, "_Cyn_"},
                                     {1, "_Mgnt"}, {2, "_Yllw"}, {3, "_Blck"}, {0, "_Lght"},
                                     {1, "_A___"}, {2, "_B___"}, {0, "_Gry_"}};

// `otherwise` serves the spaces without a list of their own. The table only refers to the pairs,
// so they must outlive it; both callers pass constants of this namespace.
EnumTable ChannelTable(ColorRecordSpace space, std::span<const EnumPair> otherwise) {
  constexpr const char* kType = "_Chnl";
  switch (space) {
    case ColorRecordSpace::kRGB:
      return {kType, kRGBChannels};
    case ColorRecordSpace::kCMYK:
      return {kType, kCMYKChannels};
    case ColorRecordSpace::kLab:
      return {kType, kLabChannels};
    case ColorRecordSpace::kGray:
      return {kType, kGrayChannels};
    default:
      return {kType, otherwise};
  }
}

}  // namespace

// An unlisted enumerator gives 0, which is BlendMode::kUnknown.
BlendMode BlendModeFromEnum(const TActionValue& value) {
  return static_cast<BlendMode>(LookupEnumCode(kBlendModes, value));
}

TActionValue MakeBlendModeEnum(BlendMode mode) {
  return MakeEnumValue(kBlendModes, static_cast<int32_t>(mode));
}

int32_t MatteTechniqueFromEnum(const TActionValue& value) {
  return LookupEnumCode(kMatteTechniques, value);
}

TActionValue MakeMatteTechniqueEnum(int32_t code) { return MakeEnumValue(kMatteTechniques, code); }

int32_t BevelTechniqueFromEnum(const TActionValue& value) {
  return LookupEnumCode(kBevelTechniques, value);
}

TActionValue MakeBevelTechniqueEnum(int32_t code) { return MakeEnumValue(kBevelTechniques, code); }

int32_t BevelStyleFromEnum(const TActionValue& value) {
  return LookupEnumCode(kBevelStyles, value);
}

TActionValue MakeBevelStyleEnum(int32_t code) { return MakeEnumValue(kBevelStyles, code); }

int32_t GradientTypeFromEnum(const TActionValue& value) {
  return LookupEnumCode(kGradientTypes, value);
}

TActionValue MakeGradientTypeEnum(int32_t code) { return MakeEnumValue(kGradientTypes, code); }

// 0 is both the first channel and the answer for an unknown name, so the result alone cannot tell
// them apart.
int32_t ChannelFromEnum(const TActionValue& value, ColorRecordSpace space) {
  return LookupEnumCode(ChannelTable(space, kAllChannels), value);
}

// The fallback is the RGB list because it has one name for each code. Channel 3 in such a space
// has no name and gives an empty value, while -1 still gives "_Gry_".
TActionValue MakeChannelEnum(int32_t channel, ColorRecordSpace space, const ActionKey* classKey) {
  return MakeEnumValue(ChannelTable(space, kRGBChannels), channel, classKey);
}

}  // namespace gvf
