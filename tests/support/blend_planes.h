#pragma once

// Holds a loop over planes against a model of one pixel.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "pixels/blend/blend_loop_params.h"
#include "pixels/routines/sample_math.h"
#include "tests/support/random.h"

namespace gvf::blend_test {

// Wide enough for two of the widest vectors and a tail.
inline constexpr int32_t kRows = 12;
inline constexpr int32_t kCols = 91;

template <class T>
inline constexpr double kFull = SampleTraits<T>::kFull;

// The ends and the middle of the range, where the modes change their formula, come up often.
template <class T>
T RandomSample(Random& random) {
  if constexpr (std::is_same_v<T, float>) {
    return random.OneIn(4) ? random.Bool() : random.Real();
  } else {
    constexpr int kTop = SampleTraits<T>::kFull;
    constexpr int kMiddle = SampleTraits<T>::kHalf;
    constexpr int kTelling[] = {0, 0, 1, kMiddle - 1, kMiddle, kMiddle + 1, kTop - 1, kTop, kTop};
    return random.OneIn(3) ? random.Pick(kTelling) : random.Int(0, kTop);
  }
}

// Random samples, amid others that no loop may change.
template <class T>
class TestPlane {
 public:
  // Planes of one call need different seeds. A negative padding makes the rows run upward.
  TestPlane(uint64_t seed, int32_t padding, int32_t colStep = 1)
      : colStep_(colStep),
        rowStep_(padding + (padding < 0 ? -kCols : kCols) * colStep),
        samples_((kRows + 2) * std::abs(rowStep_)) {
    Random random(seed);
    for (T& sample : samples_) sample = RandomSample<T>(random);
  }

  T* First() { return &samples_[std::abs(rowStep_) * (rowStep_ < 0 ? kRows : 1)]; }
  T& At(int32_t y, int32_t x) { return First()[y * rowStep_ + x * colStep_]; }
  ptrdiff_t RowStep() const { return rowStep_; }
  ptrdiff_t RowBytes() const { return rowStep_ * ptrdiff_t{sizeof(T)}; }
  ptrdiff_t ColBytes() const { return colStep_ * ptrdiff_t{sizeof(T)}; }

  void ExpectNear(const TestPlane& expected, double tolerance) const {
    for (size_t i = 0; i < samples_.size(); ++i) {
      ASSERT_NEAR(samples_[i], expected.samples_[i], tolerance) << "sample " << i;
      if (sizeof(T) == 2) {
        ASSERT_LE(samples_[i], kFull<T>);
      }
    }
  }

 private:
  ptrdiff_t colStep_;
  ptrdiff_t rowStep_;
  std::vector<T> samples_;
};

// run(planes...) must do to the planes what model(samples...) does to each pixel.
template <class Run, class Model, class... Planes>
void ExpectLoopNear(double tolerance, Run run, Model model, Planes... planes) {
  std::tuple expected(planes...);
  run(planes...);
  std::apply(
      [&](Planes&... modelled) {
        for (int32_t y = 0; y < kRows; ++y) {
          for (int32_t x = 0; x < kCols; ++x) model(modelled.At(y, x)...);
        }
        (planes.ExpectNear(modelled, tolerance), ...);
      },
      expected);
}

// For a direct loop whose arguments are: one plane for each of `Samples`, rows, columns, a row step
// for each plane, and `extras`.
template <class... Samples, class Loop, class Model, class... Extras>
void ExpectDirectLoop(Loop loop, Model model, Extras... extras) {
  const auto run = [&](auto&... planes) {
    loop(planes.First()..., kRows, kCols, planes.RowBytes()..., extras...);
  };
  int32_t count = 0;
  const auto next = [&count]<class T>(T) {
    ++count;
    return TestPlane<T>(count, count);
  };
  std::apply([&](auto... planes) { ExpectLoopNear(0, run, model, planes...); },
             std::tuple{next(Samples())...});
}

// What a block holds and how its planes lie.
struct BlockShape {
  bool hasSource;
  bool hasMask;
  uint8_t opacity;
  int32_t padding;
  int32_t colStep;
  double color;  // 0..1
};

// All eight combinations of source, mask and opacity, each padded, strided and bottom-up, with the
// constant colours for which there are shortcuts and some for which there are none.
inline std::vector<BlockShape> AllBlockShapes() {
  std::vector<BlockShape> shapes;
  for (const auto& [padding, colStep] : {std::pair(3, 1), {3, 2}, {-3, 1}}) {
    for (const bool hasMask : {false, true}) {
      for (const uint8_t opacity : {255, 171, 40}) {
        shapes.push_back({true, hasMask, opacity, padding, colStep, 0});
        for (const double color : {0.0, 0.01, 0.3, 0.5, 0.8, 1.0}) {
          shapes.push_back({false, hasMask, opacity, padding, colStep, color});
        }
      }
    }
  }
  return shapes;
}

// The loop must store formula(src, dst, weight), where the weight is the mask times the opacity on
// the mask's scale, and leave a pixel of no weight alone. `block` supplies any tables.
template <class T, class Mask, class Block, class Formula>
void ExpectBlockLoop(void (*loop)(const Block&), const BlockShape& shape, double tolerance,
                     Formula formula, Block block = {}) {
  SCOPED_TRACE(testing::Message() << "source " << shape.hasSource << ", mask " << shape.hasMask
                                  << ", opacity " << +shape.opacity << ", padding " << shape.padding
                                  << ", step " << shape.colStep << ", colour " << shape.color);
  constexpr double kRounding = std::is_same_v<T, float> ? 0 : 0.5;
  const auto color = static_cast<T>(shape.color * kFull<T> + kRounding);
  const auto run = [&](TestPlane<T>& src, TestPlane<T>& dst, TestPlane<Mask>& mask) {
    block.rows = kRows;
    block.cols = kCols;
    block.src = shape.hasSource ? src.First() : nullptr;
    block.srcRowBytes = src.RowBytes();
    block.srcColBytes = src.ColBytes();
    block.color = color;
    block.dst = dst.First();
    block.dstRowBytes = dst.RowBytes();
    block.dstColBytes = dst.ColBytes();
    block.mask = shape.hasMask ? mask.First() : nullptr;
    block.maskRowBytes = mask.RowBytes();
    block.maskColBytes = mask.ColBytes();
    block.opacity = shape.opacity;
    loop(block);
  };
  const auto model = [&](T src, T& dst, Mask mask) {
    const double share = (shape.hasMask ? mask : kFull<Mask>)*shape.opacity / 255;
    const auto weight = static_cast<Mask>(share + kRounding);
    if (weight != 0) dst = formula(shape.hasSource ? src : color, dst, weight);
  };
  ExpectLoopNear(tolerance, run, model, TestPlane<T>(1, shape.padding, shape.colStep),
                 TestPlane<T>(2, 2 * shape.padding, shape.colStep),
                 TestPlane<Mask>(3, 3 * shape.padding, shape.colStep));
}

// One pixel through a block loop.
template <class T, class Mask = T>
int BlendOne(BlockLoop loop, int source, int destination, int weight) {
  const T src = source;
  T dst = destination;
  const Mask mask = weight;
  loop({.rows = 1, .cols = 1, .src = &src, .dst = &dst, .mask = &mask});
  return dst;
}

}  // namespace gvf::blend_test
