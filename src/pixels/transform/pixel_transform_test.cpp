/*
 * Drives the document transforms over small layers and single channels, mostly a red disc on
 * transparent black, and checks bounds, pixel values and the failure thrown. Where pixels must
 * survive, after a double flip, a cancellation or a refusal, they are compared with a copy taken
 * beforehand. Points are written (v, h) while rects and pixel positions are horizontal first, so
 * expected corners look swapped.
 */
#include "pixels/transform/pixel_transform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "tests/support/canceller.h"
#include "tests/support/failures.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

using DocumentTransforms = PixelStorageTest;

// A red disc on transparent black.
ImageTileArray RedDisc(const GRect& bounds, double radius) {
  ImageTileArray array(bounds, RGBColorSpace::Instance(), 0, 0, true);
  const double cx = (bounds.left + bounds.right) / 2.0;
  const double cy = (bounds.top + bounds.bottom) / 2.0;
  for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
    for (int32_t x = bounds.left; x < bounds.right; ++x) {
      // Distances run from pixel centres: at radius 7 in 24 by 16 the middle rows keep offsets up
      // to 6.5, which are columns 5 to 18, the 14 columns that the size-limit cases count on.
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius) continue;
      array.ChannelAt(0).SetPixel({x, y}, 255);
      array.ChannelAt(kTransparencyIndex).SetPixel({x, y}, 255);
    }
  }
  return array;
}

int32_t EngineAngle(const PixelRotation& rotation) {
  return static_cast<const engine::PixelRotation*>(rotation.GetEngine())->GetAngle();
}

TEST_F(DocumentTransforms, RotationsTakeHundredthsOfADegree) {
  const GRect rect(0, 0, 10, 10);
  EXPECT_EQ(EngineAngle(PixelRotation(rect, 30)), 3000);
  EXPECT_EQ(EngineAngle(PixelRotation(rect, 30.25)), 3025);
  EXPECT_EQ(EngineAngle(PixelRotation(rect, -0.5)), -50);
  // Kinds 5 to 7 are applied as bicubic.
  TiledChannel channel(rect, 9);
  LProgressScope progress;
  PixelRotation(rect, 10).TransformChannel(channel, 6, false, 0, progress);
  // Held in a variable because the interpolation is read back from its engine, which keeps the
  // last kind set.
  const PixelRotation rotation(rect, 10);
  rotation.TransformChannel(channel, 7, false, 0, progress);
  EXPECT_EQ(rotation.GetEngine()->GetInterpolation(), 2);
}

TEST_F(DocumentTransforms, ARotatedDiscHasNoDarkFringe) {
  const GRect bounds(-40, -20, 160, 150);
  ImageTileArray disc = RedDisc(bounds, 60);
  LProgressScope progress;
  PixelRotation(bounds, 30).TransformTileArray(disc, 2, 255, progress);
  const GRect out = disc.GetBounds();
  int32_t covered = 0;
  for (int32_t y = out.top; y < out.bottom; ++y) {
    for (int32_t x = out.left; x < out.right; ++x) {
      // Colour under clear pixels does not show, so only covered ones are checked.
      if (disc.ChannelAt(kTransparencyIndex).GetPixel({x, y}) == 0) continue;
      ++covered;
      // Black mixed in from outside the disc would pull red below 250 along the rim; the bleeding
      // before resampling prevents it.
      ASSERT_GE(disc.ChannelAt(0).GetPixel({x, y}), 250) << x << "," << y;
      ASSERT_LE(disc.ChannelAt(1).GetPixel({x, y}), 5) << x << "," << y;
    }
  }
  // The area is about 11,310; a rim pixel counts however faint, and a ring one pixel wide round
  // the disc holds about 377, so 400 allows for it.
  EXPECT_NEAR(covered, 3.14159 * 60 * 60, 400);
}

