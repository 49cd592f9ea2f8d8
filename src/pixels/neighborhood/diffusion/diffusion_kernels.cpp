/*
 * Fills or smooths masked areas by repeated small updates, either on a 32-bit fixed-point
 * accumulator or on float planes. Samples are loaded or differenced into the accumulator, relaxed
 * in place by one of several stencils, then stored, blended or converted to float. The float path
 * builds a tensor from local slopes and steps between two buffers. Stencils read past the piece
 * without checking, so callers must supply the margin each one needs; long loops test for an abort
 * at intervals or tick progress on each pass.
 */
#include "pixels/neighborhood/diffusion/diffusion_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/math/saturate.h"
#include "foundation/math/wide.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {
namespace {

// The accumulator's unit of one sample, and how a sum of 16 weights becomes it.
template <class Sample>
struct AccumulatorScale;

template <>
struct AccumulatorScale<uint8_t> {
  // One 8-bit level is 65536, so white is 255 * 65536 = 16711680. At 16 bits a level is 256 and
  // white 32768 * 256 = 8388608. Both leave headroom in 32 bits for values that overshoot during
  // relaxation.
  static constexpr int32_t kUnit = 65536;
  static constexpr int32_t kSmoothed = kUnit / 16;
};

template <>
struct AccumulatorScale<uint16_t> {
  static constexpr int32_t kUnit = 256;
  static constexpr int32_t kSmoothed = kUnit / 16;
};

constexpr int32_t kIterationsPerCheck = 8;
// Movements under 256 count as none when the masked sweeps test for convergence: 1/256 of a level
// at 8 bits, one whole level at 16 bits.
constexpr int kChangeShift = 8;

// A plane of the accumulator's kind: its first sample and a stride in samples.
template <class Value>
struct Grid {
  Value* first;
  ptrdiff_t stride;

  // y and x may be negative. Margins lie before `first`, and the signed stride keeps the offset
  // signed.
  Value& operator()(ptrdiff_t y, ptrdiff_t x) const { return first[y * stride + x]; }
};

bool AnySet(const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t maskStride) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = mask + y * maskStride;
    if (std::any_of(row, row + cols, [](uint8_t m) { return m != 0; })) return true;
  }
  return false;
}

void CheckAbortAt(int32_t iteration) {
  if (iteration % kIterationsPerCheck == 0) kCoreSuite.testAbort();
}

// The 13-sample stencil whose fixed points are the planes of degree 3 and less.
int32_t BiharmonicUpdate(const Grid<int32_t>& a, int32_t y, int32_t x) {
  const int64_t cross = int64_t{a(y - 1, x)} + a(y + 1, x) + a(y, x - 1) + a(y, x + 1);
  const int64_t diagonals =
      int64_t{a(y - 1, x - 1)} + a(y - 1, x + 1) + a(y + 1, x - 1) + a(y + 1, x + 1);
  const int64_t far = int64_t{a(y - 2, x)} + a(y + 2, x) + a(y, x - 2) + a(y, x + 2);
  // The weights 32 - 8 - 4 + 12 add up to 32, so a flat area stays as it is, and 16 rounds the
  // shift. Keeping 12/32 of the old value damps the step: a lone 32 among zeros becomes (12 * 32 +
  // 16) >> 5 = 12. The sums are 64-bit because 8 * cross can pass 32 bits. Reads two samples to
  // each side.
  return static_cast<int32_t>((8 * cross - 2 * diagonals - far + 12 * int64_t{a(y, x)} + 16) >> 5);
}

// Visits the samples of a sweep forward (top-left first) or backward.
template <class Visit>
void Sweep(int32_t rows, int32_t cols, bool forward, Visit visit) {
  if (forward) {
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) visit(y, x);
    }
  } else {
    for (int32_t y = rows - 1; y >= 0; --y) {
      for (int32_t x = cols - 1; x >= 0; --x) visit(y, x);
    }
  }
}

