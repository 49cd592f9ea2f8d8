#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// One row of an error diffusion over kChannels channels. The caller's buffer carries the errors
// from row to row and from call to call: two lines, each of cols pixels between two guard pixels.
// Rows take turns with the lines, and change direction every second row.
template <int kChannels>
class DiffusionRow {
 public:
  DiffusionRow(int16_t* buffer, int32_t cols, int32_t rowNumber)
      : cols_(cols), direction_(rowNumber & 2 ? -1 : 1) {
    const ptrdiff_t lineLength = (ptrdiff_t{cols} + 2) * kChannels;
    current_ = buffer + (rowNumber & 1) * lineLength + kChannels;
    next_ = buffer + (~rowNumber & 1) * lineLength + kChannels;
    std::fill_n(next_ - kChannels, lineLength, 0);
  }

  // The column to visit after `visited` others.
  int32_t Column(int32_t visited) const { return direction_ > 0 ? visited : cols_ - 1 - visited; }

  int32_t ErrorAt(ptrdiff_t col, int channel = 0) const {
    return current_[col * kChannels + channel];
  }

  // A quarter goes below and behind; the rest is halved between below and ahead.
  void Spread(int16_t error, ptrdiff_t col, int channel = 0) {
    const int32_t quarter = error >> 2;
    const int32_t share = (error - quarter) >> 1;
    next_[(col - direction_) * kChannels + channel] += quarter;
    next_[col * kChannels + channel] += share;
    current_[(col + direction_) * kChannels + channel] += share;
  }

 private:
  int32_t cols_;
  int32_t direction_;
  int16_t* current_;
  int16_t* next_;
};

}  // namespace gvf::routines
