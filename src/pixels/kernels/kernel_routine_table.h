/*
 * Builds one constant table of 280 function pointers from six structs, each a consecutive run of
 * slots whose contents are written as default member initializers. KernelRoutineTable inherits the
 * six in slot order, so a routine can be reached by field name through the whole table or through
 * the suite it belongs to. A slot number is not stored anywhere: it follows from the field's place
 * in its struct and the struct's place in the base list. A static_assert holds the total, and
 * kKernelRoutines is made from the initializers alone.
 */
#pragma once

// The kernel routine table, through which transforms, filters and shapes reach their innermost
// pixel loops:
//
//   kKernelRoutines.weightedResampleH8(src, dst, rows, cols, colIndex, phases, srcRowBytes, ...);
//
// It is a compile-time constant that no code stores into, so every slot always holds the routine
// named here, and a call through it is a direct call. Each routine is described in the header that
// declares it; all follow the conventions of "kernel_settings.h": a count below 1 does nothing,
// strides are signed bytes, and nothing is allocated or reported.
//
// The order of the fields is an interface: Gestalt publishes the suites as arrays, and the
// comments give the slot numbers. Slots 51 and 190 are empty by design. The slots from 267 hold
// the plane services of the pixel storage and the guarded transform drivers; they are filled
// where those live.

#include "pixels/kernels/affine_runs.h"
#include "pixels/kernels/coordinate_maps.h"
#include "pixels/kernels/coverage_kernels.h"
#include "pixels/kernels/ellipse_coverage.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/kernels/masked_paint.h"
#include "pixels/kernels/noise_dither.h"
#include "pixels/kernels/plane_access.h"
#include "pixels/kernels/plane_blends.h"
#include "pixels/kernels/plane_filters.h"
#include "pixels/kernels/pyramids.h"
#include "pixels/kernels/resampling_rows.h"
#include "pixels/kernels/selection_slot_types.h"
#include "pixels/kernels/soft_round_tip.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace kernels {

using routines::Slot;
using EmptySlot = void (*)();

