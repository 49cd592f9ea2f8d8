/*
 * Checks the weight table, the angle and matrix helpers, and the turns, shears and stretches on
 * channels of repeatable noise or one constant value. Quarter turns are compared pixel by pixel
 * with a plain formula. Sheared results are checked through properties that must survive
 * resampling, such as which values may occur and which points stay covered.
 */
#include "pixels/transform/channel/channel_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <vector>

#include "foundation/progress/progress_scope.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using ChannelRotation = PixelStorageTest;

// The values stop at 254, which leaves 255 free as a fill that no source pixel holds. The same
// seed and bounds are meant to give the same channel.
TiledChannel NoiseChannel(const GRect& bounds, uint64_t seed, int32_t lowest = 0) {
  Random random(seed);
  TiledChannel channel(bounds, 0);
  std::vector<uint8_t> bytes(static_cast<size_t>(bounds.Width()) * bounds.Height());
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.Int(lowest, 254));
  channel.WritePlane(bounds, bytes.data(), bounds.Width());
  return channel;
}

TEST_F(ChannelRotation, ShearPhasesAreNormalisedCubics) {
  EXPECT_EQ(ShearPhase(0), (std::array<int16_t, 4>{0, 16384, 0, 0}));
  EXPECT_EQ(ShearPhase(1), (std::array<int16_t, 4>{-360, 16349, 407, -12}));
  EXPECT_EQ(ShearPhase(16), (std::array<int16_t, 4>{-1536, 9728, 9728, -1536}));
  for (int32_t i = 0; i < kShearPhaseCount; ++i) {
    // A sum of 16384 is what keeps a constant area constant under interpolation.
    EXPECT_EQ(std::accumulate(ShearPhase(i).begin(), ShearPhase(i).end(), 0), 16384) << i;
  }
}

TEST_F(ChannelRotation, AnglesComeIntoOneTurn) {
  EXPECT_EQ(NormalizeAngle360(-720.5), 359.5);
  EXPECT_EQ(NormalizeAngle360(360), 0);
  EXPECT_EQ(NormalizeAngle360(1e300), std::fmod(1e300, 360));
  EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::quiet_NaN()), 0);
  // Positive angles are clockwise with y down, so a point on the x axis turns onto the positive y
  // axis.
  EXPECT_EQ(RotatePointAbout({10, 0}, {0, 0}, 90), GPoint(0, 10));
  // The determinant is 1 * 4 - 2 * 2 = 0, so the matrix must come back untouched.
  AffineMatrix singular{1, 2, 2, 4, 5, 6};
  InvertAffine(singular);
  EXPECT_EQ(singular, (AffineMatrix{1, 2, 2, 4, 5, 6}));
}

TEST_F(ChannelRotation, QuarterTurnsMovePixelsExactly) {
  const GRect bounds(-30, 20, 170, 300);  // across several tiles
  const TiledChannel source = NoiseChannel(bounds, 4);
  LProgressScope progress;
  // About the origin, each turn of every pixel lands where the plain turn puts it.
  struct Case {
    double angle;
    // Gives the new place of a pixel, not of a point. Pixel y covers y to y + 1, which turns to -y
    // - 1 to -y, hence the extra -1 wherever a coordinate changes sign.
    GPoint (*landing)(GPoint);
  };
  const Case cases[] = {
      {90,
       [](GPoint p) {
         return GPoint{-p.y - 1, p.x};
       }},
      {180,
       [](GPoint p) {
         return GPoint{-p.x - 1, -p.y - 1};
       }},
      {270,
       [](GPoint p) {
         return GPoint{p.y, -p.x - 1};
       }},
  };
  for (const Case& c : cases) {
    TiledChannel turned = source;
    // Interpolation is on and the fill is 7, yet neither may show: a multiple of 90 degrees leaves
    // no rest, so no shear runs.
    RotateChannel(turned, {0, 0}, c.angle, true, 7, progress);
    const GPoint a = c.landing(bounds.TopLeft());
    const GPoint b = c.landing({bounds.right - 1, bounds.bottom - 1});
    EXPECT_EQ(turned.GetBounds(), GRect(std::min(a.x, b.x), std::min(a.y, b.y),
                                        std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1))
        << c.angle;
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
      for (int32_t x = bounds.left; x < bounds.right; ++x) {
        ASSERT_EQ(turned.GetPixel(c.landing({x, y})), source.GetPixel({x, y}))
            << c.angle << ": " << x << "," << y;
      }
    }
  }
  // Four turns about another centre restore every byte and the bounds.
  for (const double angle : {90.0, 180.0, 270.0}) {
    TiledChannel round = source;
    // A centre away from the origin takes the placement by rounded middles, so this also shows
    // that its rounding does not drift over four turns.
    for (int turn = 0; turn < 4; ++turn) RotateChannel(round, {33, -12}, angle, false, 0, progress);
    EXPECT_EQ(round, source) << angle;
  }
  TiledChannel untouched = source;
  // 360 degrees normalises to 0, so no pass runs and the channel must still share its storage with
  // the source, while progress is reported as complete.
  RotateChannel(untouched, {5, 5}, 360, true, 0, progress);
  EXPECT_TRUE(untouched.SharesRep(source));
  EXPECT_EQ(progress.GetProgress(), 1.0);
}

