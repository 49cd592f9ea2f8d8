/*
 * Turns polygons and ellipses into coverage bytes and writes them to a tiled channel row by row. A
 * polygon is scaled up to its sample grid and swept downward: each scanline takes in the vertices
 * it has passed, sorts the active edges by x and adds the spans between them to per-pixel counts,
 * and after sy scanlines a ramp turns the counts into one output row. An ellipse is rendered in
 * bands of rows, from which each row's covered run goes to the channel.
 */
#include "web/imagemaps/shape_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "pixels/kernels/ellipse_coverage.h"
#include "pixels/routines/tables/table_builders.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "web/imagemaps/image_map_shapes.h"

namespace gvf {
namespace {

constexpr uint8_t kSmoothThreshold = 128;
constexpr int32_t kEllipseBandPixels = 1 << 16;

struct ScaledVertex {
  double x;
  double y;
};

class PolygonScan {
 public:
  PolygonScan(const GPolygon& polygon, const GRect& rect, TiledChannel& channel, bool evenOdd,
              int32_t sx, int32_t sy)
      : rect_(rect), channel_(channel), evenOdd_(evenOdd), sx_(sx), sy_(sy) {
    for (const GPoint& v : polygon.GetVertices()) {
      vertices_.push_back(
          {static_cast<double>(int64_t{v.x} * sx), static_cast<double>(int64_t{v.y} * sy)});
    }
    // The ramp is indexed by a pixel's sample count: with 4 by 4 samples, a count of 16 gives 255.
    // The index stops at 255, the table's last entry.
    RampTable8(ramp_, 0, static_cast<int16_t>(std::min(sx * sy, 255)), 0, 255);
  }

  void Run() {
    const auto n = static_cast<int32_t>(vertices_.size());
    if (n < 2 || rect_.IsEmpty()) return;
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](int32_t i) { return vertices_[i].y; });
    const double smallestY = vertices_[order.front()].y;
    const double largestY = vertices_[order.back()].y;
    // A scanline counts when its centre lies within the polygon's height: a smallest y of 2 gives
    // ceil(1.5) = 2, and a largest y of 5 gives floor(4.5) = 4.
    const int64_t first = std::max<int64_t>(std::ceil(smallestY - 0.5), int64_t{rect_.top} * sy_);
    const int64_t last =
        std::min<int64_t>(std::floor(largestY - 0.5), int64_t{rect_.bottom} * sy_ - 1);
    if (first > last) return;
    // Vertices are whole pixels times sy, so the sweep starts on a multiple of sy and each group
    // of sy scanlines fills one row. With sy = 4 and a top vertex at pixel row 3, first is 12, and
    // row 3 is written after scanline 15.
    int64_t row = std::max<int64_t>(
        std::ceil(static_cast<double>(static_cast<int64_t>(smallestY) / sy_) - 0.5), rect_.top);
    counts_.assign(static_cast<size_t>(rect_.Width()) + 3, 0);
    size_t next = 0;
    for (int64_t s = first; s <= last; ++s) {
      const double centre = static_cast<double>(s) + 0.5;
      // If the rectangle starts below the polygon's top, the first scanline takes all the vertices
      // above it together.
      for (; next < order.size() && vertices_[order[next]].y <= centre; ++next) {
        TakeVertex(order[next], s);
      }
      std::ranges::sort(active_, {}, &ActiveEdge::x);
      CountSpans();
      // This must follow the counting: x then stands at the next scanline's centre, where
      // AddActiveEdge also places new edges.
      for (ActiveEdge& edge : active_) edge.x += edge.slope;
      if ((s - first + 1) % sy_ == 0) WriteRow(row++);
    }
  }

 private:
  // Edge k runs from vertex k to the one after it, so v touches the edges `previous` and v. The
  // far end decides for each: below this centre, the edge starts; at or above the last centre, it
  // is finished; between the two, it crosses no centre and is never added.
  void TakeVertex(int32_t v, int64_t s) {
    const auto n = static_cast<int32_t>(vertices_.size());
    const double above = static_cast<double>(s) - 0.5;
    const double centre = static_cast<double>(s) + 0.5;
    const int32_t previous = v == 0 ? n - 1 : v - 1;
    const int32_t following = v + 1 == n ? 0 : v + 1;
    if (vertices_[previous].y > above) {
      if (vertices_[previous].y > centre) AddActiveEdge(previous, s);
    } else {
      RemoveActiveEdge(previous);
    }
    if (vertices_[following].y > above) {
      if (vertices_[following].y > centre) AddActiveEdge(v, s);
    } else {
      RemoveActiveEdge(v);
    }
  }

  void AddActiveEdge(int32_t k, int64_t s) {
    const auto n = static_cast<int32_t>(vertices_.size());
    const ScaledVertex& from = vertices_[k];
    const ScaledVertex& to = vertices_[k + 1 == n ? 0 : k + 1];
    const bool downward = from.y <= to.y;
    const ScaledVertex& a = downward ? from : to;
    const ScaledVertex& b = downward ? to : from;
    ActiveEdge edge;
    edge.edgeIndex = k;
    edge.direction = downward ? 1 : -1;
    // The divisor cannot be zero, as TakeVertex adds an edge only when its ends lie on different
    // sides of the centre. From (0, 0) to (4, 8) the slope is 0.5, and x is 0.25 at s = 0.
    edge.slope = (b.x - a.x) / (b.y - a.y);
    edge.x = (static_cast<double>(s) + 0.5 - a.y) * edge.slope + a.x;
    active_.push_back(edge);
  }

