#include "pixels/transform/engine/resize_passes.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/engine/weight_tables.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using ScalingDrivers = PixelStorageTest;

// A plane of noise over several tiles, from a negative origin.
PixelPlaneRef NoisePlane(const VRect& bounds, uint64_t seed) {
  Random random(seed);
  const GRect rect = SwapRectAxes(bounds);
  TiledChannel channel(rect, 0);
  const std::vector<uint8_t> bytes =
      random.Bytes(static_cast<size_t>(rect.Width()) * rect.Height());
  channel.WritePlane(rect, bytes.data(), rect.Width());
  return MakePlaneFromChannel(channel);
}

std::vector<uint8_t> Bytes(const PixelPlaneRef& plane, const VRect& rect) {
  const GRect g = SwapRectAxes(rect);
  std::vector<uint8_t> bytes(static_cast<size_t>(g.Width()) * g.Height());
  plane->Channel().ReadPlane(g, bytes.data(), g.Width());
  return bytes;
}

PixelPlaneRef Scaled(const PixelPlaneRef& source, const VRect& from, const VRect& to, int32_t kind,
                     int16_t edge = kEdgeReplicate) {
  PixelPlaneRef destination = MakeBlankPlane(to);
  ScalePlane(source, destination, from, to, to, DoubleRect(to), kind, edge, kUnlimitedRows);
  return destination;
}

TEST_F(ScalingDrivers, BothAxesEqualTheOneAxisPassesInTheirOrder) {
  const VRect from(-30, -50, 230, 350);  // 260 rows, 400 columns
  const PixelPlaneRef source = NoisePlane(from, 4);
  // A quarter of the width and twice the height: the rows go first (100 x 260 <= 400 x 520).
  const VRect to(-60, -12, 460, 88);
  for (const int32_t kind : {1, 2, 3, 4, 5, 6, 7}) {
    const PixelPlaneRef both = Scaled(source, from, to, kind);
    const VRect between(from.top, to.left, from.bottom, to.right);
    const PixelPlaneRef across = Scaled(source, from, between, kind);
    const PixelPlaneRef down = Scaled(across, between, to, kind);
    EXPECT_EQ(Bytes(both, to), Bytes(down, to)) << kind;
    // A budget of a few rows gives the same bytes.
    const StVMBufferBudget tiny(3000);
    EXPECT_EQ(Bytes(Scaled(source, from, to, kind), to), Bytes(both, to)) << kind;
  }
}

TEST_F(ScalingDrivers, KeepConstantsForEveryKind) {
  const VRect from(-5, -7, 300, 420);
  const PixelPlaneRef source = MakePlaneFromChannel(TiledChannel(SwapRectAxes(from), 0));
  source->FillRect(from, 173);
  for (int32_t kind = 0; kind <= 7; ++kind) {
    for (const VRect to : {VRect(0, 0, 900, 50), VRect(3, 3, 13, 19), VRect(0, 0, 1, 700)}) {
      const PixelPlaneRef scaled = Scaled(source, from, to, kind);
      for (const uint8_t value : Bytes(scaled, to)) ASSERT_EQ(value, 173) << kind;
    }
  }
}

TEST_F(ScalingDrivers, SameSizesOnlyCopyAndNearestPicksSamples) {
  const VRect from(0, 0, 100, 100);
  const PixelPlaneRef source = NoisePlane(from, 6);
  const VRect moved(40, -20, 140, 80);
  EXPECT_EQ(Bytes(Scaled(source, from, moved, 2), moved), Bytes(source, from));
  // Nearest doubling repeats every sample twice.
  const VRect twice(0, 0, 200, 200);
  const std::vector<uint8_t> doubled = Bytes(Scaled(source, from, twice, 0), twice);
  const std::vector<uint8_t> original = Bytes(source, from);
  for (int32_t v = 0; v < 200; ++v) {
    for (int32_t h = 0; h < 200; ++h) {
      ASSERT_EQ(doubled[v * 200 + h], original[(v / 2) * 100 + h / 2]) << v << "," << h;
    }
  }
}

}  // namespace
}  // namespace gvf