// Runs masked sweeps of `update` until one changes nothing or the iterations run out.
template <class Update>
bool RelaxMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride, const uint8_t* mask,
                 ptrdiff_t maskStride, int32_t iterations, bool bothWays, Update update) {
  // False means there was nothing to relax, and the accumulator is untouched. Once a mask sample
  // is set the result is true, whether the sweeps settled or the iterations ran out.
  if (rows < 1 || cols < 1 || !AnySet(mask, rows, cols, maskStride)) return false;
  const Grid<int32_t> a{acc, stride};
  for (int32_t iteration = 0; iteration < iterations; ++iteration) {
    CheckAbortAt(iteration);
    // With bothWays, one iteration is a forward and a backward sweep. Updates land in place, so
    // later samples already see earlier results; going back evens out the direction in which
    // values spread. The change is tested after each sweep, so the work can end halfway through an
    // iteration.
    for (const bool forward : {true, false}) {
      if (!forward && !bothWays) break;
      int64_t change = 0;
      Sweep(rows, cols, forward, [&](int32_t y, int32_t x) {
        if (mask[y * maskStride + x] == 0) return;
        int32_t value;
        // An update that returns false leaves its sample alone and adds nothing to the change, so
        // such samples cannot keep the loop running.
        if (!update(a, y, x, value)) return;
        change += std::abs(int64_t{a(y, x)} - value) >> kChangeShift;
        a(y, x) = value;
      });
      if (change == 0) return true;
    }
  }
  return true;
}

constexpr int32_t kSpread = 65025;  // 255 * 255, full weight on both masks.
// The largest weight the 16-bit blend can form: (255 * 255 + 2) >> 2 = 16256.
constexpr int32_t kSpread16 = 16256;

template <class Sample>
int32_t Laplacian(const Sample* plane, ptrdiff_t stride, int32_t y, int32_t x) {
  const Grid<const Sample> p{plane, stride};
  int32_t around = 0;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) around += p(y + dy, x + dx);
  }
  // The window's sum includes the centre, so nine times the centre leaves eight times it less the
  // eight neighbours, and 0 on a flat area. Needs one sample of margin.
  return 9 * p(y, x) - around;
}

// The weights 4 at the centre, 2 beside it and 1 on the rest of the 5x5 window; they sum to 32.
constexpr int32_t WindowWeight(int32_t dy, int32_t dx) {
  if (dy == 0 && dx == 0) return 4;
  return std::abs(dy) + std::abs(dx) == 1 ? 2 : 1;
}

// One explicit step, or the same without second differences across block edges.
template <bool kBlocked>
void DiffusionSteps(const std::array<float*, 2>& buffers, const float* f, const float* t2,
                    const float* t3, const float* t4, int32_t rows, int32_t cols, ptrdiff_t stride,
                    int32_t iterations, float tau, float lambda, int32_t& resultIndex) {
  constexpr int32_t kBlock = 8;
  // resultIndex names the buffer that holds the latest plane. It starts at 0, where the input must
  // be, and flips after each pass: three iterations end in buffer 1, none leave it at 0.
  resultIndex = 0;
  for (int32_t pass = 0; pass < iterations; ++pass) {
    TickProgress();
    const Grid<const float> u{buffers[resultIndex], stride};
    // Only the piece is written. Where a step reads past the piece, both buffers therefore need a
    // valid border beforehand, as the roles swap each pass.
    const Grid<float> out{buffers[1 - resultIndex], stride};
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) {
        const float c = u(y, x);
        // A neighbour across a block edge counts as the sample itself.
        const auto at = [&](int32_t dy, int32_t dx) {
          if constexpr (kBlocked) {
            // Blocks are counted from the first sample, so the piece must start on a block corner.
            // Rows -1 and 8 are replaced for samples in rows 0 and 7, and a piece of whole blocks
            // reads no border at all.
            const bool crossesRow =
                (dy < 0 && y % kBlock == 0) || (dy > 0 && y % kBlock == kBlock - 1);
            const bool crossesColumn =
                (dx < 0 && x % kBlock == 0) || (dx > 0 && x % kBlock == kBlock - 1);
            if (crossesRow || crossesColumn) return c;
          }
          return u(y + dy, x + dx);
        };
        const float uxx = at(0, -1) + at(0, 1) - 2 * c;
        const float uyy = at(-1, 0) + at(1, 0) - 2 * c;
        // Four times the mixed derivative: for u = x * y the corners give 1 + 1 + 1 + 1 = 4. The
        // factor 0.5 below therefore applies t4 twice, once for each off-diagonal entry of the
        // tensor.
        const float uxy = at(-1, -1) + at(1, 1) - at(-1, 1) - at(1, -1);
        const ptrdiff_t i = y * stride + x;
        // The last term pulls the sample back towards f, with lambda as the strength, so diffusion
        // cannot drift freely from it.
        out(y, x) =
            c + tau * (t3[i] * uxx - 0.5f * t4[i] * uxy + t2[i] * uyy + lambda * (f[i] - c));
      }
    }
    resultIndex = 1 - resultIndex;
  }
}

}  // namespace

