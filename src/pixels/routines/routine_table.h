#pragma once

// The table through which the system reaches its row and plane routines:
//
//   kPixelRoutines.copyPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes);
//
// The table is a compile-time constant, so that is a direct call. Each routine is described in the
// header that declares it. Unless that says otherwise:
//
// - A plane is its first sample, a number of rows and of columns, and a row step in bytes, which
//   may be 0 or negative and is rounded toward zero to whole samples.
// - A count below 1 does nothing.
// - Routines work on the caller's memory and trust the caller's sizes.
// - Those that dither, or read a shared table, need the core to have been started.
//
// The order of the entries is an interface: Gestalt publishes the three suites as arrays.

#include "pixels/routines/adjust/channel_mixer.h"
#include "pixels/routines/adjust/colorize.h"
#include "pixels/routines/adjust/hue_saturation.h"
#include "pixels/routines/adjust/selective_color.h"
#include "pixels/routines/coding/packbits.h"
#include "pixels/routines/coding/predictors.h"
#include "pixels/routines/convert/bilevel.h"
#include "pixels/routines/convert/color_modes.h"
#include "pixels/routines/convert/depth.h"
#include "pixels/routines/convert/float_formats.h"
#include "pixels/routines/convert/packed_samples.h"
#include "pixels/routines/convert/pixel_analysis.h"
#include "pixels/routines/convert/range16.h"
#include "pixels/routines/gradients/gradient_fill.h"
#include "pixels/routines/gradients/gradient_map.h"
#include "pixels/routines/palette/adaptive_palette.h"
#include "pixels/routines/palette/histogram.h"
#include "pixels/routines/palette/index_mapping.h"
#include "pixels/routines/palette/lookup.h"
#include "pixels/routines/palette/web_cube.h"
#include "pixels/routines/planes/bit_planes.h"
#include "pixels/routines/planes/byte_order.h"
#include "pixels/routines/planes/comparison.h"
#include "pixels/routines/planes/content_bounds.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/planes/interleave.h"
#include "pixels/routines/planes/mapping.h"
#include "pixels/routines/planes/pattern_tiling.h"
#include "pixels/routines/planes/sums.h"
#include "pixels/routines/reserved_routines.h"
#include "pixels/routines/scaling/block_reduction.h"
#include "pixels/routines/scaling/half_reduction.h"
#include "pixels/routines/scaling/nearest.h"

