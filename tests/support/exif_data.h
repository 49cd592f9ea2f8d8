#pragma once

// EXIF data assembled by hand, without the help of the code under test but for the numbers of
// its tags and types: the TIFF structure that follows the identifier of an EXIF segment, in either
// byte order.

#include <cstdint>
#include <vector>

#include "jpeg/format/tiff_tags.h"

namespace gvf {

// An entry of an IFD: a SHORT of count 1 stands at the start of its value field, as TIFF lays it
// out; any other value is written as one 32-bit word.
struct TIFFEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint32_t value;
};

// The bytes of an IFD of `entries` entries: their count, the entries and the link to the next.
constexpr uint32_t TIFFTableBytes(size_t entries) {
  return static_cast<uint32_t>(2 + 12 * entries + 4);
}

// Where the words after the entries begin, in a structure of `entries` entries.
constexpr uint32_t TIFFWordsAt(size_t entries) { return 8 + TIFFTableBytes(entries); }

// One IFD and the offset of the next (0 for none).
struct TIFFIFD {
  std::vector<TIFFEntry> entries;
  uint32_t next = 0;
};

// The header ("II" or "MM", 42, the first IFD at `firstIFD`), the IFDs one after the other from
// offset 8, then `words`.
inline std::vector<uint8_t> TIFFDataOf(bool bigEndian, const std::vector<TIFFIFD>& ifds,
                                       const std::vector<uint32_t>& words, uint32_t firstIFD = 8) {
  std::vector<uint8_t> bytes;
  const auto number = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (bigEndian ? size - 1 - i : i);
      bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
  };
  bytes.insert(bytes.end(), 2, bigEndian ? 'M' : 'I');
  number(42, 2);
  number(firstIFD, 4);
  for (const TIFFIFD& ifd : ifds) {
    number(static_cast<uint32_t>(ifd.entries.size()), 2);
    for (const TIFFEntry& entry : ifd.entries) {
      number(entry.tag, 2);
      number(entry.type, 2);
      number(entry.count, 4);
      if (entry.type == kTIFFShort && entry.count == 1) {
        number(entry.value, 2);
        number(0, 2);
      } else {
        number(entry.value, 4);
      }
    }
    number(ifd.next, 4);
  }
  for (const uint32_t word : words) number(word, 4);
  return bytes;
}

// The first IFD at 8 alone, with `entries` and a next offset of 0, then `words`.
inline std::vector<uint8_t> TIFFData(bool bigEndian, const std::vector<TIFFEntry>& entries,
                                     const std::vector<uint32_t>& words, uint32_t firstIFD = 8) {
  return TIFFDataOf(bigEndian, {{entries, 0}}, words, firstIFD);
}

// XResolution, YResolution and ResolutionUnit, in that order, the two rationals after them.
inline std::vector<uint8_t> EXIFResolutionData(bool bigEndian, uint32_t across,
                                               uint32_t acrossDenominator, uint32_t down,
                                               uint32_t downDenominator, uint16_t unit) {
  const uint32_t at = TIFFWordsAt(3);
  return TIFFData(bigEndian,
                  {{kTIFFXResolution, kTIFFRational, 1, at},
                   {kTIFFYResolution, kTIFFRational, 1, at + 8},
                   {kTIFFResolutionUnit, kTIFFShort, 1, unit}},
                  {across, acrossDenominator, down, downDenominator});
}

}  // namespace gvf
