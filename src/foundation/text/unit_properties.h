// Unicode properties of single UTF-16 units. A surrogate is a unit like any other.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf {

enum class UnitCategory : uint8_t {
  kUnassigned = 0x00,
  kControl = 0x10,
  kNonSpacingMark = 0x81,
  kSpacingMark = 0x82,
  kDecimalDigit = 0x91,
  kOtherNumber = 0x92,
  kSpaceSeparator = 0xA1,
  kLineSeparator = 0xA2,
  kParagraphSeparator = 0xA3,
  kUpperCaseLetter = 0xB1,
  kLowerCaseLetter = 0xB2,
  kTitleCaseLetter = 0xB3,
  kModifier = 0xB4,
  kOtherLetter = 0xB5,
  kDash = 0xC1,
  kOpeningPunctuation = 0xC2,
  kClosingPunctuation = 0xC3,
  kOtherPunctuation = 0xC4,
  kMathSymbol = 0xD1,
  kCurrencySymbol = 0xD2,
  kOtherSymbol = 0xD3,
};

// The tables behind UnitProperties, as one block.
struct UnitPropertyBlock {
  struct Range {
    uint32_t first;
    uint32_t last;
  };

  std::array<uint32_t, 2> header = {45, 0};
  Range lowClassRange = {0x0000, 0x33FF};
  Range highClassRange = {0xFB00, 0xFFFF};
  std::array<uint16_t, 0x3400> lowClasses = {};
  std::array<uint16_t, 0x500> highClasses = {};
  Range lowCaseRange = {0x0040, 0x0587};
  Range highCaseRange = {0x1E00, 0x24EF};
  std::array<uint16_t, 0x548> lowCases = {};
  std::array<uint16_t, 0x6F0> highCases = {};
};

const UnitPropertyBlock* UnitPropertyData();

// From the top: the category (8 bits), the bidirectional class (4), the digit value (4; 15 for
// none) and the unit of the other case (16; 0 for none).
uint32_t UnitProperties(char16_t unit);

inline UnitCategory CategoryOfUnit(char16_t unit) {
  return static_cast<UnitCategory>(UnitProperties(unit) >> 24);
}

// 0 to 9 for a decimal digit of any script, else -1.
int32_t DecimalDigitValue(char16_t unit);

// 0 to 15 for an ASCII hexadecimal digit, else -1.
int32_t HexDigitValue(uint8_t byte);

char16_t UnitToLower(char16_t unit);
char16_t UnitToUpper(char16_t unit);

// Whether the unit takes a double-width cell in East Asian text.
bool IsWideCJK(char16_t unit);

// An inclusive range of units.
struct UnitRange {
  char16_t first;
  char16_t last = first;

  constexpr bool Contains(char16_t unit) const { return unit >= first && unit <= last; }
};

template <size_t kCount>
constexpr bool IsInRanges(char16_t unit, const UnitRange (&ranges)[kCount]) {
  for (const UnitRange& range : ranges) {
    if (range.Contains(unit)) return true;
  }
  return false;
}

}  // namespace gvf
