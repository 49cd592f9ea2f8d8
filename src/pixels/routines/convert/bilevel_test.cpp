/*
 * Checks the overall tone of error diffusion, its exact spreading of errors and its independence
 * of how a picture is cut into bands, then the bit patterns of the dithers. The bits start out
 * set, so that both clearing and leaving alone can be seen.
 */
#include "pixels/routines/convert/bilevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using Bilevel = PixelTablesTest;
using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

TEST_F(Bilevel, DiffusionKeepsTheToneAndContinuesAcrossBands) {
  constexpr int kSide = 120;  // More pixels than the noise cycle has bytes.
  Bytes gray(kSide * kSide, 64);
  gray[500] = 255;
  gray[501] = 0;
  Bytes whole(gray.size()), banded(gray.size());
  std::vector<int16_t> errors(2 * kSide + 4);
  DiffuseToBilevel8(gray.data(), whole.data(), kSide, kSide, 0, kSide, kSide, errors.data());
  // 64 of 255 is about a quarter, so some 3600 of the 14400 samples should turn white.
  EXPECT_NEAR(std::count(whole.begin(), whole.end(), 255), kSide * kSide / 4, kSide);
  EXPECT_EQ(whole[500], 255);
  EXPECT_EQ(whole[501], 0);

  DitherElsewhere(777);
  // The errors are cleared for the new picture but not between its bands. With seven rows in the
  // first band, the second starts at an odd row.
  errors.assign(errors.size(), 0);
  for (const auto& [top, rows] : {std::pair{0, 7}, {7, kSide - 7}}) {
    DiffuseToBilevel8(&gray[top * kSide], &banded[top * kSide], rows, kSide, top, kSide, kSide,
                      errors.data());
  }
  EXPECT_EQ(banded, whole);
}

TEST_F(Bilevel, DiffusionSpreadsErrorsAheadAndBelow) {
  const uint8_t gray[] = {0, 40, 0};
  std::array<uint8_t, 3> out;
  std::array<int16_t, 10> errors{};
  DiffuseToBilevel8(gray, out.data(), 1, 3, 2, 0, 0, errors.data());  // From right to left.
  // The 40 turns black and gives 15 ahead, 15 beneath itself and 10 beneath the sample behind.
  // Column 0 then splits its 15 into 6, 6 and 3, the first 6 landing past the left edge.
  EXPECT_THAT(errors, ElementsAre(6, 15, 0, 0, 0, 0, 6, 18, 10, 0));
}

TEST_F(Bilevel, DithersAgainstARepeatingPattern) {
  const Bytes gray(10, 128);
  std::array<uint8_t, 4> bits = {0xFF, 0xFF, 0xFF, 0xFF};
  OrderedDitherToBitmap(gray.data(), bits.data(), 2, 10, 7, 1, 0, 2);
  EXPECT_THAT(bits, ElementsAre(0b10101010, 0b10000000, 0b01010101, 0b01000000));

  const uint8_t pattern[] = {127, 128, 128};
  bits = {0xFF, 0xFF, 0xFF, 0xFF};
  // Bits 3..9 are written, with thresholds 128, 128, 127 in turn from pattern column 1; the bits
  // around them stay set.
  PatternDitherToBitmap(gray.data(), pattern, bits.data(), 1, 7, 0, 1, 1, 3, 3, 0, 0, 0);
  EXPECT_THAT(bits, ElementsAre(0b11100100, 0b10111111, 0xFF, 0xFF));
  ReverseBitOrder(2, bits.data());
  EXPECT_THAT(bits, ElementsAre(0b00100111, 0b11111101, 0xFF, 0xFF));
}

}  // namespace
}  // namespace gvf::routines
