// The texts that a program shows a person. A key's default text writes its apostrophes as the
// mark "^}", which Format leaves as it stands; a program that prints messages registers this
// provider so that they read as written English.

#pragma once

#include "foundation/text/string_key.h"

namespace gvf {

class ReadableTexts final : public StringProvider {
 public:
  // The default text with each "^}" of a key text, nested keys' included, as the right single
  // quotation mark. Substituted texts stay as they are.
  UnicodeString TextForKey(const Quellmark::StringKey& key) override;
};

}  // namespace gvf
