/*
 * Turns a zoned entry into the mask it names, and carries entries to and from two stored forms, a
 * keyed descriptor and a fixed binary stream. Reading a descriptor merges into the entry, so an
 * absent key keeps the present value, while reading the stream replaces the entry whole. A channel
 * ID can outlive its channel, so DropMissingChannel belongs before MakeChannel, which passes the
 * ID straight to the image. The set runs the storing, reading and dropping over its four entries
 * in index order.
 */
#include "web/settings/zoned_info.h"

#include "document/image/image.h"
#include "editing/selection/selection_channel.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/settings/content_channel_maker.h"
#include "web/zoned/mask_morphology.h"

namespace gvf {
namespace {

const ActionKey kZonedInfoClass("ZonedInfo");
const ActionKey kChannelIDKey("channelID");
const ActionKey kFloorKey("floor");
const ActionKey kEmphasizeTextKey("emphasizeText");
const ActionKey kEmphasizeVectorsKey("emphasizeVectors");

const ActionKey kZonedOptimizationsClass("ZonedOptimizations");
// The position is the entry's index, so this order has to match ZonedInfoSet::Index: position 2 is
// kDither and goes under "zonedDither".
const ActionKey kSetKeys[ZonedInfoSet::kCount] = {"zonedJPEGQuality", "zonedHistogramWeight",
                                                  "zonedDither", "zonedLossiness"};

// Channel ID and floor.
constexpr int64_t kStoredEntrySize = 8;

}  // namespace

TActionDescriptor ZonedInfo::ToDescriptor() const {
  TActionDescriptor d(kZonedInfoClass);
  d.PutInteger(kChannelIDKey, channelID);
  d.PutInteger(kFloorKey, floor);
  d.PutBoolean(kEmphasizeTextKey, emphasizeText);
  d.PutBoolean(kEmphasizeVectorsKey, emphasizeVectors);
  return d;
}

void ZonedInfo::ReadDescriptor(const TActionDescriptor& d) {
  if (d.HasKey(kChannelIDKey)) channelID = d.GetInteger(kChannelIDKey);
  if (d.HasKey(kFloorKey)) floor = d.GetInteger(kFloorKey);
  if (d.HasKey(kEmphasizeTextKey)) emphasizeText = d.GetBoolean(kEmphasizeTextKey);
  if (d.HasKey(kEmphasizeVectorsKey)) emphasizeVectors = d.GetBoolean(kEmphasizeVectorsKey);
}

void ZonedInfo::WriteToStream(SWriteStream& stream) const {
  stream.WriteInt32(channelID);
  stream.WriteInt32(floor);
}

void ZonedInfo::ReadFromStream(SReadStream& stream) {
  // Read in a statement of its own because C++ leaves the order of constructor arguments here
  // unspecified: two reads in one call could swap channel and floor.
  const int32_t channel = stream.ReadInt32();
  *this = ZonedInfo(channel, stream.ReadInt32(), false, false);
}

void ZonedInfo::DropMissingChannel(const CImage& image) {
  if (channelID != kNoZonedChannel &&
      image.FindChannelIndex(static_cast<uint32_t>(channelID)) < 0) {
    channelID = kNoZonedChannel;
  }
}

void ZonedInfo::MakeChannel(TiledChannel& result, const CImage& image, Teluvar::CombineMode combine,
                            int16_t spreadRadius) const {
  if (!IsActive()) return;
  const GRect bounds = image.GetBounds();
  // Matters only when no channel is chosen, since the channel is copied over the full bounds.
  const uint8_t start = combine == Teluvar::CombineMode::kSubtract ? 255 : 0;
  TiledChannel mask(bounds, start);
  if (channelID != kNoZonedChannel) {
    mask.CopyRect(image.GetChannelByID(static_cast<uint32_t>(channelID)), bounds, bounds);
  }
  if (emphasizeText || emphasizeVectors) {
    bool made = false;
    TiledChannel content =
        GetContentChannelMaker()->MakeChannel(image, emphasizeText, emphasizeVectors, made);
    // Content that was not made, or is zero throughout, leaves the mask as it stands; the result
    // is still replaced.
    if (made && !content.GetNonZeroBounds().IsEmpty()) {
      if (spreadRadius != 0) {
        LProgressScope progress;
        // Spreading comes before combining, so that only the content widens and the entry's own
        // channel keeps its edges.
        ZonedMaskSpread(content, content.GetBounds(), spreadRadius, bounds, &progress);
      }
      Teluvar::CombineChannels(content, mask, combine);
    }
  }
  result = mask;
}

const ZonedInfo& ZonedInfoSet::Get(int32_t index) const {
  Require(index >= 0 && index < kCount);
  return entries_[index];
}

void ZonedInfoSet::Set(int32_t index, const ZonedInfo& entry) {
  Require(index >= 0 && index < kCount);
  entries_[index] = entry;
}

void ZonedInfoSet::WriteToStream(SWriteStream& stream) const {
  stream.WriteInt32(kCount);
  for (const ZonedInfo& entry : entries_) entry.WriteToStream(stream);
}

void ZonedInfoSet::ReadFromStream(SReadStream& stream) {
  const int32_t count = stream.ReadInt32();
  if (count <= 0) return;
  // The count comes from the stream, so its bytes are asked for before the loop: a count of 6
  // needs 48.
  stream.RequireBytes(count, kStoredEntrySize);
  // A copy of the present entries, so a count of 2 replaces entries 0 and 1 and keeps 2 and 3, and
  // a read that throws midway changes nothing.
  std::array<ZonedInfo, kCount> read = entries_;
  for (int32_t i = 0; i < count; ++i) {
    ZonedInfo entry;
    entry.ReadFromStream(stream);
    if (i < kCount) read[i] = entry;
  }
  entries_ = read;
}

void ZonedInfoSet::DropMissingChannels(const CImage* image) {
  if (!image) ThrowNullPointer();
  for (ZonedInfo& entry : entries_) entry.DropMissingChannel(*image);
}

TActionDescriptor ZonedInfoSet::ToDescriptor() const {
  TActionDescriptor d(kZonedOptimizationsClass);
  for (int32_t i = 0; i < kCount; ++i) d.PutDescriptor(kSetKeys[i], entries_[i].ToDescriptor());
  return d;
}

void ZonedInfoSet::ReadDescriptor(const TActionDescriptor& d) {
  for (int32_t i = 0; i < kCount; ++i) {
    if (d.HasKey(kSetKeys[i])) entries_[i].ReadDescriptor(d.GetDescriptor(kSetKeys[i]));
  }
}

}  // namespace gvf
