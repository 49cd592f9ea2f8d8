/*
 * Holds the Gaussian blur to slow reference models, from single passes up to whole tile arrays.
 * Convolve models the small-radius kernel and BoxLine the box sequence of larger radii; BlurModel
 * runs one or the other across and then down a picture, as SetupGaussian decides. The pass tests
 * work on raw blocks that carry their own margins, the fixture's tests compare GaussianBlurTiles
 * with BlurModel byte for byte, and the last test checks the sizes of the band plan alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "pixels/engine/gaussian/gaussian_passes.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Teluvar::ImageTileArray;
using Bytes = std::vector<uint8_t>;

// A channel in memory, read beyond its edges as its nearest edge pixel.
struct Picture {
  int32_t width;
  int32_t height;
  Bytes pixels;

  // Clamping lets the models read past the picture without a margin: at width 5, x = -2 reads
  // column 0 and x = 7 reads column 4.
  uint8_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(std::clamp(y, 0, height - 1) * width +
                                      std::clamp(x, 0, width - 1))];
  }
};

Picture RandomPicture(int32_t width, int32_t height, Random& random) {
  Picture picture{width, height, Bytes(static_cast<size_t>(width * height))};
  random.Fill(picture.pixels);
  return picture;
}

// The kernel of the formula, output by output.
uint8_t Convolve(const GaussianState& state, auto tap) {
  // The weights count in 256ths, and 128 is the half that makes the shift round to nearest: a
  // weighted sum of 640, which is 2.5, becomes 768 >> 8 = 3.
  uint32_t sum = 128;
  const int32_t h = state.halfWidth;
  for (int32_t j = -h; j <= h; ++j) sum += static_cast<uint32_t>(state.kernel[j + h]) * tap(j);
  return static_cast<uint8_t>(sum >> 8);
}

// One line through the boxes, by prefix sums, its ends repeated.
Bytes BoxLine(const GaussianState& state, const Bytes& line) {
  // Each box of half-width w shortens the line by 2w, so padding by the boxes' total at both ends
  // brings the result back to the input's length. With half-widths 2, 2 and 1, a line of 10 is
  // padded to 20 and shrinks to 16, 12 and 10.
  const int32_t total = state.boxTotal;
  const auto length = static_cast<int32_t>(line.size());
  Bytes padded;
  for (int32_t i = -total; i < length + total; ++i)
    padded.push_back(line[std::clamp(i, 0, length - 1)]);
  for (const int16_t w : state.Boxes()) {
    const uint32_t n = 2 * w + 1;
    std::vector<uint32_t> prefix(padded.size() + 1, 0);
    // prefix[i] is the sum of the first i bytes, so the difference of two entries n apart is the
    // sum of one window.
    for (size_t i = 0; i < padded.size(); ++i) prefix[i + 1] = prefix[i] + padded[i];
    Bytes next(padded.size() - 2 * w);
    for (size_t i = 0; i < next.size(); ++i) {
      // Half of n is added because the reciprocal below is cut down to a whole number. For n = 5
      // it is 1677721, and five bytes of 10 without the half would give 50 * 1677721 >> 23 = 9;
      // with it, 52 gives 10.
      const uint32_t sum = n / 2 + prefix[i + n] - prefix[i];
      // The sum is at most 255.5 * n, so the product stays below 2^31 and fits 32 bits.
      next[i] = static_cast<uint8_t>((sum * ((1u << 23) / n)) >> 23);
    }
    padded = next;
  }
  return padded;
}

// The blur of a whole picture, pass by pass, as the formulas say.
Picture BlurModel(const Picture& in, float radius) {
  // SetupGaussian returns true for the kernel and false for the boxes, and fills the part of the
  // state that the chosen road reads.
  GaussianState state;
  const bool kernel = SetupGaussian(radius, state);
  Picture across = in;
  Picture down = in;
  if (kernel) {
    for (int32_t y = 0; y < in.height; ++y) {
      for (int32_t x = 0; x < in.width; ++x) {
        across.pixels[y * in.width + x] =
            Convolve(state, [&](int32_t j) { return in.At(x + j, y); });
      }
    }
    for (int32_t y = 0; y < in.height; ++y) {
      for (int32_t x = 0; x < in.width; ++x) {
        // The second pass reads `across`, whose values are already rounded to bytes. Carrying
        // finer sums between the passes would give other results than the blur under test.
        down.pixels[y * in.width + x] =
            Convolve(state, [&](int32_t j) { return across.At(x, y + j); });
      }
    }
    return down;
  }
  for (int32_t y = 0; y < in.height; ++y) {
    const Bytes row(in.pixels.begin() + y * in.width, in.pixels.begin() + (y + 1) * in.width);
    std::ranges::copy(BoxLine(state, row), across.pixels.begin() + y * in.width);
  }
  // The columns, too, start from the rounded bytes of the row pass, and each box in BoxLine rounds
  // once more.
  for (int32_t x = 0; x < in.width; ++x) {
    Bytes column;
    for (int32_t y = 0; y < in.height; ++y) column.push_back(across.At(x, y));
    const Bytes blurred = BoxLine(state, column);
    for (int32_t y = 0; y < in.height; ++y) down.pixels[y * in.width + x] = blurred[y];
  }
  return down;
}

TEST(GaussianPasses, KernelPassesFollowTheFormulaFoldedOrNot) {
  Random random(3);
  constexpr int32_t kRows = 9;
  constexpr int32_t kCols = 37;
  for (const float radius : {0.3f, 0.5f, 0.8f, 1.0f, 1.4f, 2.0f}) {
    GaussianState state;
    ASSERT_TRUE(SetupGaussian(radius, state));
    const int32_t h = state.halfWidth;
    // The margin of h on each side means that x + h + j below stays between 0 and width - 1, so
    // the clamp in At never acts and the passes read only real pixels.
    const Picture in = RandomPicture(kCols + 2 * h, kRows + 2 * h, random);
    for (const bool symmetric : {true, false}) {
      // Overriding the flag runs the same kernel both folded and unfolded; the two must give the
      // same bytes.
      state.symmetric = symmetric;
      Bytes rows(kRows * kCols);
      Bytes columns(kRows * kCols);
      // Rows read the block from its top margin on, columns from its left one.
      BlurRows(in.pixels.data() + h * in.width, rows.data(), kRows, kCols, in.width, kCols, state);
      BlurColumns(in.pixels.data() + h, columns.data(), kRows, kCols, in.width, kCols, state);
      for (int32_t y = 0; y < kRows; ++y) {
        for (int32_t x = 0; x < kCols; ++x) {
          ASSERT_EQ(rows[y * kCols + x],
                    Convolve(state, [&](int32_t j) { return in.At(x + h + j, y + h); }))
              << radius << " at " << x << "," << y;
          ASSERT_EQ(columns[y * kCols + x],
                    Convolve(state, [&](int32_t j) { return in.At(x + h, y + h + j); }))
              << radius << " at " << x << "," << y;
        }
      }
    }
  }
}

// The box sequences of the widest radii leave flat blocks as they are, at every level. (Flat
// pictures never reach them: the tiles copy a constant channel.)
TEST(GaussianPasses, BoxSequencesKeepFlatBlocks) {
  for (const float radius : {87.0f, 88.0f, 150.0f, 250.0f}) {
    GaussianState state;
    // These radii must take the boxes; with a kernel, boxTotal would not be the margin to use.
    ASSERT_FALSE(SetupGaussian(radius, state));
    const int32_t t = state.boxTotal;
    const int32_t rows = 3;
    const int32_t cols = 5;
    for (const uint8_t level : {uint8_t{40}, uint8_t{150}, uint8_t{220}, uint8_t{255}}) {
      // The column pass needs t extra rows above and below the output, and the row pass further
      // down needs t extra columns on each side.
      Bytes tall((rows + 2 * t) * cols, level);
      Bytes scratch(tall.size());
      Bytes out(rows * cols);
      BoxBlurColumns(tall.data(), out.data(), rows, cols, cols, cols, scratch.data(), state);
      // Each box rounds, so a sequence that lost even one level per box would show up as a darker
      // block.
      EXPECT_EQ(out, Bytes(out.size(), level)) << radius;
      const Bytes wide(rows * (cols + 2 * t), level);
      Bytes line0(cols + 2 * t);
      Bytes line1(line0.size());
      BoxBlurRows(wide.data(), out.data(), rows, cols, cols + 2 * t, cols, line0.data(),
                  line1.data(), state);
      EXPECT_EQ(out, Bytes(out.size(), level)) << radius;
    }
  }
}

// The block forms run every line at once; they are held to the one-line forms and to the model.
TEST(GaussianPasses, BlockBoxPassesEqualTheLineByLineOnes) {
  Random random(4);
  for (const float radius : {2.6f, 3.5f, 10.0f, 37.0f}) {
    GaussianState state;
    ASSERT_FALSE(SetupGaussian(radius, state));
    const int32_t t = state.boxTotal;
    const int32_t rows = 13;
    const int32_t cols = 2100;  // Wider than the column sums of one piece.
    Picture in = RandomPicture(cols, rows + 2 * t, random);
    Bytes line0(cols + 4 * t);  // The rows below are cols + 2t long, and pad by t more.
    Bytes line1(line0.size());

    // A column: the line form pads its own ends; the block form reads them from the block.
    Bytes blockOut(rows * cols);
    Bytes scratch(in.pixels.size());
    // The pass gets a copy of its own, so that the line form and the model below read `in`
    // unchanged, whatever the pass does to its source.
    Picture work = in;
    BoxBlurColumns(work.pixels.data(), blockOut.data(), rows, cols, cols, cols, scratch.data(),
                   state);
    Bytes whole(rows + 2 * t);
    // Both borders, the column next to one of them and one from the middle stand for the whole
    // width.
    for (const int32_t x : {0, 1, 777, cols - 1}) {
      // The source steps by a whole row and the output by one byte, so `whole` receives the
      // blurred column as a plain line.
      BoxBlurColumn(in.pixels.data() + x, whole.data(), rows + 2 * t, cols, 1, line0.data(),
                    line1.data(), state);
      Bytes column;
      for (int32_t y = 0; y < rows + 2 * t; ++y) column.push_back(in.At(x, y));
      const Bytes model = BoxLine(state, column);
      EXPECT_EQ(whole, model) << radius;
      for (int32_t y = 0; y < rows; ++y) {
        // Output row y lies t rows inside the column, so its windows never reach the repeated
        // ends. That is why the form that pads and the form that does not must agree here.
        ASSERT_EQ(blockOut[y * cols + x], whole[y + t]) << radius << " at " << x << "," << y;
      }
    }

    // Rows.
    const Picture wide = RandomPicture(cols + 2 * t, 3, random);
    Bytes rowsOut(3 * cols);
    BoxBlurRows(wide.pixels.data(), rowsOut.data(), 3, cols, wide.width, cols, line0.data(),
                line1.data(), state);
    for (int32_t y = 0; y < 3; ++y) {
      const Bytes row(wide.pixels.begin() + y * wide.width,
                      wide.pixels.begin() + (y + 1) * wide.width);
      Bytes padded(row.size());
      BoxBlurRow(row.data(), padded.data(), wide.width, line0.data(), line1.data(), state);
      EXPECT_EQ(padded, BoxLine(state, row)) << radius;
      // Only the middle of the padded line is compared, for the same reason: the block form yields
      // the columns that lie t or more from either end.
      EXPECT_TRUE(std::equal(rowsOut.begin() + y * cols, rowsOut.begin() + (y + 1) * cols,
                             padded.begin() + t))
          << radius;
    }
  }
}

class GaussianBlurTilesTest : public PixelStorageTest {
 protected:
  // Picture c becomes channel c. Each picture must have the size of `bounds`, since its rows are
  // read with a step of bounds.Width().
  static ImageTileArray ArrayOf(const GRect& bounds, const std::vector<Picture>& channels,
                                const Teluvar::ColorSpace* space, uint8_t transparency) {
    ImageTileArray array(bounds, space, 0, transparency, true);
    for (size_t c = 0; c < channels.size(); ++c) {
      array.WriteChannelPixels(bounds, channels[c].pixels.data(), bounds.Width(), 1,
                               static_cast<int>(c));
    }
    return array;
  }

  // Returns the channel row by row without padding, the layout of Picture::pixels, so the two
  // compare directly.
  static Bytes ChannelBytes(const ImageTileArray& array, int index) {
    const GRect bounds = array.GetBounds();
    Bytes bytes(static_cast<size_t>(bounds.Area()));
    array.ReadChannelPixels(bounds, bytes.data(), bounds.Width(), 1, index);
    return bytes;
  }

  LProgressScope progress_;
};

// Wide images and margins cut the work in bands of both passes; small rectangles take their
// neighbours from outside them, and their borders see repeated edge pixels.
TEST_F(GaussianBlurTilesTest, BandedEqualsTheWholeImageOnBothRoads) {
  struct Case {
    float radius;
    GRect bounds;
    GRect rect;
    bool banded;  // each pass cut in bands along both axes, where the margin allows
  };
  // The radii lie on both sides of the change from kernel to boxes, which comes between 2.0 and
  // 2.6. Bounds that do not start at 0 catch coordinates taken as offsets, and rects smaller than
  // the bounds leave pixels that must stay as they were.
  const Case cases[] = {
      {1.0f, {0, 0, 700, 400}, {0, 0, 700, 400}, false},
      {0.5f, {-30, 20, 670, 420}, {-5, 60, 600, 380}, false},
      {2.0f, {0, 0, 450, 380}, {0, 0, 450, 380}, false},
      {2.6f, {10, 10, 140, 90}, {10, 10, 140, 90}, false},
      {10.0f, {0, 0, 700, 400}, {3, 40, 690, 399}, false},
      {49.9f, {0, 0, 300, 90}, {0, 0, 300, 90}, false},
      {250.0f, {0, 0, 150, 90}, {0, 0, 150, 90}, false},
      {1.0f, {0, 0, 2400, 2400}, {0, 0, 2400, 2400}, true},
      {10.0f, {-7, 0, 2600, 2400}, {0, 3, 2590, 2390}, true},
      {250.0f, {0, 0, 400, 400}, {0, 0, 400, 400}, true},
  };
  Random random(5);
  for (const Case& c : cases) {
    if (c.banded) {
      GaussianState state;
      // The margin is how far one output pixel reads to each side: the half-width of the kernel,
      // or the sum of the boxes' half-widths.
      const int32_t margin = SetupGaussian(c.radius, state) ? state.halfWidth : state.boxTotal;
      // This checks that the case does cut the work; if the plan grew to hold the whole rect, the
      // comparison below would still pass without testing any seam.
      const GaussianBandPlan plan = PlanGaussianBands(c.rect, margin);
      // Each pass is cut along the lines that it reads its margins from, unless margins this wide
      // leave room for whole lines.
      if (c.radius < 50.0f) {
        ASSERT_LT(plan.across.x, c.rect.Width()) << c.radius;
        ASSERT_LT(plan.down.y, c.rect.Height()) << c.radius;
      }
      ASSERT_LT(plan.across.y, c.rect.Height()) << c.radius;
      ASSERT_LT(plan.down.x, c.rect.Width()) << c.radius;
    }
    const Picture picture = RandomPicture(c.bounds.Width(), c.bounds.Height(), random);
    const ImageTileArray source =
        ArrayOf(c.bounds, {picture}, Teluvar::GrayColorSpace::Instance(), 77);
    const ImageTileArray result = GaussianBlurTiles(source, c.radius, c.rect, progress_);

    const Picture model = BlurModel(picture, c.radius);
    // Pixels outside the rect keep their source values; only the rect takes the model's. The model
    // blurs the whole picture, so pixels at the rect's border draw on neighbours beyond it.
    Bytes expected = picture.pixels;
    // The model counts from the picture's corner: bounds starting at -30, 20 and a rect starting
    // at -5, 60 give left 25 and top 40.
    const GRect inside = c.rect.RelativeTo(c.bounds.TopLeft());
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
      for (int32_t x = inside.left; x < inside.right; ++x) {
        expected[y * picture.width + x] = model.pixels[y * picture.width + x];
      }
    }
    EXPECT_TRUE(ChannelBytes(result, 0) == expected) << c.radius;
    // The transparency channel is not blurred, and its constant value must survive.
    EXPECT_EQ(result.ChannelAt(kTransparencyIndex).IsConstantIn(c.bounds), 77);
  }
}

// Two random channels would show any mixing between channels, while the flat third one must come
// back with its 201 in each pixel. Radius 1 takes the kernel and 12 the boxes.
TEST_F(GaussianBlurTilesTest, ColourChannelsBlurApartAndConstantsStay) {
  Random random(6);
  const GRect bounds(0, 0, 90, 70);
  const std::vector<Picture> pictures = {
      RandomPicture(90, 70, random), RandomPicture(90, 70, random), {90, 70, Bytes(90 * 70, 201)}};
  const ImageTileArray source = ArrayOf(bounds, pictures, Teluvar::RGBColorSpace::Instance(), 255);
  for (const float radius : {1.0f, 12.0f}) {
    const ImageTileArray result = GaussianBlurTiles(source, radius, bounds, progress_);
    EXPECT_TRUE(ChannelBytes(result, 0) == BlurModel(pictures[0], radius).pixels);
    EXPECT_TRUE(ChannelBytes(result, 1) == BlurModel(pictures[1], radius).pixels);
    EXPECT_TRUE(ChannelBytes(result, 2) == pictures[2].pixels);
  }
  // A radius of 0 and a rect that misses the bounds both leave the image equal to its source.
  EXPECT_TRUE(GaussianBlurTiles(source, 0.0f, bounds, progress_).Equals(source));
  EXPECT_TRUE(GaussianBlurTiles(source, 5.0f, {200, 200, 300, 300}, progress_).Equals(source));
}

TEST(GaussianBands, BelowRadiusFiftyTheyFitStandardBlocks) {
  // The area is large enough that the block size limits the bands, rather than the image.
  const GRect area(0, 0, 5000, 3000);
  for (float radius = 0.5f; radius < 50.0f; radius += 0.7f) {
    GaussianState state;
    const int32_t margin = SetupGaussian(radius, state) ? state.halfWidth : state.boxTotal;
    const GaussianBandPlan plan = PlanGaussianBands(area, margin);
    // Equality is meant here, not an upper limit: the plan asks for the standard size for small
    // margins too.
    EXPECT_EQ(plan.bufferBytes, size_t{kScratchBlockSize}) << radius;
    // What each pass reads and writes of a band fits a buffer.
    EXPECT_LE(int64_t{plan.across.x + 2 * margin} * plan.across.y, kScratchBlockSize) << radius;
    // The down pass has its margins above and below, so here they add to the height, where the
    // across pass adds them to the width.
    EXPECT_LE(int64_t{plan.down.y + 2 * margin} * plan.down.x, kScratchBlockSize) << radius;
    // Without a lower limit, wide margins could squeeze the useful part of a band to a few lines
    // and leave a pass reading mostly margin.
    EXPECT_GE(std::min(plan.across.x, plan.down.y), 64) << radius;
  }
  GaussianState state;
  // The result can be ignored, as a radius of 250 takes the boxes, so boxTotal is the margin.
  SetupGaussian(250.0f, state);
  const int32_t margin = state.boxTotal;
  const GaussianBandPlan plan = PlanGaussianBands(area, margin);
  // At this radius a standard block no longer does, so the plan has to ask for more; its bands
  // must still fit what it asks for and keep the minimum of 64.
  EXPECT_GT(plan.bufferBytes, size_t{kScratchBlockSize});
  EXPECT_LE(size_t(plan.across.x + 2 * margin) * plan.across.y, plan.bufferBytes);
  EXPECT_LE(size_t(plan.down.y + 2 * margin) * plan.down.x, plan.bufferBytes);
  EXPECT_GE(std::min(plan.across.x, plan.down.y), 64);
}

}  // namespace
}  // namespace gvf
