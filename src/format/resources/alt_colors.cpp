#include "format/resources/alt_colors.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

constexpr uint32_t kVersionAndCountSize = 4;

int64_t EntriesHeld(int32_t claimed, uint32_t resourceSize, int32_t entrySize) {
  return std::clamp<int64_t>(claimed, 0, (resourceSize - kVersionAndCountSize) / entrySize);
}

}  // namespace

DuotoneAltColors DuotoneAltColors::Read(SReadStream& stream, uint32_t size) {
  DuotoneAltColors inks;
  if (size < kVersionAndCountSize) return inks;
  inks.version = stream.ReadUInt16();
  inks.count =
      EntriesHeld(std::min(stream.ReadUInt16(), kMaxInks), size, SharedColor::BinarySize());
  for (int i = 0; i < inks.count; ++i) inks.colors[i].ReadBinary(stream);
  return inks;
}

SpotAltColorArray::SpotAltColorArray(SReadStream& stream, uint32_t size) : loaded_(true) {
  constexpr int32_t kEntrySize = sizeof(uint32_t) + SharedColor::BinarySize();
  if (size < kVersionAndCountSize) return;
  version_ = stream.ReadUInt16();
  entries_.resize(EntriesHeld(stream.ReadInt16(), size, kEntrySize));
  for (SpotAltColor& entry : entries_) {
    entry.channelID = stream.ReadUInt32();
    entry.color.ReadBinary(stream);
  }
}

const SpotAltColor& SpotAltColorArray::GetEntry(int32_t index) const {
  Require(index >= 0 && index < GetCount());
  return entries_[index];
}

const SpotAltColor* SpotAltColorArray::Find(uint32_t channelID) const {
  const auto found = std::ranges::find(entries_, channelID, &SpotAltColor::channelID);
  return found == entries_.end() ? nullptr : &*found;
}

}  // namespace gvf
