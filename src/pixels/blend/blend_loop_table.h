/*
 * Binds templated pixel loops to concrete operations and sample depths, and gathers them in one
 * constant struct, from which callers pick a loop by field name or by position. Many fields pair a
 * loop form, which walks the samples, with an operation, which computes one result, so a single
 * operation stands behind several fields. A few loops are wrapped so that an idle call runs first.
 * The numbered list after the struct restates each field's place, 0 to 282, and has to change
 * together with the struct. The single instance declared at the end is built at compile time from
 * the field initializers.
 */
#pragma once

// The table of every blend, coverage and matte loop. Call through it:
//
//   kBlendLoops.blendNormalMasked8(src, dst, mask, rows, cols, srcRowBytes, dstRowBytes, ...);
//
// A name ends with the depth of the samples; a mask has the same depth unless the name says Mask8.
// The block loops named Plane8 are the drivers of the blend modes: they take shortcuts for constant
// colours and hand adjacent samples to a direct loop, and all else to the mode's Generic8 loop.
//
// The loops keep no state, allocate nothing and throw nothing. Only the dissolve masks need the
// core to be started, for its noise table.

#include <cstdint>

#include "foundation/routine_slots.h"
#include "pixels/blend/arithmetic/lab_modes.h"
#include "pixels/blend/arithmetic/mattes.h"
#include "pixels/blend/arithmetic/rgb_modes.h"
#include "pixels/blend/arithmetic/separable_modes.h"
#include "pixels/blend/arithmetic/tone_modes.h"
#include "pixels/blend/blend_loop_forms.h"
#include "pixels/blend/blend_loop_params.h"
#include "pixels/blend/drivers/add_subtract.h"
#include "pixels/blend/drivers/deep_drivers.h"
#include "pixels/blend/drivers/linear_normal.h"
#include "pixels/blend/drivers/plane_drivers.h"
#include "pixels/blend/loops/bit_loops.h"
#include "pixels/blend/loops/block_loops.h"
#include "pixels/blend/loops/calculation_loops.h"
#include "pixels/blend/loops/color_loops.h"
#include "pixels/blend/loops/coverage_loops.h"
#include "pixels/blend/loops/mask_loops.h"
#include "pixels/blend/loops/matte_loops.h"
#include "pixels/blend/loops/plane_loops.h"
#include "pixels/blend/loops/range_loops.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

// A function rather than a plain constant, so that the version can sit in a slot like the loops
// do. Code that holds only the table gets the number by calling the first slot.
constexpr int32_t BlendLoopTableVersion() { return 1024; }

// A loop that first lets the environment idle.
template <auto kLoop>
struct Idling;

// Matches a loop given as a template argument and deduces its parameter list, so a wrapper needs
// nothing but the loop's name. The primary template above is declared and never defined, so
// wrapping something that does not match, such as a function that returns a value, fails to
// compile instead of losing the result.
template <class... Args, void (*kLoop)(Args...)>
struct Idling<kLoop> {
  // Has the same parameter list as the wrapped loop, so a wrapped slot is called exactly like an
  // unwrapped one. It is static and therefore an ordinary function, which a slot can hold without
  // an object. A parameter that the loop takes by reference stays a reference here and is not
  // copied.
  static void Loop(Args... args) {
    // Runs once for a call, not once for a row, and before the loop has touched a sample. A caller
    // that wants to idle more often during a large area has to split the area into several calls.
    kCoreSuite.idleRelay();
    // The arguments go on unchanged and in order; the wrapper checks and adjusts none of them, so
    // the loop's own preconditions apply to the caller.
    kLoop(args...);
  }
};

// The order of the fields is published through Gestalt.
struct BlendLoopTable {
  // The version stays at position 0, so a reader can call it before relying on the place of
  // another field. Here and below a field names its function twice, once as the argument of Slot
  // and once as the initializer; change both together.
  Slot<BlendLoopTableVersion> blendLoopTableVersion = BlendLoopTableVersion;
  // One template over the sample type also makes scaleByConstant16 and scaleByConstantFloat, at
  // positions 194 and 274. A change to it has to hold for integer and for float samples.
  Slot<ScaleByConstant<uint8_t>> scaleByConstant8 = ScaleByConstant<uint8_t>;
  // The operation Normal<Depth8> also stands behind blendNormalColorMasked8,
  // blendNormalMaskedOpacity8 and blendNormalGeneric8. A change to its rounding shows in all four,
  // while a change to the BlendMasked form shows in every mode that uses that form.
  Slot<BlendMasked<Normal<Depth8>>> blendNormalMasked8 = BlendMasked<Normal<Depth8>>;
  // The ColorMasked forms take one constant source value where the Masked forms read a source
  // plane. The operation is the same, so filling with a value and blending a plane full of that
  // value go through the same arithmetic.
  Slot<BlendColorMasked<Normal<Depth8>>> blendNormalColorMasked8 = BlendColorMasked<Normal<Depth8>>;
  // This loop and the next are functions of their own, not instances of BlendColorMasked. When the
  // arithmetic of a constant colour changes, compare all three, or a colour laid down by one could
  // differ from the same colour laid down by another.
  Slot<BlendNormalColorMasked8x3> blendNormalColorMasked8x3 = BlendNormalColorMasked8x3;
  Slot<BlendNormalColorMasked8x4> blendNormalColorMasked8x4 = BlendNormalColorMasked8x4;
  // Where the mask is at least 128.
  Slot<CopyBitsMasked<BitChoice::kAll>> copyBitsMasked = CopyBitsMasked<BitChoice::kAll>;
  // Darken<Depth8> is also the operation of minPlanes8 and blendDarkenGeneric8. For one-bit pixels
  // darkenBitsMasked takes its place, as black is the darker of the two values there.
  Slot<BlendMasked<Darken<Depth8>>> blendDarkenMasked8 = BlendMasked<Darken<Depth8>>;
  Slot<BlendColorMasked<Darken<Depth8>>> blendDarkenColorMasked8 = BlendColorMasked<Darken<Depth8>>;
  // Copies only set (black) bits.
  Slot<CopyBitsMasked<BitChoice::kBlack>> darkenBitsMasked = CopyBitsMasked<BitChoice::kBlack>;

  // Lighten<Depth8> is also the operation of maxPlanes8 and blendLightenGeneric8, with
  // lightenBitsMasked as the one-bit counterpart.
  Slot<BlendMasked<Lighten<Depth8>>> blendLightenMasked8 = BlendMasked<Lighten<Depth8>>;
  Slot<BlendColorMasked<Lighten<Depth8>>> blendLightenColorMasked8 =
      BlendColorMasked<Lighten<Depth8>>;
  // Copies only clear (white) bits.
  Slot<CopyBitsMasked<BitChoice::kWhite>> lightenBitsMasked = CopyBitsMasked<BitChoice::kWhite>;
  // Colour, hue, luminosity and saturation modes cannot work on one plane at a time, because each
  // result channel depends on all three channels of the pixel. They therefore have RGB forms of
  // their own and no Plane8 or Generic8 entry that takes a single plane.
  Slot<BlendRGBMasked<ColorOp<Depth8>>> blendColorRGBMasked8 = BlendRGBMasked<ColorOp<Depth8>>;
  Slot<BlendRGBColorMasked<ColorOp<Depth8>>> blendColorRGBColorMasked8 =
      BlendRGBColorMasked<ColorOp<Depth8>>;
  Slot<BlendRGB<ColorOp<Depth8>>> blendColorRGB8 = BlendRGB<ColorOp<Depth8>>;
  // Hue for RGB pixels uses HueOp, while blendHueLabMasked8 and its relatives use LabHueOp. The
  // two are separate operations on different channels, so the choice has to follow the colour mode
  // of the pixels.
  Slot<BlendRGBMasked<HueOp<Depth8>>> blendHueRGBMasked8 = BlendRGBMasked<HueOp<Depth8>>;
  Slot<BlendRGBColorMasked<HueOp<Depth8>>> blendHueRGBColorMasked8 =
      BlendRGBColorMasked<HueOp<Depth8>>;
  Slot<BlendRGB<HueOp<Depth8>>> blendHueRGB8 = BlendRGB<HueOp<Depth8>>;
  Slot<BlendRGBMasked<LuminosityOp<Depth8>>> blendLuminosityRGBMasked8 =
      BlendRGBMasked<LuminosityOp<Depth8>>;

  Slot<BlendRGBColorMasked<LuminosityOp<Depth8>>> blendLuminosityRGBColorMasked8 =
      BlendRGBColorMasked<LuminosityOp<Depth8>>;
  Slot<BlendRGB<LuminosityOp<Depth8>>> blendLuminosityRGB8 = BlendRGB<LuminosityOp<Depth8>>;
  // Multiply<Depth8> serves five slots, among them the direct loops and blendMultiplyGeneric8. The
  // sharing matters because a Plane8 driver chooses between a direct and a generic loop by the
  // layout of the samples: if the two rounded differently, the same picture would come out
  // differently when its samples were adjacent and when they were interleaved.
  Slot<BlendMasked<Multiply<Depth8>>> blendMultiplyMasked8 = BlendMasked<Multiply<Depth8>>;
  Slot<BlendColorMasked<Multiply<Depth8>>> blendMultiplyColorMasked8 =
      BlendColorMasked<Multiply<Depth8>>;
  // The Planes forms have neither Masked nor Opacity in their names and give the bare result of
  // the operation. Use the Masked or Opacity form where the old destination should show through.
  Slot<BlendPlanes<Multiply<Depth8>>> multiplyPlanes8 = BlendPlanes<Multiply<Depth8>>;
  Slot<BlendMasked<Screen<Depth8>>> blendScreenMasked8 = BlendMasked<Screen<Depth8>>;
  Slot<BlendColorMasked<Screen<Depth8>>> blendScreenColorMasked8 = BlendColorMasked<Screen<Depth8>>;
  Slot<BlendPlanes<Screen<Depth8>>> screenPlanes8 = BlendPlanes<Screen<Depth8>>;
  // The larger of two samples is what Lighten yields, so the maximum needs no loop of its own. In
  // the same way minPlanes8 is Darken: for 40 and 200 the first gives 200 and the second 40.
  Slot<BlendPlanes<Lighten<Depth8>>> maxPlanes8 = BlendPlanes<Lighten<Depth8>>;
  Slot<BlendPlanes<Darken<Depth8>>> minPlanes8 = BlendPlanes<Darken<Depth8>>;

