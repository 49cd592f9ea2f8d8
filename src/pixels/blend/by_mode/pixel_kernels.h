#pragma once

// The blend modes on 4-byte pixels, whose colour is not premultiplied. A kernel takes the source
// pixel, whose alpha is the weight, and the destination pixel, and returns the new destination.

#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/arithmetic/mattes.h"
#include "pixels/blend/arithmetic/rgb_modes.h"
#include "pixels/routines/native_quad.h"

namespace gvf::blend {

using PixelKernel = NativeQuad (*)(NativeQuad src, NativeQuad dst);

constexpr NativeQuad WithAlpha(NativeQuad pixel, uint8_t alpha) {
  pixel.alpha = alpha;
  return pixel;
}

constexpr RGB<Depth8> ColorOf(NativeQuad pixel) { return {pixel.red, pixel.green, pixel.blue}; }

constexpr NativeQuad PixelOf(const RGB<Depth8>& color, uint8_t alpha) {
  return NativeQuad::FromRGB(color.red, color.green, color.blue, alpha);
}

// The colour of `from` moved toward that of `to`; the alpha stays.
constexpr NativeQuad MixColorBytes(NativeQuad from, NativeQuad to, uint8_t weight) {
  return NativeQuad::FromRGB(Lerp255(from.red, to.red, weight),
                             Lerp255(from.green, to.green, weight),
                             Lerp255(from.blue, to.blue, weight), from.alpha);
}

// Adds the source's coverage to a blended pixel. The part that only the source covers had nothing
// to blend with, and takes the source's own colour.
constexpr NativeQuad UniteAlpha8(NativeQuad src, NativeQuad blended) {
  if (blended.alpha == kFull8) return blended;
  const uint8_t united = Union<Depth8>(src.alpha, blended.alpha);
  return WithAlpha(MixColorBytes(blended, src, Depth8::Quotient(united - blended.alpha, united)),
                   united);
}

constexpr NativeQuad BlendPixelNormal(NativeQuad src, NativeQuad dst) {
  if (dst.alpha == kFull8) return MixColorBytes(dst, src, src.alpha);
  const uint8_t united = Union<Depth8>(src.alpha, dst.alpha);
  return WithAlpha(MixColorBytes(dst, src, Depth8::Quotient(src.alpha, united)), united);
}

constexpr NativeQuad BlendPixelBehind(NativeQuad src, NativeQuad dst) {
  return dst.alpha == 0 ? src : UniteAlpha8(src, dst);
}

constexpr NativeQuad BlendPixelClear(NativeQuad src, NativeQuad dst) {
  return WithAlpha(dst, Mul255(kFull8 - src.alpha, dst.alpha));
}

// One layer over another, in a separable mode or in one that needs the whole colour.
template <class Mode>
constexpr NativeQuad BlendPixel(NativeQuad src, NativeQuad dst) {
  if (src.alpha == 0) return dst;
  if (dst.alpha == 0) return src;
  if constexpr (requires { typename Mode::Color; }) {
    const NativeQuad target = PixelOf(Mode::Target(ColorOf(src), ColorOf(dst)), dst.alpha);
    dst = MixColorBytes(dst, target, src.alpha);
  } else {
    dst.red = Mode::Apply(src.red, dst.red, src.alpha);
    dst.green = Mode::Apply(src.green, dst.green, src.alpha);
    dst.blue = Mode::Apply(src.blue, dst.blue, src.alpha);
  }
  return UniteAlpha8(src, dst);
}

// A toning tool works on the destination as it looks over the matte, and adds its own coverage. A
// wholly transparent destination is taken at its colour.
template <class Mode, class Matte>
constexpr NativeQuad TonePixel(NativeQuad src, NativeQuad dst) {
  if (src.alpha == 0) return dst;
  const uint8_t coverage = dst.alpha == 0 ? kFull8 : dst.alpha;
  RGB<Depth8> color =
      ColorOf(dst).Map([=](uint8_t value) { return Matte::Premultiply(value, coverage); });
  if constexpr (requires { Mode::Apply(color, src.alpha); }) {
    color = Mode::Apply(color, src.alpha);
  } else {
    color = color.Map([=](uint8_t value) { return Mode::Apply(value, src.alpha); });
  }
  const uint8_t united = Union<Depth8>(src.alpha, dst.alpha);
  return PixelOf(color.Map([=](uint8_t value) { return Matte::Unpremultiply(value, united); }),
                 united);
}

template <class Mode>
constexpr NativeQuad DodgePixel(NativeQuad src, NativeQuad dst) {
  if (src.alpha != 0 && dst.alpha == 0) return src;
  return TonePixel<Mode, BlackMatte<uint8_t>>(src, dst);
}

}  // namespace gvf::blend
