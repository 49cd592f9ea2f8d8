/*
 * Checks the unsharp mask against results worked out independently: a per-pixel formula applied to
 * a separately computed blur, hand-traced planes for the preparation, and a plain scan model for
 * the carrying of colour. The fixture builds small arrays from byte planes and reads channels back
 * as bytes, so that expectations can be compared as vectors. Random inputs come from numbered
 * seeds, one for each test that uses them.
 */
#include "pixels/engine/gaussian/unsharp_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Teluvar::ImageTileArray;
using Bytes = std::vector<uint8_t>;

class UnsharpMaskTest : public PixelStorageTest {
 protected:
  // Takes one plane per channel in index order; with transparency, the last plane is the
  // transparency.
  static ImageTileArray Array(const GRect& bounds, const std::vector<Bytes>& channels,
                              const Teluvar::ColorSpace* space, bool hasTransparency) {
    ImageTileArray array(bounds, space, 0, 255, hasTransparency);
    for (size_t c = 0; c < channels.size(); ++c) {
      // With {red, blue, blue, transparency} the first three planes go to channels 0, 1 and 2 and
      // the fourth to kTransparencyIndex. Without transparency the last plane keeps its own
      // number.
      const int index =
          c + 1 == channels.size() && hasTransparency ? kTransparencyIndex : static_cast<int>(c);
      array.WriteChannelPixels(bounds, channels[c].data(), bounds.Width(), 1, index);
    }
    return array;
  }

  static Bytes Channel(const ImageTileArray& array, int index) {
    const GRect bounds = array.GetBounds();
    Bytes bytes(static_cast<size_t>(bounds.Area()));
    array.ReadChannelPixels(bounds, bytes.data(), bounds.Width(), 1, index);
    return bytes;
  }

  static Bytes RandomBytes(size_t count, Random& random) {
    Bytes bytes(count);
    random.Fill(bytes);
    return bytes;
  }

  LProgressScope progress_;
};

// With amounts that are whole multiples, s + sign(s - b) * max(0, |s - b| * a / 100 - t) is exact.
TEST_F(UnsharpMaskTest, PushesPixelsAwayFromTheirBlurBeyondTheThreshold) {
  Random random(8);
  const GRect bounds(0, 0, 140, 130);  // More than one tile.
  const Bytes colour = RandomBytes(140 * 130, random);
  const ImageTileArray source = Array(bounds, {colour}, Teluvar::GrayColorSpace::Instance(), false);
  // The source has no transparency, so the preparation copies it unchanged and this blur is the
  // one the sharpening works from.
  const Bytes blurred = Channel(GaussianBlurTiles(source, 1.5f, bounds, progress_), 0);
  struct Case {
    int32_t amount;
    int32_t threshold;
  };
  // The last case shows the threshold biting at a high amount: a difference of 85 gives 255 - 255
  // = 0 and moves nothing, while 86 gives 258 - 255 = 3.
  for (const Case c : {Case{100, 0}, Case{100, 12}, Case{200, 3}, Case{300, 255}}) {
    const Bytes result =
        Channel(UnsharpMaskTiles(source, 1.5f, c.amount, c.threshold, progress_, bounds), 0);
    for (size_t i = 0; i < colour.size(); ++i) {
      const int32_t s = colour[i];
      const int32_t difference = s - blurred[i];
      // For s = 100, a blur of 90, amount 200 and threshold 3 the push is 20 - 3 = 17, so 117 is
      // expected.
      const int32_t push = std::max(0, std::abs(difference) * c.amount / 100 - c.threshold);
      const int32_t expected = std::clamp(s + (difference < 0 ? -push : push), 0, 255);
      ASSERT_EQ(result[i], expected) << c.amount << "/" << c.threshold << " at " << i;
    }
  }
}

TEST_F(UnsharpMaskTest, ParametersAreHeldToTheirRanges) {
  Random random(9);
  const GRect bounds(0, 0, 40, 30);
  const ImageTileArray source =
      Array(bounds, {RandomBytes(1200, random)}, Teluvar::GrayColorSpace::Instance(), false);
  const auto run = [&](float radius, int32_t amount, int32_t threshold) {
    return Channel(UnsharpMaskTiles(source, radius, amount, threshold, progress_, bounds), 0);
  };
  // Each of these four pairs puts a value outside its range beside the limit it is held to, and
  // expects identical pixels.
  EXPECT_EQ(run(1.0f, 0, 0), run(1.0f, 1, 0));
  EXPECT_EQ(run(1.0f, 600, 0), run(1.0f, 500, 0));
  EXPECT_EQ(run(0.01f, 80, 0), run(0.1f, 80, 0));
  EXPECT_EQ(run(900.0f, 80, 0), run(250.0f, 80, 0));
  // The threshold is held to 255. At 80 per cent even a difference of 255 comes to 204, so no
  // pixel gets past it and the source comes back unchanged.
  EXPECT_EQ(run(2.0f, 80, 300), Channel(source, 0));
  EXPECT_EQ(GetUnsharpDefaultAmount(), 50);
  EXPECT_EQ(GetUnsharpDefaultRadius(), 1.0f);
  EXPECT_EQ(GetUnsharpDefaultThreshold(), 0);
}

