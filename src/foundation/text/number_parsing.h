// Numbers as people type them. A failed parse leaves `out` untouched; the OrThrow forms throw an
// OperationFailedException instead.

#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/text/unicode_string.h"

namespace gvf {

// A sign and decimal digits of any script, without blanks. The value wraps; a lone sign is 0.
bool ParseInteger(const UnicodeString& text, int32_t& out);
bool IsInteger(const UnicodeString& text);
int32_t ParseIntegerOrThrow(const UnicodeString& text);

// The first word of the text, without a prefix. The value wraps; no word at all is 0.
bool ParseHex(const UnicodeString& text, uint32_t& out);
uint32_t ParseHexOrThrow(const UnicodeString& text);

// A sign, digits and the system's decimal separator; no exponent and no grouping.
bool ParseFloatWide(std::u16string_view text, double& out);
bool ParseFloat(const UnicodeString& text, double& out);
double ParseFloatOrThrow(const UnicodeString& text);

}  // namespace gvf
