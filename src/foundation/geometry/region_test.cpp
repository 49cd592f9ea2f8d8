/*
 * Checks region operations against a bitmap that holds one bit per pixel of a small area.
 * Rasterize turns a region into bits and RegionOf turns bits back into a region, so the random
 * test can compare both the pixels and the stored form after each edit. The remaining tests pin
 * down fixed cases: span layout and sharing, extreme coordinates, ordering, framing and scaling.
 */
#include "foundation/geometry/region.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bitset>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/geometry/region_builder.h"
#include "foundation/geometry/region_iterators.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

constexpr GRect kArea(-7, -5, 13, 11);

// One bit for each pixel of kArea.
using Bitmap = std::bitset<kArea.Area()>;

size_t BitOf(GPoint pixel) {
  // Row by row, 20 columns to a row: (-7, -5) is bit 0, (0, 0) is 5 * 20 + 7 = 107, and (12, 10)
  // is the last, 319.
  return static_cast<size_t>((pixel.y - kArea.top) * kArea.Width() + pixel.x - kArea.left);
}

Bitmap Rasterize(const GRect& rect) {
  Bitmap bitmap;
  for (const GRect& pixel : RectTileIterator(rect, 1, 1)) bitmap.set(BitOf(pixel.TopLeft()));
  return bitmap;
}

Bitmap Rasterize(const VRegion& region) {
  Bitmap bitmap;
  VRegionRectIterator rects(region);
  for (GRect rect; rects.Next(rect);) {
    // The bitmap alone would hide overlaps, since setting a bit twice changes nothing.
    EXPECT_TRUE((bitmap & Rasterize(rect)).none()) << rect << " comes twice";
    bitmap |= Rasterize(rect);
  }
  return bitmap;
}

// Tells each pixel as a pair of runs, one of them empty: the least canonical way there is.
VRegion RegionOf(const Bitmap& bitmap) {
  VRegionBuilder builder(kArea);
  for (int32_t y = kArea.top; y < kArea.bottom; ++y) {
    builder.BeginRow();
    for (int32_t x = kArea.left; x < kArea.right; ++x) {
      const bool inside = bitmap[BitOf({x, y})];
      builder.AddRun(inside ? 0 : 1);
      builder.AddRun(inside ? 1 : 0);
    }
    builder.EndRow(1);
  }
  return builder.GetRegion();
}

// A rectangle, or a shape made of a few.
VRegion RandomRegion(Random& random) {
  VRegion region = random.RectIn(kArea);
  while (random.Bool()) region.XorRect(random.RectIn(kArea));
  return region;
}

// Applies one random operation to both representations. The queries come first, while the region
// and the model still describe the state before the edit.
void EditBoth(Random& random, VRegion& region, Bitmap& model) {
  const VRegion operand = RandomRegion(random);
  const Bitmap bits = Rasterize(operand);
  ASSERT_EQ(region.IntersectsRegion(operand), (model & bits).any());
  // An operand without pixels counts as contained in any region.
  ASSERT_EQ(region.ContainsRegion(operand), (model & bits) == bits);
  switch (random.Int(0, 4)) {
    case 0:
      region.Union(operand);
      model |= bits;
      break;
    case 1:
      region.Intersect(operand);
      model &= bits;
      break;
    case 2:
      region.IntersectRect(operand.Bounds());
      model &= Rasterize(operand.Bounds());
      break;
    case 3:
      region.Subtract(operand);
      model &= ~bits;
      break;
    default:
      region.Xor(operand);
      model ^= bits;
  }
}

TEST(Region, AgreesWithABitmapUnderRandomOperations) {
  Random random;
  VRegion region;
  Bitmap model;
  for (int step = 0; step < 3000; ++step) {
    // The region carries over from step to step, so a failure depends on all the edits before it;
    // the trace tells which step it was.
    SCOPED_TRACE(step);
    EditBoth(random, region, model);
    ASSERT_EQ(Rasterize(region), model);
    ASSERT_EQ(region.IsEmpty(), model.none());
    ASSERT_EQ(region.IsPlain(), Rasterize(region.Bounds()) == model);
    // Equal pixels must also mean equal regions, whichever operations led there. The rebuilt
    // region supplies the canonical form to compare with.
    ASSERT_TRUE(model.none() || region == RegionOf(model));

    const GRect probe = random.RectIn(kArea);
    const Bitmap shared = model & Rasterize(probe);
    ASSERT_EQ(region.Intersects(probe), shared.any());
    ASSERT_EQ(region.Contains(probe), shared == Rasterize(probe));
    ASSERT_EQ(region.ContainsPoint(probe.TopLeft()), model[BitOf(probe.TopLeft())]);
  }
}

