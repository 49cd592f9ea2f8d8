/*
 * Checks that colours survive their binary and descriptor forms, and that sharing, cached
 * conversions and book names stay independent between copies. The round trips write a colour, read
 * it into a default one and compare, so a leftover component or name would show. The fixture
 * supplies the colour spaces that some cases convert into.
 */
#include "color/values/shared_color.h"

#include <gmock/gmock.h>

#include "streams/descriptors/action_descriptor.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

using enum ColorRecordSpace;
using testing::ElementsAre;
using SharedColorTest = ColorSpacesTest;

TEST_F(SharedColorTest, BinaryForm) {
  // The first word is the space code. An ink of 1000 is stored as 9000 * 65535 / 10000 = 58981.5
  // rounded up to 58982, which reads back as 9000 and so as 1000. One ink outside 0..10000 is
  // enough to move all four to code 9 unscaled; -1 counts as outside because its bits are 65535.
  const std::pair<ColorRecord, std::array<int, 5>> cases[] = {
      {{kCMYK, 1000, 2000, 3000, 10000}, {2, 58982, 52428, 45875, 0}},
      {{kCMYK, 10001, 0, 5, 6}, {9, 10001, 0, 5, 6}},
      {{kCMYK, -1, 0, 5, 6}, {9, 65535, 0, 5, 6}},
      {{kLab, 5000, -300, 400, 0}, {7, 5000, -300, 400, 0}},
      {{static_cast<ColorRecordSpace>(-3), 1, 2, 3, 4}, {-3, 1, 2, 3, 4}},
  };
  for (const auto& [record, words] : cases) {
    ByteBuilder bytes;
    for (const int word : words) bytes.U16(word);
    const SharedColor written(record);
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { written.WriteBinary(out); }), bytes.Bytes());
    SharedColor read;
    read.ReadBinary(ByteSource(bytes.Bytes()).Stream());
    EXPECT_EQ(read.GetRecord(), record);
  }
}

TEST_F(SharedColorTest, EveryInkReadsBackAsItWasWritten) {
  // Rounding to nearest would fail here: ink 9998 leaves 2, or 13.107 in stored units, and 13
  // reads back as 1, whereas 14 reads back as 2.
  for (int ink = 0; ink <= kFullPercent; ++ink) {
    const SharedColor written(kCMYK, ink, kFullPercent - ink, 0, kFullPercent);
    const auto bytes = WrittenBytes([&](SWriteStream& out) { written.WriteBinary(out); });
    SharedColor read;
    read.ReadBinary(ByteSource(bytes).Stream());
    ASSERT_EQ(read.GetRecord(), written.GetRecord()) << ink;
  }
}

TEST_F(SharedColorTest, AStoredConversionStandsInForTheBuiltInOneOfThatCopyAlone) {
  const SharedColor original(200, 100, 50);
  const auto bytes =
      WrittenBytes([&](SWriteStream& out) { original.WriteBinaryInSpace(out, *cmyk); });
  EXPECT_EQ(original.GetSpace(), kRGB);

  const SharedColor white(255, 255, 255);
  // Shares its block with white, so the read below must detach it before storing the conversion.
  SharedColor read = white;
  read.ReadNativeBinary(ByteSource(bytes).Stream());
  // RGB is the colour's own space, so this leaves the stored conversion in place. Asking for Lab
  // here would replace it and spoil the next check.
  EXPECT_THAT(read.GetRGB8(), ElementsAre(255, 255, 255));
  EXPECT_EQ(read.GetCMYK8(), original.GetCMYK8());
  EXPECT_THAT(white.GetCMYK8(), ElementsAre(255, 255, 255, 255));
  // Equality ignores the remembered conversion, so the two still match although their CMYK bytes
  // differ.
  EXPECT_EQ(read, white);
}

TEST_F(SharedColorTest, PixelBytesOfEachModel) {
  EXPECT_THAT(SharedColor(kGray, 10000, 0, 0, 0).GetRGB8(), ElementsAre(0, 0, 0));
  // A quarter ink leaves 7500, which is 49151 for the engine, and 49151 * 255 / 65535 rounds to
  // 191.
  EXPECT_EQ(SharedColor(kGray, 2500, 0, 0, 0).GetGray8(), 191);
  EXPECT_EQ(SharedColor(255, 0, 0).GetGray8(), 76);
  EXPECT_THAT(SharedColor(255, 0, 0).GetCMYK8(), ElementsAre(255, 0, 0, 255));
  EXPECT_THAT(SharedColor(255, 0, 0).GetLab8(), ElementsAre(76, 128, 128));
  EXPECT_THAT(SharedColor(kLab, 10000, 12800, -12800, 0).GetLab8(), ElementsAre(255, 255, 0));
  EXPECT_THAT(SharedColor(kLab, 5000, -199, 199, 0).GetLab8(), ElementsAre(127, 127, 129));
  EXPECT_EQ(SharedColor(1, 2, 3).GetNativeQuad().Word(), 0xFF010203);

  const auto [color, alpha] = ColorWithAlphaFromQuad(NativeQuad::FromRGB(1, 2, 3, 128), 128);
  EXPECT_EQ(color, SharedColor(1, 2, 3));
  EXPECT_EQ(alpha, 64);

  // Red's gray byte is 76, as checked above, so the two colours meet in a gray pixel but not in an
  // RGB one.
  EXPECT_TRUE(SharedColor(255, 0, 0).EqualsInSpace(SharedColor(76, 76, 76), *gray));
  EXPECT_FALSE(SharedColor(255, 0, 0).EqualsInSpace(SharedColor(76, 76, 76), *rgb));
}

