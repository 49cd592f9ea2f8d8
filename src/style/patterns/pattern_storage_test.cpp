/*
 * Checks the stored forms of patterns against bytes that are mostly laid out by hand. Record
 * builds one record, ReadRecord reads it into the fixture's list and requires that no byte is left
 * over, and the tests then compare the pattern, the list or the bytes written back. The list is
 * shared by the reads of a test, so an earlier read decides whether a later one decodes pixels or
 * skips them.
 */
#include "style/patterns/pattern_storage.h"

#include <gmock/gmock.h>

#include "pixels/storage/quad/native_quad_tile_buffer.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_spaces.h"
#include "tests/support/failures.h"

namespace gvf::Teluvar {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::HasSubstr;

constexpr char kID[] = "01234567-89ab-cdef-0123-456789abcdef";

class PatternStorage : public ColorSpacesTest {
 protected:
  GVPatternRef RandomPattern(const ColorSpace* space, bool hasTransparency, const char* name) {
    const auto pattern = Quellmark::MakeRef<GVPattern>();
    pattern->SetTiles(ImageTileArray(OwnedTile(GRect(0, 0, 5, 3), space, hasTransparency, random)));
    pattern->SetName(name);
    return pattern;
  }

  // Spelled out without WritePattern, so that reader and writer are not merely checked against
  // each other. Version, mode and size take bytes 0 to 11, the name 12 to 19, and the identifier
  // with its length byte 20 to 56; without a palette the pixels start at 57.
  static Bytes Record(int mode, const ImageTileArray& pixels, const Bytes& palette = {}) {
    ByteBuilder bytes;
    bytes.U32(1).U32(mode).U16(pixels.GetBounds().Height()).U16(pixels.GetBounds().Width());
    bytes.U32(2).U16('P').U16(0).U8(36).Text(kID).Append(palette);
    return bytes.Append(WrittenBytes([&](SWriteStream& out) { pixels.Write(out); })).Bytes();
  }

  GVPatternRef ReadRecord(const Bytes& bytes) {
    ByteSource source(bytes);
    const GVPatternRef pattern = MakeFullPatternFromStream(source.stream, list);
    // Holds for skipped records too; in a file, a reader that stopped early would take the rest
    // for the next record.
    EXPECT_EQ(source.stream.BytesLeft(), 0);
    return pattern;
  }

  // Must stay ahead of `grayPixels`, whose initializer draws from it, as members are initialized
  // in the order of declaration.
  Random random;
  GVPatternList list;
  const ImageTileArray grayPixels{OwnedTile(GRect(0, 0, 4, 2), gray, false, random)};
};

TEST_F(PatternStorage, ARecordIsReadOnceAndWrittenBackAsItWas) {
  const Bytes record = Record(7, grayPixels);
  const GVPatternRef pattern = ReadRecord(record);
  EXPECT_EQ(pattern->GetMode(), ImageMode::kMultichannel);
  EXPECT_TRUE(pattern->GetTileArray().GetPixels().Equals(grayPixels));
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { WritePattern(out, *pattern); }), record);

  // The identifier is known by now, so the pixels are skipped and the first handle comes back.
  EXPECT_EQ(ReadRecord(record), pattern);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(PatternStorage, OtherModesAreSkipped) {
  EXPECT_FALSE(ReadRecord(Record(8, grayPixels)));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(PatternStorage, IndexesBecomeColors) {
  ByteBuilder palette;
  for (int i = 0; i < 256; ++i) palette.U8(i).U8(255 - i).U8(7);
  // 200 entries count and entry 5 is clear. Index 199 is the last to keep its colour, {199, 255 -
  // 199, 7}; index 200 is the first to turn black, and it stays opaque.
  palette.U16(200).U16(5);
  TestTile indexes(gray, GRect(0, 0, 3, 1), true);
  indexes.MakeOpaque();
  indexes.At(0, 0) = 199;
  indexes.At(0, 1) = 200;
  indexes.At(0, 2) = 5;
  const Bytes record = Record(2, ImageTileArray(indexes), palette.Bytes());

  const GVPatternRef pattern = ReadRecord(record);
  EXPECT_EQ(pattern->GetMode(), ImageMode::kRGB);
  TestTile colors(rgb, indexes.GetBounds(), true);
  pattern->GetTileArray().GetPixels().ReadTile(colors);
  EXPECT_EQ(colors.Pixels(), (std::vector<PixelBytes>{{199, 56, 7}, {0, 0, 0}, {5, 250, 7}}));
  EXPECT_THAT(std::span(colors.GetTransparency(), 3), testing::ElementsAre(255, 255, 0));
  EXPECT_EQ(ReadRecord(record), pattern);
}

TEST_F(PatternStorage, AListIsPaddedFromItsOwnStart) {
  GVPatternList written;
  written.AddIfAbsent(RandomPattern(cmyk, true, "a"));
  written.AddIfAbsent(RandomPattern(lab, false, "bc"));
  written.AddIfAbsent(RandomPattern(rgb, true, ""));
  const Bytes bytes = WrittenBytes([&](SWriteStream& out) {
    // Moves the start of the list to 1. The list itself takes a multiple of 4, so the total leaves
    // 1; padding counted from the start of the stream would leave 0.
    out.WriteByte(0);
    WritePatternList(out, written);
  });
  EXPECT_EQ(bytes.size() % 4, 1u);

  ByteSource source(bytes);
  source.stream.Skip(1);
  // The end is a position in the stream, so the skipped byte is part of it.
  ReadPatternList(source.stream, bytes.size(), list);
  EXPECT_EQ(source.stream.BytesLeft(), 0);
  for (const GVPatternRef& pattern : written) {
    const GVPatternRef read = list.FindByID(pattern->GetID());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *pattern);
    EXPECT_TRUE(read->GetTileArray().GetPixels().Equals(pattern->GetTileArray().GetPixels()));
  }
}

