#include "foundation/text/readable_texts.h"

#include <string>
#include <string_view>

namespace gvf {
namespace {

constexpr std::string_view kApostropheMark = "^}";
constexpr std::string_view kApostrophe = "\u2019";

// The key text with each apostrophe mark of its default text written as the character; the other
// markers stay for Format.
std::string WithApostrophes(std::string_view keyText) {
  const size_t equals = keyText.find('=');
  if (equals == std::string_view::npos) return std::string(keyText);
  std::string result(keyText.substr(0, equals + 1));
  for (size_t i = equals + 1; i < keyText.size(); ++i) {
    if (keyText.substr(i).starts_with(kApostropheMark)) {
      result += kApostrophe;
      ++i;
    } else {
      result += keyText[i];
      if (keyText[i] == '^' && i + 1 < keyText.size()) result += keyText[++i];
    }
  }
  return result;
}

Quellmark::StringKey Readable(const Quellmark::StringKey& key) {
  if (!key.IsKeyed()) return key;
  Quellmark::StringKey readable(WithApostrophes(key.KeyText()).c_str());
  for (uint32_t i = 0; i < key.ParamCount(); ++i) {
    const Quellmark::StringKeyParam& param = key.Param(i);
    const Quellmark::StringKey* nested = param.NestedKey();
    readable.SetParam(i, nested ? Quellmark::StringKeyParam(Readable(*nested)) : param);
  }
  return readable;
}

}  // namespace

UnicodeString ReadableTexts::TextForKey(const Quellmark::StringKey& key) {
  return Readable(key).Format();
}

}  // namespace gvf
