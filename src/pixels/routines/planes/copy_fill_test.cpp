/*
 * Checks copies, fills, tiling, interleaving and byte swaps against results worked out sample by
 * sample. The typed tests run for 8, 16 and 32 bits on planes of random content, and build the
 * expected plane before the routine changes the real one. The plain tests use small fixed buffers
 * whose results can be read off, and reach several routines through kPixelRoutines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "pixels/routines/routine_table.h"
#include "tests/support/padded_plane.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

// Empty, as it only gives TYPED_TEST a suite to run over the list of types. The plain tests below
// share its name but not the template.
template <class Sample>
class PlaneMoves : public testing::Test {};
using Widths = testing::Types<uint8_t, uint16_t, uint32_t>;
TYPED_TEST_SUITE(PlaneMoves, Widths);

TYPED_TEST(PlaneMoves, CopiesAndFillsMatchNaiveLoops) {
  Random random;
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t rows = random.Int(0, 4);
    const int32_t cols = random.Int(0, 100);
    // Source strides run from 0 to 3 and destination strides from 1 to 3. As 4 and 3 share no
    // factor, every 12 trials meet all 12 pairs: trial 0 spreads one sample over each row (0 and
    // 1), trial 9 copies adjacent samples (1 and 1).
    const PaddedPlane<TypeParam> src(random, rows, cols, trial % 4);
    PaddedPlane<TypeParam> dst(random, rows, cols, trial % 3 + 1);

    auto expected = dst.With(src);
    CopyStrided<TypeParam>(src.Data(), dst.Data(), rows, cols, src.rowSamples, dst.rowSamples,
                           src.stride, dst.stride);
    ASSERT_EQ(dst, expected);

    const auto value = static_cast<TypeParam>(random.Bits32());
    expected = dst.With([&](int, int) { return value; });
    FillStrided(dst.Data(), rows, cols, dst.RowBytes(), dst.stride, value);
    ASSERT_EQ(dst, expected);
  }
}

TYPED_TEST(PlaneMoves, TilingRepeatsTheCornerAndSparesTheGaps) {
  Random random;
  for (int trial = 0; trial < 200; ++trial) {
    PaddedPlane<TypeParam> plane(random, trial % 11 + 1, random.Int(1, 40));
    const int32_t tileRows = random.Int(0, 12);
    const int32_t tileCols = random.Int(0, 12);
    // A tile without rows or columns must leave the plane as it is, and would make the remainder
    // below divide by 0. With tileCols 5, column 12 repeats column 2.
    const auto expected = tileRows == 0 || tileCols == 0 ? plane : plane.With([&](int y, int x) {
      return plane(y % tileRows, x % tileCols);
    });
    TilePlane(plane.Data(), plane.rows, plane.cols, tileRows, tileCols, plane.RowBytes());
    ASSERT_EQ(plane, expected);
  }
}

TYPED_TEST(PlaneMoves, InterleavesAndSeparatesChannels) {
  Random random;
  for (int32_t cols = 0; cols < 80; cols += 7) {
    const PaddedPlane<TypeParam> first(random, 3, cols);
    const std::array planes = {first, first.Sibling(random), first.Sibling(random)};
    PaddedPlane<TypeParam> pixels(random, 3, 4 * cols);
    // Sample 6 of a row has x % 4 = 2 and x / 4 = 1, so it comes from column 1 of planes[1].
    const auto expected =
        pixels.With([&](int y, int x) { return x % 4 == 0 ? 0 : planes[x % 4 - 1](y, x / 4); });
    PackXRGB(planes[0].Data(), planes[1].Data(), planes[2].Data(), pixels.Data(), 3, cols,
             first.RowBytes(), pixels.RowBytes());
    ASSERT_EQ(pixels, expected);

    const auto blank = first.Sibling(random);
    std::array out = {blank, blank, blank, blank};
    // The outputs are passed in reverse, so out[3] receives the leading 0 of each pixel and out[0]
    // the last channel, planes[2]. UnpackXRGB then has to replace what out[0] holds.
    UnpackQuad(pixels.Data(), out[3].Data(), out[2].Data(), out[1].Data(), out[0].Data(), 3, cols,
               pixels.RowBytes(), blank.RowBytes());
    ASSERT_EQ(out[3], blank.With([](int, int) { return 0; }));
    ASSERT_EQ(out[0], blank.With(planes[2]));
    UnpackXRGB(pixels.Data(), out[0].Data(), out[1].Data(), out[2].Data(), 3, cols,
               pixels.RowBytes(), blank.RowBytes());
    for (int k = 0; k < 3; ++k) ASSERT_EQ(out[k], blank.With(planes[k]));
  }
}

TEST(PlaneMoves, RowStepsMayBeNegativeZeroOrOdd) {
  const uint8_t src[] = {1, 2, 3, 4};
  std::array<uint8_t, 4> dst{};
  // The first row is {3, 4}, and a step of -2 leads back to {1, 2}.
  kPixelRoutines.copyPlane(src + 2, dst.data(), 2, 2, -2, 2);
  EXPECT_THAT(dst, ElementsAre(3, 4, 1, 2));
  kPixelRoutines.copyPlane(src, dst.data(), 2, 2, 0, 2);
  EXPECT_THAT(dst, ElementsAre(1, 2, 1, 2));
  std::array<uint16_t, 5> words{};
  // A step of 7 bytes holds three whole 16-bit samples, so the second row lands on words[3].
  kPixelRoutines.fillPlane16(words.data(), 2, 1, 7, 9);
  EXPECT_THAT(words, ElementsAre(9, 0, 0, 9, 0));
}

TEST(PlaneMoves, PixelsKeepTheirMemoryOrder) {
  const uint8_t src[] = {1, 2, 3, 4, 5, 6};
  std::array<uint8_t, 8> pixels{};
  kPixelRoutines.fillQuadRun(pixels.data(), 2, 1, 2, 3, 4);
  EXPECT_THAT(pixels, ElementsAre(1, 2, 3, 4, 1, 2, 3, 4));
  // With a step of 3 the first plane reads 1 and 4, the second 2 and 5, the third 3 and 6. A
  // single row never uses its row step, so 0 will do.
  InterleaveThreePlanes(src, src + 1, src + 2, pixels.data(), 1, 2, 0, 3);
  EXPECT_THAT(pixels, ElementsAre(0, 1, 2, 3, 0, 4, 5, 6));
  kPixelRoutines.packQuad8(src + 4, src, src + 2, src + 1, pixels.data(), 1, 2, 0, 0);
  EXPECT_THAT(pixels, ElementsAre(5, 1, 3, 2, 6, 2, 4, 3));
}

TEST(PlaneMoves, ByteSwapsReverseEachSampleAtAnyAlignment) {
  Random random;
  // The first pair is spelled out because the braced ones after it have no type to deduce.
  for (const auto& entry :
       {std::pair{2, &SwapRun16}, {3, SwapRun24}, {4, SwapRun32}, {8, SwapRun64}}) {
    const int size = entry.first;
    for (int count = 0; count < 70; count += 3) {
      PaddedPlane<uint8_t> run(random, 1, count * size);
      // For size 3, byte 5 takes byte 3 + 2 - 2 = 3, and byte 4, the middle one, stays.
      const auto expected =
          run.With([&](int, int x) { return run(0, x / size * size + size - 1 - x % size); });
      entry.second(run.Data(), count);
      ASSERT_EQ(run, expected);
    }
  }
}

// Buffers slide their rows up within themselves: rows move from the top down, and each may
// overlap the one it becomes.
TEST(PlaneMoves, RowsSlideUpWithinOneBuffer) {
  constexpr int kRowBytes = 16;
  std::vector<uint8_t> bytes(kRowBytes * 6);
  // The 96 values are all different, so a byte taken from the wrong place shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> before = bytes;
  // Rows 2 to 5 from column 3 move to rows 0 to 3 from column 1.
  kPixelRoutines.copyPlane(bytes.data() + 2 * kRowBytes + 3, bytes.data() + 1, 4, 12, kRowBytes,
                           kRowBytes);
  // Rows 2 and 3 are both source and destination, so the comparison needs the copy made before the
  // move.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 12; ++column) {
      ASSERT_EQ(bytes[row * kRowBytes + 1 + column], before[(row + 2) * kRowBytes + 3 + column])
          << row << " " << column;
    }
  }
}

}  // namespace
}  // namespace gvf::routines
