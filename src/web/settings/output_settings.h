// The document-wide part of the web-export settings: the HTML settings, the page background and
// the metadata that exported files carry. They are stored as a versioned descriptor.

#pragma once

#include <cstdint>

#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/files/file_spec.h"
#include "web/data/hot_spot.h"
#include "web/settings/html_settings.h"

namespace gvf {

class SReadStream;
class SWriteStream;

class HTMLBackgroundSettings {
 public:
  bool operator==(const HTMLBackgroundSettings&) const = default;

  // The colour is stored as three bytes, and read only when all three are there.
  TActionValue ToDescriptor() const;
  static HTMLBackgroundSettings FromDescriptor(const TActionValue& value);

  // The empty reference for an empty path or one that makes no reference.
  FileSpec GetBackgroundImageFile() const;

  bool useImageAsBackground = false;
  // A code that is kept, not interpreted.
  int32_t backgroundColorState = 1;
  RGBColor16 backgroundColor{0xFFFF, 0xFFFF, 0xFFFF};
  UnicodeString backgroundImagePath;
};

class MetadataOutputSettings {
 public:
  bool operator==(const MetadataOutputSettings&) const = default;

  TActionValue ToDescriptor() const;
  static MetadataOutputSettings FromDescriptor(const TActionValue& value);

  bool addCustomIR = true;
  bool addEXIF = false;
  bool addXMP = false;
  bool writeMinimalXMP = false;
  bool addXMPSourceFileURI = false;
  bool writeXMPToSidecarFiles = false;
  bool UnsavedMetadataFlag = false;
};

class OutputSettings {
 public:
  OutputSettings() = default;
  explicit OutputSettings(SReadStream& stream) { ReadFromStream(stream); }

  bool operator==(const OutputSettings&) const = default;

  // A descriptor value with "Version" 0, and the three sections unless all is at its defaults.
  void WriteToStream(SWriteStream& stream) const;
  // A value that is not a descriptor changes nothing; any other becomes the defaults overlaid by
  // the sections present, and only when "Version" is the integer 0. A section that cannot be read
  // throws and changes nothing.
  void ReadFromStream(SReadStream& stream);

  HTMLSettings html;
  HTMLBackgroundSettings background;
  MetadataOutputSettings metadata;
};

}  // namespace gvf
