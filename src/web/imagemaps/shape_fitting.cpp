#include "web/imagemaps/shape_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/math/rounding.h"
#include "web/imagemaps/outline_tracer.h"
#include "web/imagemaps/region_seed_fill.h"
#include "web/imagemaps/windowed_channel.h"

namespace gvf {
namespace {

// Regions smaller than this, by the area of their box, give no rectangle or circle.
constexpr int64_t kSmallestFittedArea = 2;
constexpr double kCollinear = std::numeric_limits<double>::max();
constexpr float kFullQuality = 100.0f;
constexpr float kToleranceStep = 0.1f;
constexpr int32_t kFewestSimplified = 10;
constexpr size_t kFewestToSimplify = 4;
constexpr int32_t kSimplifyPasses = 3;
// Fitting runs the same way each time.
constexpr uint32_t kShuffleSeed = 1;
// Marks of the work mask while the circle and polygon fitting handle a region.
constexpr uint8_t kUnhandled = 1;
constexpr uint8_t kTaken = 2;
// The tracer counts its visits up from this.
constexpr uint8_t kNotVisited = 1;

bool IsSmall(const GRect& r) {
  return r.left >= r.right || r.top >= r.bottom ||
         int64_t{r.bottom - r.top} * (r.right - r.left) < kSmallestFittedArea;
}

// Scans the rectangle row by row and hands `handle` each non-zero pixel of the work mask.
template <class Handle>
void ForEachSetPixel(WindowedChannel& work, const GRect& scan, Handle handle) {
  for (int32_t y = scan.top; y < scan.bottom; ++y) {
    for (int32_t x = scan.left; x < scan.right; ++x) {
      if (work.GetPixel({x, y}) != 0) handle(GPoint(x, y));
    }
  }
}

// Every non-zero pixel of the rectangle becomes 1: not handled yet.
void MarkRegions(TiledChannel& channel, const GRect& scan) {
  const GRect rect = scan.Intersect(channel.GetBounds());
  if (rect.IsEmpty()) return;
  std::vector<uint8_t> row(static_cast<size_t>(rect.Width()));
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const GRect line(rect.left, y, rect.right, y + 1);
    channel.ReadPlane(line, row.data(), rect.Width());
    for (uint8_t& value : row) value = value != 0 ? kUnhandled : 0;
    channel.WritePlane(line, row.data(), rect.Width());
  }
}

// The region that the fill erases, traced on its own. The tracer steps to any of the eight
// neighbours, but a region is 4-connected: one that touches another only at a corner would
// otherwise be traced into the other, and on through every region that touches it so, each time
// one of them is handled. The region is copied into a channel that holds nothing else, where the
// tracer counts its visits; the work mask marks it taken meanwhile, and the same fill then erases
// it there, or gives it back, and clears the copy. A region given back keeps the visits counted
// aside, so that its next trace, from another of its pixels, walks as it would over one mask.
class RegionTracer {
 public:
  RegionTracer(WindowedChannel& work, const GRect& scan)
      : work_(work), scan_(scan), copy_(scan, 0), visits_(scan, 0) {}

  // The outline of the region around the unhandled pixel `start`, at most `limit` points of it.
  std::vector<GPoint> Trace(GPoint start, size_t limit) {
    Fill(start, kUnhandled, kTaken, Copy::kMark);
    std::vector<GPoint> points;
    COutlineTracer tracer(copy_, start);
    GPoint point;
    while (points.size() < limit && tracer.Next(point)) points.push_back(point);
    return points;
  }
  void Erase(GPoint start) { Fill(start, kTaken, 0, Copy::kClear); }
  // Its pixels are met again, each a start of its own.
  void GiveBack(GPoint start) { Fill(start, kTaken, kUnhandled, Copy::kSetAside); }

 private:
  enum class Copy {
    kMark,      // Not visited, unless counted already.
    kSetAside,  // Cleared, with the visits kept aside.
    kClear,
  };

  struct Marks {
    bool IsInside(int32_t x, int32_t y) const { return work.GetPixel({x, y}) == from; }
    void Visit(int32_t x, int32_t y) {
      work.SetPixel({x, y}, to);
      switch (copy) {
        case Copy::kMark: {
          const uint8_t counted = visits.GetPixel({x, y});
          copied.SetPixel({x, y}, counted != 0 ? counted : kNotVisited);
          break;
        }
        case Copy::kSetAside:
          visits.SetPixel({x, y}, copied.GetPixel({x, y}));
          copied.SetPixel({x, y}, 0);
          break;
        case Copy::kClear:
          copied.SetPixel({x, y}, 0);
          break;
      }
    }