// Slots 0 to 46.
struct ResamplingSuite {
  // An entry names its routine twice: as the template argument, which ties the slot's type to that
  // routine, and as the initializer, which is what the slot holds. The field differs from the
  // routine only in its lower-case first letter, which is enough to keep it from hiding the
  // routine's name inside the struct. To point a slot at another routine, change both.
  Slot<NearestResample8> nearestResample8 = NearestResample8;  // 0
  Slot<NearestResample1> nearestResample1 = NearestResample1;
  Slot<BoxReduceH8> boxReduceH8 = BoxReduceH8;
  Slot<BoxReduceV8> boxReduceV8 = BoxReduceV8;
  Slot<SetKernelWeights> setKernelWeights = SetKernelWeights;
  Slot<WeightedResampleH8> weightedResampleH8 = WeightedResampleH8;
  Slot<WeightedResampleV8> weightedResampleV8 = WeightedResampleV8;
  Slot<StretchRows8> stretchRows8 = StretchRows8;
  Slot<PerspectiveRows8> perspectiveRows8 = PerspectiveRows8;
  Slot<CoordMap1D8> coordMap1D8 = CoordMap1D8;
  // The maps do not alternate with their Clip forms: 1D and 2D stand at 9 and 10, and the Clip
  // forms of both follow at 11 and 12.
  Slot<CoordMap2D8> coordMap2D8 = CoordMap2D8;  // 10
  Slot<CoordMap1D8Clip> coordMap1D8Clip = CoordMap1D8Clip;
  Slot<CoordMap2D8Clip> coordMap2D8Clip = CoordMap2D8Clip;
  // Wider forms are not at a fixed distance from the 8-bit ones: StretchRows goes from 7 to 13,
  // six apart, and WeightedResampleH from 5 to 14, nine apart. Code that chooses by sample width
  // has to name the slot and cannot add an offset.
  Slot<StretchRows16> stretchRows16 = StretchRows16;
  Slot<WeightedResampleH16> weightedResampleH16 = WeightedResampleH16;
  Slot<WeightedResampleV16> weightedResampleV16 = WeightedResampleV16;
  Slot<BoxReduceH16> boxReduceH16 = BoxReduceH16;
  Slot<BoxReduceV16> boxReduceV16 = BoxReduceV16;
  Slot<NearestResample16> nearestResample16 = NearestResample16;
  Slot<CoordMap1DN8Clip> coordMap1DN8Clip = CoordMap1DN8Clip;
  Slot<CoordMap2DN8Clip> coordMap2DN8Clip = CoordMap2DN8Clip;  // 20
  Slot<CoordMap1DWideN8Clip> coordMap1DWideN8Clip = CoordMap1DWideN8Clip;
  Slot<CoordMap2DWideN8Clip> coordMap2DWideN8Clip = CoordMap2DWideN8Clip;
  Slot<CoordMap1DWideN16Clip> coordMap1DWideN16Clip = CoordMap1DWideN16Clip;
  Slot<CoordMap2DWideN16Clip> coordMap2DWideN16Clip = CoordMap2DWideN16Clip;
  Slot<BoxReduceBlock8> boxReduceBlock8 = BoxReduceBlock8;
  Slot<StretchRowsFloat> stretchRowsFloat = StretchRowsFloat;
  Slot<WeightedResampleHFloat> weightedResampleHFloat = WeightedResampleHFloat;
  Slot<WeightedResampleVFloat> weightedResampleVFloat = WeightedResampleVFloat;
  Slot<BoxReduceHFloat> boxReduceHFloat = BoxReduceHFloat;
  Slot<BoxReduceVFloat> boxReduceVFloat = BoxReduceVFloat;  // 30
  Slot<NearestResample32> nearestResample32 = NearestResample32;
  // From here to 41 the entries do alternate, the plain run on an even slot and its Clip form on
  // the odd one after it: affineRun16 is 38 and affineRun16Clip is 39.
  Slot<AffineRun8> affineRun8 = AffineRun8;
  Slot<AffineRun8Clip> affineRun8Clip = AffineRun8Clip;
  Slot<AffineRun8To16> affineRun8To16 = AffineRun8To16;
  Slot<AffineRun8To16Clip> affineRun8To16Clip = AffineRun8To16Clip;
  Slot<AffineRun16To8> affineRun16To8 = AffineRun16To8;
  Slot<AffineRun16To8Clip> affineRun16To8Clip = AffineRun16To8Clip;
  Slot<AffineRun16> affineRun16 = AffineRun16;
  Slot<AffineRun16Clip> affineRun16Clip = AffineRun16Clip;
  Slot<AffineRun32> affineRun32 = AffineRun32;  // 40
  Slot<AffineRun32Clip> affineRun32Clip = AffineRun32Clip;
  Slot<ScanTexturedSpans> scanTexturedSpans = ScanTexturedSpans;
  Slot<ScanTexturedSpansClip> scanTexturedSpansClip = ScanTexturedSpansClip;
  Slot<FillSpans8> fillSpans8 = FillSpans8;
  Slot<FillSpans16> fillSpans16 = FillSpans16;
  // The suite has 47 entries, counted from 0. A field added after this one would take number 47
  // from blockSum8 and move each later suite on by one.
  Slot<FillSpans32> fillSpans32 = FillSpans32;  // 46
};

// Slots 47 to 50, and the empty slot 51.
struct RasterSuite {
  // Number 47 comes from the size of ResamplingSuite, which precedes this struct in the base list;
  // nothing here states it. With 8-byte pointers the suite begins 47 * 8 = 376 bytes into the
  // table.
  Slot<BlockSum8> blockSum8 = BlockSum8;  // 47
  Slot<BlockSumLookup8> blockSumLookup8 = BlockSumLookup8;
  Slot<CoverageAverage8> coverageAverage8 = CoverageAverage8;
  Slot<BlockReplicate8> blockReplicate8 = BlockReplicate8;  // 50
};

// One null entry in a struct of its own, so that RasterSuite ends with its fourth routine and
// PaintingSuite begins with its first while the numbers between them stay unbroken. Without it
// softRoundTip8 would drop from 52 to 51, everything after it would follow, and the table would be
// 279 pointers long, which the static_assert rejects.
struct EmptySlot51 {
  // Being a function pointer, it takes exactly one slot. Code that walks the table by number has
  // to test for null before it calls, since calling a null function pointer is undefined.
  EmptySlot empty51 = nullptr;  // 51
};

