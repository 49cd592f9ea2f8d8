/*
 * Reads one channel's rows, in order, from a stream that others may move in between. Read returns
 * to the saved position, takes the rows by the way they are stored, and saves where it ended. Raw
 * rows go straight to the destination, while packed ones pass through a scratch buffer and Unpack.
 */
#include "format/layers/channel_rows.h"

#include <numeric>
#include <utility>

#include "document/image/image_limits.h"
#include "format/format_errors.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/routine_table.h"
#include "streams/read_stream.h"

namespace gvf {

// Batches divides the block by the size of a row; a quotient of 0 would give batches without rows.
static_assert(RowBytes(kMaxImageSide, 32) <= kScratchBlockSize, "A batch holds at least one row");
// ReadTabledRows depends on this: a row larger than the buffer would never be taken, and its loop
// would not advance.
static_assert(std::numeric_limits<uint16_t>::max() <= kScratchBlockSize, "Any packed row fits");

ChannelRows::ChannelRows(SReadStream& stream, int64_t limit, const GRect& bounds, int depth,
                         ChannelCompression compression, std::vector<uint16_t> packedSizes)
    : stream_(&stream),
      limit_(limit),
      bounds_(CheckedImageBounds(bounds)),
      rowBytes_(static_cast<int32_t>(RowBytes(bounds.Width(), depth))),
      compression_(compression),
      packedSizes_(std::move(packedSizes)),
      position_(stream.GetPosition()) {
  // Empty bounds could make the size of a row 0, by which Batches divides.
  Require(!bounds.IsEmpty());
  Require(compression != ChannelCompression::kPackBits ||
          std::ssize(packedSizes_) == bounds.Height());
}

RectTileIterator ChannelRows::Batches() const {
  return {bounds_, bounds_.Width(), kScratchBlockSize / rowBytes_};
}

void ChannelRows::Read(int32_t count, uint8_t* destination) {
  // ReadTabledRows uses the row number as an index into the table, so a count past the last row
  // must stop here.
  Require(count <= bounds_.Height() - nextRow_);
  stream_->SetPosition(position_);
  switch (compression_) {
    case ChannelCompression::kRaw:
      ReadBytes(int64_t{count} * rowBytes_, destination);
      break;
    case ChannelCompression::kPackBits:
      ReadTabledRows(count, destination);
      break;
    case ChannelCompression::kPackBitsInlineCounts:
      ReadInlineCountedRows(count, destination);
      break;
  }
  // The place moves only once all the rows are read, so after an exception this object still
  // stands at the batch that failed.
  nextRow_ += count;
  position_ = stream_->GetPosition();
}

void ChannelRows::SkipInStream() const {
  const auto skip = [&](int64_t count) {
    RequireStoredBytes(*stream_, limit_, count);
    stream_->Skip(count);
  };
  const int32_t rowsLeft = bounds_.Height() - nextRow_;
  stream_->SetPosition(position_);
  switch (compression_) {
    case ChannelCompression::kRaw:
      return skip(int64_t{rowsLeft} * rowBytes_);
    case ChannelCompression::kPackBits:
      return skip(std::accumulate(packedSizes_.begin() + nextRow_, packedSizes_.end(), int64_t{0}));
    case ChannelCompression::kPackBitsInlineCounts:
      // The sizes lie between the rows, so each has to be read to find the next.
      for (int32_t row = 0; row < rowsLeft; ++row) skip(stream_->ReadUInt16());
  }
}

void ChannelRows::ReadBytes(int64_t count, uint8_t* destination) {
  RequireStoredBytes(*stream_, limit_, count);
  stream_->Read(count, destination);
}

// Takes as many rows from the stream at once as fit the buffer.
void ChannelRows::ReadTabledRows(int32_t count, uint8_t* destination) {
  const StScratchBuffer buffer;
  const int32_t endRow = nextRow_ + count;
  for (int32_t row = nextRow_; row < endRow;) {
    int32_t transferEnd = row;
    int32_t bytes = 0;
    // Gathers rows while their sum fits; the loop below then unpacks just these, until `row` has
    // caught up with `transferEnd`.
    while (transferEnd < endRow && bytes + packedSizes_[transferEnd] <= kScratchBlockSize) {
      bytes += packedSizes_[transferEnd++];
    }
    ReadBytes(bytes, buffer.Data());
    for (const uint8_t* packed = buffer.Data(); row < transferEnd; destination += rowBytes_) {
      Unpack(packed, packedSizes_[row], destination);
      packed += packedSizes_[row++];
    }
  }
}

void ChannelRows::ReadInlineCountedRows(int32_t count, uint8_t* destination) {
  const StScratchBuffer buffer;
  for (int32_t row = 0; row < count; ++row, destination += rowBytes_) {
    const int32_t size = stream_->ReadUInt16();
    ReadBytes(size, buffer.Data());
    Unpack(buffer.Data(), size, destination);
  }
}

void ChannelRows::Unpack(const uint8_t* packed, int32_t size, uint8_t* row) const {
  // The end passed is that of this row and not of the buffer, so that a short row fails instead of
  // going on into the bytes of the next.
  Require(kPixelRoutines.packBitsDecodeRows(&packed, row, 1, rowBytes_, rowBytes_, packed + size));
}

std::vector<uint16_t> ReadPackedSizes(SReadStream& stream, int64_t limit, int64_t count) {
  const int64_t bytes = count * int64_t{sizeof(uint16_t)};
  // Comes before the vector, so that a count too large for the limit fails before memory is taken
  // for it.
  RequireStoredBytes(stream, limit, bytes);
  std::vector<uint16_t> sizes(count);
  for (uint16_t& size : sizes) size = stream.ReadUInt16();
  return sizes;
}

}  // namespace gvf