    WindowedChannel& work;
    WindowedChannel& copied;
    WindowedChannel& visits;
    uint8_t from, to;
    Copy copy;
  };

  void Fill(GPoint start, uint8_t from, uint8_t to, Copy copy) {
    Marks marks{work_, copy_, visits_, from, to, copy};
    SeedFill(start, scan_, marks);
  }

  WindowedChannel& work_;
  const GRect scan_;
  WindowedChannel copy_;
  // Of the regions given back, as their copies held them.
  WindowedChannel visits_;
};

const GRect& BoundsOf(const GRect& rect) { return rect; }
const GRect& BoundsOf(const GEllipse& ellipse) { return ellipse.GetBox(); }

bool Encloses(const GRect& outer, const GRect& inner) {
  return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top &&
         outer.bottom >= inner.bottom;
}

// The fitted shapes, of which one whose bounds lie within another's is dropped, whichever came
// first, in the order found. The shapes near a new one are found through a grid of cells over the
// scanned area, where each shape is listed under the cell of its top-left corner and, unless it
// is large, under every cell it covers; shapes beyond the area count in its edge cells. Every shape
// appended has bounds of some area, as the fitting skips smaller ones: none of empty bounds is ever
// kept, to be dropped by the next.
template <class Shape>
class ContainmentPruning {
 public:
  explicit ContainmentPruning(const GRect& area) : area_(area) {
    const double pixels = std::max(1.0, static_cast<double>(area.Width()) * area.Height());
    side_ = std::max<int64_t>(kSmallestCell,
                              static_cast<int64_t>(std::ceil(std::sqrt(pixels / kMostCells))));
    columns_ = std::max<int64_t>(1, (int64_t{area.Width()} + side_ - 1) / side_);
    rows_ = std::max<int64_t>(1, (int64_t{area.Height()} + side_ - 1) / side_);
    homes_.resize(static_cast<size_t>(columns_ * rows_));
    covers_.resize(homes_.size());
  }

  void Append(const Shape& shape) {
    const GRect& n = BoundsOf(shape);
    const size_t corner = Cell(Column(n.left), Row(n.top));
    for (const std::vector<int32_t>* list : {&covers_[corner], &large_}) {
      for (const int32_t i : *list) {
        if (alive_[i] && Encloses(BoundsOf(shapes_[i]), n)) return;
      }
    }
    const Span span = SpanOf(n);
    if (span.Cells() <= static_cast<int64_t>(aliveCount_)) {
      for (int64_t row = span.top; row < span.bottom; ++row) {
        for (int64_t column = span.left; column < span.right; ++column) {
          for (const int32_t i : homes_[Cell(column, row)]) {
            if (alive_[i] && Encloses(n, BoundsOf(shapes_[i]))) Drop(i);
          }
        }
      }
    } else {
      for (size_t i = 0; i < shapes_.size(); ++i) {
        if (alive_[i] && Encloses(n, BoundsOf(shapes_[i]))) Drop(static_cast<int32_t>(i));
      }
    }
    Add(shape, span);
  }

  std::vector<Shape> Take() {
    std::vector<Shape> kept;
    kept.reserve(aliveCount_);
    for (size_t i = 0; i < shapes_.size(); ++i) {
      if (alive_[i]) kept.push_back(std::move(shapes_[i]));
    }
    return kept;
  }

 private:
  static constexpr int64_t kSmallestCell = 8;
  static constexpr double kMostCells = 1 << 18;
  // A shape that covers more cells is listed apart, and looked at for every shape that follows.
  static constexpr int64_t kMostCellsCovered = 16;

  // Half-open, in cells.
  struct Span {
    int64_t Cells() const { return (right - left) * (bottom - top); }
    int64_t left, top, right, bottom;
  };

  int64_t Column(int64_t x) const {
    return std::clamp<int64_t>((x - area_.left) / side_, 0, columns_ - 1);
  }
  int64_t Row(int64_t y) const {
    return std::clamp<int64_t>((y - area_.top) / side_, 0, rows_ - 1);
  }
  size_t Cell(int64_t column, int64_t row) const {
    return static_cast<size_t>(row * columns_ + column);
  }
  // Of bounds whose right and bottom are inclusive.
  Span SpanOf(const GRect& b) const {
    return {Column(b.left), Row(b.top), Column(b.right) + 1, Row(b.bottom) + 1};
  }

  void Drop(int32_t i) {
    if (!alive_[i]) return;
    alive_[i] = false;
    --aliveCount_;
  }

