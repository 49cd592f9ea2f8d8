// The record, its defaults and repair per format, its order, the enumerations and the palette
// provider. The stored forms are in target_settings_forms.cpp.

#include "web/settings/target_settings.h"

#include <algorithm>
#include <cmath>

#include "color/tables/built_in_palettes.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

// The lower limit for WBMP and for the size that GetPaletteSize reports. GIF and PNG8 accept a
// count down to 0.
constexpr int32_t kMinPaletteColors = 2;
// This and the next two are ends of ranges, not lists of names: dither number 3 passes the check
// although EDitherAlgorithm has no such value.
constexpr int32_t kMaxDitherAlgorithm = 5;
// One less than for the colour dither, so fastDiffusion (5) is out of range for transparency and
// Repair turns it into diffusion.
constexpr int32_t kMaxTransparencyDitherAlgorithm = 4;
constexpr int32_t kMaxReductionAlgorithm = 11;
constexpr int32_t kDefaultJPEGQuality = 60;

// These names are written into descriptors, and the format names also serve as keys for the format
// options, so a changed string would no longer match settings already stored.
constexpr EnumPair kFileFormatPairs[] = {
    {EWebFileFormat::kGIF, "GIF"},   {EWebFileFormat::kJPEG, "JPEG"},
    {EWebFileFormat::kPNG8, "PNG8"}, {EWebFileFormat::kPNG24, "PNG24"},
    {EWebFileFormat::kWBMP, "WBMP"}, {EWebFileFormat::kSWF, "SWF"},
    {EWebFileFormat::kSVG, "SVG"}};
constexpr EnumPair kReductionPairs[] = {{EReductionAlgorithm::kAdaptive, "adaptive"},
                                        {EReductionAlgorithm::kSelective, "selective"},
                                        {EReductionAlgorithm::kPerceptual, "perceptual"},
                                        {EReductionAlgorithm::kMacintoshSystem, "macintoshSystem"},
                                        {EReductionAlgorithm::kWindowsSystem, "windowsSystem"},
                                        {EReductionAlgorithm::kWeb, "web"},
                                        {EReductionAlgorithm::kCustom, "custom"},
                                        {EReductionAlgorithm::kFileBased, "fileBased"},
                                        {EReductionAlgorithm::kFast, "fast"}};
constexpr EnumPair kDitherPairs[] = {{EDitherAlgorithm::kNone, "none"},
                                     {EDitherAlgorithm::kDiffusion, "diffusion"},
                                     {EDitherAlgorithm::kPattern, "pattern"},
                                     {EDitherAlgorithm::kNoise, "noise"},
                                     {EDitherAlgorithm::kFastDiffusion, "fastDiffusion"}};

constexpr EnumTable kFileFormatTable{"FileFormat", kFileFormatPairs};
constexpr EnumTable kReductionTable{"ReductionAlgorithm", kReductionPairs};
constexpr EnumTable kDitherTable{"DitherAlgorithm", kDitherPairs};

// Not owned. It is null until a provider is made or set, and every lookup by name then behaves as
// if the palette were unknown.
TargetSettingsCLUTProvider* gProvider = nullptr;

constexpr int32_t Code(auto value) { return static_cast<int32_t>(value); }

// A value outside lo..hi becomes the replacement.
void FixRange(int32_t& value, int32_t lo, int32_t hi, int32_t replacement) {
  // This replaces and does not clamp: with the range 0 to 100 and the replacement 0, a value of
  // 150 becomes 0, not 100.
  if (value < lo || value > hi) value = replacement;
}

// Black and white is refused because only WBMP uses it, and Repair sets it there without this
// check. A record switched from WBMP to GIF therefore falls back to selective.
bool IsValidReduction(int32_t algorithm) {
  return algorithm >= 0 && algorithm <= kMaxReductionAlgorithm &&
         algorithm != Code(EReductionAlgorithm::kBlackWhite);
}

void FixReduction(int32_t& algorithm, EReductionAlgorithm replacement) {
  if (!IsValidReduction(algorithm)) algorithm = Code(replacement);
}

// -1, 0 or 1 for less, equal and greater.
template <class T>
int Order(const T& a, const T& b) {
  // Needs nothing but operator<. Two values of which neither is less count as equal, and false
  // sorts before true.
  return a < b ? -1 : b < a ? 1 : 0;
}