TEST_F(SharedColorTest, OnlyARealChangeDropsTheBookNameAndNoCopySeesIt) {
  SharedColor color(1, 2, 3);
  color.SetBookName("Book", "Name");
  const SharedColor named = color;
  EXPECT_NE(named, SharedColor(1, 2, 3));
  // Neither this nor the conversion to RGB alters the record, so the name stays.
  color.SetRGB8(1, 2, 3);
  color.ConvertTo(kRGB);
  EXPECT_EQ(color, named);
  color.ConvertTo(kGray);
  EXPECT_FALSE(color.HasBookName());
  // A converted copy carries no name either, so the two agree.
  EXPECT_EQ(color, named.GetConvertedCopy(kGray));
  EXPECT_TRUE(named.HasBookName());

  SharedColor none(nullptr);
  EXPECT_NE(none, color);
  // Setting compares with the present record first, and a null colour has none to give.
  EXPECT_THROW(none.SetRGB8(1, 2, 3), Quellmark::NullPointerException);
}

TEST_F(SharedColorTest, DescriptorForm) {
  struct Case {
    ColorRecord record;
    const char* classKey;
    std::vector<std::pair<const char*, double>> values;
  };
  // Each number follows from its scale: 32896 / 257 is 128, and 49152 * 360 / 65536 is 270. The
  // inks and chroma include values at the limits of what reading accepts.
  const Case cases[] = {
      {{kRGB, 65535, 32896, 0}, "_RGBC", {{"_Rd__", 255}, {"_Grn_", 128}, {"_Bl__", 0}}},
      {{kHSB, 49152, 65535, 13107}, "_HSBC", {{"_H___", 270}, {"_Strt", 100}, {"_Brgh", 20}}},
      {{kCMYK, -50, 1, 19900, 7},
       "_CMYC",
       {{"_Cyn_", -0.5}, {"_Mgnt", 0.01}, {"_Ylw_", 199}, {"_Blck", 0.07}}},
      {{kLab, 5000, -12800, 12700}, "_LbCl", {{"_Lmnc", 50}, {"_A___", -128}, {"_B___", 127}}},
      {{kGray, 2500}, "_Grsc", {{"_Gry_", 25}}},
  };
  for (const auto& [record, classKey, values] : cases) {
    SharedColor color(record);
    // An empty book beside a filled colour name still counts as a name and must survive the trip.
    color.SetBookName("", classKey);
    const TActionDescriptor descriptor = color.ToDescriptor();
    EXPECT_TRUE(descriptor.IsClass(classKey));
    for (const auto& [key, value] : values) EXPECT_DOUBLE_EQ(descriptor.GetDouble(key), value);
    SharedColor read;
    read.FromDescriptor(TActionValue(descriptor));
    EXPECT_EQ(read, color) << classKey;
  }
}

TEST_F(SharedColorTest, ReadsSloppyDescriptors) {
  SharedColor color(1, 2, 3);
  TActionDescriptor book(ActionKey("_BkCl"));
  book.PutString("_Bk__", "Inks");
  color.FromDescriptor(book);
  EXPECT_THAT(color.GetRGB8(), ElementsAre(1, 2, 3));
  EXPECT_EQ(color.GetBookName().book, UnicodeString("Inks"));

  TActionDescriptor labColor(ActionKey("_LbCl"));
  // 101 scales to 10100 and is pinned to 10000; the 130 below scales to 13000 and is pinned to
  // 12700.
  labColor.PutInteger("_Lmnc", 101);
  labColor.PutDouble("_A___", 130);
  // The third component is still missing, so reading throws, and the name set earlier must remain.
  EXPECT_THROW(color.FromDescriptor(labColor), Quellmark::AssertionFailedException);
  EXPECT_TRUE(color.HasBookName());
  labColor.PutDouble("_B___", -1e300);
  color.FromDescriptor(labColor);
  // The expected colour is unnamed, so this also shows that a descriptor without names removes the
  // old one.
  EXPECT_EQ(color, SharedColor(kLab, 10000, 12700, -12800, 0));
}

}  // namespace
}  // namespace gvf
