/*
 * Gathers the innermost pixel routines into five structs of function pointers that together form
 * one numbered table, so that other code can reach a routine by field or by slot number. A field
 * starts out pointing at its routine, and a default-made suite is therefore ready to call. The
 * suites follow one another without a gap: 47 fields, then 4, 1, 94 and 121, which ends at slot
 * 266. Several routines work from process-wide state that another slot installs, so the installing
 * slot is called first. Moving, adding or removing a field renumbers what follows it, and the
 * checks must agree with the fields.
 */
#pragma once

// The kernel suites: slots 0 to 266 of the kernel routine table, through which transforms,
// filters and shapes reach their innermost pixel loops. The table itself, which adds the plane
// services from slot 267, is "pixels/transform/kernel_routine_table.h". Each routine is described
// in the header that declares it; all follow the conventions of "kernel_settings.h": a count below
// 1 does nothing, strides are signed bytes, and nothing is allocated or reported.
//
// The order of the fields is an interface: Gestalt publishes the suites as arrays, numbered as one
// table, and the checks beside each suite state the slot numbers. Slots 51 and 190 are empty by
// design.

#include "foundation/routine_slots.h"
#include "pixels/kernels/affine_runs.h"
#include "pixels/kernels/color_range.h"
#include "pixels/kernels/coordinate_maps.h"
#include "pixels/kernels/coverage_kernels.h"
#include "pixels/kernels/ellipse_coverage.h"
#include "pixels/kernels/gradient_magnitude.h"
#include "pixels/kernels/histograms.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/kernels/mask_arithmetic.h"
#include "pixels/kernels/mask_bitmaps.h"
#include "pixels/kernels/mask_classification.h"
#include "pixels/kernels/masked_paint.h"
#include "pixels/kernels/matte_removal.h"
#include "pixels/kernels/noise_dither.h"
#include "pixels/kernels/plane_access.h"
#include "pixels/kernels/plane_blends.h"
#include "pixels/kernels/plane_filters.h"
#include "pixels/kernels/plane_upscale.h"
#include "pixels/kernels/pyramids.h"
#include "pixels/kernels/region_marking.h"
#include "pixels/kernels/resampling_rows.h"
#include "pixels/kernels/seed_fill.h"
#include "pixels/kernels/soft_round_tip.h"
#include "pixels/kernels/strength_propagation.h"
#include "pixels/kernels/table_selection.h"

namespace gvf {
namespace kernels {

// Slots 0 to 46.
struct ResamplingSuite {
  // The routine is named twice in each of these declarations, once to give the slot its type and
  // once as its initial value, so replacing a routine means changing both. The initial value
  // travels with its field: two swapped lines are still valid C++, but callers that go by number
  // would then reach the wrong routine.
  Slot<NearestResample8> nearestResample8 = NearestResample8;
  Slot<NearestResample1> nearestResample1 = NearestResample1;
  Slot<BoxReduceH8> boxReduceH8 = BoxReduceH8;
  Slot<BoxReduceV8> boxReduceV8 = BoxReduceV8;
  // Keeps the pointer it is given and copies no weights, so the array has to outlive the last
  // weighted kernel that reads it. The array holds 128 rows of `taps` weights: with 4 taps that is
  // 512 values, and the row for phase 32, a quarter of a sample, begins at index 128. A later call
  // replaces the weights for the whole process.
  Slot<SetKernelWeights> setKernelWeights = SetKernelWeights;
  // Slot 4 has to be called before the weighted kernels, since until then the tap count is 0 and
  // the row pointer is null. The 2.14 format makes 16384 stand for one. Samples 100 and 101 at
  // weights of 8192 each add up to 1646592; adding the half, 8192, gives 1654784, and shifting
  // right by 14 gives 101, so a tie rounds up.
  Slot<WeightedResampleH8> weightedResampleH8 = WeightedResampleH8;
  Slot<WeightedResampleV8> weightedResampleV8 = WeightedResampleV8;
  Slot<StretchRows8> stretchRows8 = StretchRows8;
  Slot<PerspectiveRows8> perspectiveRows8 = PerspectiveRows8;
  // The coordinate maps occupy two separate runs, slots 9 to 12 and 19 to 24. In this first run
  // both plain forms come before both Clip forms, so the Clip form of a map is two slots further
  // on, not the next one.
  Slot<CoordMap1D8> coordMap1D8 = CoordMap1D8;
  Slot<CoordMap2D8> coordMap2D8 = CoordMap2D8;
  Slot<CoordMap1D8Clip> coordMap1D8Clip = CoordMap1D8Clip;
  Slot<CoordMap2D8Clip> coordMap2D8Clip = CoordMap2D8Clip;
  Slot<StretchRows16> stretchRows16 = StretchRows16;
  // The 16-bit weighted pair has no installer of its own in the suite: slot 4 is the only one that
  // sets weights. A caller that changes between sample depths therefore still shares one set of
  // weights, and must install again whenever the taps or rows differ.
  Slot<WeightedResampleH16> weightedResampleH16 = WeightedResampleH16;
  Slot<WeightedResampleV16> weightedResampleV16 = WeightedResampleV16;
  Slot<BoxReduceH16> boxReduceH16 = BoxReduceH16;
  Slot<BoxReduceV16> boxReduceV16 = BoxReduceV16;
  // The nearest-sample routines are scattered, at slots 0 and 1 for the 8 and 1 forms, here at 18,
  // and at 31 for the 32 form. A slot number cannot be worked out from a sample size, so choose
  // the field by name.
  Slot<NearestResample16> nearestResample16 = NearestResample16;
  Slot<CoordMap1DN8Clip> coordMap1DN8Clip = CoordMap1DN8Clip;
  Slot<CoordMap2DN8Clip> coordMap2DN8Clip = CoordMap2DN8Clip;
  Slot<CoordMap1DWideN8Clip> coordMap1DWideN8Clip = CoordMap1DWideN8Clip;
  Slot<CoordMap2DWideN8Clip> coordMap2DWideN8Clip = CoordMap2DWideN8Clip;
  Slot<CoordMap1DWideN16Clip> coordMap1DWideN16Clip = CoordMap1DWideN16Clip;
  Slot<CoordMap2DWideN16Clip> coordMap2DWideN16Clip = CoordMap2DWideN16Clip;
  Slot<BoxReduceBlock8> boxReduceBlock8 = BoxReduceBlock8;
  Slot<StretchRowsFloat> stretchRowsFloat = StretchRowsFloat;
  Slot<WeightedResampleHFloat> weightedResampleHFloat = WeightedResampleHFloat;
  Slot<WeightedResampleVFloat> weightedResampleVFloat = WeightedResampleVFloat;
  Slot<BoxReduceHFloat> boxReduceHFloat = BoxReduceHFloat;
  Slot<BoxReduceVFloat> boxReduceVFloat = BoxReduceVFloat;
  Slot<NearestResample32> nearestResample32 = NearestResample32;
  // From here to slot 41 each plain run is followed directly by its Clip form, so the plain forms
  // have even numbers and the Clip forms odd ones. AffineRun16, for example, is slot 38 and
  // AffineRun16Clip is slot 39. This differs from the first run of coordinate maps, where the two
  // forms are two slots apart.
  Slot<AffineRun8> affineRun8 = AffineRun8;
  Slot<AffineRun8Clip> affineRun8Clip = AffineRun8Clip;
  Slot<AffineRun8To16> affineRun8To16 = AffineRun8To16;
  Slot<AffineRun8To16Clip> affineRun8To16Clip = AffineRun8To16Clip;
  Slot<AffineRun16To8> affineRun16To8 = AffineRun16To8;
  Slot<AffineRun16To8Clip> affineRun16To8Clip = AffineRun16To8Clip;
  Slot<AffineRun16> affineRun16 = AffineRun16;
  Slot<AffineRun16Clip> affineRun16Clip = AffineRun16Clip;
  Slot<AffineRun32> affineRun32 = AffineRun32;
  Slot<AffineRun32Clip> affineRun32Clip = AffineRun32Clip;
  Slot<ScanTexturedSpans> scanTexturedSpans = ScanTexturedSpans;
  Slot<ScanTexturedSpansClip> scanTexturedSpansClip = ScanTexturedSpansClip;
  Slot<FillSpans8> fillSpans8 = FillSpans8;
  Slot<FillSpans16> fillSpans16 = FillSpans16;
  // This is slot 46, the last before the raster suite begins at 47. A field added after it would
  // push every later suite up by one, so this suite cannot grow at its end either.
  Slot<FillSpans32> fillSpans32 = FillSpans32;
};

// Slots 47 to 50, and the empty slot 51.
struct RasterSuite {
  // The table number of the suite's first field. Being static, it takes no room in the struct, and
  // blockSum8 still lies at the very start of the object. A field's place in the suite is its
  // table number less this value: coverageAverage8 is 49 - 47 = 2, the third field.
  static constexpr size_t kFirstSlot = 47;