// This and the overloads below are not templates, so they win over the general one for their
// types. This one is needed because the order of colour tables comes from Less.
int Order(const ColorTable& a, const ColorTable& b) { return a.Less(b) ? -1 : b.Less(a) ? 1 : 0; }

int Order(const TActionDescriptor& a, const TActionDescriptor& b) {
  const std::weak_ordering order = a <=> b;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Compares the packed words, so colours sort by number and not by any visual measure.
int Order(NativeQuad a, NativeQuad b) { return Order(a.Word(), b.Word()); }

}  // namespace

// --- Construction

TargetSettings::TargetSettings() = default;

// Members that TargetFields lacks, such as the colour table, its control, the zones and the
// metadata flag, keep their in-class defaults, and a caller that has them must set them
// afterwards. The repair comes last because it depends on the format and on the values just
// copied.
TargetSettings::TargetSettings(const TargetFields& f) {
  fileFormat = f.format;
  transparency = f.transparency;
  transparencyDitherAlgorithm = f.transparencyDitherAlgorithm;
  transparencyDitherAmount = f.transparencyDitherAmount;
  matteColor = f.matteColor;
  noMatteColor = f.noMatteColor;
  numColors = f.numColors;
  reductionAlgorithm = f.reductionAlgorithm;
  autoReduce = f.autoReduce;
  webShiftPercent = f.webShiftPercent;
  namedPalette = f.namedPalette;
  rolloverMasterPalette = f.rolloverMasterPalette;
  ditherAlgorithm = f.ditherAlgorithm;
  ditherPercent = f.ditherPercent;
  interlaced = f.interlaced;
  quality = f.quality;
  optimized = f.optimized;
  progressive = f.progressive;
  blurAmount = f.blurAmount;
  Repair();
}

// A copy can differ from its source: a GIF record with 257 colours is copied as one with 256.
// Declaring this constructor also means there is no implicit move constructor, so returning a
// named local passes through the repair whenever the copy is not elided.
TargetSettings::TargetSettings(const TargetSettings& other) : TargetSettingsData(other) {
  Repair();
}

// --- Defaults and repair by format

TargetSettings TargetSettings::DefaultsForGIF() {
  TargetSettings s;
  s.fileFormat = Code(EWebFileFormat::kGIF);
  s.transparency = true;
  // Replaces the 257 of a default-made record, which lies outside the range of a palette.
  s.numColors = TargetSettingsData::kMaxPaletteColors;
  s.quality = 0;
  s.reductionAlgorithm = Code(EReductionAlgorithm::kSelective);
  return s;
}

TargetSettings TargetSettings::DefaultsForJPEG() {
  TargetSettings s;
  s.fileFormat = Code(EWebFileFormat::kJPEG);
  s.optimized = true;
  // The fields set to -1 are ones that the JPEG case of Repair leaves alone, so the mark survives
  // copying. If the format is later changed to GIF, Repair turns them into usable values: web
  // shift 0, 256 colours, dither 100 and transparency dither 100.
  s.webShiftPercent = -1;
  s.numColors = -1;
  s.quality = kDefaultJPEGQuality;
  s.ditherPercent = -1;
  s.reductionAlgorithm = Code(EReductionAlgorithm::kSelective);
  s.transparencyDitherAmount = -1;
  return s;
}

// Differs from the GIF defaults only in the format and in perceptual instead of selective
// reduction.
TargetSettings TargetSettings::DefaultsForPNG8() {
  TargetSettings s;
  s.fileFormat = Code(EWebFileFormat::kPNG8);
  s.transparency = true;
  s.numColors = TargetSettingsData::kMaxPaletteColors;
  s.quality = 0;
  s.reductionAlgorithm = Code(EReductionAlgorithm::kPerceptual);
  return s;
}

TargetSettings TargetSettings::DefaultsForPNG24() {
  TargetSettings s;
  s.fileFormat = Code(EWebFileFormat::kPNG24);
  s.transparency = true;
  // Repair has no case for PNG24, so these -1 values stay as they are.
  s.numColors = -1;
  s.quality = -1;
  s.ditherPercent = -1;
  s.reductionAlgorithm = Code(EReductionAlgorithm::kAdaptive);
  s.transparencyDitherAmount = -1;
  return s;
}