// Opaque red at the left end, blue at the right, nothing between: the nearer colour wins, along
// the row and then down the columns into a row that had no colour of its own.
TEST_F(UnsharpMaskTest, PreparationCarriesNearColoursIntoTransparentPixels) {
  const GRect bounds(0, 0, 6, 2);
  // The 9s mark colours nobody sees; each has to be replaced. Indices 0 to 5 are the first row, 6
  // to 11 the second.
  const Bytes red = {200, 9, 9, 9, 9, 10, 9, 9, 9, 9, 9, 9};
  const Bytes blue = {20, 9, 9, 9, 9, 230, 9, 9, 9, 9, 9, 9};
  // The left pixel's 128 is raised to 255 before the scans, so both ends start equally strong and
  // the row splits in the middle.
  const Bytes transparency = {128, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0};
  const ImageTileArray source =
      Array(bounds, {red, blue, blue, transparency}, Teluvar::RGBColorSpace::Instance(), true);
  const ImageTileArray prepared = PrepareUnsharpSource(source);
  // In the first row the scan back stops taking pixels at the third one, whose strength of 253 is
  // above the 252 that arrives from the right. The second row is all 0, so the row scans leave it
  // alone and the scan down the columns fills it.
  EXPECT_EQ(Channel(prepared, 0), (Bytes{200, 200, 200, 10, 10, 10, 200, 200, 200, 10, 10, 10}));
  EXPECT_EQ(Channel(prepared, 1), (Bytes{20, 20, 20, 230, 230, 230, 20, 20, 20, 230, 230, 230}));
  // Two-valued, and the strength that carried the colour where one was carried.
  const Bytes carried = {255, 254, 253, 253, 254, 255, 254, 253, 252, 252, 253, 254};
  EXPECT_EQ(Channel(prepared, kTransparencyIndex), carried);

  // The sharpened result is the prepared copy, its colours corrected.
  const ImageTileArray result = UnsharpMaskTiles(source, 1.0f, 100, 0, progress_, bounds);
  EXPECT_EQ(Channel(result, kTransparencyIndex), carried);
}

// One scan along a line of (colour, strength) pixels, written out plainly.
void ModelScan(std::vector<std::pair<uint8_t*, uint8_t*>> line) {
  // The line must hold at least one pixel. The pairs point into the caller's planes, so a scan
  // changes them in place and the next scan starts from its results.
  int32_t strength = *line[0].second;
  uint8_t colour = *line[0].first;
  for (size_t i = 1; i < line.size(); ++i) {
    // The colour is carried here by value, where the code under test remembers the position of the
    // source.
    const int32_t fallen = std::max(strength - 1, 1);
    if (strength == 0 || *line[i].second > fallen) {
      strength = *line[i].second;
      colour = *line[i].first;
    } else {
      *line[i].first = colour;
      *line[i].second = static_cast<uint8_t>(strength = fallen);
    }
  }
}

TEST_F(UnsharpMaskTest, CarryingFollowsEveryRowAndThenEveryColumn) {
  Random random(11);
  constexpr int32_t kWidth = 37;
  constexpr int32_t kHeight = 23;
  const GRect bounds(0, 0, kWidth, kHeight);
  Bytes colour = RandomBytes(kWidth * kHeight, random);
  Bytes strength(colour.size());
  // About one pixel in 30 is a source, some 28 of 851, so most pixels depend on a carried colour
  // and a row may well have no source at all.
  for (uint8_t& s : strength) s = random.OneIn(30) ? 255 : 0;
  // The array takes its pixels before the model runs, because the model overwrites `colour` and
  // `strength`.
  ImageTileArray array =
      Array(bounds, {colour, strength}, Teluvar::GrayColorSpace::Instance(), true);
  // A copy of its own, so that the code and the model each start from the same untouched
  // strengths.
  Bytes carried = strength;
  CarryColourAlongLines(array, carried.data());

  const auto at = [&](int32_t x, int32_t y) {
    const size_t i = static_cast<size_t>(y * kWidth + x);
    return std::pair{&colour[i], &strength[i]};
  };
  for (int32_t y = 0; y < kHeight; ++y) {
    std::vector<std::pair<uint8_t*, uint8_t*>> row;
    for (int32_t x = 0; x < kWidth; ++x) row.push_back(at(x, y));
    ModelScan(row);
    // The same pointers in reverse order give the scan back over what the forward scan has just
    // written.
    ModelScan({row.rbegin(), row.rend()});
  }
  for (int32_t x = 0; x < kWidth; ++x) {
    std::vector<std::pair<uint8_t*, uint8_t*>> column;
    for (int32_t y = 0; y < kHeight; ++y) column.push_back(at(x, y));
    ModelScan(column);
    ModelScan({column.rbegin(), column.rend()});
  }
  // Both planes are compared: equal colours alone would not show that the strengths fell as they
  // should.
  EXPECT_EQ(Channel(array, 0), colour);
  EXPECT_EQ(carried, strength);
}

TEST_F(UnsharpMaskTest, SourcesWithoutSeenColoursAreCopiedAsTheyAre) {
  Random random(10);
  const GRect bounds(0, 0, 20, 10);
  // Random colours under a transparency of 0 throughout: there is nothing to carry, and the hidden
  // colours must survive.
  const ImageTileArray clear = Array(bounds, {RandomBytes(200, random), Bytes(200, 0)},
                                     Teluvar::GrayColorSpace::Instance(), true);
  EXPECT_TRUE(PrepareUnsharpSource(clear).Equals(clear));
  // Without transparency the last colour is a colour, not a coverage to be made two-valued.
  const ImageTileArray opaque =
      Array(bounds, {RandomBytes(200, random), RandomBytes(200, random), RandomBytes(200, random)},
            Teluvar::RGBColorSpace::Instance(), false);
  EXPECT_TRUE(PrepareUnsharpSource(opaque).Equals(opaque));
}

}  // namespace
}  // namespace gvf
