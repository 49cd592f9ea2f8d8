#include "web/imagemaps/image_map_rows.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "tests/support/image_map_pieces.h"

namespace gvf {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The pixels of [left, right) on row y that Contains holds.
std::vector<uint8_t> ContainedRow(const CImageMapShapes& shapes, int32_t y, int32_t left,
                                  int32_t right) {
  std::vector<uint8_t> row;
  for (int32_t x = left; x < right; ++x) row.push_back(shapes.Contains({x, y}) ? 1 : 0);
  return row;
}

std::vector<uint8_t> ScannedRow(ImageMapRowScan& scan, int32_t y, int32_t left, int32_t right) {
  std::vector<uint8_t> row(static_cast<size_t>(right - left), 7);
  scan.ScanRow(y, left, right, row.data());
  return row;
}

// Every pixel of rows taken from the top down, a band at a time with the band's neighbours as a
// map sheet takes them, now and then from further up again, and over part of the row or all. The
// pieces lie on a small grid, so that many edges share rows, columns and crossings, or on a wide
// one, where a polygon's few crossings of a row are sorted rather than counted off.
TEST(ImageMapRowScan, HoldsWhatContainsHoldsPixelForPixel) {
  Random random(71);
  for (int32_t trial = 0; trial < 4000; ++trial) {
    const int32_t reach = trial % 2 == 0 ? 24 : 200;
    const std::unique_ptr<CImageMapShapes> shapes =
        RandomImageMapPieces(random, GRect(-3, -3, reach, 24), 12);
    ImageMapRowScan scan(*shapes);
    int32_t y = random.Int(-6, 4);
    for (int32_t step = 0; step < 40 && y < 28; ++step) {
      const int32_t left = random.OneIn(2) ? -5 : random.Int(-5, reach - 4);
      const int32_t right = random.OneIn(2) ? reach + 4 : random.Int(left + 1, reach + 4);
      ASSERT_EQ(ScannedRow(scan, y, left, right), ContainedRow(*shapes, y, left, right))
          << "trial " << trial << ", row " << y << ", columns " << left << " to " << right;
      y += random.OneIn(6) ? -random.Int(1, 8) : random.Int(0, 2);
    }
  }
}

// The square of the point tests' edge cases: its top row and left column are inside, its bottom
// row and right column are not; the circle holds the ends of its middle row.
TEST(ImageMapRowScan, KeepsTheEdgeRules) {
  const CImageMapPolyShapes square(GPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  ImageMapRowScan polygons(square);
  const std::vector<uint8_t> filled = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  EXPECT_EQ(ScannedRow(polygons, 0, -1, 12), filled);
  EXPECT_EQ(ScannedRow(polygons, 9, -1, 12), filled);
  EXPECT_EQ(ScannedRow(polygons, 10, -1, 12), std::vector<uint8_t>(13, 0));

  ImageMapRowScan circles(CImageMapCircleShapes(GRect(0, 0, 10, 10)));
  EXPECT_EQ(ScannedRow(circles, 5, -1, 12),
            (std::vector<uint8_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(ScannedRow(circles, 6, 9, 12), (std::vector<uint8_t>{1, 0, 0}));
}

// Edges from one end of the coordinates to the other, whose crossings' products pass 64 bits.
TEST(ImageMapRowScan, ReachesAcrossTheWholeCoordinateRange) {
  EXPECT_EQ(PolygonEdgeCrossing({kMax, kMin}, {kMin, kMax}, kMin), kMax);
  EXPECT_EQ(PolygonEdgeCrossing({kMax, kMin}, {kMin, kMax}, 0), -1);
  const CImageMapPolyShapes huge(GPolygon({{kMin, kMin}, {kMax, 0}, {kMin + 5, kMax}}));
  ImageMapRowScan scan(huge);
  for (const int32_t y : {kMin, kMin + 1, -3, 0, 1, kMax - 1, kMax}) {
    for (const int32_t left : {kMin, -8, kMax - 16}) {
      EXPECT_EQ(ScannedRow(scan, y, left, left + 16), ContainedRow(huge, y, left, left + 16))
          << y << ", " << left;
    }
  }
}

// A sawtooth of short teeth along the top of a band: each edge spans a few rows, so that the scan
// of the whole canvas looks at each edge for those rows and a few more, however many pixels the
// canvas has, where asking Contains of every pixel walks every edge for each of them.
TEST(ImageMapRowScan, CostsTheEdgesForTheRowsTheySpan) {
  constexpr int32_t kSide = 200;
  constexpr int32_t kTooth = 4;
  for (const int32_t teeth : {50, 400}) {
    std::vector<GPoint> vertices;
    for (int32_t i = 0; i <= teeth; ++i) {
      vertices.push_back({i * kSide / teeth, 20 + (i % 2) * kTooth});
    }
    vertices.push_back({kSide, 180});
    vertices.push_back({0, 180});
    const CImageMapPolyShapes sawtooth{GPolygon(vertices)};
    ImageMapRowScan scan(sawtooth);
    std::vector<uint8_t> row(kSide);
    for (int32_t y = 0; y < kSide; ++y) scan.ScanRow(y, 0, kSide, row.data());
    // The teeth, and the two sides of 160 rows each.
    constexpr uint64_t kPerEdge = kTooth + ImageMapRowScan::kRowsKept + 1;
    EXPECT_LE(scan.CountSteps(), teeth * kPerEdge + 2 * (160 + kPerEdge)) << teeth;
  }
}

}  // namespace
}  // namespace gvf
