/*
 * Checks packing against exact bytes, unpacking against handmade codes, and both together on
 * random rows. Packed and Unpacked handle a single row, so they pass a row stride of 0.
 */
#include "format/file/packed_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/random.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Packed(const Bytes& row, int stride = 1) {
  const int width = row.size() / stride;
  Bytes packed(MaxPackedRowSize(width));
  uint8_t* end = packed.data();
  PackBitsPack(row.data(), &end, 1, width, 0, stride);
  packed.resize(end - packed.data());
  return packed;
}

std::optional<Bytes> Unpacked(const Bytes& packed, int width) {
  Bytes row(width);
  const uint8_t* source = packed.data();
  if (!PackBitsUnpack(&source, row.data(), 1, width, 0, source + packed.size())) return {};
  return row;
}

TEST(PackedRows, PairsMakeRunsOnlyWhereACodeStarts) {
  // A run's code is 257 less its length: 300 bytes make two runs of 128, code 0x81, and one of 44,
  // code 0xD5.
  EXPECT_EQ(Packed(Bytes(300, 7)), (Bytes{0x81, 7, 0x81, 7, 0xD5, 7}));
  EXPECT_EQ(Packed({'A', 'A', 'B'}), (Bytes{0xFF, 'A', 0, 'B'}));
  // The pair of A's lies inside a literal that has already begun, so it stays there.
  EXPECT_EQ(Packed({'B', 'A', 'A', 'C'}), (Bytes{3, 'B', 'A', 'A', 'C'}));
}

TEST(PackedRows, UnpackingCutsLongCodesAndFailsOnShortRows) {
  // 0x80 does nothing, 0xFF repeats the 1 twice, and the literal of four is cut after 2 and 3,
  // where the width is reached.
  EXPECT_EQ(Unpacked({0x80, 0xFF, 1, 0x80, 3, 2, 3, 4, 5}, 4), (Bytes{1, 1, 2, 3}));
  EXPECT_EQ(Unpacked({0x81, 9}, 2), (Bytes{9, 9}));
  for (const Bytes& packed : {Bytes{}, Bytes{0xFF, 1}, Bytes{2, 1, 2}, Bytes{0xFE}, Bytes{0x80}}) {
    EXPECT_EQ(Unpacked(packed, 3), std::nullopt);
  }
}

TEST(PackedRows, InterleavedRowsAreCountedExactlyAndAnyStartOfThemUnpacks) {
  Random random;
  for (int round = 0; round < 300; ++round) {
    const int width = random.Int(1, 700);
    const int stride = random.Int(1, 4);
    const int variety = random.Pick(std::array{1, 2, 255});
    Bytes row(width * stride);
    for (uint8_t& byte : row) byte = random.Int(0, variety);

    const Bytes packed = Packed(row, stride);
    // Begins above 0 to show that the size is added to the count.
    uint16_t count = 5;
    PackBitsCount(row.data(), &count, 1, width, 0, stride);
    ASSERT_EQ(count, 5 + packed.size());

    Bytes start(random.Int(1, width));
    for (size_t x = 0; x < start.size(); ++x) start[x] = row[x * stride];
    ASSERT_EQ(Unpacked(packed, start.size()), start);
  }
}

}  // namespace
}  // namespace gvf