namespace gvf {
namespace routines {

template <auto& kRoutine>
using Slot = decltype(&kRoutine);

struct MemorySuite {
  Slot<CopyBytes> copyBytes = CopyBytes;  // 0
  Slot<CopyPlane> copyPlane = CopyPlane;
  Slot<CopyBitPlane> copyBitPlane = CopyBitPlane;
  Slot<FillBytes> fillBytes = FillBytes;
  Slot<FillPlane> fillPlane = FillPlane;
  Slot<FillQuadRun> fillQuadRun = FillQuadRun;
  Slot<ClearBitPlane> clearBitPlane = ClearBitPlane;
  Slot<InvertBytes> invertBytes = InvertBytes;
  Slot<InvertPlane> invertPlane = InvertPlane;
  Slot<InvertBitPlane> invertBitPlane = InvertBitPlane;
  Slot<FillPlaneStrided> fillPlaneStrided = FillPlaneStrided;  // 10
  Slot<CopyPlaneStrided> copyPlaneStrided = CopyPlaneStrided;
  Slot<TransposeBitPlane> transposeBitPlane = TransposeBitPlane;
  Slot<ExpandBitsTo8> expandBitsTo8 = ExpandBitsTo8;
  Slot<ThresholdToBits8> thresholdToBits8 = ThresholdToBits8;
  Slot<MapBytes> mapBytes = MapBytes;
  Slot<MapPlane> mapPlane = MapPlane;
  Slot<IsConstantBytes> isConstantBytes = IsConstantBytes;
  Slot<IsConstantPlane8> isConstantPlane8 = IsConstantPlane8;
  Slot<ConstantOfBytes> constantOfBytes = ConstantOfBytes;
  Slot<ConstantOfPlane> constantOfPlane = ConstantOfPlane;  // 20
  Slot<PlanesEqual> planesEqual = PlanesEqual;
  Slot<MirrorBitPlane> mirrorBitPlane = MirrorBitPlane;
  Slot<FlipBitPlane> flipBitPlane = FlipBitPlane;
  Slot<TestAndClearBit> testAndClearBit = TestAndClearBit;
  Slot<FindSetBit> findSetBit = FindSetBit;
  Slot<FindClearBit> findClearBit = FindClearBit;
  Slot<LinearGradient8> linearGradient8 = LinearGradient8;
  Slot<RadialGradient8> radialGradient8 = RadialGradient8;
  Slot<BoundsOfNonBackground8> boundsOfNonBackground8 = BoundsOfNonBackground8;
  Slot<TilePlane8> tilePlane8 = TilePlane8;  // 30
  Slot<TileBitPlane> tileBitPlane = TileBitPlane;
  Slot<SumPlane8> sumPlane8 = SumPlane8;
  Slot<SumBitPlane> sumBitPlane = SumBitPlane;
  Slot<SumMappedPlane8> sumMappedPlane8 = SumMappedPlane8;
  Slot<SumPlaneStrided8> sumPlaneStrided8 = SumPlaneStrided8;
  Slot<BoundsOfNonValue8> boundsOfNonValue8 = BoundsOfNonValue8;
  void (*unused37)() = nullptr;  // 37
  Slot<ReduceBitmap4To8> reduceBitmap4To8 = ReduceBitmap4To8;
  Slot<ReduceHalfMasked8> reduceHalfMasked8 = ReduceHalfMasked8;
  Slot<ReduceHalf8> reduceHalf8 = ReduceHalf8;  // 40
  Slot<ScaleNearest8> scaleNearest8 = ScaleNearest8;
  Slot<ScaleNearest32> scaleNearest32 = ScaleNearest32;
  Slot<ScaleNearestInterleave3> scaleNearestInterleave3 = ScaleNearestInterleave3;
  Slot<ScaleNearestInterleave4> scaleNearestInterleave4 = ScaleNearestInterleave4;
  Slot<ScaleNearestBits> scaleNearestBits = ScaleNearestBits;
  Slot<ScaleNearestRangeToBits> scaleNearestRangeToBits = ScaleNearestRangeToBits;
  Slot<ApplyCurve16> applyCurve16 = ApplyCurve16;
  Slot<ReflectedGradient8> reflectedGradient8 = ReflectedGradient8;
  Slot<AngleGradient8> angleGradient8 = AngleGradient8;
  Slot<DiamondGradient8> diamondGradient8 = DiamondGradient8;  // 50
  Slot<PackXRGB8> packXRGB8 = PackXRGB8;
  Slot<PackQuad8> packQuad8 = PackQuad8;
  Slot<UnpackXRGB8> unpackXRGB8 = UnpackXRGB8;
  Slot<UnpackQuad8> unpackQuad8 = UnpackQuad8;
  void (*unused55)() = nullptr;  // 55
  Slot<ReduceHalf16To8> reduceHalf16To8 = ReduceHalf16To8;
  Slot<ScaleNearest16To8> scaleNearest16To8 = ScaleNearest16To8;
  Slot<SwapRun16> swapRun16 = SwapRun16;
  Slot<SwapRun24> swapRun24 = SwapRun24;
  Slot<SwapRun32> swapRun32 = SwapRun32;  // 60
  Slot<MapPlaneThroughTable> mapPlaneThroughTable = MapPlaneThroughTable;
  Slot<ApplyCurve16Fine> applyCurve16Fine = ApplyCurve16Fine;
  Slot<SumPlane16> sumPlane16 = SumPlane16;
  Slot<InvertPlane16> invertPlane16 = InvertPlane16;
  Slot<FillRun16> fillRun16 = FillRun16;
  Slot<FillPlane16> fillPlane16 = FillPlane16;
  Slot<CopyPlaneStrided16> copyPlaneStrided16 = CopyPlaneStrided16;
  Slot<FillPlaneStrided16> fillPlaneStrided16 = FillPlaneStrided16;
  Slot<PackXRGB16> packXRGB16 = PackXRGB16;
  Slot<UnpackXRGB16> unpackXRGB16 = UnpackXRGB16;  // 70
  Slot<PackQuad16> packQuad16 = PackQuad16;
  Slot<UnpackQuad16> unpackQuad16 = UnpackQuad16;
  Slot<ThresholdBounds8> thresholdBounds8 = ThresholdBounds8;
  Slot<ScaleNearestBitsTo8> scaleNearestBitsTo8 = ScaleNearestBitsTo8;
  Slot<FillRun64> fillRun64 = FillRun64;
  Slot<ScaleNearest64> scaleNearest64 = ScaleNearest64;
  Slot<OrRun32> orRun32 = OrRun32;
  Slot<ScaleNearestBitsToPixels16> scaleNearestBitsToPixels16 = ScaleNearestBitsToPixels16;
  Slot<ReduceOpaque4To8> reduceOpaque4To8 = ReduceOpaque4To8;
  Slot<ReduceOpaque5To8> reduceOpaque5To8 = ReduceOpaque5To8;  // 80
  Slot<ReduceBlocksWeighted8> reduceBlocksWeighted8 = ReduceBlocksWeighted8;
  Slot<ReduceBlocks8> reduceBlocks8 = ReduceBlocks8;
  Slot<ConstantOfPlane16> constantOfPlane16 = ConstantOfPlane16;
  Slot<LinearGradient16> linearGradient16 = LinearGradient16;
  Slot<RadialGradient16> radialGradient16 = RadialGradient16;
  Slot<ReflectedGradient16> reflectedGradient16 = ReflectedGradient16;
  Slot<AngleGradient16> angleGradient16 = AngleGradient16;
  Slot<DiamondGradient16> diamondGradient16 = DiamondGradient16;
  Slot<BoundsOfNonValue16> boundsOfNonValue16 = BoundsOfNonValue16;
  Slot<ThresholdBounds16> thresholdBounds16 = ThresholdBounds16;  // 90
  Slot<CountNonZero8> countNonZero8 = CountNonZero8;
  Slot<CountNonZero16> countNonZero16 = CountNonZero16;
  Slot<AccumulateMasked8> accumulateMasked8 = AccumulateMasked8;
  Slot<AccumulateMasked16> accumulateMasked16 = AccumulateMasked16;
  Slot<ReduceBitmap4To16> reduceBitmap4To16 = ReduceBitmap4To16;
  Slot<ReduceHalf8To16> reduceHalf8To16 = ReduceHalf8To16;
  Slot<ReduceBlocks8To16> reduceBlocks8To16 = ReduceBlocks8To16;
  Slot<ReduceBlocksWeighted8To16> reduceBlocksWeighted8To16 = ReduceBlocksWeighted8To16;
  Slot<ReduceOpaque4To16> reduceOpaque4To16 = ReduceOpaque4To16;
  Slot<ReduceOpaque5To16> reduceOpaque5To16 = ReduceOpaque5To16;  // 100
  Slot<TilePlane16> tilePlane16 = TilePlane16;
  Slot<IsConstantPlane16> isConstantPlane16 = IsConstantPlane16;
  Slot<ReduceHalf16> reduceHalf16 = ReduceHalf16;
  Slot<ThresholdToBits16> thresholdToBits16 = ThresholdToBits16;
  Slot<MapPixelBytes3> mapPixelBytes3 = MapPixelBytes3;
  Slot<ReduceHalfMasked16To8> reduceHalfMasked16To8 = ReduceHalfMasked16To8;
  Slot<ReduceHalfFloat> reduceHalfFloat = ReduceHalfFloat;
  Slot<FillPlane32> fillPlane32 = FillPlane32;
  Slot<CopyPlaneStrided32> copyPlaneStrided32 = CopyPlaneStrided32;
  Slot<FillPlaneStrided32> fillPlaneStrided32 = FillPlaneStrided32;  // 110
  Slot<FillRun32> fillRun32 = FillRun32;
  Slot<ScaleNearestFloatTo8> scaleNearestFloatTo8 = ScaleNearestFloatTo8;
  Slot<BoundsOfNonValueFloat> boundsOfNonValueFloat = BoundsOfNonValueFloat;
  Slot<ThresholdBoundsFloat> thresholdBoundsFloat = ThresholdBoundsFloat;
  Slot<SwapRun64> swapRun64 = SwapRun64;
  Slot<ScaleNearest16> scaleNearest16 = ScaleNearest16;
  Slot<ScaleNearestFloat> scaleNearestFloat = ScaleNearestFloat;
  Slot<ScaleNearestFloatTo16> scaleNearestFloatTo16 = ScaleNearestFloatTo16;
  Slot<SumPlaneFloat> sumPlaneFloat = SumPlaneFloat;
  Slot<AccumulateMaskedFloat> accumulateMaskedFloat = AccumulateMaskedFloat;  // 120
  Slot<PackXRGB32> packXRGB32 = PackXRGB32;
  Slot<UnpackXRGB32> unpackXRGB32 = UnpackXRGB32;
  Slot<ReduceBitmap4ToFloat> reduceBitmap4ToFloat = ReduceBitmap4ToFloat;
  Slot<InvertPlaneFloat> invertPlaneFloat = InvertPlaneFloat;
  Slot<ReduceHalf8ToFloat> reduceHalf8ToFloat = ReduceHalf8ToFloat;
  Slot<ReduceBlocks8ToFloat> reduceBlocks8ToFloat = ReduceBlocks8ToFloat;
  Slot<ReduceBlocksWeighted8ToFloat> reduceBlocksWeighted8ToFloat = ReduceBlocksWeighted8ToFloat;
  Slot<ReduceOpaque4ToFloat> reduceOpaque4ToFloat = ReduceOpaque4ToFloat;
  Slot<ReduceOpaque5ToFloat> reduceOpaque5ToFloat = ReduceOpaque5ToFloat;
  Slot<UnpackQuad32> unpackQuad32 = UnpackQuad32;  // 130
  Slot<TilePlane32> tilePlane32 = TilePlane32;
  Slot<ExpandBitsTo16> expandBitsTo16 = ExpandBitsTo16;
  Slot<ExpandBitsToFloat> expandBitsToFloat = ExpandBitsToFloat;
  Slot<IsConstantPlaneFloat> isConstantPlaneFloat = IsConstantPlaneFloat;
  Slot<ConstantOfPlaneFloat> constantOfPlaneFloat = ConstantOfPlaneFloat;
  Slot<FillRunFloat> fillRunFloat = FillRunFloat;
  Slot<FillPlaneFloat> fillPlaneFloat = FillPlaneFloat;
};

struct ConversionSuite {
  Slot<ConvertXRGBToGray8> convertXRGBToGray8 = ConvertXRGBToGray8;  // 138
  Slot<ConvertHSBToRGBPixels8> convertHSBToRGBPixels8 = ConvertHSBToRGBPixels8;
  Slot<ConvertHSLToRGBPixels8> convertHSLToRGBPixels8 = ConvertHSLToRGBPixels8;  // 140
  Slot<MapRGBPlanesToWebPalette> mapRGBPlanesToWebPalette = MapRGBPlanesToWebPalette;
  Slot<ReduceBitmapToGray8> reduceBitmapToGray8 = ReduceBitmapToGray8;
  Slot<DiffuseToBilevel8> diffuseToBilevel8 = DiffuseToBilevel8;
  Slot<OrderedDitherToBitmap> orderedDitherToBitmap = OrderedDitherToBitmap;
  Slot<PatternDitherToBitmap> patternDitherToBitmap = PatternDitherToBitmap;
  Slot<ConvertRGBToGray8> convertRGBToGray8 = ConvertRGBToGray8;
  Slot<ConvertCMYKToGray8> convertCMYKToGray8 = ConvertCMYKToGray8;
  Slot<PremultiplyRGBAPixels8> premultiplyRGBAPixels8 = PremultiplyRGBAPixels8;
  Slot<ColorizeRGB8> colorizeRGB8 = ColorizeRGB8;
  Slot<ColorizeCMYK8> colorizeCMYK8 = ColorizeCMYK8;  // 150
  Slot<HueSaturationLab8> hueSaturationLab8 = HueSaturationLab8;
  Slot<HueSaturationRGB8> hueSaturationRGB8 = HueSaturationRGB8;
  Slot<SelectiveColor8> selectiveColor8 = SelectiveColor8;
  Slot<ConvertThree16To8> convertThree16To8 = ConvertThree16To8;
  Slot<Convert16To8> convert16To8 = Convert16To8;
  Slot<Convert8To16> convert8To16 = Convert8To16;
  Slot<Rescale16> rescale16 = Rescale16;
  Slot<Convert16To8Strided> convert16To8Strided = Convert16To8Strided;
  Slot<Convert8To16Strided> convert8To16Strided = Convert8To16Strided;
  Slot<ConvertHSLToRGBPixels16> convertHSLToRGBPixels16 = ConvertHSLToRGBPixels16;  // 160
  Slot<HueSaturationRGB16> hueSaturationRGB16 = HueSaturationRGB16;
  Slot<ColorizeRGB16> colorizeRGB16 = ColorizeRGB16;
  Slot<ColorizeCMYK16> colorizeCMYK16 = ColorizeCMYK16;
  Slot<ChannelMixerRGB8> channelMixerRGB8 = ChannelMixerRGB8;
  Slot<ChannelMixerCMYK8> channelMixerCMYK8 = ChannelMixerCMYK8;
  Slot<ChannelMixerRGB16> channelMixerRGB16 = ChannelMixerRGB16;
  Slot<ChannelMixerCMYK16> channelMixerCMYK16 = ChannelMixerCMYK16;
  Slot<AccumulateColorHistogram> accumulateColorHistogram = AccumulateColorHistogram;
  Slot<BuildExactPalette> buildExactPalette = BuildExactPalette;
  Slot<BuildAdaptivePalette> buildAdaptivePalette = BuildAdaptivePalette;  // 170
  Slot<SelectTopColors> selectTopColors = SelectTopColors;
  Slot<AddDominantColors> addDominantColors = AddDominantColors;
  Slot<BuildPaletteLookup> buildPaletteLookup = BuildPaletteLookup;
  Slot<MapToPaletteNearest> mapToPaletteNearest = MapToPaletteNearest;
  Slot<MapToPaletteDiffusion> mapToPaletteDiffusion = MapToPaletteDiffusion;
  Slot<MapToPaletteDithered> mapToPaletteDithered = MapToPaletteDithered;
  Slot<MapToPalettePattern> mapToPalettePattern = MapToPalettePattern;
  Slot<MapToPaletteNoise> mapToPaletteNoise = MapToPaletteNoise;
  Slot<Pin16> pin16 = Pin16;
  Slot<ExpandThroughTable64> expandThroughTable64 = ExpandThroughTable64;  // 180
  Slot<GradientMapGray> gradientMapGray = GradientMapGray;
  Slot<GradientMapRGB> gradientMapRGB = GradientMapRGB;
  Slot<GradientMapCMYK> gradientMapCMYK = GradientMapCMYK;
  Slot<GradientMapOneToThree> gradientMapOneToThree = GradientMapOneToThree;
  Slot<ConvertHSBToRGBPixelsPrecise8> convertHSBToRGBPixelsPrecise8 = ConvertHSBToRGBPixelsPrecise8;
  Slot<SelectiveColor16> selectiveColor16 = SelectiveColor16;
  Slot<HueSaturationRGB16Mask16> hueSaturationRGB16Mask16 = HueSaturationRGB16Mask16;
  Slot<ConvertRGBToGray16> convertRGBToGray16 = ConvertRGBToGray16;
  Slot<ConvertCMYKToGray16> convertCMYKToGray16 = ConvertCMYKToGray16;
  Slot<HueSaturationLab16> hueSaturationLab16 = HueSaturationLab16;  // 190
  Slot<ReverseBitOrder> reverseBitOrder = ReverseBitOrder;
  Slot<ConvertUnsigned16ToSigned> convertUnsigned16ToSigned = ConvertUnsigned16ToSigned;
  Slot<ConvertSigned16ToUnsigned> convertSigned16ToUnsigned = ConvertSigned16ToUnsigned;
  Slot<Halve16> halve16 = Halve16;
  Slot<Rescale16Strided> rescale16Strided = Rescale16Strided;
  Slot<ConvertFloatTo8> convertFloatTo8 = ConvertFloatTo8;
  Slot<ConvertFloatTo16> convertFloatTo16 = ConvertFloatTo16;
  Slot<Convert8ToFloat> convert8ToFloat = Convert8ToFloat;
  Slot<Convert16ToFloat> convert16ToFloat = Convert16ToFloat;
  Slot<ConvertFloatTo8Strided> convertFloatTo8Strided = ConvertFloatTo8Strided;  // 200
  Slot<ConvertFloatTo16Strided> convertFloatTo16Strided = ConvertFloatTo16Strided;
  Slot<Convert8ToFloatStrided> convert8ToFloatStrided = Convert8ToFloatStrided;
  Slot<ChannelMixerRGB32> channelMixerRGB32 = ChannelMixerRGB32;
};

struct FileSuite {
  Slot<PinScaleFactor> pinScaleFactor = PinScaleFactor;  // 204
  Slot<PackBitsRowSizes> packBitsRowSizes = PackBitsRowSizes;
  Slot<PackBitsEncodeRows> packBitsEncodeRows = PackBitsEncodeRows;
  Slot<PackBitsDecodeRows> packBitsDecodeRows = PackBitsDecodeRows;
  Slot<AllPixelsNeutral> allPixelsNeutral = AllPixelsNeutral;
  Slot<AllPixelsBilevel> allPixelsBilevel = AllPixelsBilevel;
  Slot<AnyPixelPadNonzero> anyPixelPadNonzero = AnyPixelPadNonzero;  // 210
  Slot<Unpack4BitRow> unpack4BitRow = Unpack4BitRow;
  Slot<Unpack2BitRow> unpack2BitRow = Unpack2BitRow;
  Slot<PackBitsEncode16> packBitsEncode16 = PackBitsEncode16;
  Slot<PackBitsDecode16> packBitsDecode16 = PackBitsDecode16;
  Slot<UnpackRGB555> unpackRGB555 = UnpackRGB555;
  Slot<PackRGB555> packRGB555 = PackRGB555;
  Slot<Pack4BitRow> pack4BitRow = Pack4BitRow;
  Slot<Pack2BitRow> pack2BitRow = Pack2BitRow;
  Slot<StubReturnZero> stubReturnZero = StubReturnZero;
  Slot<StubReturnOne> stubReturnOne = StubReturnOne;  // 220
  Slot<PackBitsDecode> packBitsDecode = PackBitsDecode;
  Slot<StubReturnFalse> stubReturnFalse = StubReturnFalse;
  Slot<StubNoOperation> stubNoOperation = StubNoOperation;
  Slot<StubReturnFalseToo> stubReturnFalseToo = StubReturnFalseToo;
  Slot<DifferenceRows8> differenceRows8 = DifferenceRows8;
  Slot<AccumulateRows8> accumulateRows8 = AccumulateRows8;
  Slot<Unpack4BitSamples> unpack4BitSamples = Unpack4BitSamples;
  Slot<Unpack2BitSamples> unpack2BitSamples = Unpack2BitSamples;
  Slot<Unpack1BitSamples> unpack1BitSamples = Unpack1BitSamples;
  Slot<ShiftInBitPlane> shiftInBitPlane = ShiftInBitPlane;  // 230
  Slot<ToggleSign8> toggleSign8 = ToggleSign8;
  Slot<PackBitsConstantRowSizes> packBitsConstantRowSizes = PackBitsConstantRowSizes;
  Slot<PackBitsEncodeConstantRows> packBitsEncodeConstantRows = PackBitsEncodeConstantRows;
  Slot<RecoverAlphaFromTwoMattes> recoverAlphaFromTwoMattes = RecoverAlphaFromTwoMattes;
  Slot<DifferenceRows16> differenceRows16 = DifferenceRows16;
  Slot<AccumulateRows16> accumulateRows16 = AccumulateRows16;
  Slot<ConvertDoubleToFloat> convertDoubleToFloat = ConvertDoubleToFloat;
  Slot<ConvertHalfToFloat> convertHalfToFloat = ConvertHalfToFloat;
  Slot<Unpack12BitSamples> unpack12BitSamples = Unpack12BitSamples;
  Slot<ConvertFloatToHalf> convertFloatToHalf = ConvertFloatToHalf;  // 240
  Slot<ConvertFloatTo24> convertFloatTo24 = ConvertFloatTo24;
  Slot<Convert24ToFloat> convert24ToFloat = Convert24ToFloat;
  Slot<FloatPredictorEncodeRows> floatPredictorEncodeRows = FloatPredictorEncodeRows;
  Slot<FloatPredictorDecodeRows> floatPredictorDecodeRows = FloatPredictorDecodeRows;
};

}  // namespace routines

struct PixelRoutineTable : routines::MemorySuite, routines::ConversionSuite, routines::FileSuite {};

inline constexpr PixelRoutineTable kPixelRoutines{};

}  // namespace gvf
