/*
 * Collects the neighbourhood filter routines of the included headers into one constant table of
 * routine entries, so a caller picks a filter by field or slot position. Plain entries hold a
 * routine as it stands, while driver entries hold a wrapper bound to the table, through which the
 * driver reaches the entries it chains. The slot list after the struct pins each field to a number
 * from 0 to 186, so position matters as much as name. The selector templates at the end let one
 * driver template take the 8-bit, 16-bit or float variant of a pass from the table it is handed.
 */
#pragma once

// The table through which every neighbourhood filter is reached:
//
//   kFilterKernels.blurMore8(src, dst, rows, cols, srcRowBytes, dstRowBytes);
//
// Row kernels, drivers that chain other entries of a table, and the control entries that take the
// parameters of the next run. A filter run names a kind (1 to 37); the comments give the kinds that
// reach an entry. The order of the entries is an interface: Gestalt publishes the table as the
// suite "filt".

#include "foundation/routine_slots.h"
#include "pixels/neighborhood/bevel/bevel_rows.h"
#include "pixels/neighborhood/box/box_drivers.h"
#include "pixels/neighborhood/box/box_plan.h"
#include "pixels/neighborhood/box/box_rows.h"
#include "pixels/neighborhood/combine/combine_rows.h"
#include "pixels/neighborhood/convolution/separable_convolution.h"
#include "pixels/neighborhood/diffusion/diffusion_kernels.h"
#include "pixels/neighborhood/drivers/chain_drivers.h"
#include "pixels/neighborhood/fixed3x3/window_filters.h"
#include "pixels/neighborhood/kernel_forms.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/neighborhood/median/median_rows.h"
#include "pixels/neighborhood/random/random_rows.h"
#include "pixels/neighborhood/selective/window_statistics.h"
#include "pixels/neighborhood/tent/tent_passes.h"
#include "pixels/neighborhood/tone/tone_adjustment_rows.h"
#include "pixels/neighborhood/toning/tone_rows.h"

namespace gvf {

// A driver bound to the table itself, and the type of its slot.
template <auto kDriver>
inline constexpr auto Bound = &OnKernelTable<kDriver>::Run;
// Bound is a constexpr variable, so decltype yields a const type and the driver fields are const
// members. The table can therefore be copy-constructed but not assigned, and a single driver entry
// cannot be replaced in a copy after construction. The driver has to be named both here and in the
// initializer, and the two must stay the same.
template <auto kDriver>
using DriverSlot = decltype(Bound<kDriver>);

// Each field names its routine twice, once for the type and once as the default value, so both
// have to change together. A new entry belongs after the last field, with its own line in the slot
// list and a higher count. Inserting or removing a field in the middle moves the ones behind it.
// The depths are not laid out in parallel, so a 16-bit or float entry cannot in general be found
// by adding a fixed distance to the 8-bit one.
struct FilterKernelTable {
  // The control entries are plain slots without a depth suffix, shared by the depths instead of
  // repeated for them. They are not kept together: after slots 0 to 4 more follow at 24 to 26
  // (limits and separable kernel), 30 (box plan), 55 (band origin) and 160 (single box plan).
  Slot<SetKernelParameters> setKernelParameters = SetKernelParameters;
  Slot<QueryKernelNeeds> queryKernelNeeds = QueryKernelNeeds;
  Slot<QueryKernelScratch> queryKernelScratch = QueryKernelScratch;
  Slot<ReleaseKernelScratch> releaseKernelScratch = ReleaseKernelScratch;
  Slot<SetScratchRow> setScratchRow = SetScratchRow;
  // For kinds 1 to 6 the 8-bit slot is the kind plus 4, so kind 1 is at 5 and kind 6 at 10. The
  // pattern ends there: kind 9 is at 11 and kind 7 at 23. Do not compute a slot from a kind.
  Slot<BlurRow<uint8_t>> blur8 = BlurRow<uint8_t>;                       // kind 1
  Slot<BlurMoreRow<uint8_t>> blurMore8 = BlurMoreRow<uint8_t>;           // kind 2
  Slot<SharpenRow<uint8_t>> sharpen8 = SharpenRow<uint8_t>;              // kind 3
  Slot<SharpenMoreRow<uint8_t>> sharpenMore8 = SharpenMoreRow<uint8_t>;  // kind 4
  Slot<EdgeMagnitudeRow8> edgeMagnitude8 = EdgeMagnitudeRow8;            // kind 5

  // Kind 6 exists at 8 bits alone; the table has no 16-bit or float entry for it.
  Slot<TraceContourRow> traceContour8 = TraceContourRow;                                   // kind 6
  // Kind 9 has an entry at all three depths, but they lie far apart: 8-bit here at slot 11, 16-bit
  // at 121 and float at 166.
  Slot<SparseConvolutionRow<uint8_t>> sparseConvolution8 = SparseConvolutionRow<uint8_t>;  // kind 9
  // This and the next three entries carry no kind, so no kind number leads straight to them. They
  // have no counterpart at the other depths.
  Slot<LocalDeviationRow> localDeviation8 = LocalDeviationRow;
  Slot<FlattestWindowRow> flattestWindow8 = FlattestWindowRow;
  Slot<Mean3x3Row> mean3x3Of8 = Mean3x3Row;
  Slot<PickNeighbourRow> pickNeighbour8 = PickNeighbourRow;
  // Sharpen (kind 11) comes before blur (kind 10) here, at slots 16 and 17. The 16-bit pair is the
  // other way round, with blur at 117 and sharpen at 118, so code that walks both pairs by
  // position would swap the two filters.
  DriverSlot<RunEdgeMaskedSharpen<uint8_t>> runEdgeMaskedSharpen8 =
      Bound<RunEdgeMaskedSharpen<uint8_t>>;  // kind 11
  DriverSlot<RunEdgeMaskedBlur<uint8_t>> runEdgeMaskedBlur8 =
      Bound<RunEdgeMaskedBlur<uint8_t>>;               // kind 10
  // Kind 12 is another 8-bit filter without a wider variant in the table.
  DriverSlot<RunFacet8> runFacet8 = Bound<RunFacet8>;  // kind 12
  Slot<MinMaxOfThreeRows<uint8_t>> minMaxOfThreeRows8 = MinMaxOfThreeRows<uint8_t>;