template <class Sample>
void LoadAccumulatorRow(const Sample* src, int32_t* acc, int32_t count, int32_t width,
                        bool smooth) {
  using Scale = AccumulatorScale<Sample>;
  if (count < 1 || width < 1) return;
  // Rows are packed without gaps. If count is not a multiple of width, the tail is loaded but
  // belongs to no row for the smoothing.
  const int32_t height = count / width;
  for (int32_t i = 0; i < count; ++i) acc[i] = src[i] * Scale::kUnit;
  if (!smooth) return;
  const Grid<const Sample> in{src, width};
  const Grid<int32_t> out{acc, width};
  // Smooths the inside only; the outermost rows and columns keep the plain values loaded above,
  // since their 3x3 window would leave the plane. It reads src, not acc, so smoothed samples never
  // feed one another. A flat 100 at 8 bits gives 1600 * 4096 = 100 * 65536.
  for (int32_t y = 1; y + 1 < height; ++y) {
    for (int32_t x = 1; x + 1 < width; ++x) {
      const int32_t sum = in(y - 1, x - 1) + 2 * in(y - 1, x) + in(y - 1, x + 1) +
                          2 * in(y, x - 1) + 4 * in(y, x) + 2 * in(y, x + 1) + in(y + 1, x - 1) +
                          2 * in(y + 1, x) + in(y + 1, x + 1);
      out(y, x) = sum * Scale::kSmoothed;
    }
  }
}

template <class Sample>
void DifferenceToAccumulator(const Sample* a, const Sample* b, int32_t* acc, int32_t rows,
                             int32_t cols, ptrdiff_t aStride, ptrdiff_t bAccStride, bool bIsZero) {
  constexpr int32_t kUnit = AccumulatorScale<Sample>::kUnit;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t first = a[y * aStride + x];
      // With bIsZero, b is not read and may be null; the result is then a negated. Otherwise 12 in
      // b over 10 in a stores 2 * 65536 at 8 bits. b shares the accumulator's stride, a has its
      // own.
      const int32_t second = bIsZero ? 0 : b[y * bAccStride + x];
      acc[y * bAccStride + x] = (second - first) * kUnit;
    }
  }
}

template <class Sample>
void StoreAccumulator(const int32_t* acc, Sample* dst, const uint8_t* mask, int32_t rows,
                      int32_t cols, ptrdiff_t stride, ptrdiff_t maskStride) {
  constexpr int kShift = std::is_same_v<Sample, uint8_t> ? 16 : 8;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      if (mask && mask[y * maskStride + x] == 0) continue;
      // Adds half a level before the shift, in 64 bits so that the addition cannot overflow. At 8
      // bits 98304, or 1.5 levels, becomes (98304 + 32768) >> 16 = 2. Overshoot on either side is
      // clamped afterwards, and a null mask stores every sample.
      const int64_t value = (int64_t{acc[y * stride + x]} + (1 << (kShift - 1))) >> kShift;
      dst[y * stride + x] =
          static_cast<Sample>(std::clamp<int64_t>(value, 0, SampleTraits<Sample>::kFull));
    }
  }
}

