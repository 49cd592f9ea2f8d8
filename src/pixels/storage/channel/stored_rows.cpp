// The stored form of a channel: its bounds, a 16-bit depth, and its rows in bands. A band starts
// with a byte that says whether it is packed; if so, the 16-bit size of each of its PackBits rows
// precedes the rows.

#include "pixels/storage/channel/stored_rows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// The stream holds no band heights, so reader and writer must split the rows alike: 20000 rows
// make bands of 16384 and 3616.
constexpr int32_t kBandRows = 16384;
// Caps a batch of unpacked rows, and with it the array of row starts in UnpackBatch.
constexpr size_t kBatchRows = 300;
// Packed sizes are stored in 16 bits.
constexpr int64_t kLongestPackedRow = std::numeric_limits<uint16_t>::max();
// UnpackBatch relies on this: a row of the longest size still fits an empty block, so each batch
// takes at least one row and the loop over batches ends.
static_assert(kLongestPackedRow <= ScratchBlockSize());

constexpr bool IsStoredDepth(int depth) { return depth == 8 || depth == 16 || depth == 32; }

// PackBits spends at least two bytes on every 128.
constexpr int64_t ShortestPackedRow(int64_t rowBytes) { return (rowBytes + 127) / 128 * 2; }

// What the longest packed row unpacks to, at most: a wider row can only be stored raw.
constexpr int64_t kWidestPackedRow = kLongestPackedRow * 64;

// The fewest bytes in which a band of rows can be stored.
constexpr int64_t ShortestStoredRows(int64_t rows, int64_t rowBytes) {
  // A row of 1000 bytes needs at least (1000 + 127) / 128 * 2 = 16 bytes packed, so 100 rows need
  // 1600. A row of one byte counts as 1, because raw is shorter than the 2 bytes of packing.
  return rows *
         (rowBytes > kWidestPackedRow ? rowBytes : std::min(rowBytes, ShortestPackedRow(rowBytes)));
}

// Scratch memory for as many whole rows as fit the standard block, and at least one.
class RowBuffer {
 public:
  // `rowBytes` must not be 0; both callers leave early for an empty channel. The buffer's size
  // uses rows_, which is declared first and so is initialised first.
  explicit RowBuffer(int64_t rowBytes)
      : rows_(std::max<int64_t>(1, ScratchBlockSize() / rowBytes)), buffer_(rows_ * rowBytes) {}

  uint8_t* Data() const { return buffer_.Data(); }
  RectTileIterator CellsOf(const GRect& band) const { return {band, band.Width(), rows_}; }

 private:
  int32_t rows_;
  StScratchBuffer buffer_;
};

// Takes bands from the stream in order. Rows land in one reused buffer at their stored depth, are
// narrowed there, and go into the channel cell by cell. Lengths are checked against `end_` for a
// whole band before its rows are read, so the inner loops read without further checks.
class RowReader {
 public:
  RowReader(SReadStream& stream, int64_t end, int depth, int32_t rowBytes, TiledChannel& channel)
      : stream_(stream),
        end_(end),
        depth_(depth),
        rowBytes_(rowBytes),
        channel_(channel),
        rows_(rowBytes) {}

  void ReadBand(const GRect& band) {
    RequireStoredBytes(stream_, end_, 1);
    if (stream_.ReadBool()) {
      ReadPackedBand(band);
    } else {
      ReadRawBand(band);
    }
  }

 private:
  void ReadRawBand(const GRect& band) {
    RequireStoredBytes(stream_, end_, int64_t{band.Height()} * rowBytes_);
    for (const GRect& cell : rows_.CellsOf(band)) {
      stream_.Read(int64_t{cell.Height()} * rowBytes_, rows_.Data());
      StoreRows(cell);
    }
  }

  void ReadPackedBand(const GRect& band) {
    std::vector<uint16_t> sizes(band.Height());
    RequireStoredBytes(stream_, end_, sizes.size() * sizeof(uint16_t));
    for (uint16_t& size : sizes) size = stream_.ReadUInt16();
    // The sizes come from the stream, so their sum is checked before UnpackBatch reads that many
    // bytes.
    RequireStoredBytes(stream_, end_, std::accumulate(sizes.begin(), sizes.end(), int64_t{0}));

    const StScratchBuffer packed;
    for (const GRect& cell : rows_.CellsOf(band)) {
      const auto cellSizes = std::span(sizes).subspan(cell.top - band.top, cell.Height());
      // A cell may take several batches; `row` counts those done and places the next batch behind
      // them.
      for (size_t row = 0; row < cellSizes.size();) {
        row += UnpackBatch(cellSizes.subspan(row), packed.Data(), rows_.Data() + row * rowBytes_);
      }
      StoreRows(cell);
    }
  }

