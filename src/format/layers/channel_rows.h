#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "format/file/file_header.h"
#include "foundation/geometry/rect_tile_iterator.h"

namespace gvf {

// The stored rows of one channel, and how far they have been read. Each object keeps its own place,
// so that several channels can be read side by side; the stream is left after the last row taken.
//
// Rows that reach beyond the position `limit` throw the "unknown format" failure, and one that does
// not unpack to exactly its width throws AssertionFailedException.
class ChannelRows {
 public:
  // Only the stream itself ends the rows.
  static constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

  // The rows start at the stream's position. `bounds` are not empty and have sides of at most
  // kMaxImageSide; `packedSizes` has an entry for each row if the compression has a table.
  ChannelRows(SReadStream& stream, int64_t limit, const GRect& bounds, int depth,
              ChannelCompression compression, std::vector<uint16_t> packedSizes);

  const GRect& GetBounds() const { return bounds_; }
  int32_t GetRowBytes() const { return rowBytes_; }
  // The runs of whole rows that fit a standard scratch block.
  RectTileIterator Batches() const;

  // The next `count` rows, unpacked but otherwise as they are stored.
  void Read(int32_t count, uint8_t* destination);
  // Moves the stream past the last row, without changing this object's place.
  void SkipInStream() const;

 private:
  void ReadBytes(int64_t count, uint8_t* destination);
  void ReadTabledRows(int32_t count, uint8_t* destination);
  void ReadInlineCountedRows(int32_t count, uint8_t* destination);
  void Unpack(const uint8_t* packed, int32_t size, uint8_t* row) const;

  SReadStream* stream_;
  int64_t limit_;
  GRect bounds_;
  int32_t rowBytes_;
  ChannelCompression compression_;
  std::vector<uint16_t> packedSizes_;
  int64_t position_;
  int32_t nextRow_ = 0;
};

// A table of `count` packed row sizes, which must end by the position `limit`.
std::vector<uint16_t> ReadPackedSizes(SReadStream& stream, int64_t limit, int64_t count);

}  // namespace gvf