TargetSettings TargetSettings::DefaultsForWBMP() {
  TargetSettings s;
  s.fileFormat = Code(EWebFileFormat::kWBMP);
  s.webShiftPercent = -1;
  s.quality = -1;
  s.transparencyDitherAmount = -1;
  // Does the rest of the setup: 257 colours are out of range and become 2, and the reduction
  // becomes black and white.
  s.Repair();
  return s;
}

// A format without defaults of its own, such as SWF, SVG or -1, gives a record whose fileFormat is
// GIF too. Callers must go on with the format of the result and not with the number they passed.
TargetSettings TargetSettings::DefaultsFor(int32_t format) {
  switch (static_cast<EWebFileFormat>(format)) {
    case EWebFileFormat::kJPEG:
      return DefaultsForJPEG();
    case EWebFileFormat::kPNG8:
      return DefaultsForPNG8();
    case EWebFileFormat::kPNG24:
      return DefaultsForPNG24();
    case EWebFileFormat::kWBMP:
      return DefaultsForWBMP();
    default:
      return DefaultsForGIF();
  }
}

// Looks only at the fields that the current format uses; PNG24, SWF, SVG and unknown formats are
// left untouched. Each replacement is itself in range, so a second repair changes nothing. Plain
// assignment and the setters do not come here, so code that changes fields directly has to call
// it.
void TargetSettings::Repair() {
  switch (static_cast<EWebFileFormat>(fileFormat)) {
    case EWebFileFormat::kGIF:
      FixRange(webShiftPercent, 0, TargetSettingsData::kMaxPercent, 0);
      FixRange(quality, 0, TargetSettingsData::kMaxPercent, 0);
      // GIF shares the palette, dither and transparency checks with PNG8; only the web shift and
      // the lossy amount above are checked for GIF alone.
      [[fallthrough]];
    case EWebFileFormat::kPNG8:
      // Both 257 from a default-made record and -1 from the JPEG or PNG24 defaults end up as 256,
      // while 0 is kept.
      FixRange(numColors, 0, TargetSettingsData::kMaxPaletteColors,
               TargetSettingsData::kMaxPaletteColors);
      FixRange(ditherAlgorithm, 0, kMaxDitherAlgorithm, Code(EDitherAlgorithm::kDiffusion));
      FixRange(ditherPercent, 0, TargetSettingsData::kMaxPercent, TargetSettingsData::kMaxPercent);
      FixRange(transparencyDitherAlgorithm, 0, kMaxTransparencyDitherAlgorithm,
               Code(EDitherAlgorithm::kDiffusion));
      FixRange(transparencyDitherAmount, 0, TargetSettingsData::kMaxPercent,
               TargetSettingsData::kMaxPercent);
      // The replacement is the same algorithm that the defaults of the format use.
      FixReduction(reductionAlgorithm, fileFormat == Code(EWebFileFormat::kGIF)
                                           ? EReductionAlgorithm::kSelective
                                           : EReductionAlgorithm::kPerceptual);
      break;
    case EWebFileFormat::kJPEG:
      FixRange(quality, 0, TargetSettingsData::kMaxPercent, kDefaultJPEGQuality);
      FixRange(ditherAlgorithm, 0, kMaxDitherAlgorithm, Code(EDitherAlgorithm::kDiffusion));
      FixReduction(reductionAlgorithm, EReductionAlgorithm::kSelective);
      // Written as a negated range so that a NaN, for which both comparisons are false, also
      // becomes 0. A blur of 3 becomes 0 here, while ClampBlur in the stored forms brings it to 2.
      if (!(blurAmount >= 0 && blurAmount <= TargetSettingsData::kMaxBlurAmount)) blurAmount = 0;
      break;
    case EWebFileFormat::kWBMP:
      FixRange(ditherAlgorithm, 0, kMaxDitherAlgorithm, Code(EDitherAlgorithm::kDiffusion));
      FixRange(ditherPercent, 0, TargetSettingsData::kMaxPercent, TargetSettingsData::kMaxPercent);
      // A count already between 2 and 256 is kept, so 16 stays 16 although the palette built for
      // WBMP is black and white.
      FixRange(numColors, kMinPaletteColors, TargetSettingsData::kMaxPaletteColors,
               kMinPaletteColors);
      // Locks and shifts belong to a palette that can be chosen. They are dropped on every repair,
      // so merely copying a WBMP record loses them.
      colorTableControl.ClearLockedColors();
      colorTableControl.ClearShiftEntries();
      reductionAlgorithm = Code(EReductionAlgorithm::kBlackWhite);
      break;
    default:
      break;
  }
}

