#include "web/imagemaps/shape_fitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"
#include "web/imagemaps/outline_tracer.h"
#include "web/imagemaps/region_seed_fill.h"
#include "web/imagemaps/shape_rasterizer.h"
#include "web/imagemaps/windowed_channel.h"

namespace gvf {
namespace {

using ShapeFitting = PixelStorageTest;
using RegionSeedFill = PixelStorageTest;
using WindowedChannelTest = PixelStorageTest;
using ShapeRasterizer = PixelStorageTest;

TiledChannel BlockMask(const GRect& canvas, std::initializer_list<GRect> blocks) {
  TiledChannel mask(canvas, 0);
  for (const GRect& block : blocks) mask.FillRect(block, 255);
  return mask;
}

std::vector<GPoint> Trace(const TiledChannel& mask, GPoint start) {
  TiledChannel marked = mask;
  WindowedChannel work(marked);
  COutlineTracer tracer(work, start);
  std::vector<GPoint> points;
  GPoint point;
  while (tracer.Next(point)) points.push_back(point);
  return points;
}

TEST_F(ShapeFitting, TenByTenBlock) {
  const TiledChannel mask = BlockMask({0, 0, 10, 10}, {{0, 0, 10, 10}});
  const GRect scan(0, 0, 10, 10);
  EXPECT_EQ(FitRectangles(mask, scan), (std::vector<GRect>{{0, 0, 9, 9}}));
  const std::vector<GEllipse> circles = FitCircles(mask, scan);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].GetBox(), GRect(-2, -2, 11, 11));
  EXPECT_EQ(Trace(mask, {0, 0}).size(), 36u);
  const std::vector<GPolygon> polygons = FitPolygons(mask, scan, 80.0f);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].GetVertices(), (std::vector<GPoint>{{9, 2}, {7, 9}, {0, 7}, {2, 0}}));
  EXPECT_EQ(FitPolygons(mask, scan, 100.0f)[0].GetCount(), 36);
  // The mask given is left as it was.
  EXPECT_TRUE(mask.IsAllOpaqueIn(scan));
}

TEST_F(ShapeFitting, SmallRegionsAndContainment) {
  EXPECT_TRUE(FitRectangles(BlockMask({0, 0, 4, 4}, {{0, 0, 2, 2}}), {0, 0, 4, 4}).empty());
  EXPECT_TRUE(FitCircles(BlockMask({0, 0, 4, 4}, {{0, 0, 2, 2}}), {0, 0, 4, 4}).empty());
  const std::vector<GEllipse> three =
      FitCircles(BlockMask({0, 0, 3, 3}, {{0, 0, 3, 3}}), {0, 0, 3, 3});
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three[0].GetBox(), GRect(0, 0, 3, 3));

  // A ring met first, then a dot inside its box; and a dot met first, then a ring around it.
  const GRect canvas(0, 0, 30, 30);
  TiledChannel ring = BlockMask(canvas, {{2, 2, 20, 20}});
  ring.FillRect({4, 4, 18, 18}, 0);
  ring.FillRect({8, 8, 12, 12}, 255);
  EXPECT_EQ(FitRectangles(ring, canvas), (std::vector<GRect>{{2, 2, 19, 19}}));
  TiledChannel late = BlockMask(canvas, {{5, 0, 8, 3}, {0, 5, 20, 20}});
  late.FillRect({2, 7, 18, 18}, 0);
  late.FillRect({4, 1, 9, 6}, 0);
  late.FillRect({1, 1, 4, 4}, 255);  // Wholly within the later, larger box.
  const std::vector<GRect> rects = FitRectangles(late, canvas);
  EXPECT_EQ(rects.back(), GRect(0, 5, 19, 19));
}

