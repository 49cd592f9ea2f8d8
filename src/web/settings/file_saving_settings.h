// How a web export names and places its files: which systems' file-name rules the names keep, the
// components of image, page and slice names, and where the images go.

#pragma once

#include <cstdint>

#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "web/text/file_name_components.h"

namespace gvf {

// The file-name rules that names must satisfy, one flag per system.
struct NameCompatibility {
  bool mac = true;
  bool windows = true;
  bool unix = true;

  bool operator==(const NameCompatibility&) const = default;
};

TActionDescriptor NameCompatibilityToDescriptor(const NameCompatibility& compatibility);
// Flags whose keys are absent stay true.
NameCompatibility NameCompatibilityFromDescriptor(const TActionDescriptor& descriptor);
inline bool NameCompatibilityEqual(const NameCompatibility& a, const NameCompatibility& b) {
  return a == b;
}

class FileSavingSettings {
 public:
  // The subfolder's name is localised when the settings are made.
  FileSavingSettings();

  void SetDefaultNameCompatibility() { nameCompatibility = NameCompatibility(); }

  bool operator==(const FileSavingSettings&) const = default;

  // Every key is written. Reading starts from the defaults and takes the keys present; a key of
  // another kind throws the assertion exception.
  TActionValue ToDescriptor() const;
  static FileSavingSettings FromDescriptor(const TActionValue& value);

  NameCompatibility nameCompatibility;
  ImageFileNameComponents imageNameComponents;
  HtmlFileNameComponents htmlNameComponents;
  SliceFileNameComponents sliceNameComponents;
  bool copyBackground = true;
  bool useImageSubfolder = true;
  bool outputMultipleFiles = false;
  bool useLongExtensions = false;
  bool includeXMP = false;
  UnicodeString imageSubfolderName;
  // A code that is kept, not interpreted.
  int32_t duplicateFileNameBehavior = 1;
};

}  // namespace gvf