// Slots 52 to 145.
struct PaintingSuite {
  Slot<SoftRoundTip8> softRoundTip8 = SoftRoundTip8;  // 52
  Slot<SetKernelSource> setKernelSource = SetKernelSource;
  // Slot 54 holds a real function, where 51 holds null, so a call made by number reaches something
  // here.
  Slot<DoNothing> doNothing = DoNothing;
  Slot<LoadKernelPlanes> loadKernelPlanes = LoadKernelPlanes;
  Slot<PaintThroughMask8> paintThroughMask8 = PaintThroughMask8;
  Slot<LightenThroughMask8> lightenThroughMask8 = LightenThroughMask8;
  Slot<SubtractThresholdPlane> subtractThresholdPlane = SubtractThresholdPlane;
  Slot<SetWhereMaskAtLeast8> setWhereMaskAtLeast8 = SetWhereMaskAtLeast8;
  Slot<ThresholdToBitmap> thresholdToBitmap = ThresholdToBitmap;  // 60
  Slot<RaiseWhereMaskAtLeast8> raiseWhereMaskAtLeast8 = RaiseWhereMaskAtLeast8;
  Slot<PaintThroughMaskOpacity8> paintThroughMaskOpacity8 = PaintThroughMaskOpacity8;
  Slot<StorePlaneBlock> storePlaneBlock = StorePlaneBlock;
  Slot<FetchPlaneBlock> fetchPlaneBlock = FetchPlaneBlock;
  // Entries too long for one line run over two, so lines and slots do not match one to one. Count
  // fields from the nearest numbered entry instead: thresholdToBitmap is 60, and five fields on
  // makes this 65.
  Slot<BlendPlaneThroughMaskOpacity8> blendPlaneThroughMaskOpacity8 =
      BlendPlaneThroughMaskOpacity8;
  Slot<SmoothPlanes8> smoothPlanes8 = SmoothPlanes8;
  Slot<SharpenPlanes8> sharpenPlanes8 = SharpenPlanes8;
  Slot<FillPlane> fillPlane = FillPlane;
  Slot<BlendPlaneThroughMask8> blendPlaneThroughMask8 = BlendPlaneThroughMask8;
  Slot<BlendPlaneRun8> blendPlaneRun8 = BlendPlaneRun8;  // 70
  Slot<LuminanceToPlane> luminanceToPlane = LuminanceToPlane;
  Slot<WeightedLuminanceToPlane> weightedLuminanceToPlane = WeightedLuminanceToPlane;
  Slot<BitmapToPlane> bitmapToPlane = BitmapToPlane;
  Slot<PlaneToBitmap> planeToBitmap = PlaneToBitmap;
  Slot<AnswerFalse> answerFalse = AnswerFalse;
  // For 8-bit samples the x3 and x4 forms stand apart from the entry without a suffix:
  // SetWhereMaskAtLeast8 is 59 and these two are 76 and 77. For 16-bit samples the three are
  // neighbours, 111 to 113, so a step that finds the x3 form in one case misses it in the other.
  Slot<SetWhereMaskAtLeast8x3> setWhereMaskAtLeast8x3 = SetWhereMaskAtLeast8x3;
  Slot<SetWhereMaskAtLeast8x4> setWhereMaskAtLeast8x4 = SetWhereMaskAtLeast8x4;
  Slot<PaintThroughMask8x3> paintThroughMask8x3 = PaintThroughMask8x3;
  Slot<PaintThroughMask8x4> paintThroughMask8x4 = PaintThroughMask8x4;
  Slot<PaintThroughMaskOpacity8x3> paintThroughMaskOpacity8x3 = PaintThroughMaskOpacity8x3;  // 80
  Slot<PaintThroughMaskOpacity8x4> paintThroughMaskOpacity8x4 = PaintThroughMaskOpacity8x4;
  Slot<StorePlaneBlocks3> storePlaneBlocks3 = StorePlaneBlocks3;
  Slot<StorePlaneBlocks4> storePlaneBlocks4 = StorePlaneBlocks4;
  Slot<FetchPlaneBlocks3> fetchPlaneBlocks3 = FetchPlaneBlocks3;
  Slot<FetchPlaneBlocks4> fetchPlaneBlocks4 = FetchPlaneBlocks4;
  Slot<BlendColourPlanesThroughMask3> blendColourPlanesThroughMask3 =
      BlendColourPlanesThroughMask3;
  Slot<BlendColourPlanesThroughMask4> blendColourPlanesThroughMask4 =
      BlendColourPlanesThroughMask4;
  Slot<BlendPlaneThroughMaskOpacity8x3> blendPlaneThroughMaskOpacity8x3 =
      BlendPlaneThroughMaskOpacity8x3;
  Slot<BlendPlaneThroughMaskOpacity8x4> blendPlaneThroughMaskOpacity8x4 =
      BlendPlaneThroughMaskOpacity8x4;
  Slot<ScreenCoverage8> screenCoverage8 = ScreenCoverage8;  // 90
  Slot<ScalePlaneByOpacity8> scalePlaneByOpacity8 = ScalePlaneByOpacity8;
  Slot<MultiplyPlanesByMask8> multiplyPlanesByMask8 = MultiplyPlanesByMask8;
  Slot<DividePlanesByMask8> dividePlanesByMask8 = DividePlanesByMask8;
  Slot<SpreadFringeColours8> spreadFringeColours8 = SpreadFringeColours8;
  Slot<RaiseCoverageToLevel8> raiseCoverageToLevel8 = RaiseCoverageToLevel8;
  Slot<RaiseCoverageToLevelPlane8> raiseCoverageToLevelPlane8 = RaiseCoverageToLevelPlane8;
  Slot<ScaleKernelPlane8> scaleKernelPlane8 = ScaleKernelPlane8;
  Slot<GetKernelPlane> getKernelPlane = GetKernelPlane;
  Slot<PyramidBytesNeeded> pyramidBytesNeeded = PyramidBytesNeeded;
  Slot<BuildPyramid> buildPyramid = BuildPyramid;  // 100
  Slot<SetPyramid> setPyramid = SetPyramid;
  Slot<SamplePyramidSpanBlend8> samplePyramidSpanBlend8 = SamplePyramidSpanBlend8;
  Slot<SamplePyramidSpan8> samplePyramidSpan8 = SamplePyramidSpan8;
  Slot<DitherByNoise8> ditherByNoise8 = DitherByNoise8;
  Slot<SamplePyramidAreaBlend8> samplePyramidAreaBlend8 = SamplePyramidAreaBlend8;
  Slot<SamplePyramidArea8> samplePyramidArea8 = SamplePyramidArea8;
  Slot<CopyPyramidRegion> copyPyramidRegion = CopyPyramidRegion;
  // The 16-bit paint entries keep the three forms together, at 108, 109 and 110, where their 8-bit
  // counterparts are at 56, 78 and 79.
  Slot<PaintThroughMask16> paintThroughMask16 = PaintThroughMask16;
  Slot<PaintThroughMask16x3> paintThroughMask16x3 = PaintThroughMask16x3;
  Slot<PaintThroughMask16x4> paintThroughMask16x4 = PaintThroughMask16x4;  // 110
  Slot<SetWhereMaskAtLeast16> setWhereMaskAtLeast16 = SetWhereMaskAtLeast16;
  Slot<SetWhereMaskAtLeast16x3> setWhereMaskAtLeast16x3 = SetWhereMaskAtLeast16x3;
  Slot<SetWhereMaskAtLeast16x4> setWhereMaskAtLeast16x4 = SetWhereMaskAtLeast16x4;
  Slot<PaintThroughMaskOpacity16> paintThroughMaskOpacity16 = PaintThroughMaskOpacity16;
  Slot<PaintThroughMaskOpacity16x3> paintThroughMaskOpacity16x3 = PaintThroughMaskOpacity16x3;
  Slot<PaintThroughMaskOpacity16x4> paintThroughMaskOpacity16x4 = PaintThroughMaskOpacity16x4;
  Slot<SamplePyramidSpanOverBlend8> samplePyramidSpanOverBlend8 = SamplePyramidSpanOverBlend8;
  Slot<SamplePyramidSpanOver8> samplePyramidSpanOver8 = SamplePyramidSpanOver8;
  Slot<ScanQuadSpans> scanQuadSpans = ScanQuadSpans;
  Slot<SoftRoundTip16> softRoundTip16 = SoftRoundTip16;  // 120
  Slot<SamplePyramidSpanBlend16> samplePyramidSpanBlend16 = SamplePyramidSpanBlend16;
  Slot<SamplePyramidSpan16> samplePyramidSpan16 = SamplePyramidSpan16;
  Slot<SamplePyramidSpanOverBlend16> samplePyramidSpanOverBlend16 = SamplePyramidSpanOverBlend16;
  Slot<SamplePyramidSpanOver16> samplePyramidSpanOver16 = SamplePyramidSpanOver16;
  Slot<SamplePyramidAreaBlend16> samplePyramidAreaBlend16 = SamplePyramidAreaBlend16;
  Slot<SamplePyramidArea16> samplePyramidArea16 = SamplePyramidArea16;
  Slot<DitherByNoise16> ditherByNoise16 = DitherByNoise16;
  Slot<ScalePlaneByOpacity16> scalePlaneByOpacity16 = ScalePlaneByOpacity16;
  Slot<MultiplyPlanesByMask16> multiplyPlanesByMask16 = MultiplyPlanesByMask16;
  Slot<DividePlanesByMask16> dividePlanesByMask16 = DividePlanesByMask16;  // 130
  Slot<SpreadFringeColours16> spreadFringeColours16 = SpreadFringeColours16;
  Slot<ScreenCoverage16> screenCoverage16 = ScreenCoverage16;
  Slot<RaiseCoverageToLevel16> raiseCoverageToLevel16 = RaiseCoverageToLevel16;
  Slot<LightenThroughMask16> lightenThroughMask16 = LightenThroughMask16;
  Slot<RaiseWhereMaskAtLeast16> raiseWhereMaskAtLeast16 = RaiseWhereMaskAtLeast16;
  Slot<RaiseCoverageToLevelPlane16> raiseCoverageToLevelPlane16 = RaiseCoverageToLevelPlane16;
  Slot<BlendPlaneThroughMask16> blendPlaneThroughMask16 = BlendPlaneThroughMask16;
  Slot<BlendPlaneThroughMask16x3> blendPlaneThroughMask16x3 = BlendPlaneThroughMask16x3;
  Slot<BlendPlaneThroughMask16x4> blendPlaneThroughMask16x4 = BlendPlaneThroughMask16x4;
  Slot<BlendPlaneThroughMaskOpacity16> blendPlaneThroughMaskOpacity16 =
      BlendPlaneThroughMaskOpacity16;  // 140
  Slot<BlendPlaneThroughMaskOpacity16x3> blendPlaneThroughMaskOpacity16x3 =
      BlendPlaneThroughMaskOpacity16x3;
  Slot<BlendPlaneThroughMaskOpacity16x4> blendPlaneThroughMaskOpacity16x4 =
      BlendPlaneThroughMaskOpacity16x4;
  Slot<SmoothPlanes16> smoothPlanes16 = SmoothPlanes16;
  Slot<SharpenPlanes16> sharpenPlanes16 = SharpenPlanes16;
  Slot<BlendPlaneRun16> blendPlaneRun16 = BlendPlaneRun16;  // 145
};

