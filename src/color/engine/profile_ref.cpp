/*
 * Wraps the engine's calls for colour profiles: comparing them, reading their calibration, moving
 * their ICC bytes to and from streams, and making built-in or calibrated ones. Size, data,
 * comparison and output capability settle an empty reference without asking the engine. Reading
 * goes from the size field to the bytes and then to HKWMakeProfile, where the engine judges them.
 * A CMYK profile is looked for among the installed ones before fixed parameters are used.
 */
#include "color/engine/profile_ref.h"

#include <algorithm>
#include <cstddef>

#include "color/engine/engine_suite.h"
#include "color/engine/profile_list.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// The engine's parameter block for a calibrated CMYK. What the unnamed fields mean is its own
// affair.
struct CalCMYKParameters {
  double white[3] = {0.9505, 0.99989, 1.0891};
  double black[3] = {};
  double colorants[6][3] = {{0.34454, 0.48733, 0.80418}, {0.51828, 0.25587, 0.48379},
                            {0.77058, 0.91659, 0.1664},  {0.12578, 0.06302, 0.45325},
                            {0.20898, 0.37558, 0.27542}, {0.44971, 0.24461, 0.02522}};
  double unusedValues[24] = {};
  uint32_t unusedWords[12] = {};
  double gamma = 1.83;
  double secondWhite[3] = {0.9505, 1.0, 1.089};
  double secondBlack[3] = {};
};
// The engine gets the block as a bare pointer, so no field may move. The 48 doubles before the
// words take 384 bytes and the twelve words 48, which puts gamma at 432 with no padding; seven
// doubles from there end at 488.
static_assert(offsetof(CalCMYKParameters, gamma) == 432 && sizeof(CalCMYKParameters) == 488);

// Empty when none is installed.
HKWProfileRef InstalledCMYKProfile() {
  const HKWProfileListRef list = HKWMakeProfileList(FourCC("cSIn"));
  if (list->count == 0) return {};
  for (uint32_t i = 0; i < list->count; ++i) {
    const UnicodeString description = HKWProfileListDescription(list, i);
    if (description == UnicodeString("Default CMYK")) return HKWProfileFromDescription(description);
  }
  // No item bears the exact name, so the first is taken; index 0 exists because an empty list has
  // returned above.
  return HKWProfileFromDescription(HKWProfileListDescription(list, 0));
}

}  // namespace

void HKWProfileCounting::Reference(HKWHandle profile) {
  hkw::TryCall(hkw::kReferenceProfile, profile);
}
void HKWProfileCounting::UnReference(HKWHandle profile) {
  hkw::TryCall(hkw::kUnReferenceProfile, profile);
}

bool HKWProfilesEqual(const HKWProfileRef& a, const HKWProfileRef& b) {
  if (!a || !b) return !a && !b;
  bool equal = false;
  const HKWStatus status = hkw::TryCall(hkw::kProfilesEqual, a.GetHandle(), b.GetHandle(), &equal);
  if (status == kHKWOutOfMemory) throw HKWException(status);
  // After a failure the flag means nothing, so a failed comparison counts as a difference.
  return status == kHKWSuccess && equal;
}

bool HKWProfileOutputCapable(const HKWProfileRef& profile) {
  bool capable = false;
  if (profile) hkw::Call(hkw::kProfileOutputCapable, profile.GetHandle(), &capable);
  return capable;
}

bool HKWExtractCalRGB(const HKWProfileRef& profile, HKWCalRGBRecord& record, bool* flag) {
  bool ignored = false;
  const HKWStatus status =
      hkw::TryCall(hkw::kExtractCalRGB, profile.GetHandle(), record.data(), flag ? flag : &ignored);
  if (status == kHKWWrongKindOfProfile) return false;
  hkw::Check(status);
  return true;
}

uint32_t HKWProfileSize(const HKWProfileRef& profile) {
  uint32_t size = 0;
  if (profile) hkw::Call(hkw::kProfileSize, profile.GetHandle(), &size);
  return size;
}

std::vector<uint8_t> HKWProfileData(const HKWProfileRef& profile) {
  std::vector<uint8_t> bytes(HKWProfileSize(profile));
  if (!bytes.empty()) hkw::Call(hkw::kProfileData, profile.GetHandle(), bytes.data());
  return bytes;
}

void HKWWriteProfileData(const HKWProfileRef& profile, SWriteStream& stream) {
  // Fetched whole before the stream is touched, so an engine failure leaves nothing half written.
  const std::vector<uint8_t> bytes = HKWProfileData(profile);
  if (!bytes.empty()) stream.Write(bytes.size(), bytes.data());
  stream.Flush();
}

std::vector<uint8_t> ReadICCProfileBytes(SReadStream& stream) {
  const int64_t start = stream.GetPosition();
  // Big-endian whatever the stream's order. A size that does not cover its own field is damage;
  // the field alone is then what is read, and no engine takes it for a profile.
  const uint32_t size = std::max<uint32_t>(stream.ReadOSType(), sizeof(uint32_t));
  // Back to the start, since the size field is itself part of the profile. The check comes before
  // the read, so a damaged size such as 0xFFFFFFFF throws before anything tries to read that much.
  stream.SetPosition(start);
  stream.RequireBytes(size);
  return stream.ReadBytes(size);
}

HKWProfileRef HKWMakeProfile(std::span<const uint8_t> bytes) {
  return hkw::Make<HKWProfileRef>(hkw::kMakeBufferProfile, bytes.data(),
                                  static_cast<uint32_t>(bytes.size()));
}

HKWProfileRef HKWReadProfile(SReadStream& stream) {
  return HKWMakeProfile(ReadICCProfileBytes(stream));
}

HKWProfileRef HKWProfileFromCode(uint32_t code) {
  return hkw::Make<HKWProfileRef>(hkw::kProfileFromCode, code);
}

HKWProfileRef HKWCalCMYKProfile() {
  static constexpr CalCMYKParameters kParameters;
  return hkw::Make<HKWProfileRef>(hkw::kMakeCalCMYK, &kParameters, 0, 0, 0);
}

HKWProfileRef HKWCMYKProfile() {
  // Whatever fails during the search, even opening a profile that is listed, leads to the
  // calibrated one.
  try {
    if (HKWProfileRef installed = InstalledCMYKProfile()) return installed;
  } catch (...) {
    // The calibrated profile needs no database.
  }
  return HKWCalCMYKProfile();
}

}  // namespace gvf