// Regions that touch only at their corners, as the squares of a checkerboard do, are fitted each as
// if it stood alone: the outline of one does not run on into the next.
TEST_F(ShapeFitting, CheckerboardSquaresAreFittedAlone) {
  constexpr int32_t kSquare = 4;
  constexpr int32_t kSide = 32;
  const GRect canvas(0, 0, kSide, kSide);
  TiledChannel board(canvas, 0);
  std::vector<GRect> squares;
  for (int32_t y = 0; y < kSide; y += kSquare) {
    for (int32_t x = y / kSquare % 2 * kSquare; x < kSide; x += 2 * kSquare) {
      squares.emplace_back(x, y, x + kSquare, y + kSquare);
      board.FillRect(squares.back(), 255);
    }
  }
  const auto alone = [&](const GRect& square) { return BlockMask(canvas, {square}); };
  for (const float quality : {100.0f, 2.0f}) {
    const std::vector<GPolygon> polygons = FitPolygons(board, canvas, quality);
    ASSERT_EQ(polygons.size(), squares.size()) << quality;
    size_t vertices = 0;
    for (size_t i = 0; i < squares.size(); ++i) {
      EXPECT_EQ(polygons[i], FitPolygons(alone(squares[i]), canvas, quality).at(0)) << i;
      vertices += polygons[i].GetVertices().size();
    }
    // The twelve pixels around the edge of each square; none is thinned away at any quality.
    EXPECT_EQ(vertices, 12 * squares.size()) << quality;
  }
  // The circle's points are shuffled with the next numbers of one sequence, which moves it by a
  // rounding.
  const std::vector<GEllipse> circles = FitCircles(board, canvas);
  ASSERT_EQ(circles.size(), squares.size());
  for (size_t i = 0; i < squares.size(); ++i) {
    const GRect box = circles[i].GetBox();
    const GRect lone = FitCircles(alone(squares[i]), canvas).at(0).GetBox();
    EXPECT_EQ(box.Width(), lone.Width()) << i;
    EXPECT_LE(std::abs(box.left - lone.left) + std::abs(box.top - lone.top), 2) << i;
  }
}

// A region too small for a shape is left out of the fitting of one that touches it at a corner,
// whether it is met before that one or after.
TEST_F(ShapeFitting, ASmallRegionAtACornerStaysOutOfTheShapeBeside) {
  const GRect canvas(0, 0, 16, 16);
  const GRect square(2, 1, 12, 11);
  const std::vector<std::vector<GRect>> besides = {
      {{12, 0, 13, 1}},                                  // a pixel met first
      {{1, 0, 2, 1}},                                    // another, at the other corner
      {{0, 11, 2, 13}},                                  // a 2 x 2 block met last
      {{12, 0, 13, 1}, {1, 0, 2, 1}, {12, 11, 13, 12}},  // pixels at three corners
  };
  const TiledChannel alone = BlockMask(canvas, {square});
  const std::vector<GEllipse> circle = FitCircles(alone, canvas);
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_EQ(circle[0].GetBox(), GRect(0, -1, 13, 12));
  for (size_t i = 0; i < besides.size(); ++i) {
    SCOPED_TRACE(i);
    TiledChannel mask = BlockMask(canvas, {square});
    for (const GRect& small : besides[i]) mask.FillRect(small, 255);
    EXPECT_EQ(FitRectangles(mask, canvas), FitRectangles(alone, canvas));
    EXPECT_EQ(FitCircles(mask, canvas), circle);
    for (const float quality : {100.0f, 80.0f}) {
      std::vector<GPolygon> polygons = FitPolygons(mask, canvas, quality);
      // A block has an outline of its own.
      std::erase_if(polygons, [&](const GPolygon& polygon) {
        return !std::ranges::all_of(polygon.GetVertices(),
                                    [&](GPoint point) { return square.ContainsPoint(point); });
      });
      EXPECT_EQ(polygons, FitPolygons(alone, canvas, quality)) << quality;
    }
  }
}

// The circle and polygon fitting as one work mask does it, where every trace counts its visits
// and a region too small for a circle keeps them for its next trace.
struct OneMaskFit {
  OneMaskFit(const TiledChannel& mask, const GRect& scan) : marked(mask), scan(scan) {
    for (int32_t y = scan.top; y < scan.bottom; ++y) {
      for (int32_t x = scan.left; x < scan.right; ++x) {
        if (work.GetPixel({x, y}) != 0) work.SetPixel({x, y}, 1);
      }
    }
  }
  template <class Handle>
  void ForEachRegion(Handle handle) {
    for (int32_t y = scan.top; y < scan.bottom; ++y) {
      for (int32_t x = scan.left; x < scan.right; ++x) {
        if (work.GetPixel({x, y}) == 0) continue;
        std::vector<GPoint> outline;
        COutlineTracer tracer(work, {x, y});
        GPoint point;
        while (tracer.Next(point)) outline.push_back(point);
        if (!handle(outline)) continue;
        ImageMapSeedFillData data(work);
        SeedFillRegion({x, y}, scan, data);
      }
    }
  }

  TiledChannel marked;
  WindowedChannel work{marked};
  GRect scan;
};

