#include "web/imagemaps/image_map_rows.h"

#include <algorithm>

namespace gvf {
ImageMapRowScan::ImageMapRowScan(const CImageMapShapes& shapes) : kind_(shapes.GetKind()) {
  // Right and bottom edges belong to a rectangle or ellipse box.
  const auto addBox = [&](const GRect& box) {
    reaches_.push_back({box.top, int64_t{box.bottom} + 1, static_cast<int32_t>(boxes_.size())});
    boxes_.push_back(box);
  };
  switch (kind_) {
    case EImageMapShape::kRectangle:
      for (const GRect& rect : dynamic_cast<const CImageMapRectShapes&>(shapes).GetPieces()) {
        addBox(rect);
      }
      break;
    case EImageMapShape::kCircle:
      for (const GEllipse& ellipse :
           dynamic_cast<const CImageMapCircleShapes&>(shapes).GetPieces()) {
        addBox(ellipse.GetBox());
        ellipses_.push_back(ellipse);
      }
      break;
    case EImageMapShape::kPolygon:
      for (const GPolygon& polygon : dynamic_cast<const CImageMapPolyShapes&>(shapes).GetPieces()) {
        const auto piece = static_cast<int32_t>(boxes_.size());
        boxes_.push_back(polygon.GetBounds());
        const std::vector<GPoint>& v = polygon.GetVertices();
        for (size_t i = 0; i < v.size(); ++i) {
          const GPoint from = v[i];
          const GPoint to = v[(i + 1) % v.size()];
          // A horizontal edge crosses no row.
          if (from.y == to.y) continue;
          reaches_.push_back({std::min(from.y, to.y), std::max(from.y, to.y),
                              static_cast<int32_t>(edges_.size())});
          edges_.push_back({from, to, piece});
        }
      }
      crossings_.resize(boxes_.size());
      break;
  }
  std::erase_if(reaches_, [](const Reach& reach) { return reach.bottom <= reach.top; });
  std::ranges::stable_sort(reaches_, {}, &Reach::top);
}

void ImageMapRowScan::ScanRow(int32_t y, int32_t left, int32_t right, uint8_t* row) {
  if (right <= left) return;
  TakeRowsTo(y);
  changes_.assign(static_cast<size_t>(int64_t{right} - left) + 1, 0);
  for (const Reach& reach : active_) {
    ++steps_;
    if (y < reach.top || y >= reach.bottom) continue;
    switch (kind_) {
      case EImageMapShape::kRectangle: {
        const GRect& box = boxes_[reach.index];
        AddSpan(box.left, int64_t{box.right} + 1, left, right);
        break;
      }
      case EImageMapShape::kCircle:
        AddEllipseSpan(ellipses_[reach.index], y, left, right);
        break;
      case EImageMapShape::kPolygon: {
        const Edge& edge = edges_[reach.index];
        std::vector<int64_t>& crossings = crossings_[edge.piece];
        if (crossings.empty()) crossed_.push_back(edge.piece);
        crossings.push_back(PolygonEdgeCrossing(edge.from, edge.to, y));
        break;
      }
    }
  }
  for (const int32_t piece : crossed_) {
    AddPolygonSpans(boxes_[piece], crossings_[piece], left, right);
    crossings_[piece].clear();
  }
  crossed_.clear();
  int32_t depth = 0;
  for (size_t x = 0; x + 1 < changes_.size(); ++x) {
    depth += changes_[x];
    row[x] = depth > 0 ? 1 : 0;
  }
}

void ImageMapRowScan::TakeRowsTo(int64_t y) {
  if (started_ && y >= lowest_ - kRowsKept && y <= lowest_) return;
  if (!started_ || y < lowest_) {
    active_.clear();
    next_ = 0;
  }
  started_ = true;
  lowest_ = y;
  const int64_t kept = y - kRowsKept;
  std::erase_if(active_, [&](const Reach& reach) { return reach.bottom <= kept; });
  for (; next_ < reaches_.size() && reaches_[next_].top <= y; ++next_) {
    ++steps_;
    if (reaches_[next_].bottom > kept) active_.push_back(reaches_[next_]);
  }
}

void ImageMapRowScan::AddSpan(int64_t start, int64_t end, int32_t left, int32_t right) {
  start = std::max<int64_t>(start, left);
  end = std::min<int64_t>(end, right);
  if (start >= end) return;
  ++changes_[static_cast<size_t>(start - left)];
  --changes_[static_cast<size_t>(end - left)];
}

// The pixels of a row that an ellipse holds lie around its centre column: how far a pixel lies
// from the centre, squared and scaled as Contains does, only grows with its distance.
void ImageMapRowScan::AddEllipseSpan(const GEllipse& ellipse, int32_t y, int32_t left,
                                     int32_t right) {
  const GRect& box = ellipse.GetBox();
  if (box.left > box.right) return;
  const auto centre = static_cast<int32_t>((int64_t{box.left} + box.right) >> 1);
  if (!ellipse.Contains(GPoint{centre, y})) return;
  // The last column held, right of the centre.
  int32_t held = centre;
  int32_t beyond = box.right;
  if (ellipse.Contains(GPoint{beyond, y})) {
    held = beyond;
  } else {
    while (beyond - held > 1) {
      const auto middle = static_cast<int32_t>((int64_t{held} + beyond) >> 1);
      (ellipse.Contains(GPoint{middle, y}) ? held : beyond) = middle;
    }
  }
  AddSpan(int64_t{box.left} + box.right - held, int64_t{held} + 1, left, right);
}

// A polygon holds the pixels that an odd number of its crossings of the row lie right of: from
// its first crossing to its second, its third to its fourth and so on (a closed outline crosses a
// row an even number of times), the crossing pixel on the left included, the one on the right not.
// Many crossings over few columns are counted off column by column rather than sorted.
void ImageMapRowScan::AddPolygonSpans(const GRect& bounds, std::vector<int64_t>& crossings,
                                      int32_t left, int32_t right) {
  const int64_t start = std::max<int64_t>(left, bounds.left);
  const int64_t end = std::min(int64_t{right}, int64_t{bounds.right} + 1);
  if (start >= end) return;
  const auto columns = static_cast<size_t>(end - start);
  if (crossings.size() * kSortedCrossingsPerColumn <= columns) {
    std::ranges::sort(crossings);
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      AddSpan(std::max(crossings[i], start), std::min(crossings[i + 1], end), left, right);
    }
    return;
  }
  // Whether the count of crossings right of the column is odd, and where that changes.
  bool odd = false;
  flips_.assign(columns, 0);
  for (const int64_t crossing : crossings) {
    if (crossing <= start) continue;
    odd = !odd;
    if (crossing < end) flips_[static_cast<size_t>(crossing - start)] ^= 1;
  }
  int64_t run = 0;
  for (size_t x = 0; x < columns; ++x) {
    if (flips_[x] == 0) continue;
    if (odd) AddSpan(start + run, start + static_cast<int64_t>(x), left, right);
    odd = !odd;
    run = static_cast<int64_t>(x);
  }
  if (odd) AddSpan(start + run, end, left, right);
}

}  // namespace gvf
