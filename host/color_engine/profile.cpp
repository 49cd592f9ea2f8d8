/*
 * Checks a profile's bytes for an ICC header on construction and leaves the real parsing to
 * TryParse, whose handle the later queries share until the profile ends.
 */
#include "host/color_engine/profile.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace gvf::host {
namespace {

bool HasICCHeader(const ProfileBytes& bytes) {
  // The size is tested first, so that bytes too short for a header, or none at all, are refused
  // before the magic is read.
  return bytes.size() >= sizeof(cmsICCHeader) &&
         std::memcmp(&bytes[offsetof(cmsICCHeader, magic)], "acsp", 4) == 0;
}

}  // namespace

ProfileBytes Serialize(const OpenProfile& profile) {
  Require(profile != nullptr, EngineStatus::kOutOfMemory);
  cmsUInt32Number size = 0;
  // Given a null buffer, this call only reports the size that the second call then fills.
  Require(cmsSaveProfileToMem(profile.get(), nullptr, &size), EngineStatus::kGeneralFailure);
  ProfileBytes bytes(size);
  Require(cmsSaveProfileToMem(profile.get(), bytes.data(), &size), EngineStatus::kGeneralFailure);
  return bytes;
}

Profile::Profile(ProfileBytes bytes, bool isBuiltIn)
    : bytes_(std::move(bytes)), isBuiltIn_(isBuiltIn) {
  Require(HasICCHeader(bytes_), EngineStatus::kBadProfile);
}

cmsHPROFILE Profile::TryParse() {
  // A failed parse leaves parsed_ null, so the next call tries again.
  if (!parsed_) parsed_.reset(cmsOpenProfileFromMem(bytes_.data(), bytes_.size()));
  return parsed_.get();
}

cmsHPROFILE Profile::GetParsed() {
  Require(TryParse() != nullptr, EngineStatus::kBadProfile);
  return parsed_.get();
}

bool Profile::IsOutputCapable() {
  // Little CMS falls back on the perceptual table for an intent that has none of its own.
  cmsHPROFILE parsed = TryParse();
  return parsed &&
         (cmsIsIntentSupported(parsed, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT) ||
          cmsIsIntentSupported(parsed, INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT));
}

}  // namespace gvf::host
