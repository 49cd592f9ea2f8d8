/*
 * Turns a request for a band of planes into reads of consecutive stored rows and leaves 8-bit
 * samples, or a bitmap's bytes, in the caller's buffer. ReadPlanes checks the request, ReadPlane
 * picks the stored channel and the last change to its samples, and ReadChannel loops over
 * transfers, decoding each one before it finishes the rows. Rows are numbered through the
 * channels, so RowPosition alone tells packed from raw positions. The two buffers are reused
 * between calls, which therefore must not overlap on one reader.
 */
#include "format/streaming/merged_plane_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "format/file/file_header.h"
#include "format/file/packed_rows.h"
#include "format/library/cw_exception.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/stored_rows.h"
#include "streams/file_exceptions.h"
#include "streams/ports/file_port.h"

namespace gvf {
namespace {

// Large enough to make the cost of a call to the host vanish, and small enough for the bytes to be
// still in the cache when they are decoded. Any one row fits.
constexpr int64_t kMaxTransferSize = 128 * 1024;
static_assert(kMaxTransferSize >= RowBytes(kMaxImageSide, 32));

constexpr int32_t kPalettePlanes = std::tuple_size_v<StoredPalette>;

// Never shrinks, so a buffer soon stops allocating. Bytes of earlier use remain in it, and growing
// invalidates pointers that were taken before.
uint8_t* GrownTo(std::vector<uint8_t>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

// The count may be less than the whole row holds, which lets a caller stop after the last column
// it wants.
void Unpack(std::span<const uint8_t> packed, uint8_t* destination, int32_t count) {
  const uint8_t* source = packed.data();
  if (!PackBitsUnpack(&source, destination, 1, count, 0, source + packed.size())) {
    throw CWException(CWError::kBadLength);
  }
}

}  // namespace

// The row size is computed from layout_, which is initialized before it, because the parameter has
// been moved from by then.
MergedPlaneReader::MergedPlaneReader(FilePort& port, MergedImageLayout layout)
    : port_(port),
      portSize_(port.GetSize()),
      layout_(std::move(layout)),
      storedRowBytes_(RowBytes(layout_.header.columns, layout_.header.depth)) {
  if (!layout_.header.HasKnownMode()) throw CWException(CWError::kBadMode);
}

void MergedPlaneReader::ReadPlanes(const PlaneReadRequest& request) {
  // The whole request is checked before the first byte is written, and RowPosition relies on it:
  // it looks up rows without a check of its own.
  CheckRequest(request);
  if (request.area.IsEmpty()) return;
  for (int32_t i = 0; i < request.columnBytes; ++i) ReadPlane(request, request.firstPlane + i);
}

int32_t MergedPlaneReader::PlaneCount() const {
  const FileHeader& header = layout_.header;
  if (header.mode == ImageMode::kBitmap) return 1;
  // The first channel counts as three planes here, so an indexed image of 5 channels has 7.
  return header.mode == ImageMode::kIndexed ? header.channels - 1 + kPalettePlanes
                                            : header.channels;
}

void MergedPlaneReader::CheckRequest(const PlaneReadRequest& request) const {
  const FileHeader& header = layout_.header;
  // Deep samples are served as 8 bits, so the request is measured against at most that depth; a
  // bitmap keeps its 1.
  if (!request.Fits(header.rows, header.columns, PlaneCount(),
                    std::min<int32_t>(header.depth, 8))) {
    throw CWException(CWError::kAssertionFailed);
  }
}

MergedPlaneReader::ColumnRange MergedPlaneReader::ColumnsOf(const PlaneReadRequest& request) const {
  const GRect& area = request.area;
  if (layout_.header.mode != ImageMode::kBitmap) return {area.left, area.Width()};
  // An area that does not start on a byte may touch one more than the request's rows hold.
  const int32_t first = area.left / 8;
  // Columns 8 to 20 start at byte 1 and take 3 - 1 = 2 bytes. Columns 4 to 12 touch bytes 0 and 1,
  // but a request with 1 byte per row gets just the first.
  return {first, std::min<int32_t>(RowBytes(area.right, 1) - first, request.rowBytes)};
}

// The row may be one past the last, which gives the end of the data; sizes are found as the
// difference of two positions.
int64_t MergedPlaneReader::RowPosition(int64_t row) const {
  return layout_.dataStart + (IsPacked() ? layout_.rowOffsets[row] : row * storedRowBytes_);
}

int64_t MergedPlaneReader::EndOfTransfer(int64_t firstRow, int64_t endRow) const {
  const int64_t limit = RowPosition(firstRow) + kMaxTransferSize;
  // The first row is taken whatever its size, so that ReadChannel always advances. Others join
  // while they end within the limit: of raw rows of 1000 bytes, 131 go together.
  int64_t row = firstRow + 1;
  while (row < endRow && RowPosition(row + 1) <= limit) ++row;
  return row;
}

void MergedPlaneReader::ReadFromFile(int64_t position, int64_t count, uint8_t* destination) {
  // Checked before the values are narrowed to 32 bits, and before the empty case, so that rows
  // without data still fail if they lie beyond the end.
  if (position + count > portSize_) throw ReadOffEndException();
  if (count == 0) return;
  port_.Read(static_cast<uint32_t>(position), static_cast<uint32_t>(count), destination);
}

void MergedPlaneReader::ReadPlane(const PlaneReadRequest& request, int32_t plane) {
  const FileHeader& header = layout_.header;
  uint8_t* destination = request.PlaneStart(plane);
  const bool indexed = header.mode == ImageMode::kIndexed;

  if (indexed && plane < kPalettePlanes) {
    const auto& table = layout_.palette[plane];
    // Each of the three planes reads the indices anew and replaces them in place through its own
    // table.
    ReadChannel(request, 0, destination, [&](uint8_t* row, int32_t count) {
      std::transform(row, row + count, row, [&](uint8_t index) { return table[index]; });
    });
  } else if (header.mode == ImageMode::kCMYK && plane < header.StoredColorChannels()) {
    // Channels beyond the colours, such as a fifth one, are served as stored.
    ReadChannel(request, plane, destination,
                [](uint8_t* row, int32_t count) { kPixelRoutines.invertBytes(row, row, count); });
  } else {
    // Plane 3 of an indexed image is channel 1, as planes 0 to 2 all come from channel 0.
    const int32_t channel = indexed ? plane - kPalettePlanes + 1 : plane;
    ReadChannel(request, channel, destination, [](uint8_t*, int32_t) {});
  }
}

// Calls finishRow(row, count) on each row of the destination as soon as it holds its samples.
template <class FinishRow>
void MergedPlaneReader::ReadChannel(const PlaneReadRequest& request, int32_t channel,
                                    uint8_t* destination, FinishRow finishRow) {
  const ColumnRange columns = ColumnsOf(request);
  const ptrdiff_t rowBytes = request.PlaneRowBytes();
  // Whole raw rows of single bytes, with no padding between them, can be read straight into the
  // destination. Any difference sends them through the transfer buffer.
  const bool storedAsWanted = !IsPacked() && SampleBytes() == 1 &&
                              columns.count == storedRowBytes_ && rowBytes == storedRowBytes_;

  // In an image of 40 rows, row 10 of channel 2 is row 2 * 40 + 10 = 90. The product is taken in
  // 64 bits.
  const int64_t topRow = int64_t{channel} * layout_.header.rows + request.area.top;
  const int64_t bottomRow = topRow + request.area.Height();
  for (int64_t row = topRow; row < bottomRow;) {
    const int64_t endRow = EndOfTransfer(row, bottomRow);
    const int64_t start = RowPosition(row);
    const int64_t size = RowPosition(endRow) - start;
    uint8_t* stored =
        storedAsWanted ? destination + (row - topRow) * rowBytes : GrownTo(transfer_, size);
    ReadFromFile(start, size, stored);

    uint8_t* samples = destination + (row - topRow) * rowBytes;
    if (!storedAsWanted) DecodeRows(stored, row, endRow, columns, samples, rowBytes);
    // This also moves the outer loop on to the next transfer. Only the wanted samples are passed,
    // so padding stays as it was.
    for (; row < endRow; ++row, samples += rowBytes) finishRow(samples, columns.count);
  }
}

void MergedPlaneReader::DecodeRows(uint8_t* transfer, int64_t firstRow, int64_t endRow,
                                   ColumnRange columns, uint8_t* destination, ptrdiff_t rowBytes) {
  const int64_t start = RowPosition(firstRow);
  const auto storedRow = [&](int64_t row) { return transfer + (RowPosition(row) - start); };
  // Unpacking begins at the start of a row, so it can go directly to the destination only if the
  // first column is wanted and the samples need no narrowing.
  if (IsPacked() && columns.first == 0 && SampleBytes() == 1) {
    // Row after row, each bounded by the next one's start, a few at a time.
    constexpr int64_t kRowsAtOnce = 64;
    std::array<const uint8_t*, kRowsAtOnce + 1> bounds{};
    for (int64_t row = firstRow; row < endRow; row += kRowsAtOnce) {
      const auto rows = static_cast<int32_t>(std::min(endRow - row, kRowsAtOnce));
      // One bound more than there are rows, for the end of the last. 150 rows go as 64, 64 and 22.
      for (int32_t i = 0; i <= rows; ++i) bounds[i] = storedRow(row + i);
      if (!PackBitsUnpackRows(bounds.data(), destination + (row - firstRow) * rowBytes, rows,
                              columns.count, rowBytes)) {
        throw CWException(CWError::kBadLength);
      }
    }
    return;
  }
  for (int64_t row = firstRow; row < endRow; ++row, destination += rowBytes) {
    DecodeRow({storedRow(row), storedRow(row + 1)}, columns, destination);
  }
}

void MergedPlaneReader::DecodeRow(std::span<uint8_t> stored, ColumnRange columns,
                                  uint8_t* destination) {
  const int32_t sampleBytes = SampleBytes();
  uint8_t* row = stored.data();
  if (IsPacked()) {
    row = GrownTo(unpackedRow_, storedRowBytes_);
    // Stops at the last wanted column: for columns 10 to 30 of 16 bits, 60 bytes are unpacked and
    // the samples start at byte 20.
    Unpack(stored, row, columns.End() * sampleBytes);
  }

  uint8_t* samples = row + columns.first * sampleBytes;
  if (sampleBytes > 1) {
    // Narrows in place, in the transfer or the unpacked row, never in the caller's buffer, since
    // deep samples are not read directly into it.
    ConvertRowsTo8Bit(layout_.header.depth, GRect(0, 0, columns.count, 1), samples, storedRowBytes_,
                      kStoredWhite16);
  }
  std::memcpy(destination, samples, columns.count);
}

}  // namespace gvf
