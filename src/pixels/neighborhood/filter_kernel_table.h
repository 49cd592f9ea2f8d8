#pragma once

// The table through which every neighbourhood filter is reached:
//
//   kFilterKernels.blurMore8(src, dst, rows, cols, srcRowBytes, dstRowBytes);
//
// Row kernels, drivers that chain other entries of a table, and the control entries that take the
// parameters of the next run. A filter run names a kind (1 to 37); the comments give the kinds that
// reach an entry. The order of the entries is an interface: Gestalt publishes the table as the
// suite "filt".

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
namespace neighborhood_slots {

template <auto& kRoutine>
using Slot = decltype(&kRoutine);

template <auto kDriver>
using DriverSlot = decltype(&OnKernelTable<kDriver>::Run);

}  // namespace neighborhood_slots

struct FilterKernelTable {
  template <auto& kRoutine>
  using Slot = neighborhood_slots::Slot<kRoutine>;
  template <auto kDriver>
  using DriverSlot = neighborhood_slots::DriverSlot<kDriver>;

  Slot<SetKernelParameters> setKernelParameters = SetKernelParameters;  // 0
  Slot<QueryKernelNeeds> queryKernelNeeds = QueryKernelNeeds;
  Slot<QueryKernelScratch> queryKernelScratch = QueryKernelScratch;
  Slot<ReleaseKernelScratch> releaseKernelScratch = ReleaseKernelScratch;
  Slot<SetScratchRow> setScratchRow = SetScratchRow;
  Slot<BlurRow<uint8_t>> blur8 = BlurRow<uint8_t>;  // 5, kind 1
  Slot<BlurMoreRow<uint8_t>> blurMore8 = BlurMoreRow<uint8_t>;  // 6, kind 2
  Slot<SharpenRow<uint8_t>> sharpen8 = SharpenRow<uint8_t>;  // 7, kind 3
  Slot<SharpenMoreRow<uint8_t>> sharpenMore8 = SharpenMoreRow<uint8_t>;  // 8, kind 4
  Slot<EdgeMagnitudeRow8> edgeMagnitude8 = EdgeMagnitudeRow8;  // 9, kind 5

  Slot<TraceContourRow> traceContour8 = TraceContourRow;  // 10, kind 6
  Slot<SparseConvolutionRow<uint8_t>> sparseConvolution8 = SparseConvolutionRow<uint8_t>;  // 11, kind 9
  Slot<LocalDeviationRow> localDeviation8 = LocalDeviationRow;
  Slot<FlattestWindowRow> flattestWindow8 = FlattestWindowRow;
  Slot<Mean3x3Row> mean3x3Of8 = Mean3x3Row;
  Slot<PickNeighbourRow> pickNeighbour8 = PickNeighbourRow;
  DriverSlot<RunEdgeMaskedSharpen<uint8_t>> runEdgeMaskedSharpen8 = OnKernelTable<RunEdgeMaskedSharpen<uint8_t>>::Run;  // 16, kind 11
  DriverSlot<RunEdgeMaskedBlur<uint8_t>> runEdgeMaskedBlur8 = OnKernelTable<RunEdgeMaskedBlur<uint8_t>>::Run;  // 17, kind 10
  DriverSlot<RunFacet8> runFacet8 = OnKernelTable<RunFacet8>::Run;  // 18, kind 12
  Slot<MinMaxOfThreeRows<uint8_t>> minMaxOfThreeRows8 = MinMaxOfThreeRows<uint8_t>;

