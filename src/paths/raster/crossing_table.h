// The scan converter's memory: for each subsample row of a strip, the spans that are covered so
// far, and the places where the outline being added crosses the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/geometry/bezier.h"
#include "foundation/geometry/rect_mapping.h"
#include "paths/model/path_operation.h"

namespace gvf {

struct CrossingTable {
  // A view of one row's words: two counts, then the boundaries, and from the far end backward the
  // pending crossings.
  class Row {
   public:
    static constexpr int32_t kCountWords = 2;

    Row(int32_t* words, ptrdiff_t stride) : words_(words), stride_(stride) {}

    // Rising columns, counted from the table's left; each pair bounds a covered span.
    std::span<int32_t> Boundaries() const {
      return {words_ + kCountWords, static_cast<size_t>(words_[0])};
    }

    // Each is twice its column, plus 1 for an edge that runs downward.
    std::span<int32_t> Pending() const { return {words_ + stride_ - words_[1], words_ + stride_}; }

    // False when the row is full.
    bool AddCrossing(int32_t column, bool downward) const {
      if (kCountWords + words_[0] + words_[1] >= stride_) return false;
      words_[stride_ - ++words_[1]] = static_cast<int32_t>(2u * column + downward);
      return true;
    }

    // Drops the pending crossings too.
    void SetBoundaries(std::span<const int32_t> boundaries) const;

   private:
    int32_t* words_;
    ptrdiff_t stride_;
  };

  // `storage` holds the CrossingTableSize of whatever the table is initialised for.
  explicit CrossingTable(int32_t* storage) : words(storage) {}

  // Behind the last row there is room for one more, in which spans are merged.
  Row RowAt(int32_t v) const { return {words + (v - bounds.top) * stride, stride}; }

  // The edges that pass wholly beside the table, as counts that rise and fall from row to row: for
  // each side and direction, (subsample rows + 1) words, or none. With them, all that such edges
  // give a row is their sum, which is what its crossings at that side's column come to.
  static int64_t SidePassWords(int32_t subsampleRows) { return 4 * (int64_t{subsampleRows} + 1); }
  std::span<int32_t> SidePasses(bool left, bool downward) const {
    const size_t length = sidePasses.size() / 4;
    return sidePasses.subspan((2 * !left + downward) * length, length);
  }

  int32_t* words;
  VRect bounds;                   // In subsamples.
  std::span<int32_t> sidePasses;  // Zeros, or empty to add each crossing.
  ptrdiff_t stride = 0;
  RectMapping mapping;      // From 1/32 of the shape's pixels to 1/32 of a subsample.
  VPoint subsamples;        // To a pixel.
  bool overflowed = false;  // A crossing was lost, so the spans are not to be trusted.
};

// In bytes, for a strip of `rows` pixels.
int64_t CrossingTableSize(int32_t rows, int32_t maxCrossings, int32_t subsampleRows);

// Empties the table and lays it over a strip of pixels, for outlines that are mapped from the one
// rectangle to the other.
void InitCrossingTable(CrossingTable& table, const VRect& strip, int32_t maxCrossings,
                       const VRect& sourceRect, const VRect& destinationRect, VPoint subsamples);

// Covers every row from end to end.
void FillCrossingTable(CrossingTable& table);

// These add a crossing wherever an edge passes the middle of a row; what lies beside the table
// counts as lying on its side. They need a work buffer for the table's size. The first takes points
// in 1/32 of a subsample, the others the shape's own. Two points make one line, not a polygon.
void AddPolylineCrossings(CrossingTable& table, std::span<const VPoint> points);
void AddPolygonCrossings(CrossingTable& table, std::span<const DoublePoint> points);
void AddCurveCrossings(CrossingTable& table, const CubicSegment& segment);

// Fills the pending outline by its rule and joins its area to the spans. An unknown operation
// leaves the spans as they are.
void ResolveCrossings(CrossingTable& table, PathOperation operation, bool nonZeroWinding);

// The spans need no more work once the last outline is resolved.
inline void FinishCrossings(CrossingTable& /*table*/) {}

// Adds to each pixel of a strip the number of its subsamples that are covered.
void AccumulateCoverage(const CrossingTable& table, uint8_t* pixels, const VRect& strip,
                        ptrdiff_t rowBytes);

}  // namespace gvf
