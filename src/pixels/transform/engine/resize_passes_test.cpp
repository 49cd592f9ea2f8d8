/*
 * Checks plane scaling byte for byte against simpler routes to the same result: one-axis passes,
 * plain copies, an explicit sharpening step or a constant value. The helpers scale into a fresh
 * plane and read a rectangle back as packed bytes, so whole pictures are compared without a
 * tolerance. Several rectangles start at negative or shifted origins, which brings the start
 * offsets of both axes into play. The last two tests cover rejected input and the entries that
 * return codes.
 */
#include "pixels/transform/engine/resize_passes.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "pixels/engine/blur/plane_filters.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/filtered_scaling.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/kernel_routine_table.h"
#include "platform/memory.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using ScalingDrivers = PixelStorageTest;

// The row stride equals the width, so the result has no padding and sample (v, h), counted from
// the rect's corner, sits at v * width + h.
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
  // Kind 0, nearest, is left to the doubling test below.
  for (const int32_t kind : {1, 2, 3, 4, 5, 6, 7}) {
    platform::StMemoryConditions memory;
    const PixelPlaneRef both = Scaled(source, from, to, kind);
    // Its bands fit the budget's floor, so the free memory is not asked for.
    EXPECT_EQ(memory.memoryQueries, 0) << kind;
    // Source rows with destination columns, 260 x 100: the first pass changes the width alone and
    // the second the height alone.
    const VRect between(from.top, to.left, from.bottom, to.right);
    const PixelPlaneRef across = Scaled(source, from, between, kind);
    const PixelPlaneRef down = Scaled(across, between, to, kind);
    EXPECT_EQ(Bytes(both, to), Bytes(down, to)) << kind;
    // A budget of a few rows gives the same bytes.
    const StVMBufferBudget tiny(3000);
    // `both` was computed before the small budget existed, and `tiny` goes out of scope with this
    // iteration, before the next kind's first run.
    EXPECT_EQ(Bytes(Scaled(source, from, to, kind), to), Bytes(both, to)) << kind;
  }
}

// A flat plane has to stay flat: weights that do not add up to one, or samples taken from beyond
// the source, would show up as a value other than 173.
TEST_F(ScalingDrivers, KeepConstantsForEveryKind) {
  const VRect from(-5, -7, 300, 420);
  const PixelPlaneRef source = MakePlaneFromChannel(TiledChannel(SwapRectAxes(from), 0));
  source->FillRect(from, 173);
  for (int32_t kind = 0; kind <= 7; ++kind) {
    // From 305 x 427 these targets enlarge the rows while reducing the columns, reduce both axes
    // strongly, and shrink the rows to a single one, which takes the table's one-sample route.
    for (const VRect to : {VRect(0, 0, 900, 50), VRect(3, 3, 13, 19), VRect(0, 0, 1, 700)}) {
      const PixelPlaneRef scaled = Scaled(source, from, to, kind);
      for (const uint8_t value : Bytes(scaled, to)) ASSERT_EQ(value, 173) << kind;
    }
  }
}

TEST_F(ScalingDrivers, SameSizesOnlyCopyAndNearestPicksSamples) {
  const VRect from(0, 0, 100, 100);
  const PixelPlaneRef source = NoisePlane(from, 6);
  // Still 100 x 100, so the shifted origin must not cause any resampling even though bilinear or
  // better was asked for.
  const VRect moved(40, -20, 140, 80);
  EXPECT_EQ(Bytes(Scaled(source, from, moved, 2), moved), Bytes(source, from));
  // Nearest doubling repeats every sample twice.
  const VRect twice(0, 0, 200, 200);
  const std::vector<uint8_t> doubled = Bytes(Scaled(source, from, twice, 0), twice);
  const std::vector<uint8_t> original = Bytes(source, from);
  for (int32_t v = 0; v < 200; ++v) {
    for (int32_t h = 0; h < 200; ++h) {
      // Row 5, column 8 of the result must equal row 2, column 4 of the source, index 204.
      ASSERT_EQ(doubled[v * 200 + h], original[(v / 2) * 100 + h / 2]) << v << "," << h;
    }
  }
}

