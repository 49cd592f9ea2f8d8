#include "paths/model/path_bands.h"

#include <gtest/gtest.h>

#include "foundation/geometry/rect_tile_iterator.h"
#include "paths/model/path.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using PathBands = PixelStorageTest;

constexpr GRect kArea(-30, -20, 290, 230);

// Zigzags, curves and inverted outlines, some of them reaching far beyond the area.
GVPathRef RandomPath(Random& random) {
  const auto point = [&] { return DoublePoint{random.Real(-40, 260), random.Real(-50, 320)}; };
  GVPathRef path = MakeEmptyPath(UnicodeString(), random.Bool());
  for (int components = random.Int(1, 3); components > 0; --components) {
    GVSubPathRef outline;
    if (random.OneIn(3)) {
      outline = ZigzagOutline(random.Int(2, 300), SwapRectAxes(random.RectIn(kArea.GrownBy(20))));
    } else {
      outline = MakeSubPath(random.Int(2, 6), true);
      for (const GVPathKnotRef& knot : outline->Knots()) {
        *knot = random.Bool() ? GVPathKnot{point(), point(), point()} : GVPathKnot(point());
      }
    }
    const auto operation = static_cast<PathOperation>(random.Int(0, 3));
    path = path->AddComponent(MakeComponentFromList({outline}, random.Bool(), operation, false));
  }
  return path;
}

Bytes DrawnAlone(const GVPath& path, const GRect& rect) {
  Bytes pixels(rect.Area());
  path.RenderBuffer(pixels.data(), SwapRectAxes(rect), rect.Width(), RectMapping(), true);
  return pixels;
}

Bytes DrawnThroughBands(const GVPathRef& path, const GRect& rect) {
  Bytes pixels(rect.Area(), 77);
  RenderPathCoverage(path, pixels.data(), rect, rect.Width());
  return pixels;
}

// What a composite asks: cells in rows, each from two paths, and again for an effect's margin.
TEST_F(PathBands, GiveTheTilesThatAreDrawnAlone) {
  Random random;
  for (int round = 0; round < 40; ++round) {
    const GVPathRef paths[] = {RandomPath(random), RandomPath(random)};
    const StPathBands bands(kArea);
    const int32_t side = random.Int(16, 140);
    for (const GRect& cell : RectTileIterator(kArea, side, side)) {
      for (const GVPathRef& path : paths) {
        ASSERT_EQ(DrawnThroughBands(path, cell), DrawnAlone(*path, cell)) << "round " << round;
        const GRect grown = cell.GrownBy(random.Int(0, 9));
        ASSERT_EQ(DrawnThroughBands(path, grown), DrawnAlone(*path, grown)) << "round " << round;
      }
    }
    // Beyond the area, and back above the rows that were drawn.
    const GRect stray = random.RectIn(kArea.GrownBy(60));
    ASSERT_EQ(DrawnThroughBands(paths[0], stray), DrawnAlone(*paths[0], stray)) << round;
  }
}

// Each tile scans the whole outline, so a band of tiles drawn one by one costs as many scans.
TEST_F(PathBands, ScanEachRowOfTilesOnce) {
  const GVPathRef path = PathOf(ZigzagOutline(50, {0, 0, 512, 512}));
  const GRect area(0, 0, 512, 512);
  const auto scansForTiles = [&] {
    const int64_t before = GVPolygon::GetScanCount();
    for (const GRect& tile : RectTileIterator(area, 128, 128)) DrawnThroughBands(path, tile);
    return GVPolygon::GetScanCount() - before;
  };
  EXPECT_EQ(scansForTiles(), 16);
  {
    const StPathBands bands(area);
    const StPathBands inner(GRect(0, 0, 128, 128));
    EXPECT_EQ(scansForTiles(), 4);
    // Down the rows again: the bands that the walk left more than a band behind were let go.
    EXPECT_EQ(scansForTiles(), 2);
  }
  EXPECT_EQ(scansForTiles(), 16);
}

// Effects read a mask over margins of their own: beyond the path's bounds a drawing holds nothing
// of it, so each reads the rows drawn for the first.
TEST_F(PathBands, MarginsBeyondThePathShareItsRows) {
  const GVPathRef path = PathOf(ZigzagOutline(50, {0, 0, 256, 256}));
  const StPathBands bands(GRect(0, 0, 256, 256));
  const auto scansFor = [&](int32_t margin) {
    const GRect rect = GRect(0, 0, 256, 256).GrownBy(margin);
    const int64_t before = GVPolygon::GetScanCount();
    const Bytes drawn = DrawnThroughBands(path, rect);
    const int64_t scans = GVPolygon::GetScanCount() - before;
    EXPECT_EQ(drawn, DrawnAlone(*path, rect)) << margin;
    return scans;
  };
  EXPECT_GT(scansFor(5), 0);
  for (const int32_t margin : {0, 40, 90}) EXPECT_EQ(scansFor(margin), 0) << margin;
}

}  // namespace
}  // namespace gvf