  // Where the mask is at least 128.
  Slot<BlendMasked<ThresholdNormal<Depth8>>> copyWhereMaskHigh8 =
      BlendMasked<ThresholdNormal<Depth8>>;
  // Where the mask is at least 128.
  Slot<BlendColorMasked<ThresholdNormal<Depth8>>> fillWhereMaskHigh8 =
      BlendColorMasked<ThresholdNormal<Depth8>>;
  // Prepares the mask for a dissolve and so runs before the blend. blendDissolvePlane8 only
  // compares the weight with a threshold; without the noise put in first, a soft mask would turn
  // into a hard edge, not into scattered pixels.
  Slot<DissolveMask<uint8_t>> dissolveMask8 = DissolveMask<uint8_t>;
  // Masked tone loops exist for four operations: DodgeHighlights, BurnShadows, DodgeMidtones and
  // BurnMidtones. Dodging shadows and burning highlights have no ToneMasked slot and are reached
  // through their block loops.
  Slot<ToneMasked<DodgeHighlights<Depth8>>> blendDodgeHMasked8 =
      ToneMasked<DodgeHighlights<Depth8>>;
  Slot<ToneMasked<BurnShadows<Depth8>>> blendBurnSMasked8 = ToneMasked<BurnShadows<Depth8>>;
  Slot<ToneMasked<DodgeMidtones<Depth8>>> blendDodgeMMasked8 = ToneMasked<DodgeMidtones<Depth8>>;
  Slot<ToneMasked<BurnMidtones<Depth8>>> blendBurnMMasked8 = ToneMasked<BurnMidtones<Depth8>>;
  // For Lab pixels. Hue comes in the same three forms as for RGB, while Lab saturation, under the
  // mixSaturation names, has only the masked form and the constant-colour form.
  Slot<BlendLabMasked<LabHueOp<Depth8>>> blendHueLabMasked8 = BlendLabMasked<LabHueOp<Depth8>>;
  Slot<BlendLabColorMasked<LabHueOp<Depth8>>> blendHueLabColorMasked8 =
      BlendLabColorMasked<LabHueOp<Depth8>>;
  Slot<BlendLab<LabHueOp<Depth8>>> blendHueLab8 = BlendLab<LabHueOp<Depth8>>;

  // Takes 255 minus the opacity.
  Slot<BlendNormalOpacity8> blendNormalOpacity8 = BlendNormalOpacity8;
  // Shares Difference<Depth8> with blendDifferenceGeneric8, so the bare difference and the
  // weighted blend start from the same value.
  Slot<BlendPlanes<Difference<Depth8>>> differencePlanes8 = BlendPlanes<Difference<Depth8>>;
  // Exists for 8-bit samples only, as do xorPlanes8 and dividePlanes8. Subtraction is the one of
  // these plane calculations that also has a 16-bit slot.
  Slot<AddPlanesScaled8> addPlanesScaled8 = AddPlanesScaled8;
  // Dst - src.
  Slot<SubtractPlanesScaled<uint8_t>> subtractPlanesScaled8 = SubtractPlanesScaled<uint8_t>;
  Slot<XorPlanes8> xorPlanes8 = XorPlanes8;
  // Saturation has no plain BlendRGB slot, only this one and the constant-colour form. The latter,
  // blendSaturationRGBColorMasked8, stands far from here at position 237.
  Slot<BlendRGBMasked<SaturationOp<Depth8>>> blendSaturationRGBMasked8 =
      BlendRGBMasked<SaturationOp<Depth8>>;
  Slot<BlendLabMasked<LabSaturationOp<Depth8>>> mixSaturationLab8 =
      BlendLabMasked<LabSaturationOp<Depth8>>;
  // By the usual definition, overlay is hard light with source and destination exchanged. Here
  // they are two operations, Overlay and HardLight, so a change to the arithmetic of one probably
  // calls for the same change in the other.
  Slot<BlendMasked<Overlay<Depth8>>> blendOverlayMasked8 = BlendMasked<Overlay<Depth8>>;
  Slot<BlendColorMasked<Overlay<Depth8>>> blendOverlayColorMasked8 =
      BlendColorMasked<Overlay<Depth8>>;
  Slot<BlendPlanes<Overlay<Depth8>>> overlayPlanes8 = BlendPlanes<Overlay<Depth8>>;

  Slot<BlendMasked<HardLight<Depth8>>> blendHardLightMasked8 = BlendMasked<HardLight<Depth8>>;
  Slot<BlendColorMasked<HardLight<Depth8>>> blendHardLightColorMasked8 =
      BlendColorMasked<HardLight<Depth8>>;
  Slot<BlendPlanes<HardLight<Depth8>>> hardLightPlanes8 = BlendPlanes<HardLight<Depth8>>;
  // Union; the mask becomes its own share of that.
  Slot<UniteCoverage<uint8_t>> uniteCoverage8 = UniteCoverage<uint8_t>;
  // The mask then marks the emptied pixels.
  Slot<ClearCoverage<uint8_t>> clearCoverage8 = ClearCoverage<uint8_t>;
  // The only masked loop form that also takes an opacity, and it is made for Normal alone, here
  // and at 16 bits. The two weights multiply: a mask sample of 128 with an opacity of 128 leaves a
  // weight of about 64 out of 255.
  Slot<BlendMaskedWithOpacity<Normal<Depth8>>> blendNormalMaskedOpacity8 =
      BlendMaskedWithOpacity<Normal<Depth8>>;
  // At 8 bits this form exists for multiply, screen, overlay, hard light and soft light; at 16
  // bits for multiply and screen only. Normal is missing because it has blendNormalOpacity8, whose
  // opacity argument runs the other way.
  Slot<BlendWithOpacity<Multiply<Depth8>>> blendMultiplyOpacity8 =
      BlendWithOpacity<Multiply<Depth8>>;
  Slot<BlendWithOpacity<Screen<Depth8>>> blendScreenOpacity8 = BlendWithOpacity<Screen<Depth8>>;
  Slot<BlendWithOpacity<Overlay<Depth8>>> blendOverlayOpacity8 = BlendWithOpacity<Overlay<Depth8>>;
  Slot<BlendWithOpacity<HardLight<Depth8>>> blendHardLightOpacity8 =
      BlendWithOpacity<HardLight<Depth8>>;

  // Desaturate comes before saturate here, at positions 60 and 61. At 16 bits the order is
  // reversed, with saturateRGB16 at 214 and desaturateRGB16 at 215, so one pair's positions cannot
  // be derived from the other's.
  Slot<ToneRGB<DesaturateOp<Depth8>>> desaturateRGB8 = ToneRGB<DesaturateOp<Depth8>>;
  Slot<ToneRGB<SaturateOp<Depth8>>> saturateRGB8 = ToneRGB<SaturateOp<Depth8>>;
  // The first of the seven wrapped slots. The block loop blendDesaturateGeneric8 runs the same
  // operation without the wrapper, so of the two only this slot idles first.
  Slot<Idling<ToneMasked<Desaturate<Depth8>>>::Loop> desaturatePlaneMask8 =
      Idling<ToneMasked<Desaturate<Depth8>>>::Loop;
  Slot<ToneLab<LabSaturateOp<Depth8>>> saturateLab8 = ToneLab<LabSaturateOp<Depth8>>;
  // Dst / src.
  Slot<DividePlanes8> dividePlanes8 = DividePlanes8;
  // The matte type names the colour that the samples were mixed with. Undo a premultiply with the
  // slot of the same matte, since a pixel mixed with white and then divided as if mixed with black
  // gets a wrong colour. The order here is black, white, gray; the 16-bit slots go black, gray,
  // white.
  Slot<Unpremultiply<BlackMatte<uint8_t>>> unpremultiplyBlack8 = Unpremultiply<BlackMatte<uint8_t>>;
  Slot<Unpremultiply<WhiteMatte<uint8_t>>> unpremultiplyWhite8 = Unpremultiply<WhiteMatte<uint8_t>>;
  Slot<Unpremultiply<GrayMatte<uint8_t>>> unpremultiplyGray8 = Unpremultiply<GrayMatte<uint8_t>>;
  // The four direct soft light loops idle first, but blendSoftLightGeneric8 and blendSoftLight16
  // are not wrapped. Code that relies on the idle call during long soft light work has to come
  // through one of these four.
  Slot<Idling<BlendMasked<SoftLight<Depth8>>>::Loop> blendSoftLightMasked8 =
      Idling<BlendMasked<SoftLight<Depth8>>>::Loop;
  Slot<Idling<BlendColorMasked<SoftLight<Depth8>>>::Loop> blendSoftLightColorMasked8 =
      Idling<BlendColorMasked<SoftLight<Depth8>>>::Loop;