// A record may claim any size for pixels that it does not store. A list of such patterns is written
// as it was read, not with every row of every pattern; indexes that were not stored stay indexes,
// whose colour is that of the last entry.
TEST_F(PatternStorage, PixelsThatAreNotStoredAreNotWritten) {
  ByteBuilder table;
  for (int i = 0; i < 256; ++i) table.U8(i).U8(7).U8(255 - i);
  table.U16(256).U16(-1);
  for (const int mode : {3, 2}) {
    SCOPED_TRACE(mode);
    ByteBuilder record;
    record.U32(1).U32(mode).U16(30000).U16(30000).U32(2).U16('P').U16(0).U8(36).Text(kID);
    if (mode == 2) record.Append(table.Bytes());
    // The stated 124 bytes are 16 for the rectangle, 4 for the number after it and 26 * 4 = 104
    // zeros.
    record.U32(3).U32(124).U32(0).U32(0).U32(30000).U32(30000).U32(24);
    for (int slot = 0; slot < 26; ++slot) record.U32(0);
    // Three zeros of padding suit both modes: the RGB record has 57 + 8 + 124 = 189 bytes, 193
    // with its length, and the table adds 772, itself a multiple of 4.
    const Bytes stored =
        ByteBuilder().U32(record.Bytes().size()).Append(record.Bytes()).U16(0).U8(0).Bytes();

    // Both modes use the same identifier, so without this the second read would answer with the
    // first pattern.
    list.Clear();
    ByteSource source(stored);
    ReadPatternList(source.stream, std::ssize(stored), list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { WritePatternList(out, list); }), stored);

    TestTile corner(rgb, GRect(29999, 29999, 30000, 30000), false);
    (*list.begin())->GetTileArray().GetPixels().ReadTile(corner);
    // RGB pixels that were not stored are white. Indexes that were not stored count as 255, whose
    // entry is {255, 7, 255 - 255}.
    EXPECT_EQ(corner.Pixels(), (std::vector<PixelBytes>{mode == 2 ? PixelBytes{255, 7, 0}
                                                                  : PixelBytes{255, 255, 255}}));
  }
}

