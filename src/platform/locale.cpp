/*
 * Keeps one process-wide set of regional settings, built with the defaults at first use, which a
 * StSystemLocale swaps out and later puts back.
 */
#include "platform/locale.h"

#include <utility>

#include "platform/code_page.h"

namespace gvf::platform {
namespace {

LocaleSettings& Settings() {
  static LocaleSettings settings;
  return settings;
}

}  // namespace

const LocaleSettings& SystemLocale() { return Settings(); }

int32_t DefaultCodePageOf(LanguageID language) {
  // Comes first so that a configured code page beats the table below.
  if (language == Settings().language || language == kSystemDefaultLocale) {
    return Settings().codePage;
  }
  if (language == kUnknownLanguage) return 0;
  switch (PrimaryLanguageOf(language)) {
    case PrimaryLanguage::kArabic:
      return kCodePageArabic;
    case PrimaryLanguage::kChinese:
      // 2052 and 1028 share primary language 4, so only the full identifier tells them apart;
      // other Chinese variants count as traditional.
      return language == kChineseSimplified ? kCodePageChineseSimplified
                                            : kCodePageChineseTraditional;
    case PrimaryLanguage::kHebrew:
      return kCodePageHebrew;
    case PrimaryLanguage::kJapanese:
      return kCodePageJapanese;
    case PrimaryLanguage::kKorean:
      return kCodePageKorean;
  }
  return kCodePageWestern;
}

StSystemLocale::StSystemLocale(LocaleSettings settings)
    : previous_(std::exchange(Settings(), std::move(settings))) {}

StSystemLocale::~StSystemLocale() { Settings() = std::move(previous_); }

}  // namespace gvf::platform
