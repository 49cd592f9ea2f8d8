// What all parts of the colour engine share: status codes and the base of its counted objects.

#pragma once

#include <cstdint>

#include "host/binder/counted.h"

namespace gvf::host {

constexpr uint32_t EngineCode(const char (&text)[5]) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

// Inside the engine a failing status travels as an exception; each exported procedure answers it.
enum class EngineStatus : uint32_t {
  kSuccess = 0,
  kGeneralFailure = EngineCode("gen "),
  kOutOfMemory = EngineCode("memF"),
  kBadParameter = EngineCode("parm"),
  kBadProfile = EngineCode("bPro"),
  kStringCut = EngineCode("strO"),
  kNoUnicodeForm = EngineCode("noU "),
  kNoASCIIForm = EngineCode("noA "),
  kNoLocalizedForm = EngineCode("noL "),
};

struct EngineFailure {
  EngineStatus status;
};

inline void Require(bool condition, EngineStatus otherwise) {
  if (!condition) throw EngineFailure{otherwise};
}

using EngineObject = Counted<struct EngineFamily>;

}  // namespace gvf::host