  Slot<Idling<BlendPlanes<SoftLight<Depth8>>>::Loop> softLightPlanes8 =
      Idling<BlendPlanes<SoftLight<Depth8>>>::Loop;
  Slot<Idling<BlendWithOpacity<SoftLight<Depth8>>>::Loop> blendSoftLightOpacity8 =
      Idling<BlendWithOpacity<SoftLight<Depth8>>>::Loop;
  // The mask becomes src's share.
  Slot<MergeUnderCoverage<uint8_t>> mergeUnderCoverage8 = MergeUnderCoverage<uint8_t>;
  // The mask keeps dst.
  Slot<Idling<MaskedLerp<Depth8>>::Loop> mixTowardSource8 = Idling<MaskedLerp<Depth8>>::Loop;
  // Same order of mattes as the 8-bit unpremultiply slots: black, white, gray. Only the black
  // matte has a float version.
  Slot<Premultiply<BlackMatte<uint8_t>>> premultiplyBlack8 = Premultiply<BlackMatte<uint8_t>>;
  Slot<Premultiply<WhiteMatte<uint8_t>>> premultiplyWhite8 = Premultiply<WhiteMatte<uint8_t>>;
  Slot<Premultiply<GrayMatte<uint8_t>>> premultiplyGray8 = Premultiply<GrayMatte<uint8_t>>;
  // From here the arguments travel in a parameter block instead of one by one. A block with no
  // rows, no columns, no destination or an opacity of 0 has no work, as HasWork tells; with a null
  // source the constant colour stands for every source sample.
  Slot<BlendNormalPlane8> blendNormalPlane8 = BlendNormalPlane8;
  Slot<BlendMultiplyPlane8> blendMultiplyPlane8 = BlendMultiplyPlane8;
  Slot<BlendScreenPlane8> blendScreenPlane8 = BlendScreenPlane8;

  Slot<BlendOverlayPlane8> blendOverlayPlane8 = BlendOverlayPlane8;
  Slot<BlendHardLightPlane8> blendHardLightPlane8 = BlendHardLightPlane8;
  // Unlike the direct soft light slots, the driver's slot is not wrapped in Idling.
  Slot<BlendSoftLightPlane8> blendSoftLightPlane8 = BlendSoftLightPlane8;
  Slot<BlendDifferencePlane8> blendDifferencePlane8 = BlendDifferencePlane8;
  Slot<BlendDarkenPlane8> blendDarkenPlane8 = BlendDarkenPlane8;
  Slot<BlendLightenPlane8> blendLightenPlane8 = BlendLightenPlane8;
  // Thresholds the weight; dissolveMask8 makes the noise.
  Slot<BlendDissolvePlane8> blendDissolvePlane8 = BlendDissolvePlane8;
  Slot<ToneDodgeHighlightsPlane8> toneDodgeHighlightsPlane8 = ToneDodgeHighlightsPlane8;
  Slot<ToneDodgeMidtonesPlane8> toneDodgeMidtonesPlane8 = ToneDodgeMidtonesPlane8;
  // Neither this loop nor toneBurnHighlightsPlane8 has a matching Generic8 slot in the table. The
  // other four tone drivers do, so do not expect to find the six modes complete among the generic
  // loops.
  Slot<ToneDodgeShadowsPlane8> toneDodgeShadowsPlane8 = ToneDodgeShadowsPlane8;

  Slot<ToneBurnHighlightsPlane8> toneBurnHighlightsPlane8 = ToneBurnHighlightsPlane8;
  Slot<ToneBurnMidtonesPlane8> toneBurnMidtonesPlane8 = ToneBurnMidtonesPlane8;
  Slot<ToneBurnShadowsPlane8> toneBurnShadowsPlane8 = ToneBurnShadowsPlane8;
  // Hard light of dst with itself.
  Slot<BlendSaturatePlane8> blendSaturatePlane8 = BlendSaturatePlane8;
  // Toward 128.
  Slot<BlendDesaturatePlane8> blendDesaturatePlane8 = BlendDesaturatePlane8;
  // Dst is 255 where src is 0.
  Slot<SetOpaqueWhereZero8> setOpaqueWhereZero8 = SetOpaqueWhereZero8;
  // Union; the mask becomes the share that it added.
  Slot<MergeCoverage<uint8_t>> mergeCoverage8 = MergeCoverage<uint8_t>;
  // Made for all three sample types from one template, with the others at positions 196 and 280.
  Slot<MultiplyMasks<uint8_t>> multiplyMasks8 = MultiplyMasks<uint8_t>;
  // All 8-bit BlendIf loops take CurveWeights and all 16-bit ones take RangeWeights. Moving a
  // caller from one depth to the other therefore means preparing another kind of weight argument,
  // not just passing wider samples.
  Slot<BlendIf<CurveWeights>> blendIfCurve8 = BlendIf<CurveWeights>;
  Slot<BlendIfGray<CurveWeights>> blendIfGrayCurve8 = BlendIfGray<CurveWeights>;

  Slot<BlendIfGrayK<CurveWeights>> blendIfGrayKCurve8 = BlendIfGrayK<CurveWeights>;
  // The result for source s and destination d is entry s * 256 + d, so source 2 over destination 5
  // reads entry 517 of 65536. Exchanging the two indexes gives a wrong picture for every mode that
  // is not symmetric. The block's blendTable pointer starts out null, so the caller has to set it.
  Slot<BlendTable8> blendTable8 = BlendTable8;
  Slot<MultiplyMaskStrided8> multiplyMaskStrided8 = MultiplyMaskStrided8;
  // Src is the mask.
  Slot<DivideByMask<BlackMatte<uint8_t>>> divideByMask8 = DivideByMask<BlackMatte<uint8_t>>;
  // Src is the mask.
  Slot<DivideByMask<GrayMatte<uint8_t>>> divideByMaskGray8 = DivideByMask<GrayMatte<uint8_t>>;
  // Src is the mask.
  Slot<DivideByMask<WhiteMatte<uint8_t>>> divideByMaskWhite8 = DivideByMask<WhiteMatte<uint8_t>>;
  Slot<FillWhereZero<uint8_t>> fillWhereZero8 = FillWhereZero<uint8_t>;
  // The Under loops are separate instances and mirror the three before them in order: plain, gray,
  // gray with K.
  Slot<BlendIfUnder<CurveWeights>> blendIfCurveUnder8 = BlendIfUnder<CurveWeights>;
  Slot<BlendIfGrayUnder<CurveWeights>> blendIfGrayCurveUnder8 = BlendIfGrayUnder<CurveWeights>;
  Slot<BlendIfGrayKUnder<CurveWeights>> blendIfGrayKCurveUnder8 = BlendIfGrayKUnder<CurveWeights>;

  // The modes from here to the next BlendBlock slot have no Plane8 driver in the table, so callers
  // hand their block straight to these loops.
  Slot<BlendUnlessNeutral<Exclusion<Depth8>>> blendExclusion8 =
      BlendUnlessNeutral<Exclusion<Depth8>>;
  Slot<BlendUnlessNeutral<ColorDodge<Depth8>>> blendColorDodge8 =
      BlendUnlessNeutral<ColorDodge<Depth8>>;
  Slot<BlendUnlessNeutral<ColorBurn<Depth8>>> blendColorBurn8 =
      BlendUnlessNeutral<ColorBurn<Depth8>>;
  // Moves dst away from 255 - src.
  Slot<BlendBlock<AwayFromInverse<Depth8>>> blendAwayFromInverse8 =
      BlendBlock<AwayFromInverse<Depth8>>;
  // The mask keeps dst.
  Slot<MaskedLerp<Depth16Mask8>> maskedLerp16 = MaskedLerp<Depth16Mask8>;
  // Between the minimum and the product.
  Slot<SoftIntersect<uint8_t>> softIntersect8 = SoftIntersect<uint8_t>;
  // Samples have 16 bits and the mask has 8. The block counts its steps in bytes and starts with
  // column steps of 1, so for packed planes the caller sets srcColBytes and dstColBytes to 2 and
  // leaves maskColBytes at 1. With the default steps the loop would read samples that straddle two
  // neighbours.
  Slot<BlendBlock<Normal<Depth16Mask8>>> blendNormal16Mask8 = BlendBlock<Normal<Depth16Mask8>>;
  Slot<BlendBlock<Lighten<Depth16Mask8>>> blendLighten16Mask8 = BlendBlock<Lighten<Depth16Mask8>>;
  Slot<BlendBlock<Darken<Depth16Mask8>>> blendDarken16Mask8 = BlendBlock<Darken<Depth16Mask8>>;
  Slot<BlendBlock<Difference<Depth16Mask8>>> blendDifference16Mask8 =
      BlendBlock<Difference<Depth16Mask8>>;

  Slot<BlendBlock<Multiply<Depth16Mask8>>> blendMultiply16Mask8 =
      BlendBlock<Multiply<Depth16Mask8>>;
  Slot<BlendBlock<Screen<Depth16Mask8>>> blendScreen16Mask8 = BlendBlock<Screen<Depth16Mask8>>;
  Slot<BlendBlock<HardLight<Depth16Mask8>>> blendHardLight16Mask8 =
      BlendBlock<HardLight<Depth16Mask8>>;
  // Uses the BlendBlock form, whereas blendOverlay16 uses BlendUnlessNeutral with the same mode. A
  // change to one of the two forms therefore reaches only one of the two overlay depths.
  Slot<BlendBlock<Overlay<Depth16Mask8>>> blendOverlay16Mask8 = BlendBlock<Overlay<Depth16Mask8>>;
  // Src where the weight is at least half.
  Slot<BlendThreshold16Mask8> blendThreshold16Mask8 = BlendThreshold16Mask8;
  // Needs both conversion tables in the block, which start out null. toLinear has 256 entries and
  // fromLinear 4097, as linear values run to 32768 and each eighth one has an entry: linear 8 is
  // entry 1 and linear 32768 is entry 4096, the last. A table of 4096 entries would be one short
  // for full white.
  Slot<BlendNormalLinear8> blendNormalLinear8 = BlendNormalLinear8;
  Slot<BlendNormalLinear16Mask8> blendNormalLinear16Mask8 = BlendNormalLinear16Mask8;
  Slot<MergeTransparency<uint8_t>> mergeTransparency8 = MergeTransparency<uint8_t>;
  Slot<BlendUnlessNeutral<LinearDodge<Depth8>>> blendLinearDodge8 =
      BlendUnlessNeutral<LinearDodge<Depth8>>;
  Slot<BlendUnlessNeutral<LinearBurn<Depth8>>> blendLinearBurn8 =
      BlendUnlessNeutral<LinearBurn<Depth8>>;