  Slot<BlockSum8> blockSum8 = BlockSum8;
  Slot<BlockSumLookup8> blockSumLookup8 = BlockSumLookup8;
  Slot<CoverageAverage8> coverageAverage8 = CoverageAverage8;
  Slot<BlockReplicate8> blockReplicate8 = BlockReplicate8;
};

// Stands in for a single slot of the table that has no routine, so that the suites stay
// contiguous: the raster suite ends at 50, this one covers 51, and painting starts at 52. Taking
// it out would leave one pointer too few in the sequence and shift the painting and selection
// routines down by one.
struct EmptySlot51 {
  static constexpr size_t kFirstSlot = 51;

  // Null, unlike slots 54 and 75, which hold real functions that do next to nothing. Code that
  // walks the table by number has to test for null before it calls what it finds here.
  ReservedSlot empty51 = nullptr;
};

// Slots 52 to 145.
struct PaintingSuite {
  // Follows from the suites before it, 47 + 4 + 1 = 52. If an earlier suite ever changed its size,
  // this value, the selection suite's first slot and all of their checks would have to change
  // together.
  static constexpr size_t kFirstSlot = 52;

  Slot<SoftRoundTip8> softRoundTip8 = SoftRoundTip8;
  // Call this before any kernel that addresses planes. It keeps the base pointer without copying
  // the samples, so that memory must stay valid while kernels use it. The plane stride is
  // multiplied in 64 bits: 70000 rows of 70000 bytes give 4900000000, which 32 bits could not
  // hold. Depth 16 with an odd base or odd row bytes, say 257, throws before anything is stored,
  // and the source installed earlier then stays in force.
  Slot<SetKernelSource> setKernelSource = SetKernelSource;
  // A real function with an empty body, so a caller may call the slot without testing it first.
  // Setting it to null would break such callers, although the routine has no effect.
  Slot<DoNothing> doNothing = DoNothing;
  // Ignores both of its arguments and returns at once, because the planes that slot 53 installs
  // are already in memory. It remains callable because plane kernels announce each run of planes
  // through it before they touch them.
  Slot<LoadKernelPlanes> loadKernelPlanes = LoadKernelPlanes;
  // The 16-bit forms of the mask routines begin at slot 108, with no fixed distance between the
  // two depths across the suite. PaintThroughMask goes from 56 to 108, a step of 52, but
  // SoftRoundTip goes from 52 to 120, a step of 68. Code that picks a depth has to name both
  // fields.
  Slot<PaintThroughMask8> paintThroughMask8 = PaintThroughMask8;
  Slot<LightenThroughMask8> lightenThroughMask8 = LightenThroughMask8;
  Slot<SubtractThresholdPlane> subtractThresholdPlane = SubtractThresholdPlane;
  Slot<SetWhereMaskAtLeast8> setWhereMaskAtLeast8 = SetWhereMaskAtLeast8;
  Slot<ThresholdToBitmap> thresholdToBitmap = ThresholdToBitmap;
  Slot<RaiseWhereMaskAtLeast8> raiseWhereMaskAtLeast8 = RaiseWhereMaskAtLeast8;
  Slot<PaintThroughMaskOpacity8> paintThroughMaskOpacity8 = PaintThroughMaskOpacity8;
  // Store comes before fetch here, and the same order returns for the x3 and x4 style entries at
  // 82 to 85, where both store forms precede both fetch forms. StorePlaneBlock and FetchPlaneBlock
  // have no 16-bit twins in the suite.
  Slot<StorePlaneBlock> storePlaneBlock = StorePlaneBlock;
  Slot<FetchPlaneBlock> fetchPlaneBlock = FetchPlaneBlock;
  Slot<BlendPlaneThroughMaskOpacity8> blendPlaneThroughMaskOpacity8 = BlendPlaneThroughMaskOpacity8;
  Slot<SmoothPlanes8> smoothPlanes8 = SmoothPlanes8;
  Slot<SharpenPlanes8> sharpenPlanes8 = SharpenPlanes8;
  Slot<FillPlane> fillPlane = FillPlane;
  Slot<BlendPlaneThroughMask8> blendPlaneThroughMask8 = BlendPlaneThroughMask8;
  Slot<BlendPlaneRun8> blendPlaneRun8 = BlendPlaneRun8;
  Slot<LuminanceToPlane> luminanceToPlane = LuminanceToPlane;
  Slot<WeightedLuminanceToPlane> weightedLuminanceToPlane = WeightedLuminanceToPlane;
  Slot<BitmapToPlane> bitmapToPlane = BitmapToPlane;
  Slot<PlaneToBitmap> planeToBitmap = PlaneToBitmap;
  // Always returns false and reads no state, so it serves as a query slot that can be called at
  // any time, even before a kernel source has been installed.
  Slot<AnswerFalse> answerFalse = AnswerFalse;
  // From here to slot 89 the entries come in pairs, the 3 form on an even number and the 4 form on
  // the odd number after it. The single forms are elsewhere: SetWhereMaskAtLeast8 is 59, while its
  // 3 and 4 forms are 76 and 77.
  Slot<SetWhereMaskAtLeast8x3> setWhereMaskAtLeast8x3 = SetWhereMaskAtLeast8x3;
  Slot<SetWhereMaskAtLeast8x4> setWhereMaskAtLeast8x4 = SetWhereMaskAtLeast8x4;
  Slot<PaintThroughMask8x3> paintThroughMask8x3 = PaintThroughMask8x3;
  Slot<PaintThroughMask8x4> paintThroughMask8x4 = PaintThroughMask8x4;
  Slot<PaintThroughMaskOpacity8x3> paintThroughMaskOpacity8x3 = PaintThroughMaskOpacity8x3;
  Slot<PaintThroughMaskOpacity8x4> paintThroughMaskOpacity8x4 = PaintThroughMaskOpacity8x4;
  Slot<StorePlaneBlocks3> storePlaneBlocks3 = StorePlaneBlocks3;
  Slot<StorePlaneBlocks4> storePlaneBlocks4 = StorePlaneBlocks4;
  Slot<FetchPlaneBlocks3> fetchPlaneBlocks3 = FetchPlaneBlocks3;
  Slot<FetchPlaneBlocks4> fetchPlaneBlocks4 = FetchPlaneBlocks4;
  // These two do not follow the naming of their neighbours: the 8-bit entries are called
  // BlendColourPlanesThroughMask3 and 4, whereas the 16-bit entries at 138 and 139 are called
  // BlendPlaneThroughMask16x3 and x4. A search for one name will not find the other.
  Slot<BlendColourPlanesThroughMask3> blendColourPlanesThroughMask3 = BlendColourPlanesThroughMask3;
  Slot<BlendColourPlanesThroughMask4> blendColourPlanesThroughMask4 = BlendColourPlanesThroughMask4;
  Slot<BlendPlaneThroughMaskOpacity8x3> blendPlaneThroughMaskOpacity8x3 =
      BlendPlaneThroughMaskOpacity8x3;
  Slot<BlendPlaneThroughMaskOpacity8x4> blendPlaneThroughMaskOpacity8x4 =
      BlendPlaneThroughMaskOpacity8x4;
  Slot<ScreenCoverage8> screenCoverage8 = ScreenCoverage8;
  Slot<ScalePlaneByOpacity8> scalePlaneByOpacity8 = ScalePlaneByOpacity8;
  Slot<MultiplyPlanesByMask8> multiplyPlanesByMask8 = MultiplyPlanesByMask8;
  Slot<DividePlanesByMask8> dividePlanesByMask8 = DividePlanesByMask8;
  Slot<SpreadFringeColours8> spreadFringeColours8 = SpreadFringeColours8;
  Slot<RaiseCoverageToLevel8> raiseCoverageToLevel8 = RaiseCoverageToLevel8;
  Slot<RaiseCoverageToLevelPlane8> raiseCoverageToLevelPlane8 = RaiseCoverageToLevelPlane8;
  Slot<ScaleKernelPlane8> scaleKernelPlane8 = ScaleKernelPlane8;
  // Reads the source that slot 53 installed. The start is the base plus the plane index times the
  // plane stride, so with 100 rows of 256 bytes plane 2 starts 51200 bytes after the base. The
  // index is used as given, so the caller keeps it within the planes it installed. All three
  // output pointers are written without a test and must be valid. The row bytes come back twice,
  // through the pointer and as the result.
  Slot<GetKernelPlane> getKernelPlane = GetKernelPlane;
  // The three pyramid entries that carry no sample depth in their names, 99 to 101, stand ahead of
  // the samplers. The suite has just one SetPyramid, while the samplers come in 8 and 16 forms,
  // the latter from slot 121.
  Slot<PyramidBytesNeeded> pyramidBytesNeeded = PyramidBytesNeeded;
  Slot<BuildPyramid> buildPyramid = BuildPyramid;
  Slot<SetPyramid> setPyramid = SetPyramid;
  Slot<SamplePyramidSpanBlend8> samplePyramidSpanBlend8 = SamplePyramidSpanBlend8;
  Slot<SamplePyramidSpan8> samplePyramidSpan8 = SamplePyramidSpan8;
  Slot<DitherByNoise8> ditherByNoise8 = DitherByNoise8;
  Slot<SamplePyramidAreaBlend8> samplePyramidAreaBlend8 = SamplePyramidAreaBlend8;
  Slot<SamplePyramidArea8> samplePyramidArea8 = SamplePyramidArea8;
  Slot<CopyPyramidRegion> copyPyramidRegion = CopyPyramidRegion;
  // The 16-bit entries that start here keep the single, 3 and 4 forms side by side, as 108, 109
  // and 110. In the 8-bit layout the same three are at 56, 78 and 79, so a loop over plane counts
  // written for one depth does not carry over to the other.
  Slot<PaintThroughMask16> paintThroughMask16 = PaintThroughMask16;
  Slot<PaintThroughMask16x3> paintThroughMask16x3 = PaintThroughMask16x3;
  Slot<PaintThroughMask16x4> paintThroughMask16x4 = PaintThroughMask16x4;
  Slot<SetWhereMaskAtLeast16> setWhereMaskAtLeast16 = SetWhereMaskAtLeast16;
  Slot<SetWhereMaskAtLeast16x3> setWhereMaskAtLeast16x3 = SetWhereMaskAtLeast16x3;
  Slot<SetWhereMaskAtLeast16x4> setWhereMaskAtLeast16x4 = SetWhereMaskAtLeast16x4;
  Slot<PaintThroughMaskOpacity16> paintThroughMaskOpacity16 = PaintThroughMaskOpacity16;
  Slot<PaintThroughMaskOpacity16x3> paintThroughMaskOpacity16x3 = PaintThroughMaskOpacity16x3;
  Slot<PaintThroughMaskOpacity16x4> paintThroughMaskOpacity16x4 = PaintThroughMaskOpacity16x4;
  // Two 8-bit samplers and ScanQuadSpans, slots 117 to 119, lie in the middle of the 16-bit
  // entries. The second half of this suite is therefore not purely 16-bit, and a test such as
  // "slot 108 or above" does not tell the depth.
  Slot<SamplePyramidSpanOverBlend8> samplePyramidSpanOverBlend8 = SamplePyramidSpanOverBlend8;
  Slot<SamplePyramidSpanOver8> samplePyramidSpanOver8 = SamplePyramidSpanOver8;
  Slot<ScanQuadSpans> scanQuadSpans = ScanQuadSpans;
  Slot<SoftRoundTip16> softRoundTip16 = SoftRoundTip16;
  Slot<SamplePyramidSpanBlend16> samplePyramidSpanBlend16 = SamplePyramidSpanBlend16;
  Slot<SamplePyramidSpan16> samplePyramidSpan16 = SamplePyramidSpan16;
  Slot<SamplePyramidSpanOverBlend16> samplePyramidSpanOverBlend16 = SamplePyramidSpanOverBlend16;
  Slot<SamplePyramidSpanOver16> samplePyramidSpanOver16 = SamplePyramidSpanOver16;
  Slot<SamplePyramidAreaBlend16> samplePyramidAreaBlend16 = SamplePyramidAreaBlend16;
  Slot<SamplePyramidArea16> samplePyramidArea16 = SamplePyramidArea16;
  Slot<DitherByNoise16> ditherByNoise16 = DitherByNoise16;
  Slot<ScalePlaneByOpacity16> scalePlaneByOpacity16 = ScalePlaneByOpacity16;
  Slot<MultiplyPlanesByMask16> multiplyPlanesByMask16 = MultiplyPlanesByMask16;
  Slot<DividePlanesByMask16> dividePlanesByMask16 = DividePlanesByMask16;
  Slot<SpreadFringeColours16> spreadFringeColours16 = SpreadFringeColours16;
  Slot<ScreenCoverage16> screenCoverage16 = ScreenCoverage16;
  Slot<RaiseCoverageToLevel16> raiseCoverageToLevel16 = RaiseCoverageToLevel16;
  // From here the order no longer mirrors the 8-bit one. LightenThroughMask and
  // RaiseWhereMaskAtLeast are 57 and 61 in their 8-bit forms but 134 and 135 in these, because the
  // numbers follow the table and not the grouping by purpose.
  Slot<LightenThroughMask16> lightenThroughMask16 = LightenThroughMask16;
  Slot<RaiseWhereMaskAtLeast16> raiseWhereMaskAtLeast16 = RaiseWhereMaskAtLeast16;
  Slot<RaiseCoverageToLevelPlane16> raiseCoverageToLevelPlane16 = RaiseCoverageToLevelPlane16;
  Slot<BlendPlaneThroughMask16> blendPlaneThroughMask16 = BlendPlaneThroughMask16;
  Slot<BlendPlaneThroughMask16x3> blendPlaneThroughMask16x3 = BlendPlaneThroughMask16x3;
  Slot<BlendPlaneThroughMask16x4> blendPlaneThroughMask16x4 = BlendPlaneThroughMask16x4;
  Slot<BlendPlaneThroughMaskOpacity16> blendPlaneThroughMaskOpacity16 =
      BlendPlaneThroughMaskOpacity16;
  Slot<BlendPlaneThroughMaskOpacity16x3> blendPlaneThroughMaskOpacity16x3 =
      BlendPlaneThroughMaskOpacity16x3;
  Slot<BlendPlaneThroughMaskOpacity16x4> blendPlaneThroughMaskOpacity16x4 =
      BlendPlaneThroughMaskOpacity16x4;
  // The smoothing and sharpening pair is 66 and 67 for 8-bit samples and 143 and 144 here, a step
  // of 77. BlendPlaneRun16 closes the suite at 145, a step of 75 from its 8-bit form at 70.
  Slot<SmoothPlanes16> smoothPlanes16 = SmoothPlanes16;
  Slot<SharpenPlanes16> sharpenPlanes16 = SharpenPlanes16;
  Slot<BlendPlaneRun16> blendPlaneRun16 = BlendPlaneRun16;
};

// Slots 146 to 266: histograms, table-driven selections, region marking, mask classification and
// propagation, colour ranges and matte removal, seed fill and gradients.
struct SelectionSuite {
  // Equals 52 + 94, the painting suite's first slot plus its number of fields. The suite's 121
  // fields then run to 266, directly below the plane services at 267, so there is no free number
  // after the last field.
  static constexpr size_t kFirstSlot = 146;

