#include "format/streaming/packed_row_table.h"

#include <algorithm>

#include "document/image/image_limits.h"
#include "format/file/packed_rows.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/scratch_buffer.h"
#include "streams/write_stream.h"

namespace gvf {

PackedRowTable::PackedRowTable(int32_t channels, int32_t rows, int32_t width)
    : channels_(channels), rows_(rows), width_(width) {
  Require(rows >= 0 && rows <= kMaxImageSide && width >= 0 && width <= kMaxImageSide);
  sizes_.resize(static_cast<size_t>(channels) * rows);
}

std::span<uint16_t> PackedRowTable::SizesFor(int32_t channel, const PlaneReadRequest& request) {
  const GRect& area = request.area;
  Require(channel >= 0 && channel < channels_ && area.Width() == width_);
  Require(0 <= area.top && area.top <= area.bottom && area.bottom <= rows_);
  return std::span(sizes_).subspan(channel * rows_ + area.top, area.Height());
}

void PackedRowTable::Measure(int32_t channel, const PlaneReadRequest& request) {
  const std::span<uint16_t> sizes = SizesFor(channel, request);
  std::ranges::fill(sizes, 0);
  PackBitsCount(request.buffer + request.firstPlane, sizes.data(), request.area.Height(), width_,
                request.rowBytes, request.columnBytes);
  const size_t rowsBefore = sizes.data() - sizes_.data();
  offsets_.resize(std::min(offsets_.size(), rowsBefore + 1));
}

int64_t PackedRowTable::BytesBefore(int32_t channel, int32_t row) {
  const int64_t index = int64_t{channel} * rows_ + row;
  Require(index >= 0 && index <= std::ssize(sizes_));
  while (std::ssize(offsets_) <= index) {
    offsets_.push_back(offsets_.back() + sizes_[offsets_.size() - 1]);
  }
  return offsets_[index];
}

void PackedRowTable::WriteRows(int32_t channel, const PlaneReadRequest& request,
                               SWriteStream& stream) {
  const StScratchBuffer packed(MaxPackedRowSize(width_));
  ptrdiff_t rowStart = request.firstPlane;
  for (const uint16_t size : SizesFor(channel, request)) {
    uint8_t* end = packed.Data();
    PackBitsPack(request.buffer + rowStart, &end, 1, width_, 0, request.columnBytes);
    Require(end - packed.Data() == size);
    stream.Write(size, packed.Data());
    rowStart += request.rowBytes;
  }
}

void PackedRowTable::WriteCounts(int32_t channel, SWriteStream& stream) const {
  for (const uint16_t size : std::span(sizes_).subspan(channel * rows_, rows_)) {
    stream.WriteInt16(size);
  }
}

}  // namespace gvf