  Slot<BlendUnlessNeutral<LinearLight<Depth8>>> blendLinearLight8 =
      BlendUnlessNeutral<LinearLight<Depth8>>;
  // Adds src - 128; for Lab a and b.
  Slot<BlendUnlessNeutral<OffsetAdd<Depth8>>> blendOffsetAdd8 =
      BlendUnlessNeutral<OffsetAdd<Depth8>>;
  Slot<BlendUnlessNeutral<LinearDodge<Depth16Mask8>>> blendLinearDodge16Mask8 =
      BlendUnlessNeutral<LinearDodge<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<LinearBurn<Depth16Mask8>>> blendLinearBurn16Mask8 =
      BlendUnlessNeutral<LinearBurn<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<LinearLight<Depth16Mask8>>> blendLinearLight16Mask8 =
      BlendUnlessNeutral<LinearLight<Depth16Mask8>>;
  // The neutral source of this mode is the middle of the range, not 0. At 8 bits, source 128 adds
  // nothing, 138 adds 10 and 118 takes 10 away.
  Slot<BlendUnlessNeutral<OffsetAdd<Depth16Mask8>>> blendOffsetAdd16Mask8 =
      BlendUnlessNeutral<OffsetAdd<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<VividLight<Depth8>>> blendVividLight8 =
      BlendUnlessNeutral<VividLight<Depth8>>;
  Slot<BlendUnlessNeutral<PinLight<Depth8>>> blendPinLight8 = BlendUnlessNeutral<PinLight<Depth8>>;
  Slot<BlendUnlessNeutral<PinLight<Depth16Mask8>>> blendPinLight16Mask8 =
      BlendUnlessNeutral<PinLight<Depth16Mask8>>;
  // 4 dst - 3 (full - src).
  Slot<SteepSumClamp<uint8_t>> steepSumClamp8 = SteepSumClamp<uint8_t>;

  // The generic loops accept samples at arbitrary steps, which the direct loops do not. They take
  // the same block as the Plane8 drivers, so they can also be called without the drivers'
  // shortcuts.
  Slot<BlendBlock<Normal<Depth8>>> blendNormalGeneric8 = BlendBlock<Normal<Depth8>>;
  Slot<BlendBlock<Multiply<Depth8>>> blendMultiplyGeneric8 = BlendBlock<Multiply<Depth8>>;
  Slot<BlendBlock<Screen<Depth8>>> blendScreenGeneric8 = BlendBlock<Screen<Depth8>>;
  Slot<BlendBlock<Overlay<Depth8>>> blendOverlayGeneric8 = BlendBlock<Overlay<Depth8>>;
  Slot<BlendBlock<HardLight<Depth8>>> blendHardLightGeneric8 = BlendBlock<HardLight<Depth8>>;
  Slot<BlendBlock<SoftLight<Depth8>>> blendSoftLightGeneric8 = BlendBlock<SoftLight<Depth8>>;
  Slot<BlendBlock<Difference<Depth8>>> blendDifferenceGeneric8 = BlendBlock<Difference<Depth8>>;
  Slot<BlendBlock<Darken<Depth8>>> blendDarkenGeneric8 = BlendBlock<Darken<Depth8>>;
  Slot<BlendBlock<Lighten<Depth8>>> blendLightenGeneric8 = BlendBlock<Lighten<Depth8>>;
  // Shares ThresholdNormal<Depth8> with copyWhereMaskHigh8 and fillWhereMaskHigh8, so moving the
  // threshold would also change those two copies.
  Slot<BlendBlock<ThresholdNormal<Depth8>>> blendDissolveGeneric8 =
      BlendBlock<ThresholdNormal<Depth8>>;

  // Only four tone operations have generic slots, the same four that have a ToneMasked loop.
  Slot<ToneBlock<DodgeHighlights<Depth8>>> toneDodgeHighlightsGeneric8 =
      ToneBlock<DodgeHighlights<Depth8>>;
  Slot<ToneBlock<DodgeMidtones<Depth8>>> toneDodgeMidtonesGeneric8 =
      ToneBlock<DodgeMidtones<Depth8>>;
  Slot<ToneBlock<BurnMidtones<Depth8>>> toneBurnMidtonesGeneric8 = ToneBlock<BurnMidtones<Depth8>>;
  Slot<ToneBlock<BurnShadows<Depth8>>> toneBurnShadowsGeneric8 = ToneBlock<BurnShadows<Depth8>>;
  Slot<ToneBlock<Desaturate<Depth8>>> blendDesaturateGeneric8 = ToneBlock<Desaturate<Depth8>>;
  // Hard mix uses BlendBlock at all of its depths, while its neighbours color dodge, color burn
  // and vivid light use BlendUnlessNeutral.
  Slot<BlendBlock<HardMix<Depth8>>> blendHardMix8 = BlendBlock<HardMix<Depth8>>;
  Slot<BlendUnlessNeutral<ColorDodge<Depth16Mask8>>> blendColorDodge16Mask8 =
      BlendUnlessNeutral<ColorDodge<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<ColorBurn<Depth16Mask8>>> blendColorBurn16Mask8 =
      BlendUnlessNeutral<ColorBurn<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<Exclusion<Depth16Mask8>>> blendExclusion16Mask8 =
      BlendUnlessNeutral<Exclusion<Depth16Mask8>>;
  Slot<BlendUnlessNeutral<VividLight<Depth16Mask8>>> blendVividLight16Mask8 =
      BlendUnlessNeutral<VividLight<Depth16Mask8>>;

  Slot<BlendBlock<HardMix<Depth16Mask8>>> blendHardMix16Mask8 = BlendBlock<HardMix<Depth16Mask8>>;
  Slot<BlendBlock<SoftLight<Depth16Mask8>>> blendSoftLight16Mask8 =
      BlendBlock<SoftLight<Depth16Mask8>>;
  Slot<SetAddSubtractParams> setAddSubtractParams = SetAddSubtractParams;
  Slot<BlendAddSubtract16Mask8> blendAddSubtract16Mask8 = BlendAddSubtract16Mask8;
  // The seven loops from here to blendHardLight16 are named functions, whereas their Mask8
  // counterparts are plain BlendBlock instances. The mask now has 16 bits too, so a packed mask
  // needs a maskColBytes of 2. The block's opacity stays an 8-bit value at every depth.
  Slot<BlendNormal16> blendNormal16 = BlendNormal16;
  Slot<BlendLighten16> blendLighten16 = BlendLighten16;
  Slot<BlendDarken16> blendDarken16 = BlendDarken16;
  Slot<BlendDifference16> blendDifference16 = BlendDifference16;
  Slot<BlendMultiply16> blendMultiply16 = BlendMultiply16;
  Slot<BlendScreen16> blendScreen16 = BlendScreen16;

  Slot<BlendHardLight16> blendHardLight16 = BlendHardLight16;
  Slot<BlendUnlessNeutral<Overlay<Depth16>>> blendOverlay16 = BlendUnlessNeutral<Overlay<Depth16>>;
  // Src where the weight is at least half.
  Slot<BlendThreshold16> blendThreshold16 = BlendThreshold16;
  // Takes the same two tables as the other linear loops. Several neighbouring linear values fall
  // between two entries of fromLinear, because it holds only each eighth value.
  Slot<BlendNormalLinear16> blendNormalLinear16 = BlendNormalLinear16;
  Slot<BlendUnlessNeutral<LinearDodge<Depth16>>> blendLinearDodge16 =
      BlendUnlessNeutral<LinearDodge<Depth16>>;
  Slot<BlendUnlessNeutral<LinearBurn<Depth16>>> blendLinearBurn16 =
      BlendUnlessNeutral<LinearBurn<Depth16>>;
  Slot<BlendUnlessNeutral<LinearLight<Depth16>>> blendLinearLight16 =
      BlendUnlessNeutral<LinearLight<Depth16>>;
  Slot<BlendUnlessNeutral<OffsetAdd<Depth16>>> blendOffsetAdd16 =
      BlendUnlessNeutral<OffsetAdd<Depth16>>;
  Slot<BlendUnlessNeutral<PinLight<Depth16>>> blendPinLight16 =
      BlendUnlessNeutral<PinLight<Depth16>>;
  Slot<BlendUnlessNeutral<ColorDodge<Depth16>>> blendColorDodge16 =
      BlendUnlessNeutral<ColorDodge<Depth16>>;

  Slot<BlendUnlessNeutral<ColorBurn<Depth16>>> blendColorBurn16 =
      BlendUnlessNeutral<ColorBurn<Depth16>>;
  Slot<BlendUnlessNeutral<Exclusion<Depth16>>> blendExclusion16 =
      BlendUnlessNeutral<Exclusion<Depth16>>;
  Slot<BlendUnlessNeutral<VividLight<Depth16>>> blendVividLight16 =
      BlendUnlessNeutral<VividLight<Depth16>>;
  Slot<BlendBlock<HardMix<Depth16>>> blendHardMix16 = BlendBlock<HardMix<Depth16>>;
  Slot<BlendBlock<SoftLight<Depth16>>> blendSoftLight16 = BlendBlock<SoftLight<Depth16>>;
  Slot<BlendAddSubtract16> blendAddSubtract16 = BlendAddSubtract16;
  Slot<ToneBlock<DodgeHighlights<Depth16>>> toneDodgeHighlights16 =
      ToneBlock<DodgeHighlights<Depth16>>;
  Slot<ToneBlock<DodgeMidtones<Depth16>>> toneDodgeMidtones16 = ToneBlock<DodgeMidtones<Depth16>>;
  // This loop and the next are functions of their own, matching the 8-bit side, where dodging
  // shadows and burning highlights also have no ToneBlock instance.
  Slot<ToneDodgeShadows16> toneDodgeShadows16 = ToneDodgeShadows16;
  Slot<ToneBurnHighlights16> toneBurnHighlights16 = ToneBurnHighlights16;

