#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/color_engine/engine_object.h"

namespace gvf::host {

// What every built-in profile gives as its gamma, whatever its curves measure.
inline constexpr double kDisplayGamma = 2.2;

using ProfileBytes = std::vector<uint8_t>;

struct CloseProfile {
  void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using OpenProfile = std::unique_ptr<void, CloseProfile>;

// The ICC form of a profile that Little CMS has just made; a null one means that memory ran out.
ProfileBytes Serialize(const OpenProfile& profile);

// An ICC profile. It keeps the bytes it was given, which are its identity, and parses them only
// when asked to convert: a document with a damaged profile must still open and keep that profile.
class Profile : public EngineObject {
 public:
  // Refuses only bytes that do not begin with an ICC header.
  explicit Profile(ProfileBytes bytes, bool isBuiltIn = false);

  const ProfileBytes& GetBytes() const { return bytes_; }
  bool IsBuiltIn() const { return isBuiltIn_; }

  // Fails with "bPro" when the bytes cannot be parsed.
  cmsHPROFILE GetParsed();

  // Whether colours can be converted into this profile's space.
  bool IsOutputCapable();

 private:
  cmsHPROFILE TryParse();

  const ProfileBytes bytes_;
  const bool isBuiltIn_;
  OpenProfile parsed_;
};

}  // namespace gvf::host
