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

namespace gvf {

// The most that a document holds, each way, in 16.16 dots per inch.
constexpr int32_t kLargestResolution = std::numeric_limits<int32_t>::max();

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
// first IFD: XResolution and YResolution, in the unit of ResolutionUnit, per inch or per
// centimetre, shown in that unit; in either byte order. The bytes are another program's, so only
// what reads whole is taken: a header or an entry table that does not lie within the data, an
// entry of another type or count than its tag has, a value outside the data or over the header,
// the entry table or its link to the next IFD, a denominator of 0 or a tag that stands twice
// states nothing, and so do a missing unit, a unit of none and a resolution that is not above 0
// once held as a document holds it. Nothing beyond the first IFD is read, so the work is no more
// than the bytes.
std::optional<ResolutionInfo> ReadEXIFResolution(std::span<const uint8_t> exif);

// Makes `exif` state what a JFIF segment of `density` states, in place: each of the three entries
// that it holds and that reads whole gets its density over 1, or its unit (inches, centimetres, or
// none for an aspect ratio). The byte order and the layout stay, and so does every other byte;
// data whose header or first IFD does not read whole is left as it is.
void WriteEXIFResolution(std::span<uint8_t> exif, const JFIFDensity& density);

}  // namespace gvf
