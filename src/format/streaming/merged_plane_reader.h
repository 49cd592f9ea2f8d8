#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/file/file_header.h"
#include "format/library/plane_read_request.h"

namespace gvf {

class FilePort;

// Where a file's merged image lies, and how it is stored.
struct MergedImageLayout {
  // With the depth as stored.
  FileHeader header;
  // Of an indexed image.
  StoredPalette palette{};
  // Of the first row's data.
  int64_t dataStart = 0;
  // For packed data: where each row begins, counted from `dataStart`, channel after channel, and
  // then where the last one ends. Empty for raw data.
  std::vector<uint32_t> rowOffsets;
};

// Serves bands straight from a file's merged image. It reads just the rows that are asked for, in a
// few large transfers from the port, and holds no more than one transfer and one row.
class MergedPlaneReader {
 public:
  // The port must outlive the reader. An unknown mode throws CWException.
  MergedPlaneReader(FilePort& port, MergedImageLayout layout);

  // Deep samples are narrowed to 8 bits, CMYK colours inverted, and an indexed image's first
  // channel becomes three planes of red, green and blue. A bitmap arrives as the stored bytes that
  // the area touches. Bytes that pad a row are left alone.
  //
  // Throws CWException for a request that does not fit the image or its own rows, and for a packed
  // row that ends early; ReadOffEndException for rows that the file does not have.
  void ReadPlanes(const PlaneReadRequest& request);

 private:
  // The part of each row that is wanted, in samples or, for a bitmap, in bytes.
  struct ColumnRange {
    int32_t End() const { return first + count; }

    int32_t first;
    int32_t count;
  };

  bool IsPacked() const { return !layout_.rowOffsets.empty(); }
  int32_t SampleBytes() const { return (layout_.header.depth + 7) / 8; }
  int32_t PlaneCount() const;
  void CheckRequest(const PlaneReadRequest& request) const;
  ColumnRange ColumnsOf(const PlaneReadRequest& request) const;

  // Rows are numbered through all channels.
  int64_t RowPosition(int64_t row) const;
  int64_t EndOfTransfer(int64_t firstRow, int64_t endRow) const;
  void ReadFromFile(int64_t position, int64_t count, uint8_t* destination);

  void ReadPlane(const PlaneReadRequest& request, int32_t plane);
  template <class FinishRow>
  void ReadChannel(const PlaneReadRequest& request, int32_t channel, uint8_t* destination,
                   FinishRow finishRow);
  // Rows from firstRow to endRow of a transfer that begins with the first of them.
  void DecodeRows(uint8_t* transfer, int64_t firstRow, int64_t endRow, ColumnRange columns,
                  uint8_t* destination, ptrdiff_t rowBytes);
  void DecodeRow(std::span<uint8_t> stored, ColumnRange columns, uint8_t* destination);

  FilePort& port_;
  const int64_t portSize_;
  const MergedImageLayout layout_;
  const int64_t storedRowBytes_;
  std::vector<uint8_t> transfer_;
  std::vector<uint8_t> unpackedRow_;
};

}  // namespace gvf
