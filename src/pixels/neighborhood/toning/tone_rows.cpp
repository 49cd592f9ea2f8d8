/*
 * Applies tone curves to rows of float samples, either to each sample alone or to the luminance of
 * three channels. The sample curves are lambdas handed to one shared loop. The luminance curves
 * are gain objects: a pixel's weighted sum is taken first, the gain turns it into a factor, and
 * the three channels are multiplied by it. Interleaved and planar layouts differ only in the loop
 * around that pixel step. Nothing is kept between calls; only the logarithm also reports a running
 * range through its references.
 */
#include "pixels/neighborhood/toning/tone_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"

// Every test of a sign below is written so that a NaN takes the branch that passes it on.

namespace gvf::neighborhood {
namespace {

// The curve takes and computes in double, and its result is rounded to float on storing. Each
// sample is read before its own place is written, which lets source and destination coincide when
// their steps are equal.
template <class Curve>
void MapSamples(const float* src, float* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes, Curve curve) {
  for (int32_t y = 0; y < rows; ++y) {
    const float* in = RowAt(src, y, srcRowBytes);
    float* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) out[x] = curve(in[x]);
  }
}

struct Weights {
  double first;
  double second;
  double third;

  double LuminanceOf(float a, float b, float c) const { return first * a + second * b + third * c; }
};

// The two curves, as the factor by which they scale a positive luminance.
struct CompressionGain {
  using Luminance = double;

  // Needs a positive luminance, since it divides by it. The factor is rounded to float on return:
  // luminance 3 gives 0.75 / 3 = 0.25.
  float operator()(double luminance) const { return luminance / (1 + luminance) / luminance; }
};

// The luminance is narrowed to float before it is tested and raised, so a positive sum too small
// for a float counts as 0 and gives black. With exposure 2 and gamma 2, luminance 3 gives 36 / 3 =
// 12.
struct PowerGain {
  using Luminance = float;

  double exposure;
  double gamma;

  double operator()(double luminance) const {
    return std::pow(luminance * exposure, gamma) / luminance;
  }
};

template <class Gain>
void TonePixel(float& a, float& b, float& c, const Weights& weights, const Gain& gain) {
  const typename Gain::Luminance luminance = weights.LuminanceOf(a, b, c);
  // Must run before the gain, which divides by the luminance. Rewriting it as !(luminance > 0)
  // would turn NaN pixels black; as it stands they go on and all three channels become NaN.
  if (luminance <= 0) {
    a = b = c = 0;
    return;
  }
  const double factor = gain(luminance);
  // One factor for all three keeps their ratios, and so the hue, unchanged.
  a *= factor;
  b *= factor;
  c *= factor;
}

template <class Gain>
void ToneInterleaved(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const Weights& weights,
                     const Gain& gain) {
  for (int32_t y = 0; y < rows; ++y) {
    const float* in = RowAt(src, y, srcRowBytes);
    float* out = RowAt(dst, y, dstRowBytes);
    // Here `cols` counts pixels of four floats, whereas in MapSamples it counts floats.
    for (int32_t x = 0; x < cols; ++x, in += kFloatsPerPixel, out += kFloatsPerPixel) {
      // The pixel is worked on in a local copy, which carries element 0 through to the output
      // unchanged.
      std::array<float, kFloatsPerPixel> pixel = {in[0], in[1], in[2], in[3]};
      TonePixel(pixel[1], pixel[2], pixel[3], weights, gain);
      std::ranges::copy(pixel, out);
    }
  }
}

template <class Gain>
void TonePlanes(float* plane1, float* plane2, float* plane3, int32_t rows, int32_t cols,
                ptrdiff_t rowBytes, const Weights& weights, const Gain& gain) {
  for (int32_t y = 0; y < rows; ++y) {
    float* a = RowAt(plane1, y, rowBytes);
    float* b = RowAt(plane2, y, rowBytes);
    float* c = RowAt(plane3, y, rowBytes);
    for (int32_t x = 0; x < cols; ++x) TonePixel(a[x], b[x], c[x], weights, gain);
  }
}

}  // namespace

