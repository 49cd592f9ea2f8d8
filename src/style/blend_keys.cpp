/*
 * One table, searched from the top, translates blend modes to keys and keys to modes. Several keys
 * may share a mode, so reading and writing again can change the key: "shad" is read as
 * kLinearBurn, which is written as "lbrn".
 */
#include "style/blend_keys.h"

namespace gvf {
namespace {

struct KeyedMode {
  BlendMode mode;
  uint32_t key;
};

// A mode is written with the first of its keys.
constexpr KeyedMode kKeyedModes[] = {
    {BlendMode::kNormal, FourCC("norm")},
    {BlendMode::kDarken, FourCC("dark")},
    {BlendMode::kLighten, FourCC("lite")},
    {BlendMode::kHue, FourCC("hue ")},
    {BlendMode::kSaturation, FourCC("sat ")},
    {BlendMode::kColor, FourCC("colr")},
    {BlendMode::kLuminosity, FourCC("lum ")},
    {BlendMode::kMultiply, FourCC("mul ")},
    {BlendMode::kScreen, FourCC("scrn")},
    {BlendMode::kDissolve, FourCC("diss")},
    {BlendMode::kOverlay, FourCC("over")},
    {BlendMode::kHardLight, FourCC("hLit")},
    {BlendMode::kSoftLight, FourCC("sLit")},
    {BlendMode::kDifference, FourCC("diff")},
    {BlendMode::kExclusion, FourCC("smud")},
    {BlendMode::kColorDodge, FourCC("div ")},
    {BlendMode::kColorBurn, FourCC("idiv")},
    {BlendMode::kPassThrough, FourCC("pass")},
    {BlendMode::kLinearBurn, FourCC("lbrn")},
    {BlendMode::kLinearDodge, FourCC("lddg")},
    {BlendMode::kLinearLight, FourCC("lLit")},
    {BlendMode::kVividLight, FourCC("vLit")},
    {BlendMode::kPinLight, FourCC("pLit")},
    {BlendMode::kHardMix, FourCC("hMix")},
    // Aliases, which are only read.
    {BlendMode::kLinearBurn, FourCC("shad")},
    {BlendMode::kLinearDodge, FourCC("tint")},
    {BlendMode::kVividLight, FourCC("iLit")},
};

}  // namespace

BlendKey BlendModeToKey(BlendMode mode) {
  // The first match wins, so an alias has to stay below the main key of its mode.
  for (const KeyedMode& entry : kKeyedModes) {
    if (entry.mode == mode) return {.key = entry.key};
  }
  // This ends after one more call because the table has a row for kNormal. Without that row it
  // would recurse forever.
  return BlendModeToKey(BlendMode::kNormal);
}

BlendMode BlendModeFromKey(uint32_t signature, uint32_t key) {
  if (signature != kEditorSignature) return BlendMode::kNormal;
  // No key occurs twice, so the order of the rows does not matter in this direction.
  for (const KeyedMode& entry : kKeyedModes) {
    if (entry.key == key) return entry.mode;
  }
  return BlendMode::kNormal;
}

}  // namespace gvf
