/*
 * Gathers the pixel routines into one constant object, so that a caller names a routine through a
 * member and a client outside can reach the same routine by number. Three structs hold the
 * entries, PixelRoutineTable joins them by inheritance, and kPixelRoutines is the one instance,
 * filled from the initial values beside the members. The numbers run on from struct to struct: 0
 * to 137, 138 to 203 and 204 to 244. After each struct, a list of GVF_SLOT lines states the number
 * of each member again, so a change to an entry touches both lists. The table keeps no state that
 * changes, and a call goes straight to the routine.
 */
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
// The order of the entries is an interface: Gestalt publishes the three suites as arrays, numbered
// as one table.

#include "foundation/routine_slots.h"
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

// Holds numbers 0 to 137. It declares no kFirstSlot, unlike the two suites below, because its
// first entry is number 0 and a place within the suite is also the number in the whole table. The
// initial values belong to the members, so a suite created on its own with empty braces is as
// complete as the one inside the table.
struct MemorySuite {
  // An entry names its routine twice, as the argument of Slot and as the initial value. Both have
  // to name the same routine, so pointing an entry at another one means changing the two together.
  Slot<CopyBytes> copyBytes = CopyBytes;
  Slot<CopyPlane> copyPlane = CopyPlane;
  Slot<CopyBitPlane> copyBitPlane = CopyBitPlane;
  Slot<FillBytes> fillBytes = FillBytes;
  Slot<FillPlane> fillPlane = FillPlane;
  Slot<FillQuadRun> fillQuadRun = FillQuadRun;
  Slot<ClearBitPlane> clearBitPlane = ClearBitPlane;
  Slot<InvertBytes> invertBytes = InvertBytes;
  Slot<InvertPlane> invertPlane = InvertPlane;
  Slot<InvertBitPlane> invertBitPlane = InvertBitPlane;
  Slot<FillPlaneStrided> fillPlaneStrided = FillPlaneStrided;
  Slot<CopyPlaneStrided> copyPlaneStrided = CopyPlaneStrided;
  Slot<TransposeBitPlane> transposeBitPlane = TransposeBitPlane;
  // Versions of one operation for different sample types need not be neighbours. Here the 8-bit
  // form is number 13, while expandBitsTo16 and expandBitsToFloat are 132 and 133. Code that
  // chooses by depth should therefore choose by member name and not add an offset to a number.
  Slot<ExpandBitsTo8> expandBitsTo8 = ExpandBitsTo8;
  Slot<ThresholdToBits8> thresholdToBits8 = ThresholdToBits8;
  Slot<MapBytes> mapBytes = MapBytes;
  Slot<MapPlane> mapPlane = MapPlane;
  Slot<IsConstantBytes> isConstantBytes = IsConstantBytes;
  Slot<IsConstantPlane8> isConstantPlane8 = IsConstantPlane8;
  Slot<ConstantOfBytes> constantOfBytes = ConstantOfBytes;
  Slot<ConstantOfPlane> constantOfPlane = ConstantOfPlane;
  Slot<PlanesEqual> planesEqual = PlanesEqual;
  Slot<MirrorBitPlane> mirrorBitPlane = MirrorBitPlane;
  Slot<FlipBitPlane> flipBitPlane = FlipBitPlane;
  Slot<TestAndClearBit> testAndClearBit = TestAndClearBit;
  Slot<FindSetBit> findSetBit = FindSetBit;
  Slot<FindClearBit> findClearBit = FindClearBit;
  // The 8-bit gradients are split: linear and radial are 27 and 28, but reflected, angle and
  // diamond are 48 to 50. Counting on from here fails, since 27 + 2 = 29 is
  // boundsOfNonBackground8.
  Slot<LinearGradient8> linearGradient8 = LinearGradient8;
  Slot<RadialGradient8> radialGradient8 = RadialGradient8;
  Slot<BoundsOfNonBackground8> boundsOfNonBackground8 = BoundsOfNonBackground8;
  Slot<TilePlane8> tilePlane8 = TilePlane8;
  Slot<TileBitPlane> tileBitPlane = TileBitPlane;
  Slot<SumPlane8> sumPlane8 = SumPlane8;
  Slot<SumBitPlane> sumBitPlane = SumBitPlane;
  Slot<SumMappedPlane8> sumMappedPlane8 = SumMappedPlane8;
  Slot<SumPlaneStrided8> sumPlaneStrided8 = SumPlaneStrided8;
  Slot<BoundsOfNonValue8> boundsOfNonValue8 = BoundsOfNonValue8;
  // Holds number 37 with a null entry, so that reduceBitmap4To8 stays at 38. Taking it out would
  // move the 100 entries behind it in this suite down by one and shift the start of the next two
  // suites as well. Code that walks the suite as an array has to expect a null here and must not
  // call it.
  ReservedSlot unused37 = nullptr;
  Slot<ReduceBitmap4To8> reduceBitmap4To8 = ReduceBitmap4To8;
  Slot<ReduceHalfMasked8> reduceHalfMasked8 = ReduceHalfMasked8;
  Slot<ReduceHalf8> reduceHalf8 = ReduceHalf8;
  // The scaleNearest entries are spread over the suite. Those that keep the sample size are 41 for
  // 8 bits, 42 for 32, 76 for 64 and 116 for 16, so the order of the numbers is not the order of
  // the sizes.
  Slot<ScaleNearest8> scaleNearest8 = ScaleNearest8;
  Slot<ScaleNearest32> scaleNearest32 = ScaleNearest32;
  Slot<ScaleNearestInterleave3> scaleNearestInterleave3 = ScaleNearestInterleave3;
  Slot<ScaleNearestInterleave4> scaleNearestInterleave4 = ScaleNearestInterleave4;
  Slot<ScaleNearestBits> scaleNearestBits = ScaleNearestBits;
  Slot<ScaleNearestRangeToBits> scaleNearestRangeToBits = ScaleNearestRangeToBits;
  Slot<ApplyCurve16> applyCurve16 = ApplyCurve16;
  Slot<ReflectedGradient8> reflectedGradient8 = ReflectedGradient8;
  Slot<AngleGradient8> angleGradient8 = AngleGradient8;
  Slot<DiamondGradient8> diamondGradient8 = DiamondGradient8;
  // The order within this group differs from the 16-bit group. Here both pack entries come first,
  // 51 and 52, and then both unpack entries, 53 and 54. At 16 bits pack and unpack alternate from
  // 69 to 72. Adding 18 takes packXRGB8 to packXRGB16, but it takes packQuad8 at 52 to
  // unpackXRGB16 at 70.
  Slot<PackXRGB8> packXRGB8 = PackXRGB8;
  Slot<PackQuad8> packQuad8 = PackQuad8;
  Slot<UnpackXRGB8> unpackXRGB8 = UnpackXRGB8;
  Slot<UnpackQuad8> unpackQuad8 = UnpackQuad8;
  // The second null place in this suite, number 55. It keeps reduceHalf16To8 at 56, and the same
  // care applies as for unused37.
  ReservedSlot unused55 = nullptr;
  Slot<ReduceHalf16To8> reduceHalf16To8 = ReduceHalf16To8;
  Slot<ScaleNearest16To8> scaleNearest16To8 = ScaleNearest16To8;
  // Numbers 58 to 60 cover 16, 24 and 32 bits in rising order, but the 64-bit form is not next: 61
  // is mapPlaneThroughTable and swapRun64 is 115.
  Slot<SwapRun16> swapRun16 = SwapRun16;
  Slot<SwapRun24> swapRun24 = SwapRun24;
  Slot<SwapRun32> swapRun32 = SwapRun32;
  Slot<MapPlaneThroughTable> mapPlaneThroughTable = MapPlaneThroughTable;
  Slot<ApplyCurve16Fine> applyCurve16Fine = ApplyCurve16Fine;
  Slot<SumPlane16> sumPlane16 = SumPlane16;
  Slot<InvertPlane16> invertPlane16 = InvertPlane16;
  Slot<FillRun16> fillRun16 = FillRun16;
  Slot<FillPlane16> fillPlane16 = FillPlane16;
  Slot<CopyPlaneStrided16> copyPlaneStrided16 = CopyPlaneStrided16;
  Slot<FillPlaneStrided16> fillPlaneStrided16 = FillPlaneStrided16;
  Slot<PackXRGB16> packXRGB16 = PackXRGB16;
  Slot<UnpackXRGB16> unpackXRGB16 = UnpackXRGB16;
  Slot<PackQuad16> packQuad16 = PackQuad16;
  Slot<UnpackQuad16> unpackQuad16 = UnpackQuad16;
  Slot<ThresholdBounds8> thresholdBounds8 = ThresholdBounds8;
  Slot<ScaleNearestBitsTo8> scaleNearestBitsTo8 = ScaleNearestBitsTo8;
  Slot<FillRun64> fillRun64 = FillRun64;
  Slot<ScaleNearest64> scaleNearest64 = ScaleNearest64;
  Slot<OrRun32> orRun32 = OrRun32;
  Slot<ScaleNearestBitsToPixels16> scaleNearestBitsToPixels16 = ScaleNearestBitsToPixels16;
  Slot<ReduceOpaque4To8> reduceOpaque4To8 = ReduceOpaque4To8;
  Slot<ReduceOpaque5To8> reduceOpaque5To8 = ReduceOpaque5To8;
  // The weighted form comes first here, 81 before 82. In the versions that write 16-bit and float
  // samples the plain form comes first, at 97 and 126, with the weighted one after it at 98 and
  // 127. Check the names when copying this pair, because a swap gives a list that still looks
  // orderly.
  Slot<ReduceBlocksWeighted8> reduceBlocksWeighted8 = ReduceBlocksWeighted8;
  Slot<ReduceBlocks8> reduceBlocks8 = ReduceBlocks8;
  Slot<ConstantOfPlane16> constantOfPlane16 = ConstantOfPlane16;
  // Unlike the 8-bit gradients, the five 16-bit ones are neighbours, 84 to 88, in the order
  // linear, radial, reflected, angle, diamond. Keep that run unbroken and in this order, as its
  // numbers are part of the interface.
  Slot<LinearGradient16> linearGradient16 = LinearGradient16;
  Slot<RadialGradient16> radialGradient16 = RadialGradient16;
  Slot<ReflectedGradient16> reflectedGradient16 = ReflectedGradient16;
  Slot<AngleGradient16> angleGradient16 = AngleGradient16;
  Slot<DiamondGradient16> diamondGradient16 = DiamondGradient16;
  Slot<BoundsOfNonValue16> boundsOfNonValue16 = BoundsOfNonValue16;
  Slot<ThresholdBounds16> thresholdBounds16 = ThresholdBounds16;
  Slot<CountNonZero8> countNonZero8 = CountNonZero8;
  Slot<CountNonZero16> countNonZero16 = CountNonZero16;
  Slot<AccumulateMasked8> accumulateMasked8 = AccumulateMasked8;
  Slot<AccumulateMasked16> accumulateMasked16 = AccumulateMasked16;
  // Six reductions to 16 bits stand together at 95 to 100. The float group repeats their order but
  // has invertPlaneFloat between its first and second member, so the distance is not constant: 95
  // matches 123, 28 further on, while 96 matches 125, 29 further on.
  Slot<ReduceBitmap4To16> reduceBitmap4To16 = ReduceBitmap4To16;
  Slot<ReduceHalf8To16> reduceHalf8To16 = ReduceHalf8To16;
  Slot<ReduceBlocks8To16> reduceBlocks8To16 = ReduceBlocks8To16;
  Slot<ReduceBlocksWeighted8To16> reduceBlocksWeighted8To16 = ReduceBlocksWeighted8To16;
  Slot<ReduceOpaque4To16> reduceOpaque4To16 = ReduceOpaque4To16;
  Slot<ReduceOpaque5To16> reduceOpaque5To16 = ReduceOpaque5To16;
  Slot<TilePlane16> tilePlane16 = TilePlane16;
  Slot<IsConstantPlane16> isConstantPlane16 = IsConstantPlane16;
  Slot<ReduceHalf16> reduceHalf16 = ReduceHalf16;
  Slot<ThresholdToBits16> thresholdToBits16 = ThresholdToBits16;
  Slot<MapPixelBytes3> mapPixelBytes3 = MapPixelBytes3;
  Slot<ReduceHalfMasked16To8> reduceHalfMasked16To8 = ReduceHalfMasked16To8;
  Slot<ReduceHalfFloat> reduceHalfFloat = ReduceHalfFloat;
  // The 32-bit entries and the float entries are separate places even where the names run
  // parallel: fillPlane32 is 108 and fillPlaneFloat is 137, and fillRun32 is 111 and fillRunFloat
  // is 136. A caller has to choose by the type of its samples and not just by their size.
  Slot<FillPlane32> fillPlane32 = FillPlane32;
  Slot<CopyPlaneStrided32> copyPlaneStrided32 = CopyPlaneStrided32;
  Slot<FillPlaneStrided32> fillPlaneStrided32 = FillPlaneStrided32;
  Slot<FillRun32> fillRun32 = FillRun32;
  Slot<ScaleNearestFloatTo8> scaleNearestFloatTo8 = ScaleNearestFloatTo8;
  Slot<BoundsOfNonValueFloat> boundsOfNonValueFloat = BoundsOfNonValueFloat;
  Slot<ThresholdBoundsFloat> thresholdBoundsFloat = ThresholdBoundsFloat;
  Slot<SwapRun64> swapRun64 = SwapRun64;
  Slot<ScaleNearest16> scaleNearest16 = ScaleNearest16;
  Slot<ScaleNearestFloat> scaleNearestFloat = ScaleNearestFloat;
  Slot<ScaleNearestFloatTo16> scaleNearestFloatTo16 = ScaleNearestFloatTo16;
  Slot<SumPlaneFloat> sumPlaneFloat = SumPlaneFloat;
  Slot<AccumulateMaskedFloat> accumulateMaskedFloat = AccumulateMaskedFloat;
  Slot<PackXRGB32> packXRGB32 = PackXRGB32;
  Slot<UnpackXRGB32> unpackXRGB32 = UnpackXRGB32;
  Slot<ReduceBitmap4ToFloat> reduceBitmap4ToFloat = ReduceBitmap4ToFloat;
  Slot<InvertPlaneFloat> invertPlaneFloat = InvertPlaneFloat;
  Slot<ReduceHalf8ToFloat> reduceHalf8ToFloat = ReduceHalf8ToFloat;
  Slot<ReduceBlocks8ToFloat> reduceBlocks8ToFloat = ReduceBlocks8ToFloat;
  Slot<ReduceBlocksWeighted8ToFloat> reduceBlocksWeighted8ToFloat = ReduceBlocksWeighted8ToFloat;
  Slot<ReduceOpaque4ToFloat> reduceOpaque4ToFloat = ReduceOpaque4ToFloat;
  Slot<ReduceOpaque5ToFloat> reduceOpaque5ToFloat = ReduceOpaque5ToFloat;
  // This is the one quad entry for 32 bits. The XRGB pair for that size is 121 and 122, whereas
  // the 8-bit and 16-bit sizes have a pack and an unpack entry for quads too.
  Slot<UnpackQuad32> unpackQuad32 = UnpackQuad32;
  Slot<TilePlane32> tilePlane32 = TilePlane32;
  Slot<ExpandBitsTo16> expandBitsTo16 = ExpandBitsTo16;
  Slot<ExpandBitsToFloat> expandBitsToFloat = ExpandBitsToFloat;
  Slot<IsConstantPlaneFloat> isConstantPlaneFloat = IsConstantPlaneFloat;
  Slot<ConstantOfPlaneFloat> constantOfPlaneFloat = ConstantOfPlaneFloat;
  Slot<FillRunFloat> fillRunFloat = FillRunFloat;
  // The last number of this suite is 137 and the next suite starts at 138, so there is no room to
  // add an entry here. One more would push convertXRGBToGray8 from 138 to 139 and move each number
  // after it, in this header and for clients that call by number.
  Slot<FillPlaneFloat> fillPlaneFloat = FillPlaneFloat;
};
// The list repeats the order of the members with the number of each, counted over the whole table.
// When reading or changing it, compare name and number with the struct: the position of a member
// counted from 0 has to equal its number here, as for mapPlane, the seventeenth member and number
// 16.
GVF_SLOT(MemorySuite, copyBytes, 0);
GVF_SLOT(MemorySuite, copyPlane, 1);
GVF_SLOT(MemorySuite, copyBitPlane, 2);
GVF_SLOT(MemorySuite, fillBytes, 3);
GVF_SLOT(MemorySuite, fillPlane, 4);
GVF_SLOT(MemorySuite, fillQuadRun, 5);
GVF_SLOT(MemorySuite, clearBitPlane, 6);
GVF_SLOT(MemorySuite, invertBytes, 7);
GVF_SLOT(MemorySuite, invertPlane, 8);
GVF_SLOT(MemorySuite, invertBitPlane, 9);
GVF_SLOT(MemorySuite, fillPlaneStrided, 10);
GVF_SLOT(MemorySuite, copyPlaneStrided, 11);
GVF_SLOT(MemorySuite, transposeBitPlane, 12);
GVF_SLOT(MemorySuite, expandBitsTo8, 13);
GVF_SLOT(MemorySuite, thresholdToBits8, 14);
GVF_SLOT(MemorySuite, mapBytes, 15);
GVF_SLOT(MemorySuite, mapPlane, 16);
GVF_SLOT(MemorySuite, isConstantBytes, 17);
GVF_SLOT(MemorySuite, isConstantPlane8, 18);
GVF_SLOT(MemorySuite, constantOfBytes, 19);
GVF_SLOT(MemorySuite, constantOfPlane, 20);
GVF_SLOT(MemorySuite, planesEqual, 21);
GVF_SLOT(MemorySuite, mirrorBitPlane, 22);
GVF_SLOT(MemorySuite, flipBitPlane, 23);
GVF_SLOT(MemorySuite, testAndClearBit, 24);
GVF_SLOT(MemorySuite, findSetBit, 25);
GVF_SLOT(MemorySuite, findClearBit, 26);
GVF_SLOT(MemorySuite, linearGradient8, 27);
GVF_SLOT(MemorySuite, radialGradient8, 28);
GVF_SLOT(MemorySuite, boundsOfNonBackground8, 29);
GVF_SLOT(MemorySuite, tilePlane8, 30);
GVF_SLOT(MemorySuite, tileBitPlane, 31);
GVF_SLOT(MemorySuite, sumPlane8, 32);
GVF_SLOT(MemorySuite, sumBitPlane, 33);
GVF_SLOT(MemorySuite, sumMappedPlane8, 34);
GVF_SLOT(MemorySuite, sumPlaneStrided8, 35);
GVF_SLOT(MemorySuite, boundsOfNonValue8, 36);
// A reserved place is listed like any other, so the numbers run from 0 to 137 without a hole and a
// null entry still counts towards the total.
GVF_SLOT(MemorySuite, unused37, 37);
GVF_SLOT(MemorySuite, reduceBitmap4To8, 38);
GVF_SLOT(MemorySuite, reduceHalfMasked8, 39);
GVF_SLOT(MemorySuite, reduceHalf8, 40);
GVF_SLOT(MemorySuite, scaleNearest8, 41);
GVF_SLOT(MemorySuite, scaleNearest32, 42);
GVF_SLOT(MemorySuite, scaleNearestInterleave3, 43);
GVF_SLOT(MemorySuite, scaleNearestInterleave4, 44);
GVF_SLOT(MemorySuite, scaleNearestBits, 45);
GVF_SLOT(MemorySuite, scaleNearestRangeToBits, 46);
GVF_SLOT(MemorySuite, applyCurve16, 47);
GVF_SLOT(MemorySuite, reflectedGradient8, 48);
GVF_SLOT(MemorySuite, angleGradient8, 49);
GVF_SLOT(MemorySuite, diamondGradient8, 50);
GVF_SLOT(MemorySuite, packXRGB8, 51);
GVF_SLOT(MemorySuite, packQuad8, 52);
GVF_SLOT(MemorySuite, unpackXRGB8, 53);
GVF_SLOT(MemorySuite, unpackQuad8, 54);
GVF_SLOT(MemorySuite, unused55, 55);
GVF_SLOT(MemorySuite, reduceHalf16To8, 56);
GVF_SLOT(MemorySuite, scaleNearest16To8, 57);
GVF_SLOT(MemorySuite, swapRun16, 58);
GVF_SLOT(MemorySuite, swapRun24, 59);
GVF_SLOT(MemorySuite, swapRun32, 60);
GVF_SLOT(MemorySuite, mapPlaneThroughTable, 61);
GVF_SLOT(MemorySuite, applyCurve16Fine, 62);
GVF_SLOT(MemorySuite, sumPlane16, 63);
GVF_SLOT(MemorySuite, invertPlane16, 64);
GVF_SLOT(MemorySuite, fillRun16, 65);
GVF_SLOT(MemorySuite, fillPlane16, 66);
GVF_SLOT(MemorySuite, copyPlaneStrided16, 67);
GVF_SLOT(MemorySuite, fillPlaneStrided16, 68);
GVF_SLOT(MemorySuite, packXRGB16, 69);
GVF_SLOT(MemorySuite, unpackXRGB16, 70);
GVF_SLOT(MemorySuite, packQuad16, 71);
GVF_SLOT(MemorySuite, unpackQuad16, 72);
GVF_SLOT(MemorySuite, thresholdBounds8, 73);
GVF_SLOT(MemorySuite, scaleNearestBitsTo8, 74);
GVF_SLOT(MemorySuite, fillRun64, 75);
GVF_SLOT(MemorySuite, scaleNearest64, 76);
GVF_SLOT(MemorySuite, orRun32, 77);
GVF_SLOT(MemorySuite, scaleNearestBitsToPixels16, 78);
GVF_SLOT(MemorySuite, reduceOpaque4To8, 79);
GVF_SLOT(MemorySuite, reduceOpaque5To8, 80);
GVF_SLOT(MemorySuite, reduceBlocksWeighted8, 81);
GVF_SLOT(MemorySuite, reduceBlocks8, 82);
GVF_SLOT(MemorySuite, constantOfPlane16, 83);
GVF_SLOT(MemorySuite, linearGradient16, 84);
GVF_SLOT(MemorySuite, radialGradient16, 85);
GVF_SLOT(MemorySuite, reflectedGradient16, 86);
GVF_SLOT(MemorySuite, angleGradient16, 87);
GVF_SLOT(MemorySuite, diamondGradient16, 88);
GVF_SLOT(MemorySuite, boundsOfNonValue16, 89);
GVF_SLOT(MemorySuite, thresholdBounds16, 90);
GVF_SLOT(MemorySuite, countNonZero8, 91);
GVF_SLOT(MemorySuite, countNonZero16, 92);
GVF_SLOT(MemorySuite, accumulateMasked8, 93);
GVF_SLOT(MemorySuite, accumulateMasked16, 94);
GVF_SLOT(MemorySuite, reduceBitmap4To16, 95);
GVF_SLOT(MemorySuite, reduceHalf8To16, 96);
GVF_SLOT(MemorySuite, reduceBlocks8To16, 97);
GVF_SLOT(MemorySuite, reduceBlocksWeighted8To16, 98);
GVF_SLOT(MemorySuite, reduceOpaque4To16, 99);
GVF_SLOT(MemorySuite, reduceOpaque5To16, 100);
GVF_SLOT(MemorySuite, tilePlane16, 101);
GVF_SLOT(MemorySuite, isConstantPlane16, 102);
GVF_SLOT(MemorySuite, reduceHalf16, 103);
GVF_SLOT(MemorySuite, thresholdToBits16, 104);
GVF_SLOT(MemorySuite, mapPixelBytes3, 105);
GVF_SLOT(MemorySuite, reduceHalfMasked16To8, 106);
GVF_SLOT(MemorySuite, reduceHalfFloat, 107);
GVF_SLOT(MemorySuite, fillPlane32, 108);
GVF_SLOT(MemorySuite, copyPlaneStrided32, 109);
GVF_SLOT(MemorySuite, fillPlaneStrided32, 110);
GVF_SLOT(MemorySuite, fillRun32, 111);
GVF_SLOT(MemorySuite, scaleNearestFloatTo8, 112);
GVF_SLOT(MemorySuite, boundsOfNonValueFloat, 113);
GVF_SLOT(MemorySuite, thresholdBoundsFloat, 114);
GVF_SLOT(MemorySuite, swapRun64, 115);
GVF_SLOT(MemorySuite, scaleNearest16, 116);
GVF_SLOT(MemorySuite, scaleNearestFloat, 117);
GVF_SLOT(MemorySuite, scaleNearestFloatTo16, 118);
GVF_SLOT(MemorySuite, sumPlaneFloat, 119);
GVF_SLOT(MemorySuite, accumulateMaskedFloat, 120);
GVF_SLOT(MemorySuite, packXRGB32, 121);
GVF_SLOT(MemorySuite, unpackXRGB32, 122);
GVF_SLOT(MemorySuite, reduceBitmap4ToFloat, 123);
GVF_SLOT(MemorySuite, invertPlaneFloat, 124);
GVF_SLOT(MemorySuite, reduceHalf8ToFloat, 125);
GVF_SLOT(MemorySuite, reduceBlocks8ToFloat, 126);
GVF_SLOT(MemorySuite, reduceBlocksWeighted8ToFloat, 127);
GVF_SLOT(MemorySuite, reduceOpaque4ToFloat, 128);
GVF_SLOT(MemorySuite, reduceOpaque5ToFloat, 129);
GVF_SLOT(MemorySuite, unpackQuad32, 130);
GVF_SLOT(MemorySuite, tilePlane32, 131);
GVF_SLOT(MemorySuite, expandBitsTo16, 132);
GVF_SLOT(MemorySuite, expandBitsToFloat, 133);
GVF_SLOT(MemorySuite, isConstantPlaneFloat, 134);
GVF_SLOT(MemorySuite, constantOfPlaneFloat, 135);
GVF_SLOT(MemorySuite, fillRunFloat, 136);
GVF_SLOT(MemorySuite, fillPlaneFloat, 137);
// This is a count and not a number: the last entry is 137 and the suite has 138 entries. It equals
// ConversionSuite::kFirstSlot, and the two have to stay equal for the numbering to run on.
GVF_SLOT_COUNT(MemorySuite, 138);

