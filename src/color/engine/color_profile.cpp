/*
 * Makes, compares, writes and describes ICC profiles by passing handles to the colour engine. A
 * failed status reaches callers as CHKWException through AsColorProfile, except when a calibration
 * is extracted, where it becomes a plain false. Gray profiles are mapped onto one of two built-in
 * RGB profiles for display. Text going to the engine is converted to system text first, while text
 * coming back is taken in the best form there is.
 */
#include "color/engine/color_profile.h"

#include <bit>
#include <cmath>
#include <span>

#include "color/engine/engine_suite.h"
#include "foundation/text/system_text.h"
#include "streams/memory/mem_block.h"

namespace gvf {
namespace {

using hkw::AsColorProfile;

template <class Slot, class... Arguments>
HKWProfileRef MakeProfile(Slot slot, Arguments... arguments) {
  return AsColorProfile([&] { return hkw::Make<HKWProfileRef>(slot, arguments...); });
}

HKWProfileRef ProfileFromBytes(std::span<const uint8_t> bytes) {
  return MakeProfile(hkw::kMakeRAMProfile, bytes.data(), bytes.size());
}

// Fills a local record and copies it out only on success, so a failure leaves the caller's
// calibration alone. An empty profile is answered without calling the engine, and the engine gets
// a place for its flag even when the caller passes none.
template <class Slot, class Calibration>
bool ExtractCalibration(Slot slot, const HKWProfileRef& profile, Calibration& calibration,
                        bool* flag) {
  CalibrationRecord<Calibration> record{};
  bool ignored = false;
  if (!profile || hkw::TryCall(slot, profile.GetHandle(), record.data(), flag ? flag : &ignored) !=
                      kHKWSuccess) {
    return false;
  }
  calibration = std::bit_cast<Calibration>(record);
  return true;
}

// Suppose the localized form has a character that the code page lacks, and there is neither a
// Unicode nor an ASCII form: the localized text is still returned, because takeForm kept it.
// Without `localized`, the Unicode form is tried first and taken unchecked.
UnicodeString BestDescription(HKWHandle string, bool localized) {
  // A form that is there but cannot be shown still beats none at all.
  std::optional<UnicodeString> text;
  const auto takeForm = [&](auto slot, HKWStatus formMissing) {
    const auto form = hkw::ReadString(slot, string, formMissing);
    if (form) text = UnicodeString(*form);
    return form && (!localized || CColorProfile::SurvivesSystemCodePage(*text));
  };
  if (localized && takeForm(hkw::kStringLocalized, kHKWNoLocalizedForm)) return *text;
  if (takeForm(hkw::kStringUnicode, kHKWNoUnicodeForm)) return *text;
  // ASCII wins over a Unicode or localized form that was found but failed the check.
  if (const auto ascii = hkw::ReadString(hkw::kStringASCII, string, kHKWNoASCIIForm)) {
    return UnicodeStringFromSystemText(ascii->c_str());
  }
  if (!text) throw HKWException(kHKWNoASCIIForm);
  return *text;
}

}  // namespace

CColorProfile::CColorProfile(SReadStream& stream)
    : profile_(ProfileFromBytes(ReadICCProfileBytes(stream))) {}

CColorProfile::CColorProfile(const MemBlock& block) {
  // The lock is a temporary that lives until the statement ends, so the bytes stay locked while
  // the engine makes the profile.
  if (block.GetSize() > 0) profile_ = ProfileFromBytes(StConstMemBlockLock(block).Bytes());
}

CColorProfile CColorProfile::MainMonitorProfile() {
  return CColorProfile(MakeProfile(hkw::kMainMonitorProfile));
}

CColorProfile CColorProfile::FromCode(uint32_t code) {
  return CColorProfile(MakeProfile(hkw::kProfileFromCode, code));
}

CColorProfile CColorProfile::CalCMYKProfile() {
  return CColorProfile(AsColorProfile(HKWCalCMYKProfile));
}

CColorProfile CColorProfile::FromDescription(const UnicodeString& description) {
  return CColorProfile(
      MakeProfile(hkw::kProfileFromDescription, MakeString(description).GetHandle()));
}

CColorProfile CColorProfile::RGBProfileForGray(const CHKWGrayCal& calibration) {
  // A profile without a calibration counts as gamma 2.2, the default of CHKWRGBCal.
  const auto gammaDistance = [&](const CColorProfile& profile) {
    CHKWRGBCal rgb;
    profile.GetRGBCal(rgb);
    return std::abs(rgb.gamma[1] - calibration.gamma);
  };
  const CColorProfile standard = FromCode(kHKWStandardRGBCode);
  const CColorProfile wide = FromCode(kHKWWideRGBCode);
  // If neither profile has a calibration and the gray gamma is 1.8, both distances are 0.4 and the
  // strict comparison picks the standard profile.
  return gammaDistance(wide) < gammaDistance(standard) ? wide : standard;
}

CColorProfile CColorProfile::ForMode(ImageMode mode, const CColorProfile& profile) {
  if (mode == ImageMode::kRGB) return profile;
  // Modes other than RGB and gray get an empty profile, and so does a gray document without one.
  if (mode != ImageMode::kGray || profile.IsEmpty()) return {};
  CHKWGrayCal calibration;  // Stands in for a profile that has none.
  profile.GetGrayCal(calibration);
  return RGBProfileForGray(calibration);
}

bool CColorProfile::operator==(const CColorProfile& other) const {
  return AsColorProfile([&] { return HKWProfilesEqual(profile_, other.profile_); });
}

uint32_t CColorProfile::GetSize() const {
  return AsColorProfile([&] { return HKWProfileSize(profile_); });
}

std::vector<uint8_t> CColorProfile::GetData() const {
  return AsColorProfile([&] { return HKWProfileData(profile_); });
}

void CColorProfile::Write(SWriteStream& stream) const {
  AsColorProfile([&] { HKWWriteProfileData(profile_, stream); });
}

MemBlock CColorProfile::ToMemBlock() const {
  const std::vector<uint8_t> bytes = GetData();
  return bytes.empty() ? NewMemBlock() : NewMemBlockFromBytes(bytes.size(), bytes.data());
}

bool CColorProfile::GetRGBCal(CHKWRGBCal& calibration, bool* flag) const {
  return ExtractCalibration(hkw::kExtractCalRGB, profile_, calibration, flag);
}

bool CColorProfile::GetGrayCal(CHKWGrayCal& calibration, bool* flag) const {
  return ExtractCalibration(hkw::kExtractCalGray, profile_, calibration, flag);
}

HKWProfileListRef CColorProfile::MakeList(uint32_t profileClass) {
  return AsColorProfile([&] { return HKWMakeProfileList(profileClass); });
}

uint32_t CColorProfile::GetListItemCode(const HKWProfileListRef& list, uint32_t index) {
  // The list is dereferenced below, before the engine could refuse it.
  RequireNonNull(list);
  uint32_t code = 0;
  AsColorProfile(
      [&] { hkw::Call(hkw::kProfileListItemCode, list->handle.GetHandle(), index, &code); });
  return code;
}

UnicodeString CColorProfile::GetListItemDescription(const HKWProfileListRef& list, uint32_t index,
                                                    bool localized) {
  return GetDescription(AsColorProfile([&] { return HKWProfileListString(list, index); }),
                        localized);
}

UnicodeString CColorProfile::GetDescription(const HKWStringRef& string, bool localized) {
  if (!string) return {};
  return AsColorProfile([&] { return BestDescription(string.GetHandle(), localized); });
}

HKWStringRef CColorProfile::MakeString(const UnicodeString& text) {
  // Kept in a local so that the pointer from c_str() holds during the call.
  const std::string bytes = SystemTextFromUnicodeString(text);
  return AsColorProfile(
      [&] { return hkw::Make<HKWStringRef>(hkw::kMakeString, hkw::kSystemText, bytes.c_str()); });
}

bool CColorProfile::SurvivesSystemCodePage(const UnicodeString& text) {
  // Text survives when the trip to system text and back compares equal under the locale; c_str()
  // ends the trip at the first null character.
  const UnicodeString returned =
      UnicodeStringFromSystemText(SystemTextFromUnicodeString(text).c_str());
  return WideCompareLocale(text.ToUTF16String(), returned.ToUTF16String()) == 0;
}

}  // namespace gvf
