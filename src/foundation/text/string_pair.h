#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/text/unicode_string.h"

namespace gvf {

// The name of a layer or channel: a byte string in the system code page (the key), which all files
// carry, and optionally the Unicode text that newer files add. For display, take the text when
// HasText() and convert the key otherwise.
class SStringPair {
 public:
  static constexpr int32_t kNoNumber = -1;

  SStringPair() = default;
  SStringPair(UnicodeString text, std::string key, int32_t number = kNoNumber)
      : text_(std::move(text)), key_(std::move(key)), number_(number), hasText_(true) {}
  explicit SStringPair(std::string key, int32_t number = kNoNumber)
      : key_(std::move(key)), number_(number) {}

  // Empty unless HasText().
  const UnicodeString& GetText() const { return text_; }
  const std::string& GetKey() const { return key_; }
  int32_t GetNumber() const { return number_; }
  bool HasText() const { return hasText_; }

  // Compares the texts when both pairs have one and the keys otherwise, so it is not transitive.
  bool operator==(const SStringPair& other) const {
    return hasText_ && other.hasText_ ? text_ == other.text_ : key_ == other.key_;
  }

  // Equal to a default pair, which comes to having an empty key.
  bool IsDefault() const { return key_.empty(); }

 private:
  UnicodeString text_;
  std::string key_;
  int32_t number_ = kNoNumber;
  bool hasText_ = false;
};

}  // namespace gvf
