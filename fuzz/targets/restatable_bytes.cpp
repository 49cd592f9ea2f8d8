/*
 * Walks the first IFD of EXIF data with its own byte reader and marks the resolution values in a
 * bitmap as long as the data. Data that is too short or has no valid header gives a bitmap with
 * nothing marked, so callers can index it by any offset of their input.
 */
#include "fuzz/targets/restatable_bytes.h"

#include "jpeg/format/tiff_tags.h"

namespace gvf::fuzz {

RestatableBytes FindRestatableBytes(std::span<const uint8_t> exif) {
  RestatableBytes found{std::vector<bool>(exif.size())};
  const uint64_t size = exif.size();
  if (size < 8 || exif[0] != exif[1] || (exif[0] != 'I' && exif[0] != 'M')) return found;
  const bool big = exif[0] == 'M';
  // Checks no bounds, so each caller first makes sure that the bytes exist.
  const auto number = [&](uint64_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= uint32_t{exif[at + static_cast<uint64_t>(i)]} << 8 * (big ? bytes - 1 - i : i);
    return value;
  };
  const auto mark = [&](uint64_t at, uint64_t count) {
    for (uint64_t i = at; i < at + count && i < size; ++i) found.bytes[i] = true;
  };
  const uint64_t table = number(4, 4);
  if (number(2, 2) != 42 || table < 8 || table + 2 > size) return found;
  bool across = false, down = false;
  uint64_t entry = table + 2;
  // Stops at the declared count or at the last entry that fits whole, so a count that is too large
  // reads nothing beyond the data.
  for (uint32_t n = number(table, 2); n > 0 && entry + 12 <= size; --n, entry += 12) {
    const uint32_t tag = number(entry, 2), type = number(entry + 2, 2);
    const bool one = number(entry + 4, 4) == 1;
    if ((tag == kTIFFXResolution || tag == kTIFFYResolution) && one &&
        (type == kTIFFRational || type == kTIFFSignedRational))
      mark(number(entry + 8, 4), 8);
    if (tag == kTIFFResolutionUnit && one && (type == kTIFFShort || type == kTIFFLong))
      mark(entry + 8, type == kTIFFShort ? 2 : 4);
    // Any type or count will do here, though only well-formed entries are marked.
    across = across || tag == kTIFFXResolution;
    down = down || tag == kTIFFYResolution;
  }
  found.bothResolutions = across && down;
  return found;
}

}  // namespace gvf::fuzz