// Slots 146 to 266: histograms, table-driven selections, region marking, mask classification and
// propagation, colour ranges and matte removal, seed fill and gradients.
struct SelectionSuite {
  // SetHistogram is also the type of the slots for a single histogram, such as 168 and 182, but
  // here the pointer is the first of six in a row, 6 * 256 * 8 = 12288 bytes. A pointer to one
  // lone Histogram would compile too and be five histograms short.
  slots::SetHistogram beginSixHistograms = nullptr;  // 146
  slots::SetHistogram endSixHistograms = nullptr;
  // The slots:: types come from selection_slot_types.h and describe a signature, not one
  // particular routine. Where several fields share a type, exchanging two of them still compiles,
  // so their order has to be checked by eye. In these names the number after the underscore is the
  // sample width and the one before it the count of colour channels.
  slots::CountSixOverAlpha3<uint8_t> countSixOverAlpha3_8 = nullptr;
  slots::CountSix3<uint8_t> countSix3_8 = nullptr;
  slots::CountSixOverAlpha2<uint8_t> countSixOverAlpha2_8 = nullptr;  // 150
  slots::CountSix2<uint8_t> countSix2_8 = nullptr;
  slots::CountSixOverAlpha1<uint8_t> countSixOverAlpha1_8 = nullptr;
  slots::CountSix1<uint8_t> countSix1_8 = nullptr;
  // The channel number given here must be given again to the counting calls, which use it to find
  // this target. Several channels can have targets at the same time, as long as each number is
  // below kHistogramChannels.
  slots::SetChannelHistogram setChannelHistogram = nullptr;
  slots::SetChannelHistogram endChannelHistogram = nullptr;
  slots::CountChannelFast<uint8_t> countChannelFast8 = nullptr;
  slots::SetSelectionTables setSelectionTables = nullptr;
  slots::NoArguments endSelectionTables = nullptr;
  slots::SelectBySixTablesOverAlpha3<uint8_t> selectBySixTablesOverAlpha3_8 = nullptr;
  slots::SelectBySixTables3<uint8_t> selectBySixTables3_8 = nullptr;  // 160
  slots::SelectBySixTablesOverAlpha2<uint8_t> selectBySixTablesOverAlpha2_8 = nullptr;
  slots::SelectBySixTables2<uint8_t> selectBySixTables2_8 = nullptr;
  slots::SelectBySixTablesOverAlpha1<uint8_t> selectBySixTablesOverAlpha1_8 = nullptr;
  slots::SelectBySixTables1<uint8_t> selectBySixTables1_8 = nullptr;
  slots::SetChannelTable setChannelTable = nullptr;
  slots::NoArguments endChannelTable = nullptr;
  slots::IntersectChannelTable<uint8_t> intersectChannelTable8 = nullptr;
  slots::SetHistogram beginBoundaryHistogram = nullptr;
  slots::SetHistogram endBoundaryHistogram = nullptr;
  // The column and row entries share one type, so a mix-up compiles but compares the wrong
  // neighbours: columns look above and below, rows left and right. The same holds for the 16-bit
  // pair at 237 and 238.
  slots::CountBoundary<uint8_t> countBoundaryColumns8 = nullptr;  // 170
  slots::CountBoundary<uint8_t> countBoundaryRows8 = nullptr;
  slots::GrowBoundary<uint8_t> growBoundaryColumns8 = nullptr;
  slots::GrowBoundary<uint8_t> growBoundaryRows8 = nullptr;
  slots::SeedFromSource<uint8_t> seedFromSource8 = nullptr;
  slots::SeedFromBits<uint8_t> seedFromBits8 = nullptr;
  slots::MarkIsolatedFull<uint8_t> markIsolatedFull8 = nullptr;
  slots::MarkRegions<uint8_t> markRegions8 = nullptr;
  slots::SpreadWithFalloff<uint8_t> spreadWithFalloff8 = nullptr;
  slots::ClassifyMask<uint8_t> classifyMask8 = nullptr;
  // This slot takes its type from the routine itself, through Slot, which the include of
  // ellipse_coverage.h makes possible; its neighbours are typed by signature.
  Slot<RenderEllipseCoverage8> renderEllipseCoverage8 = RenderEllipseCoverage8;  // 180
  slots::PropagateStrength<uint8_t> propagateStrength8 = nullptr;
  slots::SetHistogram beginLuminosityHistogram = nullptr;
  slots::SetHistogram endLuminosityHistogram = nullptr;
  slots::CountLuminosity<uint8_t> countLuminosity8 = nullptr;
  slots::CountLuminosityOverAlpha<uint8_t> countLuminosityOverAlpha8 = nullptr;
  // The colour table is planar, 768 bytes in all: index i has its red at i, its green at 256 + i
  // and its blue at 512 + i, so index 1 reads bytes 1, 257 and 513. A table of interleaved triples
  // would have the same size and give wrong bins.
  slots::LuminosityFromIndexCounts luminosityFromIndexCounts = nullptr;
  slots::SubtractMask8 subtractMask8 = nullptr;
  slots::UpscaleByFactor8 upscaleByFactor8 = nullptr;
  slots::MarkEdgeBits8 markEdgeBits8 = nullptr;
  // A plain field and not a struct like slot 51, since entries of the same suite stand on both
  // sides of it. Taking it out would turn countChannel8 from 191 into 190. It cannot share the
  // name of empty51: the table inherits both, and a name found in two bases is ambiguous.
  EmptySlot empty190 = nullptr;  // 190
  slots::CountChannel8 countChannel8 = nullptr;
  slots::ClearBitsBelowThreshold8 clearBitsBelowThreshold8 = nullptr;
  // Excess and deficit share the ChannelExcess type, so only the field name tells a caller which
  // of the two is being called.
  slots::ChannelExcess<uint8_t> channelExcess8 = nullptr;
  slots::ChannelExcess<uint8_t> channelDeficit8 = nullptr;
  slots::SelectByThreeTables<uint8_t, uint8_t> selectByThreeTables8 = nullptr;
  // Four ptrdiff_t arguments stand side by side, in the order pixel step, mask step, row bytes,
  // mask row bytes, and the compiler cannot notice a swap. For three pixels two bytes apart under
  // a packed mask they are 2, 1, 6 and 3.
  slots::CountChannelMasked8 countChannelMasked8 = nullptr;
  // This slot has the type of countChannelFast16 at 229, since both routines take the same
  // arguments. The two give the same bins and differ in how they count: the fast one may count in
  // 32 bits first and add to the histogram at the end.
  slots::CountChannelFast<uint16_t> countChannel16 = nullptr;
  slots::CountLuminosity<uint16_t> countLuminosity16 = nullptr;
  slots::CountLuminosityOverAlpha<uint16_t> countLuminosityOverAlpha16 = nullptr;
  // The 8-bit colour ranges come in threes, prepare, select and end, at 200, 203, 206 and 209. The
  // four end entries have the same type and no arguments, and carry their slot number in the name
  // to stay distinct.
  slots::PrepareColorRange prepareColorRange8 = nullptr;  // 200
  slots::SelectColorRange<uint8_t> selectColorRange8 = nullptr;
  slots::NoArguments endColorRange202 = nullptr;
  slots::PrepareColorRange prepareColorRangePlain8 = nullptr;
  slots::SelectColorRange<uint8_t> selectColorRangePlain8 = nullptr;
  slots::NoArguments endColorRange205 = nullptr;
  slots::PrepareColorRange prepareColorRangeOverAlpha8 = nullptr;
  slots::SelectColorRange<uint8_t> selectColorRangeOverAlpha8 = nullptr;
  slots::NoArguments endColorRange208 = nullptr;
  slots::PrepareGrayRange prepareGrayRange8 = nullptr;
  slots::SelectColorRange<uint8_t> selectGrayRange8 = nullptr;  // 210
  slots::NoArguments endColorRange211 = nullptr;
  // The suffixes here mean two things: in removeMatteColor3_212 and _213 it is the slot number,
  // which tells two entries of the same shape apart, while in removeMatteColor4_8 and
  // removeMatteColor1_8 it is the sample width.
  slots::RemoveMatteColor<uint8_t> removeMatteColor3_212 = nullptr;
  slots::RemoveMatteColor<uint8_t> removeMatteColor3_213 = nullptr;
  slots::RemoveMatteColor<uint8_t> removeMatteColor4_8 = nullptr;
  slots::RemoveMatteColor<uint8_t> removeMatteColor1_8 = nullptr;
  slots::SeedFill<uint8_t> seedFill8 = nullptr;
  slots::GradientMax3<uint8_t> gradientMax8x3 = nullptr;
  slots::GradientMax<uint8_t> gradientMax8 = nullptr;
  slots::StretchOutsideMask8 stretchOutsideMask8 = nullptr;
  slots::PropagateStrength<uint16_t> propagateStrength16 = nullptr;  // 220
  slots::SpreadWithFalloff<uint16_t> spreadWithFalloff16 = nullptr;
  slots::ClassifyMask<uint16_t> classifyMask16 = nullptr;
  // The 16-bit six-axis counts repeat the order of 148 to 153, each 75 slots further on:
  // countSix2_8 is 151 and countSix2_16 is 226.
  slots::CountSixOverAlpha3<uint16_t> countSixOverAlpha3_16 = nullptr;
  slots::CountSix3<uint16_t> countSix3_16 = nullptr;
  slots::CountSixOverAlpha2<uint16_t> countSixOverAlpha2_16 = nullptr;
  slots::CountSix2<uint16_t> countSix2_16 = nullptr;
  slots::CountSixOverAlpha1<uint16_t> countSixOverAlpha1_16 = nullptr;
  slots::CountSix1<uint16_t> countSix1_16 = nullptr;
  slots::CountChannelFast<uint16_t> countChannelFast16 = nullptr;
  // The table selections also keep their 8-bit order, but 71 slots on, from 159 to 230, so the
  // distance of 75 that fits the counts does not carry over to them.
  slots::SelectBySixTablesOverAlpha3<uint16_t> selectBySixTablesOverAlpha3_16 = nullptr;  // 230
  slots::SelectBySixTables3<uint16_t> selectBySixTables3_16 = nullptr;
  slots::SelectBySixTablesOverAlpha2<uint16_t> selectBySixTablesOverAlpha2_16 = nullptr;
  slots::SelectBySixTables2<uint16_t> selectBySixTables2_16 = nullptr;
  slots::SelectBySixTablesOverAlpha1<uint16_t> selectBySixTablesOverAlpha1_16 = nullptr;
  slots::SelectBySixTables1<uint16_t> selectBySixTables1_16 = nullptr;
  slots::IntersectChannelTable<uint16_t> intersectChannelTable16 = nullptr;
  slots::CountBoundary<uint16_t> countBoundaryColumns16 = nullptr;
  slots::CountBoundary<uint16_t> countBoundaryRows16 = nullptr;
  slots::GrowBoundary<uint16_t> growBoundaryColumns16 = nullptr;
  slots::GrowBoundary<uint16_t> growBoundaryRows16 = nullptr;  // 240
  slots::SeedFromSource<uint16_t> seedFromSource16 = nullptr;
  slots::SeedFromBits<uint16_t> seedFromBits16 = nullptr;
  slots::MarkIsolatedFull<uint16_t> markIsolatedFull16 = nullptr;
  slots::MarkRegions<uint16_t> markRegions16 = nullptr;
  slots::SelectByThreeTables<uint16_t, uint16_t> selectByThreeTables16 = nullptr;
  slots::ChannelExcess<uint16_t> channelExcess16 = nullptr;
  slots::ChannelExcess<uint16_t> channelDeficit16 = nullptr;
  // The 16-bit ranges come in pairs, prepare and select, from 248 to 255, with no end entries
  // between them. The step from one range to the next is therefore two slots here and three in the
  // 8-bit group.
  slots::PrepareColorRange prepareColorRange16 = nullptr;
  slots::SelectColorRange<uint16_t> selectColorRange16 = nullptr;
  slots::PrepareColorRange prepareColorRangePlain16 = nullptr;  // 250
  slots::SelectColorRange<uint16_t> selectColorRangePlain16 = nullptr;
  slots::PrepareColorRange prepareColorRangeOverAlpha16 = nullptr;
  slots::SelectColorRange<uint16_t> selectColorRangeOverAlpha16 = nullptr;
  slots::PrepareGrayRange prepareGrayRange16 = nullptr;
  slots::SelectColorRange<uint16_t> selectGrayRange16 = nullptr;
  // As at 212 and 213, the suffixes 256 and 257 are slot numbers, while the 16 in the two entries
  // after them is the sample width.
  slots::RemoveMatteColor<uint16_t> removeMatteColor3_256 = nullptr;
  slots::RemoveMatteColor<uint16_t> removeMatteColor3_257 = nullptr;
  slots::RemoveMatteColor<uint16_t> removeMatteColor4_16 = nullptr;
  slots::RemoveMatteColor<uint16_t> removeMatteColor1_16 = nullptr;
  slots::SeedFill<uint16_t> seedFill16 = nullptr;  // 260
  slots::GradientMax3<uint16_t> gradientMax16x3 = nullptr;
  slots::GradientMax<uint16_t> gradientMax16 = nullptr;
  // The last four slots are the only ones of this suite for float samples. Luminosity over alpha
  // and the six-axis counts have 8-bit and 16-bit entries only.
  slots::CountChannelFast<float> countChannelFastFloat = nullptr;
  slots::CountLuminosity<float> countLuminosityFloat = nullptr;
  slots::ClassifyMask<float> classifyMaskFloat = nullptr;
  slots::PropagateStrength<float> propagateStrengthFloat = nullptr;  // 266
};

