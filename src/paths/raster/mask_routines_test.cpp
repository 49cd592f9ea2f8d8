/*
 * Checks the mask routines against plain rules for single pixels. A fixture owns the bits, opens a
 * mask over them and closes it when it goes out of scope, and its Expect compares the whole mask
 * with a predicate. The bit operations run on random masks and areas, the other routines on chosen
 * cases. As the fixtures draw on the pool of masks, no more than three may live at once.
 */
#include <gtest/gtest.h>

#include "paths/raster/mask_routine_table.h"
#include "pixels/routines/bit_access.h"
#include "tests/support/random.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

// Top, left, bottom, right: 48 rows of 64 columns, or 384 bytes. The left edge is a multiple of
// 32, so the mask's words begin at multiples of 32 in the caller's pixels too.
constexpr VRect kBounds(-8, 32, 40, 96);

struct TestMask {
  explicit TestMask(std::vector<uint8_t> start = std::vector<uint8_t>(kBounds.Area() / 8))
      : bits(std::move(start)) {}
  ~TestMask() { CloseMaskContext(context); }

  bool At(VPoint point) const {
    const VPoint inside = point - kBounds.TopLeft();
    // A row is exactly two words, so bits run on from row to row without padding: (-7, 35) is bit
    // 64 + 3. Points outside are turned away before the bits are read.
    return kBounds.ContainsPoint(point) && BitAt(bits.data(), inside.v * 64 + inside.h);
  }

  // Must return void, because ASSERT_EQ leaves the function with a plain return.
  void Expect(auto isSet) const {
    for (int32_t v = kBounds.top; v < kBounds.bottom; ++v) {
      for (int32_t h = kBounds.left; h < kBounds.right; ++h) {
        ASSERT_EQ(At({v, h}), isSet(VPoint(v, h))) << VPoint(v, h);
      }
    }
  }

  // Declared ahead of `context`, whose initializer takes the address of these bits. The vector
  // must not reallocate while the mask is open.
  std::vector<uint8_t> bits;
  MaskContext& context = OpenMaskContext(kBounds, kBounds, kBounds, bits.data(), 0);
};

TEST(MaskRoutines, BitOperationsAgreeWithSinglePixels) {
  Random random;
  for (int round = 0; round < 100; ++round) {
    const TestMask before(random.Bytes(384)), other(random.Bytes(384));
    // The third mask of the round, which uses up the pool.
    TestMask mask(before.bits);
    VRect area = random.RectIn(kBounds.GrownBy(9));
    const VRect asked = area;
    const VPoint shift{random.Int(-9, 9), random.Int(-9, 9)};
    const auto expectInside = [&](const VRect& changed, auto isSet) {
      mask.Expect([&](VPoint at) { return changed.ContainsPoint(at) ? isSet(at) : before.At(at); });
      // Each operation starts again from the same bits. They are copied in place, as the open mask
      // points at them.
      std::copy(before.bits.begin(), before.bits.end(), mask.bits.begin());
    };

    AndMaskWithBitMap(mask.context, area, other.context.record,
                      area.TopLeft() + shift - kBounds.TopLeft());
    // Pixels whose counterpart falls outside the source are expected to keep their value, not to
    // be cleared.
    expectInside(area & (kBounds - shift),
                 [&](VPoint at) { return before.At(at) && other.At(at + shift); });

    const uint8_t diagonal[] = {0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1};
    AndPatternRect(mask.context, area, diagonal);
    // The mask's corner, (-8, 32), lies on multiples of 8, so the low three bits of a pixel's
    // coordinates pick its place in the pattern.
    expectInside(area, [&](VPoint at) { return before.At(at) && (at.v & 7) == (at.h & 7); });

    SubtractMask(mask.context, other.context, area);
    EXPECT_EQ(area, asked & kBounds);
    if (area.IsEmpty()) continue;
    // Whole words change, even beyond the area: for columns 40 to 70 the change covers 32 to 96.
    expectInside({area.top, area.left & ~31, area.bottom, (area.right + 31) & ~31},
                 [&](VPoint at) { return before.At(at) && !other.At(at); });

    const VRect bytes(area.top, area.left & ~7, area.bottom, (area.right + 7) & ~7);
    ClearMaskArea(mask.context, area);
    EXPECT_EQ(area, bytes);
    expectInside(bytes, [](VPoint) { return false; });
  }
}

TEST(MaskRoutines, OnlyThreeMasksCanBeOpen) {
  const TestMask first, second, third;
  // The constructor throws, so the destructor doesn't run and no mask is closed for it.
  EXPECT_THROW(TestMask(), Quellmark::AssertionFailedException);
}

TEST(MaskRoutines, SpansArePaintedInsideTheArea) {
  const VRect strip(0, 20, 10, 90);
  std::vector<int32_t> storage(CrossingTableSize(strip.Height(), 4, 1) / sizeof(int32_t));
  CrossingTable table(storage.data());
  InitCrossingTable(table, strip, 4, strip, strip, {1, 1});
  const StMaskWorkBuffer work(strip.Size());
  const VRect hole(2, 43, 7, 61);
  // Takes the box out of the strip, which leaves a span on either side of it. In row 4, the mask
  // and the area together leave columns 32 to 42 and 61 to 82 set.
  PathOf(BoxOutline(hole.top, hole.left, hole.bottom, hole.right), PathOperation::kSubtract)
      ->AddCrossings(table, strip);

  TestMask mask;
  const VRect area(1, 0, 30, 83);
  PaintCrossingsIntoMask(mask.context, area, table);
  mask.Expect(
      [&](VPoint at) { return (area & strip).ContainsPoint(at) && !hole.ContainsPoint(at); });
}

