#pragma once

// The argument lists of the direct loops in the blend table. `T` is the sample type: uint8_t
// (0..255), uint16_t (0..32768) or float (0..1).
//
// A plane is its first sample and a row step in bytes; planes of one colour share a step. Samples
// are adjacent unless there is a column step. A count below 1 does nothing. A loop may be given the
// same plane twice, but not planes that overlap in any other way.

#include <cstddef>
#include <cstdint>

namespace gvf {

// ---- One plane into another

template <class T>
using PlaneLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes);

template <class T>
using OpacityLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t opacity);

template <class T, class Mask = T>
using MaskedLoop = void (*)(const T* src, T* dst, const Mask* mask, int32_t rows, int32_t cols,
                            ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes);

template <class T>
using MaskedOpacityLoop = void (*)(const T* src, T* dst, const T* mask, int32_t rows, int32_t cols,
                                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                   ptrdiff_t maskRowBytes, uint8_t opacity);

// Bit planes under an 8-bit mask. The offsets count bits from the top bit of a row's first byte.
using MaskedBitLoop = void (*)(const uint8_t* src, uint8_t* dst, const uint8_t* mask, int32_t rows,
                               int32_t cols, int32_t srcBitOffset, int32_t dstBitOffset,
                               ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                               ptrdiff_t maskRowBytes);

// ---- One plane in place

template <class T>
using ScaleLoop = void (*)(T* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes, T factor);

template <class T>
using ColorLoop = void (*)(T color, T* dst, const T* mask, int32_t rows, int32_t cols,
                           ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes);

template <class T>
using ToneLoop = void (*)(T* dst, const T* mask, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                          ptrdiff_t maskRowBytes);

// Turns a mask into 0 and full scale. The pattern is tied to the image position `top`, `left`.
template <class T>
using DissolveLoop = void (*)(T* mask, int32_t top, int32_t left, int32_t rows, int32_t cols,
                              ptrdiff_t rowBytes);

// ---- The planes of a colour together

template <class T>
using RGBLoop = void (*)(const T* srcR, const T* srcG, const T* srcB, T* dstR, T* dstG, T* dstB,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

template <class T>
using RGBMaskedLoop = void (*)(const T* srcR, const T* srcG, const T* srcB, T* dstR, T* dstG,
                               T* dstB, const T* mask, int32_t rows, int32_t cols,
                               ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                               ptrdiff_t maskRowBytes);

template <class T>
using RGBColorLoop = void (*)(T red, T green, T blue, T* dstR, T* dstG, T* dstB, const T* mask,
                              int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                              ptrdiff_t maskRowBytes);

template <class T>
using RGBToneLoop = void (*)(T* red, T* green, T* blue, const T* mask, int32_t rows, int32_t cols,
                             ptrdiff_t planeRowBytes, ptrdiff_t maskRowBytes);

using FourColorLoop = void (*)(uint8_t color0, uint8_t color1, uint8_t color2, uint8_t color3,
                               uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                               const uint8_t* mask, int32_t rows, int32_t cols,
                               ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes);

template <class T>
using LabLoop = void (*)(const T* srcA, const T* srcB, T* dstA, T* dstB, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

template <class T>
using LabMaskedLoop = void (*)(const T* srcA, const T* srcB, T* dstA, T* dstB, const T* mask,
                               int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                               ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes);

template <class T>
using LabColorLoop = void (*)(T a, T b, T* dstA, T* dstB, const T* mask, int32_t rows, int32_t cols,
                              ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes);

template <class T>
using LabToneLoop = void (*)(T* a, T* b, const T* mask, int32_t rows, int32_t cols,
                             ptrdiff_t planeRowBytes, ptrdiff_t maskRowBytes);

// `matrix` is nine values in row order. The outputs may be the inputs.
using MatrixLoop = void (*)(const float* in0, const float* in1, const float* in2, float* out0,
                            float* out1, float* out2, int32_t rows, int32_t cols,
                            ptrdiff_t inRowBytes, ptrdiff_t outRowBytes, const float* matrix);

// ---- Coverage. These also turn `mask` into the weight with which the colour is then blended.

template <class T>
using CoverageLoop = void (*)(T* mask, T* coverage, int32_t rows, int32_t cols,
                              ptrdiff_t maskRowBytes, ptrdiff_t coverageRowBytes);

template <class T>
using MaskedCoverageLoop = void (*)(const T* src, T* dst, T* mask, int32_t rows, int32_t cols,
                                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                    ptrdiff_t maskRowBytes);

// `a` becomes the larger of the two planes, and each weight its plane's share of that. A flag is
// set, never cleared, when its plane is the smaller one anywhere.
template <class T>
using MergeTransparencyLoop = void (*)(T* a, const T* b, T* weightA, T* weightB, int32_t rows,
                                       int32_t cols, ptrdiff_t aRowBytes, ptrdiff_t bRowBytes,
                                       ptrdiff_t weightRowBytes, bool* flagA, bool* flagB);

// ---- Masks

template <class T>
using CombineLoop = void (*)(const T* a, const T* b, T* out, int32_t rows, int32_t cols,
                             ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t outRowBytes);

template <class T>
using MultiplyMasksLoop = void (*)(const T* a, const T* b, T* out, int32_t rows, int32_t cols,
                                   ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t outRowBytes,
                                   bool invertA, bool invertB, bool invertOut);

template <class T>
using FillWhereZeroLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols,
                                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, T value);

// The steps of each plane count its own samples, not bytes.
template <class T>
using StridedLoop = void (*)(const uint8_t* src, T* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowStep, ptrdiff_t dstRowStep, ptrdiff_t srcColStep,
                             ptrdiff_t dstColStep);

using InvertibleStridedLoop = void (*)(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                       ptrdiff_t srcColBytes, ptrdiff_t dstColBytes, bool invert);

// ---- Blending ranges. These scale the mask `dst` by a weight that depends on one channel, on the
// gray of three, or on that gray times a fourth. For 8-bit planes `range` is the weight of each of
// the 256 values. For 16-bit planes it is four 8-bit limits: the black pair, then the white pair.

template <class T, class Range>
using RangeLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes, const Range* range);

