#include "style/patterns/pattern_sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/math/rounding.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"

namespace gvf::Teluvar {
namespace {

// Of the width and the height of an area together.
constexpr int32_t kMaxResampledExtent = 1024;

// Fills a buffer whose first pixel lies at (`firstColumn`, `firstRow`) of the endless pattern.
void ReadRepeated(const TiledChannel& channel, int64_t firstColumn, int64_t firstRow, GPoint size,
                  uint8_t* base, ptrdiff_t rowBytes) {
  const GRect& bounds = channel.GetBounds();
  const GPoint period = bounds.Size();
  const GPoint start(FloorMod(firstColumn, period.x), FloorMod(firstRow, period.y));

  // The first period of the buffer meets up to four copies of the channel.
  const GRect first(0, 0, std::min(size.x, period.x), std::min(size.y, period.y));
  for (const int32_t top : {-start.y, period.y - start.y}) {
    for (const int32_t left : {-start.x, period.x - start.x}) {
      const GRect part =
          first.Intersect({left, top, SaturatedSum(left, period.x), SaturatedSum(top, period.y)});
      if (part.IsEmpty()) continue;
      channel.ReadPlane(part - GPoint(left, top) + bounds.TopLeft(),
                        RowAt(base, part.top, rowBytes) + part.left, rowBytes);
    }
  }
  kPixelRoutines.tilePlane8(base, size.y, size.x, first.bottom, first.right, rowBytes);
}

// The places within one period of `count` pixels of a halved pattern, from `first` on.
std::vector<int32_t> PlacesBeforeHalving(int64_t first, int32_t count, int32_t period,
                                         int32_t halvings) {
  int64_t step = 1;
  for (; halvings > 0; --halvings) step = 2 * step % period;
  std::vector<int32_t> places(count);
  int64_t place = FloorMod(first, period) * step % period;
  for (int32_t& entry : places) {
    entry = static_cast<int32_t>(place);
    place += step;
    if (place >= period) place -= period;
  }
  return places;
}

// ReadRepeated for the halved pattern. That is picked from the channel and never stored: with an
// odd side it would be no smaller, and a file can ask for many scales.
void ReadHalved(const TiledChannel& channel, int32_t halvings, int64_t firstColumn,
                int64_t firstRow, GPoint size, uint8_t* base, ptrdiff_t rowBytes) {
  if (halvings == 0) return ReadRepeated(channel, firstColumn, firstRow, size, base, rowBytes);
  const GRect& bounds = channel.GetBounds();
  const std::vector<int32_t> columns =
      PlacesBeforeHalving(firstColumn, size.x, bounds.Width(), halvings);
  const auto [lowest, highest] = std::minmax_element(columns.begin(), columns.end());
  const int32_t left = *lowest;
  const int32_t width = *highest - left + 1;

  const StScratchBuffer line(width);
  for (const int32_t row : PlacesBeforeHalving(firstRow, size.y, bounds.Height(), halvings)) {
    channel.ReadPlane(GRect(left, row, left + width, row + 1) + bounds.TopLeft(), line.Data(),
                      width);
    std::transform(columns.begin(), columns.end(), base,
                   [pixels = line.Data(), left](int32_t column) { return pixels[column - left]; });
    base += rowBytes;
  }
}

// Where a column or row of the document lies in the pattern.
struct Axis {
  double phase;
  double scale;

  double At(int32_t coordinate) const { return (coordinate - phase) / scale; }
  double First(int32_t begin) const { return std::floor(At(begin)); }
  // The source pixels that `begin`..`end` needs.
  double Extent(int32_t begin, int32_t end) const { return std::floor(At(end)) + 2 - First(begin); }
};

// A place between two neighbouring source pixels.
struct Tap {
  int32_t index;   // Of the first, within the source area.
  int32_t weight;  // Of the second, in 256ths.
};

Tap TapAt(const Axis& axis, int32_t coordinate, double first) {
  const double place = axis.At(coordinate);
  const double whole = std::floor(place);
  return {SaturateCast<int32_t>(whole - first), SaturateCast<uint8_t>((place - whole) * 256)};
}

// In 256ths of the unit of the values.
constexpr int32_t Between(int32_t first, int32_t second, int32_t weight) {
  return (second - first) * weight + first * 256;
}

}  // namespace

void RepeatChannel(const TiledChannel& channel, MaskPlane& plane, VPoint phase) {
  const GRect& area = plane.GetBounds();
  ReadRepeated(channel, int64_t{area.left} - phase.h, int64_t{area.top} - phase.v, area.Size(),
               plane.GetBaseForOverwrite(), plane.GetRowBytes());
}

bool CanResampleAtOnce(const GRect& area, DoublePoint phase, double scale) {
  const double sourcePixels = Axis{phase.h, scale}.Extent(area.left, area.right) *
                              Axis{phase.v, scale}.Extent(area.top, area.bottom);
  return sourcePixels <= ScratchBlockSize() &&
         int64_t{area.Width()} + area.Height() <= kMaxResampledExtent;
}

void ResampleRepeatedChannel(const TiledChannel& channel, int32_t halvings, MaskPlane& plane,
                             DoublePoint phase, double scale) {
  const GRect& area = plane.GetBounds();
  const Axis across{phase.h, scale};
  const Axis down{phase.v, scale};
  const double firstColumn = across.First(area.left);
  const double firstRow = down.First(area.top);
  const GPoint size(SaturateCast<int32_t>(across.Extent(area.left, area.right)),
                    SaturateCast<int32_t>(down.Extent(area.top, area.bottom)));

  StScratchMaskPlane scratch(GRect(0, 0, size.x, size.y));
  uint8_t* source = scratch.GetBaseForOverwrite();
  const ptrdiff_t sourceRowBytes = scratch.GetRowBytes();
  ReadHalved(channel, halvings, SaturateCast<int64_t>(firstColumn), SaturateCast<int64_t>(firstRow),
             size, source, sourceRowBytes);

  const int32_t width = area.Width();
  std::array<Tap, kMaxResampledExtent> columns;
  for (int32_t x = 0; x < width; ++x) columns[x] = TapAt(across, area.left + x, firstColumn);

  uint8_t* base = plane.GetBaseForOverwrite();
  for (int32_t y = 0; y < area.Height(); ++y) {
    const Tap row = TapAt(down, area.top + y, firstRow);
    const uint8_t* upper = RowAt(source, row.index, sourceRowBytes);
    const uint8_t* lower = upper + sourceRowBytes;
    uint8_t* out = RowAt(base, y, plane.GetRowBytes());
    for (int32_t x = 0; x < width; ++x) {
      const auto [index, weight] = columns[x];
      const int32_t above = Between(upper[index], upper[index + 1], weight);
      const int32_t below = Between(lower[index], lower[index + 1], weight);
      out[x] = (Between(above, below, row.weight) + 32768) >> 16;
    }
  }
}

}  // namespace gvf::Teluvar
