#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "color/engine/calibration.h"
#include "color/engine/profile_list.h"
#include "color/engine/profile_ref.h"
#include "foundation/image_mode.h"

namespace gvf {

class MemBlock;

// A profile as the document's resources use it, or none. It is the same engine object that an
// HKWProfileRef holds; a failure of the engine throws CHKWException.
class CColorProfile {
 public:
  CColorProfile() = default;
  // Takes over the caller's reference.
  explicit CColorProfile(HKWHandle handle) : profile_(handle) {}
  explicit CColorProfile(HKWProfileRef profile) : profile_(std::move(profile)) {}
  // From the ICC form. An empty block gives an empty profile.
  explicit CColorProfile(SReadStream& stream);
  explicit CColorProfile(const MemBlock& block);

  static CColorProfile MainMonitorProfile();
  static CColorProfile FromCode(uint32_t code);
  static CColorProfile CalCMYKProfile();
  static CColorProfile FromDescription(const UnicodeString& description);

  // The built-in RGB profile whose green gamma is closest to the gray's; sRGB on a tie.
  static CColorProfile RGBProfileForGray(const CHKWGrayCal& calibration);
  // The RGB profile in which a document with this mode and profile is shown; empty when none is.
  static CColorProfile ForMode(ImageMode mode, const CColorProfile& profile);

  const HKWProfileRef& GetRef() const { return profile_; }
  bool IsEmpty() const { return profile_.IsEmpty(); }
  bool operator==(const CColorProfile& other) const;

  // The ICC form, which for an empty profile has no bytes.
  uint32_t GetSize() const;
  std::vector<uint8_t> GetData() const;
  void Write(SWriteStream& stream) const;
  MemBlock ToMemBlock() const;

  // False, with `calibration` as it was, when there is none to be had for whatever reason. `flag`
  // receives the engine's remark on it.
  bool GetRGBCal(CHKWRGBCal& calibration, bool* flag = nullptr) const;
  bool GetGrayCal(CHKWGrayCal& calibration, bool* flag = nullptr) const;

  // --- Installed profiles and their descriptions

  static HKWProfileListRef MakeList(uint32_t profileClass);
  static uint32_t GetListItemCode(const HKWProfileListRef& list, uint32_t index);
  static UnicodeString GetListItemDescription(const HKWProfileListRef& list, uint32_t index,
                                              bool localized);

  // The best form of an engine string. With `localized`, that is the first of its localized,
  // Unicode and ASCII forms that the system code page can show.
  static UnicodeString GetDescription(const HKWStringRef& string, bool localized);
  static HKWStringRef MakeString(const UnicodeString& text);
  static bool SurvivesSystemCodePage(const UnicodeString& text);

 private:
  HKWProfileRef profile_;
};

}  // namespace gvf
