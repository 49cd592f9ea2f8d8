#include "jpeg/format/jpeg_resolution.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/exif_data.h"
#include "tests/support/stated_resolution.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kInch = kTIFFInches, kCentimetre = kTIFFCentimetres;
constexpr uint32_t kAt = TIFFWordsAt(3);  // where the two rationals of the usual layout begin

using Stated = StatedResolution;

Bytes Usual(bool big, uint32_t across, uint32_t down, uint16_t unit) {
  return EXIFResolutionData(big, across, 1, down, 1, unit);
}

// The resolution entries as cameras and editors write them, in either byte order, read as PIL's
// getexif(), ImageMagick and vips read them, and every way in which another program's data can
// fail to state one: none of them fails, and none reads beyond the data.
TEST(EXIFResolution, TheFirstIFDStatesItInEitherByteOrderAndDamageStatesNone) {
  constexpr int32_t kInches = ResolutionInfo::kInches, kCentimetres = ResolutionInfo::kCentimetres;
  using Make = std::function<Bytes(bool big)>;
  const auto entries = [](std::vector<TIFFEntry> list, std::vector<uint32_t> words) {
    return [=](bool big) { return TIFFData(big, list, words); };
  };
  const auto cut = [](Make make, size_t size) {
    return [=](bool big) {
      Bytes bytes = make(big);
      bytes.resize(size);
      return bytes;
    };
  };
  const auto usual = [](uint32_t across, uint32_t down, uint16_t unit) {
    return [=](bool big) { return Usual(big, across, down, unit); };
  };
  const auto rationals = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t unit) {
    return [=](bool big) { return EXIFResolutionData(big, a, b, c, d, unit); };
  };
  const auto signedRationals = [](int32_t a, int32_t b, int32_t c, int32_t d) {
    return [=](bool big) {
      return TIFFData(big,
                      {{kTIFFXResolution, kTIFFSignedRational, 1, kAt},
                       {kTIFFYResolution, kTIFFSignedRational, 1, kAt + 8},
                       {kTIFFResolutionUnit, kTIFFShort, 1, kInch}},
                      {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c),
                       static_cast<uint32_t>(d)});
    };
  };
  const TIFFEntry unitEntry{kTIFFResolutionUnit, kTIFFShort, 1, kInch};
  const std::vector<uint32_t> twoRationals{300, 1, 150, 1};
  const TIFFEntry across{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(4)};
  const TIFFEntry down{kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(4) + 8};
  const struct {
    const char* name;
    Make make;
    std::optional<Stated> stated;
  } cases[] = {
      {"per inch", usual(300, 300, kInch), Stated{300, 300, kInches}},
      {"per centimetre, as a fraction", rationals(236, 2, 59, 1, kCentimetre),
       Stated{299.72, 149.86, kCentimetres}},
      {"among other tags, in another order",
       entries({{kTIFFMake, 2, 4, 0x41424300},
                unitEntry,
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(5) + 8},
                {kTIFFExifIFD, kTIFFLong, 1, 0},
                {kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(5)}},
               twoRationals),
       Stated{300, 150, kInches}},
      {"one rational for both",
       entries({{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                unitEntry},
               {72, 1}),
       Stated{72, 72, kInches}},
      {"beyond what a document holds", rationals(0xFFFFFFFF, 1, 1, 1, kCentimetre),
       Stated{0x7FFFFFFF / 65536.0, 2.54, kCentimetres}},
      {"too little to hold", rationals(1, 0xFFFFFFFF, 300, 1, kInch), {}},
      {"a unit of none", usual(300, 300, 1), {}},
      {"a unit that means nothing", usual(300, 300, 4), {}},
      // A missing unit is inches: vips and ImageMagick read 300 by 150 (PIL's info['dpi'] 72).
      {"no unit",
       entries({{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
               twoRationals),
       Stated{300, 150, kInches}},
      // SRATIONAL values and a LONG unit: PIL's getexif(), ImageMagick and vips read 300 and 254.
      {"signed rationals", signedRationals(300, 1, 300, 1), Stated{300, 300, kInches}},
      {"signed rationals of two negative terms", signedRationals(-300, -1, -300, -1),
       Stated{300, 300, kInches}},
      {"a unit as a LONG",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                {kTIFFResolutionUnit, kTIFFLong, 1, kCentimetre}},
               {100, 1, 100, 1}),
       Stated{254, 254, kCentimetres}},
      // Where all of a tag's entries state one value; PIL takes the last and the others the first.
      {"a tag twice, stating one value",
       entries({across, down, unitEntry, unitEntry}, twoRationals), Stated{300, 150, kInches}},
      {"a resolution twice, as two fractions of one value",
       entries({across, down, {kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(4) + 16}, unitEntry},
               {300, 1, 150, 1, 600, 2}),
       Stated{300, 150, kInches}},
      {"a tag twice, stating two values",
       entries({across, down, unitEntry, {kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre}},
               twoRationals),
       {}},
      {"a resolution twice, stating two values",
       entries({across, down, {kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(4) + 16}, unitEntry},
               {300, 1, 150, 1, 72, 1}),
       {}},
      // A negative value states none; vips reads 0, PIL and ImageMagick -300.
      {"a negative signed rational", signedRationals(-300, 1, 300, 1), {}},
      {"a signed rational of 0", signedRationals(0, 1, 300, 1), {}},
      // PIL reads SHORT and LONG resolutions, ImageMagick and vips do not.
      {"resolutions as LONGs",
       entries({{kTIFFXResolution, kTIFFLong, 1, 300},
                {kTIFFYResolution, kTIFFLong, 1, 300},
                unitEntry},
               {}),
       {}},
      {"no resolution down",
       entries({{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)}, unitEntry}, {300, 1}),
       {}},
      {"no entries", entries({}, {}), {}},
      {"a denominator of 0", rationals(300, 1, 300, 0, kInch), {}},
      {"a resolution of 0", rationals(0, 1, 300, 1, kInch), {}},
      {"a rational of another type",
       entries({{kTIFFXResolution, kTIFFShort, 1, 300},
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                unitEntry},
               {300, 1}),
       {}},
      {"two rationals in one entry",
       entries({{kTIFFXResolution, kTIFFRational, 2, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                unitEntry},
               twoRationals),
       {}},
      {"a unit of another type",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                {kTIFFResolutionUnit, kTIFFRational, 1, kAt}},
               twoRationals),
       {}},
      {"two units in one entry",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                {kTIFFResolutionUnit, kTIFFShort, 2, kInch}},
               twoRationals),
       {}},
      {"a rational past the end", cut(usual(300, 300, kInch), kAt + 12), {}},
      {"a rational outside the data",
       entries({{kTIFFXResolution, kTIFFRational, 1, 0xFFFFFFF8},
                {kTIFFYResolution, kTIFFRational, 1, kAt},
                unitEntry},
               {300, 1}),
       {}},
      {"a rational over the header",
       entries({{kTIFFXResolution, kTIFFRational, 1, 4},
                {kTIFFYResolution, kTIFFRational, 1, kAt},
                unitEntry},
               {300, 1}),
       {}},
      {"a rational over the entry table",
       entries({{kTIFFXResolution, kTIFFRational, 1, 30},
                {kTIFFYResolution, kTIFFRational, 1, kAt},
                unitEntry},
               {300, 1}),
       {}},
      {"rationals that overlap",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 4},
                unitEntry},
               {300, 1, 1}),
       {}},
      {"an entry table past the end", cut(usual(300, 300, kInch), 40), {}},
      // The table counts 5 entries and the data holds 3 before the rationals, which PIL's
      // getexif(), ImageMagick and vips read, 300 by 300 per inch; a rational over one of the
      // resolution entries that it holds still states none.
      {"an entry table that counts more entries than the data holds",
       [](bool big) {
         Bytes bytes = Usual(big, 300, 300, kInch);
         bytes[big ? 9 : 8] = 5;
         return bytes;
       },
       Stated{300, 300, kInches}},
      {"a rational over an entry of a table that runs past the end",
       [](bool big) {
         Bytes bytes = TIFFData(big,
                                {{kTIFFXResolution, kTIFFRational, 1, 22},
                                 {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                                 {kTIFFResolutionUnit, kTIFFShort, 1, kInch}},
                                {300, 1, 300, 1});
         bytes[big ? 9 : 8] = 5;
         return bytes;
       },
       {}},
      {"a first IFD past the end", [](bool big) { return TIFFData(big, {}, {}, 13); }, {}},
      {"a first IFD near 2^32", [](bool big) { return TIFFData(big, {}, {}, 0xFFFFFFFE); }, {}},
      {"a first IFD over the header", [](bool big) { return TIFFData(big, {}, {}, 4); }, {}},
      {"a header cut short", cut(usual(300, 300, kInch), 7), {}},
      {"nothing", cut(usual(300, 300, kInch), 0), {}},
  };
  for (const auto& c : cases) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ", little-endian"));
      ExpectStated(ReadEXIFResolution(c.make(big)), c.stated);
    }
  }

  // The byte-order mark and the magic number say what the structure is.
  for (const auto& [name, at, value] : {std::tuple{"a mixed mark", 1, 'M'}, {"not 42", 2, 43}}) {
    SCOPED_TRACE(name);
    Bytes bytes = Usual(false, 300, 300, kInch);
    bytes[static_cast<size_t>(at)] = static_cast<uint8_t>(value);
    EXPECT_FALSE(ReadEXIFResolution(bytes));
  }
}