  DriverSlot<MinMaxStep<uint8_t>> minMaxStep8 = OnKernelTable<MinMaxStep<uint8_t>>::Run;  // 20
  DriverSlot<RunMinMax<uint8_t>> runMinMax8 = OnKernelTable<RunMinMax<uint8_t>>::Run;  // 21, kind 13
  Slot<HistogramMedianRow<uint8_t>> histogramMedian8 = HistogramMedianRow<uint8_t>;  // 22, kind 8
  Slot<Median3x3Row> median3x3Of8 = Median3x3Row;  // 23, kind 7
  Slot<GetKernelLimits> getKernelLimits = GetKernelLimits;
  Slot<SetSeparableKernel> setSeparableKernel = SetSeparableKernel;
  Slot<GetGaussianConvolutionLimit> getGaussianConvolutionLimit = GetGaussianConvolutionLimit;
  Slot<ConvolveRows<uint8_t>> convolveRows8 = ConvolveRows<uint8_t>;
  Slot<ConvolveColumns<uint8_t>> convolveColumns8 = ConvolveColumns<uint8_t>;
  DriverSlot<ConvolveSeparable<uint8_t>> convolveSeparable8 = OnKernelTable<ConvolveSeparable<uint8_t>>::Run;  // 29, kind 17

  Slot<PlanGaussianBoxes> planGaussianBoxes = PlanGaussianBoxes;  // 30
  Slot<BoxPass2D<uint8_t>> boxPass2D8 = BoxPass2D<uint8_t>;
  DriverSlot<RunPlannedBoxPasses<uint8_t>> runPlannedBoxPasses8 = OnKernelTable<RunPlannedBoxPasses<uint8_t>>::Run;  // 32, kind 20
  Slot<RowBox<uint8_t>> rowBox8 = RowBox<uint8_t>;
  Slot<ColumnBox<uint8_t>> columnBox8 = ColumnBox<uint8_t>;
  DriverSlot<RunPlannedRowBoxes<uint8_t>> runPlannedRowBoxes8 = OnKernelTable<RunPlannedRowBoxes<uint8_t>>::Run;
  DriverSlot<RunPlannedColumnBoxes<uint8_t>> runPlannedColumnBoxes8 = OnKernelTable<RunPlannedColumnBoxes<uint8_t>>::Run;
  Slot<HighPassRows<uint8_t>> highPass8 = HighPassRows<uint8_t>;
  DriverSlot<RunHighPass<uint8_t, BlurRoad::kConvolution>> runHighPassConvolution8 = OnKernelTable<RunHighPass<uint8_t, BlurRoad::kConvolution>>::Run;  // 38, kind 18
  DriverSlot<RunHighPass<uint8_t, BlurRoad::kBoxPasses>> runHighPassBoxes8 = OnKernelTable<RunHighPass<uint8_t, BlurRoad::kBoxPasses>>::Run;  // 39, kind 21

  Slot<UnsharpRows<uint8_t>> unsharp8 = UnsharpRows<uint8_t>;  // 40
  DriverSlot<RunUnsharpMask<uint8_t, BlurRoad::kConvolution>> runUnsharpMaskConvolution8 = OnKernelTable<RunUnsharpMask<uint8_t, BlurRoad::kConvolution>>::Run;  // 41, kind 19
  DriverSlot<RunUnsharpMask<uint8_t, BlurRoad::kBoxPasses>> runUnsharpMaskBoxes8 = OnKernelTable<RunUnsharpMask<uint8_t, BlurRoad::kBoxPasses>>::Run;  // 42, kind 22
  Slot<DiffuseCodeFill> diffuseCodeFill = DiffuseCodeFill;
  Slot<SpreadOffsetFill> spreadOffsetFill = SpreadOffsetFill;
  Slot<IndexRowsFromOffsets> indexRowsFromOffsets = IndexRowsFromOffsets;
  Slot<DiffuseDarkenPick> diffuseDarkenPick = DiffuseDarkenPick;
  Slot<DiffuseLightenPick> diffuseLightenPick = DiffuseLightenPick;
  Slot<UniformNoiseFill16> uniformNoiseFill16 = UniformNoiseFill16;
  Slot<GaussianNoiseFill16> gaussianNoiseFill16 = GaussianNoiseFill16;