int32_t RelaxBiharmonic(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                        int32_t sweeps) {
  const Grid<int32_t> a{acc, stride};
  int32_t done = 0;
  while (done < sweeps) {
    CheckAbortAt(done);
    ++done;
    int64_t change = 0;
    Sweep(rows, cols, true, [&](int32_t y, int32_t x) {
      const int32_t value = BiharmonicUpdate(a, y, x);
      change += std::abs(int64_t{a(y, x)} - value);
      a(y, x) = value;
    });
    // Stops only when no sample moved at all, without the tolerance of the masked sweeps. The
    // sweep that found no change is included in the count returned.
    if (change == 0) break;
  }
  return done;
}

bool RelaxHarmonicMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                         const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                         ptrdiff_t neighbourStride, int32_t iterations) {
  return RelaxMasked(
      acc, rows, cols, stride, mask, maskStride, iterations, true,
      [&](const Grid<int32_t>& a, int32_t y, int32_t x, int32_t& value) {
        const int32_t c = a(y, x);
        const auto neighbour = [&](int32_t dy, int32_t dx) {
          // A neighbour outside the second mask is replaced by the centre, so nothing flows across
          // that border. With c = 96 and the others 100, 104 and 108 the result is (408 + 2) >> 2
          // = 102. The second mask is read one sample beyond the piece.
          if (neighbourMask && neighbourMask[(y + dy) * neighbourStride + x + dx] == 0) return c;
          return a(y + dy, x + dx);
        };
        if (neighbourMask && neighbourMask[y * neighbourStride + x] == 0) return false;
        value = static_cast<int32_t>((int64_t{neighbour(-1, 0)} + neighbour(1, 0) +
                                      neighbour(0, -1) + neighbour(0, 1) + 2) >>
                                     2);
        return true;
      });
}

bool RelaxBiharmonicMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                           const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                           ptrdiff_t neighbourStride, int32_t iterations) {
  return RelaxMasked(acc, rows, cols, stride, mask, maskStride, iterations, true,
                     [&](const Grid<int32_t>& a, int32_t y, int32_t x, int32_t& value) {
                       if (neighbourMask) {
                         for (int32_t dy = -2; dy <= 2; ++dy) {
                           for (int32_t dx = -2; dx <= 2; ++dx) {
                             // Distance 2 covers exactly the 13 samples the stencil reads. If one
                             // of them is masked out, the sample keeps its value; there is no
                             // substitution as in the harmonic form.
                             if (std::abs(dy) + std::abs(dx) > 2) continue;
                             if (neighbourMask[(y + dy) * neighbourStride + x + dx] == 0)
                               return false;
                           }
                         }
                       }
                       value = BiharmonicUpdate(a, y, x);
                       return true;
                     });
}

