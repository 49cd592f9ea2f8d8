#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>

namespace gvf::platform {
namespace {

constexpr char kUnmappable = '?';
constexpr const char* kNativeUTF16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// The only codes in which the Western page differs from the first 256 units of Unicode.
constexpr uint8_t kFirstSpecialCode = 0x80;
constexpr std::array<char16_t, 32> kSpecialUnits = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char WesternByteOf(char16_t unit) {
  if (unit <= 0xFF && WesternUnitOf(static_cast<uint8_t>(unit)) == unit) {
    return static_cast<char>(unit);
  }
  const auto found = std::find(kSpecialUnits.begin(), kSpecialUnits.end(), unit);
  if (found == kSpecialUnits.end()) return kUnmappable;
  return static_cast<char>(kFirstSpecialCode + (found - kSpecialUnits.begin()));
}

std::string NameOf(int32_t codePage) { return "CP" + std::to_string(codePage); }

class Converter {
 public:
  Converter(const std::string& from, const std::string& to)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  template <class To, class From>
  std::basic_string<To> Convert(std::basic_string_view<From> text) {
    if (!IsOpen()) return {};
    // No page needs more than two bytes for a unit, or more than one unit for a byte.
    std::basic_string<To> result(2 * text.size(), To{});
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    char* out = reinterpret_cast<char*>(result.data());
    size_t inLeft = text.size() * sizeof(From);
    size_t outLeft = result.size() * sizeof(To);
    const auto written = [&] { return result.size() - outLeft / sizeof(To); };

    while (inLeft > 0 && iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG || outLeft == 0) break;
      result[written()] = kUnmappable;
      out += sizeof(To);
      outLeft -= sizeof(To);
      in += sizeof(From);
      inLeft -= sizeof(From);
    }
    iconv(handle_, nullptr, nullptr, &out, &outLeft);  // Some pages hold a base letter back.
    result.resize(written());
    return result;
  }

 private:
  iconv_t handle_;
};

}  // namespace

char16_t WesternUnitOf(uint8_t byte) {
  const size_t special = static_cast<uint8_t>(byte - kFirstSpecialCode);
  return special < kSpecialUnits.size() ? kSpecialUnits[special] : char16_t{byte};
}

std::string EncodeInCodePage(int32_t codePage, std::u16string_view text) {
  if (codePage != kCodePageWestern) {
    return Converter(kNativeUTF16, NameOf(codePage)).Convert<char>(text);
  }
  std::string bytes(text.size(), '\0');
  std::transform(text.begin(), text.end(), bytes.begin(), WesternByteOf);
  return bytes;
}

std::u16string DecodeFromCodePage(int32_t codePage, std::string_view bytes) {
  if (codePage != kCodePageWestern) {
    return Converter(NameOf(codePage), kNativeUTF16).Convert<char16_t>(bytes);
  }
  std::u16string text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(), WesternUnitOf);
  return text;
}

bool IsKnownCodePage(int32_t codePage) {
  return codePage == kCodePageWestern || IsMultiByteCodePage(codePage) ||
         Converter(NameOf(codePage), kNativeUTF16).IsOpen();
}

bool IsMultiByteCodePage(int32_t codePage) {
  return codePage == kCodePageJapanese || codePage == kCodePageChineseSimplified ||
         codePage == kCodePageKorean || codePage == kCodePageChineseTraditional;
}

bool IsLeadByte(int32_t codePage, uint8_t byte) {
  if (codePage == kCodePageJapanese) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  }
  return IsMultiByteCodePage(codePage) && byte >= 0x81 && byte <= 0xFE;
}

}  // namespace gvf::platform
