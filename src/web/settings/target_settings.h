// The optimisation setting of one slice group for web output: the file format and, per format, the
// colour reduction, palette, dithering, transparency, matte, lossy or JPEG quality, the progressive
// and interlaced flags, metadata and profile, and four zoned-optimisation entries.

#pragma once

#include <cstdint>

#include "color/tables/color_table.h"
#include "color/tables/color_table_control.h"
#include "foundation/text/unicode_string.h"
#include "pixels/routines/native_quad.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/enumerated_value.h"
#include "web/settings/zoned_info.h"

namespace gvf {

class ImageResourceSet;
class SReadStream;
class SWriteStream;

enum class EWebFileFormat : int32_t {
  kGIF = 0,
  kJPEG = 1,
  kPNG8 = 2,
  kPNG24 = 3,
  kSWF = 7,
  kSVG = 8,
  kWBMP = 9,
};

enum class EReductionAlgorithm : int32_t {
  kAdaptive = 0,
  kSelective = 1,
  kPerceptual = 2,
  kMacintoshSystem = 3,
  kWindowsSystem = 4,
  kWeb = 5,
  kCustom = 6,
  kFileBased = 7,
  // Unnamed: the two colours of WBMP.
  kBlackWhite = 9,
  kFast = 11,
};

enum class EDitherAlgorithm : int32_t {
  kNone = 0,
  kDiffusion = 1,
  kPattern = 2,
  kNoise = 4,
  kFastDiffusion = 5,
};

// The fields from which older stored forms rebuild a record, in their stored order.
struct TargetFields {
  int32_t format = 0;
  bool transparency = false;
  bool ignored1 = false;
  bool interlaced = false;
  bool noMatteColor = false;
  bool autoReduce = false;
  bool optimized = false;
  bool ignored2 = false;
  int32_t webShiftPercent = 0;
  int32_t numColors = 256;
  int32_t quality = 0;
  int32_t ditherAlgorithm = 1;
  int32_t ditherPercent = 100;
  bool progressive = false;
  float blurAmount = 0;
  bool rolloverMasterPalette = false;
  int32_t reductionAlgorithm = 1;
  UnicodeString namedPalette;
  NativeQuad matteColor = NativeQuad::FromWord(0xFFFFFFFF);
  int32_t transparencyDitherAlgorithm = 0;
  int32_t transparencyDitherAmount = 100;
};

// The fields, with the defaults of a default-made record.
struct TargetSettingsData {
  // The limits that every form of the settings brings its values into.
  static constexpr int32_t kMaxPaletteColors = 256;
  static constexpr int32_t kMaxPercent = 100;
  static constexpr float kMaxBlurAmount = 2.0F;

  int32_t fileFormat = -1;
  TActionDescriptor formatOptions;
  bool transparency = false;
  int32_t transparencyDitherAlgorithm = 0;
  int32_t transparencyDitherAmount = 100;
  NativeQuad matteColor = NativeQuad::FromWord(0xFFFFFFFF);
  bool noMatteColor = false;
  int32_t numColors = 257;
  int32_t reductionAlgorithm = 2;
  bool autoReduce = false;
  int32_t webShiftPercent = 0;
  UnicodeString namedPalette;
  bool rolloverMasterPalette = false;
  ColorTable colorTable;
  ColorTableControl colorTableControl;
  int32_t ditherAlgorithm = 1;
  int32_t ditherPercent = 100;
  bool interlaced = false;
  // The JPEG quality, or the GIF lossy amount.
  int32_t quality = 80;
  bool optimized = false;
  bool progressive = false;
  float blurAmount = 0;
  bool embedICCProfile = false;
  bool addMetadata = true;
  ZonedInfoSet zoned;
};

class TargetSettings : public TargetSettingsData {
 public:
  // No repair: the number of colours is 257.
  TargetSettings();
  // Then the repair of its format.
  explicit TargetSettings(const TargetFields& fields);
  // Member by member, then the repair of its format. Assignment does not repair.
  TargetSettings(const TargetSettings& other);
  TargetSettings& operator=(const TargetSettings&) = default;
  // A record of another class throws the "BadInternalVersion" failure.
  explicit TargetSettings(const TActionDescriptor& descriptor);
  explicit TargetSettings(SReadStream& stream);

