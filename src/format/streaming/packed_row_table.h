#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format/library/plane_read_request.h"

namespace gvf {

class SWriteStream;

// The packed sizes of the rows of some channels, learnt in one pass over the pixels so that a
// second can put each row straight at its place in the file.
//
// A request gives whole rows of its `firstPlane`, counted from 0, in the interleaved layout. Any
// other, like a channel that is not there, throws AssertionFailedException.
class PackedRowTable {
 public:
  PackedRowTable(int32_t channels, int32_t rows, int32_t width);

  int32_t GetChannelCount() const { return channels_; }
  // Bytes of one channel's row sizes in a file.
  int64_t CountsSize() const { return int64_t{rows_} * sizeof(uint16_t); }

  void Measure(int32_t channel, const PlaneReadRequest& request);

  // The packed bytes of all rows before this one, earlier channels included. The channel one past
  // the last gives the total.
  int64_t BytesBefore(int32_t channel, int32_t row = 0);

  // At the stream's position. A row must pack to the size that was measured for it.
  void WriteRows(int32_t channel, const PlaneReadRequest& request, SWriteStream& stream);
  void WriteCounts(int32_t channel, SWriteStream& stream) const;

 private:
  std::span<uint16_t> SizesFor(int32_t channel, const PlaneReadRequest& request);

  int32_t channels_;
  int32_t rows_;
  int32_t width_;
  std::vector<uint16_t> sizes_;
  // The running sums of the sizes, as far as they have been asked for and still hold.
  std::vector<int64_t> offsets_ = {0};
};

}  // namespace gvf
