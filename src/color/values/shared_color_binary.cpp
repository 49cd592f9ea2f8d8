// The binary form of a colour.

#include <algorithm>

#include "color/values/shared_color.h"
#include "color/values/stored_color.h"
#include "pixels/storage/tile/color_space.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// Inks are stored inverted in 16 bits, which cannot hold one outside 0..100 %. Such a colour is
// stored unscaled, under a code of its own.
constexpr auto kUnscaledCMYK = static_cast<ColorRecordSpace>(9);
constexpr int32_t kStoredFull = 65535;

// The smallest stored ink that reads back as `ink`. The reading truncates, so the nearest one may
// read back a hundredth of a percent less, and a colour would fade a little at each saving.
uint16_t StoredInk(uint16_t ink) {
  return static_cast<uint16_t>(((kFullPercent - ink) * kStoredFull + kFullPercent - 1) /
                               kFullPercent);
}

void WriteRecord(SWriteStream& stream, ColorRecord record) {
  if (record.space == ColorRecordSpace::kCMYK) {
    const bool inRange = std::ranges::max(record.components) <= kFullPercent;
    if (inRange) {
      for (uint16_t& ink : record.components) ink = StoredInk(ink);
    } else {
      record.space = kUnscaledCMYK;
    }
  }
  stream.WriteInt16(static_cast<int16_t>(record.space));
  for (const uint16_t component : record.components) stream.WriteInt16(component);
}

}  // namespace

ColorRecord ReadStoredColor(SReadStream& stream) {
  ColorRecord record;
  record.space = static_cast<ColorRecordSpace>(stream.ReadInt16());
  for (uint16_t& component : record.components) component = stream.ReadUInt16();
  return record;
}

ColorRecord FromStoredEncoding(ColorRecord record) {
  if (record.space == ColorRecordSpace::kCMYK) {
    // Truncates, unlike FromEngineEncoding; the exact pixels of existing files depend on it.
    for (uint16_t& ink : record.components) ink = kFullPercent - ink * kFullPercent / kStoredFull;
  } else if (record.space == kUnscaledCMYK) {
    record.space = ColorRecordSpace::kCMYK;
  }
  return record;
}

void SharedColor::WriteBinary(SWriteStream& stream) const { WriteRecord(stream, GetRecord()); }

void SharedColor::ReadBinary(SReadStream& stream) {
  SetColor(FromStoredEncoding(ReadStoredColor(stream)));
}

void SharedColor::WriteBinaryInSpace(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  const ColorRecordSpace target = space.GetColorRecordSpace();
  const ColorRecord& remembered = GetRep().converted;
  WriteRecord(stream, remembered.space == target ? remembered : InSpace(target));
}

void SharedColor::ReadNativeBinary(SReadStream& stream) {
  const ColorRecord record = FromStoredEncoding(ReadStoredColor(stream));
  MakeUnique().converted = record;
}

}  // namespace gvf
