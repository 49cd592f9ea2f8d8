/*
 * Stores the document-wide export settings as one descriptor holding a version and up to three
 * nested sections, and reads them back. Each section converts itself, and OutputSettings adds the
 * version and the stream. Settings equal to the defaults are written as the version alone, and
 * reading restores them by starting from the defaults. Reading fills a separate object and assigns
 * it at the end, so an exception while a section is read leaves the old settings whole.
 */
#include "web/settings/output_settings.h"

#include "streams/descriptors/descriptor_io.h"

namespace gvf {
namespace {

// Reading accepts this number alone, so changing it makes streams written before the change read
// as the defaults.
constexpr int32_t kOutputSettingsVersion = 0;

const ActionKey kVersionKey("Version");
const ActionKey kHTMLKey("HTMLSettings");
const ActionKey kBackgroundKey("HTMLBackgroundSettings");
const ActionKey kMetadataKey("MetadataOutputSettings");

const ActionKey kUseImageKey("UseImageAsBackground");
const ActionKey kColorStateKey("BackgroundColorState");
const ActionKey kRedKey("BackgroundColorRed");
const ActionKey kGreenKey("BackgroundColorGreen");
const ActionKey kBlueKey("BackgroundColorBlue");
const ActionKey kImagePathKey("BackgroundImagePath");

struct MetadataFlag {
  const char* key;
  bool MetadataOutputSettings::*field;
};

// Saving and reading both walk this table; a flag without a row, such as UnsavedMetadataFlag, is
// not stored.
const MetadataFlag kMetadataFlags[] = {
    {"AddCustomIR", &MetadataOutputSettings::addCustomIR},
    {"AddEXIF", &MetadataOutputSettings::addEXIF},
    {"AddXMP", &MetadataOutputSettings::addXMP},
    {"WriteMinimalXMP", &MetadataOutputSettings::writeMinimalXMP},
    {"AddXMPSourceFileURI", &MetadataOutputSettings::addXMPSourceFileURI},
    {"WriteXMPToSidecarFiles", &MetadataOutputSettings::writeXMPToSidecarFiles},
};

// Drops the low byte, so 0x1234 gives 0x12 and storing a colour loses precision.
int32_t HighByte(uint16_t channel) { return channel >> 8; }

}  // namespace

TActionValue HTMLBackgroundSettings::ToDescriptor() const {
  TActionDescriptor d;
  d.PutBoolean(kUseImageKey, useImageAsBackground);
  d.PutInteger(kColorStateKey, backgroundColorState);
  d.PutInteger(kRedKey, HighByte(backgroundColor.red));
  d.PutInteger(kGreenKey, HighByte(backgroundColor.green));
  d.PutInteger(kBlueKey, HighByte(backgroundColor.blue));
  d.PutString(kImagePathKey, backgroundImagePath);
  return TActionValue(d);
}

HTMLBackgroundSettings HTMLBackgroundSettings::FromDescriptor(const TActionValue& value) {
  const TActionDescriptor d = value.GetDescriptorConst();
  HTMLBackgroundSettings settings;
  if (d.HasKey(kUseImageKey)) settings.useImageAsBackground = d.GetBoolean(kUseImageKey);
  if (d.HasKey(kColorStateKey)) settings.backgroundColorState = d.GetInteger(kColorStateKey);
  if (d.HasKey(kRedKey) && d.HasKey(kGreenKey) && d.HasKey(kBlueKey)) {
    const auto lowByte = [&](ActionKey key) {
      // Keeps the low eight bits, so a stored 300 counts as 44 and -1 as 255, and no channel can
      // spill into its neighbour in the packed colour. The cast comes first so that the mask and
      // the shifts work on unsigned numbers.
      return static_cast<uint32_t>(d.GetInteger(key)) & 0xFF;
    };
    settings.backgroundColor = RGBColor16::FromPacked(lowByte(kRedKey) << 16 |
                                                      lowByte(kGreenKey) << 8 | lowByte(kBlueKey));
  }
  if (d.HasKey(kImagePathKey)) settings.backgroundImagePath = d.GetString(kImagePathKey);
  return settings;
}

FileSpec HTMLBackgroundSettings::GetBackgroundImageFile() const {
  if (backgroundImagePath.IsEmpty()) return FileSpec();
  // A path that cannot be made into a reference gives the empty one, so the failure does not reach
  // the caller as an exception.
  try {
    return FileSpecFromUnicodeString(backgroundImagePath);
  } catch (...) {
    return EmptyFileSpec();
  }
}

TActionValue MetadataOutputSettings::ToDescriptor() const {
  TActionDescriptor d;
  for (const MetadataFlag& flag : kMetadataFlags) d.PutBoolean(flag.key, this->*flag.field);
  return TActionValue(d);
}

MetadataOutputSettings MetadataOutputSettings::FromDescriptor(const TActionValue& value) {
  const TActionDescriptor d = value.GetDescriptorConst();
  MetadataOutputSettings settings;
  for (const MetadataFlag& flag : kMetadataFlags) {
    if (d.HasKey(flag.key)) settings.*flag.field = d.GetBoolean(flag.key);
  }
  return settings;
}

void OutputSettings::WriteToStream(SWriteStream& stream) const {
  TActionDescriptor d;
  d.PutInteger(kVersionKey, kOutputSettingsVersion);
  // Equality counts unsaved fields too, so a change in one of them alone writes all three
  // sections, though the values in them are the defaults.
  if (!(*this == OutputSettings())) {
    d.PutDescriptor(kHTMLKey, html.ToDescriptor().GetDescriptorConst());
    d.PutDescriptor(kBackgroundKey, background.ToDescriptor().GetDescriptorConst());
    d.PutDescriptor(kMetadataKey, metadata.ToDescriptor().GetDescriptorConst());
  }
  WriteActionDescriptorValue(stream, TActionValue(d));
}

void OutputSettings::ReadFromStream(SReadStream& stream) {
  const TActionValue value = ReadActionDescriptorValue(stream);
  if (value.GetKind() != TActionValue::Kind::kDescriptor) return;
  const TActionDescriptor d = value.GetDescriptorConst();
  OutputSettings read;
  const TActionValue version = d.GetNormalizedValue(kVersionKey);
  // The kind is tested before the number is taken, so a boolean version counts as another version
  // and gives the defaults instead of an exception.
  if (version.GetKind() == TActionValue::Kind::kInteger &&
      version.GetInteger() == kOutputSettingsVersion) {
    if (d.HasKey(kHTMLKey))
      read.html = HTMLSettings::FromDescriptor(d.GetNormalizedValue(kHTMLKey));
    if (d.HasKey(kBackgroundKey)) {
      read.background =
          HTMLBackgroundSettings::FromDescriptor(d.GetNormalizedValue(kBackgroundKey));
    }
    if (d.HasKey(kMetadataKey)) {
      read.metadata = MetadataOutputSettings::FromDescriptor(d.GetNormalizedValue(kMetadataKey));
    }
  }
  *this = read;
}

}  // namespace gvf
