#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/bytes/byte_swap.h"
#include "foundation/bytes/channel_bit_set.h"
#include "foundation/bytes/four_cc.h"

namespace gvf {
namespace {

TEST(FourCC, IsBigEndianAndKeepsHighBytesUnsigned) {
  EXPECT_EQ(FourCC("8BGV"), 0x38424756u);
  EXPECT_EQ(FourCC("a\xFF\0b"), 0x61FF0062u);
  EXPECT_EQ(FourCCToString(0x61FF0062), std::string("a\xFF\0b", 4));
}

TEST(ByteOrder, LoadsAndStoresSignedNumbersAtOddAddresses) {
  std::array<uint8_t, 9> bytes = {0, 0xFE, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(LoadBigEndian<int16_t>(&bytes[1]), -510);
  EXPECT_EQ(LoadBigEndian<uint64_t>(&bytes[1]), 0xFE02030405060708u);

  StoreBigEndian<int32_t>(-2, &bytes[3]);
  ReverseBytes(3, &bytes[6]);
  EXPECT_EQ(bytes, (std::array<uint8_t, 9>{0, 0xFE, 2, 0xFF, 0xFF, 0xFF, 8, 7, 0xFE}));
}

struct NumberStream {
  int32_t ReadInt32() { return numbers.at(position++); }
  void WriteInt32(int32_t number) { numbers.push_back(number); }

  std::vector<int32_t> numbers;
  size_t position = 0;
};

TEST(ChannelBitSet, IndexListSkipsImpossibleChannelsAndIsWrittenInOrder) {
  NumberStream in{{63, 64, 2, -1, 70, 32, 2, 9}};
  ChannelBitSet set = {0};
  set.ReadIndexList(in, 7 * 4 + 3);
  set.ReadIndexList(in, -8);
  EXPECT_EQ(in.position, 7u);
  EXPECT_EQ(set.Count(), 4);

  NumberStream out;
  set.WriteIndexList(out);
  EXPECT_EQ(out.numbers, (std::vector<int32_t>{0, 2, 32, 63}));
}

}  // namespace
}  // namespace gvf