bool RelaxSixthOrderMasked(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                           const uint8_t* mask, const uint8_t* neighbourMask, ptrdiff_t maskStride,
                           ptrdiff_t, int32_t iterations) {
  // There is no form of this stencil for a second mask, so it reports false and leaves the
  // accumulator unchanged.
  if (neighbourMask) return false;
  // The weights by distance along the axes and off them; they sum to 0.
  struct Ring {
    int32_t dy;
    int32_t dx;
    int32_t weight;
  };
  static constexpr Ring kRings[] = {{1, 0, -400}, {1, 1, 216}, {2, 0, 112}, {2, 1, -48},
                                    {2, 2, 6},    {3, 1, 4},   {3, 0, -16}, {4, 0, 1}};
  constexpr int32_t kCentre = 676;
  return RelaxMasked(
      acc, rows, cols, stride, mask, maskStride, iterations, false,
      [&](const Grid<int32_t>& a, int32_t y, int32_t x, int32_t& value) {
        const int64_t c = a(y, x);
        int64_t k = kCentre * c;
        for (const Ring& ring : kRings) {
          // The offsets (dy, dx) in all four turns and, off the diagonal, mirrored.
          int64_t sum = 0;
          const int32_t p = ring.dy;
          const int32_t q = ring.dx;
          sum += int64_t{a(y + p, x + q)} + a(y - q, x + p) + a(y - p, x - q) + a(y + q, x - p);
          // At q = 0 or q = p the mirrored offsets repeat the four turns above and would be
          // counted twice. (1, 0) thus has four places and (2, 1) eight, and with those counts the
          // weights cancel the centre's 676.
          if (q != 0 && q != p) {
            sum += int64_t{a(y + q, x + p)} + a(y - p, x + q) + a(y - q, x - p) + a(y + p, x - q);
          }
          k += ring.weight * sum;
        }
        // k is 0 on a flat area. Dividing by 2048 moves the centre by about a third of its own
        // weight, 676/2048. The stencil reaches four samples out, so the accumulator needs a
        // margin of four.
        value = static_cast<int32_t>(c - (k >> 11));
        return true;
      });
}

