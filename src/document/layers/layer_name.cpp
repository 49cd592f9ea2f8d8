/*
 * Makes the names that layers and channels get by default, and reads the numbers back out of
 * numbered ones. No counter is kept: the next free name comes from scanning the keys of the
 * document's layers, so it follows whatever names they have at that moment.
 */
#include "document/layers/layer_name.h"

#include <algorithm>
#include <string_view>

#include "document/image/image.h"
#include "foundation/math/saturate.h"
#include "foundation/text/system_text.h"

namespace gvf {
namespace {

constexpr std::string_view kNumberedPrefix = "Layer ";

// Fills both halves of the pair, so DisplayText finds a Unicode text and need not convert the key.
SStringPair PairWithText(const std::string& key) { return {UnicodeString(key), key}; }

std::string NumberedKey(int32_t number) {
  return std::string(kNumberedPrefix) + IntToString(number);
}

// 0 for a key that is not the prefix and digits alone.
int32_t NumberOfKey(std::string_view key) {
  if (!key.starts_with(kNumberedPrefix)) return 0;
  int32_t number = 0;
  for (const char digit : key.substr(kNumberedPrefix.size())) {
    if (digit < '0' || digit > '9') return 0;
    // Leading zeros do no harm, so "Layer 07" gives 7. A number too large for int32 stays at the
    // maximum instead of wrapping.
    number = SaturateCast<int32_t>(int64_t{number} * 10 + (digit - '0'));
  }
  return number;
}

}  // namespace

bool LayerName::IsIdenticalTo(const LayerName& other) const {
  return tag_ == other.tag_ && GetKey() == other.GetKey() && GetNumber() == other.GetNumber() &&
         HasText() == other.HasText() && GetText() == other.GetText();
}

UnicodeString DisplayText(const SStringPair& name) {
  return name.HasText() ? name.GetText() : UnicodeStringFromSystemText(name.GetKey());
}

LayerName DefaultBackgroundName() { return {PairWithText("Background"), NameTag::kBackground}; }

LayerName DefaultLayerName(int32_t number) {
  return {PairWithText(NumberedKey(number)), NameTag::kNumberedLayer};
}

LayerName NextFreeLayerName(const CImage& image) {
  int32_t highest = 0;
  for (const CLayer* layer : image.GetLayers()) {
    highest = std::max(highest, NumberOfKey(layer->GetName().GetKey()));
  }
  // The saturated sum keeps a highest number of INT32_MAX from wrapping to a negative one.
  return {SStringPair(NumberedKey(SaturatedSum(highest, 1))), NameTag::kNumberedLayer};
}

LayerName NameFromMessageKey(const Quellmark::StringKey& message, const SStringPair& name) {
  constexpr std::string_view kMarker = "^0";
  std::string key = message.KeyText();
  // The default text follows the first '='; a key without one is used whole. Later '=' signs
  // belong to the text and stay.
  if (const size_t equals = key.find('='); equals != std::string::npos) key.erase(0, equals + 1);
  if (const size_t marker = key.find(kMarker); marker != std::string::npos) {
    key.replace(marker, kMarker.size(), name.GetKey());
  }
  return {SStringPair(key), NameTag::kEffectLayer};
}

SStringPair DefaultTransparencyName() { return PairWithText("Transparency"); }

}  // namespace gvf
