/*
 * Converts byte texts to UTF-16 and back through lookup tables that AddMapping fills for both
 * directions at once. The Mac Roman and cp1252 mappers are each built on first use and then shared
 * as constants. Encode and Decode lend a mapper a buffer with one element per source element, then
 * shrink it to the count written. A hook may deal with a character before the table's result is
 * written, which is how curly quotes turn straight even where the encoding has codes for them.
 */
#include "foundation/text/encoding_mapper.h"

#include <array>
#include <utility>

#include "platform/code_page.h"

namespace gvf {
namespace {

// Both markers sit in the decoding tables where a unit would, so neither value can be mapped as a
// character.
constexpr char16_t kUnmapped = 0xFFFE;
constexpr char16_t kLeadsPair = 0xFFFF;
constexpr char kReplacement = '?';
constexpr size_t kByteValues = 256;
constexpr size_t kWordValues = 65536;

constexpr char16_t kRegisteredSign = 0x00AE;
constexpr char16_t kTradeMarkSign = 0x2122;
constexpr char16_t kPlaceOfInterestSign = 0x2318;
constexpr char16_t kOhmSign = 0x2126;

constexpr std::pair<char16_t, std::string_view> kFallbackTextMap[] = {{kRegisteredSign, "(R)"},
                                                                      {0x00A9, "(C)"},
                                                                      {kTradeMarkSign, "TM"},
                                                                      {0x00B0, "dg"},
                                                                      {0x2211, "S"},
                                                                      {0x2206, "d"},
                                                                      {0x2022, "."},
                                                                      {kPlaceOfInterestSign, "#"},
                                                                      {0x00AC, "!"},
                                                                      {0x00E9, "e"}};

constexpr std::array<char16_t, 128> kMacRomanUpperHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

SMacRomanMapper BuildMacRomanTables() {
  SMacRomanMapper mapper;
  for (uint16_t code = 0; code < kByteValues; ++code) {
    char16_t unit = code < 0x80 ? char16_t{code} : kMacRomanUpperHalf[code - 0x80];
    if (code == 0x11) unit = kPlaceOfInterestSign;
    // Replaces the U+03A9 of the table above. Byte 0xBD therefore decodes to U+2126 and U+2126
    // encodes to 0xBD, while U+03A9 has no code here and becomes "?".
    if (code == 0xBD) unit = kOhmSign;
    mapper.AddMapping(code, unit);
  }
  return mapper;
}

SEncodingMapper BuildCp1252Tables() {
  SEncodingMapper mapper;
  for (uint16_t code = 0; code < kByteValues; ++code) {
    // The page gained these two letters after the files that this mapper serves were written.
    const bool isLateAddition = code == 0x8E || code == 0x9E;
    // The two late bytes decode to the units of the same value, U+008E and U+009E.
    mapper.AddMapping(code, isLateAddition ? char16_t{code} : platform::WesternUnitOf(code));
  }
  return mapper;
}

// The object keeps its derived type behind the base reference, so Encode reaches the hook of
// SMacRomanMapper.
const SEncodingMapper& MacRomanMapper() {
  static const SMacRomanMapper mapper = BuildMacRomanTables();
  return mapper;
}

const SEncodingMapper& Cp1252Mapper() {
  static const SEncodingMapper mapper = BuildCp1252Tables();
  return mapper;
}

// The final length comes from the count, not from a zero byte, so zeros inside the text survive. A
// sign spelled out in several bytes uses up room meant for later units, and the end of the text is
// then cut.
std::string Encode(const SEncodingMapper& mapper, std::u16string_view text) {
  std::string bytes(text.size(), '\0');
  SEncodingMapper::Output<char> out{bytes};
  mapper.FromUnicode(text, out, kReplacement);
  bytes.resize(out.count);
  return bytes;
}

// One unit per byte is enough room, since a two-byte character yields a single unit.
std::u16string Decode(const SEncodingMapper& mapper, std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  SEncodingMapper::Output<char16_t> out{text};
  mapper.ToUnicode(bytes, out);
  text.resize(out.count);
  return text;
}

}  // namespace

bool SEncodingMapper::ToUnicode(std::string_view bytes, Output<char16_t>& out) const {
  if (unitOfByte_.empty()) return false;
  bool anyUnmapped = false;
  size_t at = 0;
  // Past the end this answers 0, so a lead byte that ends the text forms a pair with 0 instead of
  // reading beyond the view.
  const auto nextByte = [&] { return static_cast<uint8_t>(at < bytes.size() ? bytes[at++] : 0); };
  while (at < bytes.size() && !out.IsFull()) {
    uint16_t code = nextByte();
    char16_t unit = unitOfByte_[code];
    if (unit == kLeadsPair) {
      code = static_cast<uint16_t>((code << 8) | nextByte());
      unit = unitOfPair_.empty() ? kUnmapped : unitOfPair_[code];
    }
    // The hook comes after the trail byte has been read, so it sees the whole code. What it
    // handles does not count as unmapped.
    if (ToUnicodeHook(code, out)) continue;
    anyUnmapped |= unit == kUnmapped;
    out.Put(unit == kUnmapped ? char16_t{kReplacement} : unit);
  }
  return anyUnmapped;
}

bool SEncodingMapper::FromUnicode(std::u16string_view units, Output<char>& out,
                                  uint16_t replacement) const {
  // Must precede the loop: both the loop and the standard hook index this table without a check.
  if (codeOfUnit_.empty()) return false;
  bool anyUnmapped = false;
  // Units are converted one by one, so a surrogate pair without mappings gives two replacements.
  for (const char16_t unit : units) {
    if (out.IsFull()) break;
    if (FromUnicodeHook(unit, out)) continue;
    uint16_t code = codeOfUnit_[unit];
    // A table entry of 0 means "no code", except for U+0000, which really converts to byte 0.
    if (code == 0 && unit != 0) {
      code = replacement;
      anyUnmapped = true;
    }
    // The replacement passes here too, so it may itself be a two-byte code.
    if (code >= kByteValues) out.Put(static_cast<char>(code >> 8));
    out.Put(static_cast<char>(code));
  }
  return anyUnmapped;
}

// A pair turns its high byte into a lead byte: 0x8140 fills the pair table and marks 0x81. This
// overwrites a single-byte mapping of 0x81, and a later single-byte mapping would overwrite the
// mark.
void SEncodingMapper::AddMapping(uint16_t code, char16_t unit) {
  const bool isPair = code >= kByteValues;
  EnsureTables(isPair);
  if (isPair) {
    unitOfPair_[code] = unit;
    unitOfByte_[code >> 8] = kLeadsPair;
  } else {
    unitOfByte_[code] = unit;
  }
  // The first code wins because its entry is no longer 0. Code 0 is stored regardless of an
  // earlier entry.
  if (codeOfUnit_[unit] == 0 || code == 0) codeOfUnit_[unit] = code;
}

// Assigning new vectors gives the memory back, which clear() would not do. AddMapping can fill the
// mapper again afterwards.
void SEncodingMapper::FreeTables() {
  unitOfByte_ = std::vector<char16_t>();
  unitOfPair_ = std::vector<char16_t>();
  codeOfUnit_ = std::vector<uint16_t>();
}

bool SEncodingMapper::ToUnicodeHook(uint16_t /*code*/, Output<char16_t>& /*out*/) const {
  return false;
}

bool SEncodingMapper::FromUnicodeHook(char16_t unit, Output<char>& out) const {
  const bool isSingleQuote = unit == 0x2018 || unit == 0x2019;
  // Quotes are tested before the table, so they do not survive a round trip: Mac Roman byte 0xD2
  // decodes to U+201C, which encodes to a plain '"'.
  if (isSingleQuote || unit == 0x201C || unit == 0x201D) {
    out.Put(isSingleQuote ? '\'' : '"');
    return true;
  }
  if (codeOfUnit_[unit] != 0) return false;
  for (const auto& [sign, text] : kFallbackTextMap) {
    if (sign != unit) continue;
    for (const char byte : text) out.Put(byte);
    return true;
  }
  return false;
}

// Runs on each AddMapping. Growing a vector fills just the new entries, so earlier mappings stay.
// The pair table is allocated with the first pair, and while it is empty ToUnicode treats pairs as
// unmapped.
void SEncodingMapper::EnsureTables(bool withTwoByteTable) {
  unitOfByte_.resize(kByteValues, kUnmapped);
  if (withTwoByteTable) unitOfPair_.resize(kWordValues, kUnmapped);
  codeOfUnit_.resize(kWordValues, 0);
}

// Sends these two signs straight to the table, where Mac Roman has them as 0xA8 and 0xAA. If the
// table lacked them they would become "?", not "(R)" or "TM".
bool SMacRomanMapper::FromUnicodeHook(char16_t unit, Output<char>& out) const {
  if (unit == kRegisteredSign || unit == kTradeMarkSign) return false;
  return SEncodingMapper::FromUnicodeHook(unit, out);
}

std::string MacRomanTextFromWide(std::u16string_view text) {
  return Encode(MacRomanMapper(), text);
}

std::string Cp1252TextFromWide(std::u16string_view text) { return Encode(Cp1252Mapper(), text); }

std::string Cp1252TextFromUnicodeString(const UnicodeString& text) {
  return Cp1252TextFromWide(text.UTF16View());
}

std::u16string WideFromMacRomanText(std::string_view bytes) {
  return Decode(MacRomanMapper(), bytes);
}

std::u16string WideFromCp1252Text(std::string_view bytes) { return Decode(Cp1252Mapper(), bytes); }

}  // namespace gvf
