/*
 * Checks the transforms by round trips, known bounds and matrices, and constant planes. Applied
 * sizes its destination with MapBounds and runs the transform, and Bytes flattens a plane so that
 * whole results can be compared. The random plane shows misplaced samples, while the constant one
 * shows fill or blending errors.
 */
#include "pixels/transform/engine/pixel_transforms.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/rotation.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"
#include "tests/support/random.h"

namespace gvf::engine {
namespace {

using EngineTransforms = PixelStorageTest;

// The channel takes a rect with the axes swapped, so the bounds are converted first. The bytes
// come out row by row without padding.
std::vector<uint8_t> Bytes(const PixelPlaneRef& plane) {
  const GRect g = SwapRectAxes(plane->GetBounds());
  std::vector<uint8_t> bytes(static_cast<size_t>(g.Width()) * g.Height());
  plane->Channel().ReadPlane(g, bytes.data(), g.Width());
  return bytes;
}

PixelPlaneRef Applied(const PixelTransform& transform, const PixelPlaneRef& source,
                      int16_t fill = 0, bool replicate = false) {
  // The destination matches the mapped bounds exactly, so each Apply writes straight into it,
  // without a temporary plane.
  PixelPlaneRef destination = MakeBlankPlane(transform.MapBounds(source->GetBounds()));
  transform.Apply(destination, source, fill, replicate);
  return destination;
}

TEST_F(EngineTransforms, FlipsAndQuarterTurnsRestoreEveryByte) {
  const VRect bounds(-150, -70, 260, 330);  // 410 rows, 400 columns, across several tiles
  const PixelPlaneRef source = NoisePlane(bounds, 9);
  for (const auto& [h, v] :
       {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    // The flip's rect is smaller than the plane and off its centre, so the bounds move as well:
    // horizontally -70..330 goes to -255..145, and the second flip brings it back.
    const PixelFlip flip(VRect(-20, 5, 40, 70), h, v);
    const PixelPlaneRef twice = Applied(flip, Applied(flip, source));
    EXPECT_EQ(twice->GetBounds(), bounds);
    EXPECT_EQ(Bytes(twice), Bytes(source));
  }
  for (const int32_t angle : {9000, -9000, 27000}) {
    const PixelRotation quarter(DoubleRect(bounds), angle);
    EXPECT_FALSE(quarter.Resamples());
    PixelPlaneRef turned = source;
    // Both sides are even, so the centre is whole and the turned bounds fall on whole samples:
    // rows -150..260 and columns -70..330 become -145..255 and -75..335.
    for (int turn = 0; turn < 4; ++turn) turned = Applied(quarter, turned);
    EXPECT_EQ(turned->GetBounds(), bounds) << angle;
    EXPECT_EQ(Bytes(turned), Bytes(source)) << angle;
  }
}

TEST_F(EngineTransforms, MapBoundsAndMatrices) {
  const PixelFlip none(VRect(0, 0, 10, 20), false, false);
  EXPECT_EQ(none.MapBounds(VRect(2, 3, 5, 8)), VRect(2, 3, 5, 8));
  EXPECT_TRUE(none.GetAffineMatrix()->IsIdentity());
  const PixelFlip horizontal(VRect(0, 0, 10, 20), true, false);
  EXPECT_EQ(horizontal.MapBounds(VRect(2, 3, 5, 8)), VRect(2, 12, 5, 17));

  const ScalingTransform scaling(VRect(0, 0, 3, 3), VRect(0, 0, 4, 4));
  EXPECT_EQ(scaling.MapBounds(VRect(1, 1, 2, 2)), VRect(1, 1, 3, 3));
  EXPECT_TRUE(scaling.ExtendsColorEdges());

  const PixelRotation threeQuarters(DoubleRect(0, 0, 10, 20), 27000);
  const VRect turned = threeQuarters.MapBounds(VRect(0, 0, 10, 20));
  EXPECT_EQ(turned.Height(), 20);
  EXPECT_EQ(turned.Width(), 10);
  const PixelRotation whole(DoubleRect(0, 0, 10, 20), 36000);
  EXPECT_EQ(whole.MapBounds(VRect(0, 0, 10, 20)), VRect(0, 0, 10, 20));
  EXPECT_FALSE(whole.Resamples());
  // Turning about (5, 5) sends x to 10 - y and y to x, so the corner (0, 0) lands at x = 10, y =
  // 0.
  EXPECT_EQ(*PixelRotation(DoubleRect(0, 0, 10, 10), 9000).GetAffineMatrix(),
            (AffineMatrix{0, 1, -1, 0, 10, 0}));

  // Exactly 45 degrees stays with the lower quarter turn; one hundredth more goes to the next,
  // leaving 4501 - 9000 = -4499.
  EXPECT_EQ(ReduceAngle(4500).residual, 4500);
  EXPECT_EQ(ReduceAngle(4501).residual, -4499);
  EXPECT_EQ(ReduceAngle(27000).residual, 0);
  // At 30 degrees each side grows to about 25000 * (0.866 + 0.5) = 34150, and the refusal comes
  // from MapBounds, before any plane is made.
  EXPECT_THROW(
      PixelRotation(DoubleRect(0, 0, 25000, 25000), 3000).MapBounds(VRect(0, 0, 25000, 25000)),
      Quellmark::OperationFailedException);
}

TEST_F(EngineTransforms, RotationsAndScalingsKeepConstantsAndFillTheCorners) {
  const VRect bounds(-40, -60, 200, 250);
  const PixelPlaneRef source = MakeFilledPlane(90, bounds);
  const PixelPlaneRef real = MakeBlankPlane(bounds);
  real->FillRect(bounds, 90);
  // 4500 is the largest residual, and the last two angles lie beyond a quarter turn, so they
  // combine a reorientation with a smaller rotation.
  for (const int32_t angle : {100, 3000, -3000, 4500, 12000, -17000}) {
    PixelRotation rotation(DoubleRect(bounds), angle);
    rotation.SetInterpolation(2);
    const PixelPlaneRef rotated = Applied(rotation, real, 255);
    // The middle keeps the constant, the corners take the fill.
    const VRect out = rotated->GetBounds();
    EXPECT_EQ(rotated->GetPixel({(out.top + out.bottom) / 2, (out.left + out.right) / 2}), 90)
        << angle;
    // The corner of the enclosing box lies outside the tilted source, so it shows the fill.
    EXPECT_EQ(rotated->GetPixel(out.TopLeft()), 255) << angle;
  }
  for (uint16_t kind = 0; kind <= 7; ++kind) {
    // Enlarges 240 rows to 500 while reducing 310 columns to 100, so each kind runs in both
    // directions.
    ScalingTransform scaling(bounds, VRect(3, 3, 503, 103));
    scaling.SetInterpolation(kind);
    // Edges are replicated because a kind that reads past the border would otherwise blend in the
    // fill of 0.
    for (const uint8_t value : Bytes(Applied(scaling, real, 0, true))) ASSERT_EQ(value, 90) << kind;
  }
}

}  // namespace
}  // namespace gvf::engine