// Where no region meets another at a corner, each trace is what one work mask gives: the circles
// come out in the same places, as the shuffle of their points draws the same numbers in turn, and
// the polygons are the same, also for regions too small for a circle, which are traced again from
// each of their pixels.
TEST_F(ShapeFitting, RegionsApartAreTracedAsOverOneMask) {
  Random random(5);
  constexpr int32_t kCell = 14;
  const GRect canvas(0, 0, 24 * kCell, 12 * kCell);
  TiledChannel mask(canvas, 0);
  for (int32_t top = 0; top < canvas.bottom; top += kCell) {
    for (int32_t left = 0; left < canvas.right; left += kCell) {
      // One region in each cell, a pixel apart from the next: blocks that overlap the first, which
      // a few keep too small for a circle.
      const int32_t most = random.OneIn(4) ? 2 : kCell - 1;
      GRect first;
      for (int32_t i = random.Int(1, 3); i > 0; --i) {
        const int32_t x = first.IsEmpty() ? left + random.Int(0, most - 1)
                                          : random.Int(first.left, first.right - 1);
        const int32_t y = first.IsEmpty() ? top + random.Int(0, most - 1)
                                          : random.Int(first.top, first.bottom - 1);
        const GRect block(x, y, random.Int(x + 1, left + most), random.Int(y + 1, top + most));
        if (first.IsEmpty()) first = block;
        mask.FillRect(block, 255);
      }
    }
  }
  std::vector<GRect> circles;
  std::minstd_rand shuffle(1);
  OneMaskFit(mask, canvas).ForEachRegion([&](const std::vector<GPoint>& outline) {
    const GRect box = MinimumEnclosingCircle(outline, shuffle);
    if (box.Width() * box.Height() < 2) return false;
    circles.push_back(box);
    return true;
  });
  std::vector<GRect> fitted;
  for (const GEllipse& circle : FitCircles(mask, canvas)) fitted.push_back(circle.GetBox());
  EXPECT_EQ(fitted, circles);
  std::vector<GPolygon> outlines;
  OneMaskFit(mask, canvas).ForEachRegion([&](const std::vector<GPoint>& outline) {
    if (outline.size() >= 2) outlines.emplace_back(outline);
    return true;
  });
  EXPECT_EQ(FitPolygons(mask, canvas, 100.0f), outlines);
}

TEST_F(ShapeFitting, CollinearPointsGiveFiniteCircles) {
  for (const int32_t length : {5, 6, 20}) {
    std::vector<GPoint> line;
    for (int32_t i = 0; i < length; ++i) line.emplace_back(i, i);
    line.emplace_back(length - 1, length - 1);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      std::minstd_rand random(seed);
      const GRect box = MinimumEnclosingCircle(line, random);
      const double diagonal = std::sqrt(2.0) * (length - 1);
      ASSERT_LE(box.Width(), diagonal + 2) << length << " " << seed;
      ASSERT_GE(box.Width(), diagonal - 1) << length << " " << seed;
    }
  }
  const FitCircle c = CircleOfThree({0, 0}, {3, 3}, {3, 3});
  EXPECT_DOUBLE_EQ(c.x, 1.5);
  EXPECT_NEAR(c.radius, 2.1213, 1e-4);
}

// A plain 4-connected flood fill that clears what it reaches.
int64_t ModelFill(std::vector<uint8_t>& pixels, int32_t width, int32_t height, GPoint seed) {
  std::vector<GPoint> stack{seed};
  int64_t cleared = 0;
  while (!stack.empty()) {
    const GPoint p = stack.back();
    stack.pop_back();
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) continue;
    uint8_t& value = pixels[static_cast<size_t>(p.y) * width + p.x];
    if (value == 0) continue;
    value = 0;
    ++cleared;
    for (const GPoint d : {GPoint(1, 0), GPoint(-1, 0), GPoint(0, 1), GPoint(0, -1)}) {
      stack.push_back(p + d);
    }
  }
  return cleared;
}