  // Of the three min/max entries the first is a plain slot and the other two are drivers, and only
  // runMinMax8 is reached by a kind. The 16-bit trio at slots 109 to 111 keeps the same order;
  // there is no float trio.
  DriverSlot<MinMaxStep<uint8_t>> minMaxStep8 = Bound<MinMaxStep<uint8_t>>;
  DriverSlot<RunMinMax<uint8_t>> runMinMax8 = Bound<RunMinMax<uint8_t>>;             // kind 13
  Slot<HistogramMedianRow<uint8_t>> histogramMedian8 = HistogramMedianRow<uint8_t>;  // kind 8
  // At 8 bits kinds 7 and 8 have separate entries, and kind 8 stands first. At 16 bits one entry
  // takes both, so a lookup by kind has to send kind 7 to histogramMedian16 and not expect a 3x3
  // entry of that depth.
  Slot<Median3x3Row> median3x3Of8 = Median3x3Row;                                    // kind 7
  Slot<GetKernelLimits> getKernelLimits = GetKernelLimits;
  Slot<SetSeparableKernel> setSeparableKernel = SetSeparableKernel;
  Slot<GetGaussianConvolutionLimit> getGaussianConvolutionLimit = GetGaussianConvolutionLimit;
  // The row and column passes are plain slots without a kind of their own. They are what
  // ConvolveRowsOf and ConvolveColumnsOf hand out at this depth, while kind 17 goes to the driver
  // after them.
  Slot<ConvolveRows<uint8_t>> convolveRows8 = ConvolveRows<uint8_t>;
  Slot<ConvolveColumns<uint8_t>> convolveColumns8 = ConvolveColumns<uint8_t>;
  DriverSlot<ConvolveSeparable<uint8_t>> convolveSeparable8 =
      Bound<ConvolveSeparable<uint8_t>>;  // kind 17

  // Planning is a separate entry without a depth, so the same call serves the 8-bit, 16-bit and
  // float box entries. The other planning entry, for a single box, is near the end of the table at
  // slot 160.
  Slot<PlanGaussianBoxes> planGaussianBoxes = PlanGaussianBoxes;
  Slot<BoxPass2D<uint8_t>> boxPass2D8 = BoxPass2D<uint8_t>;
  DriverSlot<RunPlannedBoxPasses<uint8_t>> runPlannedBoxPasses8 =
      Bound<RunPlannedBoxPasses<uint8_t>>;  // kind 20
  Slot<RowBox<uint8_t>> rowBox8 = RowBox<uint8_t>;
  Slot<ColumnBox<uint8_t>> columnBox8 = ColumnBox<uint8_t>;
  // The rows-only and columns-only runs of a plan carry no kind. The one-direction box filters
  // that a kind does reach, 33 and 34, use the separate drivers that take a length.
  DriverSlot<RunPlannedRowBoxes<uint8_t>> runPlannedRowBoxes8 = Bound<RunPlannedRowBoxes<uint8_t>>;
  DriverSlot<RunPlannedColumnBoxes<uint8_t>> runPlannedColumnBoxes8 =
      Bound<RunPlannedColumnBoxes<uint8_t>>;
  Slot<HighPassRows<uint8_t>> highPass8 = HighPassRows<uint8_t>;
  // The way of blurring is a template argument, so it is settled by which slot is called and not
  // by a flag at run time. The kinds follow a fixed step: the box form is the convolution form
  // plus 3, as in 17 and 20 for the plain blur, 18 and 21 here, and 19 and 22 for the unsharp
  // mask.
  DriverSlot<RunHighPass<uint8_t, BlurRoad::kConvolution>> runHighPassConvolution8 =
      Bound<RunHighPass<uint8_t, BlurRoad::kConvolution>>;  // kind 18
  DriverSlot<RunHighPass<uint8_t, BlurRoad::kBoxPasses>> runHighPassBoxes8 =
      Bound<RunHighPass<uint8_t, BlurRoad::kBoxPasses>>;  // kind 21

  // At 8 bits unsharp follows high pass, at slots 40 and 37. At 16 bits and in float the unsharp
  // entries come first, so the two groups trade places between depths.
  Slot<UnsharpRows<uint8_t>> unsharp8 = UnsharpRows<uint8_t>;
  DriverSlot<RunUnsharpMask<uint8_t, BlurRoad::kConvolution>> runUnsharpMaskConvolution8 =
      Bound<RunUnsharpMask<uint8_t, BlurRoad::kConvolution>>;  // kind 19
  DriverSlot<RunUnsharpMask<uint8_t, BlurRoad::kBoxPasses>> runUnsharpMaskBoxes8 =
      Bound<RunUnsharpMask<uint8_t, BlurRoad::kBoxPasses>>;  // kind 22
  Slot<DiffuseCodeFill> diffuseCodeFill = DiffuseCodeFill;
  Slot<SpreadOffsetFill> spreadOffsetFill = SpreadOffsetFill;
  Slot<IndexRowsFromOffsets> indexRowsFromOffsets = IndexRowsFromOffsets;
  Slot<DiffuseDarkenPick> diffuseDarkenPick = DiffuseDarkenPick;
  Slot<DiffuseLightenPick> diffuseLightenPick = DiffuseLightenPick;
  // The suffix 16 does not make these the 16-bit versions of an 8-bit fill in this table.
  // noiseFill16 at slot 90 is a further, separate routine, so the three must not be taken for one
  // another.
  Slot<UniformNoiseFill16> uniformNoiseFill16 = UniformNoiseFill16;
  Slot<GaussianNoiseFill16> gaussianNoiseFill16 = GaussianNoiseFill16;

  // No kind is given for this entry because at 8 bits kind 26 goes through the driver
  // runAddNoiseAtPosition8 at slot 57. At 16 bits and in float the same kind goes straight to the
  // row routines addNoise16 and addNoiseF32, so its dispatch differs by depth.
  Slot<AddNoiseRows8> addNoise8 = AddNoiseRows8;
  Slot<MosaicCells8> mosaicCells8 = MosaicCells8;
  // Of the two mosaic drivers only runMosaicOnGrid8 is reached by a kind, number 30. This one has
  // to be called by name.
  DriverSlot<RunMosaicFromCorner8> runMosaicFromCorner8 = Bound<RunMosaicFromCorner8>;
  Slot<HalfWindowContrastRows8> halfWindowContrast8 = HalfWindowContrastRows8;
  Slot<OffsetDifferenceRows8> offsetDifference8 = OffsetDifferenceRows8;
  Slot<SetBandOrigin> setBandOrigin = SetBandOrigin;
  DriverSlot<RunMosaicOnGrid8> runMosaicOnGrid8 = Bound<RunMosaicOnGrid8>;  // kind 30
  DriverSlot<RunAddNoiseAtPosition8> runAddNoiseAtPosition8 =
      Bound<RunAddNoiseAtPosition8>;  // kind 26
  // The three diffuse entries are one driver template with the mode fixed at compile time. Their
  // kinds are not consecutive (27, then 31 and 32), so a mode cannot be worked out by subtracting
  // from the kind. They exist at 8 bits only.
  DriverSlot<RunDiffuse<DiffuseMode::kNormal>> runDiffuse8 =
      Bound<RunDiffuse<DiffuseMode::kNormal>>;  // kind 27
  DriverSlot<RunDiffuse<DiffuseMode::kDarkenOnly>> runDiffuseDarken8 =
      Bound<RunDiffuse<DiffuseMode::kDarkenOnly>>;  // kind 31

