/*
 * Moves an effect between its three states, recognises gradients that amount to one fading colour,
 * and divides a bevel's contour range between the two sides of the edge.
 */
#include "style/effects/effect_settings.h"

namespace gvf {

void SingleFX::SetEnabled(bool enabled) {
  if (enabled) {
    state = EffectState::kOn;
  } else if (IsPresent()) {
    state = EffectState::kOff;
  }
}

void SingleFX::SetPresence(bool present) {
  if (!present) {
    // An effect that is on takes two calls to become absent.
    state = IsOn() ? EffectState::kOff : EffectState::kAbsent;
  } else if (!IsPresent()) {
    state = EffectState::kOff;
  }
}

bool IsSingleColorFade(const Teluvar::Gradient& gradient, bool reverse) {
  return gradient.IsSingleColor() && gradient.IsSimpleFade(reverse);
}

void BevelRangeSplit(BevelStyle style, bool useShape, uint8_t range, BevelRanges& ranges) {
  const uint8_t used = useShape ? range : 255;
  switch (style) {
    case BevelStyle::kOuterBevel:
    case BevelStyle::kStrokeEmboss:
      ranges = {used, 0};
      break;
    case BevelStyle::kInnerBevel:
      // With a range of 100 in use the inside ends at 155; without the shape contour, at 0.
      ranges = {255, static_cast<uint8_t>(255 - used)};
      break;
    case BevelStyle::kEmboss:
    case BevelStyle::kPillowEmboss:
      ranges = {255, 0};
      break;
  }
}

}  // namespace gvf
