// Length-prefixed byte strings of a fixed capacity. Whatever does not fit is dropped, and positions
// count from 1.

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gvf {

// A length byte, the characters, and a zero so that they can also be read as a C string.
template <size_t kCapacity>
class PStr {
  static_assert(kCapacity <= UINT8_MAX);

 public:
  constexpr PStr() = default;
  constexpr explicit PStr(std::string_view text) {
    text = text.substr(0, kCapacity);
    bytes_[0] = static_cast<char>(text.size());
    std::copy(text.begin(), text.end(), bytes_.begin() + 1);
  }

  constexpr std::string_view View() const { return {&bytes_[1], static_cast<uint8_t>(bytes_[0])}; }
  constexpr operator std::string_view() const { return View(); }

  bool operator==(const PStr&) const = default;

 private:
  std::array<char, kCapacity + 2> bytes_{};
};

using PStr255 = PStr<255>;
using PStr63 = PStr<63>;
using PStr32 = PStr<32>;
using PStr31 = PStr<31>;

// A null text is empty.
template <size_t kCapacity>
void PStrFromCString(PStr<kCapacity>& out, const char* text) {
  out = PStr<kCapacity>(text ? text : "");
}

template <size_t kCapacity>
const char* PStrChars(const PStr<kCapacity>& string) {
  return string.View().data();
}

template <size_t kCapacity>
void PStrCopy(std::string_view source, PStr<kCapacity>& target) {
  target = PStr<kCapacity>(source);
}

// A position past the end appends. The target's old end is dropped before any of the source.
template <size_t kCapacity>
void PStrInsert(PStr<kCapacity>& target, std::string_view source, int32_t position) {
  std::string text(target.View());
  text.insert(std::clamp<int64_t>(position, 1, text.size() + 1) - 1, source);
  PStrCopy(text, target);
}

template <size_t kCapacity>
void PStrAppend(PStr<kCapacity>& target, std::string_view source) {
  PStrInsert(target, source, target.View().size() + 1);
}

template <size_t kCapacity>
void PStrAppendChar(PStr<kCapacity>& string, char character) {
  PStrAppend(string, std::string_view(&character, 1));
}

// At most `size` bytes, the zero included; nothing without a buffer or room.
void PStrToCString(std::string_view string, char* buffer, int32_t size);

// -1, 0 or 1, by unsigned character code, as far as the first zero of each.
int32_t PStrCompare(std::string_view a, std::string_view b, bool caseMatters);

PStr255 PStrSubstring(std::string_view string, int32_t start, int32_t count);
void PStrConcat(PStr255& out, std::string_view a, std::string_view b);

// The first position from `start` on at which `pattern` occurs, or 0.
int32_t PStrFind(std::string_view string, std::string_view pattern, int32_t start);

PStr255 OSTypeToPStr(uint32_t code);
// Missing characters count as zeros.
uint32_t PStrToOSType(std::string_view string);

}  // namespace gvf