  // One begin and one end entry stand beside twelve counters for the six-way histograms: 148 to
  // 153 for 8-bit samples and 223 to 228 for 16-bit ones. Neither the begin nor the end entry has
  // a form for a particular depth.
  Slot<BeginSixHistograms> beginSixHistograms = BeginSixHistograms;
  Slot<EndSixHistograms> endSixHistograms = EndSixHistograms;
  // The field and the routine are spelt differently, countSixOverAlpha3_8 against
  // CountSixOverAlpha3x8. The slot checks use the field's spelling, so renaming a field means
  // changing its check as well, while renaming a routine does not.
  Slot<CountSixOverAlpha3x8> countSixOverAlpha3_8 = CountSixOverAlpha3x8;
  Slot<CountSix3x8> countSix3_8 = CountSix3x8;
  Slot<CountSixOverAlpha2x8> countSixOverAlpha2_8 = CountSixOverAlpha2x8;
  Slot<CountSix2x8> countSix2_8 = CountSix2x8;
  Slot<CountSixOverAlpha1x8> countSixOverAlpha1_8 = CountSixOverAlpha1x8;
  Slot<CountSix1x8> countSix1_8 = CountSix1x8;
  Slot<SetChannelHistogram> setChannelHistogram = SetChannelHistogram;
  Slot<EndChannelHistogram> endChannelHistogram = EndChannelHistogram;
  // Not the same entry as countChannel8 at slot 191: the two fields hold different routines. The
  // Fast form exists for 8-bit, 16-bit and float samples, at 156, 229 and 263, whereas
  // CountChannel has 8-bit and 16-bit forms at 191 and 197.
  Slot<CountChannelFast8> countChannelFast8 = CountChannelFast8;
  // The table entries, like the histogram ones, have a set and an end without a depth in their
  // names, followed by selectors that do name one. The twelve six-table selectors are 159 to 164
  // and 230 to 235, in the same order in both runs, so the step between depths is 71 within this
  // group only.
  Slot<SetSelectionTables> setSelectionTables = SetSelectionTables;
  Slot<EndSelectionTables> endSelectionTables = EndSelectionTables;
  Slot<SelectBySixTablesOverAlpha3x8> selectBySixTablesOverAlpha3_8 = SelectBySixTablesOverAlpha3x8;
  Slot<SelectBySixTables3x8> selectBySixTables3_8 = SelectBySixTables3x8;
  Slot<SelectBySixTablesOverAlpha2x8> selectBySixTablesOverAlpha2_8 = SelectBySixTablesOverAlpha2x8;
  Slot<SelectBySixTables2x8> selectBySixTables2_8 = SelectBySixTables2x8;
  Slot<SelectBySixTablesOverAlpha1x8> selectBySixTablesOverAlpha1_8 = SelectBySixTablesOverAlpha1x8;
  Slot<SelectBySixTables1x8> selectBySixTables1_8 = SelectBySixTables1x8;
  Slot<SetChannelTable> setChannelTable = SetChannelTable;
  Slot<EndChannelTable> endChannelTable = EndChannelTable;
  Slot<IntersectChannelTable8> intersectChannelTable8 = IntersectChannelTable8;
  Slot<BeginBoundaryHistogram> beginBoundaryHistogram = BeginBoundaryHistogram;
  Slot<EndBoundaryHistogram> endBoundaryHistogram = EndBoundaryHistogram;
  // The eight entries from here to slot 177 return in the same order as 16-bit routines at 237 to
  // 244, each 67 higher. GrowBoundaryRows8, for example, is 173 and its 16-bit form is 240.
  Slot<CountBoundaryColumns8> countBoundaryColumns8 = CountBoundaryColumns8;
  Slot<CountBoundaryRows8> countBoundaryRows8 = CountBoundaryRows8;
  Slot<GrowBoundaryColumns8> growBoundaryColumns8 = GrowBoundaryColumns8;
  Slot<GrowBoundaryRows8> growBoundaryRows8 = GrowBoundaryRows8;
  Slot<SeedFromSource8> seedFromSource8 = SeedFromSource8;
  Slot<SeedFromBits8> seedFromBits8 = SeedFromBits8;
  Slot<MarkIsolatedFull8> markIsolatedFull8 = MarkIsolatedFull8;
  Slot<MarkRegions8> markRegions8 = MarkRegions8;
  Slot<SpreadWithFalloff8> spreadWithFalloff8 = SpreadWithFalloff8;
  Slot<ClassifyMask8> classifyMask8 = ClassifyMask8;
  Slot<RenderEllipseCoverage8> renderEllipseCoverage8 = RenderEllipseCoverage8;
  Slot<PropagateStrength8> propagateStrength8 = PropagateStrength8;
  Slot<BeginLuminosityHistogram> beginLuminosityHistogram = BeginLuminosityHistogram;
  Slot<EndLuminosityHistogram> endLuminosityHistogram = EndLuminosityHistogram;
  Slot<CountLuminosity8> countLuminosity8 = CountLuminosity8;
  Slot<CountLuminosityOverAlpha8> countLuminosityOverAlpha8 = CountLuminosityOverAlpha8;
  Slot<LuminosityFromIndexCounts> luminosityFromIndexCounts = LuminosityFromIndexCounts;
  Slot<SubtractMask8> subtractMask8 = SubtractMask8;
  Slot<UpscaleByFactor8> upscaleByFactor8 = UpscaleByFactor8;
  Slot<MarkEdgeBits8> markEdgeBits8 = MarkEdgeBits8;
  // An empty place inside a suite rather than between two, kept as a field so that countChannel8
  // stays at 191. It is null and must not be called.
  ReservedSlot empty190 = nullptr;
  Slot<CountChannel8> countChannel8 = CountChannel8;
  Slot<ClearBitsBelowThreshold8> clearBitsBelowThreshold8 = ClearBitsBelowThreshold8;
  Slot<ChannelExcess8> channelExcess8 = ChannelExcess8;
  Slot<ChannelDeficit8> channelDeficit8 = ChannelDeficit8;
  Slot<SelectByThreeTables8> selectByThreeTables8 = SelectByThreeTables8;
  Slot<CountChannelMasked8> countChannelMasked8 = CountChannelMasked8;
  Slot<CountChannel16> countChannel16 = CountChannel16;
  Slot<CountLuminosity16> countLuminosity16 = CountLuminosity16;
  Slot<CountLuminosityOverAlpha16> countLuminosityOverAlpha16 = CountLuminosityOverAlpha16;
  // The 8-bit ranges are laid out in threes, prepare, select and end, at 200, 203, 206 and 209.
  // The 16-bit ranges from slot 248 come in twos, without an end entry, so the step from one range
  // to the next depends on the depth.
  Slot<PrepareColorRange8> prepareColorRange8 = PrepareColorRange8;
  Slot<SelectColorRange8> selectColorRange8 = SelectColorRange8;
  // The same EndColorRange fills slots 202, 205, 208 and 211, one for each 8-bit range. Members of
  // a struct need distinct names, which is why these four fields carry their slot numbers. A
  // change to EndColorRange reaches all four slots at once.
  Slot<EndColorRange> endColorRange202 = EndColorRange;
  Slot<PrepareColorRangePlain8> prepareColorRangePlain8 = PrepareColorRangePlain8;
  Slot<SelectColorRangePlain8> selectColorRangePlain8 = SelectColorRangePlain8;
  Slot<EndColorRange> endColorRange205 = EndColorRange;
  Slot<PrepareColorRangeOverAlpha8> prepareColorRangeOverAlpha8 = PrepareColorRangeOverAlpha8;
  Slot<SelectColorRangeOverAlpha8> selectColorRangeOverAlpha8 = SelectColorRangeOverAlpha8;
  Slot<EndColorRange> endColorRange208 = EndColorRange;
  Slot<PrepareGrayRange8> prepareGrayRange8 = PrepareGrayRange8;
  Slot<SelectGrayRange8> selectGrayRange8 = SelectGrayRange8;
  Slot<EndColorRange> endColorRange211 = EndColorRange;
  // Slots 212 and 213 both hold RemoveMatteColor3, and either number leads to the same code. Both
  // must stay, since dropping one would move every later slot down.
  Slot<RemoveMatteColor3> removeMatteColor3_212 = RemoveMatteColor3;
  Slot<RemoveMatteColor3> removeMatteColor3_213 = RemoveMatteColor3;
  // The _8 in this field and the next marks the depth, although the routines RemoveMatteColor4 and
  // RemoveMatteColor1 have no such suffix. In the two fields above, the number after the
  // underscore is a slot number instead.
  Slot<RemoveMatteColor4> removeMatteColor4_8 = RemoveMatteColor4;
  Slot<RemoveMatteColor1> removeMatteColor1_8 = RemoveMatteColor1;
  Slot<SeedFill8> seedFill8 = SeedFill8;
  Slot<GradientMax8x3> gradientMax8x3 = GradientMax8x3;
  Slot<GradientMax8> gradientMax8 = GradientMax8;
  Slot<StretchOutsideMask8> stretchOutsideMask8 = StretchOutsideMask8;
  // The three 16-bit entries from here run propagate, spread, classify, at 220 to 222. Their 8-bit
  // forms are spread, classify, propagate, at 178, 179 and 181, with the ellipse routine at 180
  // between them, so the two runs cannot be matched by position.
  Slot<PropagateStrength16> propagateStrength16 = PropagateStrength16;
  Slot<SpreadWithFalloff16> spreadWithFalloff16 = SpreadWithFalloff16;
  Slot<ClassifyMask16> classifyMask16 = ClassifyMask16;
  Slot<CountSixOverAlpha3x16> countSixOverAlpha3_16 = CountSixOverAlpha3x16;
  Slot<CountSix3x16> countSix3_16 = CountSix3x16;
  Slot<CountSixOverAlpha2x16> countSixOverAlpha2_16 = CountSixOverAlpha2x16;
  Slot<CountSix2x16> countSix2_16 = CountSix2x16;
  Slot<CountSixOverAlpha1x16> countSixOverAlpha1_16 = CountSixOverAlpha1x16;
  Slot<CountSix1x16> countSix1_16 = CountSix1x16;
  Slot<CountChannelFast16> countChannelFast16 = CountChannelFast16;
  Slot<SelectBySixTablesOverAlpha3x16> selectBySixTablesOverAlpha3_16 =
      SelectBySixTablesOverAlpha3x16;
  Slot<SelectBySixTables3x16> selectBySixTables3_16 = SelectBySixTables3x16;
  Slot<SelectBySixTablesOverAlpha2x16> selectBySixTablesOverAlpha2_16 =
      SelectBySixTablesOverAlpha2x16;
  Slot<SelectBySixTables2x16> selectBySixTables2_16 = SelectBySixTables2x16;
  Slot<SelectBySixTablesOverAlpha1x16> selectBySixTablesOverAlpha1_16 =
      SelectBySixTablesOverAlpha1x16;
  Slot<SelectBySixTables1x16> selectBySixTables1_16 = SelectBySixTables1x16;
  Slot<IntersectChannelTable16> intersectChannelTable16 = IntersectChannelTable16;
  Slot<CountBoundaryColumns16> countBoundaryColumns16 = CountBoundaryColumns16;
  Slot<CountBoundaryRows16> countBoundaryRows16 = CountBoundaryRows16;
  Slot<GrowBoundaryColumns16> growBoundaryColumns16 = GrowBoundaryColumns16;
  Slot<GrowBoundaryRows16> growBoundaryRows16 = GrowBoundaryRows16;
  Slot<SeedFromSource16> seedFromSource16 = SeedFromSource16;
  Slot<SeedFromBits16> seedFromBits16 = SeedFromBits16;
  Slot<MarkIsolatedFull16> markIsolatedFull16 = MarkIsolatedFull16;
  Slot<MarkRegions16> markRegions16 = MarkRegions16;
  // The table selector now comes before the excess and deficit entries, at 245 to 247. Among the
  // 8-bit slots it comes after them, at 195 against 193 and 194.
  Slot<SelectByThreeTables16> selectByThreeTables16 = SelectByThreeTables16;
  Slot<ChannelExcess16> channelExcess16 = ChannelExcess16;
  Slot<ChannelDeficit16> channelDeficit16 = ChannelDeficit16;
  Slot<PrepareColorRange16> prepareColorRange16 = PrepareColorRange16;
  Slot<SelectColorRange16> selectColorRange16 = SelectColorRange16;
  Slot<PrepareColorRangePlain16> prepareColorRangePlain16 = PrepareColorRangePlain16;
  Slot<SelectColorRangePlain16> selectColorRangePlain16 = SelectColorRangePlain16;
  Slot<PrepareColorRangeOverAlpha16> prepareColorRangeOverAlpha16 = PrepareColorRangeOverAlpha16;
  Slot<SelectColorRangeOverAlpha16> selectColorRangeOverAlpha16 = SelectColorRangeOverAlpha16;
  Slot<PrepareGrayRange16> prepareGrayRange16 = PrepareGrayRange16;
  Slot<SelectGrayRange16> selectGrayRange16 = SelectGrayRange16;
  // The seven entries from here to slot 262 repeat the order of 212 to 218, each 44 higher,
  // including the doubled three-colour matte entry: 256 and 257 hold one routine, just as 212 and
  // 213 do.
  Slot<RemoveMatteColor3x16> removeMatteColor3_256 = RemoveMatteColor3x16;
  Slot<RemoveMatteColor3x16> removeMatteColor3_257 = RemoveMatteColor3x16;
  Slot<RemoveMatteColor4x16> removeMatteColor4_16 = RemoveMatteColor4x16;
  Slot<RemoveMatteColor1x16> removeMatteColor1_16 = RemoveMatteColor1x16;
  Slot<SeedFill16> seedFill16 = SeedFill16;
  Slot<GradientMax16x3> gradientMax16x3 = GradientMax16x3;
  Slot<GradientMax16> gradientMax16 = GradientMax16;
  // The last four entries are the suite's only float routines. Other selection work has no float
  // slot here, so a caller with float samples cannot assume that each 8-bit entry has a float
  // counterpart.
  Slot<CountChannelFastFloat> countChannelFastFloat = CountChannelFastFloat;
  Slot<CountLuminosityFloat> countLuminosityFloat = CountLuminosityFloat;
  Slot<ClassifyMaskFloat> classifyMaskFloat = ClassifyMaskFloat;
  Slot<PropagateStrengthFloat> propagateStrengthFloat = PropagateStrengthFloat;
};

// Ties a field to its number in the whole table, so a reordering that the compiler would otherwise
// accept disagrees with the number written here. Add, move or rename a field and its line here
// together. The numbers are what callers of the published arrays rely on, so a disagreement is
// settled by moving the field back and not by editing the number.
GVF_SLOT(ResamplingSuite, nearestResample8, 0);
GVF_SLOT(ResamplingSuite, nearestResample1, 1);
GVF_SLOT(ResamplingSuite, boxReduceH8, 2);
GVF_SLOT(ResamplingSuite, boxReduceV8, 3);
GVF_SLOT(ResamplingSuite, setKernelWeights, 4);
GVF_SLOT(ResamplingSuite, weightedResampleH8, 5);
GVF_SLOT(ResamplingSuite, weightedResampleV8, 6);
GVF_SLOT(ResamplingSuite, stretchRows8, 7);
GVF_SLOT(ResamplingSuite, perspectiveRows8, 8);
GVF_SLOT(ResamplingSuite, coordMap1D8, 9);
GVF_SLOT(ResamplingSuite, coordMap2D8, 10);
GVF_SLOT(ResamplingSuite, coordMap1D8Clip, 11);
GVF_SLOT(ResamplingSuite, coordMap2D8Clip, 12);
GVF_SLOT(ResamplingSuite, stretchRows16, 13);
GVF_SLOT(ResamplingSuite, weightedResampleH16, 14);
GVF_SLOT(ResamplingSuite, weightedResampleV16, 15);
GVF_SLOT(ResamplingSuite, boxReduceH16, 16);
GVF_SLOT(ResamplingSuite, boxReduceV16, 17);
GVF_SLOT(ResamplingSuite, nearestResample16, 18);
GVF_SLOT(ResamplingSuite, coordMap1DN8Clip, 19);
GVF_SLOT(ResamplingSuite, coordMap2DN8Clip, 20);
GVF_SLOT(ResamplingSuite, coordMap1DWideN8Clip, 21);
GVF_SLOT(ResamplingSuite, coordMap2DWideN8Clip, 22);
GVF_SLOT(ResamplingSuite, coordMap1DWideN16Clip, 23);
GVF_SLOT(ResamplingSuite, coordMap2DWideN16Clip, 24);
GVF_SLOT(ResamplingSuite, boxReduceBlock8, 25);
GVF_SLOT(ResamplingSuite, stretchRowsFloat, 26);
GVF_SLOT(ResamplingSuite, weightedResampleHFloat, 27);
GVF_SLOT(ResamplingSuite, weightedResampleVFloat, 28);
GVF_SLOT(ResamplingSuite, boxReduceHFloat, 29);
GVF_SLOT(ResamplingSuite, boxReduceVFloat, 30);
GVF_SLOT(ResamplingSuite, nearestResample32, 31);
GVF_SLOT(ResamplingSuite, affineRun8, 32);
GVF_SLOT(ResamplingSuite, affineRun8Clip, 33);
GVF_SLOT(ResamplingSuite, affineRun8To16, 34);
GVF_SLOT(ResamplingSuite, affineRun8To16Clip, 35);
GVF_SLOT(ResamplingSuite, affineRun16To8, 36);
GVF_SLOT(ResamplingSuite, affineRun16To8Clip, 37);
GVF_SLOT(ResamplingSuite, affineRun16, 38);
GVF_SLOT(ResamplingSuite, affineRun16Clip, 39);
GVF_SLOT(ResamplingSuite, affineRun32, 40);
GVF_SLOT(ResamplingSuite, affineRun32Clip, 41);
GVF_SLOT(ResamplingSuite, scanTexturedSpans, 42);
GVF_SLOT(ResamplingSuite, scanTexturedSpansClip, 43);
GVF_SLOT(ResamplingSuite, fillSpans8, 44);
GVF_SLOT(ResamplingSuite, fillSpans16, 45);
GVF_SLOT(ResamplingSuite, fillSpans32, 46);
// Gives the number of fields, not the last slot: slots 0 to 46 make 47. It covers what the single
// lines cannot, a field added to the struct without a line of its own.
GVF_SLOT_COUNT(ResamplingSuite, 47);

// Table numbers continue across suites, so the first field of this struct is checked as 47 and not
// as 0.
GVF_SLOT(RasterSuite, blockSum8, 47);
GVF_SLOT(RasterSuite, blockSumLookup8, 48);
GVF_SLOT(RasterSuite, coverageAverage8, 49);
GVF_SLOT(RasterSuite, blockReplicate8, 50);
// Counts the fields of this suite alone; with the first slot it gives the start of the next suite,
// 47 + 4 = 51.
GVF_SLOT_COUNT(RasterSuite, 4);

GVF_SLOT(EmptySlot51, empty51, 51);
// One null pointer still counts as a field, which is what carries the numbering from 51 to 52.
GVF_SLOT_COUNT(EmptySlot51, 1);

GVF_SLOT(PaintingSuite, softRoundTip8, 52);
GVF_SLOT(PaintingSuite, setKernelSource, 53);
GVF_SLOT(PaintingSuite, doNothing, 54);
GVF_SLOT(PaintingSuite, loadKernelPlanes, 55);
GVF_SLOT(PaintingSuite, paintThroughMask8, 56);
GVF_SLOT(PaintingSuite, lightenThroughMask8, 57);
GVF_SLOT(PaintingSuite, subtractThresholdPlane, 58);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast8, 59);
GVF_SLOT(PaintingSuite, thresholdToBitmap, 60);
GVF_SLOT(PaintingSuite, raiseWhereMaskAtLeast8, 61);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity8, 62);
GVF_SLOT(PaintingSuite, storePlaneBlock, 63);
GVF_SLOT(PaintingSuite, fetchPlaneBlock, 64);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity8, 65);
GVF_SLOT(PaintingSuite, smoothPlanes8, 66);
GVF_SLOT(PaintingSuite, sharpenPlanes8, 67);
GVF_SLOT(PaintingSuite, fillPlane, 68);
GVF_SLOT(PaintingSuite, blendPlaneThroughMask8, 69);
GVF_SLOT(PaintingSuite, blendPlaneRun8, 70);
GVF_SLOT(PaintingSuite, luminanceToPlane, 71);
GVF_SLOT(PaintingSuite, weightedLuminanceToPlane, 72);
GVF_SLOT(PaintingSuite, bitmapToPlane, 73);
GVF_SLOT(PaintingSuite, planeToBitmap, 74);
GVF_SLOT(PaintingSuite, answerFalse, 75);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast8x3, 76);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast8x4, 77);
GVF_SLOT(PaintingSuite, paintThroughMask8x3, 78);
GVF_SLOT(PaintingSuite, paintThroughMask8x4, 79);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity8x3, 80);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity8x4, 81);
GVF_SLOT(PaintingSuite, storePlaneBlocks3, 82);
GVF_SLOT(PaintingSuite, storePlaneBlocks4, 83);
GVF_SLOT(PaintingSuite, fetchPlaneBlocks3, 84);
GVF_SLOT(PaintingSuite, fetchPlaneBlocks4, 85);
GVF_SLOT(PaintingSuite, blendColourPlanesThroughMask3, 86);
GVF_SLOT(PaintingSuite, blendColourPlanesThroughMask4, 87);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity8x3, 88);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity8x4, 89);
GVF_SLOT(PaintingSuite, screenCoverage8, 90);
GVF_SLOT(PaintingSuite, scalePlaneByOpacity8, 91);
GVF_SLOT(PaintingSuite, multiplyPlanesByMask8, 92);
GVF_SLOT(PaintingSuite, dividePlanesByMask8, 93);
GVF_SLOT(PaintingSuite, spreadFringeColours8, 94);
GVF_SLOT(PaintingSuite, raiseCoverageToLevel8, 95);
GVF_SLOT(PaintingSuite, raiseCoverageToLevelPlane8, 96);
GVF_SLOT(PaintingSuite, scaleKernelPlane8, 97);
// Field 46 of the painting suite, counting from 0, since 98 - 52 = 46. The same subtraction turns
// any table number into a place within its suite.
GVF_SLOT(PaintingSuite, getKernelPlane, 98);
GVF_SLOT(PaintingSuite, pyramidBytesNeeded, 99);
GVF_SLOT(PaintingSuite, buildPyramid, 100);
GVF_SLOT(PaintingSuite, setPyramid, 101);
GVF_SLOT(PaintingSuite, samplePyramidSpanBlend8, 102);
GVF_SLOT(PaintingSuite, samplePyramidSpan8, 103);
GVF_SLOT(PaintingSuite, ditherByNoise8, 104);
GVF_SLOT(PaintingSuite, samplePyramidAreaBlend8, 105);
GVF_SLOT(PaintingSuite, samplePyramidArea8, 106);
GVF_SLOT(PaintingSuite, copyPyramidRegion, 107);
GVF_SLOT(PaintingSuite, paintThroughMask16, 108);
GVF_SLOT(PaintingSuite, paintThroughMask16x3, 109);
GVF_SLOT(PaintingSuite, paintThroughMask16x4, 110);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast16, 111);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast16x3, 112);
GVF_SLOT(PaintingSuite, setWhereMaskAtLeast16x4, 113);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity16, 114);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity16x3, 115);
GVF_SLOT(PaintingSuite, paintThroughMaskOpacity16x4, 116);
GVF_SLOT(PaintingSuite, samplePyramidSpanOverBlend8, 117);
GVF_SLOT(PaintingSuite, samplePyramidSpanOver8, 118);
GVF_SLOT(PaintingSuite, scanQuadSpans, 119);
GVF_SLOT(PaintingSuite, softRoundTip16, 120);
GVF_SLOT(PaintingSuite, samplePyramidSpanBlend16, 121);
GVF_SLOT(PaintingSuite, samplePyramidSpan16, 122);
GVF_SLOT(PaintingSuite, samplePyramidSpanOverBlend16, 123);
GVF_SLOT(PaintingSuite, samplePyramidSpanOver16, 124);
GVF_SLOT(PaintingSuite, samplePyramidAreaBlend16, 125);
GVF_SLOT(PaintingSuite, samplePyramidArea16, 126);
GVF_SLOT(PaintingSuite, ditherByNoise16, 127);
GVF_SLOT(PaintingSuite, scalePlaneByOpacity16, 128);
GVF_SLOT(PaintingSuite, multiplyPlanesByMask16, 129);
GVF_SLOT(PaintingSuite, dividePlanesByMask16, 130);
GVF_SLOT(PaintingSuite, spreadFringeColours16, 131);
GVF_SLOT(PaintingSuite, screenCoverage16, 132);
GVF_SLOT(PaintingSuite, raiseCoverageToLevel16, 133);
GVF_SLOT(PaintingSuite, lightenThroughMask16, 134);
GVF_SLOT(PaintingSuite, raiseWhereMaskAtLeast16, 135);
GVF_SLOT(PaintingSuite, raiseCoverageToLevelPlane16, 136);
GVF_SLOT(PaintingSuite, blendPlaneThroughMask16, 137);
GVF_SLOT(PaintingSuite, blendPlaneThroughMask16x3, 138);
GVF_SLOT(PaintingSuite, blendPlaneThroughMask16x4, 139);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity16, 140);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity16x3, 141);
GVF_SLOT(PaintingSuite, blendPlaneThroughMaskOpacity16x4, 142);
GVF_SLOT(PaintingSuite, smoothPlanes16, 143);
GVF_SLOT(PaintingSuite, sharpenPlanes16, 144);
GVF_SLOT(PaintingSuite, blendPlaneRun16, 145);
// Slots 52 to 145 inclusive make 145 - 52 + 1 = 94 fields. The declarations that wrap onto a
// second line count once, so counting source lines gives a larger figure.
GVF_SLOT_COUNT(PaintingSuite, 94);