// --- Comparison

bool TargetSettings::operator==(const TargetSettings& o) const {
  // Covers every field of TargetSettingsData, including those the format does not use, so two JPEG
  // records that differ only in numColors are unequal. A new field has to be added here and in
  // operator<, or the two will disagree.
  return fileFormat == o.fileFormat && formatOptions == o.formatOptions &&
         transparency == o.transparency &&
         transparencyDitherAlgorithm == o.transparencyDitherAlgorithm &&
         transparencyDitherAmount == o.transparencyDitherAmount && matteColor == o.matteColor &&
         noMatteColor == o.noMatteColor && numColors == o.numColors &&
         reductionAlgorithm == o.reductionAlgorithm && autoReduce == o.autoReduce &&
         webShiftPercent == o.webShiftPercent && namedPalette == o.namedPalette &&
         rolloverMasterPalette == o.rolloverMasterPalette && colorTable == o.colorTable &&
         colorTableControl == o.colorTableControl && ditherAlgorithm == o.ditherAlgorithm &&
         ditherPercent == o.ditherPercent && interlaced == o.interlaced && quality == o.quality &&
         optimized == o.optimized && progressive == o.progressive && blurAmount == o.blurAmount &&
         embedICCProfile == o.embedICCProfile && addMetadata == o.addMetadata && zoned == o.zoned;
}

bool TargetSettings::operator<(const TargetSettings& o) const {
  // The first difference decides, so the sequence of this list is the sort order. All entries are
  // computed before the scan, colour tables and descriptors included.
  const int orders[] = {
      Order(fileFormat, o.fileFormat),
      Order(transparency, o.transparency),
      Order(interlaced, o.interlaced),
      Order(noMatteColor, o.noMatteColor),
      Order(autoReduce, o.autoReduce),
      Order(optimized, o.optimized),
      Order(rolloverMasterPalette, o.rolloverMasterPalette),
      Order(webShiftPercent, o.webShiftPercent),
      Order(numColors, o.numColors),
      Order(quality, o.quality),
      Order(ditherAlgorithm, o.ditherAlgorithm),
      Order(ditherPercent, o.ditherPercent),
      Order(transparencyDitherAlgorithm, o.transparencyDitherAlgorithm),
      Order(transparencyDitherAmount, o.transparencyDitherAmount),
      Order(progressive, o.progressive),
      Order(blurAmount, o.blurAmount),
      Order(reductionAlgorithm, o.reductionAlgorithm),
      Order(namedPalette, o.namedPalette),
      Order(embedICCProfile, o.embedICCProfile),
      Order(addMetadata, o.addMetadata),
      Order(zoned, o.zoned),
      Order(matteColor, o.matteColor),
      Order(colorTable, o.colorTable),
      Order(colorTableControl, o.colorTableControl),
      Order(formatOptions, o.formatOptions),
  };
  for (const int order : orders) {
    if (order != 0) return order < 0;
  }
  // Equal records are not less than each other, as a strict ordering for sorted containers
  // requires.
  return false;
}

// --- Accessors

bool TargetSettings::UsesDither() const {
  if (ditherAlgorithm == Code(EDitherAlgorithm::kNone)) return false;
  // Only plain diffusion depends on the percentage: diffusion at 0 counts as no dithering, but
  // pattern at 0 still counts.
  if (ditherAlgorithm != Code(EDitherAlgorithm::kDiffusion)) return true;
  return ditherPercent != 0;
}

// Does not look at numColors. A custom table with 1 colour gives 2, one with 40 gives 40, and any
// other algorithm gives 256.
int32_t TargetSettings::GetPaletteSize() const {
  if (reductionAlgorithm != Code(EReductionAlgorithm::kCustom))
    return TargetSettingsData::kMaxPaletteColors;
  return std::clamp(colorTable.GetCount(), kMinPaletteColors,
                    TargetSettingsData::kMaxPaletteColors);
}

