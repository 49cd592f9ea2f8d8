#pragma once

// Hue, saturation and the sponge on the a and b channels of Lab.

#include <algorithm>
#include <cstdlib>

#include "pixels/blend/arithmetic/depths.h"

namespace gvf::blend {

// The signed distances of a and b from neutral.
template <class D>
struct Chroma {
  using Wide = typename D::Wide;

  Wide a;
  Wide b;

  static constexpr Chroma Of(SampleOf<D> a, SampleOf<D> b) { return {a - D::kHalf, b - D::kHalf}; }

  static constexpr SampleOf<D> ToSample(Wide distance) {
    return std::clamp<Wide>(distance + D::kHalf, 0, D::kFull);
  }

  // The larger distance, not the Euclidean one.
  Wide Strength() const { return std::max(std::abs(a), std::abs(b)); }

  // The same hue at another strength; neutral stays neutral. `bias` is added before the division.
  Chroma WithStrength(Wide strength, Wide bias) const {
    const Wide divisor = Strength() + (Strength() == 0);
    return {D::Divide(strength * a + bias, divisor), D::Divide(strength * b + bias, divisor)};
  }
};

template <class D>
struct LabHueOp : D {
  static Chroma<D> Target(const Chroma<D>& src, const Chroma<D>& dst) {
    return src.WithStrength(dst.Strength(), 0);
  }
};

template <class D>
struct LabSaturationOp : D {
  static Chroma<D> Target(const Chroma<D>& src, const Chroma<D>& dst) {
    return dst.WithStrength(src.Strength(), dst.Strength() >> 1);
  }
};

// Up to twice as far from neutral, then back into range along the same hue.
template <class D>
struct LabSaturateOp : D {
  using Wide = typename D::Wide;

  static Chroma<D> Apply(const Chroma<D>& dst, MaskOf<D> weight) {
    const Wide a = Spread(dst.a, weight);
    const Wide b = Spread(dst.b, weight);
    const Overshoot ofA = OvershootOf(a);
    const Overshoot ofB = OvershootOf(b);
    const Overshoot worst = ofA.reach * ofB.limit > ofB.reach * ofA.limit ? ofA : ofB;
    return {worst.Undo(a), worst.Undo(b)};
  }

 private:
  // The factor reach / limit by which a channel is out of range; 1 if it is not.
  struct Overshoot {
    Wide reach = 1;
    Wide limit = 1;

    Wide Undo(Wide distance) const {
      const Wide size = (std::abs(distance) * limit + reach / 2) / reach;
      return distance < 0 ? -size : size;
    }
  };

  static Wide Spread(Wide distance, MaskOf<D> weight) {
    const Wide step = D::Weigh(std::abs(distance), weight);
    return distance < 0 ? distance - step : distance + step;
  }

  // A 16-bit channel that overshoots upward ends on 32767, not on full scale.
  static Overshoot OvershootOf(Wide distance) {
    if (distance > D::kFull - D::kHalf) return {distance, D::kHalf - 1};
    if (distance < -D::kHalf) return {-distance, D::kHalf};
    return {};
  }
};

}  // namespace gvf::blend
