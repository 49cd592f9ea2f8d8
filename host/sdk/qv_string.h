#pragma once

#include <string>
#include <string_view>

#include "host/sdk/basics.h"

namespace gvf {

class IQVStream;

// The host's text. Its byte form is in the Western code page; texts compare unit by unit.
class QV_API QVString {
 public:
  QVString() = default;
  explicit QVString(std::string_view bytes);
  explicit QVString(std::u16string_view units) : units_(units) {}

  const std::u16string& GetUnits() const { return units_; }
  // What the code page lacks becomes "?".
  std::string GetBytes() const;
  // Half a surrogate pair becomes U+FFFD.
  std::string GetUTF8() const;

  bool IsEmpty() const { return units_.empty(); }
  void Append(const QVString& other) { units_ += other.units_; }
  auto operator<=>(const QVString&) const = default;

  // Takes the text as a key of the plug-ins' string tables. One that they lack stays as it is.
  QVString& Translate();

  // The stream form: a 32-bit count and that many 16-bit units. False for a short transfer.
  QVBool ReadWrite(IQVStream& stream);

 private:
  std::u16string units_;
};

// Replaces each "^1" of `text`.
QV_API void ReplaceStringParameters(QVString& text, const QVString& parameter);

}  // namespace gvf
