/*
 * Checks the float conversions and the packed layouts against bit patterns worked out by hand.
 * Halves are tested exhaustively, since there are just 65536 of them, and the other formats at
 * their edges. The packed tests reuse their arrays from one call to the next, so some of the
 * expected values depend on the calls before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "pixels/routines/convert/float_formats.h"
#include "pixels/routines/convert/packed_samples.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

// Sends one value through a conversion, so no stride matters. Zeroing the result counts when three
// bytes are written into a four-byte integer, whose last byte would otherwise be undefined. A
// source wider than the format is read from its first bytes, which are the low ones on a
// little-endian machine.
template <class To, class From>
To Converted(FloatFormatConversion& convert, From value) {
  To result{};
  convert(&value, &result, 1, 1, 0, 0, 0, 0);
  return result;
}

TEST(FloatFormats, EveryHalfButNegativeZeroSurvives) {
  for (int half = 0; half < 65536; ++half) {
    const auto bits = Converted<uint32_t>(ConvertHalfToFloat, half);
    const int exponent = half >> 10 & 31, mantissa = half & 1023;
    // NaNs do not equal themselves, so special values skip the comparison of numbers and are
    // checked by the round trip below.
    if (exponent < 31) {
      // The value is rebuilt without the converter's bit work. Exponent 15 with mantissa 0 gives
      // 1024 * 2^-10 = 1; exponent 0 adds no 1024 and is scaled like exponent 1.
      const double size = std::ldexp(mantissa + (exponent ? 1024 : 0), std::max(exponent, 1) - 25);
      ASSERT_EQ(std::bit_cast<float>(bits), half & 0x8000 ? -size : size);
    }
    ASSERT_EQ(Converted<uint16_t>(ConvertFloatToHalf, bits), half == 0x8000 ? 0 : half);
  }
}

TEST(FloatFormats, HalvesRoundTiesAwayAndFlushToPositiveZero) {
  // 1 + 2^-11 lies midway between two halves. 65520 lies midway between 65504, the largest half,
  // and 65536, so it overflows while 65519 does not. 2^-25 is half of the smallest half and rounds
  // up to it. The last case carries from the subnormals into the smallest normal half.
  const std::pair<float, uint16_t> cases[] = {
      {1 + 0x1p-11f, 0x3C01}, {2 - 0x1p-12f, 0x4000}, {65519, 0x7BFF}, {65520, 0x7C00},
      {-1e9f, 0xFC00},        {0x1p-25f, 1},          {-0x1p-26f, 0},  {0x1.fffp-15f, 0x0400}};
  for (const auto& [value, half] : cases) {
    EXPECT_EQ(Converted<uint16_t>(ConvertFloatToHalf, value), half) << value;
  }
}

TEST(FloatFormats, ThreeByteFloatsTruncateAndMarkOverflow) {
  const std::pair<uint32_t, uint32_t> exact[] = {
      {0x3F800000, 0x3F0000}, {0x40400000, 0x408000}, {0xFF800000, 0xFF0000}, {1u << 31, 0x800000}};
  for (const auto& [wide, narrow] : exact) {
    EXPECT_EQ(Converted<uint32_t>(ConvertFloatTo24, wide), narrow);
    EXPECT_EQ(Converted<uint32_t>(Convert24ToFloat, narrow), wide);
  }
  // The first mantissa, 255, is cut to 255 >> 7 = 1, where rounding would give 2. The second value
  // is 2^65, beyond the range, and the third is a NaN that must not look like an overflow. The
  // last is too small and leaves a negative zero.
  const std::pair<uint32_t, uint32_t> lossy[] = {{0x3F8000FF, 0x3F0001},
                                                 {0x60000000, 0x7FFFFF},
                                                 {0x7FFFFFFE, 0x7F7FFF},
                                                 {0x20400000, 0x008000},
                                                 {0x9FC00000, 0x800000}};
  for (const auto& [wide, narrow] : lossy) {
    EXPECT_EQ(Converted<uint32_t>(ConvertFloatTo24, wide), narrow);
  }
  // A subnormal's unit is 2^(1 - 63 - 16) = 2^-78.
  EXPECT_EQ(Converted<float>(Convert24ToFloat, 3), 0x3p-78f);
  EXPECT_EQ(Converted<float>(ConvertDoubleToFloat, 0.1), 0.1f);
}

TEST(PackedSamples, UnpackFromTheTopBitDown) {
  const uint8_t src[] = {0xA5, 0xE4, 0x81};
  std::array<uint8_t, 4> out;
  Unpack4BitSamples(src, out.data(), 2, 2, 0, 1, 1, 2, true);
  EXPECT_THAT(out, ElementsAre(170, 85, 238, 68));
  // Starting at sample 4 skips the first byte, so 0xE4 is read as 3, 2, 1, 0.
  Unpack2BitRow(src, out.data(), 4, 4);
  EXPECT_THAT(out, ElementsAre(3, 2, 1, 0));
  // The step of 7 visits bits 2, 9, 16 and 23. All are set, and each keeps the place it had in its
  // own byte.
  Unpack1BitSamples(src, out.data(), 1, 4, 2, 7, 0, 0, false);
  EXPECT_THAT(out, ElementsAre(0x20, 0x40, 0x80, 0x01));
  Unpack1BitSamples(src, out.data(), 1, 4, 0, 1, 0, 0, true);
  EXPECT_THAT(out, ElementsAre(255, 0, 255, 0));

  // The samples are 0xFFF, 0x001 and 0x800. The second starts in the middle of a byte, and the
  // last four bits are spare.
  const uint8_t twelves[] = {0xFF, 0xF0, 0x01, 0x80, 0x00};
  std::array<uint16_t, 3> words;
  Unpack12BitSamples(twelves, words.data(), 1, 3, 0, 1, 0, 0);
  EXPECT_THAT(words, ElementsAre(32768, 8, 16388));
}

TEST(PackedSamples, PackWithZerosAtTheEnd) {
  const uint8_t samples[] = {1, 2, 3, 0, 3};
  std::array<uint8_t, 2> packed;
  Pack2BitRow(samples, packed.data(), 5);
  EXPECT_THAT(packed, ElementsAre(0x6C, 0xC0));
  Pack4BitRow(samples, packed.data(), 3);
  EXPECT_THAT(packed, ElementsAre(0x12, 0x30));

  std::array<uint8_t, 3> rgb = {255, 0, 8};
  PackRGB555(&rgb[0], &rgb[1], &rgb[2], packed.data(), 1);
  EXPECT_THAT(packed, ElementsAre(0x7C, 0x01));
  // 0x061F holds red 1, green 16 and blue 31.
  packed = {0x06, 0x1F};
  UnpackRGB555(packed.data(), &rgb[0], &rgb[1], &rgb[2], 1);
  EXPECT_THAT(rgb, ElementsAre(8, 132, 255));
}

TEST(PackedSamples, ByteRowHelpersHonourTheirSteps) {
  std::array<uint8_t, 4> bytes = {1, 200, 0, 3};
  const uint64_t table[] = {10, uint64_t{1} << 60};
  std::array<uint64_t, 2> entries;
  // The column step of 2 picks bytes 1 and 0, hence the reversed entries.
  ExpandThroughTable64(bytes.data(), entries.data(), 1, 2, 0, 2, table);
  EXPECT_THAT(entries, ElementsAre(table[1], table[0]));
  const uint8_t bits[] = {1, 1, 1, 0};
  // This leaves 3, 145, 1, 6, where 145 is 2 * 200 + 1 modulo 256. The toggle then changes the
  // second and fourth to 17 and 134.
  ShiftInBitPlane(bits, bytes.data(), 2, 2, 2);
  ToggleSign8(bytes.data() + 1, 2, 2);
  EXPECT_THAT(bytes, ElementsAre(3, 17, 1, 134));
}

}  // namespace
}  // namespace gvf::routines