// A write states its density in every resolution entry that the data holds, in their byte
// order, their types and their places, leaving every other byte as it was, or in none of them:
// where one cannot state it, all stay as they were read.
TEST(EXIFResolution, AWriteStatesTheDensityInAllOfTheEntriesOrInNone) {
  using Make = std::function<Bytes(bool big)>;
  const auto entries = [](std::vector<TIFFEntry> list, std::vector<uint32_t> words) {
    return [=](bool big) { return TIFFData(big, list, words); };
  };
  const auto usual = [](uint32_t across, uint32_t down, uint16_t unit) {
    return [=](bool big) { return Usual(big, across, down, unit); };
  };
  const auto noUnit = [](uint32_t across, uint32_t down) {
    return [=](bool big) {
      return TIFFData(big,
                      {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                       {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
                      {across, 1, down, 1});
    };
  };
  const auto typed = [](uint16_t rational, uint16_t unitType, uint32_t across, uint32_t down,
                        uint32_t unit) {
    return [=](bool big) {
      return TIFFData(big,
                      {{kTIFFXResolution, rational, 1, kAt},
                       {kTIFFYResolution, rational, 1, kAt + 8},
                       {kTIFFResolutionUnit, unitType, 1, unit}},
                      {across, 1, down, 1});
    };
  };
  const auto shared = [](uint32_t value) {
    return [=](bool big) {
      return TIFFData(big,
                      {{kTIFFXResolution, kTIFFRational, 1, kAt},
                       {kTIFFYResolution, kTIFFRational, 1, kAt},
                       {kTIFFResolutionUnit, kTIFFShort, 1, kInch}},
                      {value, 1});
    };
  };
  // X in two places, with the unit twice.
  const auto twice = [](uint32_t first, uint32_t second, uint32_t down, uint16_t unit) {
    return [=](bool big) {
      const uint32_t at = TIFFWordsAt(5);
      return TIFFData(big,
                      {{kTIFFXResolution, kTIFFRational, 1, at},
                       {kTIFFResolutionUnit, kTIFFShort, 1, unit},
                       {kTIFFYResolution, kTIFFRational, 1, at + 8},
                       {kTIFFXResolution, kTIFFRational, 1, at + 16},
                       {kTIFFResolutionUnit, kTIFFShort, 1, unit}},
                      {first, 1, down, 1, second, 1});
    };
  };
  const JFIFDensity perInch{JFIFDensity::kPerInch, 72, 96};
  const JFIFDensity square{JFIFDensity::kAspectRatio, 100, 100};
  using enum EXIFRestatement;
  const struct {
    const char* name;
    Make before;
    JFIFDensity density;
    EXIFRestatement restatement;
    Make after;  // none where the data stays as it was
  } cases[] = {
      {"another per inch", [](bool big) { return EXIFResolutionData(big, 600, 2, 300, 1, kInch); },
       perInch, kRestated, usual(72, 96, kInch)},
      {"per centimetre",
       usual(118, 59, kCentimetre),
       {JFIFDensity::kPerInch, 300, 150},
       kRestated,
       usual(300, 150, kInch)},
      {"square pixels of no unit", usual(300, 300, kInch), square, kRestated, usual(100, 100, 1)},
      {"no unit entry", noUnit(300, 300), perInch, kRestated, noUnit(72, 96)},
      {"no unit entry, for square pixels", noUnit(300, 300), square, kUnchanged, {}},
      {"signed rationals and a LONG unit",
       typed(kTIFFSignedRational, kTIFFLong, 100, 100, kCentimetre), perInch, kRestated,
       typed(kTIFFSignedRational, kTIFFLong, 72, 96, kInch)},
      {"a tag in two places", twice(300, 300, 150, kCentimetre), perInch, kRestated,
       twice(72, 72, 96, kInch)},
      {"a tag in two places, stating two values", twice(300, 600, 150, kCentimetre), perInch,
       kRestated, twice(72, 72, 96, kInch)},
      {"a rational that X and Y share, for one density",
       shared(300),
       {JFIFDensity::kPerInch, 72, 72},
       kRestated,
       shared(72)},
      {"a rational that X and Y share, for two densities", shared(300), perInch, kUnchanged, {}},
      // The unit is never restated beside a value that is not.
      {"a resolution of another type",
       entries({{kTIFFXResolution, kTIFFShort, 1, 300},
                {kTIFFYResolution, kTIFFRational, 1, kAt},
                {kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre}},
               {300, 1}),
       perInch,
       kUnchanged,
       {}},
      {"two rationals in one entry",
       entries({{kTIFFXResolution, kTIFFRational, 2, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                {kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre}},
               {300, 1, 300, 1}),
       perInch,
       kUnchanged,
       {}},
      {"a unit of another type",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 8},
                {kTIFFResolutionUnit, kTIFFRational, 1, kAt}},
               {300, 1, 300, 1}),
       perInch,
       kUnchanged,
       {}},
      {"a denominator of 0",
       [](bool big) { return EXIFResolutionData(big, 300, 1, 300, 0, kInch); },
       perInch,
       kUnchanged,
       {}},
      {"a rational over the link to the next IFD",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt - 4},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 4},
                {kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre}},
               {1, 300, 1}),
       perInch,
       kUnchanged,
       {}},
      {"rationals that overlap",
       entries({{kTIFFXResolution, kTIFFRational, 1, kAt},
                {kTIFFYResolution, kTIFFRational, 1, kAt + 4},
                {kTIFFResolutionUnit, kTIFFShort, 1, kInch}},
               {300, 1, 1}),
       perInch,
       kUnchanged,
       {}},
      // ImageMagick measures the JFIF segment's densities by a unit that stands alone: it reads
      // JFIF 300 per inch beside unit 3 as 300 per centimetre, beside unit 2 as 300 per inch, and
      // a JFIF aspect ratio beside unit 1 as of no unit, as without the EXIF data.
      {"a unit alone", entries({{kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre}}, {}), perInch,
       kRestated, entries({{kTIFFResolutionUnit, kTIFFShort, 1, kInch}}, {})},
      {"a unit alone, as a LONG, for square pixels",
       entries({{kTIFFResolutionUnit, kTIFFLong, 1, kCentimetre}}, {}), square, kRestated,
       entries({{kTIFFResolutionUnit, kTIFFLong, 1, 1}}, {})},
      {"a unit alone, of another type",
       entries({{kTIFFResolutionUnit, kTIFFRational, 1, kAt}}, {300, 1}),
       perInch,
       kUnchanged,
       {}},
      {"no resolution entries",
       entries({{kTIFFMake, kTIFFASCII, 4, 0x41424300}}, {}),
       perInch,
       kNoEntries,
       {}},
      // PIL's getexif(), ImageMagick and vips read the entries that lie within the data, 300 by
      // 300 per inch, which stay so.
      {"an entry table that runs past the end",
       [](bool big) {
         Bytes bytes = Usual(big, 300, 300, kInch);
         bytes[8] = bytes[9] = 0xFF;  // the count, 65535 entries
         return bytes;
       },
       perInch,
       kUnchanged,
       {}},
      {"an entry table that ends before its first entry",
       [](bool big) {
         Bytes bytes = Usual(big, 300, 300, kInch);
         bytes.resize(20);
         return bytes;
       },
       perInch,
       kNoEntries,
       {}},
      {"a first IFD past the end",
       [](bool big) {
         return TIFFData(big, {}, {300, 1}, 200);
       },
       perInch,
       kNoEntries,
       {}},
  };
  for (const auto& c : cases) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ", little-endian"));
      Bytes exif = c.before(big);
      EXPECT_EQ(WriteEXIFResolution(exif, c.density), c.restatement);
      EXPECT_EQ(exif, c.after ? c.after(big) : c.before(big));
    }
  }
}