  Slot<ToneBlock<BurnMidtones<Depth16>>> toneBurnMidtones16 = ToneBlock<BurnMidtones<Depth16>>;
  Slot<ToneBlock<BurnShadows<Depth16>>> toneBurnShadows16 = ToneBlock<BurnShadows<Depth16>>;
  // Union; the mask becomes its own share of that.
  Slot<UniteCoverage<uint16_t>> uniteCoverage16 = UniteCoverage<uint16_t>;
  // The mask then marks the emptied pixels.
  Slot<ClearCoverage<uint16_t>> clearCoverage16 = ClearCoverage<uint16_t>;
  Slot<ScaleByConstant<uint16_t>> scaleByConstant16 = ScaleByConstant<uint16_t>;
  Slot<BlendPlanes<Multiply<Depth16>>> multiplyPlanes16 = BlendPlanes<Multiply<Depth16>>;
  Slot<MultiplyMasks<uint16_t>> multiplyMasks16 = MultiplyMasks<uint16_t>;
  // The minimum stands here at position 197, but its partner maxPlanes16 only at 246.
  Slot<BlendPlanes<Darken<Depth16>>> minPlanes16 = BlendPlanes<Darken<Depth16>>;
  // The mask becomes src's share.
  Slot<MergeUnderCoverage<uint16_t>> mergeUnderCoverage16 = MergeUnderCoverage<uint16_t>;
  // Union; the mask becomes the share that it added.
  Slot<MergeCoverage<uint16_t>> mergeCoverage16 = MergeCoverage<uint16_t>;

  // The nine slots from here to blendLuminosityRGB16 repeat the order of their 8-bit counterparts,
  // 187 positions later: 13 becomes 200 and 21 becomes 208. The distance does not hold beyond
  // them.
  Slot<BlendRGBMasked<ColorOp<Depth16>>> blendColorRGBMasked16 = BlendRGBMasked<ColorOp<Depth16>>;
  Slot<BlendRGBColorMasked<ColorOp<Depth16>>> blendColorRGBColorMasked16 =
      BlendRGBColorMasked<ColorOp<Depth16>>;
  Slot<BlendRGB<ColorOp<Depth16>>> blendColorRGB16 = BlendRGB<ColorOp<Depth16>>;
  Slot<BlendRGBMasked<HueOp<Depth16>>> blendHueRGBMasked16 = BlendRGBMasked<HueOp<Depth16>>;
  Slot<BlendRGBColorMasked<HueOp<Depth16>>> blendHueRGBColorMasked16 =
      BlendRGBColorMasked<HueOp<Depth16>>;
  Slot<BlendRGB<HueOp<Depth16>>> blendHueRGB16 = BlendRGB<HueOp<Depth16>>;
  Slot<BlendRGBMasked<LuminosityOp<Depth16>>> blendLuminosityRGBMasked16 =
      BlendRGBMasked<LuminosityOp<Depth16>>;
  Slot<BlendRGBColorMasked<LuminosityOp<Depth16>>> blendLuminosityRGBColorMasked16 =
      BlendRGBColorMasked<LuminosityOp<Depth16>>;
  Slot<BlendRGB<LuminosityOp<Depth16>>> blendLuminosityRGB16 = BlendRGB<LuminosityOp<Depth16>>;
  Slot<BlendRGBMasked<SaturationOp<Depth16>>> blendSaturationRGBMasked16 =
      BlendRGBMasked<SaturationOp<Depth16>>;

  Slot<BlendLabMasked<LabSaturationOp<Depth16>>> mixSaturationLab16 =
      BlendLabMasked<LabSaturationOp<Depth16>>;
  Slot<BlendLabMasked<LabHueOp<Depth16>>> blendHueLabMasked16 = BlendLabMasked<LabHueOp<Depth16>>;
  Slot<BlendLabColorMasked<LabHueOp<Depth16>>> blendHueLabColorMasked16 =
      BlendLabColorMasked<LabHueOp<Depth16>>;
  Slot<BlendLab<LabHueOp<Depth16>>> blendHueLab16 = BlendLab<LabHueOp<Depth16>>;
  Slot<ToneRGB<SaturateOp<Depth16>>> saturateRGB16 = ToneRGB<SaturateOp<Depth16>>;
  Slot<ToneRGB<DesaturateOp<Depth16>>> desaturateRGB16 = ToneRGB<DesaturateOp<Depth16>>;
  Slot<ToneLab<LabSaturateOp<Depth16>>> saturateLab16 = ToneLab<LabSaturateOp<Depth16>>;
  // The order of mattes is black, gray, white, here and in the 16-bit premultiply slots. The 8-bit
  // slots have white and gray the other way round, so adding a fixed distance to an 8-bit position
  // would pick the wrong matte.
  Slot<Unpremultiply<BlackMatte<uint16_t>>> unpremultiplyBlack16 =
      Unpremultiply<BlackMatte<uint16_t>>;
  Slot<Unpremultiply<GrayMatte<uint16_t>>> unpremultiplyGray16 = Unpremultiply<GrayMatte<uint16_t>>;
  Slot<Unpremultiply<WhiteMatte<uint16_t>>> unpremultiplyWhite16 =
      Unpremultiply<WhiteMatte<uint16_t>>;

  Slot<Premultiply<BlackMatte<uint16_t>>> premultiplyBlack16 = Premultiply<BlackMatte<uint16_t>>;
  Slot<Premultiply<GrayMatte<uint16_t>>> premultiplyGray16 = Premultiply<GrayMatte<uint16_t>>;
  Slot<Premultiply<WhiteMatte<uint16_t>>> premultiplyWhite16 = Premultiply<WhiteMatte<uint16_t>>;
  Slot<FillWhereZero<uint16_t>> fillWhereZero16 = FillWhereZero<uint16_t>;
  // Between the minimum and the product.
  Slot<SoftIntersect<uint16_t>> softIntersect16 = SoftIntersect<uint16_t>;
  Slot<MergeTransparency<uint16_t>> mergeTransparency16 = MergeTransparency<uint16_t>;
  // The same template gives the 16-bit and the float threshold; the float one stands at position
  // 281.
  Slot<Threshold<uint8_t>> threshold8 = Threshold<uint8_t>;
  Slot<Threshold<uint16_t>> threshold16 = Threshold<uint16_t>;
  Slot<BlendIf<RangeWeights>> blendIfRange16 = BlendIf<RangeWeights>;
  Slot<BlendIfGray<RangeWeights>> blendIfGrayRange16 = BlendIfGray<RangeWeights>;

  Slot<BlendIfGrayK<RangeWeights>> blendIfGrayKRange16 = BlendIfGrayK<RangeWeights>;
  Slot<BlendIfUnder<RangeWeights>> blendIfRangeUnder16 = BlendIfUnder<RangeWeights>;
  Slot<BlendIfGrayUnder<RangeWeights>> blendIfGrayRangeUnder16 = BlendIfGrayUnder<RangeWeights>;
  Slot<BlendIfGrayKUnder<RangeWeights>> blendIfGrayKRangeUnder16 = BlendIfGrayKUnder<RangeWeights>;
  // 4 dst - 3 (full - src).
  Slot<SteepSumClamp<uint16_t>> steepSumClamp16 = SteepSumClamp<uint16_t>;
  Slot<DissolveMask<uint16_t>> dissolveMask16 = DissolveMask<uint16_t>;
  // Masked direct loops with a source plane exist at 16 bits for normal, multiply and screen only.
  // Other separable modes reach 16-bit samples through their block loops.
  Slot<BlendMasked<Normal<Depth16>>> blendNormalMasked16 = BlendMasked<Normal<Depth16>>;
  Slot<BlendRGBColorMasked<SaturationOp<Depth8>>> blendSaturationRGBColorMasked8 =
      BlendRGBColorMasked<SaturationOp<Depth8>>;
  Slot<BlendRGBColorMasked<SaturationOp<Depth16>>> blendSaturationRGBColorMasked16 =
      BlendRGBColorMasked<SaturationOp<Depth16>>;
  // Has no 8-bit slot in the table.
  Slot<Posterize16> posterize16 = Posterize16;

  Slot<BlendColorMasked<Normal<Depth16>>> blendNormalColorMasked16 =
      BlendColorMasked<Normal<Depth16>>;
  Slot<BlendLabColorMasked<LabSaturationOp<Depth8>>> mixSaturationColorLab8 =
      BlendLabColorMasked<LabSaturationOp<Depth8>>;
  Slot<BlendLabColorMasked<LabSaturationOp<Depth16>>> mixSaturationColorLab16 =
      BlendLabColorMasked<LabSaturationOp<Depth16>>;
  Slot<Idling<ToneMasked<Desaturate<Depth16>>>::Loop> desaturatePlaneMask16 =
      Idling<ToneMasked<Desaturate<Depth16>>>::Loop;
  // A block loop, unlike desaturatePlaneMask16, which applies the same operation through
  // ToneMasked and idles first.
  Slot<ToneBlock<Desaturate<Depth16>>> blendDesaturate16 = ToneBlock<Desaturate<Depth16>>;
  Slot<BlendSaturate16> blendSaturate16 = BlendSaturate16;
  Slot<BlendPlanes<Lighten<Depth16>>> maxPlanes16 = BlendPlanes<Lighten<Depth16>>;
  Slot<MatteWhiteXRGB<uint8_t>> matteWhiteXRGB8 = MatteWhiteXRGB<uint8_t>;
  Slot<MatteWhiteXLab<uint8_t>> matteWhiteXLab8 = MatteWhiteXLab<uint8_t>;
  // Four samples a pixel.
  Slot<MatteWhiteRow<4, uint8_t>> matteWhiteQuad8 = MatteWhiteRow<4, uint8_t>;

