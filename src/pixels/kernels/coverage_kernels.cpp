/*
 * Combines mask planes into a caller's coverage buffer and writes how much of that coverage each
 * mask accounts for, and also scales, multiplies and divides planes. The coverage kernels share
 * one row walker and differ in the small function it calls per sample, which updates the coverage
 * by reference and returns the output. Planes are reached through the current kernel source,
 * loaded first and then addressed by plane, row and column. Coverage carries over from call to
 * call, so the order in which masks are applied affects the shares written. The 8-bit paths dither
 * with noise, while the 16-bit ones round.
 */
#include "pixels/kernels/coverage_kernels.h"

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/kernels/dithered_product.h"
#include "pixels/kernels/source_rows.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// The coverage kernels pass the mask's share as part and the already updated coverage as whole.
uint8_t Quotient8(uint8_t part, uint8_t whole) { return blend::Depth8::Quotient(part, whole); }
uint16_t Quotient16(uint16_t part, uint16_t whole) {
  return blend::Samples16::Quotient(part, whole);
}

// Fixed-point product in which 32768 stands for one: 10000 scaled by 16384 gives 5000. Two values
// up to 32768 multiply to at most 2^30, which fits uint32_t.
constexpr uint16_t Scale16(uint32_t a, uint32_t b) {
  return static_cast<uint16_t>((a * b + kHalf16) >> 15);
}

// visit(mask, level, coverage, column) for each sample with a mask, which gives the output;
// samples without one write 0 to the output. The level plane is read only when it is given.
// startRow(y) comes before the samples of row y of the block.
template <class Sample, class Visit, class StartRow = void (*)(int32_t)>
void ForEachCoverageSample(
    int32_t maskPlane, int32_t outPlane, const int32_t* levelPlane, int32_t row, int32_t col,
    int32_t rows, int32_t cols, Sample* coverage, ptrdiff_t coverageRowBytes, Visit visit,
    StartRow startRow = [](int32_t) {}) {
  // Loading comes before any block or row address is taken from these planes.
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(outPlane, 1);
  if (levelPlane) LoadKernelPlanes(*levelPlane, 1);
  const SourceBlock output{outPlane, row, col};
  // Without a level plane the mask plane stands in, so level[x] below can always be read. Visitors
  // used that way ignore the argument.
  const SourceBlock levels{levelPlane ? *levelPlane : maskPlane, row, col};
  ForEachRow<Sample>({maskPlane, row, col}, rows, cols, coverage, coverageRowBytes,
                     [&](int32_t y, const Sample* mask, Sample* covered) {
                       Sample* out = output.Row<Sample>(y);
                       const Sample* level = levels.Row<Sample>(y);
                       startRow(y);
                       for (int32_t x = 0; x < cols; ++x) {
                         // A zero mask skips the visitor, so coverage stays as it was and visitors
                         // can count on a mask above 0.
                         if (mask[x] == 0) {
                           out[x] = 0;
                           continue;
                         }
                         out[x] = visit(mask[x], level[x], covered[x], x);
                       }
                     });
}

// The 8-bit forms, with the noise byte of each sample's place.
template <class Visit>
void ForEachCoverageSample8(int32_t maskPlane, int32_t outPlane, const int32_t* levelPlane,
                            int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t* coverage,
                            ptrdiff_t coverageRowBytes, Visit visit) {
  // Only a starting value: the row callback below replaces it before each row's samples, and the
  // sample callback sees the change because both capture it by reference. NoisePlace takes the
  // column first, unlike SourceBlock, which takes the row first.
  NoiseRow noise(NoisePlace{col, row});
  ForEachCoverageSample<uint8_t>(
      maskPlane, outPlane, levelPlane, row, col, rows, cols, coverage, coverageRowBytes,
      [&](uint8_t m, uint8_t level, uint8_t& c, int32_t x) {
        return visit(m, level, c, *noise.At(x));
      },
      [&](int32_t y) {
        // Built from the block's own position plus y, so the noise follows the place in the plane
        // rather than restarting at each block's corner.
        noise = NoiseRow(NoisePlace{col, row}.Moved(0, y));
      });
}

uint8_t RaiseToLevel8(uint8_t m, uint8_t level, uint8_t& c, uint8_t n) {
  // Moves the coverage toward the level by the mask's part of the gap. The test keeps level - c
  // from going negative, and coverage already at or above the level stays put.
  if (level > c) c = c + DitheredProduct(level - c, m, n);
  // Uses the coverage as just raised, so this line must follow the update.
  return Quotient8(DitheredProduct(m, level, n), c);
}

