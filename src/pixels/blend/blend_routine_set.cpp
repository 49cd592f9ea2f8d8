/*
 * Turns a blend mode and a plane count into a driver and a neutral value for each plane. RoutineOf
 * chooses the pair from the loop table, and BuildBlendRoutineSet copies it to the leading planes
 * and leaves the others at their defaults.
 */
#include "pixels/blend/blend_routine_set.h"

#include <algorithm>

#include "pixels/blend/blend_loop_table.h"

namespace gvf {
namespace {

struct ModeRoutine {
  BlockLoop driver = nullptr;
  // The default lies outside the 8-bit range, so it cannot be confused with a real level such as 0
  // or 255.
  uint16_t neutralValue = BlendRoutineSet::kNoNeutralValue;
};

// The source level at which a mode leaves the destination as it is.
template <template <class> class Mode>
constexpr uint16_t kNeutralOf = Mode<blend::Depth8>::kNeutral;

// A case that names only a driver keeps the default neutral value, which says that no source level
// can be treated as having no effect.
ModeRoutine RoutineOf(BlendMode mode) {
  // The toning modes take no source, so they have no neutral level of their own.
  constexpr uint16_t kBlack = 0;
  constexpr uint16_t kWhite = 255;
  const BlendLoopTable& loops = kBlendLoops;
  using namespace blend;

  using enum BlendMode;
  // clang-format off
  switch (mode) {
    case kNormal:
    case kHue:
    case kSaturation:
    case kColor:
    case kLuminosity:
    case kClear:
    case kMaskedCopy:
    // All eight modes share one driver, so a caller cannot tell them apart by it. kNormal and kHue
    // differ in the finished set only in usesTransparency.
    case kBehind:          return {loops.blendNormalPlane8};
    case kDissolve:        return {loops.blendDissolvePlane8};
    case kHardMix:         return {loops.blendHardMix8};

    case kLighten:         return {loops.blendLightenPlane8, kNeutralOf<Lighten>};
    case kScreen:          return {loops.blendScreenPlane8, kNeutralOf<Screen>};
    case kDodgeShadows:    return {loops.toneDodgeShadowsPlane8, kBlack};
    case kDodgeMidtones:   return {loops.toneDodgeMidtonesPlane8, kBlack};
    case kDodgeHighlights: return {loops.toneDodgeHighlightsPlane8, kBlack};
    case kDesaturate:      return {loops.blendDesaturatePlane8, kBlack};
    case kSaturate:        return {loops.blendSaturatePlane8, kBlack};
    case kDifference:      return {loops.blendDifferencePlane8, kNeutralOf<Difference>};
    case kExclusion:       return {loops.blendExclusion8, kNeutralOf<Exclusion>};
    case kColorDodge:      return {loops.blendColorDodge8, kNeutralOf<ColorDodge>};
    case kLinearDodge:     return {loops.blendLinearDodge8, kNeutralOf<LinearDodge>};

    case kDarken:          return {loops.blendDarkenPlane8, kNeutralOf<Darken>};
    case kMultiply:        return {loops.blendMultiplyPlane8, kNeutralOf<Multiply>};
    case kBurnShadows:     return {loops.toneBurnShadowsPlane8, kWhite};
    case kBurnMidtones:    return {loops.toneBurnMidtonesPlane8, kWhite};
    case kBurnHighlights:  return {loops.toneBurnHighlightsPlane8, kWhite};
    case kColorBurn:       return {loops.blendColorBurn8, kNeutralOf<ColorBurn>};
    case kLinearBurn:      return {loops.blendLinearBurn8, kNeutralOf<LinearBurn>};

    case kOverlay:         return {loops.blendOverlayPlane8, kNeutralOf<Overlay>};
    case kHardLight:       return {loops.blendHardLightPlane8, kNeutralOf<HardLight>};
    case kSoftLight:       return {loops.blendSoftLightPlane8, kNeutralOf<SoftLight>};
    case kLinearLight:     return {loops.blendLinearLight8, kNeutralOf<LinearLight>};
    case kVividLight:      return {loops.blendVividLight8, kNeutralOf<VividLight>};
    case kPinLight:        return {loops.blendPinLight8, kNeutralOf<PinLight>};

    // Leaves the driver null, so every plane of such a mode is left alone.
    default:               return {};
  }
  // clang-format on
}

bool IsToningMode(BlendMode mode) {
  // Depends on the order of the enumerators: a mode inserted between these two counts as toning
  // and loses usesTransparency.
  return mode >= BlendMode::kDodgeShadows && mode <= BlendMode::kBurnHighlights;
}

}  // namespace

BlendRoutineSet BuildBlendRoutineSet(BlendMode mode, int32_t planeCount) {
  const ModeRoutine routine = RoutineOf(mode);
  // Keeps both fills inside the four-entry arrays: a count of 9 becomes 4, and -1 becomes 0, which
  // fills nothing.
  const int32_t planes = std::clamp(planeCount, 0, BlendRoutineSet::kMaxPlanes);

  BlendRoutineSet set;
  // For kPinLight with three planes, the drivers become the pin light loop three times and then
  // null, and the neutral values 128, 128, 128 and 0xFFFF.
  std::fill_n(set.drivers.begin(), planes, routine.driver);
  std::fill_n(set.neutralValues.begin(), planes, routine.neutralValue);
  // Worked out from the mode alone, whatever the plane count. blendedBySpace keeps its default of
  // false here.
  set.usesTransparency =
      mode != BlendMode::kNormal && mode != BlendMode::kDissolve && !IsToningMode(mode);
  return set;
}

}  // namespace gvf
