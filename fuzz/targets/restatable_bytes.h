// The bytes of EXIF data that a write may restate, found by a walk of the first IFD written here,
// apart from the walk under test, against which the targets hold what a write changed.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gvf::fuzz {

struct RestatableBytes {
  std::vector<bool> bytes;       // by offset, whether a write may change the byte
  bool bothResolutions = false;  // the IFD holds XResolution and YResolution
};

// The values of the first IFD's resolution entries that read as one: each rational of a RATIONAL
// or SRATIONAL of count 1 wherever its entry puts it, and each unit of a SHORT or LONG of count 1
// in its entry.
RestatableBytes FindRestatableBytes(std::span<const uint8_t> exif);

}  // namespace gvf::fuzz
