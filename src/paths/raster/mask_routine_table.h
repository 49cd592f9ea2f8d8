// The table through which paths and shapes reach 1-bit masks and the scan converter:
//
//   kMaskRoutines.resolveCrossings(table, operation, nonZeroWinding);
//
// It is a compile-time constant, so that is a direct call. Each routine is described in the header
// that declares it. The open masks and the work buffer are process-wide: use one thread.
#pragma once

#include "paths/raster/crossing_table.h"
#include "paths/raster/cubic_flattening.h"
#include "paths/raster/line_walking.h"
#include "paths/raster/mask_bits.h"
#include "paths/raster/mask_context.h"
#include "paths/raster/mask_drawing.h"
#include "paths/raster/mask_geometry.h"

namespace gvf {

constexpr int32_t MaskQueryZero() { return 0; }

struct MaskRoutineTable {
  decltype(&ClipSegmentToPixels) clipSegmentToPixels = ClipSegmentToPixels;  // 0
  decltype(&WalkLineRowRuns) walkLineRowRuns = WalkLineRowRuns;
  decltype(&WalkLineColumnRuns) walkLineColumnRuns = WalkLineColumnRuns;
  decltype(&ReverseRuns) reverseRuns = ReverseRuns;
  decltype(&OutsetMaskBand) outsetMaskBand = OutsetMaskBand;
  decltype(&MaskBandBytes) maskBandBytes = MaskBandBytes;
  decltype(&OpenMaskContext) openMaskContext = OpenMaskContext;
  decltype(&CloseMaskContext) closeMaskContext = CloseMaskContext;
  decltype(&GetMaskBounds) getMaskBounds = GetMaskBounds;
  decltype(&GetMaskMappingRects) getMaskMappingRects = GetMaskMappingRects;
  decltype(&ClearMaskArea) clearMaskArea = ClearMaskArea;  // 10
  decltype(&MaskAreaHook) maskAreaHook = MaskAreaHook;
  decltype(&AndMaskWithBitMap) andMaskWithBitMap = AndMaskWithBitMap;
  decltype(&XorMask) xorMask = XorMask;
  decltype(&OrMask) orMask = OrMask;
  decltype(&SubtractMask) subtractMask = SubtractMask;
  decltype(&SetRowRuns) setRowRuns = SetRowRuns;
  decltype(&SetColumnRuns) setColumnRuns = SetColumnRuns;
  decltype(&StampMarker7) stampMarker7 = StampMarker7;
  decltype(&SetMaskWorkBuffer) setMaskWorkBuffer = SetMaskWorkBuffer;
  decltype(&FrameDoublePolyline) frameDoublePolyline = FrameDoublePolyline;  // 20
  decltype(&CrossingTableSize) crossingTableSize = CrossingTableSize;
  decltype(&InitCrossingTable) initCrossingTable = InitCrossingTable;
  decltype(&AddPolygonCrossings) addPolygonCrossings = AddPolygonCrossings;
  decltype(&ResolveCrossings) resolveCrossings = ResolveCrossings;
  decltype(&FinishCrossings) finishCrossings = FinishCrossings;
  decltype(&AccumulateCoverage) accumulateCoverage = AccumulateCoverage;
  decltype(&MaskQueryZero) maskQueryZero = MaskQueryZero;
  decltype(&FlattenCubic) flattenCubic = FlattenCubic;
  decltype(&FrameCubic) frameCubic = FrameCubic;
  decltype(&AddCurveCrossings) addCurveCrossings = AddCurveCrossings;  // 30
  decltype(&AndPatternRect) andPatternRect = AndPatternRect;
  decltype(&AlignMaskColumns) alignMaskColumns = AlignMaskColumns;
  decltype(&MaskAreaBytes) maskAreaBytes = MaskAreaBytes;
  decltype(&FitMaskRows) fitMaskRows = FitMaskRows;
  void (*reserved35)() = [] {};
  decltype(&MapRectToMaskPixels) mapRectToMaskPixels = MapRectToMaskPixels;
  decltype(&HighlightMaskPixels) highlightMaskPixels = HighlightMaskPixels;
  decltype(&StampMarker15) stampMarker15 = StampMarker15;
  decltype(&PaintCrossingsIntoMask) paintCrossingsIntoMask = PaintCrossingsIntoMask;
  void (*reserved40)() = [] {};  // 40
  decltype(&FillCrossingTable) fillCrossingTable = FillCrossingTable;
  decltype(&MaskAreaHook2) maskAreaHook2 = MaskAreaHook2;
  decltype(&HighlightMaskPixelsMode) highlightMaskPixelsMode = HighlightMaskPixelsMode;
};

inline constexpr MaskRoutineTable kMaskRoutines{};
static_assert(sizeof(MaskRoutineTable) == 44 * sizeof(void (*)()));

}  // namespace gvf
