// The pixel selection turned into regions and outlines.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "editing/image_editor.h"
#include "foundation/geometry/region_builder.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::Teluvar {
namespace {

// An outline pixel is selected from this level on.
constexpr uint8_t kOutlineLevel = 128;
// Larger sources of an outline are read pixel by pixel.
constexpr int64_t kMaxOutlineSourceArea = int64_t{1} << 26;

// For each position from `first` up to but not including `end`, the source position nearest to it
// at `scale`.
std::vector<int32_t> ScaleMap(int32_t first, int32_t end, double scale) {
  // Position 5 at scale 2 gives 2.5 and so source 2. Flooring sends position -1 at scale 2 to
  // source -1, not to 0, so a position just before the origin stays before it.
  const double inverse = 1 / scale;
  std::vector<int32_t> map;
  map.reserve(std::max(end - first, 0));
  for (int32_t i = first; i < end; ++i) map.push_back(FloorToInt32(i * inverse));
  return map;
}

// The runs of one row whose pixels, taken through `columns`, are above `level`. `pixels` begins at
// source column `columns.front()`.
void AddMappedRow(VRegionBuilder& builder, const uint8_t* pixels,
                  const std::vector<int32_t>& columns, uint8_t level) {
  const int32_t base = columns.front();
  const auto width = static_cast<int32_t>(columns.size());
  builder.BeginRow();
  bool inside = false;
  // Runs alternate between outside and inside, starting outside, so a row that begins selected
  // opens with a run of zero: selected, selected, unselected gives 0, 2, 1. A zero run does not
  // advance x, but flipping `inside` lets the next pass move on.
  for (int32_t x = 0; x < width; inside = !inside) {
    const int32_t start = x;
    while (x < width && (pixels[columns[x] - base] > level) == inside) ++x;
    builder.AddRun(x - start);
  }
  builder.EndRow(1);
}

}  // namespace

VRegion ImageEditor::SelectionToRegion(uint8_t level) {
  const GRect bounds = GetSelectionBounds(level);
  if (bounds.IsEmpty()) return {};
  if (const auto value = selection_.IsConstantIn(bounds)) {
    return *value > level ? VRegion(bounds) : VRegion();
  }
  return ChannelToRegion(selection_, bounds, level);
}

VRegion ImageEditor::SelectionToScaledRegion(double scale, uint8_t level) {
  if (scale == 1) return SelectionToRegion(level);
  const GRect bounds = GetSelectionBounds(level);
  if (bounds.IsEmpty()) return {};
  // Left and top round up and right and bottom round down, so that the scaled pixels map back
  // inside the bounds. Columns 3 to 10 at scale 0.5 become 2 to 5, and positions 2, 3 and 4 read
  // sources 4, 6 and 8.
  const GRect scaled(CeilToInt32(bounds.left * scale), CeilToInt32(bounds.top * scale),
                     FloorToInt32(bounds.right * scale), FloorToInt32(bounds.bottom * scale));
  // A narrow selection can vanish here: 3 to 4 at scale 0.5 becomes 2 to 2. Returning now also
  // keeps front() and back() below from being called on an empty map.
  if (scaled.IsEmpty()) return {};
  if (IsSelectionSolid(kSolidLevel)) return scaled;

  const std::vector<int32_t> columns = ScaleMap(scaled.left, scaled.right, scale);
  const std::vector<int32_t> rows = ScaleMap(scaled.top, scaled.bottom, scale);
  const GRect sourceRow(columns.front(), 0, columns.back() + 1, 1);
  std::vector<uint8_t> pixels(sourceRow.Width());
  VRegionBuilder builder(scaled);
  int32_t rowRead = 0;
  bool hasRow = false;
  for (const int32_t row : rows) {
    // Enlarging repeats source rows, so the last one read is reused: at scale 3, rows 3, 4 and 5
    // all read source row 1. `hasRow` is needed because `rowRead` starts at 0, which may be the
    // first row wanted while the buffer is still unread.
    if (!hasRow || row != rowRead) {
      selection_.ReadPlane(sourceRow + GPoint(0, row), pixels.data(), sourceRow.Width());
      rowRead = row;
      hasRow = true;
    }
    AddMappedRow(builder, pixels.data(), columns, level);
  }
  return builder.GetRegion();
}

