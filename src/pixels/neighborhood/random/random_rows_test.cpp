/*
 * Checks the random fills, noise, picks and mosaic cells through the kernel table. Fixed seeds
 * make the random cases repeatable, and most of those assert ranges and spread instead of exact
 * values. The applying kernels run on tiny hand-made tables, where a wrong row or column offset
 * changes the result.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Ne;

TEST(RandomRows, ASeedOfZeroStartsFrom666) {
  SetRandomSeed(0);
  uint8_t codes[5];
  kFilterKernels.diffuseCodeFill(codes, 5);
  // Two draws; the fifth index comes from the low bits of the second.
  constexpr std::array<uint8_t, 8> kDrawn = {0, 1, 2, 3, 8, 5, 6, 7};
  // This product, 11193462, stays below 2^31, so it can be computed directly as the first draw.
  // Its bits 4..6 are 7, which names neighbour 7.
  const int32_t first = 16807 * 666;
  EXPECT_EQ(codes[1], kDrawn[(first >> 4) & 7]);
  // Seeding with the first draw puts the generator where it stood after that draw, so the next
  // step reproduces the second one.
  SetRandomSeed(first);
  const int32_t second = StepRandomSeed();
  EXPECT_EQ(codes[4], kDrawn[second & 7]);
  EXPECT_EQ(GetRandomSeed(), second);

  // 4001 is not a multiple of four, so both the full groups and the tail are covered.
  std::vector<uint8_t> many(4001);
  kFilterKernels.diffuseCodeFill(many.data(), static_cast<uint16_t>(many.size()));
  EXPECT_THAT(many, Each(Ne(4)));
  EXPECT_THAT(many, Each(testing::Le(8)));
}

TEST(RandomRows, NoiseTablesKeepTheirRanges) {
  SetRandomSeed(99);
  std::vector<int16_t> values(3000);
  kFilterKernels.uniformNoiseFill16(values.data(), 3000, 0);
  EXPECT_THAT(values, Each(0));
  kFilterKernels.uniformNoiseFill16(values.data(), 3000, 1);
  EXPECT_THAT(values, Each(testing::AllOf(testing::Ge(-1), testing::Le(1))));
  EXPECT_EQ(*std::min_element(values.begin(), values.end()), -1);
  // With a deviation near 30000 many of the 3000 values pass the limit, so the largest must sit
  // exactly on the clamp.
  kFilterKernels.noiseFill16(values.data(), 3000, 30000, 2);
  EXPECT_THAT(values, Each(testing::Ge(-32767)));
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 32767);

  // About Gaussian: the standard deviation is near the amount.
  kFilterKernels.gaussianNoiseFill16(values.data(), 3000, 40);
  double squares = 0;
  for (const int16_t v : values) squares += static_cast<double>(v) * v;
  // The integer scale for 40 is 57, which puts the expected deviation at 57 / sqrt(2), about 40.3,
  // well inside the tolerance.
  EXPECT_NEAR(std::sqrt(squares / 3000), 40, 4);
  std::vector<float> floats(3000);
  kFilterKernels.noiseFillF32(floats.data(), 3000, 0.25f, 1);
  EXPECT_THAT(floats, Each(testing::AllOf(testing::Ge(-0.25f), testing::Lt(0.25f))));

  std::vector<uint16_t> offsets(200);
  kFilterKernels.spreadOffsetFill(offsets.data(), 200, 255, 64);
  for (size_t i = 0; i < offsets.size(); ++i) {
    ASSERT_LE(offsets[i], 255);
    // The first offset is measured from 0, as in the fill. Offsets up to 255 never wrap in 16
    // bits, so a plain difference will do.
    ASSERT_GE(std::abs(offsets[i] - (i == 0 ? 0 : offsets[i - 1])), 64);
  }
}

TEST(RandomRows, AddNoiseClampsAndMosaicAverages) {
  const uint8_t source[] = {250, 5};
  uint8_t out[2] = {};
  const int16_t noise[] = {0, 10, -10};
  // Row index 1 selects offset 1 and so the noise 10, -10. The 7 at index 0 points past the three
  // noise entries and must not be used.
  const uint16_t rowOffsets[] = {7, 1};
  kFilterKernels.addNoise8(source, out, 1, 2, 2, 2, noise, rowOffsets, 1, 0);
  EXPECT_THAT(out, ElementsAre(255, 0));

  const uint16_t deep[] = {32760, 8};
  uint16_t deepOut[2] = {};
  const VRect bounds(10, 20, 30, 40);
  kFilterKernels.setKernelParameters(26, reinterpret_cast<intptr_t>(noise),
                                     reinterpret_cast<intptr_t>(rowOffsets),
                                     reinterpret_cast<intptr_t>(&bounds));
  // Row 11 within bounds that start at 10 gives row index 1, and column 20 gives offset 0, so the
  // same noise applies: 32760 + 10 clamps to 32768 and 8 - 10 to 0.
  kFilterKernels.setBandOrigin(11, 20);
  kFilterKernels.addNoise16(deep, deepOut, 1, 2, 4, 4);
  EXPECT_THAT(deepOut, ElementsAre(32768, 0));

  const uint8_t cell[] = {1, 2, 3, 4};
  uint8_t mean[4] = {};
  kFilterKernels.mosaicCells8(cell, mean, 2, 2, 1, 1, 2, 2);
  EXPECT_THAT(mean, Each(3));
}

// The rounded-down 24-bit reciprocal gives a bright flat cell back a level darker from 33,157
// samples on: whole cells of side 198, and the cells of side 200 that a layer's edge cuts to 177 or
// 182 rows. Those cells take the exact mean; smaller ones keep the reciprocal, which takes 2/3 to
// 0.
TEST(RandomRows, MosaicCellsKeepEveryFlatLevel) {
  struct Cell {
    int32_t height, width;
  };
  // For 198 x 198 the area is 39204 and the reciprocal 427. A flat 255 would then give 10016622 *
  // 427 >> 24 = 254, one level short. 182 x 182 is 33124 samples, just under the limit.
  for (const Cell cell : {Cell{200, 200}, Cell{198, 198}, Cell{177, 200}, Cell{182, 200},
                          Cell{182, 182}, Cell{1, 1}}) {
    MarginPlane<uint8_t> flat(cell.height, cell.width, 0);
    MarginPlane<uint8_t> mean(cell.height, cell.width, 0);
    for (int32_t level = 0; level <= 255; ++level) {
      flat.Fill([level](int32_t, int32_t) { return level; });
      kFilterKernels.mosaicCells8(flat.First(), mean.First(), flat.RowBytes(), mean.RowBytes(), 1,
                                  1, cell.height, cell.width);
      ASSERT_EQ(mean(cell.height - 1, cell.width - 1), level) << cell.height << "x" << cell.width;
    }
    // The planes still hold the last level, 255, so here the whole cell is checked and not just
    // its far corner.
    EXPECT_THAT(mean.Band(), Each(255));
  }
  const uint8_t twoThirds[] = {1, 1, 0};
  uint8_t out[3] = {9, 9, 9};
  kFilterKernels.mosaicCells8(twoThirds, out, 3, 3, 1, 1, 1, 3);
  EXPECT_THAT(out, Each(0));
}

TEST(RandomRows, PicksTakeTheDarkerOrLighterNeighbour) {
  MarginPlane<uint8_t> source(1, 2, 1);
  // Values grow to the right and downward: the two samples are 14 and 15, the up-left neighbour of
  // the first is 10 and the down-right neighbour of the second is 19.
  source.Fill([](int32_t y, int32_t x) { return 10 + 3 * (y + 1) + (x + 1); });
  MarginPlane<uint8_t> picks(1, 2, 0);
  picks.Fill([](int32_t, int32_t x) { return x == 0 ? 0 : 8; });
  kFilterKernels.diffuseDarkenPick(source.First(), picks.First(), 1, 2, source.RowBytes(), 2);
  EXPECT_THAT(picks.Band(), ElementsAre(source(-1, -1), source(0, 1)));
  // The darken call replaced the indices with samples, so they have to be set again.
  picks.Fill([](int32_t, int32_t x) { return x == 0 ? 0 : 8; });
  kFilterKernels.diffuseLightenPick(source.First(), picks.First(), 1, 2, source.RowBytes(), 2);
  EXPECT_THAT(picks.Band(), ElementsAre(source(0, 0), source(1, 2)));

  // Each row's slice of the index table starts at its row's offset and the column offset.
  std::array<uint8_t, 40> table;
  std::iota(table.begin(), table.end(), 0);
  const uint16_t offsets[] = {0, 10, 20, 30};
  uint8_t indexes[2 * 5] = {};
  // Row index 1 and column offset 2 start the first row at 10 + 2 = 12 and the second at 22. Three
  // bytes are copied into rows five bytes apart, so the last two of each stay 0.
  kFilterKernels.indexRowsFromOffsets(indexes, 2, 3, 5, table.data(), offsets, 1, 2);
  EXPECT_THAT(indexes, ElementsAre(12, 13, 14, 0, 0, 22, 23, 24, 0, 0));
}

}  // namespace
}  // namespace gvf