  DriverSlot<RunDiffuse<DiffuseMode::kLightenOnly>> runDiffuseLighten8 =
      Bound<RunDiffuse<DiffuseMode::kLightenOnly>>;  // kind 32
  // Kinds 33 and 34 are served at all three depths: here at slots 61 and 62, for 16 bits at 119
  // and 120, and in float at 161 and 162.
  DriverSlot<RunRowBoxOfLength<uint8_t>> runRowBoxOfLength8 =
      Bound<RunRowBoxOfLength<uint8_t>>;  // kind 33
  DriverSlot<RunColumnBoxOfLength<uint8_t>> runColumnBoxOfLength8 =
      Bound<RunColumnBoxOfLength<uint8_t>>;  // kind 34
  Slot<TentRowsH8To16> tentRowsH8To16 = TentRowsH8To16;
  Slot<TentColumnsV16To8> tentColumnsV16To8 = TentColumnsV16To8;
  // The fields ending in Short hold the same routines as their partners, for example slots 63 and
  // 65. They still count as entries of their own: dropping one would move what follows, and
  // comparing the pointers cannot tell which of the two slots was called.
  Slot<TentRowsH8To16> tentRowsH8To16Short =
      TentRowsH8To16;  // the same passes serve both plan forms
  Slot<TentColumnsV16To8> tentColumnsV16To8Short = TentColumnsV16To8;
  Slot<TentColumnsV16To8Inverted> tentColumnsV16To8Inverted = TentColumnsV16To8Inverted;
  Slot<TentColumnsV16To8Inverted> tentColumnsV16To8InvertedShort = TentColumnsV16To8Inverted;
  Slot<TentColumnsV16To16> tentColumnsV16To16 = TentColumnsV16To16;

  Slot<TentColumnsV16To16> tentColumnsV16To16Short = TentColumnsV16To16;
  // The bevel pair has no kind and no 8-bit or float form. The masked variant is a separate
  // routine in its own slot, so the caller decides about the mask by choosing the entry.
  Slot<BevelShadeRows16> bevelShade16 = BevelShadeRows16;
  Slot<BevelShadeRows16Masked> bevelShade16Masked = BevelShadeRows16Masked;
  Slot<HistogramMedianRow<uint16_t>> histogramMedian16 =
      HistogramMedianRow<uint16_t>;  // kinds 7 and 8
  // From here the driver comes before its two passes, at slots 74, 75 and 76, while the 8-bit
  // group has the passes at 27 and 28 and the driver at 29. The float group follows the order used
  // here: for slots 74 to 88 the float entry lies 66 further on, as with 74 and 140 or 88 and 154.
  // That ends at addNoise16, since 89 goes with 159.
  DriverSlot<ConvolveSeparable<uint16_t>> convolveSeparable16 =
      Bound<ConvolveSeparable<uint16_t>>;  // kind 17
  Slot<ConvolveRows<uint16_t>> convolveRows16 = ConvolveRows<uint16_t>;
  Slot<ConvolveColumns<uint16_t>> convolveColumns16 = ConvolveColumns<uint16_t>;
  Slot<BoxPass2D<uint16_t>> boxPass2D16 = BoxPass2D<uint16_t>;
  DriverSlot<RunPlannedBoxPasses<uint16_t>> runPlannedBoxPasses16 =
      Bound<RunPlannedBoxPasses<uint16_t>>;  // kind 20
  Slot<RowBox<uint16_t>> rowBox16 = RowBox<uint16_t>;

  Slot<ColumnBox<uint16_t>> columnBox16 = ColumnBox<uint16_t>;
  DriverSlot<RunPlannedRowBoxes<uint16_t>> runPlannedRowBoxes16 =
      Bound<RunPlannedRowBoxes<uint16_t>>;
  DriverSlot<RunPlannedColumnBoxes<uint16_t>> runPlannedColumnBoxes16 =
      Bound<RunPlannedColumnBoxes<uint16_t>>;
  Slot<UnsharpRows<uint16_t>> unsharp16 = UnsharpRows<uint16_t>;
  Slot<HighPassRows<uint16_t>> highPass16 = HighPassRows<uint16_t>;
  DriverSlot<RunUnsharpMask<uint16_t, BlurRoad::kConvolution>> runUnsharpMaskConvolution16 =
      Bound<RunUnsharpMask<uint16_t, BlurRoad::kConvolution>>;  // kind 19
  DriverSlot<RunUnsharpMask<uint16_t, BlurRoad::kBoxPasses>> runUnsharpMaskBoxes16 =
      Bound<RunUnsharpMask<uint16_t, BlurRoad::kBoxPasses>>;  // kind 22
  DriverSlot<RunHighPass<uint16_t, BlurRoad::kConvolution>> runHighPassConvolution16 =
      Bound<RunHighPass<uint16_t, BlurRoad::kConvolution>>;  // kind 18
  DriverSlot<RunHighPass<uint16_t, BlurRoad::kBoxPasses>> runHighPassBoxes16 =
      Bound<RunHighPass<uint16_t, BlurRoad::kBoxPasses>>;  // kind 21
  // Unlike its 8-bit counterpart this row routine is itself the target of kind 26, with no driver
  // in between.
  Slot<AddNoiseRows16> addNoise16 = AddNoiseRows16;        // kind 26

