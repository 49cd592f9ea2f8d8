// The profiles that are installed on the system, and the engine's strings that describe them. A
// failure of the engine throws HKWException.

#pragma once

#include <cstdint>

#include "color/engine/profile_ref.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"

namespace gvf {

// Strings and lists have one owner each: their handles can be moved but not copied.
struct HKWStringCounting {
  static void UnReference(HKWHandle string);
};
struct HKWProfileListCounting {
  static void UnReference(HKWHandle list);
};

using HKWStringRef = HKWRef<HKWStringCounting>;

struct HKWProfileList {
  HKWRef<HKWProfileListCounting> handle;
  uint32_t count = 0;
};

using HKWProfileListRef = Quellmark::auto_ref<HKWProfileList>;

// Has the engine scan for profiles, unless it has done so already.
void HKWBuildDatabase();

// The installed profiles of the class that a four-character code names.
HKWProfileListRef HKWMakeProfileList(uint32_t profileClass);

// The description of an item, and its Unicode form, which is empty when it has none.
HKWStringRef HKWProfileListString(const HKWProfileListRef& list, uint32_t index);
UnicodeString HKWProfileListDescription(const HKWProfileListRef& list, uint32_t index);

HKWProfileRef HKWProfileFromDescription(const UnicodeString& description);

}  // namespace gvf