  Slot<AddNoiseRows8> addNoise8 = AddNoiseRows8;  // 50
  Slot<MosaicCells8> mosaicCells8 = MosaicCells8;
  DriverSlot<RunMosaicFromCorner8> runMosaicFromCorner8 = OnKernelTable<RunMosaicFromCorner8>::Run;
  Slot<HalfWindowContrastRows8> halfWindowContrast8 = HalfWindowContrastRows8;
  Slot<OffsetDifferenceRows8> offsetDifference8 = OffsetDifferenceRows8;
  Slot<SetBandOrigin> setBandOrigin = SetBandOrigin;
  DriverSlot<RunMosaicOnGrid8> runMosaicOnGrid8 = OnKernelTable<RunMosaicOnGrid8>::Run;  // 56, kind 30
  DriverSlot<RunAddNoiseAtPosition8> runAddNoiseAtPosition8 = OnKernelTable<RunAddNoiseAtPosition8>::Run;  // 57, kind 26
  DriverSlot<RunDiffuse<DiffuseMode::kNormal>> runDiffuse8 = OnKernelTable<RunDiffuse<DiffuseMode::kNormal>>::Run;  // 58, kind 27
  DriverSlot<RunDiffuse<DiffuseMode::kDarkenOnly>> runDiffuseDarken8 = OnKernelTable<RunDiffuse<DiffuseMode::kDarkenOnly>>::Run;  // 59, kind 31

  DriverSlot<RunDiffuse<DiffuseMode::kLightenOnly>> runDiffuseLighten8 = OnKernelTable<RunDiffuse<DiffuseMode::kLightenOnly>>::Run;  // 60, kind 32
  DriverSlot<RunRowBoxOfLength<uint8_t>> runRowBoxOfLength8 = OnKernelTable<RunRowBoxOfLength<uint8_t>>::Run;  // 61, kind 33
  DriverSlot<RunColumnBoxOfLength<uint8_t>> runColumnBoxOfLength8 = OnKernelTable<RunColumnBoxOfLength<uint8_t>>::Run;  // 62, kind 34
  Slot<TentRowsH8To16> tentRowsH8To16 = TentRowsH8To16;
  Slot<TentColumnsV16To8> tentColumnsV16To8 = TentColumnsV16To8;
  Slot<TentRowsH8To16> tentRowsH8To16Short = TentRowsH8To16;  // 65, the same passes serve both plan forms
  Slot<TentColumnsV16To8> tentColumnsV16To8Short = TentColumnsV16To8;
  Slot<TentColumnsV16To8Inverted> tentColumnsV16To8Inverted = TentColumnsV16To8Inverted;
  Slot<TentColumnsV16To8Inverted> tentColumnsV16To8InvertedShort = TentColumnsV16To8Inverted;
  Slot<TentColumnsV16To16> tentColumnsV16To16 = TentColumnsV16To16;

  Slot<TentColumnsV16To16> tentColumnsV16To16Short = TentColumnsV16To16;  // 70
  Slot<BevelShadeRows16> bevelShade16 = BevelShadeRows16;
  Slot<BevelShadeRows16Masked> bevelShade16Masked = BevelShadeRows16Masked;
  Slot<HistogramMedianRow<uint16_t>> histogramMedian16 = HistogramMedianRow<uint16_t>;  // 73, kinds 7 and 8
  DriverSlot<ConvolveSeparable<uint16_t>> convolveSeparable16 = OnKernelTable<ConvolveSeparable<uint16_t>>::Run;  // 74, kind 17
  Slot<ConvolveRows<uint16_t>> convolveRows16 = ConvolveRows<uint16_t>;
  Slot<ConvolveColumns<uint16_t>> convolveColumns16 = ConvolveColumns<uint16_t>;
  Slot<BoxPass2D<uint16_t>> boxPass2D16 = BoxPass2D<uint16_t>;
  DriverSlot<RunPlannedBoxPasses<uint16_t>> runPlannedBoxPasses16 = OnKernelTable<RunPlannedBoxPasses<uint16_t>>::Run;  // 78, kind 20
  Slot<RowBox<uint16_t>> rowBox16 = RowBox<uint16_t>;

