#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "pixels/routines/sample_math.h"
#include "tests/support/random.h"

namespace gvf {

// A band with exactly `margin` samples around it and `padding` more at the end of every row, so
// that two planes can have unequal steps and a sanitizer sees a step past the last margin.
template <class Sample>
class MarginPlane {
 public:
  MarginPlane(int32_t rows, int32_t cols, int32_t margin, int32_t padding = 0)
      : rows(rows),
        cols(cols),
        margin(margin),
        rowSamples(cols + 2 * margin + padding),
        samples_(static_cast<size_t>(rows + 2 * margin) * rowSamples - padding) {}

  // Random samples in the depth's range, margins included.
  void Randomize(Random& random, int32_t low = 0, int32_t high = -1) {
    const int32_t top = high < 0 ? FullScale() : high;
    for (Sample& sample : samples_) {
      if constexpr (std::is_same_v<Sample, float>) {
        sample = static_cast<float>(random.Real());
      } else {
        sample = static_cast<Sample>(random.Int(low, top));
      }
    }
  }

  template <class ValueAt>
  void Fill(ValueAt valueAt) {
    for (int32_t y = -margin; y < rows + margin; ++y) {
      for (int32_t x = -margin; x < cols + margin; ++x) (*this)(y, x) = valueAt(y, x);
    }
  }

  static int32_t FullScale() {
    return std::is_same_v<Sample, float> ? 1 : static_cast<int32_t>(SampleTraits<Sample>::kFull);
  }

  Sample* First() { return &(*this)(0, 0); }
  ptrdiff_t RowBytes() const { return rowSamples * ptrdiff_t{sizeof(Sample)}; }
  Sample& operator()(int32_t y, int32_t x) {
    return samples_[static_cast<size_t>(y + margin) * rowSamples + x + margin];
  }
  Sample operator()(int32_t y, int32_t x) const {
    return samples_[static_cast<size_t>(y + margin) * rowSamples + x + margin];
  }

  // The band without its margins.
  std::vector<Sample> Band() const {
    std::vector<Sample> band;
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) band.push_back((*this)(y, x));
    }
    return band;
  }

  int32_t rows;
  int32_t cols;
  int32_t margin;
  int32_t rowSamples;

 private:
  std::vector<Sample> samples_;
};

}  // namespace gvf
