#pragma once

// The modes that need red, green and blue together. Hue, saturation, colour and luminosity give
// their result at full weight as Target(src, dst); the sponge modes have Apply(dst, weight).
//
// Steps that only some pixels need are written so that they leave the others as they are, in place
// of a branch that would keep the 8-bit loops from vectorising.

#include <algorithm>

#include "pixels/blend/arithmetic/depths.h"

namespace gvf::blend {

// A working colour. Its channels may lie outside the range of the depth.
template <class D>
struct RGB {
  using Wide = typename D::Wide;

  Wide red;
  Wide green;
  Wide blue;

  constexpr Wide Min() const { return std::min(red, std::min(green, blue)); }
  constexpr Wide Max() const { return std::max(red, std::max(green, blue)); }
  constexpr Wide Saturation() const { return Max() - Min(); }
  constexpr Wide Luminance() const { return GrayOfRGB(red, green, blue); }

  template <class Change>
  constexpr RGB Map(Change change) const {
    return {change(red), change(green), change(blue)};
  }

  // The colour with `moves` added and their gray taken off again, which keeps the luminance.
  constexpr RGB MovedBy(const RGB& moves) const {
    const Wide gray = moves.Luminance();
    return {red + moves.red - gray, green + moves.green - gray, blue + moves.blue - gray};
  }
};

// The loops over planes add half the divisor before they divide, also to a negative dividend. The
// loops over 4-byte pixels do not.
enum class Division { kBiased, kTruncated };

template <class D, Division kDivision>
struct RGBSteps : D {
  using Color = RGB<D>;
  using Wide = typename D::Wide;

  static constexpr Wide Rescale(Wide value, Wide numerator, Wide denominator) {
    const Wide bias = kDivision == Division::kBiased ? denominator >> 1 : 0;
    return D::Divide(value * numerator + bias, denominator);
  }

  // The colour's hue with its smallest channel at 0 and its largest at `saturation`. A gray becomes
  // black.
  static constexpr Color SetSaturation(const Color& color, Wide saturation) {
    const Wide least = color.Min();
    const Wide range = color.Saturation() + (color.Saturation() == 0);
    return color.Map([=](Wide value) { return Rescale(value - least, saturation, range); });
  }

  // If `reach` is more than `room`, scales the channels' distances from `luminance` by their ratio.
  static constexpr Color Contract(const Color& color, Wide luminance, Wide room, Wide reach) {
    const Wide fits = reach <= room;
    const Wide numerator = room * (1 - fits) + fits;
    const Wide denominator = reach * (1 - fits) + fits;
    return color.Map(
        [=](Wide value) { return luminance + Rescale(value - luminance, numerator, denominator); });
  }

  // Brings the colour into range by giving up saturation, not luminance.
  static constexpr Color ClipColor(const Color& color, Wide luminance) {
    const Color raised = Contract(color, luminance, luminance, luminance - color.Min());
    return Contract(raised, luminance, D::kFull - luminance, raised.Max() - luminance);
  }

  static constexpr Color SetLuminance(const Color& color, Wide luminance) {
    const Wide shift = luminance - color.Luminance();
    return ClipColor(color.Map([=](Wide value) { return value + shift; }), luminance);
  }
};

template <class D, Division kDivision = Division::kBiased>
struct HueOp : RGBSteps<D, kDivision> {
  static constexpr RGB<D> Target(const RGB<D>& src, const RGB<D>& dst) {
    return HueOp::SetLuminance(HueOp::SetSaturation(src, dst.Saturation()), dst.Luminance());
  }
};

template <class D, Division kDivision = Division::kBiased>
struct SaturationOp : RGBSteps<D, kDivision> {
  static constexpr RGB<D> Target(const RGB<D>& src, const RGB<D>& dst) {
    return SaturationOp::SetLuminance(SaturationOp::SetSaturation(dst, src.Saturation()),
                                      dst.Luminance());
  }
};

template <class D, Division kDivision = Division::kBiased>
struct ColorOp : RGBSteps<D, kDivision> {
  static constexpr RGB<D> Target(const RGB<D>& src, const RGB<D>& dst) {
    return ColorOp::SetLuminance(src, dst.Luminance());
  }
};

template <class D, Division kDivision = Division::kBiased>
struct LuminosityOp : RGBSteps<D, kDivision> {
  static constexpr RGB<D> Target(const RGB<D>& src, const RGB<D>& dst) {
    return LuminosityOp::SetLuminance(dst, src.Luminance());
  }
};

// Each channel goes up to half way to the largest. The result cannot leave the range.
template <class D>
struct DesaturateOp : D {
  static constexpr RGB<D> Apply(const RGB<D>& dst, MaskOf<D> weight) {
    const auto most = dst.Max();
    return dst.MovedBy(dst.Map([=](auto value) { return D::Weigh(most - value, weight) >> 1; }));
  }
};

// Each channel gets up to twice as far from the smallest.
template <class D, Division kDivision = Division::kBiased>
struct SaturateOp : RGBSteps<D, kDivision> {
  static constexpr RGB<D> Apply(const RGB<D>& dst, MaskOf<D> weight) {
    const auto least = dst.Min();
    const RGB<D> moves = dst.Map([=](auto value) { return D::Weigh(value - least, weight); });
    return SaturateOp::ClipColor(dst.MovedBy(moves), dst.Luminance());
  }
};

}  // namespace gvf::blend
