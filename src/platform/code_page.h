// Conversion between UTF-16 and the byte texts of a code page. The Western page is built in; the
// others come from the C library.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gvf::platform {

inline constexpr int32_t kCodePageJapanese = 932;
inline constexpr int32_t kCodePageChineseSimplified = 936;
inline constexpr int32_t kCodePageKorean = 949;
inline constexpr int32_t kCodePageChineseTraditional = 950;
inline constexpr int32_t kCodePageWestern = 1252;
inline constexpr int32_t kCodePageHebrew = 1255;
inline constexpr int32_t kCodePageArabic = 1256;

// What cannot be mapped becomes "?". A page that the system lacks gives the empty text.
std::string EncodeInCodePage(int32_t codePage, std::u16string_view text);
std::u16string DecodeFromCodePage(int32_t codePage, std::string_view bytes);

// The unit of a byte in the Western page. Its five undefined codes stand for themselves.
char16_t WesternUnitOf(uint8_t byte);

bool IsKnownCodePage(int32_t codePage);
bool IsMultiByteCodePage(int32_t codePage);

// Whether a character that begins with this byte has a second one.
bool IsLeadByte(int32_t codePage, uint8_t byte);

}  // namespace gvf::platform