VRegion ImageEditor::SelectionRowsToRegion(const GRect& rect) {
  return ChannelToRegion(selection_, rect & GetImage().GetBounds(), kHalfLevel);
}

void ImageEditor::GetScaledSelectionMask(MaskPlane& mask, double scale) {
  if (scale == 1) return GetSelectionMask(mask);
  const GRect& rect = mask.GetBounds();
  if (rect.IsEmpty()) return;
  mask.Materialize();
  const std::vector<int32_t> columns = ScaleMap(rect.left, rect.right, scale);
  const std::vector<int32_t> rows = ScaleMap(rect.top, rect.bottom, scale);
  const GRect sourceRow(columns.front(), 0, columns.back() + 1, 1);
  std::vector<uint8_t> pixels(sourceRow.Width());
  uint8_t* row = mask.GetBase();
  for (size_t j = 0; j < rows.size(); ++j, row += mask.GetRowBytes()) {
    // The mask row above already holds these pixels. Testing j first keeps rows[j - 1] in range.
    if (j > 0 && rows[j] == rows[j - 1]) {
      std::copy_n(row - mask.GetRowBytes(), rect.Width(), row);
      continue;
    }
    selection_.ReadPlane(sourceRow + GPoint(0, rows[j]), pixels.data(), sourceRow.Width());
    for (size_t i = 0; i < columns.size(); ++i) row[i] = pixels[columns[i] - columns.front()];
  }
}

void ImageEditor::MakeSelectionOutline(const GRect& view, float scale, ptrdiff_t rowBytes,
                                       uint8_t* bits) {
  if (view.IsEmpty()) return;
  for (int32_t y = 0; y < view.Height(); ++y) std::fill_n(bits + y * rowBytes, rowBytes, 0xFF);
  // One entry more on each side, for the neighbours of the view's edge pixels.
  const std::vector<int32_t> columns = ScaleMap(view.left - 1, view.right + 1, scale);
  const std::vector<int32_t> rows = ScaleMap(view.top - 1, view.bottom + 1, scale);
  const auto [columnLow, columnHigh] = std::minmax_element(columns.begin(), columns.end());
  const auto [rowLow, rowHigh] = std::minmax_element(rows.begin(), rows.end());
  const GRect source(*columnLow, *rowLow, *columnHigh + 1, *rowHigh + 1);

  // The source is read at once when there is memory for it, else pixel by pixel.
  std::vector<uint8_t> pixels;
  try {
    // Throwing here puts an oversized source on the same path as a failed allocation. The limit is
    // 2^26 pixels, so 8192 by 8192 still fits, and it keeps the index computed in `at` within 32
    // bits.
    if (source.Area() > kMaxOutlineSourceArea) throw std::bad_alloc();
    pixels.resize(source.Area());
    MaskPlane plane(source, pixels.data(), source.Width());
    GetSelectionMask(plane);
    plane.Materialize();
  } catch (const std::bad_alloc&) {
    // An empty vector is what tells `at` to read single pixels. Clearing matters when the failure
    // comes after the resize, which has already given the vector its full size.
    pixels.clear();
  }
  const auto at = [&](int32_t x, int32_t y) -> uint8_t {
    if (pixels.empty()) return selection_.GetPixel({x, y});
    return pixels[(y - source.top) * source.Width() + (x - source.left)];
  };
  for (int32_t y = 0; y < view.Height(); ++y) {
    const int32_t above = rows[y];
    const int32_t row = rows[y + 1];
    const int32_t below = rows[y + 2];
    for (int32_t x = 0; x < view.Width(); ++x) {
      const int32_t left = columns[x];
      const int32_t column = columns[x + 1];
      const int32_t right = columns[x + 2];
      if (at(column, row) < kOutlineLevel) continue;
      // Neighbours are taken in the view and not in the source, so an enlarged outline stays one
      // view pixel thick: at scale 4, view columns 8 to 11 all read source 2, and only column 8
      // has source 1 on its left.
      if (at(left, row) < kOutlineLevel || at(right, row) < kOutlineLevel ||
          at(column, above) < kOutlineLevel || at(column, below) < kOutlineLevel) {
        // The highest bit is the leftmost pixel: x = 10 clears 0x20 in byte 1. Outline pixels end
        // as 0 and the others stay 1.
        bits[y * rowBytes + (x >> 3)] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
      }
    }
  }
}

}  // namespace gvf::Teluvar