  Slot<ColumnBox<uint16_t>> columnBox16 = ColumnBox<uint16_t>;  // 80
  DriverSlot<RunPlannedRowBoxes<uint16_t>> runPlannedRowBoxes16 = OnKernelTable<RunPlannedRowBoxes<uint16_t>>::Run;
  DriverSlot<RunPlannedColumnBoxes<uint16_t>> runPlannedColumnBoxes16 = OnKernelTable<RunPlannedColumnBoxes<uint16_t>>::Run;
  Slot<UnsharpRows<uint16_t>> unsharp16 = UnsharpRows<uint16_t>;
  Slot<HighPassRows<uint16_t>> highPass16 = HighPassRows<uint16_t>;
  DriverSlot<RunUnsharpMask<uint16_t, BlurRoad::kConvolution>> runUnsharpMaskConvolution16 = OnKernelTable<RunUnsharpMask<uint16_t, BlurRoad::kConvolution>>::Run;  // 85, kind 19
  DriverSlot<RunUnsharpMask<uint16_t, BlurRoad::kBoxPasses>> runUnsharpMaskBoxes16 = OnKernelTable<RunUnsharpMask<uint16_t, BlurRoad::kBoxPasses>>::Run;  // 86, kind 22
  DriverSlot<RunHighPass<uint16_t, BlurRoad::kConvolution>> runHighPassConvolution16 = OnKernelTable<RunHighPass<uint16_t, BlurRoad::kConvolution>>::Run;  // 87, kind 18
  DriverSlot<RunHighPass<uint16_t, BlurRoad::kBoxPasses>> runHighPassBoxes16 = OnKernelTable<RunHighPass<uint16_t, BlurRoad::kBoxPasses>>::Run;  // 88, kind 21
  Slot<AddNoiseRows16> addNoise16 = AddNoiseRows16;  // 89, kind 26

  Slot<NoiseFill16> noiseFill16 = NoiseFill16;  // 90
  Slot<RelaxAdaptive> relaxAdaptive = RelaxAdaptive;
  Slot<RelaxSixthOrderMasked> relaxSixthOrderMasked = RelaxSixthOrderMasked;
  Slot<RelaxBiharmonicMasked> relaxBiharmonicMasked = RelaxBiharmonicMasked;
  Slot<RelaxHarmonicMasked> relaxHarmonicMasked = RelaxHarmonicMasked;
  Slot<CopyUnderMask<uint8_t>> copyUnderMask8 = CopyUnderMask<uint8_t>;
  Slot<CopyUnderMask<uint16_t>> copyUnderMask16 = CopyUnderMask<uint16_t>;
  Slot<RelaxBiharmonic> relaxBiharmonic = RelaxBiharmonic;
  Slot<BlendRelaxedRow<uint16_t>> blendRelaxed16 = BlendRelaxedRow<uint16_t>;
  Slot<BlendRelaxedRow<uint16_t>> blendRelaxed16Spare = BlendRelaxedRow<uint16_t>;

  Slot<BlendRelaxedRow<uint8_t>> blendRelaxed8 = BlendRelaxedRow<uint8_t>;  // 100
  Slot<StoreAccumulator<uint8_t>> storeAccumulator8 = StoreAccumulator<uint8_t>;
  Slot<StoreAccumulator<uint16_t>> storeAccumulator16 = StoreAccumulator<uint16_t>;
  Slot<DifferenceToAccumulator<uint16_t>> differenceToAccumulator16 = DifferenceToAccumulator<uint16_t>;
  Slot<DifferenceToAccumulator<uint8_t>> differenceToAccumulator8 = DifferenceToAccumulator<uint8_t>;
  Slot<LoadAccumulatorRow<uint8_t>> loadAccumulator8 = LoadAccumulatorRow<uint8_t>;
  Slot<LoadAccumulatorRow<uint16_t>> loadAccumulator16 = LoadAccumulatorRow<uint16_t>;
  Slot<SparseKernelRows8> sparseKernel8 = SparseKernelRows8;  // 107, kind 36
  Slot<SparseKernelRows16> sparseKernel16 = SparseKernelRows16;  // 108, kind 36
  Slot<MinMaxOfThreeRows<uint16_t>> minMaxOfThreeRows16 = MinMaxOfThreeRows<uint16_t>;