  Slot<NoiseFill16> noiseFill16 = NoiseFill16;
  // The relaxation entries are named for their equation and mask rather than for a sample depth,
  // and the accumulator entries further down come in 8-bit and 16-bit versions around them.
  Slot<RelaxAdaptive> relaxAdaptive = RelaxAdaptive;
  Slot<RelaxSixthOrderMasked> relaxSixthOrderMasked = RelaxSixthOrderMasked;
  Slot<RelaxBiharmonicMasked> relaxBiharmonicMasked = RelaxBiharmonicMasked;
  Slot<RelaxHarmonicMasked> relaxHarmonicMasked = RelaxHarmonicMasked;
  Slot<CopyUnderMask<uint8_t>> copyUnderMask8 = CopyUnderMask<uint8_t>;
  Slot<CopyUnderMask<uint16_t>> copyUnderMask16 = CopyUnderMask<uint16_t>;
  // The masked form of this routine is apart from it, at slot 93, with the two mask copies in
  // between. The harmonic and sixth-order forms are present with a mask only.
  Slot<RelaxBiharmonic> relaxBiharmonic = RelaxBiharmonic;
  Slot<BlendRelaxedRow<uint16_t>> blendRelaxed16 = BlendRelaxedRow<uint16_t>;
  // Holds the same routine as the slot before it. The field keeps position 99 occupied; without it
  // the 87 entries from blendRelaxed8 to the end would each move down by one.
  Slot<BlendRelaxedRow<uint16_t>> blendRelaxed16Spare = BlendRelaxedRow<uint16_t>;

  Slot<BlendRelaxedRow<uint8_t>> blendRelaxed8 = BlendRelaxedRow<uint8_t>;
  Slot<StoreAccumulator<uint8_t>> storeAccumulator8 = StoreAccumulator<uint8_t>;
  Slot<StoreAccumulator<uint16_t>> storeAccumulator16 = StoreAccumulator<uint16_t>;
  // In this pair the 16-bit entry comes first, at 103, with the 8-bit one at 104. The store pair
  // before it and the load pair after it have 8 bits first, so indexing the group by depth picks
  // the wrong width here.
  Slot<DifferenceToAccumulator<uint16_t>> differenceToAccumulator16 =
      DifferenceToAccumulator<uint16_t>;
  Slot<DifferenceToAccumulator<uint8_t>> differenceToAccumulator8 =
      DifferenceToAccumulator<uint8_t>;
  Slot<LoadAccumulatorRow<uint8_t>> loadAccumulator8 = LoadAccumulatorRow<uint8_t>;
  Slot<LoadAccumulatorRow<uint16_t>> loadAccumulator16 = LoadAccumulatorRow<uint16_t>;
  // The 8-bit and 16-bit entries for kind 36 are neighbours, but the float one is at slot 163.
  Slot<SparseKernelRows8> sparseKernel8 = SparseKernelRows8;     // kind 36
  Slot<SparseKernelRows16> sparseKernel16 = SparseKernelRows16;  // kind 36
  Slot<MinMaxOfThreeRows<uint16_t>> minMaxOfThreeRows16 = MinMaxOfThreeRows<uint16_t>;

  // The drivers and rows from here to slot 121 are the 16-bit forms of filters that stand near the
  // start of the table. Kinds 1 to 5, 10, 11 and 13 stop at this depth: the table has no float
  // entry for them, so a caller with float samples must not pass these kinds on.
  DriverSlot<MinMaxStep<uint16_t>> minMaxStep16 = Bound<MinMaxStep<uint16_t>>;
  DriverSlot<RunMinMax<uint16_t>> runMinMax16 = Bound<RunMinMax<uint16_t>>;  // kind 13
  // Kind 5 comes before kinds 1 to 4 here, at slot 112 with the others at 113 to 116, whereas the
  // 8-bit group has it last.
  Slot<EdgeMagnitudeRow16> edgeMagnitude16 = EdgeMagnitudeRow16;             // kind 5
  Slot<BlurRow<uint16_t>> blur16 = BlurRow<uint16_t>;                        // kind 1
  Slot<BlurMoreRow<uint16_t>> blurMore16 = BlurMoreRow<uint16_t>;            // kind 2
  Slot<SharpenRow<uint16_t>> sharpen16 = SharpenRow<uint16_t>;               // kind 3
  Slot<SharpenMoreRow<uint16_t>> sharpenMore16 = SharpenMoreRow<uint16_t>;   // kind 4
  DriverSlot<RunEdgeMaskedBlur<uint16_t>> runEdgeMaskedBlur16 =
      Bound<RunEdgeMaskedBlur<uint16_t>>;  // kind 10
  DriverSlot<RunEdgeMaskedSharpen<uint16_t>> runEdgeMaskedSharpen16 =
      Bound<RunEdgeMaskedSharpen<uint16_t>>;  // kind 11
  DriverSlot<RunRowBoxOfLength<uint16_t>> runRowBoxOfLength16 =
      Bound<RunRowBoxOfLength<uint16_t>>;  // kind 33

  DriverSlot<RunColumnBoxOfLength<uint16_t>> runColumnBoxOfLength16 =
      Bound<RunColumnBoxOfLength<uint16_t>>;  // kind 34
  Slot<SparseConvolutionRow<uint16_t>> sparseConvolution16 =
      SparseConvolutionRow<uint16_t>;  // kind 9
  // Slots 122 to 139 are strict pairs, with 8 bits on the even number and 16 bits on the next odd
  // one, such as 132 and 133 for the histogram. None of them has a kind or a float version.
  Slot<ShadowHighlightRowsRGB<uint8_t>> shadowHighlightRGB8 = ShadowHighlightRowsRGB<uint8_t>;
  Slot<ShadowHighlightRowsRGB<uint16_t>> shadowHighlightRGB16 = ShadowHighlightRowsRGB<uint16_t>;
  Slot<ShadowHighlightRowsGray<uint8_t>> shadowHighlightGray8 = ShadowHighlightRowsGray<uint8_t>;
  Slot<ShadowHighlightRowsGray<uint16_t>> shadowHighlightGray16 = ShadowHighlightRowsGray<uint16_t>;
  Slot<RangeWeightedAddRows<uint8_t>> rangeWeightedAdd8 = RangeWeightedAddRows<uint8_t>;
  Slot<RangeWeightedAddRows<uint16_t>> rangeWeightedAdd16 = RangeWeightedAddRows<uint16_t>;
  Slot<TableMaskRows<uint8_t>> tableMask8 = TableMaskRows<uint8_t>;
  Slot<TableMaskRows<uint16_t>> tableMask16 = TableMaskRows<uint16_t>;

