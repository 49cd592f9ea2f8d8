/*
 * Moves colour between its plain form and its mix with a matte, one sample at a time. The Matte
 * class supplies the arithmetic and ForEachPixel the walk, over separate planes or over
 * interleaved pixels seen as a plane with one row per pixel and one column per channel. The
 * functions for transparency use it as a coverage: full keeps the colour, 0 leaves the bare matte.
 */
#pragma once

// Loops that put colour onto a matte or take it off again, on planes and on interleaved pixels.

#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/mattes.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

template <class Matte, class T = SampleOf<Matte>>
void Premultiply(const T* color, T* out, const T* coverage, int32_t rows, int32_t cols,
                 ptrdiff_t colorRowBytes, ptrdiff_t outRowBytes, ptrdiff_t coverageRowBytes) {
  kCoreSuite.idleRelay();
  const auto apply = [](T value, T& result, T cover) { result = Matte::Premultiply(value, cover); };
  ForEachPixel(rows, cols, apply, Plane(color, colorRowBytes), Plane(out, outRowBytes),
               Plane(coverage, coverageRowBytes));
}

template <class Matte, class T = SampleOf<Matte>>
void Unpremultiply(const T* color, T* out, const T* coverage, int32_t rows, int32_t cols,
                   ptrdiff_t colorRowBytes, ptrdiff_t outRowBytes, ptrdiff_t coverageRowBytes) {
  kCoreSuite.idleRelay();
  // Value and cover arrive as copies before the result is written, so color and out may be the
  // same plane, as DividePlanes8 has them.
  const auto remove = [](T value, T& result, T cover) {
    result = Matte::Unpremultiply(value, cover);
  };
  ForEachPixel(rows, cols, remove, Plane(color, colorRowBytes), Plane(out, outRowBytes),
               Plane(coverage, coverageRowBytes));
}

// The source is the divisor here: dst is both input and output, and src takes the place of the
// coverage, which is why its row bytes go last.
inline void DividePlanes8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Unpremultiply<BlackMatte<uint8_t>>(dst, dst, src, rows, cols, dstRowBytes, dstRowBytes,
                                     srcRowBytes);
}

template <class Matte>
void DivideByMask(const uint8_t* mask, uint8_t* dst, int32_t rows, int32_t cols,
                  ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskColBytes,
                  ptrdiff_t dstColBytes) {
  kCoreSuite.idleRelay();
  const auto remove = [](uint8_t cover, uint8_t& value) {
    value = Matte::Unpremultiply(value, cover);
  };
  ForEachPixel(rows, cols, remove, StridedPlane(mask, maskRowBytes, maskColBytes),
               StridedPlane(dst, dstRowBytes, dstColBytes));
}

// Floats need the two ends apart: the formula would round an opaque one, and keep a NaN under 0.
template <class T>
constexpr T OverWhite(T color, T transparency) {
  if (transparency == SampleTraits<T>::kFull) return color;
  if (transparency == 0) return SampleTraits<T>::kFull;
  // At 8 bits, black with transparency 128 becomes 255 - 128 = 127.
  return WhiteMatte<T>::Premultiply(color, transparency);
}

// For Lab a and b. The distance from neutral rounds alike on both sides.
template <class T, class D = DepthOf<T>>
constexpr T OverNeutral(T color, T transparency) {
  // The distance is rounded before its side is chosen. At 8 bits with transparency 51, a fifth, 28
  // and 228 both lie 100 from neutral, keep 20 of it and become 108 and 148.
  const T distance = D::Mul(Distance(color, D::kHalf), transparency);
  return color < D::kHalf ? D::kHalf - distance : D::kHalf + distance;
}

// Handles pixels of four samples with the transparency first. It must run only once on a row: a
// matted pixel is left with transparency 0, which a second pass would turn into the bare matte.
template <class T, class OverMatte>
void MatteLeadingTransparency(T* pixels, int32_t count, OverMatte matteOfLastTwo) {
  for (ptrdiff_t x = 0; x < count; ++x) {
    T* pixel = pixels + 4 * x;
    // Taken before the sample is cleared, since the three colours still need it.
    const T transparency = pixel[0];
    if (transparency == SampleTraits<T>::kFull) continue;
    pixel[0] = 0;
    pixel[1] = OverWhite(pixel[1], transparency);
    pixel[2] = matteOfLastTwo(pixel[2], transparency);
    pixel[3] = matteOfLastTwo(pixel[3], transparency);
  }
}

template <class T>
void MatteWhiteXRGB(T* pixels, int32_t count) {
  MatteLeadingTransparency(pixels, count, OverWhite<T>);
}

template <class T>
void MatteWhiteXLab(T* pixels, int32_t count) {
  // Only the first colour sample goes to white; a fully see-through 8-bit pixel becomes 255, 128,
  // 128.
  MatteLeadingTransparency(pixels, count, OverNeutral<T>);
}

template <int kChannels, class T>
void MatteWhiteRow(T* pixels, const T* transparency, int32_t count) {
  const auto apply = [](T& value, T cover) { value = OverWhite(value, cover); };
  // A column step of 0 repeats one transparency sample across all channels of its pixel.
  ForEachPixel(count, kChannels, apply, StridedPlane(pixels, kChannels, 1),
               StridedPlane(transparency, 1, 0));
}

template <class Matte>
void MatteInterleaved(const uint8_t* src, uint8_t* dst, const uint8_t* transparency,
                      int32_t channels, int32_t count) {
  // With any other channel count the call returns without touching dst.
  if (channels != 1 && channels != 3 && channels != 4) return;
  const auto apply = [](uint8_t value, uint8_t& result, uint8_t cover) {
    result = Matte::Premultiply(value, cover);
  };
  ForEachPixel(count, channels, apply, StridedPlane(src, channels, 1),
               StridedPlane(dst, channels, 1), StridedPlane(transparency, 1, 0));
}

}  // namespace gvf::blend