// Holds numbers 138 to 203, 66 entries, none of them reserved. A place within this suite and a
// number in the table differ by 138: pin16 has 41 entries before it, so it is element 41 of the
// suite and number 138 + 41 = 179.
struct ConversionSuite {
  // The number of the first entry, which has to equal the size of MemorySuite. Being static, it
  // takes no room in the object, so the first thing stored in the suite is still its first entry.
  // A plain data member here would move the entries away from the start.
  static constexpr size_t kFirstSlot = 138;

  Slot<ConvertXRGBToGray8> convertXRGBToGray8 = ConvertXRGBToGray8;
  Slot<ConvertHSBToRGBPixels8> convertHSBToRGBPixels8 = ConvertHSBToRGBPixels8;
  Slot<ConvertHSLToRGBPixels8> convertHSLToRGBPixels8 = ConvertHSLToRGBPixels8;
  Slot<MapRGBPlanesToWebPalette> mapRGBPlanesToWebPalette = MapRGBPlanesToWebPalette;
  Slot<ReduceBitmapToGray8> reduceBitmapToGray8 = ReduceBitmapToGray8;
  Slot<DiffuseToBilevel8> diffuseToBilevel8 = DiffuseToBilevel8;
  Slot<OrderedDitherToBitmap> orderedDitherToBitmap = OrderedDitherToBitmap;
  Slot<PatternDitherToBitmap> patternDitherToBitmap = PatternDitherToBitmap;
  Slot<ConvertRGBToGray8> convertRGBToGray8 = ConvertRGBToGray8;
  Slot<ConvertCMYKToGray8> convertCMYKToGray8 = ConvertCMYKToGray8;
  Slot<PremultiplyRGBAPixels8> premultiplyRGBAPixels8 = PremultiplyRGBAPixels8;
  Slot<ColorizeRGB8> colorizeRGB8 = ColorizeRGB8;
  Slot<ColorizeCMYK8> colorizeCMYK8 = ColorizeCMYK8;
  Slot<HueSaturationLab8> hueSaturationLab8 = HueSaturationLab8;
  Slot<HueSaturationRGB8> hueSaturationRGB8 = HueSaturationRGB8;
  Slot<SelectiveColor8> selectiveColor8 = SelectiveColor8;
  // The plain conversions between 8 and 16 bits are 155 and 156, followed by rescale16 at 157.
  // Their strided forms are three further on at 158 and 159, but the strided form of rescale16 is
  // not at 160: it is number 195.
  Slot<ConvertThree16To8> convertThree16To8 = ConvertThree16To8;
  Slot<Convert16To8> convert16To8 = Convert16To8;
  Slot<Convert8To16> convert8To16 = Convert8To16;
  Slot<Rescale16> rescale16 = Rescale16;
  Slot<Convert16To8Strided> convert16To8Strided = Convert16To8Strided;
  Slot<Convert8To16Strided> convert8To16Strided = Convert8To16Strided;
  Slot<ConvertHSLToRGBPixels16> convertHSLToRGBPixels16 = ConvertHSLToRGBPixels16;
  // Two entries serve 16-bit RGB here: this one at 161 and hueSaturationRGB16Mask16 at 187. They
  // are different routines with their own places, so one cannot stand in for the other by number.
  Slot<HueSaturationRGB16> hueSaturationRGB16 = HueSaturationRGB16;
  Slot<ColorizeRGB16> colorizeRGB16 = ColorizeRGB16;
  Slot<ColorizeCMYK16> colorizeCMYK16 = ColorizeCMYK16;
  Slot<ChannelMixerRGB8> channelMixerRGB8 = ChannelMixerRGB8;
  Slot<ChannelMixerCMYK8> channelMixerCMYK8 = ChannelMixerCMYK8;
  Slot<ChannelMixerRGB16> channelMixerRGB16 = ChannelMixerRGB16;
  Slot<ChannelMixerCMYK16> channelMixerCMYK16 = ChannelMixerCMYK16;
  Slot<AccumulateColorHistogram> accumulateColorHistogram = AccumulateColorHistogram;
  Slot<BuildExactPalette> buildExactPalette = BuildExactPalette;
  Slot<BuildAdaptivePalette> buildAdaptivePalette = BuildAdaptivePalette;
  Slot<SelectTopColors> selectTopColors = SelectTopColors;
  Slot<AddDominantColors> addDominantColors = AddDominantColors;
  Slot<BuildPaletteLookup> buildPaletteLookup = BuildPaletteLookup;
  // The five mapToPalette entries are neighbours, 174 to 178, in the order nearest, diffusion,
  // dithered, pattern, noise. Another method cannot be put among them without moving pin16 and
  // everything after it.
  Slot<MapToPaletteNearest> mapToPaletteNearest = MapToPaletteNearest;
  Slot<MapToPaletteDiffusion> mapToPaletteDiffusion = MapToPaletteDiffusion;
  Slot<MapToPaletteDithered> mapToPaletteDithered = MapToPaletteDithered;
  Slot<MapToPalettePattern> mapToPalettePattern = MapToPalettePattern;
  Slot<MapToPaletteNoise> mapToPaletteNoise = MapToPaletteNoise;
  Slot<Pin16> pin16 = Pin16;
  Slot<ExpandThroughTable64> expandThroughTable64 = ExpandThroughTable64;
  Slot<GradientMapGray> gradientMapGray = GradientMapGray;
  Slot<GradientMapRGB> gradientMapRGB = GradientMapRGB;
  Slot<GradientMapCMYK> gradientMapCMYK = GradientMapCMYK;
  Slot<GradientMapOneToThree> gradientMapOneToThree = GradientMapOneToThree;
  // A separate routine from convertHSBToRGBPixels8, which is number 139. This one is 185, and both
  // stay callable, so neither place may be redirected to the other's number.
  Slot<ConvertHSBToRGBPixelsPrecise8> convertHSBToRGBPixelsPrecise8 = ConvertHSBToRGBPixelsPrecise8;
  Slot<SelectiveColor16> selectiveColor16 = SelectiveColor16;
  Slot<HueSaturationRGB16Mask16> hueSaturationRGB16Mask16 = HueSaturationRGB16Mask16;
  Slot<ConvertRGBToGray16> convertRGBToGray16 = ConvertRGBToGray16;
  Slot<ConvertCMYKToGray16> convertCMYKToGray16 = ConvertCMYKToGray16;
  Slot<HueSaturationLab16> hueSaturationLab16 = HueSaturationLab16;
  Slot<ReverseBitOrder> reverseBitOrder = ReverseBitOrder;
  Slot<ConvertUnsigned16ToSigned> convertUnsigned16ToSigned = ConvertUnsigned16ToSigned;
  Slot<ConvertSigned16ToUnsigned> convertSigned16ToUnsigned = ConvertSigned16ToUnsigned;
  Slot<Halve16> halve16 = Halve16;
  Slot<Rescale16Strided> rescale16Strided = Rescale16Strided;
  // The four conversions to and from float are 196 to 199, and three of them have a strided form
  // four places on, at 200 to 202. The fourth, convert16ToFloat, does not: 199 + 4 = 203 is
  // channelMixerRGB32.
  Slot<ConvertFloatTo8> convertFloatTo8 = ConvertFloatTo8;
  Slot<ConvertFloatTo16> convertFloatTo16 = ConvertFloatTo16;
  Slot<Convert8ToFloat> convert8ToFloat = Convert8ToFloat;
  Slot<Convert16ToFloat> convert16ToFloat = Convert16ToFloat;
  Slot<ConvertFloatTo8Strided> convertFloatTo8Strided = ConvertFloatTo8Strided;
  Slot<ConvertFloatTo16Strided> convertFloatTo16Strided = ConvertFloatTo16Strided;
  Slot<Convert8ToFloatStrided> convert8ToFloatStrided = Convert8ToFloatStrided;
  Slot<ChannelMixerRGB32> channelMixerRGB32 = ChannelMixerRGB32;
};
// The list starts at 138 and not at 0, because GVF_SLOT is given numbers of the whole table here
// too. The number minus kFirstSlot is the place within the suite.
GVF_SLOT(ConversionSuite, convertXRGBToGray8, 138);
GVF_SLOT(ConversionSuite, convertHSBToRGBPixels8, 139);
GVF_SLOT(ConversionSuite, convertHSLToRGBPixels8, 140);
GVF_SLOT(ConversionSuite, mapRGBPlanesToWebPalette, 141);
GVF_SLOT(ConversionSuite, reduceBitmapToGray8, 142);
GVF_SLOT(ConversionSuite, diffuseToBilevel8, 143);
GVF_SLOT(ConversionSuite, orderedDitherToBitmap, 144);
GVF_SLOT(ConversionSuite, patternDitherToBitmap, 145);
GVF_SLOT(ConversionSuite, convertRGBToGray8, 146);
GVF_SLOT(ConversionSuite, convertCMYKToGray8, 147);
GVF_SLOT(ConversionSuite, premultiplyRGBAPixels8, 148);
GVF_SLOT(ConversionSuite, colorizeRGB8, 149);
GVF_SLOT(ConversionSuite, colorizeCMYK8, 150);
GVF_SLOT(ConversionSuite, hueSaturationLab8, 151);
GVF_SLOT(ConversionSuite, hueSaturationRGB8, 152);
GVF_SLOT(ConversionSuite, selectiveColor8, 153);
GVF_SLOT(ConversionSuite, convertThree16To8, 154);
GVF_SLOT(ConversionSuite, convert16To8, 155);
GVF_SLOT(ConversionSuite, convert8To16, 156);
GVF_SLOT(ConversionSuite, rescale16, 157);
GVF_SLOT(ConversionSuite, convert16To8Strided, 158);
GVF_SLOT(ConversionSuite, convert8To16Strided, 159);
GVF_SLOT(ConversionSuite, convertHSLToRGBPixels16, 160);
GVF_SLOT(ConversionSuite, hueSaturationRGB16, 161);
GVF_SLOT(ConversionSuite, colorizeRGB16, 162);
GVF_SLOT(ConversionSuite, colorizeCMYK16, 163);
GVF_SLOT(ConversionSuite, channelMixerRGB8, 164);
GVF_SLOT(ConversionSuite, channelMixerCMYK8, 165);
GVF_SLOT(ConversionSuite, channelMixerRGB16, 166);
GVF_SLOT(ConversionSuite, channelMixerCMYK16, 167);
GVF_SLOT(ConversionSuite, accumulateColorHistogram, 168);
GVF_SLOT(ConversionSuite, buildExactPalette, 169);
GVF_SLOT(ConversionSuite, buildAdaptivePalette, 170);
GVF_SLOT(ConversionSuite, selectTopColors, 171);
GVF_SLOT(ConversionSuite, addDominantColors, 172);
GVF_SLOT(ConversionSuite, buildPaletteLookup, 173);
GVF_SLOT(ConversionSuite, mapToPaletteNearest, 174);
GVF_SLOT(ConversionSuite, mapToPaletteDiffusion, 175);
GVF_SLOT(ConversionSuite, mapToPaletteDithered, 176);
GVF_SLOT(ConversionSuite, mapToPalettePattern, 177);
GVF_SLOT(ConversionSuite, mapToPaletteNoise, 178);
GVF_SLOT(ConversionSuite, pin16, 179);
GVF_SLOT(ConversionSuite, expandThroughTable64, 180);
GVF_SLOT(ConversionSuite, gradientMapGray, 181);
GVF_SLOT(ConversionSuite, gradientMapRGB, 182);
GVF_SLOT(ConversionSuite, gradientMapCMYK, 183);
GVF_SLOT(ConversionSuite, gradientMapOneToThree, 184);
GVF_SLOT(ConversionSuite, convertHSBToRGBPixelsPrecise8, 185);
GVF_SLOT(ConversionSuite, selectiveColor16, 186);
GVF_SLOT(ConversionSuite, hueSaturationRGB16Mask16, 187);
GVF_SLOT(ConversionSuite, convertRGBToGray16, 188);
GVF_SLOT(ConversionSuite, convertCMYKToGray16, 189);
GVF_SLOT(ConversionSuite, hueSaturationLab16, 190);
GVF_SLOT(ConversionSuite, reverseBitOrder, 191);
GVF_SLOT(ConversionSuite, convertUnsigned16ToSigned, 192);
GVF_SLOT(ConversionSuite, convertSigned16ToUnsigned, 193);
GVF_SLOT(ConversionSuite, halve16, 194);
GVF_SLOT(ConversionSuite, rescale16Strided, 195);
GVF_SLOT(ConversionSuite, convertFloatTo8, 196);
GVF_SLOT(ConversionSuite, convertFloatTo16, 197);
GVF_SLOT(ConversionSuite, convert8ToFloat, 198);
GVF_SLOT(ConversionSuite, convert16ToFloat, 199);
GVF_SLOT(ConversionSuite, convertFloatTo8Strided, 200);
GVF_SLOT(ConversionSuite, convertFloatTo16Strided, 201);
GVF_SLOT(ConversionSuite, convert8ToFloatStrided, 202);
GVF_SLOT(ConversionSuite, channelMixerRGB32, 203);
// The count covers this suite alone, although the numbers above it are those of the whole table:
// 203 - 138 + 1 = 66.
GVF_SLOT_COUNT(ConversionSuite, 66);