// Diffuses along edges rather than across them, and returns an abort code or 0. Each stage covers
// a smaller ring than its input: smoothing grows the piece by 4 and reads 5, slopes grow by 3, the
// tensor by 1 with a window of 2, the final update by 0. The work planes share the accumulator's
// stride and need that margin too. An abort between iterations leaves the completed ones in acc.
int16_t RelaxAdaptive(int32_t* acc, int32_t rows, int32_t cols, ptrdiff_t stride,
                      const uint8_t* mask, ptrdiff_t maskStride, int32_t iterations,
                      const AdaptiveWork& work) {
  if (const int16_t code = kCoreSuite.pollAbort(); code != 0) return code;
  const Grid<int32_t> a{acc, stride};
  const Grid<int32_t> smooth{work[0], stride};
  const Grid<int32_t> gy{work[1], stride};
  const Grid<int32_t> gx{work[2], stride};
  const Grid<int32_t> t3{work[3], stride};
  const Grid<int32_t> t4{work[4], stride};
  const Grid<int32_t> t5{work[5], stride};
  // Over the piece grown by `grow`, which the margin of five allows up to 4.
  const auto over = [rows, cols](int32_t grow, auto visit) {
    for (int32_t y = -grow; y < rows + grow; ++y) {
      for (int32_t x = -grow; x < cols + grow; ++x) visit(y, x);
    }
  };

  over(4, [&](int32_t y, int32_t x) {
    smooth(y, x) = static_cast<int32_t>((int64_t{a(y, x - 1)} + a(y, x + 1) + a(y - 1, x) +
                                         a(y + 1, x) + 4 * int64_t{a(y, x)} + 4) >>
                                        3);
  });
  int64_t slope = 0;
  over(3, [&](int32_t y, int32_t x) {
    // The shift leaves whole 8-bit levels, or steps of 256 levels at 16 bits. The small numbers
    // keep the squares summed below manageable.
    gy(y, x) = (smooth(y - 1, x) - smooth(y + 1, x)) >> 16;
    gx(y, x) = (smooth(y, x + 1) - smooth(y, x - 1)) >> 16;
    slope += std::abs(gy(y, x)) + std::abs(gx(y, x));
  });
  // Without a slope there is no direction to follow, so the accumulator stays as loaded.
  if (slope == 0) return 0;

  over(1, [&](int32_t y, int32_t x) {
    // Starting at 16 rounds the division by 32, the sum of the window's weights.
    int64_t p = 16;
    int64_t q = 16;
    int64_t mixed = 16;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        const int64_t w = WindowWeight(dy, dx);
        const int64_t v1 = gy(y + dy, x + dx);
        const int64_t v2 = gx(y + dy, x + dx);
        p += w * v1 * v1;
        q += w * v2 * v2;
        mixed += w * v1 * v2;
      }
    }
    p >>= 5;
    q >>= 5;
    mixed >>= 5;
    // The root's argument is formed in 32 unsigned bits, and wraps across the hardest edges.
    const auto b = static_cast<uint32_t>(p - q);
    const auto crossed = static_cast<uint32_t>(mixed);
    const int64_t r = LongSquareRoot(b * b + 4 * crossed * crossed);
    // The larger eigenvalue of the matrix (p, mixed; mixed, q) less p. The pair (mixed, v) then
    // points across the edge, in the order gy, gx.
    const int64_t v = ((r + q + p + 1) >> 1) - p;
    const double av = static_cast<double>(mixed);
    const double vv = static_cast<double>(v);
    // Scales the squared direction to a total of about 65; the 0.1 avoids a division by zero and
    // gives zero weights where there is no direction. With p = 0, q = 100 and mixed = 0, v is 100
    // and t5 becomes 6500 / 100.001 * 100 / 100, cut to 64, so a vertical edge is smoothed only
    // along y.
    const double f = 65 / (vv * vv + av * av + 0.1);
    t3(y, x) = static_cast<int32_t>(av * av * f);
    t4(y, x) = static_cast<int32_t>(vv * av * f);
    t5(y, x) = static_cast<int32_t>(vv * vv * f);
  });

  for (int32_t iteration = 0; iteration < iterations; ++iteration) {
    if (iteration % kIterationsPerCheck == 0) {
      if (const int16_t code = kCoreSuite.pollAbort(); code != 0) return code;
    }
    over(1, [&](int32_t y, int32_t x) {
      const int32_t dx = (a(y, x + 1) - a(y, x - 1)) >> 8;
      const int32_t dy = (a(y + 1, x) - a(y - 1, x)) >> 8;
      // The slope planes are done once the tensor exists and now hold the flow along x and y.
      // Dropping 8 bits from the differences first leaves room for the weights in 32 bits.
      gy(y, x) = t3(y, x) * dx + t4(y, x) * dy;
      gx(y, x) = t4(y, x) * dx + t5(y, x) * dy;
    });
    int64_t change = 0;
    over(0, [&](int32_t y, int32_t x) {
      if (mask[y * maskStride + x] == 0) return;
      // All flows were computed before the first sample changes, so unlike the sweeps above the
      // result does not depend on the order of visits.
      const int32_t divergence = (gy(y, x + 1) - gy(y, x - 1)) + (gx(y + 1, x) - gx(y - 1, x));
      a(y, x) += divergence;
      change += std::abs(divergence);
    });
    if (change == 0) break;
  }
  return 0;
}

template <class Sample>
void CopyUnderMask(const Sample* src, Sample* dst, const uint8_t* mask, const uint8_t* secondMask,
                   int32_t rows, int32_t cols, ptrdiff_t srcStride, ptrdiff_t dstStride,
                   ptrdiff_t maskStride) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const ptrdiff_t m = y * maskStride + x;
      // Both masks share one stride, and a null second mask counts as set everywhere.
      if (mask[m] == 0 || (secondMask && secondMask[m] == 0)) continue;
      dst[y * dstStride + x] = src[y * srcStride + x];
    }
  }
}

