// Zoned optimisation: a mask lets one output setting (JPEG quality, the palette's histogram weight,
// the dither amount or the GIF lossy amount) vary across the image, falling to a floor where the
// mask is black. An entry names the mask's source: a document channel, the document's text and
// vector content, or both.

#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "streams/descriptors/action_descriptor.h"

namespace gvf {

class CImage;
class SReadStream;
class SWriteStream;
class TiledChannel;

namespace Teluvar {
enum class CombineMode : int32_t;
}

inline constexpr int32_t kNoZonedChannel = -1;

class ZonedInfo {
 public:
  ZonedInfo() = default;
  ZonedInfo(int32_t channelID, int32_t floor, bool emphasizeText, bool emphasizeVectors)
      : channelID(channelID),
        floor(floor),
        emphasizeText(emphasizeText),
        emphasizeVectors(emphasizeVectors) {}

  // By channel, floor, then the two flags.
  auto operator<=>(const ZonedInfo&) const = default;

  bool IsActive() const {
    return channelID != kNoZonedChannel || emphasizeText || emphasizeVectors;
  }

  // Class "ZonedInfo". Reading takes the keys present.
  TActionDescriptor ToDescriptor() const;
  void ReadDescriptor(const TActionDescriptor& descriptor);

  // Channel and floor only: the flags read back as false.
  void WriteToStream(SWriteStream& stream) const;
  void ReadFromStream(SReadStream& stream);

  // Forgets a channel that the document lacks.
  void DropMissingChannel(const CImage& image);

  // The entry's mask over the document: 255 for a subtraction, else 0; then the entry's channel;
  // then the content channel, spread by `spreadRadius`, laid on with `combine`. An inactive entry
  // leaves `result` alone. A channel that the document lacks throws its bad-channel-ID failure.
  void MakeChannel(TiledChannel& result, const CImage& image, Teluvar::CombineMode combine,
                   int16_t spreadRadius) const;

  int32_t channelID = kNoZonedChannel;
  // The percentage kept where the mask is black.
  int32_t floor = 0;
  bool emphasizeText = false;
  bool emphasizeVectors = false;
};

// The four entries of a target settings record.
class ZonedInfoSet {
 public:
  enum Index : int32_t { kJPEGQuality = 0, kHistogramWeight = 1, kDither = 2, kLossy = 3 };
  static constexpr int32_t kCount = 4;

  // An index outside 0..3 throws the assertion exception.
  const ZonedInfo& Get(int32_t index) const;
  void Set(int32_t index, const ZonedInfo& entry);

  auto operator<=>(const ZonedInfoSet&) const = default;

  // A count of 4, then each entry's stream form. A reader keeps the first four of any count, and
  // reads past the rest.
  void WriteToStream(SWriteStream& stream) const;
  void ReadFromStream(SReadStream& stream);

  // A null image throws the null-pointer exception.
  void DropMissingChannels(const CImage* image);

  // Class "ZonedOptimizations", one entry under each of its four keys.
  TActionDescriptor ToDescriptor() const;
  void ReadDescriptor(const TActionDescriptor& descriptor);

 private:
  std::array<ZonedInfo, kCount> entries_;
};

}  // namespace gvf