  Slot<LumaToMaxMixRows<uint8_t>> lumaToMaxMix8 = LumaToMaxMixRows<uint8_t>;
  Slot<LumaToMaxMixRows<uint16_t>> lumaToMaxMix16 = LumaToMaxMixRows<uint16_t>;
  Slot<HistogramRows<uint8_t>> histogram8 = HistogramRows<uint8_t>;
  Slot<HistogramRows<uint16_t>> histogram16 = HistogramRows<uint16_t>;
  Slot<ContrastToGreyRows<uint8_t>> contrastToGrey8 = ContrastToGreyRows<uint8_t>;
  Slot<ContrastToGreyRows<uint16_t>> contrastToGrey16 = ContrastToGreyRows<uint16_t>;
  Slot<ChannelLevelsRGB<uint8_t>> channelLevelsRGB8 = ChannelLevelsRGB<uint8_t>;
  Slot<ChannelLevelsRGB<uint16_t>> channelLevelsRGB16 = ChannelLevelsRGB<uint16_t>;
  Slot<LinearLevelsRows<uint8_t>> linearLevels8 = LinearLevelsRows<uint8_t>;
  Slot<LinearLevelsRows<uint16_t>> linearLevels16 = LinearLevelsRows<uint16_t>;

  DriverSlot<ConvolveSeparable<float>> convolveSeparableF32 =
      Bound<ConvolveSeparable<float>>;  // kind 17
  Slot<ConvolveRows<float>> convolveRowsF32 = ConvolveRows<float>;
  Slot<ConvolveColumns<float>> convolveColumnsF32 = ConvolveColumns<float>;
  Slot<BoxPass2D<float>> boxPass2DF32 = BoxPass2D<float>;
  DriverSlot<RunPlannedBoxPasses<float>> runPlannedBoxPassesF32 =
      Bound<RunPlannedBoxPasses<float>>;  // kind 20
  Slot<RowBox<float>> rowBoxF32 = RowBox<float>;
  Slot<ColumnBox<float>> columnBoxF32 = ColumnBox<float>;
  DriverSlot<RunPlannedRowBoxes<float>> runPlannedRowBoxesF32 = Bound<RunPlannedRowBoxes<float>>;
  DriverSlot<RunPlannedColumnBoxes<float>> runPlannedColumnBoxesF32 =
      Bound<RunPlannedColumnBoxes<float>>;
  Slot<UnsharpRows<float>> unsharpF32 = UnsharpRows<float>;

  Slot<HighPassRows<float>> highPassF32 = HighPassRows<float>;
  DriverSlot<RunUnsharpMask<float, BlurRoad::kConvolution>> runUnsharpMaskConvolutionF32 =
      Bound<RunUnsharpMask<float, BlurRoad::kConvolution>>;  // kind 19
  DriverSlot<RunUnsharpMask<float, BlurRoad::kBoxPasses>> runUnsharpMaskBoxesF32 =
      Bound<RunUnsharpMask<float, BlurRoad::kBoxPasses>>;  // kind 22
  DriverSlot<RunHighPass<float, BlurRoad::kConvolution>> runHighPassConvolutionF32 =
      Bound<RunHighPass<float, BlurRoad::kConvolution>>;  // kind 18
  DriverSlot<RunHighPass<float, BlurRoad::kBoxPasses>> runHighPassBoxesF32 =
      Bound<RunHighPass<float, BlurRoad::kBoxPasses>>;                 // kind 21
  // Selective blur runs from the widest sample to the narrowest: float at 155, 16 bits at 156 and
  // 8 bits at 157. That is the reverse of the usual order in this table.
  Slot<SelectiveBlurRowsF32> selectiveBlurF32 = SelectiveBlurRowsF32;  // kind 37
  Slot<SelectiveBlurRows16> selectiveBlur16 = SelectiveBlurRows16;     // kind 37
  Slot<SelectiveBlurRows8> selectiveBlur8 = SelectiveBlurRows8;        // kind 37
  Slot<NoiseFillF32> noiseFillF32 = NoiseFillF32;
  Slot<AddNoiseRowsF32> addNoiseF32 = AddNoiseRowsF32;  // kind 26

  // Like planGaussianBoxes this entry has no depth suffix and stands once for the 8-bit, 16-bit
  // and float boxes.
  Slot<PlanSingleBox> planSingleBox = PlanSingleBox;
  DriverSlot<RunRowBoxOfLength<float>> runRowBoxOfLengthF32 =
      Bound<RunRowBoxOfLength<float>>;  // kind 33
  DriverSlot<RunColumnBoxOfLength<float>> runColumnBoxOfLengthF32 =
      Bound<RunColumnBoxOfLength<float>>;                           // kind 34
  Slot<SparseKernelRowsF32> sparseKernelF32 = SparseKernelRowsF32;  // kind 36
  Slot<ToneDifferenceRows<uint8_t>> toneDifference8 = ToneDifferenceRows<uint8_t>;
  Slot<ToneDifferenceRows<uint16_t>> toneDifference16 = ToneDifferenceRows<uint16_t>;
  Slot<SparseConvolutionRow<float>> sparseConvolutionF32 = SparseConvolutionRow<float>;  // kind 9
  // The three-plane form exists for 16-bit and float samples only. ByDepth needs an entry for each
  // of its three arguments, so no selector of that kind can be written for this job from the table
  // alone.
  Slot<UnsharpRowsThreePlane<uint16_t>> unsharpThreePlane16 = UnsharpRowsThreePlane<uint16_t>;
  Slot<UnsharpRowsThreePlane<float>> unsharpThreePlaneF32 = UnsharpRowsThreePlane<float>;
  Slot<DifferenceRows<uint8_t>> difference8 = DifferenceRows<uint8_t>;

  Slot<DifferenceRows<uint16_t>> difference16 = DifferenceRows<uint16_t>;
  Slot<AddDifferenceRows<uint8_t>> addDifference8 = AddDifferenceRows<uint8_t>;
  Slot<AddDifferenceRows<uint16_t>> addDifference16 = AddDifferenceRows<uint16_t>;
  // The diffusion entries have no depth suffix and no kind. The conversions after them run in both
  // directions between accumulator and float, each for 8 and 16 bits.
  Slot<DiffusionTensorRow> diffusionTensor = DiffusionTensorRow;
  Slot<DiffusionStep> diffusionStep = DiffusionStep;
  Slot<DiffusionStepBlocked> diffusionStepBlocked = DiffusionStepBlocked;
  Slot<AccumulatorToFloat<uint8_t>> accumulatorToFloat8 = AccumulatorToFloat<uint8_t>;
  Slot<AccumulatorToFloat<uint16_t>> accumulatorToFloat16 = AccumulatorToFloat<uint16_t>;
  Slot<FloatToAccumulator<uint8_t>> floatToAccumulator8 = FloatToAccumulator<uint8_t>;
  Slot<FloatToAccumulator<uint16_t>> floatToAccumulator16 = FloatToAccumulator<uint16_t>;