TEST_F(DocumentTransforms, FlipsCopyEveryChannelOverTheFullBounds) {
  const GRect bounds(-10, 5, 290, 180);
  ImageTileArray array = RedDisc(bounds, 40);
  Random random(3);
  // These pixels, from (60, 20) to (87, 29), lie outside the disc and so under clear transparency;
  // they survive two flips only if the flip neither crops to the content nor alters hidden colour.
  for (int32_t y = 20; y < 30; ++y) array.ChannelAt(2).SetPixel({y * 3, y}, random.Byte());
  const ImageTileArray original = array;
  const PixelFlip flip(bounds, true, true);
  LProgressScope progress;
  flip.TransformTileArray(array, 2, 255, progress);
  EXPECT_EQ(array.GetBounds(), bounds);
  flip.TransformTileArray(array, 2, 255, progress);
  EXPECT_TRUE(array.Equals(original));
}

TEST_F(DocumentTransforms, EmptyLayersBecomeOnePixelExceptUnderAFlip) {
  const GRect bounds(0, 0, 100, 60);
  for (const bool flip : {false, true}) {
    ImageTileArray array(bounds, RGBColorSpace::Instance(), 40, 0, true);
    LProgressScope progress;
    if (flip) {
      PixelFlip(bounds, true, false).TransformTileArray(array, 1, 255, progress);
      EXPECT_EQ(array.GetBounds(), bounds);
    } else {
      ScalingTransform(bounds, GRect(0, 0, 50, 30)).TransformTileArray(array, 1, 255, progress);
      // The pixel sits at the middle of the source, (50, 30), not of the 50 by 30 destination,
      // which would be (25, 15).
      EXPECT_EQ(array.GetBounds(), GRect(50, 30, 51, 31));
      EXPECT_EQ(array.ChannelAt(0).GetPixel({50, 30}), kEmptyColor);
      EXPECT_EQ(array.ChannelAt(kTransparencyIndex).GetPixel({50, 30}), 0);
    }
  }
  TiledChannel empty;
  LProgressScope progress;
  PixelRotation(bounds, 30).TransformChannel(empty, 1, false, 0, progress);
  EXPECT_EQ(empty.GetBounds(), GRect(0, 0, 1, 1));
}

TEST_F(DocumentTransforms, ScalingRepeatsColourEdgesAndCancellingChangesNothing) {
  const GRect bounds(0, 0, 80, 80);
  ImageTileArray opaque(bounds, RGBColorSpace::Instance(), 200, 255, false);
  LProgressScope progress;
  // The fill is 0, so an edge that took it in would fall below 200.
  ScalingTransform(bounds, GRect(0, 0, 130, 50)).TransformTileArray(opaque, 2, 0, progress);
  EXPECT_EQ(opaque.ChannelAt(0).IsConstantIn(opaque.GetBounds()), 200);

  ImageTileArray disc = RedDisc(bounds, 30);
  const ImageTileArray before = disc;
  Canceller canceller;
  LProgressScope cancelled;
  cancelled.AddListener(&canceller);
  EXPECT_THROW(PixelRotation(bounds, 20).TransformTileArray(disc, 2, 255, cancelled),
               CancelException);
  EXPECT_TRUE(disc.Equals(before));
  TiledChannel channel = before.GetChannel(0);
  EXPECT_THROW(PixelRotation(bounds, 20).TransformChannel(channel, 2, false, 0, cancelled),
               CancelException);
  EXPECT_TRUE(channel == before.GetChannel(0));
}

