// The descriptor and stream forms of the target settings, and the older resources 'mtar' and
// 'mshi'.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/special_keys.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/settings/target_settings.h"

namespace gvf {
namespace {

// The version that WriteToStream writes. It equals kVersionWithZones, so every optional field of
// the fixed part is present in it.
constexpr int32_t kStreamVersion = 7;
// Accepted on reading only. Its descriptor follows the version directly, with no fixed fields and
// no length.
constexpr int32_t kDescriptorOnlyVersion = 10;
constexpr int32_t kOldestVersion = 3;
// Versions from which fields are stored.
constexpr int32_t kVersionWithDitherAlgorithm = 5;
constexpr int32_t kVersionWithProfile = 6;
constexpr int32_t kVersionWithZones = 7;
// Version 3 has flags after the format that nothing reads.
constexpr int64_t kVersion3IgnoredFlags = 15;

constexpr uint32_t kLegacyTargetKey = FourCC("mtar");
constexpr uint32_t kLegacyShiftKey = FourCC("mshi");
constexpr int32_t kLegacyResourceIndex = 1;
constexpr int32_t kLegacyTargetVersion = 1;
constexpr int32_t kLegacyShiftVersion = 0;
constexpr int64_t kLegacyTargetIgnoredBytes = 15;
// The version and the entry count take 8 bytes, so a resource has to be larger than this to hold
// any entry.
constexpr uint32_t kLegacyShiftMinSize = 8;
// Three colours of 4 bytes each: the start and end of the range and the colour that replaces it.
constexpr int64_t kLegacyShiftEntrySize = 12;
// 'mtar' stores its web shift in thirtieths.
constexpr int64_t kLegacyWebShiftSteps = 30;

constexpr char kBadInternalVersion[] =
    "$$$/Err/Tesselwick/TargetSettings/BadInternalVersion=The target settings are in an unknown "
    "format.";

// These strings are the stored format, shared by ToDescriptor and ReadDescriptor. A reader that
// does not find a key keeps the default, so a renamed key would lose the stored value without any
// failure.
const ActionKey kTargetClass("TargetSettings");
const ActionKey kFileFormatKey("fileFormat");
const ActionKey kNumColorsKey("numColors");
const ActionKey kReductionKey("reductionAlgorithm");
const ActionKey kColorTableKey("colorTable");
const ActionKey kColorTableControlKey("colorTableControl");
const ActionKey kNamedPaletteKey("namedPalette");
const ActionKey kAutoReduceKey("autoReduce");
const ActionKey kWebShiftKey("webShiftPercent");
const ActionKey kRolloverMasterKey("rolloverMasterPalette");
const ActionKey kZonedHistogramKey("zonedHistogramWeight");
const ActionKey kDitherAlgorithmKey("ditherAlgorithm");
const ActionKey kDitherPercentKey("ditherPercent");
const ActionKey kZonedDitherKey("zonedDither");
const ActionKey kTransparencyKey("transparency");
const ActionKey kTransparencyDitherKey("transparencyDitherAlgorithm");
const ActionKey kTransparencyAmountKey("transparencyDitherAmount");
const ActionKey kMatteColorKey("matteColor");
const ActionKey kNoMatteColorKey("noMatteColor");
const ActionKey kLossyKey("lossy");
const ActionKey kZonedLossyKey("zonedLossy");
const ActionKey kQualityKey("quality");
const ActionKey kOptimizedKey("optimized");
const ActionKey kProgressiveKey("progressive");
const ActionKey kBlurAmountKey("blurAmount");
const ActionKey kEmbedProfileKey("embedICCProfile");
const ActionKey kZonedQualityKey("zonedQuality");
const ActionKey kInterlacedKey("interlaced");
const ActionKey kAddMetadataKey("addMetadata");

constexpr int32_t Code(auto value) { return static_cast<int32_t>(value); }

// Which sections of the descriptor form a format has.
struct FormatSections {
  bool palette;       // GIF, PNG8
  bool dither;        // GIF, PNG8, WBMP
  bool transparency;  // GIF, PNG8, PNG24
  bool matte;         // all but WBMP
  bool lossy;         // GIF
  bool jpeg;          // JPEG
  bool interlaced;    // GIF, PNG8, PNG24
};

// Both directions use this, which keeps what is written and what is read in step. SWF, SVG and
// unknown formats have no sections at all, so only the format, its options and the metadata flag
// are stored for them.
FormatSections SectionsOf(int32_t format) {
  const bool gif = format == Code(EWebFileFormat::kGIF);
  const bool png8 = format == Code(EWebFileFormat::kPNG8);
  const bool png24 = format == Code(EWebFileFormat::kPNG24);
  const bool jpeg = format == Code(EWebFileFormat::kJPEG);
  const bool wbmp = format == Code(EWebFileFormat::kWBMP);
  // The values follow the member order of FormatSections. All are bool, so a swapped pair would
  // compile without complaint.
  return {gif || png8, gif || png8 || wbmp, gif || png8 || png24, gif || png8 || png24 || jpeg, gif,
          jpeg,        gif || png8 || png24};
}

// The key of the format's options: its name, or "null".
ActionKey FormatOptionsKey(int32_t format) {
  for (const EnumPair& pair : GetFileFormatTable().pairs) {
    if (pair.code == format) return ActionKey(pair.name);
  }
  return ActionKey(kNullClassKey);
}

bool HasItems(const TActionDescriptor& descriptor) {
  // The class name is an item too, and it does not count: options that hold nothing else are
  // treated as empty and are not written.
  const ActionKey classKey(kClassNameKey);
  return std::ranges::any_of(descriptor.Items(),
                             [&](const auto& item) { return item.first != classKey; });
}

float ClampBlur(float blur) {
  // A NaN fails the comparison and gives 0, as a negative blur does; 3.5 gives 2.
  return blur >= 0 ? std::min(blur, TargetSettingsData::kMaxBlurAmount) : 0.0F;
}

bool IsFileBased(int32_t reduction) { return reduction == Code(EReductionAlgorithm::kFileBased); }

// The palette that is stored: a named one when the provider has it, else the record's own.
ColorTable StoredColorTable(const TargetSettings& s) {
  // Storing the colours and not just the name keeps the palette usable where the provider is
  // absent or does not know it. The record itself is not changed.
  if (IsFileBased(s.reductionAlgorithm) && ProviderHasPalette(s.namedPalette)) {
    return ProviderGetPalette(s.namedPalette);
  }
  return s.colorTable;
}

// --- Descriptor form, reading

struct DescriptorReader {
  // A reference only, so the descriptor must outlive the reader.
  const TActionDescriptor& d;

