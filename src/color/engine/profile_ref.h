// Colour profiles, which the engine holds. A failure of the engine throws HKWException.

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "color/engine/engine.h"

namespace gvf {

class SReadStream;
class SWriteStream;

struct HKWProfileCounting {
  static void Reference(HKWHandle profile);
  static void UnReference(HKWHandle profile);
};

class HKWProfileRef : public HKWRef<HKWProfileCounting> {
 public:
  using HKWRef::HKWRef;
};

// Two empty profiles are equal. Profiles that the engine cannot compare differ, unless it is for
// lack of memory, which throws.
bool HKWProfilesEqual(const HKWProfileRef& a, const HKWProfileRef& b);
inline bool HKWProfilesDiffer(const HKWProfileRef& a, const HKWProfileRef& b) {
  return !HKWProfilesEqual(a, b);
}

// Whether colours can be converted into the profile; false for an empty one.
bool HKWProfileOutputCapable(const HKWProfileRef& profile);

// The gammas of red, green and blue, then the XYZ of each of them, of white and of black.
using HKWCalRGBRecord = std::array<double, 18>;
// False for a profile that is not a calibrated RGB. `flag` receives the engine's remark on the
// record.
bool HKWExtractCalRGB(const HKWProfileRef& profile, HKWCalRGBRecord& record, bool* flag = nullptr);

// --- The ICC form. An empty profile has no bytes.

uint32_t HKWProfileSize(const HKWProfileRef& profile);
std::vector<uint8_t> HKWProfileData(const HKWProfileRef& profile);
// Flushes the stream.
void HKWWriteProfileData(const HKWProfileRef& profile, SWriteStream& stream);

// The profile of exactly these bytes, whatever size their header states.
HKWProfileRef HKWMakeProfile(std::span<const uint8_t> bytes);
// As many bytes as the first four say, and at least those four, so that a size below 4 gives bytes
// that the engine refuses as it does any damaged profile. A size beyond the stream throws
// ReadOffEndException.
std::vector<uint8_t> ReadICCProfileBytes(SReadStream& stream);
HKWProfileRef HKWReadProfile(SReadStream& stream);

// --- Built-in profiles

inline constexpr uint32_t kHKWStandardRGBCode = FourCC("sRGB");
inline constexpr uint32_t kHKWWideRGBCode = FourCC("aRGB");

HKWProfileRef HKWProfileFromCode(uint32_t code);
inline HKWProfileRef HKWRGBProfile() { return HKWProfileFromCode(kHKWStandardRGBCode); }
inline HKWProfileRef HKWXYZProfile() { return HKWProfileFromCode(FourCC("fXYZ")); }
inline HKWProfileRef HKWGrayProfile() { return HKWProfileFromCode(FourCC("GG22")); }
inline HKWProfileRef HKWLabProfile() { return HKWProfileFromCode(FourCC("LD50")); }

// A CMYK profile made from nominal ink colours.
HKWProfileRef HKWCalCMYKProfile();
// The installed default CMYK profile, else the first installed one, else HKWCalCMYKProfile.
HKWProfileRef HKWCMYKProfile();

}  // namespace gvf