void TargetSettings::SetTransparency(bool on) {
  transparency = on;
  if (on) {
    colorTableControl.RestoreTransparentRemaps();
  } else {
    // Setting aside must come before removing, or there would be nothing left to restore when
    // transparency is switched on again.
    colorTableControl.SetAsideTransparentRemaps();
    colorTableControl.RemoveTransparentRemaps();
    // Unlike the remaps, this is not restored: after off and on the transparency dither is still
    // none.
    transparencyDitherAlgorithm = Code(EDitherAlgorithm::kNone);
  }
}

void TargetSettings::SetZonedInfo(int32_t index, int32_t channelID, int32_t floor,
                                  bool emphasizeText, bool emphasizeVectors) {
  zoned.Set(index, ZonedInfo(channelID, floor, emphasizeText, emphasizeVectors));
}

ColorTable TargetSettings::BuildColorTable() const {
  switch (static_cast<EReductionAlgorithm>(reductionAlgorithm)) {
    case EReductionAlgorithm::kMacintoshSystem:
      return MacSystemColorTable();
    case EReductionAlgorithm::kWindowsSystem:
      return WindowsSystemColorTable();
    case EReductionAlgorithm::kWeb:
      return WebColorTable();
    case EReductionAlgorithm::kCustom:
      return colorTable;
    case EReductionAlgorithm::kFileBased:
      // When the provider does not know the name, the record's own table stands in. The stored
      // forms write the colours of the named palette into that table, so they are available
      // without the provider.
      return ProviderHasPalette(namedPalette) ? ProviderGetPalette(namedPalette) : colorTable;
    case EReductionAlgorithm::kBlackWhite:
      return BlackWhiteColorTable();
    // Adaptive, selective, perceptual and fast palettes depend on the image, so there is no fixed
    // table to give.
    default:
      return ColorTable();
  }
}

// --- Enumerations

const EnumTable& GetFileFormatTable() { return kFileFormatTable; }
const EnumTable& GetReductionAlgorithmTable() { return kReductionTable; }
const EnumTable& GetDitherAlgorithmTable() { return kDitherTable; }

// Because 0 is also a real code, an unknown key cannot be told apart from a listed one: it reads
// as GIF here, as adaptive for the reduction and as none for the dither.
int32_t FileFormatFromKey(ActionKey valueKey) { return FindEnumCode(kFileFormatTable, valueKey); }
int32_t ReductionAlgorithmFromKey(ActionKey valueKey) {
  return FindEnumCode(kReductionTable, valueKey);
}
int32_t DitherAlgorithmFromKey(ActionKey valueKey) { return FindEnumCode(kDitherTable, valueKey); }

void PutFileFormat(TActionDescriptor& descriptor, ActionKey key, int32_t number) {
  descriptor.PutValue(MakeEnumValueOrNull(kFileFormatTable, number), NormalizeActionKey(key));
}
void PutReductionAlgorithm(TActionDescriptor& descriptor, ActionKey key, int32_t number) {
  descriptor.PutValue(MakeEnumValueOrNull(kReductionTable, number), NormalizeActionKey(key));
}
// A number without a name does not come back: dither 3 is stored as "null" and read as 0, none.
void PutDitherAlgorithm(TActionDescriptor& descriptor, ActionKey key, int32_t number) {
  descriptor.PutValue(MakeEnumValueOrNull(kDitherTable, number), NormalizeActionKey(key));
}

// --- Palette provider

TargetSettingsCLUTProvider::TargetSettingsCLUTProvider() { gProvider = this; }

TargetSettingsCLUTProvider::~TargetSettingsCLUTProvider() { gProvider = nullptr; }

// Takes no ownership, so the provider must stay alive while it is set. Null unregisters it.
void SetCLUTProvider(TargetSettingsCLUTProvider* provider) { gProvider = provider; }
bool HasCLUTProvider() { return gProvider != nullptr; }

bool ProviderHasPalette(const UnicodeString& name) {
  return gProvider && gProvider->HasPalette(name);
}

ColorTable ProviderGetPalette(const UnicodeString& name) {
  ColorTable palette;
  // Without a provider the result is a default-made table, so callers ask ProviderHasPalette first
  // when they have another table to fall back on.
  if (gProvider) gProvider->GetPalette(palette, name);
  return palette;
}

}  // namespace gvf
