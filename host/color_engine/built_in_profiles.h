// The profiles that the engine makes itself. Each is serialised once, so that two handles on the
// same built-in hold the same bytes and compare equal.

#pragma once

#include <cstdint>

#include "host/color_engine/profile.h"

namespace gvf::host {

// "sRGB", "aRGB" (a wide-gamut RGB), "GG22" (gray, gamma 2.2), "LD50" (Lab) or "fXYZ".
Profile* NewBuiltInProfile(uint32_t code);

// An idealised press, usable in both directions: each ink filters one sRGB primary, black filters
// all three, and neutrals are printed with black alone.
Profile* NewSyntheticCMYKProfile();

}  // namespace gvf::host
