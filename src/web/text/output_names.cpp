#include "web/text/output_names.h"

#include "foundation/text/number_format.h"
#include "foundation/text/string_key.h"
#include "foundation/time/date_time.h"
#include "web/slices/slice_name_helper.h"
#include "web/text/file_name_components.h"

namespace gvf {
namespace {

// The slice types that have a word, indexed by type.
const Quellmark::StringKey kSliceTypeWords[] = {
    Quellmark::StringKey("$$$/Preference/Slice/NameComponent/SliceType/NoImage=NoImage"),
    Quellmark::StringKey("$$$/Preference/Slice/NameComponent/SliceType/Image=Image"),
    Quellmark::StringKey("$$$/Preference/Slice/NameComponent/SliceType/Rollover=Rollover"),
    Quellmark::StringKey("$$$/Preference/Slice/NameComponent/SliceType/Table=Table"),
};
const Quellmark::StringKey kSliceWordKey("$$$/Preference/Slice/NameComponent/Slice=Slice");
const Quellmark::StringKey kLayerNameWordKey(
    "$$$/Preference/Slice/NameComponent/LayerName=LayerName");

std::u16string Digits(uint32_t value, const char* conversion) {
  return FormatNumberText(static_cast<int32_t>(value), conversion);
}

std::u16string TwoDigits(int32_t value) { return Digits(static_cast<uint32_t>(value), "%02u"); }

// The date parts in the order that a date component names them.
std::u16string DateText(uint32_t type) {
  const DateTimeRec date = DateTimeToCalendar(CurrentDateTime(false));
  const std::u16string month = TwoDigits(date.month);
  const std::u16string day = TwoDigits(date.day);
  const std::u16string shortYear = TwoDigits(static_cast<uint16_t>(date.year) % 100);
  const std::u16string longYear = Digits(static_cast<uint16_t>(date.year) % 10000, "%04u");
  switch (type) {
    case kMmddyy:
      return month + day + shortYear;
    case kMmdd:
      return month + day;
    case kDdmmyy:
      return day + month + shortYear;
    case kDdmm:
      return day + month;
    case kYyyymmdd:
      return longYear + month + day;
    case kYymmdd:
      return shortYear + month + day;
    case kYyddmm:
      return shortYear + day + month;
    case kMmddyyyy:
      return month + day + longYear;
    default:
      return {};
  }
}

std::u16string SeparatorText(char16_t separator, uint32_t previousType) {
  if (IsFileNameSeparator(previousType)) return {};
  return std::u16string(1, separator);
}

std::u16string NumberText(int32_t number, const char* conversion) {
  if (number == kNoRunningNumber) return {};
  return Digits(static_cast<uint32_t>(number), conversion);
}

std::u16string LetterText(char16_t baseLetter, int32_t number) {
  if (number == kNoRunningNumber) return {};
  return FormatLetterNumber(baseLetter, number).ToUTF16String();
}

UnicodeString SliceTypeWord(int32_t sliceType) {
  if (sliceType < 0 || sliceType >= static_cast<int32_t>(std::size(kSliceTypeWords))) return {};
  return LocalizeKey(kSliceTypeWords[sliceType]);
}

// The piece of a slice name that one component gives.
std::u16string SliceNamePiece(const FileNameComponent& component, const UnicodeString& baseName,
                              int32_t sliceNumber, int32_t sliceType, int32_t layerRef,
                              uint32_t previousType, Dellmot::SliceNameHelper& helper) {
  switch (component.GetType()) {
    case kDocName:
      return baseName.ToUTF16String();
    case kSliceTypeWord:
      return SliceTypeWord(sliceType).ToUTF16String();
    case kSliceWord:
      return LocalizeKey(kSliceWordKey).ToUTF16String();
    case kUserString:
      return component.GetUserString().ToUTF16String();
    case kLayerName:
    case kLayerNameOrSliceNo:
      if (helper.HasLayerName(layerRef)) return helper.GetLayerName(layerRef).ToUTF16String();
      if (component.GetType() == kLayerNameOrSliceNo) {
        return FileNameComponentText(kNumber010203, sliceNumber, previousType);
      }
      if (layerRef == kLayerNamePlaceholder) return LocalizeKey(kLayerNameWordKey).ToUTF16String();
      return {};
    default:
      return FileNameComponentText(component.GetType(), sliceNumber, previousType);
  }
}

}  // namespace

UnicodeString FormatLetterNumber(char16_t baseLetter, int32_t number) {
  std::u16string letters;
  while (number > 0) {
    const int32_t remainder = number % 26;
    if (remainder != 0) {
      letters.insert(letters.begin(), static_cast<char16_t>(baseLetter + remainder - 1));
    } else {
      letters.insert(letters.begin(), static_cast<char16_t>(baseLetter + 25));
      number -= 26;
    }
    number /= 26;
  }
  return UnicodeString(std::u16string_view(letters));
}

std::u16string FileNameComponentText(uint32_t type, int32_t number, uint32_t previousType) {
  switch (type) {
    case kNumber123:
    case kLayer123:
    case kFrame123:
      return NumberText(number, "%01u");
    case kNumber010203:
    case kLayer010203:
    case kFrame010203:
      return NumberText(number, "%02u");
    case kLettersabc:
    case kLayerabc:
    case kFrameabc:
      return LetterText(u'a', number);
    case kLettersABC:
    case kLayerABC:
    case kFrameABC:
      return LetterText(u'A', number);
    case kUnderscore:
      return SeparatorText(u'_', previousType);
    case kHyphen:
      return SeparatorText(u'-', previousType);
    case kSpace:
      return SeparatorText(u' ', previousType);
    default:
      return DateText(type);
  }
}

UnicodeString BuildSliceFileName(const UnicodeString& baseName, int32_t sliceNumber,
                                 int32_t sliceType, int32_t layerRef,
                                 Dellmot::SliceNameHelper& helper) {
  constexpr int32_t kNameComponents = 6;
  const FileNameComponents& components = helper.GetFileNameComponents();
  std::u16string name;
  uint32_t previousType = kNoComponent;
  for (int32_t index = 0; index < kNameComponents; ++index) {
    const FileNameComponent component = components.GetComponent(index);
    const std::u16string piece =
        SliceNamePiece(component, baseName, sliceNumber, sliceType, layerRef, previousType, helper);
    if (piece.empty()) continue;
    name += piece;
    previousType = component.GetType();
  }
  if (IsFileNameSeparator(previousType)) name.pop_back();
  if (name.empty()) return DefaultFileNameText();
  return UnicodeString(std::u16string_view(name));
}

UnicodeString DefaultFileNameText() { return UnicodeString("_"); }

}  // namespace gvf
