#pragma once

// The kernels of the diffusion engine, which smooths a difference inside a mask over a pyramid of
// resolutions. Accumulators are signed 32-bit samples: 8-bit values are held as v * 65536, 16-bit
// ones as v * 256. Strides of accumulator, float and tensor planes are in samples; masks are
// bytes, non-zero inside. The engine keeps two samples of margin around every relaxed sample (four
// for the sixth order, five for the adaptive relaxation).

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf {

// `count` samples of a plane `width` wide without gaps. Smoothing gives every sample off the
// plane's edges the 1 2 1 / 2 4 2 / 1 2 1 average.
template <class Sample>
void LoadAccumulatorRow(const Sample* src, int32_t* acc, int32_t count, int32_t width, bool smooth);
// acc = (b - a) in the accumulator's scale, or -a when b is zero. b shares the accumulator's
// stride.
template <class Sample>
void DifferenceToAccumulator(const Sample* a, const Sample* b, int32_t* acc, int32_t rows,
                             int32_t cols, ptrdiff_t aStride, ptrdiff_t bAccStride, bool bIsZero);
// Rounded and clamped; with a mask only where it is set. The destination shares the accumulator's
// stride.
template <class Sample>
void StoreAccumulator(const int32_t* acc, Sample* dst, const uint8_t* mask, int32_t rows,
                      int32_t cols, ptrdiff_t stride, ptrdiff_t maskStride);

// The relaxations work in place, each update seeing those before it in the sweep, and call
// TestAbort every eighth iteration. They return true when the change vanished or the iterations ran
// out, and false when the mask held nothing to relax.

// Returns the number of sweeps run.
int32_t RelaxBiharmonic(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride, int32_t sweeps);
// With a neighbour mask, only samples set in it move, and neighbours outside it count as the
// sample.
bool RelaxHarmonicMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                         const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                         ptrdiff_t neighbourStride, int32_t iterations);
// With a neighbour mask, a sample moves only when its whole stencil lies inside it.
bool RelaxBiharmonicMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                           const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                           ptrdiff_t neighbourStride, int32_t iterations);
// Refuses a neighbour mask.
bool RelaxSixthOrderMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                           const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                           ptrdiff_t neighbourStride, int32_t iterations);

// Six planes of the accumulator's shape, for the smoothed field, its gradient and the tensor.
using AdaptiveWork = std::array<int32_t*, 6>;
// Diffusion along the local structure only, through a tensor that the field itself decides. Reads
// five samples of margin and changes the masked samples of the rows by cols piece. Returns the code
// of an abort, or 0.
int16_t RelaxAdaptive(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                      const uint8_t* mask, ptrdiff_t maskStride, int32_t iterations,
                      const AdaptiveWork& work);

// Copies the samples whose mask (and second mask, when given) is set.
template <class Sample>
void CopyUnderMask(const Sample* src, Sample* dst, const uint8_t* mask, const uint8_t* secondMask,
                   int32_t rows, int32_t cols, ptrdiff_t srcStride, ptrdiff_t dstStride,
                   ptrdiff_t maskStride);

// Where the first mask is set: x plus the relaxed difference fully inside the masks, y fully
// outside, mixed across a soft edge with a Laplacian term. The wide flag takes the difference from
// an accumulator shifted by another 8 (16-bit: 16) bits. The destination may be y.
template <class Sample>
void BlendRelaxedRow(const Sample* x, const Sample* y, const int32_t* acc, const uint8_t* mask,
                     const uint8_t* secondMask, Sample* dst, int32_t rows, int32_t cols,
                     ptrdiff_t stride, ptrdiff_t accStride, ptrdiff_t maskStride,
                     bool wideAccumulator);

// Between accumulators and floats on the 8-bit scale.
template <class Sample>
void AccumulatorToFloat(const int32_t* acc, float* values, int32_t rows, int32_t cols,
                        ptrdiff_t accStride, ptrdiff_t floatStride);
template <class Sample>
void FloatToAccumulator(int32_t* acc, const float* values, int32_t rows, int32_t cols,
                        ptrdiff_t accStride, ptrdiff_t floatStride);

// The structure tensor averaged over each 3x3 window, normalised. Reads two samples of margin.
void DiffusionTensorRow(const float* src, float* outP, float* outQ, float* outR, int32_t rows,
                        int32_t cols, ptrdiff_t stride, float epsilon, float k);
// Explicit steps of u + tau (t3 uxx - t4 uxy / 2 + t2 uyy + lambda (f - u)), between the two
// buffers; `resultIndex` names the one that holds the result.
void DiffusionStep(const std::array<float*, 2>& buffers, const float* f, const float* t2,
                   const float* t3, const float* t4, int32_t rows, int32_t cols, ptrdiff_t stride,
                   int32_t iterations, float tau, float lambda, int32_t& resultIndex);
// The same, with no second difference across the edges of blocks of eight samples: a neighbour
// there counts as the sample itself.
void DiffusionStepBlocked(const std::array<float*, 2>& buffers, const float* f, const float* t2,
                          const float* t3, const float* t4, int32_t rows, int32_t cols,
                          ptrdiff_t stride, int32_t iterations, float tau, float lambda,
                          int32_t& resultIndex);

}  // namespace gvf
