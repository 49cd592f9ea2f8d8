#include "jpeg/format/tiff_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "jpeg/format/jpeg_resolution.h"
#include "tests/support/exif_data.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Ranges = std::vector<std::pair<int64_t, int64_t>>;

constexpr uint16_t kUserComment = 0x9286;  // any tag that locates nothing

// Two SHORTs in an entry's value field, in the structure's byte order.
uint32_t Shorts(bool big, uint16_t first, uint16_t second) {
  return big ? uint32_t{first} << 16 | second : uint32_t{second} << 16 | first;
}

// Each part holds its bytes, alone, and no others: the header, each table with its link, each
// value of whatever type, and each thumbnail or strip, however an IFD locates it, in every IFD that
// the walk reaches; and the first IFD's restated values are free wherever they lie.
TEST(TIFFStructure, EachPartHoldsItsOwnBytesAndNoOthers) {
  constexpr uint32_t kW1 = TIFFWordsAt(1), kW2 = TIFFWordsAt(2), kW3 = TIFFWordsAt(3);
  const std::vector<uint32_t> words(8, 0x51575150);
  const struct {
    const char* name;
    std::function<Bytes(bool big)> make;
    Ranges held;
  } cases[] = {
      {"a JPEG thumbnail by a LONG offset and a SHORT length",
       [&](bool big) {
         return TIFFData(
             big,
             {{kTIFFThumbnail, kTIFFLong, 1, kW2 + 4}, {kTIFFThumbnailBytes, kTIFFShort, 1, 8}},
             words);
       },
       {{0, kW2}, {kW2 + 4, kW2 + 12}}},
      {"two strips by SHORT offsets and lengths",
       [&](bool big) {
         return TIFFData(big,
                         {{kTIFFStrip, kTIFFShort, 2, Shorts(big, kW2, kW2 + 12)},
                          {kTIFFStripBytes, kTIFFShort, 2, Shorts(big, 4, 6)}},
                         words);
       },
       {{0, kW2 + 4}, {kW2 + 12, kW2 + 18}}},
      {"strips by LONG offsets out of line",
       [&](bool big) {
         return TIFFData(big, {{kTIFFStrip, kTIFFLong, 2, kW2}, {kTIFFStripBytes, kTIFFLong, 1, 4}},
                         {kW2 + 16, kW2 + 28, 0, 0, 0, 0, 0, 0});
       },
       {{0, kW2 + 8}, {kW2 + 16, kW2 + 20}, {kW2 + 28, kW2 + 32}}},
      {"an offset without a length",
       [&](bool big) {
         return TIFFData(big, {{kTIFFThumbnail, kTIFFLong, 1, kW1 + 20}}, words);
       },
       {{0, kW1}, {kW1 + 20, kW1 + 32}}},
      {"UTF-8, a byte a value",
       [&](bool big) {
         return TIFFData(big, {{kUserComment, kTIFFUTF8, 5, kW1 + 8}}, words);
       },
       {{0, kW1}, {kW1 + 8, kW1 + 13}}},
      // Far enough from the end that 4 or 8 bytes from its offset would end elsewhere.
      {"a type of unknown size",
       [&](bool big) {
         return TIFFData(big, {{kUserComment, 200, 1, kW1 + 16}}, words);
       },
       {{0, kW1}, {kW1 + 16, kW1 + 32}}},
      // vips takes a thumbnail's offset of another count than 1 as its value field read as a
      // LONG, others each of its values, and a length of another count as one of its values.
      {"a thumbnail by a LONG offset of count 2",
       [&](bool big) {
         return TIFFData(
             big,
             {{kTIFFThumbnail, kTIFFLong, 2, kW2 + 24}, {kTIFFThumbnailBytes, kTIFFLong, 1, 4}},
             {0, 0, 0, 0, 0, 0, kW2 + 8, kW2 + 16});
       },
       {{0, kW2}, {kW2 + 8, kW2 + 32}}},
      {"a thumbnail by a SHORT length of count 2",
       [&](bool big) {
         return TIFFData(big,
                         {{kTIFFThumbnail, kTIFFLong, 1, kW2 + 8},
                          {kTIFFThumbnailBytes, kTIFFShort, 2, Shorts(big, 4, 8)}},
                         words);
       },
       {{0, kW2}, {kW2 + 8, kW2 + 32}}},
      {"a value within its entry",
       [&](bool big) {
         return TIFFData(big, {{kUserComment, kTIFFUndefined, 4, 0}}, words);
       },
       {{0, kW1}}},
      // PIL, ImageMagick and vips follow an EXIF IFD pointer of type SHORT.
      {"an EXIF IFD by a SHORT, and its values",
       [&](bool big) {
         return TIFFDataOf(big,
                           {{{{kTIFFExifIFD, kTIFFShort, 1, 8 + TIFFTableBytes(1)}}},
                            {{{kTIFFMake, kTIFFASCII, 8, 8 + 2 * TIFFTableBytes(1) + 16}}}},
                           words);
       },
       {{0, 8 + 2 * TIFFTableBytes(1)},
        {8 + 2 * TIFFTableBytes(1) + 16, 8 + 2 * TIFFTableBytes(1) + 24}}},
      {"IFD2, by IFD1's link",
       [&](bool big) {
         constexpr uint32_t kIFD1 = 8 + TIFFTableBytes(0), kIFD2 = kIFD1 + TIFFTableBytes(0);
         constexpr uint32_t kWords = kIFD2 + TIFFTableBytes(1);
         return TIFFDataOf(
             big, {{{}, kIFD1}, {{}, kIFD2}, {{{kTIFFMake, kTIFFASCII, 6, kWords + 24}}}}, words);
       },
       {{0, 8 + 2 * TIFFTableBytes(0) + TIFFTableBytes(1)},
        {8 + 2 * TIFFTableBytes(0) + TIFFTableBytes(1) + 24,
         8 + 2 * TIFFTableBytes(0) + TIFFTableBytes(1) + 30}}},
      // An offset may name the entry's own value field: the table holds those bytes.
      {"a restated rational over its own entry",
       [&](bool big) {
         return TIFFData(big, {{kTIFFXResolution, kTIFFRational, 1, 8 + 2 + 8}}, words);
       },
       {{0, kW1}}},
      // A table that runs past the data's end holds what lies within it, and has no link.
      {"a table past the end",
       [&](bool big) {
         Bytes bytes = TIFFData(big, {{kTIFFMake, kTIFFASCII, 8, kW1}}, {});
         bytes[big ? 9 : 8] = 3;
         return bytes;
       },
       {{0, kW1}}},
      // The values that a write may restate are free in the first IFD, the unit within its entry,
      // and held where another IFD's entries locate them.
      {"the first IFD's restated values",
       [&](bool big) {
         constexpr uint32_t kNext = kW3;
         constexpr uint32_t kWords = kNext + TIFFTableBytes(1);
         return TIFFDataOf(big,
                           {{{{kTIFFXResolution, kTIFFRational, 1, kWords},
                              {kTIFFYResolution, kTIFFRational, 1, kWords + 8},
                              {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                             kNext},
                            {{{kTIFFXResolution, kTIFFRational, 1, kWords + 16}}}},
                           words);
       },
       {{0, 8 + 2 + 2 * 12 + 8},
        {8 + 2 + 2 * 12 + 10, kW3 + TIFFTableBytes(1)},
        {kW3 + TIFFTableBytes(1) + 16, kW3 + TIFFTableBytes(1) + 24}}},
  };
  for (const auto& c : cases) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ", little-endian"));
      const Bytes bytes = c.make(big);
      const TIFFStructure structure(bytes, kRestatedEXIFTags);
      EXPECT_EQ(structure.GetHeld(), c.held);
      for (int64_t at = 0; at < std::ssize(bytes); ++at) {
        const bool held = std::ranges::any_of(
            c.held, [&](const auto& range) { return range.first <= at && at < range.second; });
        ASSERT_EQ(structure.AreFree(at, 1), !held) << at;
      }
    }
  }
}