void ToneCompressRow(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  MapSamples(src, dst, rows, cols, srcRowBytes, dstRowBytes,
             [](double x) { return x < 0 ? 0 : x / (1 + x); });
}

void TonePowerRow(const float* src, float* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes, float exposure, float gamma) {
  // Zero has to be caught along with the negatives: pow(0, 0) is 1, and a negative gamma would
  // give infinity.
  MapSamples(src, dst, rows, cols, srcRowBytes, dstRowBytes,
             [=](double x) { return x <= 0 ? 0 : std::pow(x * exposure, double{gamma}); });
}

void ToneCompressLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                              ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float weight1,
                              float weight2, float weight3) {
  ToneInterleaved(src, dst, rows, cols, srcRowBytes, dstRowBytes, {weight1, weight2, weight3},
                  CompressionGain());
}

void TonePowerLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float weight1,
                           float weight2, float weight3, float exposure, float gamma) {
  ToneInterleaved(src, dst, rows, cols, srcRowBytes, dstRowBytes, {weight1, weight2, weight3},
                  PowerGain{exposure, gamma});
}

void CompressLuminancePlanar(float* plane1, float* plane2, float* plane3, int32_t rows,
                             int32_t cols, ptrdiff_t rowBytes, float weight1, float weight2,
                             float weight3) {
  TonePlanes(plane1, plane2, plane3, rows, cols, rowBytes, {weight1, weight2, weight3},
             CompressionGain());
}

void PowerLuminancePlanar(float* plane1, float* plane2, float* plane3, int32_t rows, int32_t cols,
                          ptrdiff_t rowBytes, float weight1, float weight2, float weight3,
                          float exposure, float gamma) {
  TonePlanes(plane1, plane2, plane3, rows, cols, rowBytes, {weight1, weight2, weight3},
             PowerGain{exposure, gamma});
}

void LevelsGammaRow(const float* src, float* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, float scale, float offset, float gamma) {
  // These settings change no sample, so the rows are copied as they are. The copy takes its width
  // in bytes.
  if (gamma == 1 && scale == 1 && offset == 0) {
    return kPixelRoutines.copyPlane(src, dst, rows, cols * sizeof(float), srcRowBytes, dstRowBytes);
  }
  MapSamples(src, dst, rows, cols, srcRowBytes, dstRowBytes, [=](double x) {
    const double level = scale * x + offset;
    if (gamma == 1) return level;
    // pow of a negative base with a fractional exponent is NaN, so the magnitude is raised and the
    // sign put back: a level of -3 with gamma 2 gives -9.
    return level < 0 ? -std::pow(-level, double{gamma}) : std::pow(level, double{gamma});
  });
}

void LuminancePlaneRow(const float* src1, const float* src2, const float* src3, float* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                       float weight1, float weight2, float weight3) {
  const Weights weights{weight1, weight2, weight3};
  for (int32_t y = 0; y < rows; ++y) {
    const float* a = RowAt(src1, y, srcRowBytes);
    const float* b = RowAt(src2, y, srcRowBytes);
    const float* c = RowAt(src3, y, srcRowBytes);
    float* out = RowAt(dst, y, dstRowBytes);
    // The order of the arguments matters: std::max returns its first one when the comparison is
    // false, so a NaN sum stays NaN. Swapped, it would become 0.
    for (int32_t x = 0; x < cols; ++x)
      out[x] = std::max(weights.LuminanceOf(a[x], b[x], c[x]), 0.0);
  }
}

void LogLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float& minimum, float& maximum,
                     float epsilon) {
  MapSamples(src, dst, rows, cols, srcRowBytes, dstRowBytes, [&](double x) {
    // Rounded to float before the comparisons, so the reported extremes equal stored samples
    // exactly. A positive epsilon keeps the logarithm of 0 finite.
    const float logarithm = std::log(std::max(x, 0.0) + epsilon);
    // The running value comes first, so a NaN logarithm leaves both extremes as they were.
    minimum = std::min(minimum, logarithm);
    maximum = std::max(maximum, logarithm);
    return logarithm;
  });
}

}  // namespace gvf::neighborhood
