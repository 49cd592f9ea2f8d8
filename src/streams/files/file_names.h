// The rules for names that the file layer makes acceptable: to the file system, to a web server,
// or to a 31-byte field. Byte limits count the system code page, never splitting a character.

#pragma once

#include <cstdint>

#include "foundation/text/unicode_string.h"

namespace gvf {

inline constexpr int32_t kLongestLegalName = 254;
inline constexpr int32_t kLongestShortName = 31;

UnicodeString LegalName(const UnicodeString& name, int32_t reserve);
UnicodeString WebSafeName(const UnicodeString& name, int32_t reserve);
UnicodeString MakeShortLegalName(const UnicodeString& name, int32_t reserve);

}  // namespace gvf