// A rational is restated only in bytes of its own: where another part of the structure holds
// them (the header, a table of an IFD that the first links to, another entry's value), nothing
// is, and the restated data differs from what was read in the resolution entries alone.
TEST(EXIFResolution, AWriteRestatesARationalOnlyInBytesOfItsOwn) {
  // The first IFD with the resolution entries, Make, and links to the EXIF, GPS and
  // interoperability IFDs; then the next IFD with its own XResolution and a thumbnail; then
  // those three, the EXIF IFD linking to an interoperability IFD of its own, and that one, each of
  // one entry; then the words: the first IFD's rationals, Make's 8 characters, the next IFD's
  // rational and its thumbnail's 8 bytes.
  constexpr uint32_t kFirstEntries = 7;
  constexpr uint32_t kNext = 8 + TIFFTableBytes(kFirstEntries);
  constexpr uint32_t kLinked = kNext + TIFFTableBytes(3);
  constexpr uint32_t kExifInteroperability = kLinked + 3 * TIFFTableBytes(1);
  constexpr uint32_t kWords = kLinked + 4 * TIFFTableBytes(1);
  constexpr uint32_t kMake = kWords + 16, kNextRational = kWords + 24;
  constexpr uint32_t kThumbnail = kWords + 32;
  const auto data = [&](bool big, uint32_t acrossAt, uint32_t across, uint32_t down) {
    const TIFFEntry entry{kTIFFMake, kTIFFASCII, 4, 0x41424300};
    return TIFFDataOf(big,
                      {{{{kTIFFMake, kTIFFASCII, 8, kMake},
                         {kTIFFXResolution, kTIFFRational, 1, acrossAt},
                         {kTIFFYResolution, kTIFFRational, 1, kWords + 8},
                         {kTIFFResolutionUnit, kTIFFShort, 1, kCentimetre},
                         {kTIFFExifIFD, kTIFFShort, 1, kLinked},
                         {kTIFFGPSIFD, kTIFFLong, 1, kLinked + TIFFTableBytes(1)},
                         {kTIFFInteroperabilityIFD, kTIFFLong, 1, kLinked + 2 * TIFFTableBytes(1)}},
                        kNext},
                       {{{kTIFFXResolution, kTIFFRational, 1, kNextRational},
                         {kTIFFThumbnail, kTIFFLong, 1, kThumbnail},
                         {kTIFFThumbnailBytes, kTIFFLong, 1, 8}}},
                       {{{kTIFFInteroperabilityIFD, kTIFFLong, 1, kExifInteroperability}}},
                       {{entry}},
                       {{entry}},
                       {{entry}}},
                      {across, 1, down, 1, 0x50465751, 0x00000000, 96, 1, 0xFFD8FFD9, 0});
  };
  const JFIFDensity density{JFIFDensity::kPerInch, 72, 96};
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    {
      Bytes exif = data(big, kWords, 300, 300);
      EXPECT_EQ(WriteEXIFResolution(exif, density), EXIFRestatement::kRestated);
      Bytes expected = data(big, kWords, 72, 96);
      expected[8 + 2 + 12 * 3 + 8] = big ? 0 : kInch;  // the unit
      expected[8 + 2 + 12 * 3 + 9] = big ? kInch : 0;
      EXPECT_EQ(exif, expected);
    }
    for (const auto& [name, at] :
         {std::pair{"the header", 0u},
          {"the next IFD's table", kNext},
          {"the next IFD's link", kLinked - 6},
          {"the EXIF IFD's table", kLinked},
          {"the GPS IFD's table", kLinked + TIFFTableBytes(1) + 4},
          {"the interoperability IFD's table", kLinked + 2 * TIFFTableBytes(1) + 10},
          {"the EXIF IFD's interoperability IFD", kExifInteroperability + 2},
          {"the next IFD's thumbnail", kThumbnail},
          {"Make's characters", kMake},
          {"the next IFD's rational", kNextRational}}) {
      SCOPED_TRACE(name);
      const Bytes before = data(big, at, 300, 300);
      Bytes exif = before;
      EXPECT_EQ(WriteEXIFResolution(exif, density), EXIFRestatement::kUnchanged);
      EXPECT_EQ(exif, before);
    }
  }

  // Read back, the data states what the JFIF segment states.
  for (const JFIFDensity density : {JFIFDensity{JFIFDensity::kPerInch, 300, 150},
                                    JFIFDensity{JFIFDensity::kPerCentimetre, 118, 59}}) {
    for (const bool big : {false, true}) {
      Bytes exif = Usual(big, 72, 72, kInch);
      WriteEXIFResolution(exif, density);
      const std::optional<ResolutionInfo> read = ReadEXIFResolution(exif);
      const std::optional<ResolutionInfo> stated = density.GetResolution();
      ASSERT_TRUE(read && stated);
      EXPECT_EQ(read->horizontal, stated->horizontal);
      EXPECT_EQ(read->vertical, stated->vertical);
      EXPECT_EQ(read->widthUnit, stated->widthUnit);
    }
  }
}