  void RemoveActiveEdge(int32_t k) {
    std::erase_if(active_, [&](const ActiveEdge& e) { return e.edgeIndex == k; });
  }

  // Needs the edges sorted by x. Directions +1, +1, -1, -1 make one span by winding, from the
  // first edge to the fourth, but two spans with a gap under even-odd.
  void CountSpans() {
    if (evenOdd_) {
      for (size_t i = 0; i + 1 < active_.size(); i += 2) {
        Count(std::ceil(active_[i].x - 0.5), std::floor(active_[i + 1].x - 0.5));
      }
      return;
    }
    int32_t winding = 0;
    double start = 0;
    for (const ActiveEdge& edge : active_) {
      if (winding == 0) {
        start = std::ceil(edge.x - 0.5);
        winding = edge.direction;
        continue;
      }
      const double end = std::floor(edge.x - 0.5);
      winding += edge.direction;
      if (winding == 0) Count(start, end);
    }
  }

  // Each sample of the span adds 1 to its output pixel.
  void Count(double start, double end) {
    const int64_t low = std::max<int64_t>(static_cast<int64_t>(start), int64_t{rect_.left} * sx_);
    const int64_t high =
        std::min<int64_t>(static_cast<int64_t>(end), int64_t{rect_.right} * sx_ - 1);
    const int64_t origin = int64_t{rect_.left} * sx_;
    // With left = 10 and sx = 4 the origin is 40, so samples 43 to 45 add 1 to pixel 10 and 2 to
    // pixel 11.
    for (int64_t sample = low; sample <= high; ++sample) ++counts_[(sample - origin) / sx_];
  }

  void WriteRow(int64_t row) {
    std::vector<uint8_t> bytes(static_cast<size_t>(rect_.Width()));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = ramp_[std::min(counts_[i], 255)];
    const auto y = static_cast<int32_t>(row);
    channel_.WritePlane(GRect(rect_.left, y, rect_.right, y + 1), bytes.data(),
                        static_cast<ptrdiff_t>(bytes.size()));
    std::ranges::fill(counts_, 0);
  }

  const GRect& rect_;
  TiledChannel& channel_;
  bool evenOdd_;
  int32_t sx_;
  int32_t sy_;
  std::vector<ScaledVertex> vertices_;
  std::vector<ActiveEdge> active_;
  std::vector<int32_t> counts_;
  uint8_t ramp_[256] = {};
};

}  // namespace

void ScanConvertPolygon(const GPolygon& polygon, const GRect& rect, TiledChannel& channel,
                        bool subsample, bool evenOdd, int32_t sx, int32_t sy) {
  if (!subsample || sx < 1 || sy < 1) sx = sy = 1;
  PolygonScan(polygon, rect, channel, evenOdd, sx, sy).Run();
}

void RasterizeEllipse(const GRect& rect, TiledChannel& channel, bool smooth) {
  const int32_t width = rect.Width();
  const int32_t height = rect.Height();
  if (width <= 0 || height <= 0) return;
  // Bands of rows share the column divisions.
  const int32_t bandRows = std::clamp(kEllipseBandPixels / width, 1, height);
  std::vector<uint8_t> band(static_cast<size_t>(width) * bandRows);
  for (int32_t top = 0; top < height; top += bandRows) {
    const int32_t rows = std::min(bandRows, height - top);
    RenderEllipseCoverage8(band.data(), rows, width, width, height, width, top, 0);
    for (int32_t j = 0; j < rows; ++j) {
      uint8_t* row = band.data() + static_cast<ptrdiff_t>(j) * width;
      if (!smooth) {
        // A coverage of 128 becomes 0 and 129 becomes 255. WriteRowRun then leaves out the new
        // zeros at the row's ends.
        for (int32_t i = 0; i < width; ++i) row[i] = row[i] > kSmoothThreshold ? 255 : 0;
      }
      WriteRowRun(rect.top + top + j, rect.left, rect.right, row, channel);
    }
  }
}

// The row 0, 0, 5, 9, 0, 7 writes only the 5 and the 9, at left + 2 and left + 3. A row of zeros
// writes nothing.
void WriteRowRun(int32_t y, int32_t left, int32_t right, const uint8_t* row,
                 TiledChannel& channel) {
  const int32_t count = right - left;
  int32_t start = 0;
  while (start < count && row[start] == 0) ++start;
  if (start == count) return;
  int32_t end = start;
  while (end < count && row[end] != 0) ++end;
  channel.WritePlane(GRect(left + start, y, left + end, y + 1), row + start, end - start);
}

void WriteRowSpan(int32_t y, int32_t left, int32_t right, const uint8_t* row,
                  TiledChannel& channel) {
  if (right < left) return;
  // `left` must not lie before the channel's left edge, or the offset turns negative. A channel
  // starting at 5 and a span from 8 to 10 give offset 3 and three pixels.
  const int32_t offset = left - channel.GetBounds().left;
  channel.WritePlane(GRect(left, y, right + 1, y + 1), row + offset, right + 1 - left);
}

}  // namespace gvf
