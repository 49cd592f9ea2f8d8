/*
 * Looks up the category, digit value and other case of a single UTF-16 unit in tables unpacked at
 * compile time. The included lists are expanded into the directly indexed arrays of kBlock; units
 * outside those arrays fall back to a few fixed ranges, or to 0. ClassWordOf and OtherCaseOf give
 * the two halves of UnitProperties, and the decimal-digit and case functions check the category
 * before they use the rest.
 */
#include "foundation/text/unit_properties.h"

namespace gvf {
namespace {

struct UnitEntry {
  char16_t unit;
  uint16_t value;
};

#include "foundation/text/unit_property_tables.inc"

using Range = UnitPropertyBlock::Range;

constexpr bool Holds(Range range, uint32_t unit) {
  return unit >= range.first && unit <= range.last;
}

// An entry's value holds from its unit up to the next entry's, and the walk never turns back, so
// the runs must stand in ascending order.
constexpr void ExpandClassRuns(Range range, uint16_t* classes) {
  const UnitEntry* run = std::begin(kClassRuns);
  // The counter is wider than a unit because a range may end at 0xFFFF, where a 16-bit counter
  // would wrap to 0 and never leave the loop.
  for (uint32_t unit = range.first; unit <= range.last; ++unit) {
    while (run + 1 != std::end(kClassRuns) && run[1].unit <= unit) ++run;
    classes[unit - range.first] = run->value;
  }
}

constexpr void ExpandOtherCases(Range range, uint16_t* cases) {
  for (const auto [unit, other] : kOtherCases) {
    if (Holds(range, unit)) cases[unit - range.first] = other;
  }
}

constexpr UnitPropertyBlock kBlock = [] {
  UnitPropertyBlock block;
  ExpandClassRuns(block.lowClassRange, block.lowClasses.data());
  ExpandClassRuns(block.highClassRange, block.highClasses.data());
  ExpandOtherCases(block.lowCaseRange, block.lowCases.data());
  ExpandOtherCases(block.highCaseRange, block.highCases.data());
  return block;
}();

uint32_t ClassWordOf(char16_t unit) {
  constexpr UnitRange kIdeographsAndSyllables[] = {
      {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}, {0xF900, 0xFA2D}};
  constexpr UnitRange kPrivateHighSurrogates = {0xDB80, 0xDBFF};
  constexpr UnitRange kSurrogatesAndPrivateUse = {0xD800, 0xF8FF};

  if (Holds(kBlock.lowClassRange, unit)) {
    return kBlock.lowClasses[unit - kBlock.lowClassRange.first];
  }
  if (Holds(kBlock.highClassRange, unit)) {
    return kBlock.highClasses[unit - kBlock.highClassRange.first];
  }
  if (IsInRanges(unit, kIdeographsAndSyllables)) return 0xB51F;
  // These units also lie inside the range tested next, so they must be tested first.
  if (kPrivateHighSurrogates.Contains(unit)) return 0xE01F;
  if (kSurrogatesAndPrivateUse.Contains(unit)) return 0x201F;
  return 0;
}

uint32_t OtherCaseOf(char16_t unit) {
  constexpr UnitRange kFullwidthCapitals = {0xFF21, 0xFF3A};
  constexpr UnitRange kFullwidthSmallLetters = {0xFF41, 0xFF5A};
  constexpr uint32_t kCaseDistance = 32;

  if (Holds(kBlock.lowCaseRange, unit)) return kBlock.lowCases[unit - kBlock.lowCaseRange.first];
  if (Holds(kBlock.highCaseRange, unit)) return kBlock.highCases[unit - kBlock.highCaseRange.first];
  if (kFullwidthCapitals.Contains(unit)) return unit + kCaseDistance;
  if (kFullwidthSmallLetters.Contains(unit)) return unit - kCaseDistance;
  return 0;
}

// The category fixes the direction: a small letter may have a capital as its other case, yet
// UnitToLower leaves it alone. Title-case letters match neither caller's category and stay as they
// are.
char16_t ChangeCaseIf(UnitCategory category, char16_t unit) {
  const auto other = static_cast<char16_t>(OtherCaseOf(unit));
  return other != 0 && CategoryOfUnit(unit) == category ? other : unit;
}

}  // namespace

const UnitPropertyBlock* UnitPropertyData() { return &kBlock; }

uint32_t UnitProperties(char16_t unit) { return (ClassWordOf(unit) << 16) | OtherCaseOf(unit); }

int32_t DecimalDigitValue(char16_t unit) {
  // An unassigned unit can have a class word of 0, whose low four bits would read as the digit 0,
  // so the category decides first.
  if (CategoryOfUnit(unit) != UnitCategory::kDecimalDigit) return -1;
  return static_cast<int32_t>(ClassWordOf(unit) & 0xF);
}

int32_t HexDigitValue(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

char16_t UnitToLower(char16_t unit) { return ChangeCaseIf(UnitCategory::kUpperCaseLetter, unit); }

char16_t UnitToUpper(char16_t unit) { return ChangeCaseIf(UnitCategory::kLowerCaseLetter, unit); }

bool IsWideCJK(char16_t unit) {
  constexpr UnitRange kWide[] = {
      {0x3000, 0x33FF}, {0x4E00, 0x9FFF}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF5F}, {0xFFE0, 0xFFE6}};
  return IsInRanges(unit, kWide);
}

}  // namespace gvf
