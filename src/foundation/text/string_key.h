#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"

namespace gvf {
namespace Quellmark {

class StringKey;

// What one marker of a message stands for: another key, a text or a number.
class StringKeyParam {
 public:
  enum class Type : int32_t { kNestedKey = 0, kText = 1, kNumber = 2 };

  StringKeyParam() = default;
  StringKeyParam(const UnicodeString& text) : text_(text) {}
  StringKeyParam(int32_t number) : kind_(Type::kNumber), number_(number) {}
  StringKeyParam(const StringKey& key);

  Type Kind() const { return kind_; }

  // Empty, zero and null for a parameter of another kind.
  UnicodeString Text() const { return text_; }
  int32_t Number() const { return number_; }
  const StringKey* NestedKey() const { return nestedKey_.get(); }

  bool operator==(const StringKeyParam& other) const;

 private:
  Type kind_ = Type::kText;
  UnicodeString text_;
  auto_ref<const StringKey> nestedKey_;  // A private copy that never changes, so safe to share.
  int32_t number_ = 0;
};

// A text for people to read: either a literal, or a message key of the form
// "$$$/Path/Name=Default text". In the default text "^0", "^1"... stand for the parameters and "^^"
// for one "^".
class StringKey {
 public:
  // The empty literal.
  StringKey() : StringKey(UnicodeString()) {}

  // Message keys. A key text without "=" formats as nothing: plain text must come as a literal.
  explicit StringKey(const char* keyText) : keyed_(true), keyText_(keyText) {}
  StringKey(const char* keyText, const StringKeyParam& param)
      : keyed_(true), keyText_(keyText), params_{param} {}

  explicit StringKey(const UnicodeString& literal) : params_{StringKeyParam(literal)} {}

  // Becomes a message key without parameters.
  StringKey& operator=(const char* keyText) { return *this = StringKey(keyText); }

  // Missing parameters below `index` become empty texts.
  void SetParam(uint32_t index, StringKeyParam param);

  bool IsKeyed() const { return keyed_; }
  const char* KeyText() const { return keyText_.c_str(); }
  const char* KeyTextOrNull() const { return keyed_ ? KeyText() : "<NULL>"; }

  uint32_t ParamCount() const { return static_cast<uint32_t>(params_.size()); }
  const StringKeyParam& Param(uint32_t index) const;

  // The text of parameter 0, where a literal keeps its own.
  UnicodeString LiteralText() const;

  // True only for the empty literal; a message key is never empty.
  bool IsEmpty() const;

  // The literal, or the default text with its markers replaced. What was substituted is not scanned
  // again, and a marker without a parameter stays as it is.
  UnicodeString Format() const;

  bool operator==(const StringKey&) const = default;

 private:
  bool keyed_ = false;
  std::string keyText_;
  std::vector<StringKeyParam> params_;
};

}  // namespace Quellmark

// A source of texts other than the English defaults.
class StringProvider {
 public:
  virtual UnicodeString TextForKey(const Quellmark::StringKey& key) = 0;

 protected:
  ~StringProvider() = default;
};

// The provider is not owned and must outlive its use; null removes it.
void SetStringProvider(StringProvider* provider);

// The provider's text for the key, or the default text when there is no provider.
UnicodeString LocalizeKey(const Quellmark::StringKey& key);
UnicodeString LocalizeKeyText(const char* keyText);

// The key's Format, its markers as they stand.
UnicodeString DefaultKeyText(const Quellmark::StringKey& key);

}  // namespace gvf