  bool Has(ActionKey key) const { return d.HasKey(key); }
  void Read(ActionKey key, bool& field) const {
    // An absent key leaves the field alone. The caller fills the record with defaults first, and
    // those remain.
    if (Has(key)) field = d.GetBoolean(key);
  }
  void Read(ActionKey key, int32_t& field) const {
    if (Has(key)) field = d.GetInteger(key);
  }
  void ReadInRange(ActionKey key, int32_t& field, int32_t lo, int32_t hi) const {
    if (Has(key)) field = d.GetIntegerInRange(key, lo, hi);
  }
  void ReadEnum(ActionKey key, int32_t& field, int32_t (*fromKey)(ActionKey)) const {
    // A key that is present but unknown does overwrite the default, with the 0 that fromKey gives.
    if (Has(key)) field = fromKey(d.GetEnumerated(key));
  }
  void ReadZoned(ActionKey key, ZonedInfoSet& set, int32_t index) const {
    if (!Has(key)) return;
    // Starts from a fresh entry and replaces the whole slot, so nothing of the old entry is merged
    // in.
    ZonedInfo entry;
    entry.ReadDescriptor(d.GetDescriptor(key));
    set.Set(index, entry);
  }
};

// --- Stream form, reading

void ReadFixedFields(SReadStream& stream, int32_t version, TargetSettings& s) {
  // Starting from the defaults of the format fills what the fixed part does not hold: the
  // transparency dither, the format options and the metadata flag. The version is already off the
  // stream.
  s = TargetSettings::DefaultsFor(stream.ReadInt32());
  if (version == kOldestVersion) stream.Skip(kVersion3IgnoredFlags);
  s.transparency = stream.ReadBool();
  // WriteToStream puts a 0 in this byte, and in the other places that are read here without being
  // kept.
  stream.Skip(1);
  s.interlaced = stream.ReadBool();
  s.noMatteColor = stream.ReadBool();
  s.autoReduce = stream.ReadBool();
  s.optimized = stream.ReadBool();
  stream.Skip(1);
  // The version test must stand first. It stops the read for version 3, where the byte does not
  // exist; reading it anyway would shift every field after it.
  s.rolloverMasterPalette = version >= kVersionWithDitherAlgorithm && stream.ReadBool();
  s.webShiftPercent = stream.ReadInt32();
  s.numColors = stream.ReadInt32();
  // Counts from 257 to 259 become 256 for any format. Anything else out of range is left to
  // Repair, which runs on these fields only when no descriptor follows.
  if (s.numColors > TargetSettingsData::kMaxPaletteColors &&
      s.numColors <= TargetSettingsData::kMaxPaletteColors + 3) {
    s.numColors = TargetSettingsData::kMaxPaletteColors;
  }
  s.quality = stream.ReadInt32();
  if (version >= kVersionWithDitherAlgorithm) {
    s.ditherAlgorithm = stream.ReadInt32();
    s.ditherPercent = stream.ReadInt32();
  } else {
    // Version 3 has a single number for both: 0 means no dithering, and 75 means diffusion at 75
    // percent.
    const int32_t dither = stream.ReadInt32();
    s.ditherAlgorithm = Code(dither != 0 ? EDitherAlgorithm::kDiffusion : EDitherAlgorithm::kNone);
    s.ditherPercent = dither;
  }
  stream.ReadInt32();
  s.progressive = stream.ReadInt32() != 0;
  stream.ReadInt32();
  s.reductionAlgorithm = stream.ReadInt32();
  s.blurAmount = version >= kVersionWithDitherAlgorithm ? ClampBlur(stream.ReadFloat()) : 0.0F;
  s.matteColor = NativeQuad::FromWord(stream.ReadUInt32());
  s.embedICCProfile = version >= kVersionWithProfile && stream.ReadBool();
  if (version >= kVersionWithZones) s.zoned.ReadFromStream(stream);
  // The name is in the stream only for a file-based reduction, so the algorithm has to be read
  // first, and this test must match the one in WriteToStream.
  s.namedPalette = IsFileBased(s.reductionAlgorithm) ? stream.ReadUnicodeString() : UnicodeString();
  s.colorTable = ColorTable(stream);
  s.colorTableControl = ColorTableControl(stream);
}

// The descriptor at the end of the stream form wins over the fixed fields.
void ReadTrailingDescriptor(SReadStream& stream, TargetSettings& s) {
  const int32_t length = stream.ReadInt32();
  // Without a descriptor the fixed fields are the result. They came from the stream unchecked, so
  // they are repaired here.
  if (length <= 0) {
    s.Repair();
    return;
  }
  // Tested before anything is parsed, so the end position computed below lies within the stream.
  if (length > stream.BytesLeft()) ThrowBadTargetSettingsVersion();
  const int64_t start = stream.GetPosition();
  // Replaces the whole record, so nothing from the fixed fields is kept once a descriptor is
  // present.
  s = TargetSettings(TActionDescriptor(stream));
  // A descriptor that runs past its length would have the next record reread its bytes.
  if (stream.GetPosition() > start + length) ThrowBadTargetSettingsVersion();
  // If the descriptor ends before its stated length, the rest is skipped and the next record
  // starts in the right place.
  stream.SetPosition(start + length);
}

// --- 'mtar' and 'mshi'

void ReadLegacyTarget(SReadStream& stream, TargetSettings& s) {
  // Another version is not a failure here: the record stays as it was, and the caller goes on with
  // the shift resource.
  if (stream.ReadInt32() != kLegacyTargetVersion) return;
  TargetFields f;
  f.format = stream.ReadInt32();
  stream.Skip(kLegacyTargetIgnoredBytes);
  f.transparency = stream.ReadBool();
  stream.Skip(1);
  f.interlaced = stream.ReadBool();
  f.noMatteColor = stream.ReadBool();
  f.autoReduce = stream.ReadBool();
  f.optimized = stream.ReadBool();
  stream.Skip(1);
  // A stored 15 becomes 15 * 100 / 30 = 50, and 10 becomes 33 because the division drops the
  // fraction. The product is taken in 64 bits so that a large number does not overflow before the
  // division.
  f.webShiftPercent = static_cast<int32_t>(int64_t{stream.ReadInt32()} *
                                           TargetSettingsData::kMaxPercent / kLegacyWebShiftSteps);
  f.numColors = stream.ReadInt32();
  f.quality = stream.ReadInt32();
  f.ditherPercent = stream.ReadInt32();
  // This form stores only an amount, so the algorithm is fixed. An amount of 0 still means no
  // dithering, because UsesDither tests the percentage for diffusion.
  f.ditherAlgorithm = Code(EDitherAlgorithm::kDiffusion);
  stream.ReadInt32();
  f.progressive = stream.ReadInt32() != 0;
  stream.ReadInt32();
  f.reductionAlgorithm = stream.ReadInt32();
  if (IsFileBased(f.reductionAlgorithm)) {
    f.namedPalette = stream.ReadUnicodeString();
    // An unknown name is given up at once: the reduction becomes custom, so the colours read
    // further down become the palette.
    if (!ProviderHasPalette(f.namedPalette))
      f.reductionAlgorithm = Code(EReductionAlgorithm::kCustom);
  }
  f.matteColor = NativeQuad::FromWord(stream.ReadUInt32());
  const int32_t skipped = stream.ReadInt32();
  // The length comes from the resource, so a negative one or one past the end is refused before
  // the skip.
  if (skipped < 0 || skipped > stream.BytesLeft()) ThrowBadTargetSettingsVersion();
  stream.Skip(skipped);

  const int32_t count = stream.ReadInt32();
  std::array<NativeQuad, ColorTable::kCapacity> colors;
  // All kCapacity colours are stored, followed by as many lock bytes, whatever the count says.
  // Reading only count of them would put the locks and the flag out of place.
  for (NativeQuad& color : colors) color = NativeQuad::FromWord(stream.ReadUInt32());
  std::array<uint8_t, ColorTable::kCapacity> locks;
  stream.Read(locks.size(), locks.data());
  const bool exact = stream.ReadBool();

  ColorTable table;
  for (int32_t i = 0; i < ColorTable::kCapacity; ++i) table.SetEntry(i, colors[i]);
  table.SetCount(count);
  table.SetExact(exact);
  ColorTableControl control;
  for (int32_t i = 0; i < ColorTable::kCapacity; ++i) {
    // The old form locks positions, while the control locks colours, so each nonzero byte locks
    // the colour found at its index.
    if (locks[i] != 0) control.Lock(colors[i]);
  }
  // Has to come before the two tables are set, because this assignment puts default ones in their
  // place. It also repairs the fields for their format.
  s = TargetSettings(f);
  s.colorTable = table;
  s.colorTableControl = control;
}

void ReadLegacyShifts(SReadStream& stream, TargetSettings& s) {
  if (stream.ReadInt32() != kLegacyShiftVersion) return;
  const int32_t count = stream.ReadInt32();
  if (count <= 0) return;
  // Comes before the vector is made, so that the stored count is checked against 12 bytes per
  // entry before it decides the size of an allocation.
  stream.RequireBytes(count, kLegacyShiftEntrySize);
  std::vector<ShiftEntry> entries(static_cast<size_t>(count));
  for (ShiftEntry& entry : entries) {
    entry.rangeStart = NativeQuad::FromWord(stream.ReadUInt32());
    entry.rangeEnd = NativeQuad::FromWord(stream.ReadUInt32());
    entry.remapColor = NativeQuad::FromWord(stream.ReadUInt32());
  }
  s.colorTableControl.LockAndSetShiftEntries(entries);
}

}  // namespace

void ThrowBadTargetSettingsVersion() { ThrowOperationFailed(kBadInternalVersion); }

TargetSettings::TargetSettings(const TActionDescriptor& descriptor) { ReadDescriptor(descriptor); }

TargetSettings::TargetSettings(SReadStream& stream) { ReadFromStream(stream); }

// Stores only the sections of the current format, and the fields left out come back as defaults.
// For a JPEG the quality and the matte are kept, but the number of colours and the locked colours
// are not. The stream form has the same effect, since its descriptor wins.
TActionDescriptor TargetSettings::ToDescriptor() const {
  const FormatSections has = SectionsOf(fileFormat);
  TActionDescriptor d(kTargetClass);
  PutFileFormat(d, kFileFormatKey, fileFormat);
  if (HasItems(formatOptions)) d.PutDescriptor(FormatOptionsKey(fileFormat), formatOptions);
  if (has.palette) {
    d.PutInteger(kNumColorsKey, numColors);
    PutReductionAlgorithm(d, kReductionKey, reductionAlgorithm);
    d.PutDescriptor(kColorTableKey, StoredColorTable(*this).ToDescriptor());
    d.PutDescriptor(kColorTableControlKey, colorTableControl.ToDescriptor());
    if (IsFileBased(reductionAlgorithm)) d.PutString(kNamedPaletteKey, namedPalette);
    d.PutBoolean(kAutoReduceKey, autoReduce);
    d.PutInteger(kWebShiftKey, webShiftPercent);
    d.PutBoolean(kRolloverMasterKey, rolloverMasterPalette);
    d.PutDescriptor(kZonedHistogramKey, zoned.Get(ZonedInfoSet::kHistogramWeight).ToDescriptor());
  }
  if (has.dither) {
    PutDitherAlgorithm(d, kDitherAlgorithmKey, ditherAlgorithm);
    d.PutInteger(kDitherPercentKey, ditherPercent);
    d.PutDescriptor(kZonedDitherKey, zoned.Get(ZonedInfoSet::kDither).ToDescriptor());
  }
  if (has.transparency) {
    d.PutBoolean(kTransparencyKey, transparency);
    PutDitherAlgorithm(d, kTransparencyDitherKey, transparencyDitherAlgorithm);
    d.PutInteger(kTransparencyAmountKey, transparencyDitherAmount);
  }
  if (has.matte) {
    d.PutDescriptor(kMatteColorKey, NativeQuadToDescriptor(matteColor));
    d.PutBoolean(kNoMatteColorKey, noMatteColor);
  }
  if (has.lossy) {
    // The one quality field has two keys: "lossy" for GIF and "quality" for JPEG. For PNG8, PNG24
    // and WBMP it is not stored.
    d.PutInteger(kLossyKey, quality);
    d.PutDescriptor(kZonedLossyKey, zoned.Get(ZonedInfoSet::kLossy).ToDescriptor());
  }
  if (has.jpeg) {
    d.PutInteger(kQualityKey, quality);
    d.PutBoolean(kOptimizedKey, optimized);
    d.PutBoolean(kProgressiveKey, progressive);
    d.PutDouble(kBlurAmountKey, blurAmount);
    d.PutBoolean(kEmbedProfileKey, embedICCProfile);
    d.PutDescriptor(kZonedQualityKey, zoned.Get(ZonedInfoSet::kJPEGQuality).ToDescriptor());
  }
  if (has.interlaced) d.PutBoolean(kInterlacedKey, interlaced);
  d.PutBoolean(kAddMetadataKey, addMetadata);
  return d;
}

void TargetSettings::ReadDescriptor(const TActionDescriptor& d) {
  if (!d.IsClass(kTargetClass)) ThrowBadTargetSettingsVersion();
  const DescriptorReader in{d};
  // An absent format is read as 0, which is GIF, just like an unknown one.
  int32_t format = 0;
  in.ReadEnum(kFileFormatKey, format, FileFormatFromKey);
  // Everything is read into this local record, so a failure along the way leaves the object itself
  // unchanged. The sections and the options key follow its format, which may differ from the
  // stored one.
  TargetSettings s = DefaultsFor(format);
  const FormatSections has = SectionsOf(s.fileFormat);
  const ActionKey optionsKey = FormatOptionsKey(s.fileFormat);
  if (in.Has(optionsKey)) s.formatOptions = d.GetDescriptor(optionsKey);
  if (has.palette) {
    in.ReadInRange(kNumColorsKey, s.numColors, 0, TargetSettingsData::kMaxPaletteColors);
    in.ReadEnum(kReductionKey, s.reductionAlgorithm, ReductionAlgorithmFromKey);
    // Depends on the algorithm read just above. A file-based reduction without a stored name gets
    // an empty one.
    if (IsFileBased(s.reductionAlgorithm)) {
      s.namedPalette = in.Has(kNamedPaletteKey) ? d.GetString(kNamedPaletteKey) : UnicodeString();
    }
    if (in.Has(kColorTableKey)) s.colorTable = ColorTable(d.GetDescriptor(kColorTableKey));
    if (in.Has(kColorTableControlKey)) {
      s.colorTableControl = ColorTableControl(d.GetDescriptor(kColorTableControlKey));
    }
    in.Read(kAutoReduceKey, s.autoReduce);
    in.ReadInRange(kWebShiftKey, s.webShiftPercent, 0, TargetSettingsData::kMaxPercent);
    in.Read(kRolloverMasterKey, s.rolloverMasterPalette);
    in.ReadZoned(kZonedHistogramKey, s.zoned, ZonedInfoSet::kHistogramWeight);
  }
  if (has.dither) {
    in.ReadEnum(kDitherAlgorithmKey, s.ditherAlgorithm, DitherAlgorithmFromKey);
    in.ReadInRange(kDitherPercentKey, s.ditherPercent, 0, TargetSettingsData::kMaxPercent);
    in.ReadZoned(kZonedDitherKey, s.zoned, ZonedInfoSet::kDither);
  }
  if (has.lossy) {
    in.ReadInRange(kLossyKey, s.quality, 0, TargetSettingsData::kMaxPercent);
    in.ReadZoned(kZonedLossyKey, s.zoned, ZonedInfoSet::kLossy);
  }
  if (has.interlaced) in.Read(kInterlacedKey, s.interlaced);
  if (has.jpeg) {
    in.ReadInRange(kQualityKey, s.quality, 0, TargetSettingsData::kMaxPercent);
    in.Read(kOptimizedKey, s.optimized);
    in.Read(kProgressiveKey, s.progressive);
    if (in.Has(kBlurAmountKey)) {
      s.blurAmount = ClampBlur(static_cast<float>(d.GetDouble(kBlurAmountKey)));
    }
    in.Read(kEmbedProfileKey, s.embedICCProfile);
    in.ReadZoned(kZonedQualityKey, s.zoned, ZonedInfoSet::kJPEGQuality);
  }
  in.Read(kAddMetadataKey, s.addMetadata);
  if (has.transparency) {
    // Sets the flag directly and not through SetTransparency, which would restore or remove remaps
    // in the control that has just been read.
    in.Read(kTransparencyKey, s.transparency);
    in.ReadEnum(kTransparencyDitherKey, s.transparencyDitherAlgorithm, DitherAlgorithmFromKey);
    in.ReadInRange(kTransparencyAmountKey, s.transparencyDitherAmount, 0,
                   TargetSettingsData::kMaxPercent);
  }
  if (has.matte) {
    if (in.Has(kMatteColorKey))
      s.matteColor = NativeQuadFromDescriptor(d.GetDescriptor(kMatteColorKey));
    in.Read(kNoMatteColorKey, s.noMatteColor);
  }
  // Still needed after the range checks, because enumerations come in by name: a transparency
  // dither of "fastDiffusion" reads as 5, is above the limit of 4 and becomes diffusion. The
  // assignment below does not repair.
  s.Repair();
  *this = s;
}

// The order and width of the fields must match what ReadFixedFields expects for version 7. The
// constant zeros fill the places that it reads past.
void TargetSettings::WriteToStream(SWriteStream& stream) const {
  stream.WriteInt32(kStreamVersion);
  stream.WriteInt32(fileFormat);
  stream.WriteBool(transparency);
  stream.WriteByte(0);
  stream.WriteBool(interlaced);
  stream.WriteBool(noMatteColor);
  stream.WriteBool(autoReduce);
  stream.WriteBool(optimized);
  stream.WriteByte(0);
  stream.WriteBool(rolloverMasterPalette);
  stream.WriteInt32(webShiftPercent);
  stream.WriteInt32(numColors);
  stream.WriteInt32(quality);
  stream.WriteInt32(ditherAlgorithm);
  stream.WriteInt32(ditherPercent);
  stream.WriteInt32(0);
  stream.WriteInt32(progressive ? 1 : 0);
  stream.WriteInt32(0);
  stream.WriteInt32(reductionAlgorithm);
  stream.WriteFloat(blurAmount);
  stream.WriteInt32(static_cast<int32_t>(matteColor.Word()));
  stream.WriteBool(embedICCProfile);
  zoned.WriteToStream(stream);
  if (IsFileBased(reductionAlgorithm)) stream.WriteUnicodeString(namedPalette);
  StoredColorTable(*this).WriteBinary(stream);
  colorTableControl.WriteToStream(stream);

  // The length is not known until the descriptor is written, so a 0 holds its place and is
  // overwritten afterwards. With the length at 200 and the end at 504 it becomes 504 - 200 - 4 =
  // 300, which leaves out its own 4 bytes. The stream must allow going back.
  const int64_t lengthAt = stream.GetPosition();
  stream.WriteInt32(0);
  ToDescriptor().Write(stream);
  const int64_t end = stream.GetPosition();
  stream.SetPosition(lengthAt);
  stream.WriteInt32(static_cast<int32_t>(end - lengthAt - 4));
  // Back to the end, or the next write would land on top of the descriptor.
  stream.SetPosition(end);
}

void TargetSettings::ReadFromStream(SReadStream& stream) {
  const int32_t version = stream.ReadInt32();
  // Filled first and assigned only after the whole form has been read, so a throw on the way does
  // not touch the object.
  TargetSettings s;
  switch (version) {
    case kDescriptorOnlyVersion:
      s = TargetSettings(TActionDescriptor(stream));
      break;
    // Versions 3, 5, 6 and 7 share one layout with optional fields. Version 4 is not accepted.
    case kOldestVersion:
    case kVersionWithDitherAlgorithm:
    case kVersionWithProfile:
    case kStreamVersion:
      ReadFixedFields(stream, version, s);
      ReadTrailingDescriptor(stream, s);
      break;
    default:
      ThrowBadTargetSettingsVersion();
  }
  *this = s;
}

TargetSettings TargetSettings::ReadLegacyResources(const ImageResourceSet& resources) {
  // With neither resource present this stays a default-made record, with format -1 and 257
  // colours, since Repair does nothing for that format.
  TargetSettings s;
  const ImageResourceData& target =
      resources.GetPluginResourceOrEmpty(kLegacyTargetKey, kLegacyResourceIndex);
  if (!target.IsEmpty()) {
    StReadImageResource reader(target);
    ReadLegacyTarget(reader.Stream(), s);
  }
  // The shifts must be read second: ReadLegacyTarget replaces the whole colour table control and
  // would discard them.
  const ImageResourceData& shifts =
      resources.GetPluginResourceOrEmpty(kLegacyShiftKey, kLegacyResourceIndex);
  if (shifts.GetSize() > kLegacyShiftMinSize) {
    StReadImageResource reader(shifts);
    ReadLegacyShifts(reader.Stream(), s);
  }
  // The tables and shifts were set after the repair inside ReadLegacyTarget. For WBMP this second
  // pass clears the locks and shifts again.
  s.Repair();
  return s;
}

}  // namespace gvf
