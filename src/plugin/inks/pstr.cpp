/*
 * Implements the string functions that need no template, on views, so a PStr of any capacity or a
 * plain literal will do. Results are built as PStr255, whose constructor cuts what is too long.
 * Positions are turned into offsets from 0 on the way in and back into positions on the way out.
 */
#include "plugin/inks/pstr.h"

#include "foundation/bytes/four_cc.h"
#include "foundation/math/saturate.h"

namespace gvf {
namespace {

// The language of the process must not matter, so only ASCII letters have a case.
std::string ComparisonKey(std::string_view string, bool caseMatters) {
  std::string key(string.substr(0, string.find('\0')));
  for (char& character : key) {
    if (!caseMatters && character >= 'A' && character <= 'Z') character += 'a' - 'A';
  }
  return key;
}

}  // namespace

void PStrToCString(std::string_view string, char* buffer, int32_t size) {
  // `copy` returns how many characters it wrote, which is just where the zero belongs.
  if (buffer && size >= 1) buffer[string.copy(buffer, size - 1)] = '\0';
}

int32_t PStrCompare(std::string_view a, std::string_view b, bool caseMatters) {
  return SignOf(ComparisonKey(a, caseMatters).compare(ComparisonKey(b, caseMatters)));
}

PStr255 PStrSubstring(std::string_view string, int32_t start, int32_t count) {
  // A start beyond the string has to be caught here, since substr would throw for one far enough
  // out.
  if (start < 1 || start > std::ssize(string) || count < 1) return {};
  return PStr255(string.substr(start - 1, count));
}

void PStrConcat(PStr255& out, std::string_view a, std::string_view b) {
  // Joined in a separate string first, so either part may be a view of `out` itself.
  out = PStr255(std::string(a).append(b));
}

int32_t PStrFind(std::string_view string, std::string_view pattern, int32_t start) {
  // A start below 1 counts as 1, and one past the end finds nothing and gives 0.
  const size_t found = string.find(pattern, std::max(start, 1) - 1);
  return found == string.npos ? 0 : static_cast<int32_t>(found + 1);
}

PStr255 OSTypeToPStr(uint32_t code) { return PStr255(FourCCToString(code)); }

uint32_t PStrToOSType(std::string_view string) {
  // Zeroed, so "ab" gives the bytes a, b, 0, 0. The fifth byte is for the closing zero.
  char code[5] = {};
  PStrToCString(string, code, sizeof code);
  return FourCC(code);
}

}  // namespace gvf