// Every IFD that the data links to is walked once, however often and by whatever integer it is
// linked to, and the walk ends; a pointer of count 2 is followed in each of its values.
TEST(TIFFStructure, EveryIFDIsWalkedOnceWhateverItsLinks) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    constexpr uint32_t kExif = 8 + TIFFTableBytes(4);
    constexpr uint32_t kGPS = kExif + TIFFTableBytes(3);
    constexpr uint32_t kInteroperability = kGPS + TIFFTableBytes(0);
    const Bytes bytes =
        TIFFDataOf(big,
                   {{{{kTIFFExifIFD, kTIFFLong, 1, kExif},
                      {kTIFFExifIFD, kTIFFIFD, 1, kExif},
                      {kTIFFGPSIFD, kTIFFShort, 2, Shorts(big, kGPS, 8)},
                      {kTIFFExifIFD, kTIFFLong, 1, 8}},
                     kExif},
                    {{{kTIFFInteroperabilityIFD, kTIFFSignedLong, 1, kInteroperability},
                      {kTIFFExifIFD, kTIFFLong, 1, 8},
                      {kTIFFGPSIFD, kTIFFByte, 1, kExif}},
                     8},
                    {{}, kGPS},
                    {{}, 8}},
                   {});
    const TIFFStructure structure(bytes);
    const std::vector<int64_t> expected{8, kExif, kGPS, kInteroperability};
    EXPECT_EQ(structure.GetIFDs(), expected);
    EXPECT_EQ(structure.GetHeld(), (Ranges{{0, std::ssize(bytes)}}));
  }

  // ImageMagick follows the LONG that begins a pointer's value of another type, here the
  // numerator of a RATIONAL or the first characters of an ASCII value, to an IFD whose values it
  // reads.
  for (const uint16_t type : {kTIFFRational, kTIFFASCII}) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (big ? ", big-endian" : ", little-endian"));
      constexpr uint32_t kExif = 8 + TIFFTableBytes(1), kWords = kExif + TIFFTableBytes(1);
      const Bytes bytes =
          TIFFDataOf(big,
                     {{{{kTIFFExifIFD, type, type == kTIFFRational ? 1u : 8u, kWords}}},
                      {{{kTIFFMake, kTIFFASCII, 8, kWords + 16}}}},
                     {kExif, 1, 0, 0, 0, 0, 0, 0});
      const TIFFStructure structure(bytes);
      EXPECT_NE(std::ranges::find(structure.GetIFDs(), kExif), structure.GetIFDs().end());
      for (int64_t at = kWords + 16; at < kWords + 24; ++at) EXPECT_FALSE(structure.AreFree(at, 1));
    }
  }

  // Data that would ask for more reads than it has bytes, here EXIF IFD pointers whose values are
  // one array read over and over, is held whole; its last words would be free.
  const uint32_t kWords = TIFFWordsAt(40);
  const std::vector<TIFFEntry> entries(40, {kTIFFExifIFD, kTIFFShort, 24, kWords});
  const Bytes bytes = TIFFData(false, entries, std::vector<uint32_t>(24, 0));
  EXPECT_EQ(TIFFStructure(bytes).GetHeld(), (Ranges{{0, std::ssize(bytes)}}));

  // Data whose parts lie apart never asks for that many, however densely its values are read:
  // here strips by offsets and lengths of a byte each that fill nearly all of it. Its last words
  // stay free.
  {
    constexpr uint32_t kStrips = 2000;
    constexpr uint32_t kValues = TIFFWordsAt(2);
    const Bytes bytes = TIFFData(false,
                                 {{kTIFFStrip, kTIFFByte, kStrips, kValues},
                                  {kTIFFStripBytes, kTIFFByte, kStrips, kValues + kStrips}},
                                 std::vector<uint32_t>(2 * kStrips / 4 + 4, 0));
    EXPECT_EQ(TIFFStructure(bytes).GetHeld(), (Ranges{{0, kValues + 2 * kStrips}}));
  }

  // Without a header there is nothing to walk, and no byte is known to be free.
  for (const Bytes& bytes :
       {Bytes{}, Bytes{'I', 'I', 42, 0, 8, 0, 0}, Bytes{'I', 'M', 42, 0, 8, 0, 0, 0}}) {
    const TIFFStructure structure(bytes);
    EXPECT_TRUE(structure.GetIFDs().empty());
    const Ranges whole = bytes.empty() ? Ranges{} : Ranges{{0, std::ssize(bytes)}};
    EXPECT_EQ(structure.GetHeld(), whole);
    for (int64_t at = 0; at < std::ssize(bytes); ++at) EXPECT_FALSE(structure.AreFree(at, 1));
  }
}

}  // namespace
}  // namespace gvf