  DriverSlot<MinMaxStep<uint16_t>> minMaxStep16 = OnKernelTable<MinMaxStep<uint16_t>>::Run;  // 110
  DriverSlot<RunMinMax<uint16_t>> runMinMax16 = OnKernelTable<RunMinMax<uint16_t>>::Run;  // 111, kind 13
  Slot<EdgeMagnitudeRow16> edgeMagnitude16 = EdgeMagnitudeRow16;  // 112, kind 5
  Slot<BlurRow<uint16_t>> blur16 = BlurRow<uint16_t>;  // 113, kind 1
  Slot<BlurMoreRow<uint16_t>> blurMore16 = BlurMoreRow<uint16_t>;  // 114, kind 2
  Slot<SharpenRow<uint16_t>> sharpen16 = SharpenRow<uint16_t>;  // 115, kind 3
  Slot<SharpenMoreRow<uint16_t>> sharpenMore16 = SharpenMoreRow<uint16_t>;  // 116, kind 4
  DriverSlot<RunEdgeMaskedBlur<uint16_t>> runEdgeMaskedBlur16 = OnKernelTable<RunEdgeMaskedBlur<uint16_t>>::Run;  // 117, kind 10
  DriverSlot<RunEdgeMaskedSharpen<uint16_t>> runEdgeMaskedSharpen16 = OnKernelTable<RunEdgeMaskedSharpen<uint16_t>>::Run;  // 118, kind 11
  DriverSlot<RunRowBoxOfLength<uint16_t>> runRowBoxOfLength16 = OnKernelTable<RunRowBoxOfLength<uint16_t>>::Run;  // 119, kind 33

  DriverSlot<RunColumnBoxOfLength<uint16_t>> runColumnBoxOfLength16 = OnKernelTable<RunColumnBoxOfLength<uint16_t>>::Run;  // 120, kind 34
  Slot<SparseConvolutionRow<uint16_t>> sparseConvolution16 = SparseConvolutionRow<uint16_t>;  // 121, kind 9
  Slot<ShadowHighlightRowsRGB<uint8_t>> shadowHighlightRGB8 = ShadowHighlightRowsRGB<uint8_t>;
  Slot<ShadowHighlightRowsRGB<uint16_t>> shadowHighlightRGB16 = ShadowHighlightRowsRGB<uint16_t>;
  Slot<ShadowHighlightRowsGray<uint8_t>> shadowHighlightGray8 = ShadowHighlightRowsGray<uint8_t>;
  Slot<ShadowHighlightRowsGray<uint16_t>> shadowHighlightGray16 = ShadowHighlightRowsGray<uint16_t>;
  Slot<RangeWeightedAddRows<uint8_t>> rangeWeightedAdd8 = RangeWeightedAddRows<uint8_t>;
  Slot<RangeWeightedAddRows<uint16_t>> rangeWeightedAdd16 = RangeWeightedAddRows<uint16_t>;
  Slot<TableMaskRows<uint8_t>> tableMask8 = TableMaskRows<uint8_t>;
  Slot<TableMaskRows<uint16_t>> tableMask16 = TableMaskRows<uint16_t>;

  Slot<LumaToMaxMixRows<uint8_t>> lumaToMaxMix8 = LumaToMaxMixRows<uint8_t>;  // 130
  Slot<LumaToMaxMixRows<uint16_t>> lumaToMaxMix16 = LumaToMaxMixRows<uint16_t>;
  Slot<HistogramRows<uint8_t>> histogram8 = HistogramRows<uint8_t>;
  Slot<HistogramRows<uint16_t>> histogram16 = HistogramRows<uint16_t>;
  Slot<ContrastToGreyRows<uint8_t>> contrastToGrey8 = ContrastToGreyRows<uint8_t>;
  Slot<ContrastToGreyRows<uint16_t>> contrastToGrey16 = ContrastToGreyRows<uint16_t>;
  Slot<ChannelLevelsRGB<uint8_t>> channelLevelsRGB8 = ChannelLevelsRGB<uint8_t>;
  Slot<ChannelLevelsRGB<uint16_t>> channelLevelsRGB16 = ChannelLevelsRGB<uint16_t>;
  Slot<LinearLevelsRows<uint8_t>> linearLevels8 = LinearLevelsRows<uint8_t>;
  Slot<LinearLevelsRows<uint16_t>> linearLevels16 = LinearLevelsRows<uint16_t>;

