// Table-driven conversion of the byte texts in older files, whatever the system's code page.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/unicode_string.h"

namespace gvf {

// Converts between UTF-16 and an encoding of one or two bytes a character. Without mappings it
// converts nothing.
class SEncodingMapper {
 public:
  // A destination that drops what it has no room for.
  template <class Element>
  struct Output {
    std::span<Element> room;
    size_t count = 0;

    bool IsFull() const { return count == room.size(); }
    void Put(Element element) {
      if (!IsFull()) room[count++] = element;
    }
  };

  virtual ~SEncodingMapper() = default;

  // Both go on until the source ends or `out` is full, and answer whether anything had no mapping.
  // An unmapped code becomes "?".
  virtual bool ToUnicode(std::string_view bytes, Output<char16_t>& out) const;
  virtual bool FromUnicode(std::u16string_view units, Output<char>& out,
                           uint16_t replacement) const;

  // A code of 256 or more is a lead byte and a trail byte. A unit converts to its first code.
  virtual void AddMapping(uint16_t code, char16_t unit);

  void FreeTables();

 protected:
  // Each character is offered to a hook first, which answers true if it has dealt with it. The
  // standard FromUnicodeHook straightens quotes and spells out some signs that have no code.
  virtual bool ToUnicodeHook(uint16_t code, Output<char16_t>& out) const;
  virtual bool FromUnicodeHook(char16_t unit, Output<char>& out) const;

 private:
  void EnsureTables(bool withTwoByteTable);

  std::vector<char16_t> unitOfByte_;
  std::vector<char16_t> unitOfPair_;
  std::vector<uint16_t> codeOfUnit_;
};

class SMacRomanMapper : public SEncodingMapper {
 protected:
  bool FromUnicodeHook(char16_t unit, Output<char>& out) const override;
};

// The result is never longer than the source; what has no mapping becomes "?".
std::string MacRomanTextFromWide(std::u16string_view text);
std::string Cp1252TextFromWide(std::u16string_view text);
std::string Cp1252TextFromUnicodeString(const UnicodeString& text);
std::u16string WideFromMacRomanText(std::string_view bytes);
std::u16string WideFromCp1252Text(std::string_view bytes);

}  // namespace gvf
