#pragma once

#include <cstdint>
#include <string>

namespace gvf::platform {

enum class SystemFamily : uint32_t { kWin32s = 0, kWindows9x = 1, kWindowsNT = 2 };

struct SystemVersion {
  SystemFamily family;
  uint32_t majorVersion;
  uint32_t minorVersion;
};

// The system whose services this module stands in for.
inline constexpr SystemVersion kSystemVersion = {SystemFamily::kWindowsNT, 5, 1};

// Bytes that differ from machine to machine and from run to run: memory figures, processors,
// clocks, the process and the computer's name. Good for a digest, not for a secret.
std::string SystemFingerprint();

}  // namespace gvf::platform
