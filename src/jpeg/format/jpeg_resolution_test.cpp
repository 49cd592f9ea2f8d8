#include "jpeg/format/jpeg_resolution.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/exif_data.h"
#include "tests/support/stated_resolution.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kInch = 2, kCentimetre = 3;
constexpr uint32_t kAt = TIFFWordsAt(3);  // where the two rationals of the usual layout begin

using Stated = StatedResolution;

Bytes Usual(bool big, uint32_t across, uint32_t down, uint16_t unit) {
  return EXIFResolutionData(big, across, 1, down, 1, unit);
}

// The resolution entries as cameras and editors write them, in either byte order, and every way
// in which another program's data can fail to state one: none of them fails, and none reads
// beyond the data.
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
  const TIFFEntry unitEntry{kTIFFResolutionUnit, kTIFFShort, 1, kInch};
  const std::vector<uint32_t> twoRationals{300, 1, 150, 1};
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
      {"no unit",
       entries({{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
               twoRationals),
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
                {kTIFFResolutionUnit, kTIFFLong, 1, kInch}},
               twoRationals),
       {}},
      {"a tag twice",
       entries({{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(4)},
                {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(4) + 8},
                unitEntry,
                unitEntry},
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

// A write states its density in the entries that the data holds, in their byte order and in
// place, leaving every other byte as it was; it reads back as that density.
TEST(EXIFResolution, AWriteStatesTheDensityInTheEntriesThatReadWhole) {
  const auto noUnit = [](bool big, uint32_t across, uint32_t down) {
    return TIFFData(big,
                    {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                     {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
                    {across, 1, down, 1});
  };
  const auto shortAcross = [](bool big, uint32_t down, uint16_t unit) {
    return TIFFData(big,
                    {{kTIFFXResolution, kTIFFShort, 1, 300},
                     {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                     {kTIFFResolutionUnit, kTIFFShort, 1, unit}},
                    {down, 1});
  };
  // XResolution over the link to the next IFD, where a write would move the link.
  const auto overLink = [](bool big, uint32_t down, uint16_t unit) {
    return TIFFData(big,
                    {{kTIFFXResolution, kTIFFRational, 1, kAt - 4},
                     {kTIFFYResolution, kTIFFRational, 1, kAt + 4},
                     {kTIFFResolutionUnit, kTIFFShort, 1, unit}},
                    {1, down, 1});
  };
  const struct {
    const char* name;
    std::function<Bytes(bool)> before;
    JFIFDensity density;
    std::function<Bytes(bool)> after;
  } cases[] = {
      {"another per inch",
       [](bool big) { return EXIFResolutionData(big, 600, 2, 300, 1, kInch); },
       {JFIFDensity::kPerInch, 72, 96},
       [](bool big) { return Usual(big, 72, 96, kInch); }},
      {"per centimetre",
       [](bool big) { return Usual(big, 118, 59, kCentimetre); },
       {JFIFDensity::kPerInch, 300, 150},
       [](bool big) { return Usual(big, 300, 150, kInch); }},
      {"square pixels of no unit",
       [](bool big) { return Usual(big, 300, 300, kInch); },
       {JFIFDensity::kAspectRatio, 100, 100},
       [](bool big) { return Usual(big, 100, 100, 1); }},
      {"no unit entry",
       [&](bool big) { return noUnit(big, 300, 300); },
       {JFIFDensity::kPerInch, 72, 72},
       [&](bool big) { return noUnit(big, 72, 72); }},
      {"an entry that does not read whole",
       [&](bool big) { return shortAcross(big, 300, kCentimetre); },
       {JFIFDensity::kPerInch, 72, 72},
       [&](bool big) { return shortAcross(big, 72, kInch); }},
      {"a rational over the link to the next IFD",
       [&](bool big) { return overLink(big, 300, kCentimetre); },
       {JFIFDensity::kPerInch, 72, 72},
       [&](bool big) { return overLink(big, 72, kInch); }},
      {"a tag twice",
       [](bool big) {
         return TIFFData(big,
                         {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                          {kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)}},
                         {300, 1});
       },
       {JFIFDensity::kPerInch, 72, 72},
       {}},
      {"a first IFD past the end",
       [](bool big) {
         return TIFFData(big, {}, {300, 1}, 200);
       },
       {JFIFDensity::kPerInch, 72, 72},
       {}},
  };
  for (const auto& c : cases) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ", little-endian"));
      Bytes exif = c.before(big);
      WriteEXIFResolution(exif, c.density);
      EXPECT_EQ(exif, c.after ? c.after(big) : c.before(big));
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

}  // namespace
}  // namespace gvf