// With c = 0 and level and m both 16384, c becomes 8192 and e is 8192, so the mask accounts for
// all of the coverage. With c = 24576 the coverage stays, and the output is 8192 over 24576, a
// third.
uint16_t RaiseToLevel16(uint16_t m, uint16_t level, uint16_t& c) {
  if (level > c)
    c = static_cast<uint16_t>((uint32_t{level} * m + (kFull16 - m) * uint32_t{c} + kHalf16) >> 15);
  const uint16_t e = Scale16(m, level);
  // A zero share returns before the division, which covers a level and coverage that are both 0.
  return e == 0 ? 0 : Quotient16(e, c);
}

// Runs a blend-loop routine over each plane of a run with the mask.
template <class Sample, class Loop>
void ForEachPlaneWithMask(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                          int32_t col, int32_t rows, int32_t cols, Loop loop) {
  // The planes are loaded even when the block turns out to be empty.
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(firstPlane, planeCount);
  // An empty block stops here, before sample addresses are taken or a blend loop is given a zero
  // or negative size.
  if (rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  const Sample* mask = source.SampleAt<Sample>(maskPlane, row, col);
  // Planes are changed in place one after another against the same mask memory. Keep maskPlane
  // outside the run, or planes after it would be combined with an already changed mask.
  for (int32_t p = 0; p < planeCount; ++p) {
    loop(mask, source.SampleAt<Sample>(firstPlane + p, row, col), source.RowStep());
  }
}

}  // namespace

void ScreenCoverage8(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col, int32_t rows,
                     int32_t cols, uint8_t* coverage, ptrdiff_t coverageRowBytes) {
  ForEachCoverageSample8(maskPlane, outPlane, nullptr, row, col, rows, cols, coverage,
                         coverageRowBytes, [](uint8_t m, uint8_t, uint8_t& c, uint8_t n) {
                           // Screen in complement form: what stays uncovered is the product of the
                           // two uncovered parts. The output then divides by the new coverage, not
                           // the old.
                           c = kFull8 - DitheredProduct(kFull8 - m, kFull8 - c, n);
                           return Quotient8(m, c);
                         });
}

void ScreenCoverage16(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col, int32_t rows,
                      int32_t cols, uint16_t* coverage, ptrdiff_t coverageRowBytes) {
  ForEachCoverageSample<uint16_t>(maskPlane, outPlane, nullptr, row, col, rows, cols, coverage,
                                  coverageRowBytes, [](uint16_t m, uint16_t, uint16_t& c, int32_t) {
                                    // Same screen, written as sum minus product. For m = c = 16384
                                    // it gives 16384 + 16384 - 8192 = 24576, and the output is
                                    // 16384 over 24576, two thirds. The sum is computed in int, so
                                    // 32768 + 32768 does not wrap before the product is taken off.
                                    c = static_cast<uint16_t>(m + c - Scale16(m, c));
                                    return Quotient16(m, c);
                                  });
}

void ScalePlaneByOpacity8(int32_t srcPlane, int32_t dstPlane, int32_t row, int32_t col,
                          int32_t rows, int32_t cols, uint8_t opacity) {
  LoadKernelPlanes(srcPlane, 1);
  LoadKernelPlanes(dstPlane, 1);
  const SourceBlock output{dstPlane, row, col};
  for (int32_t y = 0; y < rows && cols > 0; ++y) {
    const uint8_t* in = SourceBlock{srcPlane, row, col}.Row<uint8_t>(y);
    uint8_t* out = output.Row<uint8_t>(y);
    // A fresh noise row for each y, placed as in the coverage kernels, so both use the same noise
    // byte for the same sample.
    NoiseRow noise(NoisePlace{col, row}.Moved(0, y));
    for (int32_t x = 0; x < cols; ++x) {
      // Zero samples bypass the dither, so they stay exactly 0 whatever the noise byte.
      out[x] = in[x] == 0 ? 0 : DitheredProduct(in[x], opacity, *noise.At(x));
    }
  }
}

void ScalePlaneByOpacity16(int32_t srcPlane, int32_t dstPlane, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint16_t opacity) {
  LoadKernelPlanes(srcPlane, 1);
  LoadKernelPlanes(dstPlane, 1);
  const SourceBlock output{dstPlane, row, col};
  for (int32_t y = 0; y < rows && cols > 0; ++y) {
    const uint16_t* in = SourceBlock{srcPlane, row, col}.Row<uint16_t>(y);
    uint16_t* out = output.Row<uint16_t>(y);
    // No test for zero is needed here, since the rounding term alone shifts down to 0.
    for (int32_t x = 0; x < cols; ++x) out[x] = Scale16(in[x], opacity);
  }
}

