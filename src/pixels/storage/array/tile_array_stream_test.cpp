/*
 * Builds stored records byte by byte and checks that reading them gives the expected channels,
 * that writing gives the expected bytes, and that damaged records are refused. Slot makes one
 * channel's entry and Record wraps the entries in version, length, bounds and count, while Stored
 * and Restored run the array's own Write and Read. Numbers are stored with the high byte first,
 * which the patched byte positions rely on. Page counts and forced memory failures show that a bad
 * record is turned down before memory is spent on it.
 */
#include <gtest/gtest.h>

#include <bit>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/stored_rows.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "platform/memory.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"
#include "tests/support/owned_tile.h"
#include "tests/support/pixel_storage.h"

namespace gvf::Teluvar {
namespace {

using TileArrayStream = PixelStorageTest;
using Bytes = std::vector<uint8_t>;

// Four wide and two high, matching the eight samples of RawRows and PackedRows; the negative top
// also tests signed coordinates.
constexpr GRect kBounds(7, -2, 11, 0);
const Bytes kAbsent = {0, 0, 0, 0};

// Returns a reference to the builder passed in, often a temporary, so the result must be used or
// copied within the same expression. The stored order is top, left, bottom, right: kBounds becomes
// -2, 7, 0, 11.
ByteBuilder& AppendBounds(ByteBuilder&& bytes, const GRect& bounds) {
  return bytes.U32(bounds.top).U32(bounds.left).U32(bounds.bottom).U32(bounds.right);
}

// The depth appears twice, as 32 bits ahead of the channel and as 16 bits after its bounds, and
// the reader refuses a slot where they differ. With RawRows the body takes 4 + 16 + 2 + 9 = 31
// bytes.
Bytes Slot(int depth, const ByteBuilder& rows, const GRect& bounds = kBounds) {
  const Bytes body = AppendBounds(std::move(ByteBuilder().U32(depth)), bounds)
                         .U16(depth)
                         .Append(rows.Bytes())
                         .Bytes();
  return ByteBuilder().U32(1).U32(body.size()).Append(body).Bytes();
}

// The last two slots are the user mask and the transparency.
Bytes Record(const std::vector<Bytes>& slots, const GRect& bounds = kBounds) {
  // The count covers the colours alone, so three slots give a count of 1. At least two slots are
  // needed, or the subtraction wraps around.
  ByteBuilder body = AppendBounds(ByteBuilder(), bounds).U32(slots.size() - 2);
  for (const Bytes& slot : slots) body.Append(slot);
  return ByteBuilder().U32(3).U32(body.Bytes().size()).Append(body.Bytes()).Bytes();
}

Bytes Stored(const ImageTileArray& array, ImageTileArray::UnstoredColors unstored = {}) {
  return WrittenBytes([&](SWriteStream& stream) { array.Write(stream, unstored); });
}

ImageTileArray Restored(const Bytes& bytes, const ColorSpace* space = RGBColorSpace::Instance()) {
  ByteSource source(bytes);
  // The record does not name its colour space; the array's own space decides how many slots become
  // colours.
  ImageTileArray array(space);
  array.Read(source.stream);
  return array;
}

ByteBuilder RawRows() { return ByteBuilder().U8(0).Append({1, 2, 3, 4, 5, 6, 7, 8}); }
// After the flag come the packed sizes of the two rows, 2 and 6. A count byte n above 0x80 repeats
// the next byte 257 - n times, so 0xFD, 9 gives four 9s and 0xFE, 1 gives three 1s. 0x80 is
// skipped, and 0, 2 is a single literal 2.
ByteBuilder PackedRows() {
  return ByteBuilder().U8(1).U16(2).U16(6).Append({0xFD, 9, 0x80, 0xFE, 1, 0x80, 0, 2});
}

TEST_F(TileArrayStream, ReadsEveryKindOfRow) {
  ByteBuilder deep = ByteBuilder().U8(0);
  // Levels run to 32768: 64 * 255 / 32768 is just under a half and gives 0, 65 gives 1, and levels
  // above 32768 are held at 255.
  for (const int sample : {0, 64, 65, 16384, 32768, 32769, 40000, 65535}) deep.U16(sample);
  ByteBuilder floats = ByteBuilder().U8(0);
  for (const float sample : {0.f, 0.25f, 0.5f, 1.f, 2.f, -1.f, 0.001f, 0.002f}) {
    floats.U32(std::bit_cast<uint32_t>(sample));
  }
  // The five bytes are no valid channel, so the read succeeds only if this slot is skipped by its
  // length.
  const Bytes userMask = ByteBuilder().U32(1).U32(5).Text("skip!").Bytes();

  const ImageTileArray array = Restored(Record(
      {Slot(8, RawRows()), Slot(8, PackedRows()), Slot(16, deep), userMask, Slot(32, floats)}));
  EXPECT_EQ(array.GetBounds(), kBounds);
  EXPECT_EQ(Flatten(array.ChannelAt(0)).pixels, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Flatten(array.ChannelAt(1)).pixels, (Bytes{9, 9, 9, 9, 1, 1, 1, 2}));
  EXPECT_EQ(Flatten(array.ChannelAt(2)).pixels, (Bytes{0, 0, 1, 128, 255, 255, 255, 255}));
  EXPECT_EQ(Flatten(array.ChannelAt(3)).pixels, (Bytes{0, 64, 128, 255, 255, 0, 0, 1}));

  // One absent colour slot for a space of three colours: the colours all read as 255, and the
  // absent last slot removes the transparency channel.
  EXPECT_TRUE(Restored(Record({kAbsent, kAbsent, kAbsent}))
                  .Equals(ImageTileArray(kBounds, RGBColorSpace::Instance(), 255, 0, false)));
}

TEST_F(TileArrayStream, NarrowsSixteenBitsOfAnyRange) {
  alignas(uint16_t) uint8_t row[] = {0x00, 0x00, 0x80, 0x00, 0xFF, 0xFF};
  // With a maximum of 65535, 0x8000 becomes 128, where a stored level of 32768 would become 255.
  // The result overwrites the start of the same row.
  ConvertRowsTo8Bit(16, {0, 0, 3, 1}, row, sizeof row, 65535);
  EXPECT_EQ(Bytes(row, row + 3), (Bytes{0, 128, 255}));
}

TEST_F(TileArrayStream, PacksOnlyTheChannelsThatShrink) {
  ImageTileArray array(kBounds, GrayColorSpace::Instance(), 0, 9, true);
  // The + 1 steps over the flag byte of RawRows to its samples.
  array.WriteChannelPixels(kBounds, RawRows().Bytes().data() + 1, 4, 1, 0);

  std::vector<Bytes> slots(26, kAbsent);
  slots.front() = Slot(8, RawRows());
  // Four 9s pack into two bytes a row, whereas a colour row without repeats would grow from four
  // bytes to five. Counting the two row sizes, the packed form takes eight bytes, as many as the
  // raw one.
  slots.back() = Slot(8, ByteBuilder().U8(1).U16(2).U16(2).Append({0xFD, 9, 0xFD, 9}));
  EXPECT_EQ(Stored(array), Record(slots));
}

TEST_F(TileArrayStream, ArraysOfEveryShapeComeBack) {
  Random random;
  const ColorSpace* gray = GrayColorSpace::Instance();
  // Several bands; rows whose packed size needs 16 bits, or more; rows beyond a scratch block.
  for (const GRect& bounds : {GRect(), GRect(-5, -9, 7, 19991), GRect(0, 0, 80000, 3),
                              GRect(0, 0, 160000, 2), GRect(0, 0, 700, 700)}) {
    SCOPED_TRACE(bounds);
    ImageTileArray array(bounds, gray, 3, 200, true);
    // Half of the first row is random in the wide arrays. That is 40000 samples for a width of
    // 80000, which fit a 16-bit size when packed, and 80000 for a width of 160000, which can
    // exceed 65535 and force raw rows.
    array.WriteTile(OwnedTile({0, 0, bounds.right / 2, bounds.bottom / 2}, gray, false, random));
    EXPECT_TRUE(Restored(Stored(array), gray).Equals(array));
  }
}

// A record may leave out the colours of an array of any size. It is written as small as it was
// read, with no page spent on the pixels, while those still hold the 255 that they read as.
TEST_F(TileArrayStream, ColorsLeftOutAreLeftOutAgain) {
  constexpr GRect kVast(0, 0, 30000, 30000);
  // Pads the colours with absent slots, because Write puts out the same number of colour slots
  // whatever the array holds.
  const auto full = [](std::vector<Bytes> colors, const Bytes& transparency, const GRect& bounds) {
    colors.resize(ImageTileArray::kStoredColorSlots, kAbsent);
    colors.push_back(kAbsent);
    colors.push_back(transparency);
    return Record(colors, bounds);
  };
  const Bytes opaque = Slot(8, ByteBuilder().U8(1).U16(2).U16(2).Append({0xFD, 9, 0xFD, 9}));
  struct Case {
    Bytes read;
    Bytes written;
    bool storesPixels = false;
  };
  // The second record has no colour slots at all, yet is written with the full number. The third
  // stores colour 1 and a transparency, so it is the one that needs pages.
  const Case cases[] = {
      {full({}, kAbsent, kVast), full({}, kAbsent, kVast)},
      {Record({kAbsent, kAbsent}, kVast), full({}, kAbsent, kVast)},
      {full({kAbsent, Slot(8, RawRows())}, opaque, kBounds),
       full({kAbsent, Slot(8, RawRows())}, opaque, kBounds), true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(&test - cases);
    PageCounter pages;
    ByteSource source(test.read);
    ImageTileArray array(RGBColorSpace::Instance());
    const ImageTileArray::UnstoredColors unstored = array.Read(source.stream);
    EXPECT_EQ(Stored(array, unstored), test.written);
    EXPECT_EQ(pages.Allocations() > 0, test.storesPixels);
  }

  // Pixels written since are stored.
  ByteSource source(cases[2].read);
  ImageTileArray array(RGBColorSpace::Instance());
  const ImageTileArray::UnstoredColors unstored = array.Read(source.stream);
  // Bits 0 and 2 mark the colours that the record left out.
  EXPECT_EQ(unstored, ImageTileArray::UnstoredColors(0b101));
  const uint8_t pixel = 4;
  // Colour 2 is no longer 255 throughout, so Write stores it although its bit is still set; colour
  // 0 stays left out.
  array.WriteChannelPixels({7, -2, 8, -1}, &pixel, 1, 1, 2);
  EXPECT_TRUE(Restored(Stored(array, unstored)).Equals(array));
}

TEST_F(TileArrayStream, RefusesWhatItCannotRead) {
  const auto with = [](const Bytes& slot, const GRect& bounds = kBounds) {
    return Record({slot, kAbsent, kAbsent}, bounds);
  };
  const auto patched = [&](size_t position, uint8_t byte) {
    Bytes bytes = with(Slot(8, RawRows()));
    bytes[position] = byte;
    return bytes;
  };
  constexpr GRect kVast(0, 0, 1 << 20, 1 << 20);
  // The slot count begins at byte 24, the slot's flag at 28, its length at 32 and its depth at 36.
  // A high byte of 0xFF makes a number negative and 0x7F makes it huge. The built slots have
  // bounds other than the record's, a packed size past the record's end, a row repeating five
  // samples (0xFC) where four fit, and 2^40 samples that are not there. The last bounds are
  // 4,000,000,000 wide, too much for 32 bits.
  const Bytes cases[] = {
      patched(3, 2),   // The version.
      patched(7, 15),  // The length.
      patched(4, 1),
      patched(24, 0xFF),  // The number of slots.
      patched(24, 0x7F),
      patched(32, 0xFF),  // The slot's length.
      patched(33, 1),
      patched(39, 16),  // Its depth.
      with(Slot(8, RawRows(), kBounds + GPoint(1, 0))),
      with(Slot(8, ByteBuilder().U8(1).U16(2).U16(0xFFFF).U32(0xFD09FD09))),
      with(Slot(8, ByteBuilder().U8(1).U16(2).U16(2).U32(0xFD09FC09))),
      with(Slot(8, RawRows(), kVast), kVast),
      with(kAbsent, {-2000000000, 0, 2000000000, 1}),
  };
  PageCounter pages;
  for (const Bytes& bytes : cases) {
    SCOPED_TRACE(&bytes - cases);
    EXPECT_THROW(Restored(bytes), Quellmark::OperationFailedException);
  }
  // Both depths agree on 0, so the slot is consistent, but 0 is no sample depth; this fails as an
  // assertion, not as a damaged record.
  EXPECT_THROW(Restored(with(Slot(0, RawRows()))), Quellmark::AssertionFailedException);
  EXPECT_EQ(pages.Allocations(), 0);

  constexpr GRect kNoWidth(5, 0, 5, 9);
  // Empty bounds have no rows, so the nine bytes stored here are passed over by the slot's length
  // and the next slot is found.
  EXPECT_TRUE(Restored(with(Slot(8, RawRows(), kNoWidth), kNoWidth)).GetBounds().IsEmpty());
}

// A packed row of at most 65535 bytes holds no more than 4,194,240, so a wider row must be raw,
// and a record too short for it is damaged before any memory is spent on the row.
TEST_F(TileArrayStream, ARecordTooShortForItsWideRowsIsDamagedNotShortOfMemory) {
  const auto channelRows = [](const GRect& bounds, const ByteBuilder& rows) {
    return AppendBounds(ByteBuilder(), bounds).U16(8).Append(rows.Bytes()).Bytes();
  };
  const GRect wide(0, 0, 1 << 30, 1);
  // One packed row that claims the largest size, 65535, with 16 MiB behind it, so the row's data
  // is present but cannot fill 2^30 samples.
  ByteSource source(channelRows(wide, ByteBuilder().U8(1).U16(0xFFFF).Append(Bytes(16 << 20))));
  TiledChannel channel;
  {
    // A gigabyte that is merely asked for may well be granted.
    platform::StMemoryConditions conditions;
    conditions.failures = INT64_MAX;
    EXPECT_EQ(FailureOf([&] { channel.ReadRows(source.stream, wide, 8, source.port.GetSize()); }),
              "UnknownFormat");
  }

  // Rows that the record holds are still read, however wide.
  constexpr int32_t kHeldWidth = 4194241;
  const GRect held(0, 0, kHeldWidth, 1);
  const Bytes heldRows = ByteBuilder().U8(0).Append(Bytes(kHeldWidth, 7)).Bytes();
  const ImageTileArray array =
      Restored(Record({Slot(8, ByteBuilder().Append(heldRows), held), kAbsent, kAbsent}, held),
               GrayColorSpace::Instance());
  EXPECT_EQ(array.GetBounds(), held);
}

TEST_F(TileArrayStream, ADamagedRecordIsReadOrLeavesTheArrayAsItWas) {
  const Bytes intact = Record({Slot(8, PackedRows()), kAbsent, Slot(8, RawRows())});
  const ImageTileArray original({0, 0, 1, 1}, GrayColorSpace::Instance(), 1, 2, true);
  Random random;
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = intact;
    for (int count = random.Int(1, 3); count > 0; --count) {
      const int32_t position = random.Int(0, bytes.size() - 1);
      // The byte may happen to keep its value, so a round can also read an undamaged record.
      bytes[position] = SampleOftenExtreme(random);
    }
    if (random.OneIn(8)) bytes.resize(random.Int(0, bytes.size()));

    ByteSource source(bytes);
    ImageTileArray array = original;
    try {
      array.Read(source.stream);
    } catch (const Quellmark::StringException&) {
      // Read fills a separate array and swaps it in at the end, so a throw midway leaves the
      // target untouched. Rounds that do not throw need no particular result.
      ASSERT_TRUE(array.Equals(original)) << round;
    }
  }
}

}  // namespace
}  // namespace gvf::Teluvar