template <class Sample>
void BlendRelaxedRow(const Sample* x, const Sample* y, const int32_t* acc, const uint8_t* mask,
                     const uint8_t* secondMask, Sample* dst, int32_t rows, int32_t cols,
                     ptrdiff_t stride, ptrdiff_t accStride, ptrdiff_t maskStride,
                     bool wideAccumulator) {
  constexpr bool kIs8 = std::is_same_v<Sample, uint8_t>;
  constexpr int32_t kOutside = kIs8 ? kSpread : kSpread16;
  constexpr int32_t kRoot = kIs8 ? 255 : 127;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < cols; ++col) {
      const ptrdiff_t m = row * maskStride + col;
      const ptrdiff_t at = row * stride + col;
      const int32_t m1 = mask[m];
      if (m1 == 0) continue;
      // Outside the second mask x is taken as it stands; computing on with weight 0 would give y
      // instead. Outside the first mask dst is not written.
      if (secondMask && secondMask[m] == 0) {
        dst[at] = x[at];
        continue;
      }
      int32_t weight;
      if constexpr (kIs8) {
        weight = m1 * (secondMask ? secondMask[m] : 255);
      } else {
        weight = (m1 * (secondMask ? secondMask[m] : 255) + 2) >> 2;
      }
      const int64_t s1 = LongSquareRoot(weight);
      const int64_t s2 = LongSquareRoot(kOutside - weight);
      // Both Laplacians read a ring of one sample around the output, so dst must not share memory
      // with x or y, or they would pick up samples already blended.
      const int64_t lx = Laplacian(x, stride, row, col);
      const int64_t ly = Laplacian(y, stride, row, col);
      const int64_t accumulated = acc[row * accStride + col];
      // The factors vanish at a root of 0 or kRoot, so detail is added only where the two planes
      // mix; full weight on either one leaves it unchanged.
      const int64_t edge = lx * (((kRoot - s1) * s1) >> 3) + ly * (((kRoot - s2) * s2) >> 3);
      int64_t out;
      if constexpr (kIs8) {
        const int64_t d = (accumulated + 32768) >> (wideAccumulator ? 24 : 16);
        const int64_t t = weight * (x[at] + d) + (kOutside - weight) * int64_t{y[at]} + edge;
        // Approximates a division by 65025, since (1 + 1/128) / 65536 is about 1/65028. For a flat
        // 200, t = 13005000, and 13005000 + 101602 + 32768 shifted by 16 gives 200. The 16-bit
        // form divides by about 16257 in the same way.
        out = (t + ((t + 64) >> 7) + 32768) >> 16;
      } else {
        const int64_t relaxed = wideAccumulator ? accumulated >> 16 : accumulated;
        const int64_t v = (relaxed + x[at] * 256 + 128) >> 8;
        const int64_t t = weight * v + (kOutside - weight) * int64_t{y[at]} + edge;
        out = (t + ((t + 64) >> 7) + 8192) >> 14;
      }
      dst[at] = static_cast<Sample>(std::clamp<int64_t>(out, 0, SampleTraits<Sample>::kFull));
    }
  }
}

template <class Sample>
void AccumulatorToFloat(const int32_t* acc, float* values, int32_t rows, int32_t cols,
                        ptrdiff_t accStride, ptrdiff_t floatStride) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t a = acc[y * accStride + x];
      // Both depths land on a similar float scale: 16-bit white is 32768 / 128 = 256, next to 255
      // at 8 bits. Fractions of a level are dropped.
      values[y * floatStride + x] = std::is_same_v<Sample, uint8_t>
                                        ? static_cast<float>(a >> 16)
                                        : static_cast<float>(a >> 8) * (1.0f / 128);
    }
  }
}

template <class Sample>
void FloatToAccumulator(int32_t* acc, const float* values, int32_t rows, int32_t cols,
                        ptrdiff_t accStride, ptrdiff_t floatStride) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const float v = values[y * floatStride + x];
      // A value that has run far out of range saturates rather than overflow.
      acc[y * accStride + x] = std::is_same_v<Sample, uint8_t>
                                   ? SaturateCast<int32_t>(std::trunc(v + 0.5) * 65536)
                                   : SaturateCast<int32_t>(std::trunc(v * 128.0) * 256);
    }
  }
}

