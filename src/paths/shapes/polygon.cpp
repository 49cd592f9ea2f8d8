#include "paths/shapes/polygon.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/progress/progress_scope.h"
#include "paths/raster/mask_routine_table.h"
#include "paths/shapes/band.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {
namespace {

// The most subsamples on either axis of a strip that is scanned at once.
constexpr int32_t kMaxSubsampleExtent = 32767;

// Every strip walks the whole outline, so one that is intricate enough to leave room for only a few
// rows would be walked for each of them. Strips this short are not cut further to save memory.
constexpr int32_t kShortStripRows = 64;

// Rows that lose their anti-aliasing have room for each of their crossings, whatever the budget; so
// many bytes of them are scanned at once.
constexpr int64_t kAliasedStripBytes = 4 << 20;

// The subsamples of a pixel, and the value for each number of them that is covered.
struct SubsampleGrid {
  constexpr explicit SubsampleGrid(VPoint size) : size(size) {
    const int32_t all = size.v * size.h;
    for (int32_t count = 0; count < 256; ++count) {
      coverage[count] = SaturateCast<uint8_t>((count * 255 + all / 2) / all);
    }
  }

  VPoint size;
  std::array<uint8_t, 256> coverage = {};
};

constexpr SubsampleGrid kAntiAliasGrid({5, 17});
constexpr SubsampleGrid kPixelGrid({1, 1});

VPoint SubsampleExtent(const VRect& strip, VPoint subsamples) {
  return {WrappingMultiply(strip.Height(), subsamples.v),
          WrappingMultiply(strip.Width(), subsamples.h)};
}

thread_local int64_t gScanCount = 0;

// Leaves the polygon's spans in the table. False when a row had no room for its crossings.
bool ScanOutline(const GVPolygon& polygon, CrossingTable& table, const VRect& sourceArea) {
  ++gScanCount;
  polygon.AddCrossings(table, sourceArea);
  TickProgress();
  kMaskRoutines.resolveCrossings(table, PathOperation::kUnion, polygon.IsNonZeroWinding());
  kMaskRoutines.finishCrossings(table);
  return !table.overflowed;
}

// Cuts a cleared band into strips whose crossings fit the scratch budget, and fills each.
class BandScanner {
 public:
  BandScanner(const GVPolygon& polygon, const RectMapping& mapping)
      : polygon_(polygon), mapping_(mapping), inverse_(mapping) {
    inverse_.Invert();
  }

  // A band is cut into columns only where it is drawn on a grid that is too wide for it: the rows
  // that lose their anti-aliasing are each scanned once across the whole band.
  void Render(const Band& band, const SubsampleGrid& grid) const {
    if (band.rect.Height() > MostRows(grid)) return RenderStrips(band, grid, false, MostRows(grid));
    RenderWithCrossings(band, grid, CountCrossings(band.rect));
  }

 private:
  static int32_t MostRows(const SubsampleGrid& grid) { return kMaxSubsampleExtent / grid.size.v; }
  static int32_t MostColumns(const SubsampleGrid& grid) {
    return kMaxSubsampleExtent / grid.size.h;
  }

  void RenderWithCrossings(const Band& band, const SubsampleGrid& grid, int32_t crossings) const {
    if (crossings < 1) return;
    // Rounding can put a wiggle into a flattened curve that its control points do not foretell.
    while (!RenderWithRoomFor(crossings, band, grid))
      crossings = SaturatedSum(crossings, crossings);
  }

  int32_t CountCrossings(const VRect& rect) const {
    const int32_t top = inverse_.MapCoordinate(rect.top, false, MapRounding::kFloor);
    const int32_t bottom = inverse_.MapCoordinate(rect.bottom, false, MapRounding::kCeiling);
    return polygon_.CountCrossings(SaturatedSum(top, -1), SaturatedSum(bottom, 1));
  }

  // Hands `renderPart` the strips of `step` columns, or rows, each under its share of the progress.
  template <class RenderPart>
  void RenderStrips(const Band& band, bool columns, int32_t step,
                    const RenderPart& renderPart) const {
    const VPoint size = band.rect.Size();
    int32_t done = 0;
    for (const GRect& cell : RectTileIterator(SwapRectAxes(band.rect), columns ? step : size.h,
                                              columns ? size.v : step)) {
      TickProgress();
      PushProgressStep(cell.Extent(columns), done, band.rect.Extent(columns));
      renderPart(band.Part(SwapRectAxes(cell)));
      PopProgressRange();
    }
  }