  // Reads and unpacks as many of the rows as fit `packed`, and answers how many that is.
  size_t UnpackBatch(std::span<const uint16_t> sizes, uint8_t* packed, uint8_t* destination) {
    std::array<const uint8_t*, kBatchRows> starts;
    size_t count = 0;
    int32_t bytes = 0;
    // Stops at the last row of the cell, at kBatchRows, or before a row that would overflow the
    // block. Sizes 10, 20 and 5 give starts at 0, 10 and 30, and one read of 35 bytes.
    while (count < std::min(sizes.size(), kBatchRows) &&
           bytes + sizes[count] <= ScratchBlockSize()) {
      starts[count] = packed + bytes;
      bytes += sizes[count++];
    }
    stream_.Read(bytes, packed);
    // The last argument marks the end of the bytes just read. A failed decode is reported like any
    // other unreadable record.
    if (!kPixelRoutines.packBitsDecodeRows(starts.data(), destination, count, rowBytes_, rowBytes_,
                                           packed + bytes)) {
      ThrowUnknownStoredFormat();
    }
    return count;
  }

  void StoreRows(const GRect& cell) {
    // Narrowed rows keep their old spacing: 100 pixels of 16 bits fill the first 100 of each 200
    // bytes, which is why rowBytes_ still applies in the write below.
    ConvertRowsTo8Bit(depth_, cell, rows_.Data(), rowBytes_, kFull16);
    channel_.WritePlane(cell, rows_.Data(), rowBytes_);
  }

  SReadStream& stream_;
  const int64_t end_;
  const int depth_;
  const int32_t rowBytes_;
  TiledChannel& channel_;
  RowBuffer rows_;
};

// Goes through a band twice when packing could pay, since the sizes precede the rows: once to
// measure, once to write. The channel must not change in between.
class RowWriter {
 public:
  RowWriter(SWriteStream& stream, const TiledChannel& channel)
      : stream_(stream), channel_(channel), width_(channel.GetBounds().Width()), rows_(width_) {}

  void WriteBand(const GRect& band) {
    const std::vector<uint32_t> sizes = MeasurePackedRows(band);
    // Packs when the rows come out smaller than raw and each size fits 16 bits. Ten rows of 100
    // pixels that measure 1000 bytes in total are written raw.
    const bool pack = std::accumulate(sizes.begin(), sizes.end(), int64_t{0}) < band.Area() &&
                      *std::max_element(sizes.begin(), sizes.end()) <= kLongestPackedRow;
    stream_.WriteBool(pack);
    if (pack) {
      // The cast keeps the bits: 40000 goes out as -25536, and ReadUInt16 gives 40000 again.
      for (const uint32_t size : sizes) stream_.WriteInt16(static_cast<int16_t>(size));
    }
    for (const GRect& cell : rows_.CellsOf(band)) {
      channel_.ReadPlane(cell, rows_.Data(), width_);
      if (pack) {
        WritePackedRows(cell.Height());
      } else {
        stream_.Write(cell.Area(), rows_.Data());
      }
    }
  }

 private:
  std::vector<uint32_t> MeasurePackedRows(const GRect& band) {
    // Wider than the stored form, so that a size above 65535 is seen by WriteBand and not cut off.
    std::vector<uint32_t> sizes(band.Height());
    for (const GRect& cell : rows_.CellsOf(band)) {
      channel_.ReadPlane(cell, rows_.Data(), width_);
      kPixelRoutines.packBitsRowSizes(rows_.Data(), &sizes[cell.top - band.top], cell.Height(),
                                      width_, width_);
    }
    return sizes;
  }

  void WritePackedRows(int32_t count) {
    // One longest row is room enough, because WriteBand packs only if every measured size is
    // within that limit.
    const StScratchBuffer packed(kLongestPackedRow);
    for (int32_t row = 0; row < count; ++row) {
      uint8_t* end = packed.Data();
      // Moves `end` behind the encoded bytes. Their number has to match the size already written
      // for this row, or the reader would split the rows wrongly.
      kPixelRoutines.packBitsEncodeRows(RowAt(rows_.Data(), row, width_), &end, 1, width_, width_);
      stream_.Write(end - packed.Data(), packed.Data());
    }
  }

  SWriteStream& stream_;
  const TiledChannel& channel_;
  const int32_t width_;
  RowBuffer rows_;
};

