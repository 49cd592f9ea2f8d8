// The stored form of a tile array:
//
//   version (3), length, and unless the array is empty:
//   top, left, bottom, right, the number of colour slots,
//   the colour slots, a slot for a user mask, a slot for the transparency.
//
// A slot is a flag and, if that is set, a length, a depth and the rows of a channel. All of these
// numbers have 32 bits.

#include <algorithm>

#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/stored_rows.h"
#include "pixels/storage/grid/tile_grid.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kVersion = 3;
constexpr int32_t kWrittenDepth = 8;
constexpr int64_t kFieldBytes = sizeof(int32_t);

// A null channel makes an absent slot.
void WriteSlot(SWriteStream& stream, const TiledChannel* channel) {
  stream.WriteInt32(channel ? 1 : 0);
  if (!channel) return;
  StLengthPrefix length(stream);
  stream.WriteInt32(kWrittenDepth);
  channel->WriteRows(stream);
  length.End();
}

// Reads the slots of one record, which ends at the stream position `end`.
class SlotReader {
 public:
  SlotReader(SReadStream& stream, int64_t end) : stream_(stream), end_(end) {}

  int32_t ReadField() {
    RequireStoredBytes(stream_, end_, kFieldBytes);
    return stream_.ReadInt32();
  }

  // Answers whether the slot is present. One for a null channel is skipped.
  bool ReadSlot(const GRect& bounds, TiledChannel* channel) {
    if (ReadField() == 0) return false;
    const int32_t length = ReadField();
    RequireStoredBytes(stream_, end_, length);
    const int64_t slotEnd = stream_.GetPosition() + length;

    if (channel) {
      const int32_t depth = ReadField();
      channel->ReadRows(stream_, bounds, depth, end_);
    }
    if (!channel || bounds.IsEmpty()) stream_.SetPosition(slotEnd);
    return true;
  }

 private:
  SReadStream& stream_;
  const int64_t end_;
};

}  // namespace

void ImageTileArray::Write(SWriteStream& stream, UnstoredColors unstored) const {
  const auto isStored = [&](int slot) {
    if (slot >= GetColorChannelCount()) return false;
    const TiledChannel& channel = channels_[slot];
    return !unstored[slot] || channel.IsConstantIn(channel.GetBounds(), false) != 255;
  };
  stream.WriteInt32(kVersion);
  StLengthPrefix length(stream);
  if (!GetBounds().IsEmpty()) {
    WriteStoredBounds(stream, GetBounds());
    stream.WriteInt32(kStoredColorSlots);
    for (int slot = 0; slot < kStoredColorSlots; ++slot) {
      WriteSlot(stream, isStored(slot) ? &channels_[slot] : nullptr);
    }
    WriteSlot(stream, nullptr);
    WriteSlot(stream, HasTransparency() ? &channels_.back() : nullptr);
  }
  length.End();
}

ImageTileArray::UnstoredColors ImageTileArray::Read(SReadStream& stream) {
  if (stream.ReadInt32() != kVersion) ThrowUnknownStoredFormat();
  const int32_t length = stream.ReadInt32();
  if (length == 0) {
    Init(GRect(), 255, 0, /*hasTransparency=*/true);
    return {};
  }
  if (!stream.CanRead(length)) ThrowUnknownStoredFormat();
  const int64_t end = stream.GetPosition() + length;

  const GRect bounds = ReadStoredBounds(stream, end);
  if (!FitsTileGrid(bounds)) ThrowUnknownStoredFormat();
  SlotReader reader(stream, end);
  const int32_t colorSlots = reader.ReadField();
  RequireStoredBytes(stream, end, colorSlots * kFieldBytes);

  // A colour slot just past the colours lands in the transparency.
  ImageTileArray array(bounds, space_, 255, 0, /*hasTransparency=*/true);
  UnstoredColors unstored;
  for (int i = 0; i < std::min(array.GetColorChannelCount(), kStoredColorSlots); ++i) {
    unstored.set(i);
  }
  for (int32_t slot = 0; slot < colorSlots; ++slot) {
    TiledChannel* channel = slot < array.GetChannelCount() ? &array.channels_[slot] : nullptr;
    if (reader.ReadSlot(bounds, channel) && slot < kStoredColorSlots) unstored.reset(slot);
  }
  reader.ReadSlot(bounds, nullptr);
  if (!reader.ReadSlot(bounds, &array.channels_.back())) array.channels_.pop_back();
  channels_.swap(array.channels_);
  return unstored;
}

}  // namespace gvf::Teluvar