template <class T, class Range>
using GrayRangeLoop = void (*)(const T* p0, const T* p1, const T* p2, T* dst, int32_t rows,
                               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                               const Range* range);

template <class T, class Range>
using GrayKRangeLoop = void (*)(const T* p0, const T* p1, const T* p2, const T* k, T* dst,
                                int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                                ptrdiff_t dstRowBytes, const Range* range);

// The ranges of the underlying pixels act only as far as those are there. `coverage` and `k` may be
// null.

template <class T, class Range>
using RangeUnderLoop = void (*)(const T* src, T* dst, const T* coverage, int32_t rows, int32_t cols,
                                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                ptrdiff_t coverageRowBytes, const Range* range);

template <class T, class Range>
using GrayRangeUnderLoop = void (*)(const T* p0, const T* p1, const T* p2, T* dst,
                                    const T* coverage, int32_t rows, int32_t cols,
                                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                    ptrdiff_t coverageRowBytes, const Range* range);

template <class T, class Range>
using GrayKRangeUnderLoop = void (*)(const T* p0, const T* p1, const T* p2, const T* k, T* dst,
                                     const T* coverage, int32_t rows, int32_t cols,
                                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                     ptrdiff_t coverageRowBytes, const Range* range);

// ---- Mattes

template <class T>
using MatteLoop = void (*)(const T* color, T* out, const T* coverage, int32_t rows, int32_t cols,
                           ptrdiff_t colorRowBytes, ptrdiff_t outRowBytes,
                           ptrdiff_t coverageRowBytes);

// Pixels of four samples, the transparency first. It is left as full scale or 0: opaque or not.
template <class T>
using MattePixelsLoop = void (*)(T* pixels, int32_t count);

template <class T>
using MatteRowLoop = void (*)(T* pixels, const T* transparency, int32_t count);

// Does nothing unless a pixel has 1, 3 or 4 channels.
using MatteIntoRowLoop = void (*)(const uint8_t* src, uint8_t* dst, const uint8_t* transparency,
                                  int32_t channels, int32_t count);

// Scales samples 1 to 3 of four-sample pixels; 32768 is a factor of 1. The low half of `factors12`
// is for sample 1, the high half for sample 2.
using ScaleChannelsLoop = void (*)(uint16_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                                   uint32_t factors12, uint16_t factor3);

// ---- Calculations

// 0 below the level and full scale from it on, or the reverse.
template <class T>
using ThresholdLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols,
                               ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, T level, bool invert);

// The result is divided by `scale` thousandths, then offset and pinned. A scale of 0 does nothing.
template <class T>
using ScaledArithmeticLoop = void (*)(const T* src, T* dst, int32_t rows, int32_t cols,
                                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint16_t scale,
                                      int16_t offset);

// Fewer than 2 levels do nothing.
using PosterizeLoop = void (*)(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                               ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint16_t levels);

// What the blendAddSubtract loops compute. They do nothing without a record or with a scale of 0.
struct AddSubtractParams {
  static constexpr int32_t kSubtract = 2;

  int32_t scale = 1000;   // The divisor, in thousandths.
  int32_t offset = 0;     // In 8-bit levels.
  int32_t operation = 0;  // Anything but kSubtract adds.
};

// The record must outlive the loops that use it.
using AddSubtractSetter = void (*)(const AddSubtractParams* params);

using VersionQuery = int32_t (*)();

}  // namespace gvf