TEST_F(RegionSeedFill, AgreesWithAFloodFillOnRandomMasks) {
  std::minstd_rand random(7);
  for (const GPoint size : {GPoint(23, 17), GPoint(200, 90), GPoint(5000, 3)}) {
    for (int round = 0; round < 6; ++round) {
      const GRect bounds(0, 0, size.x, size.y);
      std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y);
      const uint32_t density = 40 + 8 * round;
      for (uint8_t& value : pixels) value = random() % 100 < density ? 255 : 0;
      TiledChannel mask(bounds, 0);
      mask.WritePlane(bounds, pixels.data(), size.x);
      WindowedChannel work(mask);
      for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x) {
          if (pixels[static_cast<size_t>(y) * size.x + x] == 0) continue;
          std::vector<uint8_t> before = pixels;
          ModelFill(pixels, size.x, size.y, {x, y});
          ImageMapSeedFillData data(work);
          SeedFillRegion({x, y}, bounds, data);
          GRect expected(size.x, size.y, -1, -1);  // Inclusive.
          for (int32_t py = 0; py < size.y; ++py) {
            for (int32_t px = 0; px < size.x; ++px) {
              const size_t i = static_cast<size_t>(py) * size.x + px;
              if (before[i] == pixels[i]) continue;
              expected = {std::min(expected.left, px), std::min(expected.top, py),
                          std::max(expected.right, px), std::max(expected.bottom, py)};
            }
          }
          ASSERT_EQ(data.GetBounds(), expected) << x << "," << y;
        }
      }
      work.Flush();
      std::vector<uint8_t> after(pixels.size());
      work.ReadPlane(bounds, after.data(), size.x);
      ASSERT_EQ(after, pixels);
    }
  }
}

// Rectangles of many regions, nested and apart, against the bounds of a plain flood fill of each
// and a walk over all those kept for the containment rule.
TEST_F(ShapeFitting, RectanglesAgreeWithABruteForceRule) {
  std::minstd_rand random(3);
  for (const GPoint size : {GPoint(60, 40), GPoint(300, 200)}) {
    for (int round = 0; round < 4; ++round) {
      const GRect bounds(0, 0, size.x, size.y);
      std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y);
      for (uint8_t& value : pixels) value = random() % 100 < 45u + 5 * round ? 255 : 0;
      // Frames around some of it, so that larger boxes come after smaller ones within them.
      for (int frame = 0; frame < 6; ++frame) {
        const int32_t left = random() % (size.x / 2), top = random() % (size.y / 2);
        const int32_t right = left + 2 + random() % (size.x - left - 2);
        const int32_t bottom = top + 2 + random() % (size.y - top - 2);
        for (int32_t x = left; x <= right && x < size.x; ++x) {
          pixels[static_cast<size_t>(bottom < size.y ? bottom : top) * size.x + x] = 255;
        }
      }
      TiledChannel mask(bounds, 0);
      mask.WritePlane(bounds, pixels.data(), size.x);

      std::vector<GRect> expected;
      for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x) {
          if (pixels[static_cast<size_t>(y) * size.x + x] == 0) continue;
          std::vector<uint8_t> before = pixels;
          ModelFill(pixels, size.x, size.y, {x, y});
          GRect r(size.x, size.y, -1, -1);  // Inclusive.
          for (size_t i = 0; i < pixels.size(); ++i) {
            if (before[i] == pixels[i]) continue;
            const auto px = static_cast<int32_t>(i % size.x), py = static_cast<int32_t>(i / size.x);
            r = {std::min(r.left, px), std::min(r.top, py), std::max(r.right, px),
                 std::max(r.bottom, py)};
          }
          if (r.left >= r.right || r.top >= r.bottom || r.Width() * r.Height() < 2) continue;
          const auto within = [](const GRect& outer, const GRect& inner) {
            return outer.left <= inner.left && outer.right >= inner.right &&
                   outer.top <= inner.top && outer.bottom >= inner.bottom;
          };
          if (std::ranges::any_of(expected, [&](const GRect& e) { return within(e, r); })) continue;
          std::erase_if(expected, [&](const GRect& e) { return within(r, e); });
          expected.push_back(r);
        }
      }
      ASSERT_EQ(FitRectangles(mask, bounds), expected) << size.x << " " << round;
    }
  }
}

TEST_F(RegionSeedFill, TheRectangleLimitsTheFill) {
  TiledChannel mask = BlockMask({0, 0, 10, 10}, {{0, 0, 10, 3}, {4, 3, 5, 9}});
  WindowedChannel work(mask);
  ImageMapSeedFillData data(work);
  SeedFillRegion({5, 1}, {2, 0, 8, 5}, data);
  EXPECT_EQ(data.GetBounds(), GRect(2, 0, 7, 4));
  EXPECT_EQ(work.GetPixel({1, 1}), 255);
  EXPECT_EQ(work.GetPixel({4, 5}), 255);
  EXPECT_EQ(work.GetPixel({4, 4}), 0);
}

