// The table through which paths and shapes reach 1-bit masks and the scan converter:
//
//   kMaskRoutines.resolveCrossings(table, operation, nonZeroWinding);
//
// It is a compile-time constant, so that is a direct call. Each routine is described in the header
// that declares it. The open masks and the work buffer are process-wide: use one thread.
#pragma once

#include "foundation/routine_slots.h"
#include "paths/raster/crossing_table.h"
#include "paths/raster/cubic_flattening.h"
#include "paths/raster/line_walking.h"
#include "paths/raster/mask_bits.h"
#include "paths/raster/mask_context.h"
#include "paths/raster/mask_drawing.h"
#include "paths/raster/mask_geometry.h"

namespace gvf {

// Takes no arguments and fills slot 27 below.
constexpr int32_t MaskQueryZero() { return 0; }

// Each slot names its routine in its type and again as its default value, so a table built without
// arguments is complete. The order of the members is the order of the indices listed below the
// struct, so a routine can't be added, moved or removed here without changing those lines too.
struct MaskRoutineTable {
  Slot<ClipSegmentToPixels> clipSegmentToPixels = ClipSegmentToPixels;
  Slot<WalkLineRowRuns> walkLineRowRuns = WalkLineRowRuns;
  Slot<WalkLineColumnRuns> walkLineColumnRuns = WalkLineColumnRuns;
  Slot<ReverseRuns> reverseRuns = ReverseRuns;
  // These two belong together: the size is worked out from the band as it was before it is outset.
  // A band of 100 columns by 10 rows needs at most 6 words, or 24 bytes, in each of 48 rows, which
  // makes 1152 bytes.
  Slot<OutsetMaskBand> outsetMaskBand = OutsetMaskBand;
  Slot<MaskBandBytes> maskBandBytes = MaskBandBytes;
  // An open mask holds its place in the pool until closeMaskContext gets the same reference back.
  Slot<OpenMaskContext> openMaskContext = OpenMaskContext;
  Slot<CloseMaskContext> closeMaskContext = CloseMaskContext;
  Slot<GetMaskBounds> getMaskBounds = GetMaskBounds;
  Slot<GetMaskMappingRects> getMaskMappingRects = GetMaskMappingRects;
  Slot<ClearMaskArea> clearMaskArea = ClearMaskArea;
  Slot<MaskAreaHook> maskAreaHook = MaskAreaHook;
  Slot<AndMaskWithBitMap> andMaskWithBitMap = AndMaskWithBitMap;
  // This and the next two cut the caller's own rectangle, so pass a copy if the full area is
  // needed afterwards.
  Slot<XorMask> xorMask = XorMask;
  Slot<OrMask> orMask = OrMask;
  Slot<SubtractMask> subtractMask = SubtractMask;
  // DrawLine calls this for lines that are wider than they are high, and setColumnRuns for the
  // others, in both cases with ends already ordered from left to right.
  Slot<SetRowRuns> setRowRuns = SetRowRuns;
  Slot<SetColumnRuns> setColumnRuns = SetColumnRuns;
  Slot<StampMarker7> stampMarker7 = StampMarker7;
  // To be called before anything is framed through this table.
  Slot<SetMaskWorkBuffer> setMaskWorkBuffer = SetMaskWorkBuffer;
  Slot<FrameDoublePolyline> frameDoublePolyline = FrameDoublePolyline;
  // Gives the bytes of storage for a crossing table. That storage is then set up by
  // initCrossingTable before crossings are added or painted.
  Slot<CrossingTableSize> crossingTableSize = CrossingTableSize;
  Slot<InitCrossingTable> initCrossingTable = InitCrossingTable;
  Slot<AddPolygonCrossings> addPolygonCrossings = AddPolygonCrossings;
  Slot<ResolveCrossings> resolveCrossings = ResolveCrossings;
  Slot<FinishCrossings> finishCrossings = FinishCrossings;
  Slot<AccumulateCoverage> accumulateCoverage = AccumulateCoverage;
  Slot<MaskQueryZero> maskQueryZero = MaskQueryZero;
  Slot<FlattenCubic> flattenCubic = FlattenCubic;
  Slot<FrameCubic> frameCubic = FrameCubic;
  Slot<AddCurveCrossings> addCurveCrossings = AddCurveCrossings;
  Slot<AndPatternRect> andPatternRect = AndPatternRect;
  // Columns 35 to 70 become 32 to 96. Masks that are combined by whole words rely on this.
  Slot<AlignMaskColumns> alignMaskColumns = AlignMaskColumns;
  Slot<MaskAreaBytes> maskAreaBytes = MaskAreaBytes;
  // The answer can exceed the rectangle's own height: at 64 pixels wide, 100 bytes hold 12 rows,
  // and only a rectangle higher than that is cut.
  Slot<FitMaskRows> fitMaskRows = FitMaskRows;
  // Holds its index, so that the routines after it keep theirs.
  ReservedSlot reserved35 = NoRoutine;
  Slot<MapRectToMaskPixels> mapRectToMaskPixels = MapRectToMaskPixels;
  Slot<HighlightMaskPixels> highlightMaskPixels = HighlightMaskPixels;
  Slot<StampMarker15> stampMarker15 = StampMarker15;
  Slot<PaintCrossingsIntoMask> paintCrossingsIntoMask = PaintCrossingsIntoMask;
  ReservedSlot reserved40 = NoRoutine;
  Slot<FillCrossingTable> fillCrossingTable = FillCrossingTable;
  Slot<MaskAreaHook2> maskAreaHook2 = MaskAreaHook2;
  // The same as highlightMaskPixels, but with the mode chosen by the caller.
  Slot<HighlightMaskPixelsMode> highlightMaskPixelsMode = HighlightMaskPixelsMode;
};
// The numbers count the members of the struct from 0, in order of declaration and with the
// reserved ones included.
GVF_SLOT(MaskRoutineTable, clipSegmentToPixels, 0);
GVF_SLOT(MaskRoutineTable, walkLineRowRuns, 1);
GVF_SLOT(MaskRoutineTable, walkLineColumnRuns, 2);
GVF_SLOT(MaskRoutineTable, reverseRuns, 3);
GVF_SLOT(MaskRoutineTable, outsetMaskBand, 4);
GVF_SLOT(MaskRoutineTable, maskBandBytes, 5);
GVF_SLOT(MaskRoutineTable, openMaskContext, 6);
GVF_SLOT(MaskRoutineTable, closeMaskContext, 7);
GVF_SLOT(MaskRoutineTable, getMaskBounds, 8);
GVF_SLOT(MaskRoutineTable, getMaskMappingRects, 9);
GVF_SLOT(MaskRoutineTable, clearMaskArea, 10);
GVF_SLOT(MaskRoutineTable, maskAreaHook, 11);
GVF_SLOT(MaskRoutineTable, andMaskWithBitMap, 12);
GVF_SLOT(MaskRoutineTable, xorMask, 13);
GVF_SLOT(MaskRoutineTable, orMask, 14);
GVF_SLOT(MaskRoutineTable, subtractMask, 15);
GVF_SLOT(MaskRoutineTable, setRowRuns, 16);
GVF_SLOT(MaskRoutineTable, setColumnRuns, 17);
GVF_SLOT(MaskRoutineTable, stampMarker7, 18);
GVF_SLOT(MaskRoutineTable, setMaskWorkBuffer, 19);
GVF_SLOT(MaskRoutineTable, frameDoublePolyline, 20);
GVF_SLOT(MaskRoutineTable, crossingTableSize, 21);
GVF_SLOT(MaskRoutineTable, initCrossingTable, 22);
GVF_SLOT(MaskRoutineTable, addPolygonCrossings, 23);
GVF_SLOT(MaskRoutineTable, resolveCrossings, 24);
GVF_SLOT(MaskRoutineTable, finishCrossings, 25);
GVF_SLOT(MaskRoutineTable, accumulateCoverage, 26);
GVF_SLOT(MaskRoutineTable, maskQueryZero, 27);
GVF_SLOT(MaskRoutineTable, flattenCubic, 28);
GVF_SLOT(MaskRoutineTable, frameCubic, 29);
GVF_SLOT(MaskRoutineTable, addCurveCrossings, 30);
GVF_SLOT(MaskRoutineTable, andPatternRect, 31);
GVF_SLOT(MaskRoutineTable, alignMaskColumns, 32);
GVF_SLOT(MaskRoutineTable, maskAreaBytes, 33);
GVF_SLOT(MaskRoutineTable, fitMaskRows, 34);
GVF_SLOT(MaskRoutineTable, reserved35, 35);
GVF_SLOT(MaskRoutineTable, mapRectToMaskPixels, 36);
GVF_SLOT(MaskRoutineTable, highlightMaskPixels, 37);
GVF_SLOT(MaskRoutineTable, stampMarker15, 38);
GVF_SLOT(MaskRoutineTable, paintCrossingsIntoMask, 39);
GVF_SLOT(MaskRoutineTable, reserved40, 40);
GVF_SLOT(MaskRoutineTable, fillCrossingTable, 41);
GVF_SLOT(MaskRoutineTable, maskAreaHook2, 42);
GVF_SLOT(MaskRoutineTable, highlightMaskPixelsMode, 43);
// One more than the last index, 43.
GVF_SLOT_COUNT(MaskRoutineTable, 44);

// Being `inline`, this is one object shared by every source file that includes the header.
inline constexpr MaskRoutineTable kMaskRoutines{};

}  // namespace gvf
