#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text/unicode_string.h"

namespace gvf {

class ImageResourceSet;

// The resource in which a writer says what it takes to read its file.
struct VersionInfo {
  // The file version that this system reads without loss.
  static constexpr uint32_t kKnownFileVersion = 1;

  // None when the resource is absent or empty. One that ends early throws ReadOffEndException.
  static std::optional<VersionInfo> Read(const ImageResourceSet& resources);
  void Write(ImageResourceSet& resources) const;

  uint32_t version = 1;
  // False when the merged image is only a placeholder.
  bool hasRealMergedData = true;
  UnicodeString writerName;
  UnicodeString readerName;
  uint32_t fileVersion = kKnownFileVersion;
};

}  // namespace gvf