  static TargetSettings DefaultsForGIF();
  static TargetSettings DefaultsForJPEG();
  static TargetSettings DefaultsForPNG8();
  static TargetSettings DefaultsForPNG24();
  static TargetSettings DefaultsForWBMP();
  // The GIF defaults for a format without its own.
  static TargetSettings DefaultsFor(int32_t format);

  // Puts each field of the format back into its range.
  void Repair();

  bool operator==(const TargetSettings& other) const;
  bool operator<(const TargetSettings& other) const;

  const TActionDescriptor& GetFormatOptions() const { return formatOptions; }
  void SetFormatOptions(const TActionDescriptor& options) { formatOptions = options; }
  int32_t GetDitherPercent() const { return ditherPercent; }
  bool UsesDither() const;
  int32_t GetPaletteSize() const;
  // Off sets the transparent remaps aside and removes them; on restores them.
  void SetTransparency(bool on);
  ColorTable GetColorTable() const { return colorTable; }
  ColorTableControl GetColorTableControl() const { return colorTableControl; }
  const ZonedInfo& GetZonedInfo(int32_t index) const { return zoned.Get(index); }
  void SetZonedInfo(int32_t index, int32_t channelID, int32_t floor, bool emphasizeText,
                    bool emphasizeVectors);
  const ZonedInfoSet& GetZonedInfos() const { return zoned; }
  void SetZonedInfos(const ZonedInfoSet& entries) { zoned = entries; }

  // The palette that the reduction algorithm implies; empty for the adaptive ones.
  ColorTable BuildColorTable() const;

  TActionDescriptor ToDescriptor() const;
  void ReadDescriptor(const TActionDescriptor& descriptor);
  // Version 7: the fixed fields, then the descriptor form, which wins when read.
  void WriteToStream(SWriteStream& stream) const;
  // Versions 3, 5, 6, 7 and 10. Another throws the "BadInternalVersion" failure; a failure leaves
  // the record as it was.
  void ReadFromStream(SReadStream& stream);

  // The older plug-in resources 'mtar' and 'mshi'.
  static TargetSettings ReadLegacyResources(const ImageResourceSet& resources);
};

// "The target settings are in an unknown format."
[[noreturn]] void ThrowBadTargetSettingsVersion();

// The enumerations of the descriptor form.
const EnumTable& GetFileFormatTable();
const EnumTable& GetReductionAlgorithmTable();
const EnumTable& GetDitherAlgorithmTable();
// 0 for a key that the table lacks.
int32_t FileFormatFromKey(ActionKey valueKey);
int32_t ReductionAlgorithmFromKey(ActionKey valueKey);
int32_t DitherAlgorithmFromKey(ActionKey valueKey);
// An unlisted number is stored as "null".
void PutFileFormat(TActionDescriptor& descriptor, ActionKey key, int32_t number);
void PutReductionAlgorithm(TActionDescriptor& descriptor, ActionKey key, int32_t number);
void PutDitherAlgorithm(TActionDescriptor& descriptor, ActionKey key, int32_t number);

// Resolves named palettes. Making one registers it in place of any other; the end of any one
// leaves no provider registered.
class TargetSettingsCLUTProvider {
 public:
  TargetSettingsCLUTProvider();
  TargetSettingsCLUTProvider(const TargetSettingsCLUTProvider&) = delete;
  TargetSettingsCLUTProvider& operator=(const TargetSettingsCLUTProvider&) = delete;

  virtual bool HasPalette(const UnicodeString& name) = 0;
  virtual void GetPalette(ColorTable& palette, const UnicodeString& name) = 0;
  virtual ~TargetSettingsCLUTProvider();
};

void SetCLUTProvider(TargetSettingsCLUTProvider* provider);
bool HasCLUTProvider();
bool ProviderHasPalette(const UnicodeString& name);
ColorTable ProviderGetPalette(const UnicodeString& name);

}  // namespace gvf
