// Layer names, and those that layers and channels get when nobody has named them.

#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/bytes/four_cc.h"
#include "foundation/text/string_key.h"
#include "foundation/text/string_pair.h"

namespace gvf {

class CImage;

// Which kind of default a name is.
enum class NameTag : uint32_t {
  kNone = 0,
  kBackground = FourCC("bgnd"),
  kNumberedLayer = FourCC("layr"),
  kEffectLayer = FourCC("fxlr"),
};

class LayerName : public SStringPair {
 public:
  LayerName() = default;
  LayerName(SStringPair name, NameTag tag = NameTag::kNone)
      : SStringPair(std::move(name)), tag_(tag) {}

  NameTag GetTag() const { return tag_; }

  // Stricter than the equality of pairs, which looks at either the key or the text.
  bool IsIdenticalTo(const LayerName& other) const;

 private:
  NameTag tag_ = NameTag::kNone;
};

// The text to show: the Unicode text when the name has one, else its key.
UnicodeString DisplayText(const SStringPair& name);

LayerName DefaultBackgroundName();
// "Layer 7".
LayerName DefaultLayerName(int32_t number);
// The same with a number above all that the document's layers have in such names.
LayerName NextFreeLayerName(const CImage& image);
// The message's default text, with the key of `name` in place of its first "^0".
LayerName NameFromMessageKey(const Quellmark::StringKey& message, const SStringPair& name);
SStringPair DefaultTransparencyName();

inline std::string IntToString(int32_t value) { return std::to_string(value); }
inline UnicodeString IntToUnicodeString(int32_t value) { return UnicodeString(IntToString(value)); }

}  // namespace gvf
