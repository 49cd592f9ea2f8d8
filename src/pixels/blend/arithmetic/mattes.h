#pragma once

// Premultiply(color, coverage) is what a colour looks like over the matte; Unpremultiply takes the
// matte out again, pinning where the colour is further from the matte than its coverage allows.

#include "pixels/blend/arithmetic/depths.h"

namespace gvf::blend {

template <class T>
struct BlackMatte : DepthOf<T> {
  using D = DepthOf<T>;

  static constexpr T Premultiply(T color, T coverage) { return D::Mul(color, coverage); }
  static constexpr T Unpremultiply(T color, T coverage) { return D::Quotient(color, coverage); }
};

template <class T>
struct WhiteMatte : DepthOf<T> {
  using D = DepthOf<T>;

  static constexpr T Premultiply(T color, T coverage) {
    return D::kFull - D::Mul(typename D::Wide{D::kFull} - color, coverage);
  }
  static constexpr T Unpremultiply(T color, T coverage) {
    return D::kFull - D::Quotient(D::kFull - color, coverage);
  }
};

template <class T>
struct GrayMatte : DepthOf<T> {
  using D = DepthOf<T>;

  static constexpr T Premultiply(T color, T coverage) { return D::Mix(D::kHalf, color, coverage); }
  static constexpr T Unpremultiply(T color, T coverage) {
    const T distance = D::Quotient(Distance(color, D::kHalf), coverage);
    return color < D::kHalf ? SubtractPinned<D>(D::kHalf, distance)
                            : AddPinned<D>(D::kHalf, distance);
  }
};

}  // namespace gvf::blend