TEST_F(DocumentTransforms, FreeTransformsKeepTheCentre) {
  const GRect rect(10, 20, 110, 70);
  const auto same = FreeTransformQuad(rect, 1, 1, 0, 0, 0);
  EXPECT_EQ(same[0], DoublePoint(20, 10));
  EXPECT_EQ(same[2], DoublePoint(70, 110));
  // The top-left lies at (-50, -25) from the centre, horizontal first; scaling makes that (-100,
  // -12.5) and the quarter turn (12.5, -100).
  const auto turned = FreeTransformQuad(rect, 2, 0.5, 90, 0, 0);
  // Twice as wide and half as high, then a quarter turn about (60, 45).
  EXPECT_NEAR(turned[0].h, 60 + 12.5, 1e-9);
  EXPECT_NEAR(turned[0].v, 45 - 100, 1e-9);
  // Ten down times tan 45 = 1 moves the point ten to the right.
  const AffineMatrix skew = SkewMatrix(45, 0);
  EXPECT_NEAR(skew.TransformPoint({10, 0}).h, 10, 1e-12);
}

TEST_F(DocumentTransforms, TransformsBeyondThePlaneLimitAreRefusedBeforeAnyWork) {
  // 16 rows skewed by 89.9999 degrees reach 9 million columns; near and at a right angle the
  // corners reach too far even to plan. Each is refused at once, leaving the pixels as they were.
  const GRect bounds(0, 0, 24, 16);
  struct Case {
    const char* what;
    std::function<std::unique_ptr<PixelTransform>()> make;
    const char* failure;
  };
  const auto skew = [&](double degrees) {
    // The inner closure copies the angle, since the parameter is gone by the time the case is
    // made.
    return [=] { return std::make_unique<DistortTransform>(bounds, 1, 1, 0, degrees, 0); };
  };
  const Case cases[] = {
      {"skew 89.9999", skew(89.9999), "ShapeTooBig"},
      {"skew 89.99999", skew(89.99999), "ShapeTooBig"},
      {"skew 90", skew(90), "ShapeTooBig"},
      {"skew -90", skew(-90), "ShapeTooBig"},
      {"skew 89", skew(89), "none"},  // 16 rows reach 917 columns
      {"far corners",
       [&] {
         const std::array<DoublePoint, 4> corners{DoublePoint(0, 0), DoublePoint(0, 24),
                                                  DoublePoint(16, 900000), DoublePoint(16, -9e5)};
         return std::make_unique<DistortTransform>(bounds, corners, 0);
       },
       "ShapeTooBig"},
      // The disc's 14 of 24 columns become 35,000 of 60,000 columns, or 17,500 of 30,000.
      {"scaling to 60000 columns",
       [&] { return std::make_unique<ScalingTransform>(bounds, GRect(0, 0, 60000, 16)); },
       "ShapeTooBig"},
      {"scaling to 30000 columns",
       [&] { return std::make_unique<ScalingTransform>(bounds, GRect(0, 0, 30000, 16)); }, "none"},
  };
  for (const Case& c : cases) {
    // Building the transform sits outside FailureOf, so even a right-angle skew has to construct
    // without throwing; the refusal belongs to the calls below.
    const std::unique_ptr<PixelTransform> transform = c.make();
    ImageTileArray disc = RedDisc(bounds, 7);
    const ImageTileArray before = disc;
    TiledChannel channel = before.GetChannel(0);
    LProgressScope progress;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureOf([&] { transform->TransformTileArray(disc, 2, 255, progress); }), c.failure)
        << c.what;
    // A channel is mapped by its full bounds, not its content, so in the last case it grows to all
    // 30,000 columns and still passes.
    EXPECT_EQ(FailureOf([&] { transform->TransformChannel(channel, 2, false, 0, progress); }),
              c.failure)
        << c.what;
    EXPECT_EQ(FailureOf([&] { transform->RequireWithinLimits(bounds); }), c.failure) << c.what;
    // One second spans all three calls, which holds the refusals to coming before large planes are
    // filled.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    // The accepted cases have changed both by now, so only refusals are compared with the copy.
    if (std::string(c.failure) != "none") {
      EXPECT_TRUE(disc.Equals(before)) << c.what;
      EXPECT_TRUE(channel == before.GetChannel(0)) << c.what;
    }
  }
}

}  // namespace
}  // namespace gvf::Teluvar
