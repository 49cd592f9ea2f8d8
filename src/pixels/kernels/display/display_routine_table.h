#pragma once

// The table through which the system reaches the routines that prepare pixels for a screen:
//
//   kDisplayRoutines.interleaveThreePlanes(red, green, blue, dst, rows, cols, rowBytes, 1);
//
// It is a compile-time constant in slot order; the order is an interface, published as the suite
// "disp". Each routine is described in the header that declares it.

#include <cstdint>

#include "foundation/routine_slots.h"
#include "pixels/kernels/bit_map_record.h"
#include "pixels/kernels/display/display_compositing.h"
#include "pixels/kernels/display/display_transfers.h"
#include "pixels/kernels/display/pixel_map_fills.h"
#include "pixels/kernels/display/screen_conversions.h"
#include "pixels/kernels/display/screen_dithering.h"
#include "pixels/kernels/display/screen_zoom.h"
#include "pixels/routines/palette/web_cube.h"
#include "pixels/routines/planes/interleave.h"

namespace gvf {
namespace display {

// What no caller reads; the answer is kept for those who might.
constexpr int32_t DisplayConstant4096() { return 4096; }
// Fills slots 1, 2, 3 and 33: a call through one of them returns at once with nothing done. Being
// constexpr, it is implicitly inline, so the header can be included in many sources.
constexpr void DisplayNoOp() {}
// Fills slots 25 to 30 with one shared function, so those six members compare equal.
constexpr bool DisplayAnswerNo() { return false; }

// Each member names its routine twice, once as the argument of Slot and once as the default value.
// When a routine is replaced, both must change together.
struct DisplayRoutineTable {
  Slot<DisplayConstant4096> constant4096 = DisplayConstant4096;
  Slot<DisplayNoOp> noOp1 = DisplayNoOp;
  Slot<DisplayNoOp> noOp2 = DisplayNoOp;
  Slot<DisplayNoOp> noOp3 = DisplayNoOp;
  Slot<GatherBytes> gatherBytes = GatherBytes;
  Slot<ScatterBytesTo32> scatterBytesTo32 = ScatterBytesTo32;
  // This routine and the colour cube dither come from the routines namespace. The table holds the
  // shared functions themselves, not display versions of them, and the test compares their
  // addresses.
  Slot<routines::InterleaveThreePlanes> interleaveThreePlanes = routines::InterleaveThreePlanes;
  Slot<InterleaveFourPlanes> interleaveFourPlanes = InterleaveFourPlanes;
  Slot<CopyBits> copyBits = CopyBits;
  // The dithers take their arguments in one order: source, destination, rows, columns, row phase,
  // column phase, destination row bytes and zoom. With signatures this close, two swapped slots
  // may still compile, so the slot number is what tells them apart.
  Slot<DitherTo555> ditherTo555 = DitherTo555;
  Slot<routines::DitherToColorCube> ditherToColorCube = routines::DitherToColorCube;
  // Expected to give the same bytes as ditherToColorCube when memory for its error rows cannot be
  // had, so both must accept the same phases, row bytes and zoom.
  Slot<DiffuseToColorCube> diffuseToColorCube = DiffuseToColorCube;
  Slot<DitherToFourPlanes> ditherToFourPlanes = DitherToFourPlanes;
  Slot<ConvertToGray> convertToGray = ConvertToGray;
  Slot<DitherGrayToFourPlanes> ditherGrayToFourPlanes = DitherGrayToFourPlanes;
  Slot<DitherGrayToSixteen> ditherGrayToSixteen = DitherGrayToSixteen;
  Slot<DitherGrayTo2Bit> ditherGrayTo2Bit = DitherGrayTo2Bit;
  Slot<DitherGrayTo1Bit> ditherGrayTo1Bit = DitherGrayTo1Bit;
  // Slots 18 to 20 work on 32-bit pixels. Flattening here clears alpha, while the 64-bit forms in
  // slots 46 and 48 keep it, so the two families do not stand in for each other.
  Slot<FlattenOverColor> flattenOverColor = FlattenOverColor;
  Slot<FlattenOverChecker> flattenOverChecker = FlattenOverChecker;
  Slot<FillChecker> fillChecker = FillChecker;
  // The bit and byte zooms are called with row byte counts for source and destination; the two
  // 32-bit zooms after them take none and work on packed rows.
  Slot<ZoomBits> zoomBits = ZoomBits;
  Slot<ZoomBytes> zoomBytes = ZoomBytes;
  Slot<ZoomChannelOf32> zoomChannelOf32 = ZoomChannelOf32;
  Slot<Zoom32> zoom32 = Zoom32;
  Slot<DisplayAnswerNo> answerNo25 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo26 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo27 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo28 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo29 = DisplayAnswerNo;
  Slot<DisplayAnswerNo> answerNo30 = DisplayAnswerNo;
  Slot<MapBytesThroughTable> mapBytesThroughTable = MapBytesThroughTable;
  Slot<ExpandIndexToRGB> expandIndexToRGB = ExpandIndexToRGB;
  Slot<DisplayNoOp> noOp33 = DisplayNoOp;
  Slot<MaskBitsWithPattern> maskBitsWithPattern = MaskBitsWithPattern;
  Slot<FillRectWithPattern> fillRectWithPattern = FillRectWithPattern;
  Slot<FillMaskedRectWithPattern> fillMaskedRectWithPattern = FillMaskedRectWithPattern;
  Slot<FillRectWithRGB> fillRectWithRGB = FillRectWithRGB;
  Slot<DitherPreview555> ditherPreview555 = DitherPreview555;
  // The three- and four-channel transfers on bytes; their forms for 16-bit samples are in slots 53
  // and 54, away from these.
  Slot<TransferMasked3> transferMasked3 = TransferMasked3;
  Slot<TransferMasked4> transferMasked4 = TransferMasked4;
  Slot<ExpandGrayToRGB> expandGrayToRGB = ExpandGrayToRGB;
  Slot<MapBytesToChannelOf32> mapBytesToChannelOf32 = MapBytesToChannelOf32;
  Slot<ExpandIndexToARGB> expandIndexToARGB = ExpandIndexToARGB;
  // From here to slot 51 the routines write 64-bit pixels, with alpha in the first byte and 16-bit
  // channels from the third byte on.
  Slot<InvertAlpha64> invertAlpha64 = InvertAlpha64;
  Slot<ColorTransparent64> colorTransparent64 = ColorTransparent64;
  Slot<FlattenOverChecker64> flattenOverChecker64 = FlattenOverChecker64;
  Slot<FillChecker64> fillChecker64 = FillChecker64;
  Slot<FlattenOverColor64> flattenOverColor64 = FlattenOverColor64;
  Slot<FadeToColor64> fadeToColor64 = FadeToColor64;
  // Takes a TintRecord whose weight pointer must lead to 65536 entries, because it is indexed with
  // the full first word of a pixel.
  Slot<TintMasked64> tintMasked64 = TintMasked64;
  Slot<ExpandGrayTo64> expandGrayTo64 = ExpandGrayTo64;
  Slot<BitmapRectHook> bitmapRectHook = BitmapRectHook;
  Slot<TransferMasked3Wide> transferMasked3Wide = TransferMasked3Wide;
  Slot<TransferMasked4Wide> transferMasked4Wide = TransferMasked4Wide;
};

// The numbers run from 0 to 54 without a gap, in the order in which the struct declares its
// members. A new routine belongs at the end: put in the middle, it would shift the slots behind it
// for those who reach the table by position.
GVF_SLOT(DisplayRoutineTable, constant4096, 0);
GVF_SLOT(DisplayRoutineTable, noOp1, 1);
GVF_SLOT(DisplayRoutineTable, noOp2, 2);
GVF_SLOT(DisplayRoutineTable, noOp3, 3);
GVF_SLOT(DisplayRoutineTable, gatherBytes, 4);
GVF_SLOT(DisplayRoutineTable, scatterBytesTo32, 5);
GVF_SLOT(DisplayRoutineTable, interleaveThreePlanes, 6);
GVF_SLOT(DisplayRoutineTable, interleaveFourPlanes, 7);
GVF_SLOT(DisplayRoutineTable, copyBits, 8);
GVF_SLOT(DisplayRoutineTable, ditherTo555, 9);
GVF_SLOT(DisplayRoutineTable, ditherToColorCube, 10);
GVF_SLOT(DisplayRoutineTable, diffuseToColorCube, 11);
GVF_SLOT(DisplayRoutineTable, ditherToFourPlanes, 12);
GVF_SLOT(DisplayRoutineTable, convertToGray, 13);
GVF_SLOT(DisplayRoutineTable, ditherGrayToFourPlanes, 14);
GVF_SLOT(DisplayRoutineTable, ditherGrayToSixteen, 15);
GVF_SLOT(DisplayRoutineTable, ditherGrayTo2Bit, 16);
GVF_SLOT(DisplayRoutineTable, ditherGrayTo1Bit, 17);
GVF_SLOT(DisplayRoutineTable, flattenOverColor, 18);
GVF_SLOT(DisplayRoutineTable, flattenOverChecker, 19);
GVF_SLOT(DisplayRoutineTable, fillChecker, 20);
GVF_SLOT(DisplayRoutineTable, zoomBits, 21);
GVF_SLOT(DisplayRoutineTable, zoomBytes, 22);
GVF_SLOT(DisplayRoutineTable, zoomChannelOf32, 23);
GVF_SLOT(DisplayRoutineTable, zoom32, 24);
GVF_SLOT(DisplayRoutineTable, answerNo25, 25);
GVF_SLOT(DisplayRoutineTable, answerNo26, 26);
GVF_SLOT(DisplayRoutineTable, answerNo27, 27);
GVF_SLOT(DisplayRoutineTable, answerNo28, 28);
GVF_SLOT(DisplayRoutineTable, answerNo29, 29);
GVF_SLOT(DisplayRoutineTable, answerNo30, 30);
GVF_SLOT(DisplayRoutineTable, mapBytesThroughTable, 31);
GVF_SLOT(DisplayRoutineTable, expandIndexToRGB, 32);
GVF_SLOT(DisplayRoutineTable, noOp33, 33);
GVF_SLOT(DisplayRoutineTable, maskBitsWithPattern, 34);
GVF_SLOT(DisplayRoutineTable, fillRectWithPattern, 35);
GVF_SLOT(DisplayRoutineTable, fillMaskedRectWithPattern, 36);
GVF_SLOT(DisplayRoutineTable, fillRectWithRGB, 37);
GVF_SLOT(DisplayRoutineTable, ditherPreview555, 38);
GVF_SLOT(DisplayRoutineTable, transferMasked3, 39);
GVF_SLOT(DisplayRoutineTable, transferMasked4, 40);
GVF_SLOT(DisplayRoutineTable, expandGrayToRGB, 41);
GVF_SLOT(DisplayRoutineTable, mapBytesToChannelOf32, 42);
GVF_SLOT(DisplayRoutineTable, expandIndexToARGB, 43);
GVF_SLOT(DisplayRoutineTable, invertAlpha64, 44);
GVF_SLOT(DisplayRoutineTable, colorTransparent64, 45);
GVF_SLOT(DisplayRoutineTable, flattenOverChecker64, 46);
GVF_SLOT(DisplayRoutineTable, fillChecker64, 47);
GVF_SLOT(DisplayRoutineTable, flattenOverColor64, 48);
GVF_SLOT(DisplayRoutineTable, fadeToColor64, 49);
GVF_SLOT(DisplayRoutineTable, tintMasked64, 50);
GVF_SLOT(DisplayRoutineTable, expandGrayTo64, 51);
GVF_SLOT(DisplayRoutineTable, bitmapRectHook, 52);
GVF_SLOT(DisplayRoutineTable, transferMasked3Wide, 53);
GVF_SLOT(DisplayRoutineTable, transferMasked4Wide, 54);
// One more than the last slot number, so it grows with each member added.
GVF_SLOT_COUNT(DisplayRoutineTable, 55);

}  // namespace display

// An inline variable, so the sources that include this header share one table at one address;
// being constexpr, it is ready before any dynamic initialisation runs.
inline constexpr display::DisplayRoutineTable kDisplayRoutines{};

}  // namespace gvf
