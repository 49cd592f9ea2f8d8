/*
 * Checks the gradient fills against geometry worked out in floating point, at exact landmarks and
 * at degenerate or extreme axes, then checks dithering, drawing in pieces and the gradient maps.
 * Most tests share one evenly rising ramp, so that a 16-bit output sample reveals which entry was
 * read; the last test mainly uses ramps with a few marked entries instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using testing::Each;
using testing::ElementsAre;

class Gradients : public PixelTablesTest {
 protected:
  // The 16-bit fills turn entry i of this ramp into 8 * i, or near enough to recover i.
  Gradients() {
    // A step is 15.9375, so entry 1 is stored as 16 and entry 2048 as exactly 32640, which scales
    // by 128 / 255 to 16384. Rounding moves a sample by less than 2, so adding 4 and dividing by 8
    // finds the entry again.
    for (int i = 0; i <= 4096; ++i) ramp_.push_back(std::lround(i * 65280.0 / 4096));
  }

  // Draws a plane of one sample that stands for `pixel`. The fills count their points from the
  // plane's first sample, so both points are shifted back by the pixel's position. With a single
  // row, the row step can be 0.
  int EntryAt(decltype(LinearGradient16) fill, VPoint start, VPoint end, VPoint pixel) {
    uint16_t sample;
    fill(&sample, start.v - pixel.v, start.h - pixel.h, end.v - pixel.v, end.h - pixel.h, 1, 1, 0,
         ramp_.data(), false, {});
    return (sample + 4) / 8;
  }

  std::vector<uint16_t> ramp_;
};

TEST_F(Gradients, FollowTheirGeometry) {
  Random random;
  for (const int reach : {5, 40, 300, 20000, 3000000}) {
    for (int trial = 0; trial < 4; ++trial) {
      const VPoint start{random.Int(-9, 20), random.Int(-9, 290)};
      // The horizontal part is at least 1 in size, so the axis never has zero length and the scale
      // below stays finite. Even trials point left, odd ones right.
      const VPoint axis{random.Int(-reach, reach), random.Int(1, reach) * (trial % 2 ? 1 : -1)};
      const PaddedPlane<uint16_t> blank(random, 12, 280);
      std::array planes = {blank, blank, blank, blank, blank};
      const std::array fills = {LinearGradient16, ReflectedGradient16, DiamondGradient16,
                                RadialGradient16, AngleGradient16};
      for (size_t k = 0; k < fills.size(); ++k) {
        fills[k](planes[k].Data(), start.v, start.h, start.v + axis.v, start.h + axis.h, 12, 280,
                 blank.RowBytes(), ramp_.data(), false, {});
        ASSERT_EQ(planes[k], blank.With(planes[k]));
      }
      blank.ForEach([&](int y, int x) {
        // Dividing by the squared axis length gives positions as fractions of the axis, with the
        // end point at 1. Rows grow downward, so a positive `across` is clockwise of the axis.
        const double dy = y - start.v, dx = x - start.h, scale = std::pow(axis.Length(), -2);
        const double along = (dy * axis.v + dx * axis.h) * scale;
        const double across = (dy * axis.h - dx * axis.v) * scale;
        const double positions[] = {along, std::abs(along),
                                    std::max(std::abs(along), std::abs(across)),
                                    std::hypot(along, across)};
        for (int k = 0; k < 4; ++k) {
          // Pixels behind the start or past the end take the nearest end of the ramp, hence the
          // clamp. The order of `positions` must match that of `fills`.
          ASSERT_NEAR((planes[k](y, x) + 4) / 8, 4096 * std::clamp(positions[k], 0.0, 1.0), 1.001);
        }
        // The start itself has no direction to compare; the return ends only this pixel's visit.
        if (dy == 0 && dx == 0) return;
        const double angle = std::atan2(across, along) * 2048 / std::numbers::pi;
        // A full turn is 4096 entries, but atan2 gives -2048 to 2048. The remainder takes the
        // shorter way round, so entries 4095 and 1 differ by 2.
        ASSERT_NEAR(std::remainder(planes[4](y, x) / 8.0 - angle, 4096), 0, 3);
      });
    }
  }
}

TEST_F(Gradients, HitTheirLandmarksExactly) {
  EXPECT_EQ(EntryAt(LinearGradient16, {0, 0}, {0, 100}, {7, 50}), 2048);
  EXPECT_EQ(EntryAt(ReflectedGradient16, {0, 0}, {0, 100}, {7, -50}), 2048);
  EXPECT_EQ(EntryAt(RadialGradient16, {0, 0}, {0, 100}, {30, 40}), 2048);
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {5, 0}), 1024);
  // An eighth of a turn is ideally 512. The 511 here pins the fill's own result, which the
  // geometry test's tolerance of 3 could not tell apart.
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {5, 5}), 511);
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {255, 512}), 301);
}

TEST_F(Gradients, SurviveDegenerateAxes) {
  for (const VPoint pixel : {VPoint{0, 0}, VPoint{3, 0}}) {
    EXPECT_EQ(EntryAt(LinearGradient16, {}, {}, pixel), 0);
    EXPECT_EQ(EntryAt(ReflectedGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(DiamondGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(RadialGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(AngleGradient16, {}, {}, pixel), pixel.v ? 1024 : 0);
  }
  for (const auto fill : {LinearGradient16, DiamondGradient16, RadialGradient16}) {
    // The axis spans 2^32 - 1 each way, more than a signed 32-bit integer holds, and the pixel at
    // 0 is halfway. A pixel with any other coordinate would overflow a subtraction in EntryAt.
    EXPECT_NEAR(EntryAt(*fill, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {}), 2048, 1);
  }
}

TEST_F(Gradients, DitherWithTheNoiseOfEachPixelsPlace) {
  constexpr int kCols = 9000;  // Across three runs of the table.
  const NoisePlace place{-5000, -2};
  // Every entry is 100.5, so the geometry has no influence, and a noise byte of 128 or more tips
  // the sample to 101.
  const std::vector<uint16_t> flat(4097, 100 * 256 + 128);
  std::vector<uint8_t> row(kCols);
  LinearGradient8(row.data(), 0, 0, 0, 9, 1, kCols, 0, flat.data(), true, place);
  std::vector<uint16_t> words(kCols, 16384);
  GradientMapGray(words.data(), words.data(), 1, kCols, 0, 0, 16, true, ramp_.data(), place);
  for (int x = 0; x < kCols; ++x) {
    const uint8_t noise = *NoiseAt(place.Moved(x, 0));
    ASSERT_EQ(row[x], 100 + noise / 128) << x;
    ASSERT_EQ((words[x] + 4) / 8, 2048 - 16 + noise % 32) << x;
  }
}

// Draws a plane whole, then again in pieces cut at random rows and columns and drawn in a random
// order; draw(plane, top, left, rows, cols) draws the piece at (top, left) of the plane.
template <class Sample, class Draw>
void ExpectPiecesToMakeTheWhole(Random& random, Draw draw) {
  constexpr int kRows = 5, kCols = 4700;
  const PaddedPlane<Sample> blank(random, kRows, kCols);
  PaddedPlane<Sample> whole = blank, pieces = blank;
  draw(whole, 0, 0, kRows, kCols);
  std::vector<GRect> rects;
  for (int top = 0; top < kRows;) {
    const int bottom = std::min(kRows, top + random.Int(1, 3));
    for (int left = 0; left < kCols;) {
      const int right = std::min(kCols, left + random.Int(1, 2500));
      rects.emplace_back(left, top, right, bottom);
      left = right;
    }
    top = bottom;
  }
  // A Fisher-Yates shuffle. Drawn in order, a write past a piece's right edge would be covered by
  // the next piece; drawn at random, it can survive and show.
  for (size_t i = rects.size(); i > 1; --i) std::swap(rects[i - 1], rects[random.Int(0, i - 1)]);
  for (const GRect& r : rects) draw(pieces, r.top, r.left, r.Height(), r.Width());
  ASSERT_EQ(pieces, whole);
}

TEST_F(Gradients, DitheredPlanesDrawnInPiecesAreThePlaneDrawnWhole) {
  Random random(58);
  const NoisePlace place{-300, 11};
  const std::array fills8 = {LinearGradient8, RadialGradient8, AngleGradient8, ReflectedGradient8,
                             DiamondGradient8};
  for (const auto fill : fills8) {
    ExpectPiecesToMakeTheWhole<uint8_t>(
        random, [&](auto& plane, int top, int left, int rows, int cols) {
          // A piece counts the gradient's points from its own first sample, so they move back by
          // (top, left) while the noise place moves forward. For a piece at (2, 1000) the start
          // (2, 40) becomes (0, -960).
          fill(&plane(top, left), 2 - top, 40 - left, 4 - top, 4000 - left, rows, cols,
               plane.RowBytes(), ramp_.data(), true, place.Moved(left, top));
        });
  }
  const std::array fills16 = {LinearGradient16, RadialGradient16, AngleGradient16,
                              ReflectedGradient16, DiamondGradient16};
  for (const auto fill : fills16) {
    ExpectPiecesToMakeTheWhole<uint16_t>(
        random, [&](auto& plane, int top, int left, int rows, int cols) {
          fill(&plane(top, left), 2 - top, 40 - left, 4 - top, 4000 - left, rows, cols,
               plane.RowBytes(), ramp_.data(), true, place.Moved(left, top));
        });
  }

  PaddedPlane<uint8_t> source(random, 5, 4700);
  const uint16_t* ramp = ramp_.data();
  ExpectPiecesToMakeTheWhole<uint8_t>(
      random, [&](auto& plane, int top, int left, int rows, int cols) {
        GradientMapGray(&source(top, left), &plane(top, left), rows, cols, source.RowBytes(),
                        plane.RowBytes(), 8, true, ramp, place.Moved(left, top));
      });
  PaddedPlane<uint16_t> words(random, 5, 4700);
  ExpectPiecesToMakeTheWhole<uint16_t>(
      random, [&](auto& plane, int top, int left, int rows, int cols) {
        GradientMapGray(&words(top, left), &plane(top, left), rows, cols, words.RowBytes(),
                        plane.RowBytes(), 16, true, ramp, place.Moved(left, top));
      });
  // Four input planes side by side in each row; the four outputs are alike.
  const PaddedPlane<uint8_t> wide(random, 5, 4 * 4700);
  ExpectPiecesToMakeTheWhole<uint8_t>(
      random, [&](auto& plane, int top, int left, int rows, int cols) {
        const uint8_t* at = wide.Data() + top * wide.RowBytes() + left;
        uint8_t* out = &plane(top, left);
        const NoisePlace moved = place.Moved(left, top);
        const ptrdiff_t step = wide.RowBytes();
        GradientMapCMYK(at, at + 4700, at + 2 * 4700, at + 3 * 4700, out, out, out, out, rows, cols,
                        step, plane.RowBytes(), 8, true, ramp, ramp, ramp, ramp, moved);
      });
}

TEST_F(Gradients, MapsReadTheEntryOfThePixelsBrightness) {
  std::vector<uint16_t> marks(4097), unmarked(4097, 65280);
  // The marks sit where known pixels land: gray 255 at 255 * 16, RGB white at the last entry, red
  // alone at (4934 * 255 + 512) >> 10 = 1229, and full colours with black at 128 at 2056.
  marks[4080] = 1 << 8;
  marks[4096] = 2 << 8;
  marks[1229] = 3 << 8;
  marks[2056] = 4 << 8;
  const uint16_t* ramps[] = {marks.data(), unmarked.data(), marks.data(), unmarked.data()};
  const uint8_t full = 255, none = 0, half = 128;
  std::array<uint8_t, 4> out{};
  GradientMapOneToThree(&full, &out[0], &out[1], &out[2], 1, 1, 0, 0, 8, false, ramps[0], ramps[1],
                        ramps[2], {});
  // The second ramp is 255 throughout, which shows that each plane uses its own ramp. The fourth
  // byte stays 0 because three planes are written.
  EXPECT_THAT(out, ElementsAre(1, 255, 1, 0));
  for (const auto& [others, mark] : {std::pair{&full, 2}, {&none, 3}}) {
    GradientMapRGB(&full, others, others, &out[0], &out[1], &out[2], 1, 1, 0, 0, 8, false, ramps[0],
                   ramps[1], ramps[2], {});
    EXPECT_THAT(out, ElementsAre(mark, 255, mark, 0));
  }
  GradientMapCMYK(&full, &full, &full, &half, &out[0], &out[1], &out[2], &out[3], 1, 1, 0, 0, 8,
                  false, ramps[0], ramps[1], ramps[2], ramps[3], {});
  EXPECT_THAT(out, ElementsAre(4, 255, 4, 255));

  std::array<uint16_t, 4> words = {65535, 32768, 65535, 65535};
  const uint16_t* ramp = ramp_.data();
  GradientMapCMYK(&words[0], &words[1], &words[2], &words[3], &words[0], &words[1], &words[2],
                  &words[3], 1, 1, 0, 0, 16, false, ramp, ramp, ramp, ramp, {});
  // 65535 is pinned to 32768 before the lookup, so all four inputs count as full and entry 4096
  // comes out as 32768.
  EXPECT_THAT(words, Each(32768));
}

}  // namespace
}  // namespace gvf::routines
