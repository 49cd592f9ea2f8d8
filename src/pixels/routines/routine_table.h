#pragma once

// The table through which the system reaches its row and plane routines:
//
//   kPixelRoutines.copyPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes);
//
// The table is a compile-time constant, so that is a direct call. Each routine is described in the
// header that declares it. Unless that says otherwise:
//
// - A plane is its first sample, a number of rows and of columns, and a row step in bytes, which
// may
//   be 0 or negative and is rounded toward zero to whole samples. A count below 1 does nothing.
// - Routines work on the caller's memory and trust the caller's sizes.
// - Those that dither, or read a shared table, need the core to have been started.
//
// The order of the entries is an interface: Gestalt publishes the three suites as arrays.

#include "pixels/routines/coding/packbits.h"
#include "pixels/routines/convert/color_modes.h"
#include "pixels/routines/convert/depth.h"
#include "pixels/routines/convert/range16.h"
#include "pixels/routines/gradients/gradient_fill.h"
#include "pixels/routines/gradients/gradient_map.h"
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
  Slot<ApplyCurve16> applyCurve16 = ApplyCurve16;
  Slot<ReflectedGradient8> reflectedGradient8 = ReflectedGradient8;
  Slot<AngleGradient8> angleGradient8 = AngleGradient8;
  Slot<DiamondGradient8> diamondGradient8 = DiamondGradient8;  // 50
  Slot<PackXRGB8> packXRGB8 = PackXRGB8;
  Slot<PackQuad8> packQuad8 = PackQuad8;
  Slot<UnpackXRGB8> unpackXRGB8 = UnpackXRGB8;
  Slot<UnpackQuad8> unpackQuad8 = UnpackQuad8;
  void (*unused55)() = nullptr;  // 55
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
  Slot<FillRun64> fillRun64 = FillRun64;
  Slot<OrRun32> orRun32 = OrRun32;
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
  Slot<TilePlane16> tilePlane16 = TilePlane16;
  Slot<IsConstantPlane16> isConstantPlane16 = IsConstantPlane16;
  Slot<ThresholdToBits16> thresholdToBits16 = ThresholdToBits16;
  Slot<MapPixelBytes3> mapPixelBytes3 = MapPixelBytes3;
  Slot<FillPlane32> fillPlane32 = FillPlane32;
  Slot<CopyPlaneStrided32> copyPlaneStrided32 = CopyPlaneStrided32;
  Slot<FillPlaneStrided32> fillPlaneStrided32 = FillPlaneStrided32;  // 110
  Slot<FillRun32> fillRun32 = FillRun32;
  Slot<BoundsOfNonValueFloat> boundsOfNonValueFloat = BoundsOfNonValueFloat;
  Slot<ThresholdBoundsFloat> thresholdBoundsFloat = ThresholdBoundsFloat;
  Slot<SwapRun64> swapRun64 = SwapRun64;
  Slot<SumPlaneFloat> sumPlaneFloat = SumPlaneFloat;
  Slot<AccumulateMaskedFloat> accumulateMaskedFloat = AccumulateMaskedFloat;  // 120
  Slot<PackXRGB32> packXRGB32 = PackXRGB32;
  Slot<UnpackXRGB32> unpackXRGB32 = UnpackXRGB32;
  Slot<InvertPlaneFloat> invertPlaneFloat = InvertPlaneFloat;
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
  Slot<ConvertRGBToGray8> convertRGBToGray8 = ConvertRGBToGray8;
  Slot<ConvertCMYKToGray8> convertCMYKToGray8 = ConvertCMYKToGray8;
  Slot<PremultiplyRGBAPixels8> premultiplyRGBAPixels8 = PremultiplyRGBAPixels8;
  Slot<ConvertThree16To8> convertThree16To8 = ConvertThree16To8;
  Slot<Convert16To8> convert16To8 = Convert16To8;
  Slot<Convert8To16> convert8To16 = Convert8To16;
  Slot<Rescale16> rescale16 = Rescale16;
  Slot<Convert16To8Strided> convert16To8Strided = Convert16To8Strided;
  Slot<Convert8To16Strided> convert8To16Strided = Convert8To16Strided;
  Slot<ConvertHSLToRGBPixels16> convertHSLToRGBPixels16 = ConvertHSLToRGBPixels16;  // 160
  Slot<Pin16> pin16 = Pin16;
  Slot<GradientMapGray> gradientMapGray = GradientMapGray;
  Slot<GradientMapRGB> gradientMapRGB = GradientMapRGB;
  Slot<GradientMapCMYK> gradientMapCMYK = GradientMapCMYK;
  Slot<GradientMapOneToThree> gradientMapOneToThree = GradientMapOneToThree;
  Slot<ConvertHSBToRGBPixelsPrecise8> convertHSBToRGBPixelsPrecise8 = ConvertHSBToRGBPixelsPrecise8;
  Slot<ConvertRGBToGray16> convertRGBToGray16 = ConvertRGBToGray16;
  Slot<ConvertCMYKToGray16> convertCMYKToGray16 = ConvertCMYKToGray16;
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
};

struct FileSuite {
  Slot<PinScaleFactor> pinScaleFactor = PinScaleFactor;  // 204
  Slot<PackBitsRowSizes> packBitsRowSizes = PackBitsRowSizes;
  Slot<PackBitsEncodeRows> packBitsEncodeRows = PackBitsEncodeRows;
  Slot<PackBitsDecodeRows> packBitsDecodeRows = PackBitsDecodeRows;
  Slot<PackBitsEncode16> packBitsEncode16 = PackBitsEncode16;
  Slot<PackBitsDecode16> packBitsDecode16 = PackBitsDecode16;
  Slot<StubReturnZero> stubReturnZero = StubReturnZero;
  Slot<StubReturnOne> stubReturnOne = StubReturnOne;  // 220
  Slot<PackBitsDecode> packBitsDecode = PackBitsDecode;
  Slot<StubReturnFalse> stubReturnFalse = StubReturnFalse;
  Slot<StubNoOperation> stubNoOperation = StubNoOperation;
  Slot<StubReturnFalseToo> stubReturnFalseToo = StubReturnFalseToo;
  Slot<PackBitsConstantRowSizes> packBitsConstantRowSizes = PackBitsConstantRowSizes;
  Slot<PackBitsEncodeConstantRows> packBitsEncodeConstantRows = PackBitsEncodeConstantRows;
};

}  // namespace routines

struct PixelRoutineTable : routines::MemorySuite, routines::ConversionSuite, routines::FileSuite {};

inline constexpr PixelRoutineTable kPixelRoutines{};

}  // namespace gvf