TEST_F(WindowedChannelTest, ChangesSurviveReloadsAndCopies) {
  TiledChannel base({0, 0, 10000, 40}, 3);
  WindowedChannel work(base);
  work.SetPixel({10, 10}, 200);
  for (int32_t y = 0; y < 40; y += 7) EXPECT_EQ(work.GetPixel({9000, y}), 3);
  EXPECT_LE(work.GetWindow().Width() * work.GetWindow().Height(), 4096);
  EXPECT_GT(work.GetWindow().Height(), 1);
  EXPECT_EQ(work.GetPixel({10, 10}), 200);
  uint8_t outside = 77;
  work.GetPixel({-1, 0}, outside);
  EXPECT_EQ(outside, 77);
  {
    WindowedChannel copy(work);
    copy = WindowedChannel(base);  // Dropped unwritten.
  }
  work.Flush();
  EXPECT_EQ(work.TiledChannel::GetPixel({10, 10}), 200);
  EXPECT_EQ(base.GetPixel({10, 10}), 3);
  WindowedChannel moved(base);
  moved.MoveTo({5, 5});  // Nothing loaded: nothing written.
  EXPECT_EQ(moved.GetPixel({5, 5}), 3);
}

TEST_F(ShapeRasterizer, EllipseRowsAndPolygonRules) {
  const auto rowsOf = [](const TiledChannel& channel) {
    std::vector<int32_t> rows;
    const GRect b = channel.GetBounds();
    for (int32_t y = b.top; y < b.bottom; ++y) {
      int32_t count = 0;
      for (int32_t x = b.left; x < b.right; ++x) count += channel.GetPixel({x, y}) == 255;
      rows.push_back(count);
    }
    return rows;
  };
  TiledChannel ellipse({0, 0, 10, 10}, 0);
  RasterizeEllipse({0, 0, 10, 10}, ellipse, false);
  EXPECT_EQ(rowsOf(ellipse), (std::vector<int32_t>{4, 6, 8, 10, 10, 10, 10, 8, 6, 4}));
  for (const int32_t size : {1, 2}) {
    TiledChannel tiny({0, 0, 3, 3}, 0);
    RasterizeEllipse({0, 0, size, size}, tiny, false);
    EXPECT_TRUE(tiny.IsAllZeroIn({0, 0, 3, 3})) << size;
  }
  TiledChannel plus({0, 0, 3, 3}, 0);
  RasterizeEllipse({0, 0, 3, 3}, plus, false);
  EXPECT_EQ(rowsOf(plus), (std::vector<int32_t>{1, 3, 1}));

  TiledChannel square({0, 0, 5, 5}, 0);
  ScanConvertPolygon(GPolygon({{0, 0}, {3, 0}, {3, 3}, {0, 3}}), square.GetBounds(), square, false,
                     false, 11, 5);
  EXPECT_EQ(rowsOf(square), (std::vector<int32_t>{3, 3, 3, 0, 0}));
  EXPECT_EQ(square.GetPixel({3, 1}), 0);

  const GPolygon star({{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}});
  TiledChannel nonzero({0, 0, 20, 20}, 0);
  TiledChannel evenOdd({0, 0, 20, 20}, 0);
  ScanConvertPolygon(star, nonzero.GetBounds(), nonzero, false, false, 1, 1);
  ScanConvertPolygon(star, evenOdd.GetBounds(), evenOdd, false, true, 1, 1);
  EXPECT_EQ(nonzero.GetPixel({10, 10}), 255);
  EXPECT_EQ(evenOdd.GetPixel({10, 10}), 0);
  EXPECT_EQ(evenOdd.GetPixel({10, 3}), 255);

  TiledChannel untouched({0, 0, 10, 10}, 9);
  ScanConvertPolygon(GPolygon({{50, 50}, {60, 50}, {60, 60}}), untouched.GetBounds(), untouched,
                     false, false, 1, 1);
  EXPECT_EQ(untouched.IsConstantIn({0, 0, 10, 10}), 9);

  // Subsampled edges take a share of 255.
  TiledChannel smooth({0, 0, 4, 4}, 0);
  ScanConvertPolygon(GPolygon({{0, 0}, {4, 0}, {0, 4}}), smooth.GetBounds(), smooth, true, false,
                     11, 5);
  const uint8_t edge = smooth.GetPixel({1, 2});
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(smooth.GetPixel({0, 0}), 255);
}

}  // namespace
}  // namespace gvf