  void RenderStrips(const Band& band, const SubsampleGrid& grid, bool columns, int32_t step) const {
    RenderStrips(band, columns, step, [&](const Band& part) { Render(part, grid); });
  }

  void RenderHalves(const Band& band, const SubsampleGrid& grid) const {
    VRect upper = band.rect;
    VRect lower = band.rect;
    upper.bottom = lower.top = band.rect.top + band.rect.Height() / 2;
    PushProgressRange(0.5);
    Render(band.Part(upper), grid);
    PopProgressRange();
    Render(band.Part(lower), grid);
  }

  bool RenderWithRoomFor(int32_t crossings, const Band& band, const SubsampleGrid& grid) const {
    const int32_t height = band.rect.Height();
    const int64_t tableSize = kMaskRoutines.crossingTableSize(height, crossings, grid.size.v);
    const int64_t rowSize = kMaskRoutines.crossingTableSize(1, crossings, grid.size.v);
    const bool fits =
        tableSize <= ScratchBudget() || (height <= kShortStripRows && rowSize <= ScratchBudget());
    if (!fits && height > 1 && &grid != &kPixelGrid && rowSize > ScratchBudget()) {
      RenderRowsByGrid(band, grid);
    } else if (!fits && height > 1) {
      RenderHalves(band, grid);
    } else if (!fits && &grid != &kPixelGrid) {
      Render(band, kPixelGrid);
    } else if (band.rect.Width() > MostColumns(grid)) {
      RenderStrips(band, true, MostColumns(grid),
                   [&](const Band& part) { RenderWithCrossings(part, grid, crossings); });
    } else {
      // A single row of whole pixels gets the room it needs, whatever the budget.
      return RenderStrip(band, grid, crossings, tableSize);
    }
    return true;
  }

  // Some rows may have too many crossings to keep their anti-aliasing: each row's own count says
  // which, as halving the band down to it would. A run of such rows is scanned at once without
  // anti-aliasing, in strips whose table is at most kAliasedStripBytes, and the other rows go on as
  // before: the pixels of a row do not depend on the rows that it is scanned with.
  void RenderRowsByGrid(const Band& band, const SubsampleGrid& grid) const {
    const auto rowCount = [&](int32_t top) { return CountCrossings({top, 0, top + 1, 1}); };
    const auto isAliased = [&](int32_t crossings) {
      return kMaskRoutines.crossingTableSize(1, crossings, grid.size.v) > ScratchBudget();
    };
    const VRect& rect = band.rect;
    int32_t count = rowCount(rect.top);
    for (int32_t top = rect.top; top < rect.bottom;) {
      const bool aliased = isAliased(count);
      int32_t most = count;
      int32_t bottom = top + 1;
      for (; bottom < rect.bottom; ++bottom) {
        count = rowCount(bottom);
        const int32_t room = std::max(most, count);
        if (isAliased(count) != aliased ||
            (aliased &&
             kMaskRoutines.crossingTableSize(bottom + 1 - top, room, 1) > kAliasedStripBytes)) {
          break;
        }
        most = room;
      }
      VRect rows = rect;
      rows.top = top;
      rows.bottom = bottom;
      const Band part = band.Part(rows);
      if (aliased) {
        RenderWithoutAntiAliasing(part, most);
      } else if (rows.Height() < rect.Height()) {
        Render(part, grid);
      } else {
        // Rows that keep their anti-aliasing one by one, though not all of them together.
        RenderHalves(band, grid);
      }
      top = bottom;
    }
  }

  void RenderWithoutAntiAliasing(const Band& band, int32_t crossings) const {
    if (band.rect.Width() > MostColumns(kPixelGrid)) {
      return RenderStrips(band, true, MostColumns(kPixelGrid),
                          [&](const Band& part) { RenderWithoutAntiAliasing(part, crossings); });
    }
    const int32_t height = band.rect.Height();
    while (!RenderStrip(band, kPixelGrid, crossings,
                        kMaskRoutines.crossingTableSize(height, crossings, 1))) {
      crossings = SaturatedSum(crossings, crossings);
    }
  }

