// Which pixels of a row an image map's pieces hold, found from the pieces' edges rather than by
// asking Contains of every pixel: the answer is Contains's, pixel for pixel, edge rules included,
// and a row costs its pixels and the edges and pieces that reach it.

#pragma once

#include <cstdint>
#include <vector>

#include "web/imagemaps/image_map_shapes.h"

namespace gvf {

class ImageMapRowScan {
 public:
  // The scan keeps copies of the pieces; later changes to `shapes` do not reach it.
  explicit ImageMapRowScan(const CImageMapShapes& shapes);

  // Sets row[x - left] to 1 for each pixel x of [left, right) on row y that a piece holds, and to
  // 0 for the others. Rows are cheapest taken from the top down; the few just above the lowest
  // one taken (kRowsKept) cost no more, and one further up starts the scan again from the top.
  void ScanRow(int32_t y, int32_t left, int32_t right, uint8_t* row);

  // Pieces and edges looked at so far, once for each row they reach and once as the scan takes
  // them up: the work that the scan has done.
  uint64_t CountSteps() const { return steps_; }

  static constexpr int64_t kRowsKept = 2;
  // Beyond one crossing in this many of a polygon's columns, they are counted off rather than
  // sorted.
  static constexpr size_t kSortedCrossingsPerColumn = 16;

 private:
  // A rectangle or ellipse, or one edge of a polygon, and the rows [top, bottom) that it reaches.
  struct Reach {
    int64_t top;
    int64_t bottom;
    int32_t index;  // Into pieces_ or edges_.
  };
  struct Edge {
    GPoint from;
    GPoint to;
    int32_t piece;
  };

  void TakeRowsTo(int64_t y);
  void AddSpan(int64_t start, int64_t end, int32_t left, int32_t right);
  void AddEllipseSpan(const GEllipse& ellipse, int32_t y, int32_t left, int32_t right);
  void AddPolygonSpans(const GRect& bounds, std::vector<int64_t>& crossings, int32_t left,
                       int32_t right);

  EImageMapShape kind_;
  std::vector<GRect> boxes_;  // Each piece's rectangle, ellipse box or polygon bounds.
  std::vector<GEllipse> ellipses_;
  std::vector<Edge> edges_;
  std::vector<Reach> reaches_;  // By top.

  std::vector<Reach> active_;  // Those taken up that end below lowest_ - kRowsKept.
  size_t next_ = 0;
  int64_t lowest_ = 0;
  bool started_ = false;

  std::vector<int32_t>
      changes_;  // Per pixel of the row: spans that start there less those that end.
  std::vector<std::vector<int64_t>> crossings_;  // Each polygon's, on the row.
  std::vector<int32_t> crossed_;                 // The polygons that have some.
  std::vector<uint8_t> flips_;
  uint64_t steps_ = 0;
};

}  // namespace gvf