TEST_F(ChannelRotation, ShearsInventNoValuesWithoutInterpolation) {
  const GRect bounds(0, 0, 150, 90);
  // Source values start at 1 and the fill is 255, so a 0 in the result would be an invented value.
  const TiledChannel source = NoiseChannel(bounds, 8, 1);
  std::set<uint8_t> values;
  for (int32_t y = 0; y < 90; ++y) {
    for (int32_t x = 0; x < 150; ++x) values.insert(source.GetPixel({x, y}));
  }
  values.insert(255);
  // -30 normalises to 330, which leaves a rest of -30 and no quarter turn; 120 runs a quarter turn
  // before its shears.
  for (const double angle : {30.0, -30.0, 45.0, 120.0}) {
    TiledChannel rotated = source;
    LProgressScope progress;
    RotateChannel(rotated, {75, 45}, angle, false, 255, progress);
    const GRect out = rotated.GetBounds();
    // The tightest case is 120 degrees, where the exact width is 150 * 0.5 + 90 * 0.866, about
    // 153.
    EXPECT_GT(out.Width(), 150) << angle;
    for (int32_t y = out.top; y < out.bottom; ++y) {
      for (int32_t x = out.left; x < out.right; ++x) {
        ASSERT_TRUE(values.count(rotated.GetPixel({x, y}))) << angle << " " << x << "," << y;
      }
    }
    EXPECT_EQ(rotated.GetPixel(out.TopLeft()), 255) << angle;
  }
}

TEST_F(ChannelRotation, RotatingAConstantKeepsItInside) {
  TiledChannel channel(GRect(0, 0, 200, 120), 77);
  LProgressScope progress;
  RotateChannel(channel, {100, 60}, 30, true, 0, progress);
  EXPECT_EQ(channel.GetPixel({100, 60}), 77);
  EXPECT_EQ(channel.GetPixel(channel.GetBounds().TopLeft()), 0);
  // The rotated channel's pixels about the centre.
  const double t = 30 * 3.14159265358979 / 180;
  const double x = 100 + 80 * std::cos(t);
  const double y = 60 + 80 * std::sin(t);
  // The point 80 to the right of the centre turns to about (169.3, 100). This also fixes the
  // direction: turned the other way, the same spot would trace back to about 69 below the centre,
  // past the half height of 60, and hold the fill.
  EXPECT_EQ(channel.GetPixel({static_cast<int32_t>(x), static_cast<int32_t>(y)}), 77);
}

TEST_F(ChannelRotation, StretchesMapRowsOntoTheirEdges) {
  const TiledChannel source = NoiseChannel(GRect(0, 0, 40, 30), 12);
  // The same span on every row: a plain copy, shifted by 5.
  TiledChannel copy = source;
  LProgressScope progress;
  // The span of 40 equals the row length, so the step is exactly 1 and nearest sampling copies
  // every sample.
  StretchChannelRows(copy, 5, 45, 5, 45, false, 0, progress);
  EXPECT_EQ(copy.GetBounds(), GRect(5, 0, 45, 30));
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      ASSERT_EQ(copy.GetPixel({x + 5, y}), source.GetPixel({x, y})) << x << "," << y;
    }
  }
  // Twice as wide along the columns, with a constant staying constant inside.
  TiledChannel constant(GRect(0, 0, 20, 20), 90);
  StretchChannelColumns(constant, 0, 40, 0, 40, true, 0, progress);
  EXPECT_EQ(constant.GetBounds(), GRect(0, 0, 20, 40));
  // Rows near the ends are left out because their taps reach the fill. Row 1 lies at source
  // position 0.5, where the tap before the first sample reads 0 with weight -1536; rows 4 to 35
  // read source samples alone.
  EXPECT_EQ(constant.IsConstantIn(GRect(0, 4, 20, 36)), 90);
}

}  // namespace
}  // namespace gvf