  DriverSlot<ConvolveSeparable<float>> convolveSeparableF32 = OnKernelTable<ConvolveSeparable<float>>::Run;  // 140, kind 17
  Slot<ConvolveRows<float>> convolveRowsF32 = ConvolveRows<float>;
  Slot<ConvolveColumns<float>> convolveColumnsF32 = ConvolveColumns<float>;
  Slot<BoxPass2D<float>> boxPass2DF32 = BoxPass2D<float>;
  DriverSlot<RunPlannedBoxPasses<float>> runPlannedBoxPassesF32 = OnKernelTable<RunPlannedBoxPasses<float>>::Run;  // 144, kind 20
  Slot<RowBox<float>> rowBoxF32 = RowBox<float>;
  Slot<ColumnBox<float>> columnBoxF32 = ColumnBox<float>;
  DriverSlot<RunPlannedRowBoxes<float>> runPlannedRowBoxesF32 = OnKernelTable<RunPlannedRowBoxes<float>>::Run;
  DriverSlot<RunPlannedColumnBoxes<float>> runPlannedColumnBoxesF32 = OnKernelTable<RunPlannedColumnBoxes<float>>::Run;
  Slot<UnsharpRows<float>> unsharpF32 = UnsharpRows<float>;

  Slot<HighPassRows<float>> highPassF32 = HighPassRows<float>;  // 150
  DriverSlot<RunUnsharpMask<float, BlurRoad::kConvolution>> runUnsharpMaskConvolutionF32 = OnKernelTable<RunUnsharpMask<float, BlurRoad::kConvolution>>::Run;  // 151, kind 19
  DriverSlot<RunUnsharpMask<float, BlurRoad::kBoxPasses>> runUnsharpMaskBoxesF32 = OnKernelTable<RunUnsharpMask<float, BlurRoad::kBoxPasses>>::Run;  // 152, kind 22
  DriverSlot<RunHighPass<float, BlurRoad::kConvolution>> runHighPassConvolutionF32 = OnKernelTable<RunHighPass<float, BlurRoad::kConvolution>>::Run;  // 153, kind 18
  DriverSlot<RunHighPass<float, BlurRoad::kBoxPasses>> runHighPassBoxesF32 = OnKernelTable<RunHighPass<float, BlurRoad::kBoxPasses>>::Run;  // 154, kind 21
  Slot<SelectiveBlurRowsF32> selectiveBlurF32 = SelectiveBlurRowsF32;  // 155, kind 37
  Slot<SelectiveBlurRows16> selectiveBlur16 = SelectiveBlurRows16;  // 156, kind 37
  Slot<SelectiveBlurRows8> selectiveBlur8 = SelectiveBlurRows8;  // 157, kind 37
  Slot<NoiseFillF32> noiseFillF32 = NoiseFillF32;
  Slot<AddNoiseRowsF32> addNoiseF32 = AddNoiseRowsF32;  // 159, kind 26

  Slot<PlanSingleBox> planSingleBox = PlanSingleBox;  // 160
  DriverSlot<RunRowBoxOfLength<float>> runRowBoxOfLengthF32 = OnKernelTable<RunRowBoxOfLength<float>>::Run;  // 161, kind 33
  DriverSlot<RunColumnBoxOfLength<float>> runColumnBoxOfLengthF32 = OnKernelTable<RunColumnBoxOfLength<float>>::Run;  // 162, kind 34
  Slot<SparseKernelRowsF32> sparseKernelF32 = SparseKernelRowsF32;  // 163, kind 36
  Slot<ToneDifferenceRows<uint8_t>> toneDifference8 = ToneDifferenceRows<uint8_t>;
  Slot<ToneDifferenceRows<uint16_t>> toneDifference16 = ToneDifferenceRows<uint16_t>;
  Slot<SparseConvolutionRow<float>> sparseConvolutionF32 = SparseConvolutionRow<float>;  // 166, kind 9
  Slot<UnsharpRowsThreePlane<uint16_t>> unsharpThreePlane16 = UnsharpRowsThreePlane<uint16_t>;
  Slot<UnsharpRowsThreePlane<float>> unsharpThreePlaneF32 = UnsharpRowsThreePlane<float>;
  Slot<DifferenceRows<uint8_t>> difference8 = DifferenceRows<uint8_t>;

