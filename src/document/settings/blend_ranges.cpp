/*
 * Keeps the tonal ranges in which a layer and what lies beneath it show, as records in pairs:
 * source, then destination, with the gray pair before those of the channels. The sets are read and
 * written as bytes, converted to and from descriptor lists, and interpolated for values in
 * between. For drawing, MakeMasks turns each range that is not the default into a table of 256
 * weights, through a cache shared by all sets, and has the tiles apply it to a mask.
 */
#include "document/settings/blend_ranges.h"

#include <algorithm>
#include <optional>

#include "foundation/math/rounding.h"
#include "pixels/storage/tile/image_tile.h"
#include "streams/descriptors/standard_enumerations.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int kChannelCount = 4;
constexpr int kRangeBytes = 4;

// The bytes of a range in their stored order, and their keys in a descriptor.
constexpr uint8_t BlendRange::*kFields[kRangeBytes] = {&BlendRange::black1, &BlendRange::black2,
                                                       &BlendRange::white1, &BlendRange::white2};
using FieldKeys = std::array<const char*, kRangeBytes>;
constexpr FieldKeys kSourceKeys = {"_SrcB", "_Srcl", "_SrcW", "_Srcm"};
constexpr FieldKeys kDestinationKeys = {"_DstB", "_Dstl", "_DstW", "_Dstt"};
constexpr char kChannelKey[] = "_Chnl";

// The sides are bit flags, so `sides` may name both at once.
bool Includes(BlendRangeSide sides, BlendRangeSide side) {
  return (static_cast<int32_t>(sides) & static_cast<int32_t>(side)) != 0;
}

// Even records belong to the source and odd ones to the destination.
BlendRangeSide SideOf(int record) {
  return record % 2 == 0 ? BlendRangeSide::kSource : BlendRangeSide::kDestination;
}

void PutRange(const BlendRange& range, const FieldKeys& keys, TActionDescriptor& descriptor) {
  for (int i = 0; i < kRangeBytes; ++i) descriptor.PutInteger(keys[i], range.*kFields[i]);
}

// A missing key leaves its field as it was, which in a new set is the default.
void GetRange(const TActionDescriptor& descriptor, const FieldKeys& keys, BlendRange& range) {
  for (int i = 0; i < kRangeBytes; ++i) {
    if (descriptor.HasKey(keys[i])) {
      range.*kFields[i] = static_cast<uint8_t>(descriptor.GetInteger(keys[i]));
    }
  }
}

}  // namespace

ByteTable BlendRange::BuildTable() const {
  // Each ramp is 0 one step outside its pair of values.
  const int riseStart = std::min(black1, black2) - 1;
  // Black values of 50 and 100 rise from 0 at 49 to 255 at 100, and 75 gives 26 * 255 / 51 = 130.
  // The step outside also keeps the divisor at least 1: with both values at 50 the ramp is a hard
  // edge, 0 at 49 and 255 at 50.
  const int riseEnd = std::max(black1, black2);
  const int fallStart = std::min(white1, white2);
  const int fallEnd = std::max(white1, white2) + 1;
  // True when the highest white value is not below the lowest black one; the values between them
  // show, where both ramps are high. Otherwise the range is inverted and the two ends show. With
  // black at 200 and white at 50, values up to 50 and from 200 give 255, and those between give 0.
  const bool showsMiddle = fallEnd - 1 > riseStart;

  ByteTable table;
  for (int value = 0; value < 256; ++value) {
    const int rise = PinToRange(0, (value - riseStart) * 255 / (riseEnd - riseStart), 255);
    const int fall = PinToRange(0, (fallEnd - value) * 255 / (fallEnd - fallStart), 255);
    table[value] = static_cast<uint8_t>(showsMiddle ? std::min(rise, fall) : std::max(rise, fall));
  }
  return table;
}

void BlendRange::Read(SReadStream& stream) {
  for (const auto field : kFields) this->*field = stream.ReadByte();
}

void BlendRange::Write(SWriteStream& stream) const {
  for (const auto field : kFields) stream.WriteByte(this->*field);
}

bool BlendRangeSet::IsNotDefault(BlendRangeSide side) const {
  for (int record = 0; record < kRecordCount; ++record) {
    if (Includes(side, SideOf(record)) && !records_[record].IsDefault()) return true;
  }
  return false;
}

// Looks at the gray pair only on request, and at the first `channelRecordCount` records of the
// channels. Each channel has two, so three channels take a count of 6. With a count of 0 and no
// gray there is nothing to look at, and the answer is true.
bool BlendRangeSet::AreDefault(bool withGray, int channelRecordCount) const {
  const int first = SourceRecord(withGray ? kGray : 0);
  const int end = SourceRecord(0) + PinToRange(0, channelRecordCount, 2 * kChannelCount);
  return std::all_of(records_.begin() + first, records_.begin() + end,
                     [](const BlendRange& range) { return range.IsDefault(); });
}

void BlendRangeSet::Read(SReadStream& stream) {
  const int64_t length = stream.ReadUInt32();
  stream.RequireBytes(length);
  // The length may be any number of bytes. A length of 18 gives 4 whole records, and the 2 bytes
  // left over are skipped below, so the stream ends up just past the block. Records that the block
  // does not reach keep their values.
  const int64_t count = std::min<int64_t>(length / kRangeBytes, kRecordCount);
  for (int record = 0; record < count; ++record) records_[record].Read(stream);
  stream.Skip(length - count * kRangeBytes);
}

