#pragma once

// The TIFF structure of EXIF data, from its byte-order mark on: its header, the IFDs that it
// reaches and the bytes that each of its parts holds. The bytes are another program's, and may link
// their tables in loops, to each other many times over, or into one another: each IFD is walked
// once and each byte is marked held, so that the work is bounded by the data's bytes whatever its
// links say.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "jpeg/format/tiff_tags.h"

namespace gvf {

inline constexpr int64_t kTIFFHeaderBytes = 8;  // byte order, 42, offset of the first IFD
inline constexpr int64_t kTIFFEntryBytes = 12;  // tag, type, count, value or its offset
inline constexpr int64_t kTIFFEntryValueAt = 8;
inline constexpr int64_t kTIFFValueFieldBytes = 4;
inline constexpr int64_t kTIFFLinkBytes = 4;  // the offset of the next IFD, after the entries

// The bytes of one value of `type`; none for a type whose size is not known.
constexpr std::optional<int64_t> TIFFTypeBytes(uint32_t type) {
  // By type, from BYTE to IFD8; 0 for the numbers that name no type.
  constexpr std::array<int8_t, kTIFFIFD8 + 1> kBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4,
                                                     8, 4, 8, 4, 0, 0, 8, 8, 8};
  if (type == kTIFFUTF8) return 1;
  if (type >= kBytes.size() || kBytes[type] == 0) return std::nullopt;
  return kBytes[type];
}
// The bytes of one value of an integer type of at most 32 bits, signed or not; none for any other.
std::optional<int64_t> TIFFIntegerBytes(uint32_t type);

// Unsigned numbers in the structure's byte order. Callers stay within the bytes.
template <class Byte>
class TIFFNumbers {
 public:
  TIFFNumbers(std::span<Byte> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  uint32_t Get(int64_t at, int size) const {
    const auto* bytes = bytes_.data() + at;
    uint32_t value = 0;
    if (bigEndian_)
      for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
    else
      for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
  }
  void Put(int64_t at, int size, uint32_t value) const {
    for (int i = size - 1; i >= 0; --i, value >>= 8)
      bytes_[Place(at, size, i)] = static_cast<uint8_t>(value);
  }

 private:
  // Where the byte of significance `i` (0 the highest) of a number at `at` lies.
  size_t Place(int64_t at, int size, int i) const {
    return static_cast<size_t>(at + (bigEndian_ ? i : size - 1 - i));
  }

  std::span<Byte> bytes_;
  bool bigEndian_;
};

// The header: "II" or "MM", 42, and where the first IFD's table begins. None where the header does
// not lie within the data or says something else.
struct TIFFHeader {
  bool bigEndian = false;
  int64_t firstIFD = 0;
};
std::optional<TIFFHeader> ReadTIFFHeader(std::span<const uint8_t> tiff);

// An IFD's entry table, where its count lies within the data and clear of the header.
struct TIFFTable {
  int64_t at = 0;          // where its count of entries lies
  int64_t count = 0;       // the entries that it states
  int64_t wholeCount = 0;  // those that lie whole within the data

  int64_t FirstEntry() const { return at + 2; }
  // After the entries that it states, where its link to the next IFD begins.
  int64_t End() const { return at + 2 + count * kTIFFEntryBytes; }
};
std::optional<TIFFTable> ReadTIFFTable(std::span<const uint8_t> tiff, bool bigEndian, int64_t at);

// An entry's fields, where the entry lies whole within the data.
struct TIFFEntryFields {
  int64_t at = 0;  // where the entry begins
  uint32_t tag = 0;
  uint32_t type = 0;
  int64_t count = 0;
  uint32_t field = 0;  // the value field read as a LONG
};
TIFFEntryFields ReadTIFFEntry(const TIFFNumbers<const uint8_t>& numbers, int64_t at);

// Every IFD that EXIF data reaches from its first, and the bytes that its parts hold: the header,
// each IFD's entry table with its link, each entry's value of whatever type (a type of unknown size
// holds from its offset to the data's end), and each thumbnail and strip that an IFD locates. The
// IFDs are those of the chain of links from the first and every EXIF, GPS and interoperability IFD
// that a walked IFD points at, by an integer of any type, or, as readers that look at neither type
// nor count take a pointer, by its value field read as a LONG and by the LONG that begins a value
// that lies outside its entry. An offset or a length of a thumbnail that is not one SHORT or LONG
// is read as those readers read it too: the thumbnail is held from each of its offsets, and from
// the value field read as a LONG, to the data's end.
class TIFFStructure {
 public:
  // `restated` are tags of the first IFD whose values the walk leaves free, wherever they lie,
  // for a write that may restate them. Data whose parts would ask the walk for more than one read
  // for each of its bytes (tables and value arrays that overlap over and over, which no writer
  // lays out) is taken as wholly held, and so is data with no header, whose parts are not known.
  TIFFStructure(std::span<const uint8_t> tiff, std::span<const uint16_t> restated = {});

  // Where the tables of the IFDs reached lie, the first IFD first, each once; none for data with
  // no header.
  const std::vector<int64_t>& GetIFDs() const { return ifds_; }
  // The bytes held, as ascending ranges [begin, end) that neither touch nor overlap.
  const std::vector<std::pair<int64_t, int64_t>>& GetHeld() const { return held_; }
  // Whether no part holds any of the `count` bytes at `at`.
  bool AreFree(int64_t at, int64_t count) const;

 private:
  std::vector<int64_t> ifds_;
  std::vector<std::pair<int64_t, int64_t>> held_;
};

}  // namespace gvf
