// Bringing a list of slices up to date: a large grid of spaced slices, whose gaps the automatic
// slices fill, against a small one.

#include <vector>

#include "bench/table.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_name_helper.h"
#include "web/text/file_name_components.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 25;
// Each slice is kSliceSide square, kPitch from the next, so that gaps lie between them all.
constexpr int32_t kSliceSide = 10;
constexpr int32_t kPitch = 20;

struct Grid {
  int32_t columns;
  int32_t rows;
};
constexpr Grid kLargeGrid = {50, 50};
constexpr Grid kSmallGrid = {25, 10};

// The grid's cells but the last hold a slice, so that with the default slice the list has one
// slice a cell. It is not yet updated.
SliceList GridOfSlices(Grid grid) {
  SliceList list;
  list.SetBounds(GRect(0, 0, grid.columns * kPitch, grid.rows * kPitch));
  std::vector<GRect> cells;
  for (int32_t cell = 0; cell + 1 < grid.columns * grid.rows; ++cell) {
    const int32_t left = cell % grid.columns * kPitch;
    const int32_t top = cell / grid.columns * kPitch;
    cells.emplace_back(left, top, left + kSliceSide, top + kSliceSide);
  }
  const SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer(components);
  const Slice pattern(NewSliceID(), 0, ESliceType::kImage, GRect());
  list.AddSlicesFromRects(pattern, cells, namer, /*progress=*/nullptr, /*keepGroup=*/false,
                          /*outIDs=*/nullptr, /*update=*/false, /*callback=*/nullptr);
  return list;
}

const Measurement& AddUpdateSide(Group& group, Grid grid) {
  return group.AddSide("slices/" + std::to_string(grid.columns) + "x" + std::to_string(grid.rows),
                       [grid](Run& run) {
                         SliceList list = GridOfSlices(grid);
                         run.Time([&] { list.Update(); });
                         benchmark::DoNotOptimize(list);
                       });
}

}  // namespace

void AddSliceRow(Table& table) {
  Group& group = table.AddGroup("slices", kRuns);
  const Measurement& large = AddUpdateSide(group, kLargeGrid);
  const Measurement& small = AddUpdateSide(group, kSmallGrid);
  group.AddRow(
      "slice `Update` of a 50 by 50 grid of spaced slices (2,499 and the default), against 25 by "
      "10",
      {Reach::kAtMost, 12.0}, [&] { return CompareTimes(large, small); });
}

}  // namespace gvf::bench
