// Characters of the system code page, which may be one byte or two, and the languages they serve.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/locale.h"

namespace gvf {

using platform::LanguageID;

// Single bytes.

uint8_t CharUpperByte(uint8_t byte);
uint8_t CharLowerByte(uint8_t byte);
bool IsUpperByte(uint8_t byte);
bool IsLowerByte(uint8_t byte);
bool IsAlphaByte(uint8_t byte);
bool IsDigitByte(uint8_t byte);
bool IsAlphaNumericByte(uint8_t byte);
constexpr bool IsTabOrBlank(uint8_t byte) { return byte == '\t' || byte == ' '; }

// A fixed folding for loose matches: it drops case, the control key and most accents.
uint8_t FoldByte(uint8_t byte);

// A rotating or a multiplicative hash (see HashMode) of the text up to its first zero.
uint32_t StringHash(std::string_view text, bool caseSensitive, bool rotating);

// Character-type flags.

inline constexpr uint16_t kTypeSpace = 0x08;
inline constexpr uint16_t kTypePunctuation = 0x10;
inline constexpr uint16_t kTypeControl = 0x20;
inline constexpr uint16_t kTypeBlank = 0x40;

constexpr bool IsBlankClass(uint16_t flags) {
  return (flags & (kTypeSpace | kTypeBlank | kTypeControl)) != 0;
}
constexpr bool IsPunctClass(uint16_t flags) { return (flags & kTypePunctuation) != 0; }

// Languages.

bool IsFarEastSystem();
bool IsSingleByteLanguage(LanguageID language);
bool IsRightToLeftLanguage(LanguageID language);
int32_t CodePageOfLanguage(LanguageID language);
bool IsMultiByteLanguage(LanguageID language);
bool IsLeadByteInLanguage(uint8_t byte, LanguageID language);

// The language that the installed fonts suggest. The answer for a key never changes.
LanguageID FontLanguage(uint32_t key);

// kSystemScript for a right-to-left font, else kCurrentScript.
int32_t ScriptOfFont(uint32_t key);
int32_t CurrentScript();
constexpr bool AlwaysTrue() { return true; }

// Texts that may hold two-byte characters.

enum class ByteType { kSingle = 0, kLead = 1, kTrail = 2 };

// Single outside the text, and in a language without two-byte characters.
ByteType ByteTypeAt(std::string_view text, int32_t index, LanguageID language);
bool IsLeadByteAt(std::string_view text, int32_t index, LanguageID language);
bool IsTrailByteAt(std::string_view text, int32_t index, LanguageID language);

// The one or two bytes of the character with this 0-based index; empty past the end.
std::string_view CharAt(std::string_view text, int32_t charIndex);
bool IsBlankAt(std::string_view text, int32_t charIndex, LanguageID language);
bool IsBlankOrPunctAt(std::string_view text, int32_t charIndex, LanguageID language);

// These two count characters from 1.
int32_t CharIndexOfByte(std::string_view text, int32_t byteOffset);
int32_t ByteOffsetOfChar(int32_t charIndex, std::string_view text);

// Makes the word types of a text's characters equal where they may stand in one word.
void NormalizeWordTypes(std::span<uint16_t> types, std::string_view text);

struct WordBounds {
  int32_t start = 0;
  int32_t end = 0;

  bool operator==(const WordBounds&) const = default;
};

// The byte offsets of the run of like characters around a byte position. With `single`, only
// letters and digits form runs; anything else answers the position itself.
WordBounds FindWordBounds(std::string_view text, int32_t position, LanguageID language,
                          bool single);

}  // namespace gvf