  void Add(const Shape& shape, const Span& span) {
    const auto i = static_cast<int32_t>(shapes_.size());
    shapes_.push_back(shape);
    alive_.push_back(true);
    ++aliveCount_;
    homes_[Cell(span.left, span.top)].push_back(i);
    if (span.Cells() > kMostCellsCovered) {
      large_.push_back(i);
      return;
    }
    for (int64_t row = span.top; row < span.bottom; ++row) {
      for (int64_t column = span.left; column < span.right; ++column) {
        covers_[Cell(column, row)].push_back(i);
      }
    }
  }

  const GRect area_;
  int64_t side_ = kSmallestCell;
  int64_t columns_ = 1;
  int64_t rows_ = 1;
  std::vector<Shape> shapes_;
  std::vector<bool> alive_;
  size_t aliveCount_ = 0;
  std::vector<std::vector<int32_t>> homes_;
  std::vector<std::vector<int32_t>> covers_;
  std::vector<int32_t> large_;
};

double Squared(double value) { return value * value; }

// Radius 0 at the point.
FitCircle PointCircle(GPoint p) { return {0, static_cast<double>(p.x), static_cast<double>(p.y)}; }

bool IsOutside(GPoint p, const FitCircle& c) {
  return Squared(c.radius) < Squared(p.x - c.x) + Squared(p.y - c.y);
}

double Distance(GPoint a, GPoint b) {
  return std::sqrt(Squared(double{0} + b.x - a.x) + Squared(double{0} + b.y - a.y));
}

class EnclosingCircle {
 public:
  explicit EnclosingCircle(const std::vector<GPoint>& p) : p_(p) {}

  FitCircle Find() const {
    FitCircle c = CircleOfThree(p_[0], p_[1], p_[2]);
    for (size_t i = 3; i < p_.size(); ++i) {
      if (IsOutside(p_[i], c)) c = EnclosingCircleWithPoint(i);
    }
    return c;
  }

 private:
  FitCircle EnclosingCircleWithPoint(size_t i) const {
    FitCircle c = CircleOfThree(p_[0], p_[1], p_[i]);
    for (size_t j = 2; j < i; ++j) {
      if (IsOutside(p_[j], c)) c = EnclosingCircleWithTwoPoints(j, i);
    }
    return c;
  }

  FitCircle EnclosingCircleWithTwoPoints(size_t j, size_t i) const {
    FitCircle c = CircleOfThree(p_[0], p_[j], p_[i]);
    for (size_t k = 1; k < j; ++k) {
      if (IsOutside(p_[k], c)) c = CircleOfThree(p_[k], p_[j], p_[i]);
    }
    return c;
  }

  const std::vector<GPoint>& p_;
};

}  // namespace

bool FitCircle::IsInCircle(GPoint p) const { return !IsOutside(p, *this); }

FitCircle Circumcircle(GPoint a, GPoint b, GPoint c) {
  const int64_t bx = int64_t{b.x} - a.x;
  const int64_t by = int64_t{b.y} - a.y;
  const int64_t cx = int64_t{c.x} - a.x;
  const int64_t cy = int64_t{c.y} - a.y;
  // The halving truncates, as it always has.
  const auto halfB = static_cast<double>((bx * bx + by * by) / 2);
  const auto halfC = static_cast<double>((cx * cx + cy * cy) / 2);
  const auto d = static_cast<double>(cy * bx - cx * by);
  if (d == 0) return {kCollinear, kCollinear, kCollinear};
  const double ux = (halfB * static_cast<double>(cy) - halfC * static_cast<double>(by)) / d;
  const double uy = (halfC * static_cast<double>(bx) - halfB * static_cast<double>(cx)) / d;
  return {std::sqrt(ux * ux + uy * uy), a.x + ux, a.y + uy};
}

FitCircle DiameterCircle(GPoint a, GPoint b) {
  return {Distance(a, b) * 0.5, static_cast<double>(int64_t{a.x} + b.x) * 0.5,
          static_cast<double>(int64_t{a.y} + b.y) * 0.5};
}

FitCircle CircleOfThree(GPoint a, GPoint b, GPoint c) {
  FitCircle circle = Circumcircle(a, b, c);
  if (circle.radius == kCollinear) {
    // Rounding can put the middle point just outside every diameter circle; the farthest pair's
    // holds it.
    const double ab = Distance(a, b);
    const double ac = Distance(a, c);
    const double bc = Distance(b, c);
    if (ab >= ac && ab >= bc) return DiameterCircle(a, b);
    return ac >= bc ? DiameterCircle(a, c) : DiameterCircle(b, c);
  }
  const auto consider = [&](GPoint p, GPoint q, GPoint other) {
    const FitCircle d = DiameterCircle(p, q);
    if (d.IsInCircle(other) && d.radius < circle.radius) circle = d;
  };
  consider(a, b, c);
  consider(a, c, b);
  consider(b, c, a);
  return circle;
}

