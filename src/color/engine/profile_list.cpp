/*
 * Lists the installed profiles through the engine and turns their descriptions into text and back
 * into profiles. Making a list first has the engine scan, then stores the item count beside the
 * handle; valid indices for the other calls are those below that count.
 */
#include "color/engine/profile_list.h"

#include "color/engine/engine_suite.h"

namespace gvf {

void HKWStringCounting::UnReference(HKWHandle string) {
  hkw::TryCall(hkw::kUnReferenceString, string);
}
void HKWProfileListCounting::UnReference(HKWHandle list) {
  hkw::TryCall(hkw::kUnReferenceProfileList, list);
}

void HKWBuildDatabase() {
  static bool built = false;
  if (built) return;
  hkw::Call(hkw::kBuildDatabase, 0, 0);
  // Set only after the call has succeeded, so a scan that throws is tried again next time.
  built = true;
}

HKWProfileListRef HKWMakeProfileList(uint32_t profileClass) {
  HKWBuildDatabase();
  const auto list = Quellmark::MakeRef<HKWProfileList>();
  list->handle = hkw::Make<decltype(list->handle)>(hkw::kMakeProfileList, profileClass);
  hkw::Call(hkw::kProfileListCount, list->handle.GetHandle(), &list->count);
  return list;
}

HKWStringRef HKWProfileListString(const HKWProfileListRef& list, uint32_t index) {
  RequireNonNull(list);
  HKWHandle string = nullptr;
  hkw::Call(hkw::kProfileListItemDescription, list->handle.GetHandle(), index, &string);
  return HKWStringRef(string);
}

UnicodeString HKWProfileListDescription(const HKWProfileListRef& list, uint32_t index) {
  const HKWStringRef string = HKWProfileListString(list, index);
  const auto text = hkw::ReadString(hkw::kStringUnicode, string.GetHandle(), kHKWNoUnicodeForm);
  return text ? UnicodeString(*text) : UnicodeString();
}

HKWProfileRef HKWProfileFromDescription(const UnicodeString& description) {
  const auto string =
      hkw::Make<HKWStringRef>(hkw::kMakeString, hkw::kUnicodeText, description.UTF16());
  // The engine gets nothing but the text, so profiles with the same description cannot be told
  // apart here.
  return hkw::Make<HKWProfileRef>(hkw::kProfileFromDescription, string.GetHandle());
}

}  // namespace gvf