// Slots 267 to 279: the plane services of the pixel storage (267 to 276, 279) and the guarded
// scale and rotate drivers (277, 278).
struct PlaneServiceSuite {
  // These slots are all typed void (*)(), which says nothing about the arguments of the routine
  // behind them. A pointer taken from one has to be converted to the routine's real type before
  // the call, because calling a function through a different type is undefined.
  EmptySlot isEmptyAreaHandle = nullptr;  // 267
  EmptySlot getAreaBounds = nullptr;
  EmptySlot areaBlockOrFillGuarded = nullptr;
  EmptySlot areaBlockGuarded = nullptr;  // 270
  EmptySlot forEachAreaTile = nullptr;
  EmptySlot kernelStubZero = nullptr;
  // The three copy entries are told apart by their slot numbers alone, 273 to 275, so a field that
  // moves has to be renamed with its new place.
  EmptySlot copyAreaGuarded273 = nullptr;
  EmptySlot copyAreaGuarded274 = nullptr;
  EmptySlot copyAreaGuarded275 = nullptr;
  EmptySlot filterStepForward = nullptr;
  EmptySlot runScalePlaneGuarded = nullptr;
  EmptySlot runRotatePlaneGuarded = nullptr;
  EmptySlot getAreaOrigin = nullptr;  // 279
};

