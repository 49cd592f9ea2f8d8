#pragma once

// The table through which the system reaches the routines that prepare pixels for a screen:
//
//   kDisplayRoutines.interleaveThreePlanes(red, green, blue, dst, rows, cols, rowBytes, 1);
//
// It is a compile-time constant in slot order; the order is an interface, published as the suite
// "disp". Each routine is described in the header that declares it.

#include <cstdint>

#include "pixels/kernels/bit_map_record.h"
#include "pixels/kernels/display/display_compositing.h"
#include "pixels/kernels/display/display_transfers.h"
#include "pixels/kernels/display/pixel_map_fills.h"
#include "pixels/kernels/display/screen_conversions.h"
#include "pixels/kernels/display/screen_dithering.h"
#include "pixels/kernels/display/screen_zoom.h"
#include "pixels/routines/palette/web_cube.h"
#include "pixels/routines/planes/interleave.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace display {

// What no caller reads; the answer is kept for those who might.
constexpr int32_t DisplayConstant4096() { return 4096; }
constexpr void DisplayNoOp() {}
constexpr bool DisplayAnswerNo() { return false; }

using routines::Slot;

struct DisplayRoutineTable {
  Slot<DisplayConstant4096> constant4096 = DisplayConstant4096;  // 0
  Slot<DisplayNoOp> noOp1 = DisplayNoOp;
  Slot<DisplayNoOp> noOp2 = DisplayNoOp;
  Slot<DisplayNoOp> noOp3 = DisplayNoOp;
  Slot<GatherBytes> gatherBytes = GatherBytes;
  Slot<ScatterBytesTo32> scatterBytesTo32 = ScatterBytesTo32;
  Slot<routines::InterleaveThreePlanes> interleaveThreePlanes = routines::InterleaveThreePlanes;
  Slot<InterleaveFourPlanes> interleaveFourPlanes = InterleaveFourPlanes;
  Slot<CopyBits> copyBits = CopyBits;
  Slot<DitherTo555> ditherTo555 = DitherTo555;
  Slot<routines::DitherToColorCube> ditherToColorCube = routines::DitherToColorCube;  // 10
  Slot<DiffuseToColorCube> diffuseToColorCube = DiffuseToColorCube;
  Slot<DitherToFourPlanes> ditherToFourPlanes = DitherToFourPlanes;
  Slot<ConvertToGray> convertToGray = ConvertToGray;
  Slot<DitherGrayToFourPlanes> ditherGrayToFourPlanes = DitherGrayToFourPlanes;
  Slot<DitherGrayToSixteen> ditherGrayToSixteen = DitherGrayToSixteen;
  Slot<DitherGrayTo2Bit> ditherGrayTo2Bit = DitherGrayTo2Bit;
  Slot<DitherGrayTo1Bit> ditherGrayTo1Bit = DitherGrayTo1Bit;
  Slot<FlattenOverColor> flattenOverColor = FlattenOverColor;
  Slot<FlattenOverChecker> flattenOverChecker = FlattenOverChecker;
  Slot<FillChecker> fillChecker = FillChecker;  // 20
  Slot<ZoomBits> zoomBits = ZoomBits;
  Slot<ZoomBytes> zoomBytes = ZoomBytes;
  Slot<ZoomChannelOf32> zoomChannelOf32 = ZoomChannelOf32;
  Slot<Zoom32> zoom32 = Zoom32;
  Slot<DisplayAnswerNo> answerNo25 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo26 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo27 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo28 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo29 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo30 = DisplayAnswerNo;  // 30
  Slot<MapBytesThroughTable> mapBytesThroughTable = MapBytesThroughTable;
  Slot<ExpandIndexToRGB> expandIndexToRGB = ExpandIndexToRGB;
  Slot<DisplayNoOp> noOp33 = DisplayNoOp;
  Slot<MaskBitsWithPattern> maskBitsWithPattern = MaskBitsWithPattern;
  Slot<FillRectWithPattern> fillRectWithPattern = FillRectWithPattern;
  Slot<FillMaskedRectWithPattern> fillMaskedRectWithPattern = FillMaskedRectWithPattern;
  Slot<FillRectWithRGB> fillRectWithRGB = FillRectWithRGB;
  Slot<DitherPreview555> ditherPreview555 = DitherPreview555;
  Slot<TransferMasked3> transferMasked3 = TransferMasked3;
  Slot<TransferMasked4> transferMasked4 = TransferMasked4;  // 40
  Slot<ExpandGrayToRGB> expandGrayToRGB = ExpandGrayToRGB;
  Slot<MapBytesToChannelOf32> mapBytesToChannelOf32 = MapBytesToChannelOf32;
  Slot<ExpandIndexToARGB> expandIndexToARGB = ExpandIndexToARGB;
  Slot<InvertAlpha64> invertAlpha64 = InvertAlpha64;
  Slot<ColorTransparent64> colorTransparent64 = ColorTransparent64;
  Slot<FlattenOverChecker64> flattenOverChecker64 = FlattenOverChecker64;
  Slot<FillChecker64> fillChecker64 = FillChecker64;
  Slot<FlattenOverColor64> flattenOverColor64 = FlattenOverColor64;
  Slot<FadeToColor64> fadeToColor64 = FadeToColor64;
  Slot<TintMasked64> tintMasked64 = TintMasked64;  // 50
  Slot<ExpandGrayTo64> expandGrayTo64 = ExpandGrayTo64;
  Slot<BitmapRectHook> bitmapRectHook = BitmapRectHook;
  Slot<TransferMasked3Wide> transferMasked3Wide = TransferMasked3Wide;
  Slot<TransferMasked4Wide> transferMasked4Wide = TransferMasked4Wide;  // 54
};

static_assert(sizeof(DisplayRoutineTable) == 55 * sizeof(void (*)()));

}  // namespace display

inline constexpr display::DisplayRoutineTable kDisplayRoutines{};

}  // namespace gvf
