/*
 * Builds the settings that describe a JPEG write: GetFormatInfo gathers the format's fields into
 * options, and the constructor lays them over the JPEG target defaults.
 */
#include "jpeg/format/jpeg_format_info.h"

#include <algorithm>
#include <new>

#include "jpeg/format/jpeg_quality.h"

namespace gvf {

CJPEGFormatInfo::CJPEGFormatInfo(const JPEGOptions& options, bool hasICCProfile)
    : CFileFormatInfo(TargetSettings::DefaultsForJPEG(), options.texts[0], options.texts[1]) {
  // A reference, so the assignments below change the held settings in place; unassigned ones keep
  // their defaults.
  TargetSettings& settings = GetSettings();
  // A quality block may hold any number; a writer would take it as the nearer end.
  settings.quality = std::clamp(options.quality, 0, kJPEGMaxQuality);
  settings.optimized = options.optimised;
  settings.progressive = options.progressive;
  settings.embedICCProfile = hasICCProfile;
  settings.addMetadata = options.metadata;
}

std::unique_ptr<CFileFormatInfo> CJPEGFormat::GetFormatInfo() const {
  JPEGOptions options(storedQuality_, progressive_, optimised_, blurAmount_, metadata_, texts_[0],
                      texts_[1], texts_[2], flags_);
  options.density = density_;
  try {
    return std::make_unique<CJPEGFormatInfo>(options, HasICCProfile());
  } catch (const std::bad_alloc&) {
    // Null means that memory ran out while making the info; other exceptions reach the caller.
    return nullptr;
  }
}

}  // namespace gvf
