#include "foundation/text/string_key.h"

#include <string_view>
#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace Quellmark {
namespace {

constexpr char kMarker = '^';

std::string_view DefaultTextOf(std::string_view keyText) {
  const size_t equals = keyText.find('=');
  return equals == std::string_view::npos ? std::string_view() : keyText.substr(equals + 1);
}

// The parameter that the byte after a marker names, if any. The ASCII characters after '9' go on
// counting: ':' is parameter 10.
const StringKeyParam* ParamNamedBy(char selector, const std::vector<StringKeyParam>& params) {
  const auto byte = static_cast<uint8_t>(selector);
  if (byte < '0' || byte > 127) return nullptr;
  const size_t index = byte - '0';
  return index < params.size() ? &params[index] : nullptr;
}

std::string TextOf(const StringKeyParam& param) {
  if (param.Kind() == StringKeyParam::Type::kNumber) return std::to_string(param.Number());
  return (param.NestedKey() ? param.NestedKey()->Format() : param.Text()).UTF8();
}

}  // namespace

StringKeyParam::StringKeyParam(const StringKey& key)
    : kind_(Type::kNestedKey), nestedKey_(MakeRef<StringKey>(key)) {}

bool StringKeyParam::operator==(const StringKeyParam& other) const {
  const bool sameNestedKey = nestedKey_ && other.nestedKey_ ? *nestedKey_ == *other.nestedKey_
                                                            : nestedKey_ == other.nestedKey_;
  return kind_ == other.kind_ && number_ == other.number_ && sameNestedKey && text_ == other.text_;
}

void StringKey::SetParam(uint32_t index, StringKeyParam param) {
  if (index >= params_.size()) params_.resize(size_t{index} + 1);
  params_[index] = std::move(param);
}

const StringKeyParam& StringKey::Param(uint32_t index) const {
  Require(index < params_.size());
  return params_[index];
}

UnicodeString StringKey::LiteralText() const {
  return params_.empty() ? UnicodeString() : params_.front().Text();
}

bool StringKey::IsEmpty() const {
  if (keyed_) return false;
  if (params_.empty()) return true;  // Moved from.
  return params_.front().Kind() == StringKeyParam::Type::kText && LiteralText().IsEmpty();
}

UnicodeString StringKey::Format() const {
  if (!keyed_) return LiteralText().UTF8();

  const std::string_view text = DefaultTextOf(keyText_);
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kMarker || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const char selector = text[++i];
    if (const StringKeyParam* param = ParamNamedBy(selector, params_)) {
      result += TextOf(*param);
    } else {
      result += kMarker;
      if (selector != kMarker) result += selector;
    }
  }
  return UnicodeString(result);
}

}  // namespace Quellmark

namespace {

StringProvider* stringProvider = nullptr;

}  // namespace

void SetStringProvider(StringProvider* provider) { stringProvider = provider; }

UnicodeString LocalizeKey(const Quellmark::StringKey& key) {
  return stringProvider ? stringProvider->TextForKey(key) : DefaultKeyText(key);
}

UnicodeString LocalizeKeyText(const char* keyText) {
  return LocalizeKey(Quellmark::StringKey(keyText));
}

UnicodeString DefaultKeyText(const Quellmark::StringKey& key) { return key.Format(); }

}  // namespace gvf