// A JPEG file's resolution is its JFIF segment's, but where that is the EXIF data's rounded down
// or up to whole numbers of its unit, the EXIF data's, the finer one, which ImageMagick and vips
// read: so a file written at a resolution that EXIF data states, which it carries as it was read,
// opens at it again.
TEST(JPEGResolution, IsTheJFIFSegmentsButTheEXIFDatasWhereTheSegmentRoundsIt) {
  constexpr int32_t kInches = ResolutionInfo::kInches, kCentimetres = ResolutionInfo::kCentimetres;
  using enum JFIFDensity::Unit;
  const Bytes finer = EXIFResolutionData(false, 7225, 100, 7225, 100, kInch);
  const struct {
    const char* name;
    JFIFDensity jfif;
    Bytes exif;
    std::optional<Stated> stated;
  } cases[] = {
      {"the JFIF segment alone", {kPerInch, 300, 150}, {}, Stated{300, 150, kInches}},
      {"the EXIF data alone", {}, finer, Stated{72.25, 72.25, kInches}},
      {"an aspect ratio", {kAspectRatio, 1, 1}, finer, Stated{72.25, 72.25, kInches}},
      {"neither", {}, Bytes{}, {}},
      // PIL's info['dpi'] reads 72, ImageMagick and vips 72.25.
      {"the EXIF data's, rounded", {kPerInch, 72, 72}, finer, Stated{72.25, 72.25, kInches}},
      // ImageMagick reads 120 per centimetre, vips 12 per millimetre, PIL's info['dpi'] 305.
      {"the EXIF data's per centimetre, rounded per inch",
       {kPerInch, 305, 305},
       EXIFResolutionData(true, 120, 1, 120, 1, kCentimetre),
       Stated{304.8, 304.8, kCentimetres}},
      {"the EXIF data's per inch, rounded per centimetre",
       {kPerCentimetre, 118, 59},
       EXIFResolutionData(false, 300, 1, 150, 1, kInch),
       Stated{300, 150, kInches}},
      {"the EXIF data's, below the least that the segment states",
       {kPerInch, 1, 1},
       EXIFResolutionData(false, 1, 3, 1, 3, kInch),
       Stated{1 / 3.0, 1 / 3.0, kInches}},
      {"the EXIF data's, rounded up", {kPerInch, 73, 73}, finer, Stated{72.25, 72.25, kInches}},
      {"another", {kPerInch, 74, 74}, finer, Stated{74, 74, kInches}},
      {"another down", {kPerInch, 72, 71}, finer, Stated{72, 71, kInches}},
      {"the EXIF data's number in another unit",
       {kPerCentimetre, 72, 72},
       finer,
       Stated{72 * 2.54, 72 * 2.54, kCentimetres}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectStated(ReadJPEGResolution(c.jfif, c.exif), c.stated);
  }

  // The JFIF segment states the EXIF data's rounded down or up to a whole number in its own unit,
  // as writers round it: the EXIF data's holds, also as the JFIF segment that a write makes of it
  // states it, so that the file opens again where it was read.
  const struct {
    const char* name;
    Bytes exif;
    std::vector<JFIFDensity> rounded, others;
  } roundings[] = {
      // PIL writes dpi=(72.5, 72.5) as EXIF 145/2 beside a JFIF density of 72.
      {"a half per inch",
       EXIFResolutionData(false, 145, 2, 145, 2, kInch),
       {{kPerInch, 72, 72}, {kPerInch, 73, 73}, {kPerInch, 72, 73}},
       {{kPerInch, 71, 72}, {kPerInch, 74, 73}}},
      {"a half per centimetre",
       EXIFResolutionData(true, 95, 2, 95, 2, kCentimetre),
       {{kPerCentimetre, 47, 48}, {kPerCentimetre, 48, 48}, {kPerInch, 121, 121}},
       {{kPerCentimetre, 46, 47}, {kPerInch, 119, 121}, {kPerInch, 122, 121}}},
      // 72.5 dots per inch exactly, which no binary fraction of 2.54 holds.
      {"a half per inch, stated per centimetre",
       EXIFResolutionData(false, 3625, 127, 3625, 127, kCentimetre),
       {{kPerInch, 72, 73}, {kPerInch, 73, 72}},
       {{kPerInch, 71, 73}, {kPerCentimetre, 27, 29}, {kPerCentimetre, 29, 30}}},
      // 50 per centimetre exactly.
      {"a whole number per centimetre, stated per inch",
       EXIFResolutionData(true, 127, 1, 127, 1, kInch),
       {{kPerCentimetre, 50, 50}, {kPerInch, 127, 127}},
       {{kPerCentimetre, 49, 50}, {kPerCentimetre, 51, 50}}},
      {"a quarter",
       EXIFResolutionData(false, 7225, 100, 7225, 100, kInch),
       {{kPerInch, 72, 72}, {kPerInch, 73, 73}, {kPerInch, 72, 73}},
       {{kPerInch, 71, 72}, {kPerInch, 72, 74}}},
      // 72.5 less 1/262144: a document holds it as 72.5, which the JFIF segment that a write makes
      // of it rounds up to 73.
      {"just below a half",
       EXIFResolutionData(false, 19005439, 262144, 19005439, 262144, kInch),
       {{kPerInch, 72, 72}, {kPerInch, 73, 73}},
       {{kPerInch, 71, 72}, {kPerInch, 74, 73}}},
      {"a third, below the least that the segment states",
       EXIFResolutionData(true, 1, 3, 1, 3, kInch),
       {{kPerInch, 1, 1}},
       {{kPerInch, 2, 1}}},
  };
  for (const auto& c : roundings) {
    SCOPED_TRACE(c.name);
    const std::optional<ResolutionInfo> stated = ReadEXIFResolution(c.exif);
    ASSERT_TRUE(stated);
    std::vector<JFIFDensity> rounded = c.rounded;
    rounded.push_back(JFIFDensity::PerInch(*stated));
    for (const JFIFDensity& jfif : rounded) {
      SCOPED_TRACE(std::to_string(jfif.horizontal) + " by " + std::to_string(jfif.vertical));
      const std::optional<ResolutionInfo> read = ReadJPEGResolution(jfif, c.exif);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->horizontal, stated->horizontal);
      EXPECT_EQ(read->vertical, stated->vertical);
      EXPECT_EQ(read->widthUnit, stated->widthUnit);
    }
    for (const JFIFDensity& jfif : c.others) {
      SCOPED_TRACE(std::to_string(jfif.horizontal) + " by " + std::to_string(jfif.vertical));
      const std::optional<ResolutionInfo> read = ReadJPEGResolution(jfif, c.exif);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->horizontal, jfif.GetResolution()->horizontal);
      EXPECT_EQ(read->vertical, jfif.GetResolution()->vertical);
    }
  }
}

