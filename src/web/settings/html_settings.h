// The choices that shape the HTML of a web export: how the markup is written, how tables are laid
// out, styles, comments, image maps and XHTML, with the file-saving settings. Integer fields are
// codes that are kept and compared, not interpreted.

#pragma once

#include <cstdint>

#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "web/settings/file_saving_settings.h"

namespace gvf {

// How markup is written.
class TreeWriterSettings {
 public:
  virtual ~TreeWriterSettings() = default;

  bool operator==(const TreeWriterSettings&) const = default;

  int32_t tagCase = 3;
  int32_t attributeCase = 3;
  int32_t encoding = 0;
  int32_t lineEndings = 3;
  int32_t indent = -1;
  bool quoteAllAttributes = true;
  bool closeAllTags = false;
};

class HTMLSettings : public TreeWriterSettings {
 public:
  // The unsaved fields count.
  bool operator==(const HTMLSettings&) const = default;

  // Every saved key is written. Reading starts from the defaults and takes the keys present; the
  // unsaved fields keep their defaults, and a key of another kind throws the assertion exception.
  TActionValue ToDescriptor() const;
  static HTMLSettings FromDescriptor(const TActionValue& value);

  FileSavingSettings fileSaving;
  int32_t spacersVertical = 4;
  int32_t spacersHorizontal = 4;
  bool useCSS = false;
  int32_t stylesFormat = 0;
  bool includeComments = true;
  bool includeZeroMargins = true;
  bool siteEditorCompatible = false;
  bool alwaysAddAltAttribute = true;
  bool UnsavedFlag1 = false;
  bool UnsavedFlag2 = false;
  bool outputXHTML = false;
  bool useLongHTMLExtension = true;
  bool escapeDoubleByteURLChars = false;
  UnicodeString UnsavedText;
  int32_t spacersEmptyCells = 0;
  int32_t cellWidthHeight = 1;
  int32_t imageMapType = 0;
  int32_t imageMapLocation = 2;
};

}  // namespace gvf
