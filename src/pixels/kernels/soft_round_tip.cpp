/*
 * Renders the tip sample by sample. DepthAt turns and stretches a sample's place and sorts it into
 * outside, core or edge; RenderTip writes the first two itself and hands an edge depth to the
 * lambda of the 8-bit or 16-bit entry point, which turns it into a sample. Curve mode reads the
 * table behind SoftTipCurve, built once on first use.
 */
#include "pixels/kernels/soft_round_tip.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/dithered_product.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::kernels {
namespace {

constexpr int32_t kCurveSize = 1024;
// 255 * 256, so adding a noise byte of up to 255 gives at most 65535, and the shift by 8 still
// yields 255.
constexpr double kCurveTop = 65280;
constexpr uint32_t kLargestReach = 65535;
constexpr uint32_t kLargestDistance = (uint32_t{1} << 30) - 1;

// The straight part must touch the Gaussian and reach 0 at x = 1, which requires 2 * a * x0 * (1 -
// x0) = 1; x0, about 0.912, is the larger root. There the line has the curve's value and slope, so
// the join has no kink.
std::array<uint16_t, 1024> BuildCurve() {
  const double a = std::log(510.0);
  const double x0 = (1 + std::sqrt(1 - 2 / a)) / 2;
  const double atTangent = std::exp(-a * x0 * x0);
  std::array<uint16_t, 1024> curve{};
  for (int32_t i = 0; i < kCurveSize; ++i) {
    const double x = double(i) / kCurveSize;
    const double f = x < x0 ? std::exp(-a * x * x) : atTangent * (1 - x) / (1 - x0);
    curve[i] = static_cast<uint16_t>(std::floor(kCurveTop * f + 0.5));
  }
  return curve;
}

// Where a sample lies in the tip: nothing, the hard core, or a depth 1..65536 into the soft edge.
struct TipDepth {
  enum Kind { kOutside, kCore, kEdge } kind;
  // A depth of 65536 is kept as 0; the mask in CurveAt and the ramp's tests for 0 turn it into
  // full.
  uint32_t q = 0;
};

TipDepth DepthAt(int32_t i, int32_t j, int32_t verticalPhase, int32_t horizontalPhase,
                 int32_t divisorA, int32_t divisorB, int32_t cosine, int32_t sine,
                 uint16_t softness) {
  const auto x = static_cast<uint32_t>(4 * (2 - horizontalPhase) + 16 * j);
  const auto y = static_cast<uint32_t>(4 * (2 - verticalPhase) + 16 * i);
  const auto c = static_cast<uint32_t>(cosine);
  const auto s = static_cast<uint32_t>(sine);
  // Unsigned products wrap instead of overflowing, and the cast reads a negative coordinate back.
  const auto u = static_cast<int32_t>(x * c - y * s);
  const auto w = static_cast<int32_t>(y * c + x * s);
  const int64_t a = std::llabs(std::llabs(int64_t{u}) / divisorA);
  const int64_t b = std::llabs(std::llabs(int64_t{w}) / divisorB);
  if (a > kLargestReach || b > kLargestReach) return {TipDepth::kOutside};
  const auto lo = static_cast<uint32_t>(std::min(a, b));
  const auto hi = static_cast<uint32_t>(std::max(a, b));
  if (hi == 0) return {TipDepth::kCore};
  const uint32_t h = uint32_t{HypotenuseTable()[(lo * 256) / hi]} * hi;
  if (h > kLargestDistance) return {TipDepth::kOutside};
  // Depth from the rim as a share of softness. With h >> 14 at 49152 and softness 32768, q is
  // 65536 * 16384 / 32768, or 32768, halfway; with h >> 14 at 32768 it is 65536, so core.
  // kLargestDistance keeps h >> 14 within 65535, so the product fits 32 bits.
  const uint32_t q = (uint32_t{0} - (h >> 14) * 65536u) / softness;
  if (q > 65535) return {TipDepth::kCore};
  return {TipDepth::kEdge, q};
}

template <class Sample, class Edge>
void RenderTip(Sample* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
               int32_t verticalPhase, int32_t horizontalPhase, int32_t divisorA, int32_t divisorB,
               int32_t cosine, int32_t sine, int32_t mode, uint16_t softness, Edge edge) {
  if (rows < 1 || cols < 1) return;
  Require(divisorA != 0 && divisorB != 0 && softness != 0);
  for (int32_t i = 0; i < rows; ++i) {
    Sample* out = RowOf(dst, i, dstRowBytes);
    for (int32_t j = 0; j < cols; ++j) {
      const TipDepth depth =
          DepthAt(i, j, verticalPhase, horizontalPhase, divisorA, divisorB, cosine, sine, softness);
      switch (depth.kind) {
        case TipDepth::kOutside:
          out[j] = 0;
          break;
        case TipDepth::kCore:
          out[j] = SampleTraits<Sample>::kFull;
          break;
        case TipDepth::kEdge:
          out[j] = edge(mode, depth.q, NoisePlace{j, i});
          break;
      }
    }
  }
}

// q = 65535 gives index 0, the top of the curve; q = 1 gives 1023, its faint end.
uint16_t CurveAt(uint32_t q) { return SoftTipCurve()[((65536 - q) >> 6) & (kCurveSize - 1)]; }

}  // namespace

const std::array<uint16_t, 1024>& SoftTipCurve() {
  static const std::array<uint16_t, 1024> curve = BuildCurve();
  return curve;
}

void SoftRoundTip8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                   int32_t verticalPhase, int32_t horizontalPhase, int32_t divisorA,
                   int32_t divisorB, int32_t cosine, int32_t sine, int32_t mode,
                   uint16_t softness) {
  RenderTip(dst, rows, cols, dstRowBytes, verticalPhase, horizontalPhase, divisorA, divisorB,
            cosine, sine, mode, softness,
            [](int32_t kind, uint32_t q, NoisePlace place) -> uint8_t {
              if (kind == kSoftTipCurve) return (CurveAt(q) + *NoiseAt(place)) >> 8;
              if (kind != kSoftTipRamp) return 0;
              if (q == 0) return kFull8;
              // Rounds up and takes 1 off, so the ramp runs from 0 at q = 1 to 254 at q = 65535,
              // and 255 stays for q = 0.
              return static_cast<uint8_t>((uint64_t{255} * q + 65535) / 65536 - 1);
            });
}

void SoftRoundTip16(uint16_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                    int32_t verticalPhase, int32_t horizontalPhase, int32_t divisorA,
                    int32_t divisorB, int32_t cosine, int32_t sine, int32_t mode,
                    uint16_t softness) {
  RenderTip(dst, rows, cols, dstRowBytes, verticalPhase, horizontalPhase, divisorA, divisorB,
            cosine, sine, mode, softness, [](int32_t kind, uint32_t q, NoisePlace) -> uint16_t {
              if (kind == kSoftTipCurve) return (uint32_t{CurveAt(q)} * 128 + 127) / 255;
              if (kind != kSoftTipRamp) return 0;
              return q == 0 ? kFull16 : static_cast<uint16_t>(q / 2);
            });
}

}  // namespace gvf::kernels
