// Tests by which callers choose between the code paths of different systems.

#pragma once

#include "platform/system_info.h"

namespace gvf {

constexpr bool IsWin32s(platform::SystemVersion system = platform::kSystemVersion) {
  return system.family == platform::SystemFamily::kWin32s;
}

constexpr bool IsWindows9xFamily(platform::SystemVersion system = platform::kSystemVersion) {
  return system.family == platform::SystemFamily::kWindows9x;
}

constexpr bool IsWindows98(platform::SystemVersion system = platform::kSystemVersion) {
  return IsWindows9xFamily(system) && system.majorVersion == 4 && system.minorVersion == 10;
}

constexpr bool IsWindowsMe(platform::SystemVersion system = platform::kSystemVersion) {
  return IsWindows9xFamily(system) && system.majorVersion == 4 && system.minorVersion == 90;
}

// Such a system takes UTF-16 text directly.
constexpr bool IsWindowsNTFamily4(platform::SystemVersion system = platform::kSystemVersion) {
  return system.family == platform::SystemFamily::kWindowsNT && system.majorVersion >= 4;
}

constexpr bool IsWindows95OrNT4(platform::SystemVersion system = platform::kSystemVersion) {
  return IsWindows9xFamily(system) || IsWindowsNTFamily4(system);
}

constexpr bool IsWindowsNTBefore5(platform::SystemVersion system = platform::kSystemVersion) {
  return system.family == platform::SystemFamily::kWindowsNT && system.majorVersion < 5;
}

constexpr bool IsWindows2000(platform::SystemVersion system = platform::kSystemVersion) {
  return IsWindowsNTFamily4(system) && system.majorVersion == 5 && system.minorVersion == 0;
}

constexpr bool IsWindowsXPOrLater(platform::SystemVersion system = platform::kSystemVersion) {
  return IsWindowsNTFamily4(system) && system.majorVersion >= 5 && !IsWindows2000(system);
}

constexpr bool UseWideFileAPI() { return true; }

}  // namespace gvf
