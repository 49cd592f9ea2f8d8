/*
 * Turns the file-name rules and the file-saving choices into descriptors and back. Writing puts
 * down every key, defaults included, so a complete record does not hang on the defaults of whoever
 * reads it. Reading begins with freshly made settings and replaces a field only when its key is
 * there, so a shorter record still gives complete settings. Both directions use the same key
 * constants, but each lists the fields by itself, so a new field needs a line in both.
 */
#include "web/settings/file_saving_settings.h"

#include "foundation/text/string_key.h"

namespace gvf {
namespace {

const ActionKey kNameCompatibilityKey("NameCompatibility");
const ActionKey kNameCompatMacKey("NameCompatMac");
const ActionKey kNameCompatWindowsKey("NameCompatWindows");
const ActionKey kNameCompatUnixKey("NameCompatUNIX");
const ActionKey kImageComponentsKey("SavingFileNameComponents");
const ActionKey kHtmlComponentsKey("HtmlFileNameComponents");
const ActionKey kSliceComponentsKey("SliceFileNameComponents");
const ActionKey kCopyBackgroundKey("CopyBackground");
const ActionKey kUseLongExtensionsKey("UseLongExtensions");
const ActionKey kIncludeXMPKey("IncludeXMP");
const ActionKey kUseImageSubfolderKey("UseImageSubfolder");
const ActionKey kImageSubfolderNameKey("ImageSubfolderName");
const ActionKey kDuplicateBehaviorKey("DuplicateFileNameBehavior");
const ActionKey kOutputMultipleFilesKey("OutputMultipleFiles");

// Made inside the function at first use, so that it does not depend on the order in which static
// objects of different source files are set up.
const Quellmark::StringKey& SubfolderNameKey() {
  static const Quellmark::StringKey key("$$$/HtmlUtilities/Subfolder/Images=images");
  return key;
}

// Leaves the field alone when the key is absent, so the caller must have put the default there
// first.
void ReadBoolean(const TActionDescriptor& d, ActionKey key, bool& field) {
  if (d.HasKey(key)) field = d.GetBoolean(key);
}

}  // namespace

TActionDescriptor NameCompatibilityToDescriptor(const NameCompatibility& compatibility) {
  TActionDescriptor d;
  d.PutBoolean(kNameCompatMacKey, compatibility.mac);
  d.PutBoolean(kNameCompatWindowsKey, compatibility.windows);
  d.PutBoolean(kNameCompatUnixKey, compatibility.unix);
  return d;
}

// A descriptor with only NameCompatUNIX set to false gives mac true, windows true and unix false.
NameCompatibility NameCompatibilityFromDescriptor(const TActionDescriptor& d) {
  NameCompatibility compatibility;
  ReadBoolean(d, kNameCompatMacKey, compatibility.mac);
  ReadBoolean(d, kNameCompatWindowsKey, compatibility.windows);
  ReadBoolean(d, kNameCompatUnixKey, compatibility.unix);
  return compatibility;
}

FileSavingSettings::FileSavingSettings() : imageSubfolderName(LocalizeKey(SubfolderNameKey())) {}

TActionValue FileSavingSettings::ToDescriptor() const {
  TActionDescriptor d;
  d.PutDescriptor(kNameCompatibilityKey, NameCompatibilityToDescriptor(nameCompatibility));
  d.PutList(kImageComponentsKey, imageNameComponents.ToList());
  d.PutList(kHtmlComponentsKey, htmlNameComponents.ToList());
  d.PutList(kSliceComponentsKey, sliceNameComponents.ToList());
  d.PutBoolean(kCopyBackgroundKey, copyBackground);
  d.PutBoolean(kUseLongExtensionsKey, useLongExtensions);
  d.PutBoolean(kIncludeXMPKey, includeXMP);
  d.PutBoolean(kUseImageSubfolderKey, useImageSubfolder);
  d.PutString(kImageSubfolderNameKey, imageSubfolderName);
  d.PutInteger(kDuplicateBehaviorKey, duplicateFileNameBehavior);
  d.PutBoolean(kOutputMultipleFilesKey, outputMultipleFiles);
  return TActionValue(d);
}

FileSavingSettings FileSavingSettings::FromDescriptor(const TActionValue& value) {
  const TActionDescriptor d = value.GetDescriptorConst();
  FileSavingSettings settings;
  // A flag missing inside the nested descriptor ends up true, just as when the whole nested
  // descriptor is missing.
  if (d.HasKey(kNameCompatibilityKey)) {
    settings.nameCompatibility =
        NameCompatibilityFromDescriptor(d.GetDescriptor(kNameCompatibilityKey));
  }
  if (d.HasKey(kImageComponentsKey)) {
    settings.imageNameComponents =
        ImageFileNameComponents::FromList(d.GetNormalizedValue(kImageComponentsKey));
  }
  if (d.HasKey(kHtmlComponentsKey)) {
    settings.htmlNameComponents =
        HtmlFileNameComponents::FromList(d.GetNormalizedValue(kHtmlComponentsKey));
  }
  if (d.HasKey(kSliceComponentsKey)) {
    settings.sliceNameComponents =
        SliceFileNameComponents::FromList(d.GetNormalizedValue(kSliceComponentsKey));
  }
  ReadBoolean(d, kCopyBackgroundKey, settings.copyBackground);
  ReadBoolean(d, kUseLongExtensionsKey, settings.useLongExtensions);
  ReadBoolean(d, kIncludeXMPKey, settings.includeXMP);
  ReadBoolean(d, kUseImageSubfolderKey, settings.useImageSubfolder);
  // When the name is absent, the localised one from the constructor stays. A stored name wins over
  // it, even an empty one, so settings saved under one language keep their folder name under
  // another.
  if (d.HasKey(kImageSubfolderNameKey)) {
    settings.imageSubfolderName = d.GetString(kImageSubfolderNameKey);
  }
  // The integer is taken as it is, with no check of its range.
  if (d.HasKey(kDuplicateBehaviorKey)) {
    settings.duplicateFileNameBehavior = d.GetInteger(kDuplicateBehaviorKey);
  }
  ReadBoolean(d, kOutputMultipleFilesKey, settings.outputMultipleFiles);
  return settings;
}

}  // namespace gvf
