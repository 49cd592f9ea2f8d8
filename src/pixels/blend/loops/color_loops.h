/*
 * Runs a mode that needs several channels at once over separate planes. For a blend, RGBPixelBlend
 * or LabPixelBlend asks the mode for a target colour and mixes each channel toward it by the
 * weight; the loop functions around them differ in whether source and weight come from a plane or
 * from a Uniform value. The tone loops have no source: the mode's Apply returns the finished
 * colour, which replaces the old one in place. The mask sample itself is the weight, so an opacity
 * has to be worked into the mask beforehand.
 */
#pragma once

// The shapes in which a mode runs over the three planes of RGB or the a and b planes of Lab.

#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/lab_modes.h"
#include "pixels/blend/arithmetic/rgb_modes.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

// Blends one pixel: the source's channels, the destination's channels, the weight.
template <class Mode, class T = SampleOf<Mode>>
struct RGBPixelBlend {
  // The target is computed from all three old channels before any is stored. Working it out again
  // after red had changed would give green and blue another target.
  constexpr void operator()(T srcR, T srcG, T srcB, T& red, T& green, T& blue, T weight) const {
    const auto target = Mode::Target({srcR, srcG, srcB}, {red, green, blue});
    red = Mode::Mix(red, target.red, weight);
    green = Mode::Mix(green, target.green, weight);
    blue = Mode::Mix(blue, target.blue, weight);
  }
};

// Apply takes the weight itself and returns the result, not a target, so there is no Mix step
// here.
template <class Mode, class T = SampleOf<Mode>>
struct RGBPixelTone {
  constexpr void operator()(T& red, T& green, T& blue, T weight) const {
    const auto toned = Mode::Apply({red, green, blue}, weight);
    red = toned.red;
    green = toned.green;
    blue = toned.blue;
  }
};

// The mode works on the pair as a Chroma, but mixing is done on samples, so the target is
// converted back first. Both targets exist before `a` is overwritten.
template <class Mode, class T = SampleOf<Mode>>
struct LabPixelBlend {
  void operator()(T srcA, T srcB, T& a, T& b, T weight) const {
    using Color = Chroma<DepthOf<T>>;
    const Color target = Mode::Target(Color::Of(srcA, srcB), Color::Of(a, b));
    a = Mode::Mix(a, Color::ToSample(target.a), weight);
    b = Mode::Mix(b, Color::ToSample(target.b), weight);
  }
};

// The three source planes share one row step and the three destination planes another. The mask
// has the sample type of the planes, so a 16-bit mode needs a 16-bit mask.
template <class Mode, class T = SampleOf<Mode>>
void BlendRGBMasked(const T* srcR, const T* srcG, const T* srcB, T* dstR, T* dstG, T* dstB,
                    const T* mask, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  ForEachPixel(rows, cols, RGBPixelBlend<Mode>(), Plane(srcR, srcRowBytes),
               Plane(srcG, srcRowBytes), Plane(srcB, srcRowBytes), Plane(dstR, dstRowBytes),
               Plane(dstG, dstRowBytes), Plane(dstB, dstRowBytes), Plane(mask, maskRowBytes));
}

// Gives what a source filled with this colour would give. The target still has to be found for
// each pixel, because it depends on the destination as well.
template <class Mode, class T = SampleOf<Mode>>
void BlendRGBColorMasked(T red, T green, T blue, T* dstR, T* dstG, T* dstB, const T* mask,
                         int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                         ptrdiff_t maskRowBytes) {
  ForEachPixel(rows, cols, RGBPixelBlend<Mode>(), Uniform(red), Uniform(green), Uniform(blue),
               Plane(dstR, dstRowBytes), Plane(dstG, dstRowBytes), Plane(dstB, dstRowBytes),
               Plane(mask, maskRowBytes));
}