void MultiplyPlanesByMask8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                           int32_t col, int32_t rows, int32_t cols) {
  ForEachPlaneWithMask<uint8_t>(firstPlane, planeCount, maskPlane, row, col, rows, cols,
                                [&](const uint8_t* mask, uint8_t* plane, ptrdiff_t rowBytes) {
                                  // The row stride is passed twice because mask and plane lie in
                                  // the same kernel source.
                                  kBlendLoops.multiplyPlanes8(mask, plane, rows, cols, rowBytes,
                                                              rowBytes);
                                });
}

void MultiplyPlanesByMask16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                            int32_t col, int32_t rows, int32_t cols) {
  ForEachPlaneWithMask<uint16_t>(firstPlane, planeCount, maskPlane, row, col, rows, cols,
                                 [&](const uint16_t* mask, uint16_t* plane, ptrdiff_t rowBytes) {
                                   kBlendLoops.multiplyPlanes16(mask, plane, rows, cols, rowBytes,
                                                                rowBytes);
                                 });
}

void DividePlanesByMask8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                         int32_t col, int32_t rows, int32_t cols) {
  ForEachPlaneWithMask<uint8_t>(firstPlane, planeCount, maskPlane, row, col, rows, cols,
                                [&](const uint8_t* mask, uint8_t* plane, ptrdiff_t rowBytes) {
                                  // The plane is passed as both input and output, so the division
                                  // happens in place. The mask comes third here, whereas the
                                  // multiply loops take it first.
                                  kBlendLoops.unpremultiplyBlack8(plane, plane, mask, rows, cols,
                                                                  rowBytes, rowBytes, rowBytes);
                                });
}

void DividePlanesByMask16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t row,
                          int32_t col, int32_t rows, int32_t cols) {
  ForEachPlaneWithMask<uint16_t>(firstPlane, planeCount, maskPlane, row, col, rows, cols,
                                 [&](const uint16_t* mask, uint16_t* plane, ptrdiff_t rowBytes) {
                                   kBlendLoops.unpremultiplyBlack16(plane, plane, mask, rows, cols,
                                                                    rowBytes, rowBytes, rowBytes);
                                 });
}

void RaiseCoverageToLevel8(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint8_t* coverage,
                           ptrdiff_t coverageRowBytes, uint8_t level) {
  ForEachCoverageSample8(
      maskPlane, outPlane, nullptr, row, col, rows, cols, coverage, coverageRowBytes,
      [level](uint8_t m, uint8_t, uint8_t& c, uint8_t n) { return RaiseToLevel8(m, level, c, n); });
}

void RaiseCoverageToLevel16(int32_t maskPlane, int32_t outPlane, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint16_t* coverage,
                            ptrdiff_t coverageRowBytes, uint16_t level) {
  ForEachCoverageSample<uint16_t>(
      maskPlane, outPlane, nullptr, row, col, rows, cols, coverage, coverageRowBytes,
      [level](uint16_t m, uint16_t, uint16_t& c, int32_t) { return RaiseToLevel16(m, level, c); });
}

void RaiseCoverageToLevelPlane8(int32_t maskPlane, int32_t outPlane, int32_t levelPlane,
                                int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* coverage, ptrdiff_t coverageRowBytes) {
  // RaiseToLevel8 already has the visitor's parameters, noise byte included, so it is passed
  // directly.
  ForEachCoverageSample8(maskPlane, outPlane, &levelPlane, row, col, rows, cols, coverage,
                         coverageRowBytes, RaiseToLevel8);
}

void RaiseCoverageToLevelPlane16(int32_t maskPlane, int32_t outPlane, int32_t levelPlane,
                                 int32_t row, int32_t col, int32_t rows, int32_t cols,
                                 uint16_t* coverage, ptrdiff_t coverageRowBytes) {
  // The lambda only drops the column, which RaiseToLevel16 has no use for because it takes no
  // noise.
  ForEachCoverageSample<uint16_t>(
      maskPlane, outPlane, &levelPlane, row, col, rows, cols, coverage, coverageRowBytes,
      [](uint16_t m, uint16_t level, uint16_t& c, int32_t) { return RaiseToLevel16(m, level, c); });
}

}  // namespace gvf::kernels
