// The system's language and regional settings. They are those of a US English system until someone
// sets others; the environment is never consulted, so a file reads the same on every machine.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gvf::platform {

// The primary language in the low 10 bits, the sublanguage above.
using LanguageID = uint16_t;

enum class PrimaryLanguage : uint16_t {
  kArabic = 1,
  kChinese = 4,
  kHebrew = 13,
  kJapanese = 17,
  kKorean = 18,
};

inline constexpr LanguageID kEnglishUS = 1033;
inline constexpr LanguageID kJapanese = 17;
inline constexpr LanguageID kChineseSimplified = 2052;
inline constexpr LanguageID kChineseTraditional = 1028;
inline constexpr LanguageID kSystemDefaultLocale = 2048;
inline constexpr LanguageID kUnknownLanguage = 0xFFFF;

constexpr PrimaryLanguage PrimaryLanguageOf(LanguageID language) {
  return static_cast<PrimaryLanguage>(language & 0x3FF);
}

enum class FontCharacterSet : uint8_t {
  kWestern = 0,
  kDefault = 1,
  kShiftJIS = 128,
  kGB2312 = 134,
  kBig5 = 136,
};

// Texts are in the system code page.
struct LocaleSettings {
  LanguageID language = kEnglishUS;
  int32_t codePage = 1252;

  std::string decimalSeparator = ".";
  std::string thousandsSeparator = ",";
  std::string listSeparator = ",";
  std::string positiveSign;
  std::string negativeSign = "-";
  std::string currencySymbol = "$";
  char positiveSymbolPrecedes = '1';
  char leadingZero = '1';
  char negativeCurrencyFormat = '0';
  bool metric = false;

  // Patterns of strftime.
  std::string timeFormat = "%-I:%M %p";
  std::string timeWithSecondsFormat = "%-I:%M:%S %p";
  std::string shortDateFormat = "%-m/%-d/%Y";
  std::string longDateFormat = "%A, %B %d, %Y";

  // One for each installed font, in the order in which the system lists them.
  std::vector<FontCharacterSet> fontCharacterSets = {FontCharacterSet::kWestern};
};

const LocaleSettings& SystemLocale();

// The code page in which a language is written: 0 for an unknown language.
int32_t DefaultCodePageOf(LanguageID language);

// Puts other settings in force for its lifetime.
class StSystemLocale {
 public:
  explicit StSystemLocale(LocaleSettings settings);
  ~StSystemLocale();
  StSystemLocale(const StSystemLocale&) = delete;
  StSystemLocale& operator=(const StSystemLocale&) = delete;

 private:
  LocaleSettings previous_;
};

}  // namespace gvf::platform