GVF_SLOT(SelectionSuite, beginSixHistograms, 146);
GVF_SLOT(SelectionSuite, endSixHistograms, 147);
GVF_SLOT(SelectionSuite, countSixOverAlpha3_8, 148);
GVF_SLOT(SelectionSuite, countSix3_8, 149);
GVF_SLOT(SelectionSuite, countSixOverAlpha2_8, 150);
GVF_SLOT(SelectionSuite, countSix2_8, 151);
GVF_SLOT(SelectionSuite, countSixOverAlpha1_8, 152);
GVF_SLOT(SelectionSuite, countSix1_8, 153);
GVF_SLOT(SelectionSuite, setChannelHistogram, 154);
GVF_SLOT(SelectionSuite, endChannelHistogram, 155);
GVF_SLOT(SelectionSuite, countChannelFast8, 156);
GVF_SLOT(SelectionSuite, setSelectionTables, 157);
GVF_SLOT(SelectionSuite, endSelectionTables, 158);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha3_8, 159);
GVF_SLOT(SelectionSuite, selectBySixTables3_8, 160);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha2_8, 161);
GVF_SLOT(SelectionSuite, selectBySixTables2_8, 162);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha1_8, 163);
GVF_SLOT(SelectionSuite, selectBySixTables1_8, 164);
GVF_SLOT(SelectionSuite, setChannelTable, 165);
GVF_SLOT(SelectionSuite, endChannelTable, 166);
GVF_SLOT(SelectionSuite, intersectChannelTable8, 167);
GVF_SLOT(SelectionSuite, beginBoundaryHistogram, 168);
GVF_SLOT(SelectionSuite, endBoundaryHistogram, 169);
GVF_SLOT(SelectionSuite, countBoundaryColumns8, 170);
GVF_SLOT(SelectionSuite, countBoundaryRows8, 171);
GVF_SLOT(SelectionSuite, growBoundaryColumns8, 172);
GVF_SLOT(SelectionSuite, growBoundaryRows8, 173);
GVF_SLOT(SelectionSuite, seedFromSource8, 174);
GVF_SLOT(SelectionSuite, seedFromBits8, 175);
GVF_SLOT(SelectionSuite, markIsolatedFull8, 176);
GVF_SLOT(SelectionSuite, markRegions8, 177);
GVF_SLOT(SelectionSuite, spreadWithFalloff8, 178);
GVF_SLOT(SelectionSuite, classifyMask8, 179);
GVF_SLOT(SelectionSuite, renderEllipseCoverage8, 180);
GVF_SLOT(SelectionSuite, propagateStrength8, 181);
GVF_SLOT(SelectionSuite, beginLuminosityHistogram, 182);
GVF_SLOT(SelectionSuite, endLuminosityHistogram, 183);
GVF_SLOT(SelectionSuite, countLuminosity8, 184);
GVF_SLOT(SelectionSuite, countLuminosityOverAlpha8, 185);
GVF_SLOT(SelectionSuite, luminosityFromIndexCounts, 186);
GVF_SLOT(SelectionSuite, subtractMask8, 187);
GVF_SLOT(SelectionSuite, upscaleByFactor8, 188);
GVF_SLOT(SelectionSuite, markEdgeBits8, 189);
// The empty slot is checked like any other, because the entries after it keep their numbers only
// while it holds its place.
GVF_SLOT(SelectionSuite, empty190, 190);
GVF_SLOT(SelectionSuite, countChannel8, 191);
GVF_SLOT(SelectionSuite, clearBitsBelowThreshold8, 192);
GVF_SLOT(SelectionSuite, channelExcess8, 193);
GVF_SLOT(SelectionSuite, channelDeficit8, 194);
GVF_SLOT(SelectionSuite, selectByThreeTables8, 195);
GVF_SLOT(SelectionSuite, countChannelMasked8, 196);
GVF_SLOT(SelectionSuite, countChannel16, 197);
GVF_SLOT(SelectionSuite, countLuminosity16, 198);
GVF_SLOT(SelectionSuite, countLuminosityOverAlpha16, 199);
GVF_SLOT(SelectionSuite, prepareColorRange8, 200);
GVF_SLOT(SelectionSuite, selectColorRange8, 201);
// The number in the field's name repeats the slot number for the four EndColorRange fields and for
// the doubled matte entries. If such a field ever moved, its name would have to change too, or it
// would mislead the reader.
GVF_SLOT(SelectionSuite, endColorRange202, 202);
GVF_SLOT(SelectionSuite, prepareColorRangePlain8, 203);
GVF_SLOT(SelectionSuite, selectColorRangePlain8, 204);
GVF_SLOT(SelectionSuite, endColorRange205, 205);
GVF_SLOT(SelectionSuite, prepareColorRangeOverAlpha8, 206);
GVF_SLOT(SelectionSuite, selectColorRangeOverAlpha8, 207);
GVF_SLOT(SelectionSuite, endColorRange208, 208);
GVF_SLOT(SelectionSuite, prepareGrayRange8, 209);
GVF_SLOT(SelectionSuite, selectGrayRange8, 210);
GVF_SLOT(SelectionSuite, endColorRange211, 211);
GVF_SLOT(SelectionSuite, removeMatteColor3_212, 212);
GVF_SLOT(SelectionSuite, removeMatteColor3_213, 213);
GVF_SLOT(SelectionSuite, removeMatteColor4_8, 214);
GVF_SLOT(SelectionSuite, removeMatteColor1_8, 215);
GVF_SLOT(SelectionSuite, seedFill8, 216);
GVF_SLOT(SelectionSuite, gradientMax8x3, 217);
GVF_SLOT(SelectionSuite, gradientMax8, 218);
GVF_SLOT(SelectionSuite, stretchOutsideMask8, 219);
GVF_SLOT(SelectionSuite, propagateStrength16, 220);
GVF_SLOT(SelectionSuite, spreadWithFalloff16, 221);
GVF_SLOT(SelectionSuite, classifyMask16, 222);
GVF_SLOT(SelectionSuite, countSixOverAlpha3_16, 223);
GVF_SLOT(SelectionSuite, countSix3_16, 224);
GVF_SLOT(SelectionSuite, countSixOverAlpha2_16, 225);
GVF_SLOT(SelectionSuite, countSix2_16, 226);
GVF_SLOT(SelectionSuite, countSixOverAlpha1_16, 227);
GVF_SLOT(SelectionSuite, countSix1_16, 228);
GVF_SLOT(SelectionSuite, countChannelFast16, 229);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha3_16, 230);
GVF_SLOT(SelectionSuite, selectBySixTables3_16, 231);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha2_16, 232);
GVF_SLOT(SelectionSuite, selectBySixTables2_16, 233);
GVF_SLOT(SelectionSuite, selectBySixTablesOverAlpha1_16, 234);
GVF_SLOT(SelectionSuite, selectBySixTables1_16, 235);
GVF_SLOT(SelectionSuite, intersectChannelTable16, 236);
GVF_SLOT(SelectionSuite, countBoundaryColumns16, 237);
GVF_SLOT(SelectionSuite, countBoundaryRows16, 238);
GVF_SLOT(SelectionSuite, growBoundaryColumns16, 239);
GVF_SLOT(SelectionSuite, growBoundaryRows16, 240);
GVF_SLOT(SelectionSuite, seedFromSource16, 241);
GVF_SLOT(SelectionSuite, seedFromBits16, 242);
GVF_SLOT(SelectionSuite, markIsolatedFull16, 243);
GVF_SLOT(SelectionSuite, markRegions16, 244);
GVF_SLOT(SelectionSuite, selectByThreeTables16, 245);
GVF_SLOT(SelectionSuite, channelExcess16, 246);
GVF_SLOT(SelectionSuite, channelDeficit16, 247);
GVF_SLOT(SelectionSuite, prepareColorRange16, 248);
GVF_SLOT(SelectionSuite, selectColorRange16, 249);
GVF_SLOT(SelectionSuite, prepareColorRangePlain16, 250);
GVF_SLOT(SelectionSuite, selectColorRangePlain16, 251);
GVF_SLOT(SelectionSuite, prepareColorRangeOverAlpha16, 252);
GVF_SLOT(SelectionSuite, selectColorRangeOverAlpha16, 253);
GVF_SLOT(SelectionSuite, prepareGrayRange16, 254);
GVF_SLOT(SelectionSuite, selectGrayRange16, 255);
GVF_SLOT(SelectionSuite, removeMatteColor3_256, 256);
GVF_SLOT(SelectionSuite, removeMatteColor3_257, 257);
GVF_SLOT(SelectionSuite, removeMatteColor4_16, 258);
GVF_SLOT(SelectionSuite, removeMatteColor1_16, 259);
GVF_SLOT(SelectionSuite, seedFill16, 260);
GVF_SLOT(SelectionSuite, gradientMax16x3, 261);
GVF_SLOT(SelectionSuite, gradientMax16, 262);
GVF_SLOT(SelectionSuite, countChannelFastFloat, 263);
GVF_SLOT(SelectionSuite, countLuminosityFloat, 264);
GVF_SLOT(SelectionSuite, classifyMaskFloat, 265);
GVF_SLOT(SelectionSuite, propagateStrengthFloat, 266);
// Slots 146 to 266 make 121 fields, with the null slot 190 and the repeated routines included. The
// total over all suites is 47 + 4 + 1 + 94 + 121 = 267, which is also the number of the first
// plane service.
GVF_SLOT_COUNT(SelectionSuite, 121);

}  // namespace kernels
}  // namespace gvf