TEST_F(PatternStorage, RefusesWrongLengthsAndVersions) {
  const Bytes record = Record(1, grayPixels);
  const auto readList = [&](int32_t length, const Bytes& content) {
    ByteSource source(ByteBuilder().U32(length).Append(content).Bytes());
    return FailureKeyOf([&] { ReadPatternList(source.stream, 4 + content.size(), list); });
  };
  const int32_t size = std::ssize(record);
  // Has to come first: it puts the pattern into the list, so that the reads below go through
  // SkipPixels, which checks the words at 57 and 61.
  EXPECT_EQ(readList(size, record), "none");
  // A negative length, one that ends a byte before the record does, and one that runs a byte past
  // the end of the list.
  for (const int32_t length : {-1, size - 1, size + 1}) {
    EXPECT_THAT(readList(length, record), HasSubstr("UnknownFormat")) << length;
  }
  // The version of the record, and the version and length of the pixels that are skipped.
  for (const size_t offset : {0, 57, 61}) {
    Bytes damaged = record;
    // This is the high byte of a 32-bit word, so at 61 it makes the length negative.
    damaged[offset] = 0x80;
    EXPECT_THAT(readList(size, damaged), HasSubstr("UnknownFormat")) << offset;
  }
}

TEST_F(PatternStorage, ReadsAPatternFile) {
  const auto readFile = [&](int version, int count) {
    ByteSource source(
        ByteBuilder().Text("8BPT").U16(version).U32(count).Append(Record(1, grayPixels)).Bytes());
    return FailureKeyOf([&] { ReadPatternFile(source.stream, list); });
  };
  EXPECT_THAT(readFile(2, 1), HasSubstr("BadPatternVersion"));
  EXPECT_THAT(readFile(1, -1), HasSubstr("UnknownFormat"));
  EXPECT_EQ(readFile(1, 1), "none");
  EXPECT_TRUE(list.FindByID(SGuid(kID)));
}

TEST_F(PatternStorage, QuadTilesHaveTransparencyOnlyWhenTheyNeedIt) {
  for (const uint8_t alpha : {255, 254}) {
    NativeQuadTileBuffer quads(GRect(0, 0, 2, 3), NativeQuad::FromRGB(1, 2, 3));
    // A single pixel decides: at 255 the tiles need no transparency, at 254 they do.
    quads.SetPixel({1, 2}, NativeQuad::FromRGB(4, 5, 6, alpha));
    ByteBuilder bytes;
    bytes.U32(1).U32(0).U32(0).U32(2).U32(3);
    bytes.Append(WrittenBytes([&](SWriteStream& out) { quads.Write(out); }));

    const PatternTiles tiles = PatternTiles::ReadQuadTiles(ByteSource(bytes.Bytes()).Stream());
    EXPECT_EQ(tiles.HasTransparency(), alpha != 255);
    NativeQuad last;
    tiles.GetPixels().ReadRGBA(GRect(1, 2, 2, 3), &last.blue, sizeof last);
    EXPECT_EQ(last, NativeQuad::FromRGB(4, 5, 6, alpha));
  }
  // An empty rectangle, with no pixel data after it, is read as an empty pattern and is not a
  // failure.
  ByteSource empty(ByteBuilder().U32(1).U64(0).U64(0).Bytes());
  EXPECT_TRUE(PatternTiles::ReadQuadTiles(empty.stream).IsEmpty());
}

TEST_F(PatternStorage, AReferenceNamesAPatternWithoutItsPixels) {
  const GVPatternRef pattern = RandomPattern(rgb, false, "name");
  TActionValue reference = MakePatternReference(*pattern);
  const GVPatternRef read = ReadPatternReference(reference);
  EXPECT_EQ(read->GetID(), pattern->GetID());
  EXPECT_EQ(read->GetName(), "name");
  EXPECT_NE(*read, *pattern);
  EXPECT_FALSE(read->SamePixels(*pattern));
  // The list holds nothing yet, so the pattern is refused for its missing pixels and not as a
  // duplicate.
  EXPECT_FALSE(list.AddIfAbsent(read));

  reference.GetDescriptor().EraseKey("_Idnt");
  // Without the key the pattern gets an identifier of its own, and taking over the tiles of
  // another pattern must not change it.
  const GVPatternRef fresh = ReadPatternReference(reference);
  const SGuid id = fresh->GetID();
  EXPECT_TRUE(id != kNullGuid && id != pattern->GetID());
  fresh->SetTiles(pattern->GetTileArray());
  EXPECT_EQ(fresh->GetID(), id);
  EXPECT_TRUE(fresh->SamePixels(*pattern));
}

}  // namespace
}  // namespace gvf::Teluvar