TEST_F(ScalingDrivers, FilteredScalingSharpensOnlyStrongReductions) {
  const VRect from(-20, -40, 140, 200);  // 160 rows, 240 columns
  const PixelPlaneRef source = NoisePlane(from, 9);
  const auto filtered = [&](const VRect& to, int32_t kind, bool sharpen) {
    PixelPlaneRef destination = MakeBlankPlane(to);
    TFilterCommand command;
    ScalePlaneFiltered(source, destination, from, to, DoubleRect(to), &command, true, kind, sharpen,
                       kEdgeReplicate, kUnlimitedRows);
    return Bytes(destination, to);
  };
  // Two thirds or more along both axes, nearest, or no sharpening: the plain scaling.
  const VRect mild(0, 0, 107, 160);
  // The limit itself: 3 * 107 = 321 is not below 2 * 160 = 320, and 3 * 160 equals 2 * 240, so
  // neither axis counts as a strong reduction.
  EXPECT_EQ(filtered(mild, 3, true), Bytes(Scaled(source, from, mild, 3), mild));
  const VRect strong(0, 0, 100, 60);
  // Here 3 * 100 = 300 is below 320 and 3 * 60 = 180 is below 480, so only the flag or the nearest
  // kind holds the sharpening back.
  EXPECT_EQ(filtered(strong, 3, false), Bytes(Scaled(source, from, strong, 3), strong));
  EXPECT_EQ(filtered(strong, 0, true), Bytes(Scaled(source, from, strong, 0), strong));
  // Below two thirds along one axis the sharpening runs over the scaled pixels.
  const PixelPlaneRef scaled = Scaled(source, from, strong, 3);
  PixelPlaneRef sharpened = MakeBlankPlane(strong);
  SharpenPlane(EdgedPlaneRef{scaled, kEdgeReplicate}, sharpened, strong, PixelPlaneRef());
  EXPECT_EQ(filtered(strong, 3, true), Bytes(sharpened, strong));
  // Without this the previous check would also pass if sharpening changed nothing.
  EXPECT_NE(Bytes(sharpened, strong), Bytes(scaled, strong));
}

TEST_F(ScalingDrivers, FilteredScalingOfARectOutsideTheSourceEndsQuietly) {
  const VRect from(0, 0, 40, 40);
  const PixelPlaneRef source = NoisePlane(from, 2);
  const PixelPlaneRef destination = MakeFilledPlane(7, VRect(0, 0, 20, 20));
  // The source rect starts one row above the plane. The call must throw, and the 400 prefilled
  // bytes must survive.
  EXPECT_THROW(ScalePlaneFiltered(source, destination, VRect(-1, 0, 40, 40), VRect(0, 0, 20, 20),
                                  DoubleRect(VRect(0, 0, 20, 20)), nullptr, false, 3, true,
                                  kEdgeReplicate, kUnlimitedRows),
               CancelException);
  EXPECT_EQ(Bytes(destination, VRect(0, 0, 20, 20)), std::vector<uint8_t>(400, 7));
}

TEST_F(ScalingDrivers, GuardedEntriesAnswerCodesInsteadOfThrowing) {
  const VRect from(0, 0, 60, 90);
  const PixelPlaneRef source = NoisePlane(from, 5);
  const VRect to(0, 0, 30, 120);
  PixelPlaneRef destination = MakeBlankPlane(to);
  EXPECT_EQ(kKernelRoutines.runScalePlaneGuarded(source, destination, from, to, 3, kEdgeReplicate,
                                                 kUnlimitedRows),
            0);
  // The guarded entry must give the same pixels as the direct call, besides returning 0.
  EXPECT_EQ(Bytes(destination, to), Bytes(Scaled(source, from, to, 3), to));
  // A destination rect that does not hold the area violates a precondition.
  EXPECT_EQ(kKernelRoutines.runScalePlaneGuarded(source, PixelPlaneRef(), from, VRect(0, 0, -5, 9),
                                                 3, kEdgeReplicate, kUnlimitedRows),
            kSupportFailure);
  // A quarter turn swaps 60 x 90 into 90 x 60. The residual angle is zero, so this goes through
  // the reorientation alone, and the test looks at the code, not the pixels.
  PixelPlaneRef turned = MakeBlankPlane(VRect(0, 0, 90, 60));
  EXPECT_EQ(kKernelRoutines.runRotatePlaneGuarded(source, turned, 9000, 3, kEdgeReplicate), 0);
}

}  // namespace
}  // namespace gvf
