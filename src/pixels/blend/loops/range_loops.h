#pragma once

// Blending ranges: loops that take from a mask where a channel or the gray lies outside a range.
// They are templates over the way in which a value finds its weight.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/loops/plane_walk.h"

namespace gvf::blend {

class CurveWeights : public Depth8 {
 public:
  using Range = uint8_t;

  explicit CurveWeights(const Range* curve) : curve_(curve) {}
  Sample operator()(Sample value) const { return curve_[value]; }

 private:
  const Range* curve_;
};

// The weight rises between the two black limits and falls between the two white ones. With the
// white limits below the black, the layer shows at both ends instead of between them.
class RangeWeights : public Depth16 {
 public:
  using Range = int16_t;

  explicit RangeWeights(const Range* limits)
      : riseStart_(Widen8To16Sample(std::min(limits[0], limits[1])) - 1),
        riseEnd_(Widen8To16Sample(std::max(limits[0], limits[1]))),
        fallStart_(Widen8To16Sample(std::min(limits[2], limits[3]))),
        fallEnd_(Widen8To16Sample(std::max(limits[2], limits[3])) + 1) {}

  Sample operator()(Sample value) const {
    const Sample rising = Ramp(value - riseStart_, riseEnd_ - riseStart_);
    const Sample falling = Ramp(fallEnd_ - value, fallEnd_ - fallStart_);
    const bool showsBetween = fallEnd_ - 1 > riseStart_;
    return showsBetween ? std::min(rising, falling) : std::max(rising, falling);
  }

 private:
  static Sample Ramp(int32_t position, int32_t length) {
    if (position <= 0) return 0;
    return position < length ? position * kFull / length : kFull;
  }

  // The weight is 0 at the start of the rise and the end of the fall, and full at the other two.
  int32_t riseStart_;
  int32_t riseEnd_;
  int32_t fallStart_;
  int32_t fallEnd_;
};

// The value that a range tests: a channel, the gray of three, or that gray times a fourth.
template <class T>
constexpr T RangeValue(T channel) {
  return channel;
}
template <class T>
constexpr T RangeValue(T p0, T p1, T p2) {
  return GrayOfRGB(p0, p1, p2);
}
template <class T>
constexpr T RangeValue(T p0, T p1, T p2, T k) {
  return SampleTraits<T>::Mul(RangeValue(p0, p1, p2), k);
}

// The planes that a range loop works on, beside those whose values it tests.
template <class Weights, class T = SampleOf<Weights>>
struct RangeJob {
  T* mask;
  const T* coverage;  // May be null.
  int32_t rows;
  int32_t cols;
  ptrdiff_t srcRowBytes;
  ptrdiff_t maskRowBytes;
  ptrdiff_t coverageRowBytes;
  const typename Weights::Range* range;

  template <class... Sources>
  void Run(const Sources*... sources) const {
    const Weights weightOf(range);
    const auto reduce = [weightOf](T& weight, Sources... values) {
      weight = Weights::Mul(weightOf(RangeValue(values...)), weight);
    };
    const auto reduceWhereCovered = [weightOf](T& weight, T cover, Sources... values) {
      const T loss = Weights::Mul(Weights::kFull - weightOf(RangeValue(values...)), weight);
      weight -= Weights::Mul(loss, cover);
    };
    if (coverage == nullptr) {
      ForEachPixel(rows, cols, reduce, Plane(mask, maskRowBytes), Plane(sources, srcRowBytes)...);
    } else {
      ForEachPixel(rows, cols, reduceWhereCovered, Plane(mask, maskRowBytes),
                   Plane(coverage, coverageRowBytes), Plane(sources, srcRowBytes)...);
    }
  }
};

template <class Weights, class T = SampleOf<Weights>>
void BlendIfUnder(const T* src, T* dst, const T* coverage, int32_t rows, int32_t cols,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t coverageRowBytes,
                  const typename Weights::Range* range) {
  RangeJob<Weights>{dst, coverage, rows, cols, srcRowBytes, dstRowBytes, coverageRowBytes, range}
      .Run(src);
}

template <class Weights, class T = SampleOf<Weights>>
void BlendIfGrayKUnder(const T* p0, const T* p1, const T* p2, const T* k, T* dst, const T* coverage,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                       ptrdiff_t coverageRowBytes, const typename Weights::Range* range) {
  const RangeJob<Weights> job{dst,         coverage,         rows, cols, srcRowBytes,
                              dstRowBytes, coverageRowBytes, range};
  if (k == nullptr) {
    job.Run(p0, p1, p2);
  } else {
    job.Run(p0, p1, p2, k);
  }
}

template <class Weights, class T = SampleOf<Weights>>
void BlendIfGrayUnder(const T* p0, const T* p1, const T* p2, T* dst, const T* coverage,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      ptrdiff_t coverageRowBytes, const typename Weights::Range* range) {
  BlendIfGrayKUnder<Weights, T>(p0, p1, p2, nullptr, dst, coverage, rows, cols, srcRowBytes,
                                dstRowBytes, coverageRowBytes, range);
}

template <class Weights, class T = SampleOf<Weights>>
void BlendIf(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
             ptrdiff_t dstRowBytes, const typename Weights::Range* range) {
  BlendIfUnder<Weights, T>(src, dst, nullptr, rows, cols, srcRowBytes, dstRowBytes, 0, range);
}

template <class Weights, class T = SampleOf<Weights>>
void BlendIfGray(const T* p0, const T* p1, const T* p2, T* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                 const typename Weights::Range* range) {
  BlendIfGrayUnder<Weights, T>(p0, p1, p2, dst, nullptr, rows, cols, srcRowBytes, dstRowBytes, 0,
                               range);
}

template <class Weights, class T = SampleOf<Weights>>
void BlendIfGrayK(const T* p0, const T* p1, const T* p2, const T* k, T* dst, int32_t rows,
                  int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                  const typename Weights::Range* range) {
  BlendIfGrayKUnder<Weights, T>(p0, p1, p2, k, dst, nullptr, rows, cols, srcRowBytes, dstRowBytes,
                                0, range);
}

}  // namespace gvf::blend