void DiffusionTensorRow(const float* src, float* outP, float* outQ, float* outR, int32_t rows,
                        int32_t cols, ptrdiff_t stride, float epsilon, float k) {
  const Grid<const float> u{src, stride};
  const float epsilon2 = epsilon * epsilon;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      float sxx = 0;
      float syy = 0;
      float sxy = 0;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          // A difference over two samples is twice the slope, so its square is four times too
          // large. Nine of them make 36, the divisor below: on a ramp of slope 3, 9 * 6 * 6 / 36 =
          // 9. The window reads two samples past the piece.
          const float gx = u(y + dy, x + dx + 1) - u(y + dy, x + dx - 1);
          const float gy = u(y + dy + 1, x + dx) - u(y + dy - 1, x + dx);
          sxx += gx * gx;
          syy += gy * gy;
          sxy += gx * gy;
        }
      }
      sxx /= 36;
      syy /= 36;
      sxy /= 36;
      const float d = sxx + syy + epsilon2;
      // epsilon must not be 0, or d would be 0 on a flat area and the division would not give a
      // finite tensor. k sets how fast the strength falls with the slope: 1/d at k = 0, 1/d
      // squared at k = 1.
      const float norm = 1 / (d * (k * d + (1 - k)));
      const ptrdiff_t i = y * stride + x;
      outP[i] = (sxx + epsilon2) * norm;
      outQ[i] = (syy + epsilon2) * norm;
      outR[i] = sxy * norm;
    }
  }
}

void DiffusionStep(const std::array<float*, 2>& buffers, const float* f, const float* t2,
                   const float* t3, const float* t4, int32_t rows, int32_t cols, ptrdiff_t stride,
                   int32_t iterations, float tau, float lambda, int32_t& resultIndex) {
  DiffusionSteps<false>(buffers, f, t2, t3, t4, rows, cols, stride, iterations, tau, lambda,
                        resultIndex);
}

void DiffusionStepBlocked(const std::array<float*, 2>& buffers, const float* f, const float* t2,
                          const float* t3, const float* t4, int32_t rows, int32_t cols,
                          ptrdiff_t stride, int32_t iterations, float tau, float lambda,
                          int32_t& resultIndex) {
  DiffusionSteps<true>(buffers, f, t2, t3, t4, rows, cols, stride, iterations, tau, lambda,
                       resultIndex);
}

// The templates are defined here, so only the sample types listed below the macro can be linked. A
// further type would also need its own AccumulatorScale.
#define GVF_ACCUMULATOR_KERNELS(Sample)                                                            \
  template void LoadAccumulatorRow<Sample>(const Sample*, int32_t*, int32_t, int32_t, bool);       \
  template void DifferenceToAccumulator<Sample>(const Sample*, const Sample*, int32_t*, int32_t,   \
                                                int32_t, ptrdiff_t, ptrdiff_t, bool);              \
  template void StoreAccumulator<Sample>(const int32_t*, Sample*, const uint8_t*, int32_t,         \
                                         int32_t, ptrdiff_t, ptrdiff_t);                           \
  template void CopyUnderMask<Sample>(const Sample*, Sample*, const uint8_t*, const uint8_t*,      \
                                      int32_t, int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t);          \
  template void BlendRelaxedRow<Sample>(const Sample*, const Sample*, const int32_t*,              \
                                        const uint8_t*, const uint8_t*, Sample*, int32_t, int32_t, \
                                        ptrdiff_t, ptrdiff_t, ptrdiff_t, bool);                    \
  template void AccumulatorToFloat<Sample>(const int32_t*, float*, int32_t, int32_t, ptrdiff_t,    \
                                           ptrdiff_t);                                             \
  template void FloatToAccumulator<Sample>(int32_t*, const float*, int32_t, int32_t, ptrdiff_t,    \
                                           ptrdiff_t);
GVF_ACCUMULATOR_KERNELS(uint8_t)
GVF_ACCUMULATOR_KERNELS(uint16_t)
#undef GVF_ACCUMULATOR_KERNELS

}  // namespace gvf