// What Gestalt publishes as "hilv": the plane services and two entries more.
struct PublishedPlaneServices : PlaneServiceSuite {
  // Adds two null entries behind the 13 inherited ones, at positions 13 and 14, for 15 in all. The
  // type is not a base of KernelRoutineTable, so these two are not part of the 280 slots.
  EmptySlot padding[2] = {};
};

}  // namespace kernels

// The order of this list is the slot order: the usual ABIs lay base classes out as they are
// written, so moving one renumbers the others. The entries add up as 47 + 4 + 1 + 94 + 121 + 13 =
// 280. Fields are reached straight from the table, as in kKernelRoutines.fillPlane, so a field
// name must be unique across all six suites. Each suite can also be passed on alone, as a
// reference to its base.
struct KernelRoutineTable : kernels::ResamplingSuite,
                            kernels::RasterSuite,
                            kernels::EmptySlot51,
                            kernels::PaintingSuite,
                            kernels::SelectionSuite,
                            kernels::PlaneServiceSuite {};

// Has to change together with the structs. Only a field added behind getAreaOrigin leaves the
// existing numbers alone, and it also pushes the padding of PublishedPlaneServices back by one.
inline constexpr int32_t kKernelRoutineSlots = 280;
// Catches an added or lost entry, and padding between suites: with 8-byte pointers the table must
// be 2240 bytes. It does not see order, so two exchanged fields pass, as does one field dropped in
// one suite and one added in another.
static_assert(sizeof(KernelRoutineTable) == kKernelRoutineSlots * sizeof(void (*)()));

// The empty braces leave each base to its default member initializers, so a slot is changed in its
// suite and not here. Being inline, it is one object with one address in the whole program; being
// constexpr, it is complete at compile time and can be used by initializers that run before main.
inline constexpr KernelRoutineTable kKernelRoutines{};

}  // namespace gvf
