/*
 * Checks inversion, table mapping and the 16-bit curves, each run with one buffer as source and
 * destination.
 */
#include "pixels/routines/planes/mapping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/padded_plane.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

TEST(Mapping, InvertsAndMapsInPlace) {
  Random random;
  const std::vector<uint8_t> table = random.Bytes(256);
  for (int32_t cols = 0; cols < 200; cols += 12) {
    PaddedPlane<uint8_t> plane(random, 3, cols);
    const auto expected = plane.With([&](int y, int x) {
      // The widths are multiples of 12, so each row holds whole pixels; their fourth byte skips
      // the second mapping.
      const uint8_t once = table[255 - plane(y, x)];
      return x % 4 == 3 ? once : table[once];
    });
    const ptrdiff_t step = plane.RowBytes();
    InvertPlane(plane.Data(), plane.Data(), 3, cols, step, step);
    MapPlane(plane.Data(), plane.Data(), 3, cols, step, step, table.data());
    MapPixelBytes3(plane.Data(), 3, cols / 4, table.data(), step);
    ASSERT_EQ(plane, expected);
  }
  std::array<uint16_t, 3> words = {0, 32768, 40000};
  InvertPlane16(words.data(), words.data(), 1, 3, 0, 0);
  // A sample above 32768 wraps: 32768 - 40000 + 65536 is 58304.
  EXPECT_THAT(words, ElementsAre(32768, 0, 58304));
}

TEST(Mapping, CurvesInterpolateAndStayInsideTheirTables) {
  std::vector<uint16_t> coarse(257), fine(4097);
  // Entry 256 stays 0, so 65535, which falls exactly on point 255, must take nothing from it.
  for (int i = 0; i < 256; ++i) coarse[i] = 257 * i;
  for (int i = 0; i <= 4096; ++i) fine[i] = 4 * (4096 - i);

  std::array<uint16_t, 3> words = {256, 257, 65535};
  ApplyCurve16(words.data(), words.data(), 1, 3, 0, 0, coarse.data());
  EXPECT_THAT(words, ElementsAre(258, 257, 65535));
  words = {3, 32768, 65535};
  ApplyCurve16Fine(words.data(), words.data(), 1, 3, 0, 0, fine.data());
  // 3 lies 3/8 of the way from 16384 to 16380, and 16382.5 rounds up; 65535 is past the curve and
  // takes its last point.
  EXPECT_THAT(words, ElementsAre(16383, 0, 0));
}

}  // namespace
}  // namespace gvf::routines