  // These routines live in the nested namespace neighborhood, so they are qualified in both the
  // type and the value. They fill the last seven slots, 180 to 186, and come in float only.
  Slot<neighborhood::LevelsGammaRow> levelsGammaF32 = neighborhood::LevelsGammaRow;
  Slot<neighborhood::LuminancePlaneRow> luminancePlaneF32 = neighborhood::LuminancePlaneRow;
  Slot<neighborhood::LogLuminanceRow> logLuminanceF32 = neighborhood::LogLuminanceRow;
  Slot<neighborhood::ToneCompressRow> toneCompressF32 = neighborhood::ToneCompressRow;
  Slot<neighborhood::ToneCompressLuminanceRow> toneCompressLuminanceF32 =
      neighborhood::ToneCompressLuminanceRow;
  Slot<neighborhood::TonePowerRow> tonePowerF32 = neighborhood::TonePowerRow;
  Slot<neighborhood::TonePowerLuminanceRow> tonePowerLuminanceF32 =
      neighborhood::TonePowerLuminanceRow;
};

// The numbers are written out by hand so that each field name is tied to the position outside
// callers rely on. When a field is added its line here has to be added too, in the same order;
// renumbering the existing lines to make a moved field fit would change the published interface.
GVF_SLOT(FilterKernelTable, setKernelParameters, 0);
GVF_SLOT(FilterKernelTable, queryKernelNeeds, 1);
GVF_SLOT(FilterKernelTable, queryKernelScratch, 2);
GVF_SLOT(FilterKernelTable, releaseKernelScratch, 3);
GVF_SLOT(FilterKernelTable, setScratchRow, 4);
GVF_SLOT(FilterKernelTable, blur8, 5);
GVF_SLOT(FilterKernelTable, blurMore8, 6);
GVF_SLOT(FilterKernelTable, sharpen8, 7);
GVF_SLOT(FilterKernelTable, sharpenMore8, 8);
GVF_SLOT(FilterKernelTable, edgeMagnitude8, 9);
GVF_SLOT(FilterKernelTable, traceContour8, 10);
GVF_SLOT(FilterKernelTable, sparseConvolution8, 11);
GVF_SLOT(FilterKernelTable, localDeviation8, 12);
GVF_SLOT(FilterKernelTable, flattestWindow8, 13);
GVF_SLOT(FilterKernelTable, mean3x3Of8, 14);
GVF_SLOT(FilterKernelTable, pickNeighbour8, 15);
GVF_SLOT(FilterKernelTable, runEdgeMaskedSharpen8, 16);
GVF_SLOT(FilterKernelTable, runEdgeMaskedBlur8, 17);
GVF_SLOT(FilterKernelTable, runFacet8, 18);
GVF_SLOT(FilterKernelTable, minMaxOfThreeRows8, 19);
GVF_SLOT(FilterKernelTable, minMaxStep8, 20);
GVF_SLOT(FilterKernelTable, runMinMax8, 21);
GVF_SLOT(FilterKernelTable, histogramMedian8, 22);
GVF_SLOT(FilterKernelTable, median3x3Of8, 23);
GVF_SLOT(FilterKernelTable, getKernelLimits, 24);
GVF_SLOT(FilterKernelTable, setSeparableKernel, 25);
GVF_SLOT(FilterKernelTable, getGaussianConvolutionLimit, 26);
GVF_SLOT(FilterKernelTable, convolveRows8, 27);
GVF_SLOT(FilterKernelTable, convolveColumns8, 28);
GVF_SLOT(FilterKernelTable, convolveSeparable8, 29);
GVF_SLOT(FilterKernelTable, planGaussianBoxes, 30);
GVF_SLOT(FilterKernelTable, boxPass2D8, 31);
GVF_SLOT(FilterKernelTable, runPlannedBoxPasses8, 32);
GVF_SLOT(FilterKernelTable, rowBox8, 33);
GVF_SLOT(FilterKernelTable, columnBox8, 34);
GVF_SLOT(FilterKernelTable, runPlannedRowBoxes8, 35);
GVF_SLOT(FilterKernelTable, runPlannedColumnBoxes8, 36);
GVF_SLOT(FilterKernelTable, highPass8, 37);
GVF_SLOT(FilterKernelTable, runHighPassConvolution8, 38);
GVF_SLOT(FilterKernelTable, runHighPassBoxes8, 39);
GVF_SLOT(FilterKernelTable, unsharp8, 40);
GVF_SLOT(FilterKernelTable, runUnsharpMaskConvolution8, 41);
GVF_SLOT(FilterKernelTable, runUnsharpMaskBoxes8, 42);
GVF_SLOT(FilterKernelTable, diffuseCodeFill, 43);
GVF_SLOT(FilterKernelTable, spreadOffsetFill, 44);
GVF_SLOT(FilterKernelTable, indexRowsFromOffsets, 45);
GVF_SLOT(FilterKernelTable, diffuseDarkenPick, 46);
GVF_SLOT(FilterKernelTable, diffuseLightenPick, 47);
GVF_SLOT(FilterKernelTable, uniformNoiseFill16, 48);
GVF_SLOT(FilterKernelTable, gaussianNoiseFill16, 49);
GVF_SLOT(FilterKernelTable, addNoise8, 50);
GVF_SLOT(FilterKernelTable, mosaicCells8, 51);
GVF_SLOT(FilterKernelTable, runMosaicFromCorner8, 52);
GVF_SLOT(FilterKernelTable, halfWindowContrast8, 53);
GVF_SLOT(FilterKernelTable, offsetDifference8, 54);
GVF_SLOT(FilterKernelTable, setBandOrigin, 55);
GVF_SLOT(FilterKernelTable, runMosaicOnGrid8, 56);
GVF_SLOT(FilterKernelTable, runAddNoiseAtPosition8, 57);
GVF_SLOT(FilterKernelTable, runDiffuse8, 58);
GVF_SLOT(FilterKernelTable, runDiffuseDarken8, 59);
GVF_SLOT(FilterKernelTable, runDiffuseLighten8, 60);
GVF_SLOT(FilterKernelTable, runRowBoxOfLength8, 61);
GVF_SLOT(FilterKernelTable, runColumnBoxOfLength8, 62);
GVF_SLOT(FilterKernelTable, tentRowsH8To16, 63);
GVF_SLOT(FilterKernelTable, tentColumnsV16To8, 64);
GVF_SLOT(FilterKernelTable, tentRowsH8To16Short, 65);
GVF_SLOT(FilterKernelTable, tentColumnsV16To8Short, 66);
GVF_SLOT(FilterKernelTable, tentColumnsV16To8Inverted, 67);
GVF_SLOT(FilterKernelTable, tentColumnsV16To8InvertedShort, 68);
GVF_SLOT(FilterKernelTable, tentColumnsV16To16, 69);
GVF_SLOT(FilterKernelTable, tentColumnsV16To16Short, 70);
GVF_SLOT(FilterKernelTable, bevelShade16, 71);
GVF_SLOT(FilterKernelTable, bevelShade16Masked, 72);
GVF_SLOT(FilterKernelTable, histogramMedian16, 73);
GVF_SLOT(FilterKernelTable, convolveSeparable16, 74);
GVF_SLOT(FilterKernelTable, convolveRows16, 75);
GVF_SLOT(FilterKernelTable, convolveColumns16, 76);
GVF_SLOT(FilterKernelTable, boxPass2D16, 77);
GVF_SLOT(FilterKernelTable, runPlannedBoxPasses16, 78);
GVF_SLOT(FilterKernelTable, rowBox16, 79);
GVF_SLOT(FilterKernelTable, columnBox16, 80);
GVF_SLOT(FilterKernelTable, runPlannedRowBoxes16, 81);
GVF_SLOT(FilterKernelTable, runPlannedColumnBoxes16, 82);
GVF_SLOT(FilterKernelTable, unsharp16, 83);
GVF_SLOT(FilterKernelTable, highPass16, 84);
GVF_SLOT(FilterKernelTable, runUnsharpMaskConvolution16, 85);
GVF_SLOT(FilterKernelTable, runUnsharpMaskBoxes16, 86);
GVF_SLOT(FilterKernelTable, runHighPassConvolution16, 87);
GVF_SLOT(FilterKernelTable, runHighPassBoxes16, 88);
GVF_SLOT(FilterKernelTable, addNoise16, 89);
GVF_SLOT(FilterKernelTable, noiseFill16, 90);
GVF_SLOT(FilterKernelTable, relaxAdaptive, 91);
GVF_SLOT(FilterKernelTable, relaxSixthOrderMasked, 92);
GVF_SLOT(FilterKernelTable, relaxBiharmonicMasked, 93);
GVF_SLOT(FilterKernelTable, relaxHarmonicMasked, 94);
GVF_SLOT(FilterKernelTable, copyUnderMask8, 95);
GVF_SLOT(FilterKernelTable, copyUnderMask16, 96);
GVF_SLOT(FilterKernelTable, relaxBiharmonic, 97);
GVF_SLOT(FilterKernelTable, blendRelaxed16, 98);
GVF_SLOT(FilterKernelTable, blendRelaxed16Spare, 99);
GVF_SLOT(FilterKernelTable, blendRelaxed8, 100);
GVF_SLOT(FilterKernelTable, storeAccumulator8, 101);
GVF_SLOT(FilterKernelTable, storeAccumulator16, 102);
GVF_SLOT(FilterKernelTable, differenceToAccumulator16, 103);
GVF_SLOT(FilterKernelTable, differenceToAccumulator8, 104);
GVF_SLOT(FilterKernelTable, loadAccumulator8, 105);
GVF_SLOT(FilterKernelTable, loadAccumulator16, 106);
GVF_SLOT(FilterKernelTable, sparseKernel8, 107);
GVF_SLOT(FilterKernelTable, sparseKernel16, 108);
GVF_SLOT(FilterKernelTable, minMaxOfThreeRows16, 109);
GVF_SLOT(FilterKernelTable, minMaxStep16, 110);
GVF_SLOT(FilterKernelTable, runMinMax16, 111);
GVF_SLOT(FilterKernelTable, edgeMagnitude16, 112);
GVF_SLOT(FilterKernelTable, blur16, 113);
GVF_SLOT(FilterKernelTable, blurMore16, 114);
GVF_SLOT(FilterKernelTable, sharpen16, 115);
GVF_SLOT(FilterKernelTable, sharpenMore16, 116);
GVF_SLOT(FilterKernelTable, runEdgeMaskedBlur16, 117);
GVF_SLOT(FilterKernelTable, runEdgeMaskedSharpen16, 118);
GVF_SLOT(FilterKernelTable, runRowBoxOfLength16, 119);
GVF_SLOT(FilterKernelTable, runColumnBoxOfLength16, 120);
GVF_SLOT(FilterKernelTable, sparseConvolution16, 121);
GVF_SLOT(FilterKernelTable, shadowHighlightRGB8, 122);
GVF_SLOT(FilterKernelTable, shadowHighlightRGB16, 123);
GVF_SLOT(FilterKernelTable, shadowHighlightGray8, 124);
GVF_SLOT(FilterKernelTable, shadowHighlightGray16, 125);
GVF_SLOT(FilterKernelTable, rangeWeightedAdd8, 126);
GVF_SLOT(FilterKernelTable, rangeWeightedAdd16, 127);
GVF_SLOT(FilterKernelTable, tableMask8, 128);
GVF_SLOT(FilterKernelTable, tableMask16, 129);
GVF_SLOT(FilterKernelTable, lumaToMaxMix8, 130);
GVF_SLOT(FilterKernelTable, lumaToMaxMix16, 131);
GVF_SLOT(FilterKernelTable, histogram8, 132);
GVF_SLOT(FilterKernelTable, histogram16, 133);
GVF_SLOT(FilterKernelTable, contrastToGrey8, 134);
GVF_SLOT(FilterKernelTable, contrastToGrey16, 135);
GVF_SLOT(FilterKernelTable, channelLevelsRGB8, 136);
GVF_SLOT(FilterKernelTable, channelLevelsRGB16, 137);
GVF_SLOT(FilterKernelTable, linearLevels8, 138);
GVF_SLOT(FilterKernelTable, linearLevels16, 139);
GVF_SLOT(FilterKernelTable, convolveSeparableF32, 140);
GVF_SLOT(FilterKernelTable, convolveRowsF32, 141);
GVF_SLOT(FilterKernelTable, convolveColumnsF32, 142);
GVF_SLOT(FilterKernelTable, boxPass2DF32, 143);
GVF_SLOT(FilterKernelTable, runPlannedBoxPassesF32, 144);
GVF_SLOT(FilterKernelTable, rowBoxF32, 145);
GVF_SLOT(FilterKernelTable, columnBoxF32, 146);
GVF_SLOT(FilterKernelTable, runPlannedRowBoxesF32, 147);
GVF_SLOT(FilterKernelTable, runPlannedColumnBoxesF32, 148);
GVF_SLOT(FilterKernelTable, unsharpF32, 149);
GVF_SLOT(FilterKernelTable, highPassF32, 150);
GVF_SLOT(FilterKernelTable, runUnsharpMaskConvolutionF32, 151);
GVF_SLOT(FilterKernelTable, runUnsharpMaskBoxesF32, 152);
GVF_SLOT(FilterKernelTable, runHighPassConvolutionF32, 153);
GVF_SLOT(FilterKernelTable, runHighPassBoxesF32, 154);
GVF_SLOT(FilterKernelTable, selectiveBlurF32, 155);
GVF_SLOT(FilterKernelTable, selectiveBlur16, 156);
GVF_SLOT(FilterKernelTable, selectiveBlur8, 157);
GVF_SLOT(FilterKernelTable, noiseFillF32, 158);
GVF_SLOT(FilterKernelTable, addNoiseF32, 159);
GVF_SLOT(FilterKernelTable, planSingleBox, 160);
GVF_SLOT(FilterKernelTable, runRowBoxOfLengthF32, 161);
GVF_SLOT(FilterKernelTable, runColumnBoxOfLengthF32, 162);
GVF_SLOT(FilterKernelTable, sparseKernelF32, 163);
GVF_SLOT(FilterKernelTable, toneDifference8, 164);
GVF_SLOT(FilterKernelTable, toneDifference16, 165);
GVF_SLOT(FilterKernelTable, sparseConvolutionF32, 166);
GVF_SLOT(FilterKernelTable, unsharpThreePlane16, 167);
GVF_SLOT(FilterKernelTable, unsharpThreePlaneF32, 168);
GVF_SLOT(FilterKernelTable, difference8, 169);
GVF_SLOT(FilterKernelTable, difference16, 170);
GVF_SLOT(FilterKernelTable, addDifference8, 171);
GVF_SLOT(FilterKernelTable, addDifference16, 172);
GVF_SLOT(FilterKernelTable, diffusionTensor, 173);
GVF_SLOT(FilterKernelTable, diffusionStep, 174);
GVF_SLOT(FilterKernelTable, diffusionStepBlocked, 175);
GVF_SLOT(FilterKernelTable, accumulatorToFloat8, 176);
GVF_SLOT(FilterKernelTable, accumulatorToFloat16, 177);
GVF_SLOT(FilterKernelTable, floatToAccumulator8, 178);
GVF_SLOT(FilterKernelTable, floatToAccumulator16, 179);
GVF_SLOT(FilterKernelTable, levelsGammaF32, 180);
GVF_SLOT(FilterKernelTable, luminancePlaneF32, 181);
GVF_SLOT(FilterKernelTable, logLuminanceF32, 182);
GVF_SLOT(FilterKernelTable, toneCompressF32, 183);
GVF_SLOT(FilterKernelTable, toneCompressLuminanceF32, 184);
GVF_SLOT(FilterKernelTable, tonePowerF32, 185);
GVF_SLOT(FilterKernelTable, tonePowerLuminanceF32, 186);
// The count is one more than the highest slot, 186, because numbering starts at 0. It covers the
// fields that repeat a routine, so it is the number of entries and not of distinct routines.
GVF_SLOT_COUNT(FilterKernelTable, 187);

// A plain constant that nothing in the struct or the slot list is derived from, so it does not
// change by itself when entries are added.
inline constexpr uint16_t kFilterKernelVersion = 5;

// The empty braces take each field from its default initializer, so the whole table is a
// compile-time constant and is ready before any dynamic initialization runs. Being inline, it is a
// single object with one address across all translation units that include this header.
inline constexpr FilterKernelTable kFilterKernels{};

// The entry of one job at the depth of `Sample`, for the drivers that serve every depth.
template <class Sample, class Entry8, class Entry16, class EntryF32>
constexpr auto ByDepth(Entry8 entry8, Entry16 entry16, EntryF32 entryF32) {
  // The test has to be if constexpr: the three entries usually differ in type, and with an
  // ordinary if the deduced return type would conflict between the branches. Only the chosen
  // branch is kept, so ByDepth<uint16_t>(k.rowBox8, k.rowBox16, k.rowBoxF32) has the type of
  // rowBox16 and returns it.
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    return entry8;
  } else if constexpr (std::is_same_v<Sample, uint16_t>) {
    return entry16;
  } else {
    // This branch takes whatever is neither uint8_t nor uint16_t, not just float. A Sample such as
    // int16_t or a const-qualified uint8_t would end up here without a compile error at this
    // point.
    return entryF32;
  }
}

// The selectors read from the table passed in and not from kFilterKernels, so a driver stays with
// the entries of the table it was given. Sample cannot be deduced from the argument and must be
// written out, as in BoxPassOf<float>(k), which gives k.boxPass2DF32.
template <class Sample>
constexpr auto BoxPassOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.boxPass2D8, k.boxPass2D16, k.boxPass2DF32);
}
template <class Sample>
constexpr auto RowBoxOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.rowBox8, k.rowBox16, k.rowBoxF32);
}
// The row and column selectors must be called with the same Sample within one run, since each
// picks its depth independently and nothing here links the two choices.
template <class Sample>
constexpr auto ColumnBoxOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.columnBox8, k.columnBox16, k.columnBoxF32);
}
template <class Sample>
constexpr auto ConvolveRowsOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.convolveRows8, k.convolveRows16, k.convolveRowsF32);
}
// Because the fields are named, the selector is unaffected by the different order of passes and
// driver in the 8-bit group: the columns pass is found at slot 28, 76 or 142 without any
// arithmetic on positions.
template <class Sample>
constexpr auto ConvolveColumnsOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.convolveColumns8, k.convolveColumns16, k.convolveColumnsF32);
}

}  // namespace gvf