  // The template's number is the count of samples in a pixel: 1 for a single plane, 4 for the quad
  // loop above.
  Slot<MatteWhiteRow<1, uint8_t>> matteWhitePlane8 = MatteWhiteRow<1, uint8_t>;
  Slot<ScaleByPlaneStrided<Depth8>> scaleMaskByPlaneStrided8 = ScaleByPlaneStrided<Depth8>;
  // A third order of mattes: white, black, gray. The interleaved matte loops exist for 8-bit
  // samples only.
  Slot<MatteInterleaved<WhiteMatte<uint8_t>>> matteWhiteInterleaved8 =
      MatteInterleaved<WhiteMatte<uint8_t>>;
  Slot<MatteInterleaved<BlackMatte<uint8_t>>> matteBlackInterleaved8 =
      MatteInterleaved<BlackMatte<uint8_t>>;
  Slot<MatteInterleaved<GrayMatte<uint8_t>>> matteGrayInterleaved8 =
      MatteInterleaved<GrayMatte<uint8_t>>;
  Slot<ScaleChannels16> scaleChannels16 = ScaleChannels16;
  // Counterpart of blendNormalMaskedOpacity8, again the only mode of this form.
  Slot<BlendMaskedWithOpacity<Normal<Depth16>>> blendNormalMaskedOpacity16 =
      BlendMaskedWithOpacity<Normal<Depth16>>;
  Slot<BlendWithOpacity<Multiply<Depth16>>> blendMultiplyOpacity16 =
      BlendWithOpacity<Multiply<Depth16>>;
  Slot<BlendWithOpacity<Screen<Depth16>>> blendScreenOpacity16 = BlendWithOpacity<Screen<Depth16>>;
  Slot<BlendPlanes<Screen<Depth16>>> screenPlanes16 = BlendPlanes<Screen<Depth16>>;

  Slot<BlendMasked<Multiply<Depth16>>> blendMultiplyMasked16 = BlendMasked<Multiply<Depth16>>;
  Slot<BlendMasked<Screen<Depth16>>> blendScreenMasked16 = BlendMasked<Screen<Depth16>>;
  // Dst - src.
  Slot<SubtractPlanesScaled<uint16_t>> subtractPlanesScaled16 = SubtractPlanesScaled<uint16_t>;
  Slot<MatteWhiteXRGB<uint16_t>> matteWhiteXRGB16 = MatteWhiteXRGB<uint16_t>;
  Slot<MatteWhiteXLab<uint16_t>> matteWhiteXLab16 = MatteWhiteXLab<uint16_t>;
  // Four samples a pixel.
  Slot<MatteWhiteRow<4, uint16_t>> matteWhiteQuad16 = MatteWhiteRow<4, uint16_t>;
  Slot<MatteWhiteRow<1, uint16_t>> matteWhitePlane16 = MatteWhiteRow<1, uint16_t>;
  // Pairs 16-bit samples with 8-bit ones, as Depth16Mask8 says. There is no slot that does this
  // with 16 bits on both sides.
  Slot<ScaleByPlaneStrided<Depth16Mask8>> scaleMask16ByPlaneStrided8 =
      ScaleByPlaneStrided<Depth16Mask8>;
  // Float mattes come in the XRGB and the single plane form; the Lab and quad forms exist only for
  // integer samples.
  Slot<MatteWhiteXRGB<float>> matteWhiteXRGBFloat = MatteWhiteXRGB<float>;
  Slot<MatteWhiteRow<1, float>> matteWhitePlaneFloat = MatteWhiteRow<1, float>;

  // Mixes depths: the plane is float, the mask has 8 bits. Use multiplyMasksFloat where both sides
  // are float.
  Slot<MultiplyPlaneFloatByMask8> multiplyPlaneFloatByMask8 = MultiplyPlaneFloatByMask8;
  Slot<Premultiply<BlackMatte<float>>> premultiplyBlackFloat = Premultiply<BlackMatte<float>>;
  // The mask keeps dst.
  Slot<MaskedLerpFloat> maskedLerpFloat = MaskedLerpFloat;
  Slot<BlendNormalFloat> blendNormalFloat = BlendNormalFloat;
  Slot<ScaleByConstant<float>> scaleByConstantFloat = ScaleByConstant<float>;
  // Float blocks carry the constant colour as a float. A packed float plane needs column steps of
  // 4, and the block starts with 1.
  Slot<BlendBlock<Multiply<DepthFloat>>> blendMultiplyFloat = BlendBlock<Multiply<DepthFloat>>;
  // Difference uses BlendUnlessNeutral here, whereas at 8 bits and at 16 bits with an 8-bit mask
  // it uses BlendBlock.
  Slot<BlendUnlessNeutral<Difference<DepthFloat>>> blendDifferenceFloat =
      BlendUnlessNeutral<Difference<DepthFloat>>;
  Slot<BlendBlock<Lighten<DepthFloat>>> blendLightenFloat = BlendBlock<Lighten<DepthFloat>>;
  Slot<BlendBlock<Darken<DepthFloat>>> blendDarkenFloat = BlendBlock<Darken<DepthFloat>>;
  Slot<BlendUnlessNeutral<LinearDodge<DepthFloat>>> blendLinearDodgeFloat =
      BlendUnlessNeutral<LinearDodge<DepthFloat>>;

