// Filling a tile with the nearest pixels of a source of another size.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {
namespace {

// For each of the tile's columns or rows, the source's coordinate.
using SampleTable = std::vector<int32_t>;

template <class PositionOf>
SampleTable MakeSampleTable(int32_t count, PositionOf positionOf) {
  // The far edge of the last sample must be a coordinate too.
  constexpr int32_t kLast = std::numeric_limits<int32_t>::max() - 1;
  SampleTable table(count);
  for (int32_t i = 0; i < count; ++i) {
    table[i] = std::min(SaturateCast<int32_t>(positionOf(i)), kLast);
  }
  return table;
}

// Positions run from the centre of the first source pixel to the centre of the last: 3 samples
// over 5 pixels from 10 give 10.5, 12.5 and 14.5. A single sample has no step, which avoids
// dividing by zero.
SampleTable StretchedSamples(int32_t count, int32_t sourceStart, int32_t sourceCount) {
  const double step = count > 1 ? (sourceCount - 1.0) / (count - 1) : 0.0;
  return MakeSampleTable(count, [&](int32_t i) { return i * step + sourceStart + 0.5; });
}

// Floor keeps the runs even across zero: at scale 2, coordinates -4 to -1 give -2, -2, -1, -1,
// where truncation would pull -1 / 2 up to 0.
SampleTable ScaledSamples(int32_t count, int32_t start, double scale) {
  return MakeSampleTable(count, [&](int32_t i) { return std::floor((start + i) / scale); });
}

void FillFromSamples(ImageTile& tile, const SampleTable& columns, const SampleTable& rows,
                     ImageTileSource& source, LProgressScope& progress) {
  // Both tables must hold at least one entry, which the callers ensure by returning early on empty
  // bounds. The extremes are searched for because a negative scale makes the table descend.
  const int32_t left = *std::min_element(columns.begin(), columns.end());
  const int32_t right = *std::max_element(columns.begin(), columns.end()) + 1;
  // The width is taken in 64 bits, since two far-apart coordinates can differ by more than an
  // int32_t holds.
  if (int64_t{right} - left > std::numeric_limits<int32_t>::max()) ThrowBadAlloc();
  StScratchImageTile sourceRow({left, 0, right, 1}, tile.GetColorSpace(), tile.HasTransparency());

  const float rowShare = 1.0f / static_cast<float>(rows.size());
  float done = 0;
  for (size_t y = 0; y < rows.size(); ++y, done += rowShare) {
    progress.SetProgress(done);
    // When enlarging, neighbouring rows often sample the same source row. Such a row is copied
    // from the finished one above it in the tile, which saves a call to the source.
    const bool repeatsRowAbove = y > 0 && rows[y] == rows[y - 1];
    if (!repeatsRowAbove) {
      sourceRow.SetBounds({left, rows[y], right, rows[y] + 1});
      source.GetTile(sourceRow);
    }
    // The transparency plane goes through the same loop as the colours, and a tile without one is
    // skipped by the null test.
    for (int i = kTransparencyIndex; i < tile.GetPlaneCount(); ++i) {
      const uint8_t* samples = sourceRow.GetPlane(i);
      if (!samples) continue;
      uint8_t* row = RowAt(tile.GetPlane(i), y, tile.GetRowBytes());
      if (repeatsRowAbove) {
        std::copy_n(row - tile.GetRowBytes(), columns.size(), row);
      } else {
        for (const int64_t column : columns) *row++ = samples[column - left];
      }
    }
  }
  // The summed float shares may miss 1, so completion is reported outright.
  progress.SetProgress(1.0);
}

}  // namespace

void ImageTile::ResampleFrom(const GRect& sourceRect, ImageTileSource& source,
                             LProgressScope& progress) {
  if (bounds_.IsEmpty()) return;
  if (sourceRect.IsEmpty() || source.GetBounds().IsEmpty()) return FillTransparent();

  if (sourceRect.Size() == bounds_.Size()) {
    // With equal sizes no sampling is needed. The copy refers to the same planes under the
    // source's coordinates, so the source writes straight into this tile.
    ImageTile moved(*this);
    moved.bounds_ = sourceRect;
    return source.GetTile(moved);
  }
  FillFromSamples(*this, StretchedSamples(Columns(), sourceRect.left, sourceRect.Width()),
                  StretchedSamples(Rows(), sourceRect.top, sourceRect.Height()), source, progress);
}

// The scales map source coordinates to tile coordinates, hence the division in ScaledSamples.
// Unlike ResampleFrom, an empty source leaves the tile as it was.
void ImageTile::ScaleFrom(double xScale, double yScale, ImageTileSource& source,
                          LProgressScope& progress) {
  if (bounds_.IsEmpty() || source.GetBounds().IsEmpty()) return;
  if (xScale == 1.0 && yScale == 1.0) return source.GetTile(*this);
  FillFromSamples(*this, ScaledSamples(Columns(), bounds_.left, xScale),
                  ScaledSamples(Rows(), bounds_.top, yScale), source, progress);
}

}  // namespace gvf::Teluvar