TEST(MaskRoutines, AFramedCircleIsARing) {
  const DoublePoint center(16.5, 64.5);
  TestMask mask;
  PathOf(CircleOutline(center, 20))->RenderBitMap(mask.context, kBounds.GrownBy(50), 0);
  int count = 0;
  mask.Expect([&](VPoint at) {
    const double radius = (DoublePoint(at.v + 0.5, at.h + 0.5) - center).Length();
    count += mask.At(at);
    // An unset pixel passes wherever it is, so this only shows that no set pixel strays from the
    // ring. The count shows that the ring is there.
    return mask.At(at) && std::abs(radius - 20) < 2;
  });
  EXPECT_NEAR(count, 113, 8);  // One for each step along the dominant axis: 4 sqrt(2) r.
}

TEST(MaskRoutines, LinesRunFromEdgeToEdgeOfTheClipEitherWay) {
  const StMaskWorkBuffer work(kBounds.Size());
  for (const double sign : {1.0, -1.0}) {
    TestMask mask;
    // Both ends lie far outside the clip, so every line is cut twice; the sign swaps its
    // direction.
    const DoublePoint across[] = {{3.5, sign * 500}, {3.5, sign * -500}};
    const DoublePoint down[] = {{sign * 500, 50.5}, {sign * -500, 50.5}};
    FrameDoublePolyline(mask.context, {0, 40, 20, 200}, across);
    FrameDoublePolyline(mask.context, {0, 40, 20, 200}, down);
    mask.Expect([](VPoint at) {
      // The row ends at the mask's right edge, as the clip reaches past it, and the column ends
      // with the clip at row 19.
      return (at.v == 3 && at.h >= 40) || (at.h == 50 && at.v >= 0 && at.v < 20);
    });
  }
}

TEST(MaskRoutines, PointsMarkersAndHighlights) {
  TestMask mask;
  // The first point is 8 and 8 from its pixel's middle, 16 in all, and is plotted. The second is 7
  // and 10 away, 17 in all, and is not.
  for (const VPoint point : {VPoint(16 + 8, 40 * 32 + 16 + 8), VPoint(16 + 7, 50 * 32 + 16 + 10)}) {
    FramePolyline(mask.context, kBounds, {&point, 1}, true);
  }
  mask.Expect([](VPoint at) { return at == VPoint(0, 40); });

  const uint8_t corners[] = {0x82, 0, 0, 0, 0, 0, 0x82};
  const uint8_t middle[] = {0, 0, 0, 0x10, 0, 0, 0};
  // Erases the pixel plotted above and sets four corners, 3 pixels away from it each way.
  StampMarker7(mask.context, {0, 40 * 32}, corners, middle);
  mask.Expect([](VPoint at) { return std::abs(at.v) == 3 && std::abs(at.h - 40) == 3; });

  std::array<uint32_t, 8> pixels = {};
  BitMapRecord screen;
  screen.baseAddress = reinterpret_cast<uint8_t*>(pixels.data());
  screen.bounds = {0, 0, 1, 8};
  // The pixel size isn't 32 yet, so this must change nothing; otherwise the second call would undo
  // it and the pixels would end as zeros.
  HighlightMaskPixels(mask.context, {3, 36, 4, 44}, screen, {0, 0, 1, 8});
  screen.pixelSize = 32;
  HighlightMaskPixels(mask.context, {3, 36, 4, 44}, screen, {0, 0, 1, 8});
  // The area starts at column 36, so the marker's columns 37 and 43 are pixels 1 and 7.
  EXPECT_EQ(pixels, (std::array<uint32_t, 8>{0, 0x80808000, 0, 0, 0, 0, 0, 0x80808000}));
}

TEST(MaskRoutines, FlatteningStopsAtAPixelAndAtItsDepth) {
  constexpr int32_t kFar = 1 << 28;
  const std::pair<FixedCubicSegment, size_t> cases[] = {
      {{{{1, 1}, {30, 2}, {31, 9}, {31, 31}}}, 1},
      {{{{0, 0}, {kFar / 2, 0}, {kFar, kFar / 2}, {kFar, kFar}}}, kMaxFlattenedPoints}};
  // The first curve stays within one pixel and gives a single point; the second is so large that
  // it fills the array.
  for (const auto& [piece, count] : cases) {
    std::array<VPoint, kMaxFlattenedPoints> points;
    VPoint* end = points.data();
    FlattenCubic(piece, {0, 0, kFar, kFar}, end);
    ASSERT_EQ(end, points.data() + count);
    // The last point written is the curve's end. Its start is not written, as the count of 1
    // shows.
    EXPECT_EQ(end[-1], piece[3]);
  }
}

}  // namespace
}  // namespace gvf