void BlendRangeSet::Write(SWriteStream& stream) const {
  stream.WriteInt32(kRecordCount * kRangeBytes);
  for (const BlendRange& range : records_) range.Write(stream);
}

TActionList BlendRangeSet::ToList(ColorRecordSpace space) const {
  TActionList list;
  for (int channel = kGray; channel < kChannelCount; ++channel) {
    const BlendRange& source = records_[SourceRecord(channel)];
    const BlendRange& destination = records_[DestinationRecord(channel)];
    // Leaving these out loses nothing, because FromList starts from a default set.
    if (source.IsDefault() && destination.IsDefault()) continue;

    // Ranges of a channel that the space lacks have no effect. Stored without a name they would
    // come back as those of channel 0.
    const TActionValue name = MakeChannelEnum(channel, space);
    if (name.IsEmpty()) continue;

    TActionDescriptor item;
    item.SetClass("_Blnd");
    item.PutValue(name, kChannelKey);
    PutRange(source, kSourceKeys, item);
    PutRange(destination, kDestinationKeys, item);
    list.AppendDescriptor(item);
  }
  return list;
}

BlendRangeSet BlendRangeSet::FromList(const TActionList& list, ColorRecordSpace space) {
  BlendRangeSet ranges;
  for (const TActionValue& value : list) {
    const TActionDescriptor item = value.GetDescriptor();
    const TActionValue name = item.GetValue(kChannelKey);
    // An item without a name is taken for channel 0. If a channel comes twice, the later item
    // replaces just the fields it has keys for.
    const int channel = name.IsEmpty() ? 0 : ChannelFromEnum(name, space);
    GetRange(item, kSourceKeys, ranges[SourceRecord(channel)]);
    GetRange(item, kDestinationKeys, ranges[DestinationRecord(channel)]);
  }
  return ranges;
}

// Here the records have no names and are told apart by their position in the list. Surplus records
// are ignored, and missing ones stay default.
BlendRangeSet BlendRangeSet::FromLegacyDescriptor(const TActionDescriptor& descriptor) {
  BlendRangeSet ranges;
  const TActionValue value = descriptor.GetValue("_Rngs");
  if (value.IsEmpty()) return ranges;

  const TActionList records = value.GetList();
  const int count = static_cast<int>(std::min<uint32_t>(records.GetCount(), kRecordCount));
  for (int record = 0; record < count; ++record) {
    const TActionList bytes = records.GetListAt(record);
    // A record of another length is passed over, but still uses up its position, so those after it
    // are not shifted.
    if (bytes.GetCount() != kRangeBytes) continue;
    for (int i = 0; i < kRangeBytes; ++i) {
      ranges[record].*kFields[i] = static_cast<uint8_t>(bytes.GetIntegerAt(i));
    }
  }
  return ranges;
}

BlendRangeSet BlendRangeSet::Interpolate(const BlendRangeSet& a, const BlendRangeSet& b, double t) {
  BlendRangeSet ranges;
  for (int record = 0; record < kRecordCount; ++record) {
    for (const auto field : kFields) {
      const int64_t start = a[record].*field;
      // The difference is signed, so values can fall as well as rise. From 10 to 20 at t = 0.3 the
      // step is 3 and the result 13.
      const int32_t step = RoundToInt32(static_cast<double>(b[record].*field - start) * t);
      // Values of t outside 0 to 1 extrapolate, and may leave the byte: from 200 to 250 at t = 2
      // the sum is 300, which is held at 255.
      ranges[record].*field = SaturateCast<uint8_t>(start + step);
    }
  }
  return ranges;
}

// Builds a table only when the range differs from the one last asked for under this record number.
// There is one slot for each number, shared by all sets, so the returned table changes once
// another range is asked for under the same number. Use it before that.
const ByteTable& BlendRangeSet::GetTable(int record) const {
  struct CachedTable {
    std::optional<BlendRange> range;
    ByteTable table;
  };
  static std::array<CachedTable, kRecordCount> cache;

  const BlendRange& range = (*this)[record];
  CachedTable& cached = cache[record];
  // An empty slot compares unequal to any range, so the first request builds the table.
  if (cached.range != range) cached = {range, range.BuildTable()};
  return cached.table;
}

// Works on the mask that the caller passes in, one range after another, so each is applied to what
// the earlier ones left. `side` limits the work to the layer's own ranges, to those of what lies
// beneath, or to neither.
void BlendRangeSet::MakeMasks(const Teluvar::ImageTile& source,
                              const Teluvar::ImageTile& destination, MaskPlane& mask,
                              BlendRangeSide side) const {
  const auto applyRangesOf = [&](int channel) {
    for (const int record : {SourceRecord(channel), DestinationRecord(channel)}) {
      // A default range hides nothing, so it needs no pass over the pixels.
      if (!Includes(side, SideOf(record)) || records_[record].IsDefault()) continue;

      // The layer's own transparency is in the mask already. What lies beneath counts only as far
      // as it is there.
      const bool isSource = SideOf(record) == BlendRangeSide::kSource;
      const Teluvar::ImageTile& tile = isSource ? source : destination;
      if (channel == kGray) {
        tile.GrayBlendRangeMask(mask, GetTable(record), isSource);
      } else {
        tile.ChannelBlendRangeMask(mask, GetTable(record), isSource, channel);
      }
    }
  };
  // The destination's colour planes decide which channels take part; ranges stored for further
  // channels are not applied. Gray has no plane of its own and follows separately.
  for (int channel = 0; channel < destination.GetPlaneCount(); ++channel) applyRangesOf(channel);
  applyRangesOf(kGray);
}

}  // namespace gvf
