#pragma once

// The numbers of the TIFF structure that EXIF data holds, as far as this system reads or lays
// it out: the tags of the entries it looks at, their types and the resolution units.

#include <cstdint>

namespace gvf {

enum TIFFTag : uint16_t {
  kTIFFMake = 0x010F,
  kTIFFXResolution = 0x011A,
  kTIFFYResolution = 0x011B,
  kTIFFResolutionUnit = 0x0128,
  kTIFFExifIFD = 0x8769,
  kTIFFGPSIFD = 0x8825,
  kTIFFInteroperabilityIFD = 0xA005,
  // Where a thumbnail lies: a JPEG stream, or the single strip of an uncompressed one.
  kTIFFThumbnail = 0x0201,
  kTIFFThumbnailBytes = 0x0202,
  kTIFFStrip = 0x0111,
  kTIFFStripBytes = 0x0117,
};

enum TIFFType : uint16_t {
  kTIFFByte = 1,
  kTIFFASCII = 2,
  kTIFFShort = 3,
  kTIFFLong = 4,
  kTIFFRational = 5,
  kTIFFSignedByte = 6,
  kTIFFUndefined = 7,
  kTIFFSignedShort = 8,
  kTIFFSignedLong = 9,
  kTIFFSignedRational = 10,
  kTIFFFloat = 11,
  kTIFFDouble = 12,
  kTIFFIFD = 13,
  kTIFFLong8 = 16,
  kTIFFSignedLong8 = 17,
  kTIFFIFD8 = 18,
  kTIFFUTF8 = 129,
};

// What ResolutionUnit says; a missing one means inches.
enum TIFFResolutionUnit : uint16_t { kTIFFNoUnit = 1, kTIFFInches = 2, kTIFFCentimetres = 3 };

}  // namespace gvf
