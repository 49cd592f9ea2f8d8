#pragma once

// How a JPEG file states the resolution of its picture: in the densities of its JFIF segment, and
// in the resolution entries of its EXIF data, which is where most cameras state it. A document
// holds a resolution as dots per inch in 16.16 fixed point, so the most that it holds is 32768
// dots per inch less 1/65536: a file that states more opens at that.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "format/resources/resolution_info.h"
#include "jpeg/format/tiff_tags.h"

namespace gvf {

// The most that a document holds, each way, in 16.16 dots per inch.
constexpr int32_t kLargestResolution = std::numeric_limits<int32_t>::max();
constexpr double kCentimetresPerInch = 2.54;

// The density that a JFIF segment states, across and down: dots per inch, dots per centimetre,
// or, in unit 0, only the shape of a pixel.
struct JFIFDensity {
  enum Unit : uint8_t { kAspectRatio = 0, kPerInch = 1, kPerCentimetre = 2 };
  static constexpr uint16_t kDefault = 100;

  // Each direction of `resolution` rounded to whole dots per inch, from 1 to 65535 (a document
  // holds no more than 32768). A resolution that is not above 0 either way is none: the segment
  // then gives only square pixels, at the densities of 100 that a segment without a resolution
  // has, and the file opens at 72.
  static JFIFDensity PerInch(const ResolutionInfo& resolution);
  // The resolution stated, shown in the segment's unit. None for an aspect ratio, a unit that
  // means nothing, or a density of 0 either way; a resolution beyond the largest that a document
  // holds is that largest.
  std::optional<ResolutionInfo> GetResolution() const;

  bool operator==(const JFIFDensity&) const = default;

  uint8_t unit = kAspectRatio;
  uint16_t horizontal = kDefault;
  uint16_t vertical = kDefault;
};

// The resolution that EXIF data (its TIFF structure, from the byte-order mark on) states in the
// first IFD, as other readers of EXIF data read it: XResolution and YResolution, each a RATIONAL
// or an SRATIONAL, in the unit of ResolutionUnit, a SHORT or a LONG, per inch or per centimetre,
// shown in that unit; a missing unit is inches. Either byte order. Of an entry table that runs
// past the data's end, the entries that lie whole within the data are read, as other readers read
// them; its count is wrong, so the table is taken to end after its last resolution entry, with no
// link. The bytes are another program's, so only what reads whole is taken: a header or the start
// of an entry table that does not lie within the data, an entry of another type or count than its
// tag has, a value outside the data or over the header, the entry table or its link to the next
// IFD, rationals of the two resolutions that share some of their bytes, a denominator of 0, or a
// tag that stands twice stating two values states nothing, and so do a unit of none and a
// resolution that is not above 0 once held as a document holds it. Nothing beyond the first IFD
// is read, so the work is no more than the bytes.
std::optional<ResolutionInfo> ReadEXIFResolution(std::span<const uint8_t> exif);

// The resolution that ReadEXIFResolution reads, in the data's own terms: the quotients of its
// rationals, per inch or per centimetre, before a document holds them; none where that reads none.
struct EXIFDensity {
  double across = 0;
  double down = 0;
  bool perCentimetre = false;
};
std::optional<EXIFDensity> ReadEXIFDensity(std::span<const uint8_t> exif);

// The resolution of XResolution and YResolution that are each one BYTE, SHORT or LONG,
// which ReadEXIFResolution does not read but some readers do, in the unit that it would take.
// None where either is another or is 0.
std::optional<EXIFDensity> ReadEXIFIntegerDensity(std::span<const uint8_t> exif);

// Whether the first IFD holds a ResolutionUnit but neither XResolution nor YResolution. Some
// readers measure the JFIF segment's densities by such a unit, so a write restates it.
bool HasLoneEXIFUnit(std::span<const uint8_t> exif);
// What such a unit states, as those readers read it: one BYTE, SHORT or LONG. None where there is
// no such unit or it reads otherwise.
std::optional<uint32_t> ReadLoneEXIFUnit(std::span<const uint8_t> exif);

// The resolution that a JPEG file states: its JFIF segment's, or where that states none, its EXIF
// data's. Where the JFIF segment states the EXIF data's rounded down or up to whole numbers in the
// segment's unit, as writers round it, the EXIF data's is the finer of the two and is taken, as
// ImageMagick and vips take it, so that a file written and read again opens at the resolution that
// it was written from.
std::optional<ResolutionInfo> ReadJPEGResolution(const JFIFDensity& density,
                                                 std::span<const uint8_t> exif);

// The ResolutionUnit that states a JFIF segment's unit: inches, centimetres, or none for only the
// shape of a pixel.
uint32_t EXIFUnitOf(const JFIFDensity& density);

// The tags of the first IFD's entries whose values a write restates.
inline constexpr uint16_t kRestatedEXIFTags[] = {kTIFFXResolution, kTIFFYResolution,
                                                 kTIFFResolutionUnit};

// What a write made of EXIF data's resolution entries.
enum class EXIFRestatement : uint8_t {
  kNothingToRestate,  // no EXIF data or no resolution is written, or the entries state it already
  kRestated,          // every one of them states the density
  kNoEntries,         // the first IFD holds none, or its entry table does not begin within the data
  kUnchanged,  // they cannot state it, or stand in a table that runs past the data's end, so they
               // state what they did
};

// Makes `exif` state what a JFIF segment of `density` states, in place: every resolution entry of
// the first IFD, wherever a tag stands, gets its density over 1, in its own type, or its unit
// (inches, centimetres, or none for an aspect ratio), or none of them does; a unit that stands
// without the values that it measures gets the segment's unit all the same. They can state it where
// the first IFD's entry table lies within the data, each entry reads whole, each value lies in
// bytes that no other part of the structure holds (its header, the tables and links of the IFDs
// that it reaches, the values of their other entries, their thumbnails and strips), X and Y share a
// rational only where the density is the same both ways, and a unit entry stands wherever the unit
// is not inches. The byte order and the layout stay, and so does every other byte.
EXIFRestatement WriteEXIFResolution(std::span<uint8_t> exif, const JFIFDensity& density);

}  // namespace gvf