  Slot<MultiplyMasks<float>> multiplyMasksFloat = MultiplyMasks<float>;
  Slot<Threshold<float>> thresholdFloat = Threshold<float>;
  // The last field, at position 282. Put a new loop after it, because a field inserted higher up
  // would shift every later position for readers that go by number.
  Slot<TransformThreeFloat> transformThreeFloat = TransformThreeFloat;
};
// Each entry gives a field's place, counted from 0 in the order of the struct. The depth of a loop
// cannot be told from its position: 8-bit loops also stand at 226, 237, 241 and 247 to 254, among
// the 16-bit ones.
GVF_SLOT(BlendLoopTable, blendLoopTableVersion, 0);
GVF_SLOT(BlendLoopTable, scaleByConstant8, 1);
GVF_SLOT(BlendLoopTable, blendNormalMasked8, 2);
GVF_SLOT(BlendLoopTable, blendNormalColorMasked8, 3);
GVF_SLOT(BlendLoopTable, blendNormalColorMasked8x3, 4);
GVF_SLOT(BlendLoopTable, blendNormalColorMasked8x4, 5);
GVF_SLOT(BlendLoopTable, copyBitsMasked, 6);
GVF_SLOT(BlendLoopTable, blendDarkenMasked8, 7);
GVF_SLOT(BlendLoopTable, blendDarkenColorMasked8, 8);
GVF_SLOT(BlendLoopTable, darkenBitsMasked, 9);
GVF_SLOT(BlendLoopTable, blendLightenMasked8, 10);
GVF_SLOT(BlendLoopTable, blendLightenColorMasked8, 11);
GVF_SLOT(BlendLoopTable, lightenBitsMasked, 12);
GVF_SLOT(BlendLoopTable, blendColorRGBMasked8, 13);
GVF_SLOT(BlendLoopTable, blendColorRGBColorMasked8, 14);
GVF_SLOT(BlendLoopTable, blendColorRGB8, 15);
GVF_SLOT(BlendLoopTable, blendHueRGBMasked8, 16);
GVF_SLOT(BlendLoopTable, blendHueRGBColorMasked8, 17);
GVF_SLOT(BlendLoopTable, blendHueRGB8, 18);
GVF_SLOT(BlendLoopTable, blendLuminosityRGBMasked8, 19);
GVF_SLOT(BlendLoopTable, blendLuminosityRGBColorMasked8, 20);
GVF_SLOT(BlendLoopTable, blendLuminosityRGB8, 21);
GVF_SLOT(BlendLoopTable, blendMultiplyMasked8, 22);
GVF_SLOT(BlendLoopTable, blendMultiplyColorMasked8, 23);
GVF_SLOT(BlendLoopTable, multiplyPlanes8, 24);
GVF_SLOT(BlendLoopTable, blendScreenMasked8, 25);
GVF_SLOT(BlendLoopTable, blendScreenColorMasked8, 26);
GVF_SLOT(BlendLoopTable, screenPlanes8, 27);
GVF_SLOT(BlendLoopTable, maxPlanes8, 28);
GVF_SLOT(BlendLoopTable, minPlanes8, 29);
GVF_SLOT(BlendLoopTable, copyWhereMaskHigh8, 30);
GVF_SLOT(BlendLoopTable, fillWhereMaskHigh8, 31);
GVF_SLOT(BlendLoopTable, dissolveMask8, 32);
GVF_SLOT(BlendLoopTable, blendDodgeHMasked8, 33);
GVF_SLOT(BlendLoopTable, blendBurnSMasked8, 34);
GVF_SLOT(BlendLoopTable, blendDodgeMMasked8, 35);
GVF_SLOT(BlendLoopTable, blendBurnMMasked8, 36);
GVF_SLOT(BlendLoopTable, blendHueLabMasked8, 37);
GVF_SLOT(BlendLoopTable, blendHueLabColorMasked8, 38);
GVF_SLOT(BlendLoopTable, blendHueLab8, 39);
// The argument is the weight that dst keeps. For an opacity of 64 pass 191; passing 64 itself
// would exchange the shares of source and destination.
GVF_SLOT(BlendLoopTable, blendNormalOpacity8, 40);
GVF_SLOT(BlendLoopTable, differencePlanes8, 41);
GVF_SLOT(BlendLoopTable, addPlanesScaled8, 42);
GVF_SLOT(BlendLoopTable, subtractPlanesScaled8, 43);
GVF_SLOT(BlendLoopTable, xorPlanes8, 44);
GVF_SLOT(BlendLoopTable, blendSaturationRGBMasked8, 45);
GVF_SLOT(BlendLoopTable, mixSaturationLab8, 46);
GVF_SLOT(BlendLoopTable, blendOverlayMasked8, 47);
GVF_SLOT(BlendLoopTable, blendOverlayColorMasked8, 48);
GVF_SLOT(BlendLoopTable, overlayPlanes8, 49);
GVF_SLOT(BlendLoopTable, blendHardLightMasked8, 50);
GVF_SLOT(BlendLoopTable, blendHardLightColorMasked8, 51);
GVF_SLOT(BlendLoopTable, hardLightPlanes8, 52);
// Writes the mask as well as the destination, so the mask has to be the caller's own writable
// copy. A later step that needs the original mask has to save it first.
GVF_SLOT(BlendLoopTable, uniteCoverage8, 53);
GVF_SLOT(BlendLoopTable, clearCoverage8, 54);
GVF_SLOT(BlendLoopTable, blendNormalMaskedOpacity8, 55);
GVF_SLOT(BlendLoopTable, blendMultiplyOpacity8, 56);
GVF_SLOT(BlendLoopTable, blendScreenOpacity8, 57);
GVF_SLOT(BlendLoopTable, blendOverlayOpacity8, 58);
GVF_SLOT(BlendLoopTable, blendHardLightOpacity8, 59);
GVF_SLOT(BlendLoopTable, desaturateRGB8, 60);
GVF_SLOT(BlendLoopTable, saturateRGB8, 61);
GVF_SLOT(BlendLoopTable, desaturatePlaneMask8, 62);
GVF_SLOT(BlendLoopTable, saturateLab8, 63);
GVF_SLOT(BlendLoopTable, dividePlanes8, 64);
GVF_SLOT(BlendLoopTable, unpremultiplyBlack8, 65);
GVF_SLOT(BlendLoopTable, unpremultiplyWhite8, 66);
GVF_SLOT(BlendLoopTable, unpremultiplyGray8, 67);
GVF_SLOT(BlendLoopTable, blendSoftLightMasked8, 68);
GVF_SLOT(BlendLoopTable, blendSoftLightColorMasked8, 69);
GVF_SLOT(BlendLoopTable, softLightPlanes8, 70);
GVF_SLOT(BlendLoopTable, blendSoftLightOpacity8, 71);
// Rewrites the mask too, so run it before the loops that should blend with the new share and not
// after them.
GVF_SLOT(BlendLoopTable, mergeUnderCoverage8, 72);
// MaskedLerp runs against the sense of the other masks: 255 leaves dst as it is and 0 takes src in
// full. A mask made for blendNormalMasked8 has to be inverted before it can be used here.
GVF_SLOT(BlendLoopTable, mixTowardSource8, 73);
GVF_SLOT(BlendLoopTable, premultiplyBlack8, 74);
GVF_SLOT(BlendLoopTable, premultiplyWhite8, 75);
GVF_SLOT(BlendLoopTable, premultiplyGray8, 76);
GVF_SLOT(BlendLoopTable, blendNormalPlane8, 77);
GVF_SLOT(BlendLoopTable, blendMultiplyPlane8, 78);
GVF_SLOT(BlendLoopTable, blendScreenPlane8, 79);
GVF_SLOT(BlendLoopTable, blendOverlayPlane8, 80);
GVF_SLOT(BlendLoopTable, blendHardLightPlane8, 81);
GVF_SLOT(BlendLoopTable, blendSoftLightPlane8, 82);
GVF_SLOT(BlendLoopTable, blendDifferencePlane8, 83);
GVF_SLOT(BlendLoopTable, blendDarkenPlane8, 84);
GVF_SLOT(BlendLoopTable, blendLightenPlane8, 85);
GVF_SLOT(BlendLoopTable, blendDissolvePlane8, 86);
GVF_SLOT(BlendLoopTable, toneDodgeHighlightsPlane8, 87);
GVF_SLOT(BlendLoopTable, toneDodgeMidtonesPlane8, 88);
GVF_SLOT(BlendLoopTable, toneDodgeShadowsPlane8, 89);
GVF_SLOT(BlendLoopTable, toneBurnHighlightsPlane8, 90);
GVF_SLOT(BlendLoopTable, toneBurnMidtonesPlane8, 91);
GVF_SLOT(BlendLoopTable, toneBurnShadowsPlane8, 92);
GVF_SLOT(BlendLoopTable, blendSaturatePlane8, 93);
GVF_SLOT(BlendLoopTable, blendDesaturatePlane8, 94);
GVF_SLOT(BlendLoopTable, setOpaqueWhereZero8, 95);
// Leaves a union in dst as uniteCoverage8 does, but a different share in the mask. The two cannot
// stand in for each other when the mask is used afterwards.
GVF_SLOT(BlendLoopTable, mergeCoverage8, 96);
GVF_SLOT(BlendLoopTable, multiplyMasks8, 97);
GVF_SLOT(BlendLoopTable, blendIfCurve8, 98);
GVF_SLOT(BlendLoopTable, blendIfGrayCurve8, 99);
GVF_SLOT(BlendLoopTable, blendIfGrayKCurve8, 100);
GVF_SLOT(BlendLoopTable, blendTable8, 101);
GVF_SLOT(BlendLoopTable, multiplyMaskStrided8, 102);
GVF_SLOT(BlendLoopTable, divideByMask8, 103);
GVF_SLOT(BlendLoopTable, divideByMaskGray8, 104);
GVF_SLOT(BlendLoopTable, divideByMaskWhite8, 105);
GVF_SLOT(BlendLoopTable, fillWhereZero8, 106);
GVF_SLOT(BlendLoopTable, blendIfCurveUnder8, 107);
GVF_SLOT(BlendLoopTable, blendIfGrayCurveUnder8, 108);
GVF_SLOT(BlendLoopTable, blendIfGrayKCurveUnder8, 109);
GVF_SLOT(BlendLoopTable, blendExclusion8, 110);
GVF_SLOT(BlendLoopTable, blendColorDodge8, 111);
GVF_SLOT(BlendLoopTable, blendColorBurn8, 112);
GVF_SLOT(BlendLoopTable, blendAwayFromInverse8, 113);
// The 16-bit form of mixTowardSource8, with the same inverted sense of the mask. Its argument
// Depth16Mask8 gives the mask 8 bits a sample, and unlike the 8-bit slot it is not wrapped in
// Idling.
GVF_SLOT(BlendLoopTable, maskedLerp16, 114);
GVF_SLOT(BlendLoopTable, softIntersect8, 115);
GVF_SLOT(BlendLoopTable, blendNormal16Mask8, 116);
GVF_SLOT(BlendLoopTable, blendLighten16Mask8, 117);
GVF_SLOT(BlendLoopTable, blendDarken16Mask8, 118);
GVF_SLOT(BlendLoopTable, blendDifference16Mask8, 119);
GVF_SLOT(BlendLoopTable, blendMultiply16Mask8, 120);
GVF_SLOT(BlendLoopTable, blendScreen16Mask8, 121);
GVF_SLOT(BlendLoopTable, blendHardLight16Mask8, 122);
GVF_SLOT(BlendLoopTable, blendOverlay16Mask8, 123);
GVF_SLOT(BlendLoopTable, blendThreshold16Mask8, 124);
GVF_SLOT(BlendLoopTable, blendNormalLinear8, 125);
GVF_SLOT(BlendLoopTable, blendNormalLinear16Mask8, 126);
GVF_SLOT(BlendLoopTable, mergeTransparency8, 127);
GVF_SLOT(BlendLoopTable, blendLinearDodge8, 128);
GVF_SLOT(BlendLoopTable, blendLinearBurn8, 129);
GVF_SLOT(BlendLoopTable, blendLinearLight8, 130);
GVF_SLOT(BlendLoopTable, blendOffsetAdd8, 131);
GVF_SLOT(BlendLoopTable, blendLinearDodge16Mask8, 132);
GVF_SLOT(BlendLoopTable, blendLinearBurn16Mask8, 133);
GVF_SLOT(BlendLoopTable, blendLinearLight16Mask8, 134);
GVF_SLOT(BlendLoopTable, blendOffsetAdd16Mask8, 135);
GVF_SLOT(BlendLoopTable, blendVividLight8, 136);
GVF_SLOT(BlendLoopTable, blendPinLight8, 137);
GVF_SLOT(BlendLoopTable, blendPinLight16Mask8, 138);
// With full at 255, dst 200 and src 55 give 800 - 600 = 200. Dst 200 and src 155 give 800 - 300 =
// 500, which is clamped to 255, and dst 100 with src 55 gives 400 - 600, which is clamped to 0.
GVF_SLOT(BlendLoopTable, steepSumClamp8, 139);
GVF_SLOT(BlendLoopTable, blendNormalGeneric8, 140);
GVF_SLOT(BlendLoopTable, blendMultiplyGeneric8, 141);
GVF_SLOT(BlendLoopTable, blendScreenGeneric8, 142);
GVF_SLOT(BlendLoopTable, blendOverlayGeneric8, 143);
GVF_SLOT(BlendLoopTable, blendHardLightGeneric8, 144);
GVF_SLOT(BlendLoopTable, blendSoftLightGeneric8, 145);
GVF_SLOT(BlendLoopTable, blendDifferenceGeneric8, 146);
GVF_SLOT(BlendLoopTable, blendDarkenGeneric8, 147);
GVF_SLOT(BlendLoopTable, blendLightenGeneric8, 148);
GVF_SLOT(BlendLoopTable, blendDissolveGeneric8, 149);
GVF_SLOT(BlendLoopTable, toneDodgeHighlightsGeneric8, 150);
GVF_SLOT(BlendLoopTable, toneDodgeMidtonesGeneric8, 151);
GVF_SLOT(BlendLoopTable, toneBurnMidtonesGeneric8, 152);
GVF_SLOT(BlendLoopTable, toneBurnShadowsGeneric8, 153);
GVF_SLOT(BlendLoopTable, blendDesaturateGeneric8, 154);
GVF_SLOT(BlendLoopTable, blendHardMix8, 155);
GVF_SLOT(BlendLoopTable, blendColorDodge16Mask8, 156);
GVF_SLOT(BlendLoopTable, blendColorBurn16Mask8, 157);
GVF_SLOT(BlendLoopTable, blendExclusion16Mask8, 158);
GVF_SLOT(BlendLoopTable, blendVividLight16Mask8, 159);
GVF_SLOT(BlendLoopTable, blendHardMix16Mask8, 160);
GVF_SLOT(BlendLoopTable, blendSoftLight16Mask8, 161);
GVF_SLOT(BlendLoopTable, setAddSubtractParams, 162);
GVF_SLOT(BlendLoopTable, blendAddSubtract16Mask8, 163);
GVF_SLOT(BlendLoopTable, blendNormal16, 164);
GVF_SLOT(BlendLoopTable, blendLighten16, 165);
GVF_SLOT(BlendLoopTable, blendDarken16, 166);
GVF_SLOT(BlendLoopTable, blendDifference16, 167);
GVF_SLOT(BlendLoopTable, blendMultiply16, 168);
GVF_SLOT(BlendLoopTable, blendScreen16, 169);
GVF_SLOT(BlendLoopTable, blendHardLight16, 170);
GVF_SLOT(BlendLoopTable, blendOverlay16, 171);
GVF_SLOT(BlendLoopTable, blendThreshold16, 172);
GVF_SLOT(BlendLoopTable, blendNormalLinear16, 173);
GVF_SLOT(BlendLoopTable, blendLinearDodge16, 174);
GVF_SLOT(BlendLoopTable, blendLinearBurn16, 175);
GVF_SLOT(BlendLoopTable, blendLinearLight16, 176);
GVF_SLOT(BlendLoopTable, blendOffsetAdd16, 177);
GVF_SLOT(BlendLoopTable, blendPinLight16, 178);
GVF_SLOT(BlendLoopTable, blendColorDodge16, 179);
GVF_SLOT(BlendLoopTable, blendColorBurn16, 180);
GVF_SLOT(BlendLoopTable, blendExclusion16, 181);
GVF_SLOT(BlendLoopTable, blendVividLight16, 182);
GVF_SLOT(BlendLoopTable, blendHardMix16, 183);
GVF_SLOT(BlendLoopTable, blendSoftLight16, 184);
GVF_SLOT(BlendLoopTable, blendAddSubtract16, 185);
GVF_SLOT(BlendLoopTable, toneDodgeHighlights16, 186);
GVF_SLOT(BlendLoopTable, toneDodgeMidtones16, 187);
GVF_SLOT(BlendLoopTable, toneDodgeShadows16, 188);
GVF_SLOT(BlendLoopTable, toneBurnHighlights16, 189);
GVF_SLOT(BlendLoopTable, toneBurnMidtones16, 190);
GVF_SLOT(BlendLoopTable, toneBurnShadows16, 191);
GVF_SLOT(BlendLoopTable, uniteCoverage16, 192);
GVF_SLOT(BlendLoopTable, clearCoverage16, 193);
GVF_SLOT(BlendLoopTable, scaleByConstant16, 194);
GVF_SLOT(BlendLoopTable, multiplyPlanes16, 195);
GVF_SLOT(BlendLoopTable, multiplyMasks16, 196);
GVF_SLOT(BlendLoopTable, minPlanes16, 197);
GVF_SLOT(BlendLoopTable, mergeUnderCoverage16, 198);
GVF_SLOT(BlendLoopTable, mergeCoverage16, 199);
GVF_SLOT(BlendLoopTable, blendColorRGBMasked16, 200);
GVF_SLOT(BlendLoopTable, blendColorRGBColorMasked16, 201);
GVF_SLOT(BlendLoopTable, blendColorRGB16, 202);
GVF_SLOT(BlendLoopTable, blendHueRGBMasked16, 203);
GVF_SLOT(BlendLoopTable, blendHueRGBColorMasked16, 204);
GVF_SLOT(BlendLoopTable, blendHueRGB16, 205);
GVF_SLOT(BlendLoopTable, blendLuminosityRGBMasked16, 206);
GVF_SLOT(BlendLoopTable, blendLuminosityRGBColorMasked16, 207);
GVF_SLOT(BlendLoopTable, blendLuminosityRGB16, 208);
GVF_SLOT(BlendLoopTable, blendSaturationRGBMasked16, 209);
GVF_SLOT(BlendLoopTable, mixSaturationLab16, 210);
GVF_SLOT(BlendLoopTable, blendHueLabMasked16, 211);
GVF_SLOT(BlendLoopTable, blendHueLabColorMasked16, 212);
GVF_SLOT(BlendLoopTable, blendHueLab16, 213);
GVF_SLOT(BlendLoopTable, saturateRGB16, 214);
GVF_SLOT(BlendLoopTable, desaturateRGB16, 215);
GVF_SLOT(BlendLoopTable, saturateLab16, 216);
GVF_SLOT(BlendLoopTable, unpremultiplyBlack16, 217);
GVF_SLOT(BlendLoopTable, unpremultiplyGray16, 218);
GVF_SLOT(BlendLoopTable, unpremultiplyWhite16, 219);
GVF_SLOT(BlendLoopTable, premultiplyBlack16, 220);
GVF_SLOT(BlendLoopTable, premultiplyGray16, 221);
GVF_SLOT(BlendLoopTable, premultiplyWhite16, 222);
GVF_SLOT(BlendLoopTable, fillWhereZero16, 223);
GVF_SLOT(BlendLoopTable, softIntersect16, 224);
GVF_SLOT(BlendLoopTable, mergeTransparency16, 225);
GVF_SLOT(BlendLoopTable, threshold8, 226);
GVF_SLOT(BlendLoopTable, threshold16, 227);
GVF_SLOT(BlendLoopTable, blendIfRange16, 228);
GVF_SLOT(BlendLoopTable, blendIfGrayRange16, 229);
GVF_SLOT(BlendLoopTable, blendIfGrayKRange16, 230);
GVF_SLOT(BlendLoopTable, blendIfRangeUnder16, 231);
GVF_SLOT(BlendLoopTable, blendIfGrayRangeUnder16, 232);
GVF_SLOT(BlendLoopTable, blendIfGrayKRangeUnder16, 233);
GVF_SLOT(BlendLoopTable, steepSumClamp16, 234);
GVF_SLOT(BlendLoopTable, dissolveMask16, 235);
GVF_SLOT(BlendLoopTable, blendNormalMasked16, 236);
GVF_SLOT(BlendLoopTable, blendSaturationRGBColorMasked8, 237);
GVF_SLOT(BlendLoopTable, blendSaturationRGBColorMasked16, 238);
GVF_SLOT(BlendLoopTable, posterize16, 239);
GVF_SLOT(BlendLoopTable, blendNormalColorMasked16, 240);
GVF_SLOT(BlendLoopTable, mixSaturationColorLab8, 241);
GVF_SLOT(BlendLoopTable, mixSaturationColorLab16, 242);
GVF_SLOT(BlendLoopTable, desaturatePlaneMask16, 243);
GVF_SLOT(BlendLoopTable, blendDesaturate16, 244);
GVF_SLOT(BlendLoopTable, blendSaturate16, 245);
GVF_SLOT(BlendLoopTable, maxPlanes16, 246);
GVF_SLOT(BlendLoopTable, matteWhiteXRGB8, 247);
GVF_SLOT(BlendLoopTable, matteWhiteXLab8, 248);
GVF_SLOT(BlendLoopTable, matteWhiteQuad8, 249);
GVF_SLOT(BlendLoopTable, matteWhitePlane8, 250);
GVF_SLOT(BlendLoopTable, scaleMaskByPlaneStrided8, 251);
GVF_SLOT(BlendLoopTable, matteWhiteInterleaved8, 252);
GVF_SLOT(BlendLoopTable, matteBlackInterleaved8, 253);
GVF_SLOT(BlendLoopTable, matteGrayInterleaved8, 254);
GVF_SLOT(BlendLoopTable, scaleChannels16, 255);
GVF_SLOT(BlendLoopTable, blendNormalMaskedOpacity16, 256);
GVF_SLOT(BlendLoopTable, blendMultiplyOpacity16, 257);
GVF_SLOT(BlendLoopTable, blendScreenOpacity16, 258);
GVF_SLOT(BlendLoopTable, screenPlanes16, 259);
GVF_SLOT(BlendLoopTable, blendMultiplyMasked16, 260);
GVF_SLOT(BlendLoopTable, blendScreenMasked16, 261);
GVF_SLOT(BlendLoopTable, subtractPlanesScaled16, 262);
GVF_SLOT(BlendLoopTable, matteWhiteXRGB16, 263);
GVF_SLOT(BlendLoopTable, matteWhiteXLab16, 264);
GVF_SLOT(BlendLoopTable, matteWhiteQuad16, 265);
GVF_SLOT(BlendLoopTable, matteWhitePlane16, 266);
GVF_SLOT(BlendLoopTable, scaleMask16ByPlaneStrided8, 267);
GVF_SLOT(BlendLoopTable, matteWhiteXRGBFloat, 268);
GVF_SLOT(BlendLoopTable, matteWhitePlaneFloat, 269);
GVF_SLOT(BlendLoopTable, multiplyPlaneFloatByMask8, 270);
GVF_SLOT(BlendLoopTable, premultiplyBlackFloat, 271);
// Float counterpart of mixTowardSource8 and maskedLerp16, with the same sense: a full mask keeps
// dst.
GVF_SLOT(BlendLoopTable, maskedLerpFloat, 272);
GVF_SLOT(BlendLoopTable, blendNormalFloat, 273);
GVF_SLOT(BlendLoopTable, scaleByConstantFloat, 274);
GVF_SLOT(BlendLoopTable, blendMultiplyFloat, 275);
GVF_SLOT(BlendLoopTable, blendDifferenceFloat, 276);
GVF_SLOT(BlendLoopTable, blendLightenFloat, 277);
GVF_SLOT(BlendLoopTable, blendDarkenFloat, 278);
GVF_SLOT(BlendLoopTable, blendLinearDodgeFloat, 279);
GVF_SLOT(BlendLoopTable, multiplyMasksFloat, 280);
GVF_SLOT(BlendLoopTable, thresholdFloat, 281);
GVF_SLOT(BlendLoopTable, transformThreeFloat, 282);
// One more than the last position, 282. A field added at the end gets position 283 and raises this
// count to 284.
GVF_SLOT_COUNT(BlendLoopTable, 283);

}  // namespace gvf::blend

namespace gvf {

using blend::BlendLoopTable;

// The definition is constinit, so the table is complete before any dynamic initialization runs,
// and constructors of static objects may already call through it. It is also const, so no entry is
// exchanged at run time. The definition spells the type gvf::BlendLoopTable and therefore depends
// on the using-declaration above.
extern const BlendLoopTable kBlendLoops;

}  // namespace gvf