  bool RenderStrip(const Band& band, const SubsampleGrid& grid, int32_t crossings,
                   int64_t tableSize) const {
    const StMaskWorkBuffer work(SubsampleExtent(band.rect, grid.size));
    const StScratchBuffer storage(tableSize);
    CrossingTable table(storage.As<int32_t>());
    VRect source, destination;
    mapping_.GetRects(source, destination);

    TickProgress();
    PushProgressRest();
    kMaskRoutines.initCrossingTable(table, band.rect, crossings, source, destination, grid.size);
    // Most edges of a narrow strip pass beside it, and would each add a crossing to every row.
    std::vector<int32_t> sidePasses(
        CrossingTable::SidePassWords(WrappingMultiply(band.rect.Height(), grid.size.v)));
    table.sidePasses = sidePasses;
    TickProgress();
    const VRect sourceArea = inverse_.MapRect(band.rect, CornerRounding::kOutward).GrownBy(1);
    const bool scanned = ScanOutline(polygon_, table, sourceArea);
    if (scanned) {
      TickProgress();
      kMaskRoutines.accumulateCoverage(table, band.pixels, band.rect, band.rowBytes);
      TickProgress();
      band.Map(grid.coverage.data());
    }
    PopProgressRange();
    return scanned;
  }

  const GVPolygon& polygon_;
  const RectMapping& mapping_;
  RectMapping inverse_;
};

[[noreturn]] void ThrowTooComplex() {
  ThrowOperationFailed("$$$/GVSupport/Err/Paths/TooComplex=The path is too complex.");
}

// The most rows, up to `limit`, whose crossing table fits a standard scratch block; perhaps none.
int32_t RowsThatFit(int32_t limit, int32_t crossings, int32_t subsampleRows) {
  int32_t fitting = 0;
  for (int32_t tooMany = limit + 1; tooMany - fitting > 1;) {
    const int32_t rows = (fitting + tooMany) / 2;
    const int64_t size = kMaskRoutines.crossingTableSize(rows, crossings, subsampleRows);
    (size <= kScratchBlockSize ? fitting : tooMany) = rows;
  }
  return fitting;
}

}  // namespace

int64_t GVPolygon::GetScanCount() { return gScanCount; }

void GVPolygon::RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                           const RectMapping& mapping, const VRect& /*shapeBounds*/,
                           bool antiAlias) const {
  if (bandRect.IsEmpty()) return;
  const Band target = {band, bandRect, rowBytes};
  target.Fill(0);
  BandScanner(*this, mapping).Render(target, antiAlias ? kAntiAliasGrid : kPixelGrid);
}

void GVPolygon::RenderIntoDirect(TiledChannel& channel, const VRect& area, CPoint subsamples,
                                 const uint8_t* coverageTable) const {
  Require(subsamples.v > 0 && subsamples.h > 0);
  const int32_t crossings = area.IsEmpty() ? 0 : CountCrossings(area.top, area.bottom);
  if (crossings < 1) return;
  const int32_t rows =
      RowsThatFit(std::min(area.Height(), kMaxSubsampleExtent), crossings, subsamples.v);
  if (rows == 0) ThrowTooComplex();

  const VPoint grid(subsamples);
  const StMaskWorkBuffer work(SubsampleExtent({0, 0, rows, area.Width()}, grid));
  const StScratchBuffer storage;
  const StScratchBuffer pixels;
  CrossingTable table(storage.As<int32_t>());
  for (const GRect& rowsOfArea : RectTileIterator(SwapRectAxes(area), area.Width(), rows)) {
    const VRect strip = SwapRectAxes(rowsOfArea);
    kMaskRoutines.initCrossingTable(table, strip, crossings, strip, strip, grid);
    if (!ScanOutline(*this, table, strip)) ThrowTooComplex();
    for (const GRect& cell : ScratchCells(strip)) {
      const Band band = {pixels.Data(), SwapRectAxes(cell), cell.Width()};
      band.Fill(0);
      kMaskRoutines.accumulateCoverage(table, band.pixels, band.rect, band.rowBytes);
      band.Map(coverageTable);
      channel.WritePlane(cell, band.pixels, band.rowBytes);
    }
  }
}

void GVPolygon::RenderBitMap(MaskContext& mask, const VRect& area, int32_t mode) const {
  const VRect bounds = kMaskRoutines.getMaskBounds(mask);
  const StMaskWorkBuffer work(bounds.Size());
  RenderBitMapArea(mask, area & bounds, mode);
}

}  // namespace gvf