// Holds numbers 204 to 244. It contains no null entry: the places without work to do are filled
// with small routines, so a client may call them and gets a fixed answer.
struct FileSuite {
  // The sizes of the two suites before it, 138 + 66 = 204. If either suite changed its size, this
  // constant and the numbers listed below would have to follow.
  static constexpr size_t kFirstSlot = 204;

  // With a limitBase of 2560000 the limit is 2560000 / 256 + 32768 = 42768, so a request of 50000
  // gives 42768, one of 500 gives 1024 and one of -1 gives 42768. The limit stops growing at a
  // limitBase of 8388608. Dividing before adding keeps the sum within 32 bits even for the largest
  // limitBase.
  Slot<PinScaleFactor> pinScaleFactor = PinScaleFactor;
  Slot<PackBitsRowSizes> packBitsRowSizes = PackBitsRowSizes;
  Slot<PackBitsEncodeRows> packBitsEncodeRows = PackBitsEncodeRows;
  Slot<PackBitsDecodeRows> packBitsDecodeRows = PackBitsDecodeRows;
  Slot<AllPixelsNeutral> allPixelsNeutral = AllPixelsNeutral;
  Slot<AllPixelsBilevel> allPixelsBilevel = AllPixelsBilevel;
  Slot<AnyPixelPadNonzero> anyPixelPadNonzero = AnyPixelPadNonzero;
  Slot<Unpack4BitRow> unpack4BitRow = Unpack4BitRow;
  Slot<Unpack2BitRow> unpack2BitRow = Unpack2BitRow;
  Slot<PackBitsEncode16> packBitsEncode16 = PackBitsEncode16;
  Slot<PackBitsDecode16> packBitsDecode16 = PackBitsDecode16;
  Slot<UnpackRGB555> unpackRGB555 = UnpackRGB555;
  Slot<PackRGB555> packRGB555 = PackRGB555;
  Slot<Pack4BitRow> pack4BitRow = Pack4BitRow;
  Slot<Pack2BitRow> pack2BitRow = Pack2BitRow;
  // Numbers 219 and 220 answer 0 and 1 as 16-bit integers, while 222 and 224 answer false as a
  // bool. The return types differ, so the stubs are not interchangeable even where the answer
  // means the same.
  Slot<StubReturnZero> stubReturnZero = StubReturnZero;
  Slot<StubReturnOne> stubReturnOne = StubReturnOne;
  // A working routine in the middle of the stubs: 219 and 220 come before it and 222 to 224 after
  // it. The five stubs are therefore not one block that could be handled or removed as a range.
  Slot<PackBitsDecode> packBitsDecode = PackBitsDecode;
  Slot<StubReturnFalse> stubReturnFalse = StubReturnFalse;
  Slot<StubNoOperation> stubNoOperation = StubNoOperation;
  // Has the same body as StubReturnFalse, yet keeps its own place, 224, with StubNoOperation
  // between them at 223. Merging the two entries would move differenceRows8 and everything after
  // it.
  Slot<StubReturnFalseToo> stubReturnFalseToo = StubReturnFalseToo;
  Slot<DifferenceRows8> differenceRows8 = DifferenceRows8;
  Slot<AccumulateRows8> accumulateRows8 = AccumulateRows8;
  Slot<Unpack4BitSamples> unpack4BitSamples = Unpack4BitSamples;
  Slot<Unpack2BitSamples> unpack2BitSamples = Unpack2BitSamples;
  Slot<Unpack1BitSamples> unpack1BitSamples = Unpack1BitSamples;
  Slot<ShiftInBitPlane> shiftInBitPlane = ShiftInBitPlane;
  Slot<ToggleSign8> toggleSign8 = ToggleSign8;
  Slot<PackBitsConstantRowSizes> packBitsConstantRowSizes = PackBitsConstantRowSizes;
  Slot<PackBitsEncodeConstantRows> packBitsEncodeConstantRows = PackBitsEncodeConstantRows;
  Slot<RecoverAlphaFromTwoMattes> recoverAlphaFromTwoMattes = RecoverAlphaFromTwoMattes;
  Slot<DifferenceRows16> differenceRows16 = DifferenceRows16;
  Slot<AccumulateRows16> accumulateRows16 = AccumulateRows16;
  Slot<ConvertDoubleToFloat> convertDoubleToFloat = ConvertDoubleToFloat;
  // The two directions are not listed in one fixed order. For half floats the conversion to float
  // comes first, 238 before 240, with unpack12BitSamples between them. For the 24-bit format the
  // conversion from float comes first, 241 before 242.
  Slot<ConvertHalfToFloat> convertHalfToFloat = ConvertHalfToFloat;
  Slot<Unpack12BitSamples> unpack12BitSamples = Unpack12BitSamples;
  Slot<ConvertFloatToHalf> convertFloatToHalf = ConvertFloatToHalf;
  Slot<ConvertFloatTo24> convertFloatTo24 = ConvertFloatTo24;
  Slot<Convert24ToFloat> convert24ToFloat = Convert24ToFloat;
  Slot<FloatPredictorEncodeRows> floatPredictorEncodeRows = FloatPredictorEncodeRows;
  // The end of the whole table, and the one place where an entry can be added without moving
  // another. It would become number 245, with a GVF_SLOT line of its own and the count of this
  // suite raised from 41 to 42.
  Slot<FloatPredictorDecodeRows> floatPredictorDecodeRows = FloatPredictorDecodeRows;
};
GVF_SLOT(FileSuite, pinScaleFactor, 204);
GVF_SLOT(FileSuite, packBitsRowSizes, 205);
GVF_SLOT(FileSuite, packBitsEncodeRows, 206);
GVF_SLOT(FileSuite, packBitsDecodeRows, 207);
GVF_SLOT(FileSuite, allPixelsNeutral, 208);
GVF_SLOT(FileSuite, allPixelsBilevel, 209);
GVF_SLOT(FileSuite, anyPixelPadNonzero, 210);
GVF_SLOT(FileSuite, unpack4BitRow, 211);
GVF_SLOT(FileSuite, unpack2BitRow, 212);
GVF_SLOT(FileSuite, packBitsEncode16, 213);
GVF_SLOT(FileSuite, packBitsDecode16, 214);
GVF_SLOT(FileSuite, unpackRGB555, 215);
GVF_SLOT(FileSuite, packRGB555, 216);
GVF_SLOT(FileSuite, pack4BitRow, 217);
GVF_SLOT(FileSuite, pack2BitRow, 218);
GVF_SLOT(FileSuite, stubReturnZero, 219);
GVF_SLOT(FileSuite, stubReturnOne, 220);
GVF_SLOT(FileSuite, packBitsDecode, 221);
GVF_SLOT(FileSuite, stubReturnFalse, 222);
GVF_SLOT(FileSuite, stubNoOperation, 223);
GVF_SLOT(FileSuite, stubReturnFalseToo, 224);
GVF_SLOT(FileSuite, differenceRows8, 225);
GVF_SLOT(FileSuite, accumulateRows8, 226);
GVF_SLOT(FileSuite, unpack4BitSamples, 227);
GVF_SLOT(FileSuite, unpack2BitSamples, 228);
GVF_SLOT(FileSuite, unpack1BitSamples, 229);
GVF_SLOT(FileSuite, shiftInBitPlane, 230);
GVF_SLOT(FileSuite, toggleSign8, 231);
GVF_SLOT(FileSuite, packBitsConstantRowSizes, 232);
GVF_SLOT(FileSuite, packBitsEncodeConstantRows, 233);
GVF_SLOT(FileSuite, recoverAlphaFromTwoMattes, 234);
GVF_SLOT(FileSuite, differenceRows16, 235);
GVF_SLOT(FileSuite, accumulateRows16, 236);
GVF_SLOT(FileSuite, convertDoubleToFloat, 237);
GVF_SLOT(FileSuite, convertHalfToFloat, 238);
GVF_SLOT(FileSuite, unpack12BitSamples, 239);
GVF_SLOT(FileSuite, convertFloatToHalf, 240);
GVF_SLOT(FileSuite, convertFloatTo24, 241);
GVF_SLOT(FileSuite, convert24ToFloat, 242);
GVF_SLOT(FileSuite, floatPredictorEncodeRows, 243);
GVF_SLOT(FileSuite, floatPredictorDecodeRows, 244);
// Together the suites have 138 + 66 + 41 = 245 entries, which agrees with 244 as the last number.
GVF_SLOT_COUNT(FileSuite, 41);

}  // namespace routines

// Has no members of its own, so kPixelRoutines.copyPlane finds the entry in its base. A member
// name must therefore be unique across the three suites, or its use through the table becomes
// ambiguous. That already holds for kFirstSlot, which two suites declare: name it through its
// suite, as in FileSuite::kFirstSlot. The bases are written in the order of their numbers, and
// being a struct makes them public.
struct PixelRoutineTable : routines::MemorySuite, routines::ConversionSuite, routines::FileSuite {};

// The empty braces initialise each suite in turn, and each entry then takes the value written
// beside it. With inline, the source files that include this header share one object with one
// address; without it, each would have its own copy. As the object is constant, an entry cannot be
// replaced while the program runs.
inline constexpr PixelRoutineTable kPixelRoutines{};

}  // namespace gvf
