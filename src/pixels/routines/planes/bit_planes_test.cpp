/*
 * Compares the bit plane routines with plain models that work pixel by pixel, at random sizes and
 * offsets. Bitmap places its area among random bits, and the edits are checked against its whole
 * buffer, so a stray write beside the area fails as well as a wrong pixel.
 */
#include "pixels/routines/planes/bit_planes.h"

#include <gtest/gtest.h>

#include "pixels/routines/planes/pattern_tiling.h"
#include "tests/support/padded_plane.h"

namespace gvf::routines {
namespace {

// A plane of random bits at a random, perhaps negative, offset among other random bits.
struct Bitmap {
  static constexpr int kRowBytes = 12;
  // An offset of -16 reaches exactly these two bytes back, so Index never becomes negative.
  static constexpr int kLeadBytes = 2;

  // Bytes for 41 rows leave room for 40 rows, the lead and the largest offset. A row spans at most
  // bits -16 to 55, less than the 96 of the row step, so rows never share bits.
  Bitmap(Random& random, int rows, int cols)
      : rows(rows), cols(cols), offset(random.Int(-16, 16)), bytes(random.Bytes(kRowBytes * 41)) {}

  uint8_t* Base() { return bytes.data() + kLeadBytes; }
  int Index(int y, int x) const { return 8 * (kLeadBytes + y * kRowBytes) + offset + x; }
  bool operator()(int y, int x) const {
    return bytes[Index(y, x) / 8] >> (7 - Index(y, x) % 8) & 1;
  }

  // Gives the whole buffer with the area replaced by `bitAt`. The Bitmap itself does not change,
  // so `bitAt` may read it at any position, as the mirror test does.
  template <class BitAt>
  std::vector<uint8_t> BytesWith(BitAt bitAt) const {
    std::vector<uint8_t> result = bytes;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < cols; ++x) {
        if (bitAt(y, x) != (*this)(y, x)) result[Index(y, x) / 8] ^= 128 >> Index(y, x) % 8;
      }
    }
    return result;
  }

  int rows, cols, offset;
  std::vector<uint8_t> bytes;
};

constexpr int kStep = Bitmap::kRowBytes;

TEST(BitPlanes, EditsTouchOnlyTheirOwnBits) {
  Random random;
  for (int trial = 0; trial < 400; ++trial) {
    // Empty areas are included and must leave every byte as it was.
    const int rows = random.Int(0, 9);
    const int cols = random.Int(0, 40);
    Bitmap other(random, 40, 40);
    Bitmap bits(random, rows, cols);
    const auto check = [&](auto edit, auto bitAt) {
      Bitmap edited = bits;
      edit(edited.Base(), rows, cols, bits.offset, kStep);
      return edited.bytes == bits.BytesWith(bitAt);
    };
    ASSERT_TRUE(check(ClearBitPlane, [&](int, int) { return false; }));
    ASSERT_TRUE(check(InvertBitPlane, [&](int y, int x) { return !bits(y, x); }));
    ASSERT_TRUE(check(MirrorBitPlane, [&](int y, int x) { return bits(y, cols - 1 - x); }));
    ASSERT_TRUE(check(FlipBitPlane, [&](int y, int x) { return bits(rows - 1 - y, x); }));

    // The expected bytes have to be taken before the call, since the tiling overwrites the bits
    // that the model reads.
    auto expected = bits.BytesWith([&](int y, int x) { return bits(y % 2, x % 3); });
    TileBitPlane(bits.Base(), bits.offset, rows, cols, 2, 3, kStep);
    ASSERT_EQ(bits.bytes, expected);
    expected = bits.BytesWith(other);
    CopyBitPlane(other.Base(), bits.Base(), rows, cols, other.offset, bits.offset, kStep, kStep);
    ASSERT_EQ(bits.bytes, expected);
    expected = bits.BytesWith([&](int y, int x) { return other(x, y); });
    TransposeBitPlane(other.Base(), bits.Base(), rows, cols, other.offset, bits.offset, kStep,
                      kStep);
    ASSERT_EQ(bits.bytes, expected);
  }
}

TEST(BitPlanes, SetBitsAreTheDarkSamples) {
  Random random;
  for (int cols = 0; cols <= 40; ++cols) {
    Bitmap bits(random, 3, cols);
    PaddedPlane<uint16_t> gray(random, 3, cols);
    // Every other column lies just below or at half scale, 16384, where a wrong comparison would
    // show.
    gray = gray.With([&](int y, int x) { return x % 2 ? gray(y, x) : random.Int(16383, 16384); });
    const auto expectedBits = bits.BytesWith([&](int y, int x) { return gray(y, x) < 16384; });
    ThresholdToBits16(gray.Data(), bits.Base(), 3, cols, bits.offset, gray.RowBytes(), kStep);
    ASSERT_EQ(bits.bytes, expectedBits);

    const auto expected = gray.With([&](int y, int x) { return bits(y, x) ? 0 : 32768; });
    ExpandBitsTo16(bits.Base(), gray.Data(), 3, cols, bits.offset, kStep, gray.RowBytes());
    ASSERT_EQ(gray, expected);

    uint32_t sum = 0;
    gray.ForEach([&](int y, int x) { sum += bits(y, x) ? 0 : 255; });
    ASSERT_EQ(SumBitPlane(bits.Base(), 3, cols, kStep, bits.offset), sum);
  }
}

TEST(BitPlanes, SearchesStopAtTheirCount) {
  uint8_t bytes[] = {0x21, 0x00, 0x10, 0xFF, 0xFE};
  EXPECT_EQ(FindSetBit(bytes, 2, 8), 0);
  // The next set bit is number 19, from 0x10 in byte 2, so its distance from 8 is 11. It is found
  // among 12 bits but not among 11.
  EXPECT_EQ(FindSetBit(bytes, 8, 12), 11);
  EXPECT_EQ(FindSetBit(bytes, 8, 11), -1);
  // The only clear bit from 27 on is number 39, the last of the array, at a distance of 12.
  EXPECT_EQ(FindClearBit(bytes, 27, 13), 12);
  EXPECT_EQ(FindClearBit(bytes, 27, 12), -1);
  EXPECT_TRUE(TestAndClearBit(bytes, 19));
  EXPECT_FALSE(TestAndClearBit(bytes, 19));
}

}  // namespace
}  // namespace gvf::routines
