/*
 * Compares a duotone's ink names with the process inks and spells them for display or for a page
 * description. Both spelling functions ask IsProcessInkName first and take a match from
 * kProcessInkNames; any other ink keeps its own characters, which InkNameToken escapes one by one.
 */
#include "plugin/inks/ink_names.h"

namespace gvf {
namespace {

void AppendEscaped(PStr255& token, uint8_t byte) {
  const bool printable = byte >= ' ' && byte <= '~';
  if (!printable || byte == '(' || byte == ')' || byte == '\\') PStrAppendChar(token, '\\');
  if (printable) return PStrAppendChar(token, byte);
  // Three octal digits each time, so a digit that follows in the name cannot be read as part of
  // the code. Byte 0xE9 becomes \351.
  for (const int shift : {6, 3, 0}) PStrAppendChar(token, '0' + (byte >> shift & 7));
}

}  // namespace

bool IsProcessInkName(const DuotoneInfo& inks, int32_t index, int32_t& number) {
  // Starts at 1 to pass over the empty entry, which a nameless ink would otherwise match.
  for (number = 1; number < std::ssize(kProcessInkNames); ++number) {
    if (PStrCompare(inks.GetInkName(index), kProcessInkNames[number], false) == 0) return true;
  }
  number = 0;
  return false;
}

PStr255 InkDisplayName(const DuotoneInfo& inks, int32_t index, bool withSlash) {
  int32_t number = 0;
  if (!IsProcessInkName(inks, index, number)) return PStr255(inks.GetInkName(index).View());
  PStr255 name;
  PStrConcat(name, withSlash ? "/" : "", kProcessInkNames[number]);
  return name;
}

PStr255 InkNameToken(const DuotoneInfo& inks, int32_t index, bool withSlash) {
  int32_t number = 0;
  if (IsProcessInkName(inks, index, number)) return InkDisplayName(inks, index, withSlash);
  PStr255 token("(");
  for (const char character : inks.GetInkName(index).View()) AppendEscaped(token, character);
  // There is room for this even at worst: 63 characters of four bytes each and two parentheses
  // make 254 of 255.
  PStrAppendChar(token, ')');
  return token;
}

}  // namespace gvf
