/*
 * Builds three kinds of TIFF data, each in little-endian and big-endian order. The tables start at
 * offset 8 and lie one after the other, with the words they point at behind the last, so the
 * offsets are worked out from the table sizes before TIFFDataOf puts the parts together.
 */
#include "fuzz/seeds/seeds.h"
#include "tests/support/exif_data.h"

namespace gvf::fuzz {

// EXIF data in each byte order: the resolution entries alone; beside a chain of IFDs with EXIF,
// GPS and interoperability IFDs, a thumbnail and two strips; and a table linked to many times over.
Seeds TIFFSeeds() {
  Seeds seeds;
  for (const bool big : {false, true}) {
    const std::string order = big ? "-big-endian" : "-little-endian";
    seeds["resolution" + order] = EXIFResolutionData(big, 300, 1, 150, 1, kTIFFInches);

    // Each offset is the one before plus the size of the table there, so the counts given here
    // must match the entries listed below: six, four, one, one, none and none. An entry added
    // below without its count would shift all that follows it.
    constexpr uint32_t kNext = 8 + TIFFTableBytes(6);
    constexpr uint32_t kExif = kNext + TIFFTableBytes(4);
    constexpr uint32_t kLast = kExif + TIFFTableBytes(1);
    constexpr uint32_t kGPS = kLast + TIFFTableBytes(1);
    constexpr uint32_t kInteroperability = kGPS + TIFFTableBytes(0);
    constexpr uint32_t kWords = kInteroperability + TIFFTableBytes(0);
    // Two shorts share the four bytes of an entry's value, the first in the high half when
    // big-endian and in the low half when little-endian. The strip offsets are therefore swapped
    // by order, while the two strip sizes are both 4 and need no swap.
    seeds["chain" + order] = TIFFDataOf(
        big,
        {{{{kTIFFMake, kTIFFASCII, 8, kWords + 16},
           {kTIFFXResolution, kTIFFRational, 1, kWords},
           {kTIFFYResolution, kTIFFRational, 1, kWords + 8},
           {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFCentimetres},
           {kTIFFExifIFD, kTIFFShort, 1, kExif},
           {kTIFFGPSIFD, kTIFFLong, 1, kGPS}},
          kNext},
         {{{kTIFFThumbnail, kTIFFLong, 1, kWords + 24},
           {kTIFFThumbnailBytes, kTIFFShort, 1, 8},
           {kTIFFStrip, kTIFFShort, 2,
            big ? (kWords + 32) << 16 | (kWords + 36) : (kWords + 36) << 16 | (kWords + 32)},
           {kTIFFStripBytes, kTIFFShort, 2, 4u << 16 | 4}},
          kLast},
         {{{kTIFFInteroperabilityIFD, kTIFFIFD, 1, kInteroperability}}},
         {{{0x9286, kTIFFUTF8, 6, kWords + 40}}},
         {{}},
         {{}}},
        {118, 1, 59, 1, 0x50465751, 0x00004A47, 0xFFD8FFD9, 0, 1, 2, 0x51575150, 0x00005150});

    // The first table has 63 entries, three for the resolution and 60 links to the second table,
    // whose own 60 links lead back to itself and whose next table is the first again, at 8. A
    // reader that followed each link afresh would make 60 visits, then 3600, and never finish.
    constexpr uint32_t kPointers = 60;
    constexpr uint32_t kTable = 8 + TIFFTableBytes(kPointers + 3);
    constexpr uint32_t kRationals = kTable + TIFFTableBytes(kPointers);
    std::vector<TIFFEntry> first{{kTIFFXResolution, kTIFFRational, 1, kRationals},
                                 {kTIFFYResolution, kTIFFRational, 1, kRationals + 8},
                                 {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}};
    // The resize keeps the three resolution entries and fills only the places after them with
    // links.
    first.resize(kPointers + 3, {kTIFFExifIFD, kTIFFLong, 1, kTable});
    const std::vector<TIFFEntry> linked(kPointers, {kTIFFExifIFD, kTIFFLong, 1, kTable});
    seeds["links" + order] = TIFFDataOf(big, {{first, kTable}, {linked, 8}}, {72, 1, 72, 1});
  }
  return seeds;
}

}  // namespace gvf::fuzz