  Slot<DifferenceRows<uint16_t>> difference16 = DifferenceRows<uint16_t>;  // 170
  Slot<AddDifferenceRows<uint8_t>> addDifference8 = AddDifferenceRows<uint8_t>;
  Slot<AddDifferenceRows<uint16_t>> addDifference16 = AddDifferenceRows<uint16_t>;
  Slot<DiffusionTensorRow> diffusionTensor = DiffusionTensorRow;
  Slot<DiffusionStep> diffusionStep = DiffusionStep;
  Slot<DiffusionStepBlocked> diffusionStepBlocked = DiffusionStepBlocked;
  Slot<AccumulatorToFloat<uint8_t>> accumulatorToFloat8 = AccumulatorToFloat<uint8_t>;
  Slot<AccumulatorToFloat<uint16_t>> accumulatorToFloat16 = AccumulatorToFloat<uint16_t>;
  Slot<FloatToAccumulator<uint8_t>> floatToAccumulator8 = FloatToAccumulator<uint8_t>;
  Slot<FloatToAccumulator<uint16_t>> floatToAccumulator16 = FloatToAccumulator<uint16_t>;

  Slot<neighborhood::LevelsGammaRow> levelsGammaF32 = neighborhood::LevelsGammaRow;  // 180
  Slot<neighborhood::LuminancePlaneRow> luminancePlaneF32 = neighborhood::LuminancePlaneRow;
  Slot<neighborhood::LogLuminanceRow> logLuminanceF32 = neighborhood::LogLuminanceRow;
  Slot<neighborhood::ToneCompressRow> toneCompressF32 = neighborhood::ToneCompressRow;
  Slot<neighborhood::ToneCompressLuminanceRow> toneCompressLuminanceF32 = neighborhood::ToneCompressLuminanceRow;
  Slot<neighborhood::TonePowerRow> tonePowerF32 = neighborhood::TonePowerRow;
  Slot<neighborhood::TonePowerLuminanceRow> tonePowerLuminanceF32 = neighborhood::TonePowerLuminanceRow;};

inline constexpr int32_t kFilterKernelCount = 187;
inline constexpr uint16_t kFilterKernelVersion = 5;

inline constexpr FilterKernelTable kFilterKernels{};

// The entry of one job at the depth of `Sample`, for the drivers that serve every depth.
template <class Sample, class Entry8, class Entry16, class EntryF32>
constexpr auto ByDepth(Entry8 entry8, Entry16 entry16, EntryF32 entryF32) {
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    return entry8;
  } else if constexpr (std::is_same_v<Sample, uint16_t>) {
    return entry16;
  } else {
    return entryF32;
  }
}

template <class Sample>
constexpr auto BoxPassOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.boxPass2D8, k.boxPass2D16, k.boxPass2DF32);
}
template <class Sample>
constexpr auto RowBoxOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.rowBox8, k.rowBox16, k.rowBoxF32);
}
template <class Sample>
constexpr auto ColumnBoxOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.columnBox8, k.columnBox16, k.columnBoxF32);
}
template <class Sample>
constexpr auto ConvolveRowsOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.convolveRows8, k.convolveRows16, k.convolveRowsF32);
}
template <class Sample>
constexpr auto ConvolveColumnsOf(const FilterKernelTable& k) {
  return ByDepth<Sample>(k.convolveColumns8, k.convolveColumns16, k.convolveColumnsF32);
}

}  // namespace gvf
