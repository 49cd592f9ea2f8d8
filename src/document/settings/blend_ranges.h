// Blending ranges limit where a layer shows by the brightness of its own pixels (the source) and of
// the pixels under it (the destination).

#pragma once

#include <array>
#include <cstdint>

#include "foundation/image_mode.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {

class MaskPlane;
class SReadStream;
class SWriteStream;
class TActionDescriptor;
class TActionList;

namespace Teluvar {
class ImageTile;
}

// The layer fades in between the two black values and out between the two white values. Either
// pair may be in any order; whites below the blacks hide the middle instead of the ends.
struct BlendRange {
  uint8_t black1 = 0;
  uint8_t black2 = 0;
  uint8_t white1 = 255;
  uint8_t white2 = 255;

  bool operator==(const BlendRange&) const = default;

  // The default range hides nothing.
  bool IsDefault() const { return *this == BlendRange(); }

  // How much of the layer shows at each pixel value.
  ByteTable BuildTable() const;

  void Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;
};

// Which ranges an operation looks at.
enum class BlendRangeSide : int32_t { kNone = 0, kDestination = 1, kSource = 4, kBoth = 5 };

// The ranges of one layer: a source and a destination range for the composite gray, and then for
// each of four colour channels.
class BlendRangeSet {
 public:
  static constexpr int kRecordCount = 10;

  // In place of a channel index: the composite gray.
  static constexpr int kGray = -1;

  static constexpr int SourceRecord(int channel) { return 2 * channel + 2; }
  static constexpr int DestinationRecord(int channel) { return 2 * channel + 3; }

  BlendRange& operator[](int record) { return records_.at(record); }
  const BlendRange& operator[](int record) const { return records_.at(record); }

  bool operator==(const BlendRangeSet&) const = default;

  bool IsNotDefault(BlendRangeSide side = BlendRangeSide::kBoth) const;

  // `channelRecordCount` is twice the number of colour channels.
  bool AreDefault(bool withGray, int channelRecordCount) const;

  // A 32-bit length and the records. Those that a short block lacks stay as they are; what a long
  // one has beyond them is skipped.
  void Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;
  static constexpr int32_t GetBinarySize() { return 4 + 4 * kRecordCount; }

  // One descriptor for each channel of `space` whose ranges are not both default.
  TActionList ToList(ColorRecordSpace space) const;
  static BlendRangeSet FromList(const TActionList& list, ColorRecordSpace space);
  static BlendRangeSet FromLegacyDescriptor(const TActionDescriptor& descriptor);

  // `a` at t = 0 and `b` at t = 1.
  static BlendRangeSet Interpolate(const BlendRangeSet& a, const BlendRangeSet& b, double t);

  // The table of one record. All sets share one cache, so the reference is good only until any set
  // is asked for the same record again.
  const ByteTable& GetTable(int record) const;

  // Reduces `mask` by the ranges of `side`. A tile whose side is not asked for is not read.
  void MakeMasks(const Teluvar::ImageTile& source, const Teluvar::ImageTile& destination,
                 MaskPlane& mask, BlendRangeSide side) const;

 private:
  std::array<BlendRange, kRecordCount> records_;
};

}  // namespace gvf
