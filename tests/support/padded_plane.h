#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "pixels/routines/plane_descriptor.h"
#include "pixels/routines/sample_math.h"
#include "tests/support/random.h"

namespace gvf {

// A plane of random samples at a random alignment, with random samples before it, after it and
// (three times in four) between its rows. Comparing two planes compares those too, so a routine run
// on one copy and a naive loop run on another agree only if the routine stays inside the plane.
template <class Sample>
class PaddedPlane {
 public:
  // With `stride`, the plane's columns are that many samples apart.
  PaddedPlane(Random& random, int32_t rows, int32_t cols, int32_t stride = 1)
      : rows(rows),
        cols(cols),
        stride(stride),
        rowSamples(cols * stride + random.Int(0, 3)),
        lead_(random.Int(1, 33)),
        samples_(lead_ + rows * rowSamples + 8) {
    Scramble(random);
  }

  // Another plane of the same layout, for routines whose planes share a row step.
  PaddedPlane Sibling(Random& random) const {
    PaddedPlane sibling = *this;
    sibling.Scramble(random);
    return sibling;
  }

  Sample* Data() { return samples_.data() + lead_; }
  const Sample* Data() const { return samples_.data() + lead_; }
  ptrdiff_t RowBytes() const { return rowSamples * ptrdiff_t{sizeof(Sample)}; }
  ptrdiff_t ColBytes() const { return stride * ptrdiff_t{sizeof(Sample)}; }
  PlaneDescriptor Target() { return {Data(), rows, RowBytes(), cols, ColBytes()}; }
  ConstPlaneDescriptor Source() const { return {Data(), rows, RowBytes(), cols, ColBytes()}; }

  Sample& operator()(int32_t y, int32_t x) { return Data()[y * rowSamples + x * stride]; }
  Sample operator()(int32_t y, int32_t x) const { return Data()[y * rowSamples + x * stride]; }

  // A copy whose samples are valueAt(y, x), with the same padding.
  template <class ValueAt>
  PaddedPlane With(ValueAt valueAt) const {
    PaddedPlane copy = *this;
    ForEach([&](int32_t y, int32_t x) { copy(y, x) = static_cast<Sample>(valueAt(y, x)); });
    return copy;
  }

  template <class Visit>
  void ForEach(Visit visit) const {
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) visit(y, x);
    }
  }

  bool operator==(const PaddedPlane&) const = default;

  int32_t rows;
  int32_t cols;
  int32_t stride;
  int32_t rowSamples;

 private:
  void Scramble(Random& random) {
    for (Sample& sample : samples_) {
      if constexpr (std::is_same_v<Sample, float>) {
        sample = static_cast<float>(random.Real());
      } else if constexpr (std::is_same_v<Sample, uint16_t>) {
        sample = random.Int(0, kFull16);
      } else {
        sample = static_cast<Sample>(random.Bits64());
      }
    }
  }

  int32_t lead_;
  std::vector<Sample> samples_;
};

}  // namespace gvf