void Narrow16BitRows(const GRect& rect, uint8_t* rows, ptrdiff_t rowBytes, uint16_t maximum) {
  const int32_t height = rect.Height();
  const int32_t width = rect.Width();
  auto* samples = reinterpret_cast<uint16_t*>(rows);
  // The byte order must be settled first, as the steps below work on sample values.
  for (int32_t y = 0; y < height; ++y) kPixelRoutines.swapRun16(RowAt(samples, y, rowBytes), width);
  if (maximum == kFull16) {
    kPixelRoutines.pin16(samples, height, width, rowBytes);
  } else {
    kPixelRoutines.rescale16(samples, maximum, kFull16, height, width, rowBytes);
  }
  // Source and destination are the same memory with the same row distance, so the result replaces
  // the samples from the start of each row.
  kPixelRoutines.convert16To8(samples, rows, height, width, rowBytes, rowBytes, /*dither=*/false,
                              NoisePlace{});
}

void NarrowFloatRows(const GRect& rect, uint8_t* rows, ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rect.Height(); ++y) {
    // Swaps the samples as integers, before anything reads them as floats.
    kPixelRoutines.swapRun32(reinterpret_cast<uint32_t*>(RowAt(rows, y, rowBytes)), rect.Width());
  }
  kPixelRoutines.convertFloatTo8(reinterpret_cast<const float*>(rows), rows, rect.Height(),
                                 rect.Width(), rowBytes, rowBytes, /*dither=*/false, NoisePlace{});
}

}  // namespace

void ConvertRowsTo8Bit(int depth, const GRect& rect, uint8_t* rows, ptrdiff_t rowBytes,
                       uint16_t maximum) {
  // Rows of 8 bits pass this check and are left as they are.
  Require(IsStoredDepth(depth));
  if (depth == 16) Narrow16BitRows(rect, rows, rowBytes, maximum);
  if (depth == 32) NarrowFloatRows(rect, rows, rowBytes);
}

void ThrowUnknownStoredFormat() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/UnknownFormat=This file is in an unknown format.");
}

void RequireStoredBytes(const SReadStream& stream, int64_t end, int64_t count) {
  // Subtracting avoids the overflow that adding a huge count to the position could cause. A
  // position already past `end` fails even for a count of 0.
  if (count < 0 || count > end - stream.GetPosition()) ThrowUnknownStoredFormat();
}

GRect ReadStoredBounds(SReadStream& stream, int64_t end) {
  RequireStoredBytes(stream, end, 4 * sizeof(int32_t));
  // The braces matter: they evaluate the four reads from left to right, which function arguments
  // would not guarantee.
  return SwapRectAxes(
      VRect{stream.ReadInt32(), stream.ReadInt32(), stream.ReadInt32(), stream.ReadInt32()});
}

void WriteStoredBounds(SWriteStream& stream, const GRect& bounds) {
  for (const int32_t edge : {bounds.top, bounds.left, bounds.bottom, bounds.right}) {
    stream.WriteInt32(edge);
  }
}

void TiledChannel::WriteRows(SWriteStream& stream) const {
  WriteStoredBounds(stream, bounds_);
  stream.WriteInt16(8);
  // An empty channel ends after its bounds and depth; ReadRows stops at the same point.
  if (IsEmpty()) return;
  RowWriter writer(stream, *this);
  for (const GRect& band : RectTileIterator(bounds_, bounds_.Width(), kBandRows)) {
    writer.WriteBand(band);
  }
}

void TiledChannel::ReadRows(SReadStream& stream, const GRect& bounds, int depth, int64_t end) {
  if (ReadStoredBounds(stream, end) != bounds) ThrowUnknownStoredFormat();
  RequireStoredBytes(stream, end, sizeof(int16_t));
  // Compared before the return for empty bounds, so an empty channel must match too, though its
  // depth need not be one that can be narrowed.
  if (stream.ReadInt16() != depth) ThrowUnknownStoredFormat();
  if (bounds.IsEmpty()) return;
  Require(IsStoredDepth(depth));

  // Nothing is allocated for rows that the rest of the record could not possibly hold.
  const int64_t rowBytes = int64_t{bounds.Width()} * depth / 8;
  // Computed in 64 bits: a width of 600000000 at 32 bits needs 2400000000 bytes, more than an
  // int32_t holds.
  if (rowBytes > std::numeric_limits<int32_t>::max()) ThrowUnknownStoredFormat();
  RequireStoredBytes(stream, end, ShortestStoredRows(bounds.Height(), rowBytes));

  RowReader reader(stream, end, depth, static_cast<int32_t>(rowBytes), *this);
  // Bands go into the channel as they are read, so a throw part-way leaves the earlier ones
  // stored.
  for (const GRect& band : RectTileIterator(bounds, bounds.Width(), kBandRows)) {
    reader.ReadBand(band);
  }
}

}  // namespace gvf