// Links that reach one table thousands of times over are walked once, so that the write is as
// prompt as on plain data and still restates; bytes that thousands of parts hold stay held.
TEST(EXIFResolution, AWriteWalksEachTableOnceAndHoldsWhatAnyPartHolds) {
  constexpr uint32_t kPointers = 2700;
  constexpr uint32_t kTable = 8 + TIFFTableBytes(kPointers + 3);
  constexpr uint32_t kWords = kTable + TIFFTableBytes(kPointers);
  const auto data = [&](bool big, uint32_t across, uint32_t down, uint16_t unit) {
    std::vector<TIFFEntry> first{{kTIFFXResolution, kTIFFRational, 1, kWords},
                                 {kTIFFYResolution, kTIFFRational, 1, kWords + 8},
                                 {kTIFFResolutionUnit, kTIFFShort, 1, unit}};
    first.resize(kPointers + 3, {kTIFFExifIFD, kTIFFLong, 1, kTable});
    const std::vector<TIFFEntry> linked(kPointers, {kTIFFExifIFD, kTIFFLong, 1, kTable});
    return TIFFDataOf(big, {{first}, {linked}}, {across, 1, down, 1});
  };
  const JFIFDensity density{JFIFDensity::kPerInch, 72, 96};
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    Bytes exif = data(big, 300, 300, kCentimetre);
    ASSERT_LE(exif.size(), 65525u);
    // A walk that took each link anew would meet more than the data's bytes allow, and restate
    // nothing.
    EXPECT_EQ(WriteEXIFResolution(exif, density), EXIFRestatement::kRestated);
    EXPECT_EQ(exif, data(big, 72, 96, kInch));
  }

  // 1,024 pointers to a table of 2,047 pointers to itself and 2,048 values over X's rational: the
  // table is walked once, and the bytes that its many values hold stay held however many hold
  // them.
  constexpr uint32_t kSelf = 8 + TIFFTableBytes(1027);
  constexpr uint32_t kRational = kSelf + TIFFTableBytes(2047 + 2048);
  std::vector<TIFFEntry> first{{kTIFFXResolution, kTIFFRational, 1, kRational},
                               {kTIFFYResolution, kTIFFRational, 1, kRational},
                               {kTIFFResolutionUnit, kTIFFShort, 1, kInch}};
  first.resize(1027, {kTIFFExifIFD, kTIFFLong, 1, kSelf});
  std::vector<TIFFEntry> self(2047, {kTIFFExifIFD, kTIFFLong, 1, kSelf});
  self.resize(2047 + 2048, {0x9286, kTIFFUndefined, 8, kRational});
  const Bytes before = TIFFDataOf(false, {{first}, {self}}, {300, 1});
  Bytes exif = before;
  EXPECT_EQ(WriteEXIFResolution(exif, {JFIFDensity::kPerInch, 72, 72}),
            EXIFRestatement::kUnchanged);
  EXPECT_EQ(exif, before);
}

}  // namespace
}  // namespace gvf