GRect MinimumEnclosingCircle(std::vector<GPoint> points, std::minstd_rand& random) {
  FitCircle circle;
  if (points.size() >= 3) {
    std::ranges::shuffle(points, random);
    circle = EnclosingCircle(points).Find();
  } else if (points.size() == 2) {
    circle = DiameterCircle(points[0], points[1]);
  } else {
    circle = PointCircle(points.at(0));
  }
  const int32_t left = RoundToInt32(circle.x - circle.radius);
  const int32_t top = RoundToInt32(circle.y - circle.radius);
  const int32_t size = RoundToInt32(2 * circle.radius);
  return {left, top, left + size, top + size};
}

double ChordDistance(GPoint p, GPoint a, GPoint c) {
  if (a.y == c.y) return std::abs(double{0} + p.y - a.y);
  if (a.x == c.x) return std::abs(double{0} + p.x - a.x);
  const double dx = double{0} + c.x - a.x;
  const double dy = double{0} + c.y - a.y;
  const double s =
      ((double{0} + p.y - a.y) * dy + (double{0} + p.x - a.x) * dx) / (dx * dx + dy * dy);
  const GPoint foot(RoundToInt32(a.x + dx * s), RoundToInt32(a.y + dy * s));
  return Distance(p, foot);
}

void SimplifyPolygon(GPolygon& polygon, double tolerance) {
  const std::vector<GPoint>& p = polygon.GetVertices();
  const auto n = static_cast<int64_t>(p.size());
  if (n <= kFewestSimplified) return;
  const auto at = [&](int64_t index) { return p[static_cast<size_t>(index % n)]; };
  GPolygon kept;
  int64_t first = -1;
  int64_t i = 0, j = 1, k = 2;
  for (;;) {
    if (ChordDistance(at(j), at(i), at(k)) <= tolerance) {
      j = i + (k - i + 1) / 2;
    } else {
      kept.Append(at(k - 1));
      i = k - 1;
      j = k;
      if (first < 0) first = (k - 1) % n;
    }
    ++k;
    if (kept.GetCount() >= 3 && k > n && k % n >= first) {
      polygon = kept;
      return;
    }
    if (k / n >= kSimplifyPasses && kept.GetCount() < 3) return;
  }
}

std::vector<GRect> FitRectangles(const TiledChannel& mask, const GRect& scan) {
  ContainmentPruning<GRect> shapes(scan);
  WindowedChannel work(mask);
  ForEachSetPixel(work, scan, [&](GPoint seed) {
    ImageMapSeedFillData data(work);
    SeedFillRegion(seed, scan, data);
    const GRect bounds = data.GetBounds();
    if (!IsSmall(bounds)) shapes.Append(bounds);
  });
  return shapes.Take();
}

std::vector<GEllipse> FitCircles(const TiledChannel& mask, const GRect& scan) {
  ContainmentPruning<GEllipse> shapes(scan);
  TiledChannel marked = mask;
  MarkRegions(marked, scan);
  WindowedChannel work(marked);
  RegionTracer regions(work, scan);
  std::minstd_rand random(kShuffleSeed);
  ForEachSetPixel(work, scan, [&](GPoint start) {
    const std::vector<GPoint> outline = regions.Trace(start, std::numeric_limits<size_t>::max());
    const GRect box = MinimumEnclosingCircle(outline, random);
    // A region too small for a circle stays in the mask; its other pixels are traced in turn.
    if (IsSmall(box)) {
      regions.GiveBack(start);
      return;
    }
    shapes.Append(GEllipse(box));
    regions.Erase(start);
  });
  return shapes.Take();
}

std::vector<GPolygon> FitPolygons(const TiledChannel& mask, const GRect& scan, float quality) {
  std::vector<GPolygon> shapes;
  TiledChannel marked = mask;
  MarkRegions(marked, scan);
  WindowedChannel work(marked);
  RegionTracer regions(work, scan);
  const double tolerance =
      static_cast<double>(kFullQuality - quality) * static_cast<double>(kToleranceStep);
  ForEachSetPixel(work, scan, [&](GPoint start) {
    GPolygon polygon(regions.Trace(start, kMaxFittedPolygonPoints));
    if (polygon.GetCount() >= 2) {
      if (quality < kFullQuality && static_cast<size_t>(polygon.GetCount()) >= kFewestToSimplify) {
        SimplifyPolygon(polygon, tolerance);
      }
      shapes.push_back(std::move(polygon));
    }
    regions.Erase(start);
  });
  return shapes;
}

}  // namespace gvf