TEST(Region, KeepsTightSharedSpans) {
  const VRegion ring = VRegion(GRect(10, 20, 20, 30)) - GRect(12, 23, 16, 25);
  // Three bands of height, run count and runs. The middle one has height 2 and 3 runs: 0 outside,
  // 2 inside, 4 outside, and the rest of the row inside. The bands above and below start inside at
  // once, hence their single run of 0.
  EXPECT_THAT(ring.Spans(), testing::ElementsAre(3, 1, 0, 2, 3, 0, 2, 4, 5, 1, 0));
  EXPECT_EQ(ring.SpanArraySize(), 48u);
  // Equal data pointers show that the array is shared, not copied. The first two operations change
  // no pixels, and an offset can keep the spans because they are relative to the bounds.
  EXPECT_EQ((ring - GRect(0, 0, 5, 5)).Spans().data(), ring.Spans().data());
  EXPECT_EQ(ring.GetIntersection(GRect(0, 0, 99, 99)).Spans().data(), ring.Spans().data());
  EXPECT_EQ(ring.OffsetCopy({1, 1}).Spans().data(), ring.Spans().data());
  EXPECT_TRUE(ring.GetXor(ring).EqualsRect({}));
}

TEST(Region, SpansTheWholeCoordinateRange) {
  // The width is 2^32 - 1, which fits a 32-bit word only if it is unsigned.
  const GRect everything(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  const GRect hole(5, 5, 6, 6);
  const VRegion pierced = VRegion(everything) - hole;
  EXPECT_FALSE(pierced.Intersects(hole));
  // Right edges are exclusive, so this is the last column of the row that has the hole.
  EXPECT_TRUE(pierced.ContainsPoint({INT32_MAX - 1, 5}));
  EXPECT_TRUE((pierced + hole).EqualsRect(everything));
}

TEST(Region, OrdersByBoundsThenBySpans) {
  const VRegion square = GRect(0, 0, 9, 9);
  // The first four share their bounds and have 0, 6, 6 and 11 span words. The fourth starts with
  // 1, 1, 0 and the second with 1, 1, 1, yet the fourth comes later, so the order is not simply
  // word by word. The last two show that left counts before top.
  const VRegion kSorted[] = {square,
                             square - GRect(0, 0, 1, 1),
                             square - GRect(0, 0, 2, 1),
                             square - GRect(1, 1, 2, 2),
                             GRect(0, 1, 2, 2),
                             GRect(1, 0, 2, 2)};
  for (const VRegion& a : kSorted) {
    // Addresses within the array stand for the expected rank, so each pair is tried both ways and
    // each region against itself.
    for (const VRegion& b : kSorted) EXPECT_EQ(a < b, &a < &b);
  }
}

TEST(Region, FrameLeavesTheRim) {
  VRegion region = GRect(0, 0, 10, 8);
  region.Frame(2);
  EXPECT_EQ(region, VRegion(GRect(0, 0, 10, 8)) - GRect(2, 2, 8, 6));
}

TEST(Region, ScalesEachEdge) {
  const VRegion shape = VRegion(GRect(-3, 0, 1, 1)) + GRect(4, 1, 7, 7);
  // The limit cuts reduced shapes but not enlarged ones. At 0.6667 the ratio becomes 2/3, the
  // bottom edge 7 goes to 4.67 and outward to 5, and the limit makes it 2; at 1.5 the edge 10
  // stays.
  const GRect limit(-9, -9, 9, 2);
  const struct {
    VRegion region;
    double factor;
    EdgeRounding rounding;
    VRegion scaled;
  } kCases[] = {
      {shape, 1.5, EdgeRounding::kFloor, VRegion(GRect(-5, 0, 1, 1)) + GRect(6, 1, 10, 10)},
      {shape, 1.5, EdgeRounding::kNearest, VRegion(GRect(-5, 0, 2, 2)) + GRect(6, 2, 11, 11)},
      {shape, 1.5, EdgeRounding::kCeiling, VRegion(GRect(-4, 0, 2, 2)) + GRect(6, 2, 11, 11)},
      {shape, 0.6667, EdgeRounding::kFloor, VRegion(GRect(-2, 0, 1, 1)) + GRect(2, 0, 5, 2)},
      {shape, 1e-300, EdgeRounding::kFloor, GRect(-1, 0, 1, 1)},
      {shape, 1, EdgeRounding::kFloor, shape},
      {shape, 0, EdgeRounding::kFloor, {}},
      {GRect(0, 0, 1, 1), 3, EdgeRounding::kFloor, limit},
      {{}, 3, EdgeRounding::kFloor, {}},
  };
  for (const auto& c : kCases) {
    VRegion region = c.region;
    region.Scale(c.factor, c.rounding, limit);
    EXPECT_EQ(region, c.scaled) << "case " << &c - kCases;
  }
}

}  // namespace
}  // namespace gvf