// Without a mask the pixels still pass through Mix, at the mode's full weight, so this agrees with
// BlendRGBMasked under a full mask.
template <class Mode, class T = SampleOf<Mode>>
void BlendRGB(const T* srcR, const T* srcG, const T* srcB, T* dstR, T* dstG, T* dstB, int32_t rows,
              int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachPixel(rows, cols, RGBPixelBlend<Mode>(), Plane(srcR, srcRowBytes),
               Plane(srcG, srcRowBytes), Plane(srcB, srcRowBytes), Plane(dstR, dstRowBytes),
               Plane(dstG, dstRowBytes), Plane(dstB, dstRowBytes), Uniform(Mode::kFullMask));
}

// Changes the planes in place under the mask. The idle relay is called once, before the pixels, so
// a call on a large area is not interrupted by it midway.
template <class Mode, class T = SampleOf<Mode>>
void ToneRGB(T* red, T* green, T* blue, const T* mask, int32_t rows, int32_t cols,
             ptrdiff_t planeRowBytes, ptrdiff_t maskRowBytes) {
  kCoreSuite.idleRelay();
  ForEachPixel(rows, cols, RGBPixelTone<Mode>(), Plane(red, planeRowBytes),
               Plane(green, planeRowBytes), Plane(blue, planeRowBytes), Plane(mask, maskRowBytes));
}

// Lightness is not among the planes, so a Lab mode run this way leaves it as it is.
template <class Mode, class T = SampleOf<Mode>>
void BlendLabMasked(const T* srcA, const T* srcB, T* dstA, T* dstB, const T* mask, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                    ptrdiff_t maskRowBytes) {
  ForEachPixel(rows, cols, LabPixelBlend<Mode>(), Plane(srcA, srcRowBytes),
               Plane(srcB, srcRowBytes), Plane(dstA, dstRowBytes), Plane(dstB, dstRowBytes),
               Plane(mask, maskRowBytes));
}

// The colour comes as ordinary samples, with neutral in the middle of the range: 128 and 128 in 8
// bits, not 0 and 0.
template <class Mode, class T = SampleOf<Mode>>
void BlendLabColorMasked(T a, T b, T* dstA, T* dstB, const T* mask, int32_t rows, int32_t cols,
                         ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  ForEachPixel(rows, cols, LabPixelBlend<Mode>(), Uniform(a), Uniform(b), Plane(dstA, dstRowBytes),
               Plane(dstB, dstRowBytes), Plane(mask, maskRowBytes));
}

// The counterpart of BlendRGB for the two chroma planes, with the full weight as a constant.
template <class Mode, class T = SampleOf<Mode>>
void BlendLab(const T* srcA, const T* srcB, T* dstA, T* dstB, int32_t rows, int32_t cols,
              ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachPixel(rows, cols, LabPixelBlend<Mode>(), Plane(srcA, srcRowBytes),
               Plane(srcB, srcRowBytes), Plane(dstA, dstRowBytes), Plane(dstB, dstRowBytes),
               Uniform(Mode::kFullMask));
}

// Like ToneRGB, calls the idle relay once and then works in place.
template <class Mode, class T = SampleOf<Mode>>
void ToneLab(T* planeA, T* planeB, const T* mask, int32_t rows, int32_t cols,
             ptrdiff_t planeRowBytes, ptrdiff_t maskRowBytes) {
  kCoreSuite.idleRelay();
  // Both channels go into one Chroma because a tone can depend on the pair: pulling an overlarge
  // `a` back into range has to shrink `b` with it, or the hue would shift.
  const auto tone = [](T& a, T& b, T weight) {
    using Color = Chroma<DepthOf<T>>;
    const Color toned = Mode::Apply(Color::Of(a, b), weight);
    a = Color::ToSample(toned.a);
    b = Color::ToSample(toned.b);
  };
  ForEachPixel(rows, cols, tone, Plane(planeA, planeRowBytes), Plane(planeB, planeRowBytes),
               Plane(mask, maskRowBytes));
}

}  // namespace gvf::blend
