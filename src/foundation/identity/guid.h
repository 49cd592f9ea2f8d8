#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/unicode_string.h"

namespace gvf {

// A unique identifier of RFC 4122, which files hold as 36 characters.
class SGuid {
 public:
  // In network order, so that bytes compare as the fields do.
  using Bytes = std::array<uint8_t, 16>;

  // A fresh identifier; kNullGuid is the one that names nothing.
  SGuid();
  constexpr explicit SGuid(const Bytes& bytes) : bytes_(bytes) {}

  // Fields that the first 36 characters do not supply are zero.
  explicit SGuid(std::string_view text);

  // The same name in the same space always gives the same identifier. Units count high byte first.
  SGuid(const SGuid& space, const std::string& name);
  SGuid(const SGuid& space, const UnicodeString& name);

  // Reads fields until the text fails to supply one; the rest keep what they held.
  void Parse(std::string_view text);

  // In lower case.
  std::string ToString() const;

  // The same in a buffer that the next call overwrites.
  const char* AsCString() const;

  const Bytes& GetBytes() const { return bytes_; }
  auto operator<=>(const SGuid&) const = default;

 private:
  Bytes bytes_ = {};
};

inline constexpr SGuid kNullGuid(SGuid::Bytes{});

// -1, 0 or 1.
int32_t CompareUUID(const SGuid& a, const SGuid& b);

// From the time, a clock sequence and a digest of the machine; distinct even if the clock stands.
SGuid CreateUUIDv1();
SGuid CreateUUIDv3(const SGuid& space, std::string_view name);

}  // namespace gvf
