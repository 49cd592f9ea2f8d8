/*
 * Fills tables with random neighbour indices, row offsets and noise, applies such tables to sample
 * rows, and averages mosaic cells. The fill functions all step one shared seed, so the number and
 * order of their draws decide what later fills produce. The applying functions draw nothing: they
 * find each row's slice through an offset chosen by the row's index, so a row gets the same
 * pattern however the bands are cut. The darken and lighten picks read indices from the plane that
 * receives their samples, so those indices must be in place first.
 */
#include "pixels/neighborhood/random/random_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/geometry/rect.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/neighborhood/median/median_rows.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

// 3-bit random fields name neighbours; the sample itself (4) is never drawn.
constexpr std::array<uint8_t, 8> kDrawnNeighbour = {0, 1, 2, 3, 8, 5, 6, 7};
constexpr int32_t kIndexesPerDraw = 4;
// Fields start four bits apart but three bits of each are used, so a draw supplies its indices
// from bits 0, 4, 8 and 12 upward.
constexpr int kIndexFieldBits = 4;

constexpr int32_t kSqrt2Of13 = 11585;  // sqrt(2) in 2^13.

// A mosaic cell's mean is a multiplication by the reciprocal of its area in these bits.
constexpr int32_t kMosaicReciprocalBits = 24;
constexpr int32_t kGaussianDraws = 3;
constexpr int32_t kFloatGaussianTerms = 6;
constexpr uint32_t kFloatFieldMask = 0x0FFFFFFF;
constexpr float kFloatFieldUnit = 1.0f / (1 << 27);
constexpr int32_t kLargestNoise = 32767;

// The signed 12-bit fields of a draw in bits 16..27 and 4..15.
constexpr int32_t HighField(int32_t r) {
  // The left shift brings bit 27 to the sign position and the arithmetic right shift extends it,
  // so a field of 0xFFF becomes -1 and 0x800 becomes -2048.
  return static_cast<int32_t>(static_cast<uint32_t>(r) << 4) >> 20;
}
constexpr int32_t LowField(int32_t r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r) << 16) >> 20;
}

// In 64 bits, so that no amount overflows; the tables clamp or narrow the result.
int64_t UniformValue(int32_t amount) {
  // For a draw that is not negative the remainder is 0..2 * amount, which the subtraction centres
  // on zero. With amount 1, remainders 0, 1, 2 become -1, 0, 1.
  return StepRandomSeed() % (2 * int64_t{amount} + 1) - amount;
}

// Adds six uniform fields, two from each draw. A field spans 4096 steps with variance 4096^2 / 12,
// so six have a standard deviation of 4096 / sqrt(2). Multiplying by sqrt(2) * amount and dividing
// by 4096 brings that to about the amount.
int64_t GaussianValue(int32_t amount) {
  int64_t sum = 0;
  for (int32_t i = 0; i < kGaussianDraws; ++i) {
    const int32_t r = StepRandomSeed();
    sum += HighField(r) + LowField(r);
  }
  // Both shifts round to nearest by adding half first. Amount 40 gives a scale of 467496 >> 13 =
  // 57.
  const int64_t scale = (amount * int64_t{kSqrt2Of13} + 4096) >> 13;
  return (sum * scale + 2048) >> 12;
}

// The darker or lighter of each sample and the neighbour that its index names.
template <class Choose>
void PickBy(const uint8_t* src, uint8_t* indexes, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
            ptrdiff_t indexRowBytes, Choose choose) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(indexes, indexRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      // The index has to be read before its byte is overwritten. The neighbour may lie one row or
      // column outside the band, so the source needs that margin.
      const uint8_t index = destination[y][x];
      destination[y][x] =
          choose(source[y][x], source[y + NeighbourRow(index)][x + NeighbourColumn(index)]);
    }
  }
}

template <class Sample, class Noise>
void AddNoise(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const Noise* noiseTable, const uint16_t* rowOffsets,
              int32_t firstRowIndex, int32_t columnOffset) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    // The offsets count noise entries, not bytes. The table must reach cols entries past the
    // largest sum of row and column offset used.
    const Noise* noise = noiseTable + columnOffset + rowOffsets[firstRowIndex + y];
    const Sample* in = source[y];
    Sample* out = destination[y];
    for (int32_t x = 0; x < cols; ++x) {
      if constexpr (std::is_same_v<Sample, float>) {
        // Float samples may leave the nominal range here, while integer ones are clamped below.
        out[x] = in[x] + noise[x];
      } else {
        // The sum is formed in int, so 250 + 10 reaches the clamp as 260 and becomes 255 instead
        // of wrapping.
        out[x] = static_cast<Sample>(
            std::clamp<int32_t>(in[x] + noise[x], 0, SampleTraits<Sample>::kFull));
      }
    }
  }
}

// The noise tables of the parameters, placed by the band origin within the bounds.
template <class Sample, class Noise>
void AddNoiseFromParameters(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                            ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const KernelParameters& parameters = KernelParams();
  // p1, p2 and p3 carry addresses, so the tables and the rectangle must stay alive during the
  // call. The band origin must not lie above or left of the bounds, or the row index or column
  // offset turns negative.
  const VRect& bounds = *ParameterAddress<const VRect>(parameters.p3);
  AddNoise(src, dst, rows, cols, srcRowBytes, dstRowBytes,
           ParameterAddress<const Noise>(parameters.p1),
           ParameterAddress<const uint16_t>(parameters.p2), parameters.bandTop - bounds.top,
           parameters.bandLeft - bounds.left);
}

}  // namespace

void DiffuseCodeFill(uint8_t* indexes, uint16_t count) {
  int32_t i = 0;
  for (; i + kIndexesPerDraw <= count; i += kIndexesPerDraw) {
    const int32_t r = StepRandomSeed();
    for (int32_t k = 0; k < kIndexesPerDraw; ++k) {
      indexes[i + k] = kDrawnNeighbour[(r >> (k * kIndexFieldBits)) & 7];
    }
  }
  // When the count is a multiple of four no further draw is made, so the seed advances by exactly
  // count / 4 steps. Otherwise one more draw serves the one to three indices left, lowest field
  // first.
  if (i == count) return;
  int32_t r = StepRandomSeed();
  for (; i < count; ++i, r >>= kIndexFieldBits) indexes[i] = kDrawnNeighbour[r & 7];
}

void SpreadOffsetFill(uint16_t* values, int32_t count, uint16_t mask, int32_t minimumStep) {
  // The first value is therefore also kept minimumStep away from 0.
  uint16_t previous = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t value;
    do {
      value = static_cast<uint16_t>(StepRandomSeed() & mask);
    } while (std::abs(static_cast<int16_t>(value - previous)) < minimumStep);
    values[i] = previous = value;
  }
}

void IndexRowsFromOffsets(uint8_t* indexPlane, int32_t rows, int32_t bytesPerRow,
                          ptrdiff_t indexRowBytes, const uint8_t* indexTable,
                          const uint16_t* rowOffsets, int32_t firstRowIndex, int32_t columnOffset) {
  for (int16_t y = 0; y < rows; ++y) {
    kPixelRoutines.copyBytes(indexTable + rowOffsets[firstRowIndex + y] + columnOffset,
                             RowAt(indexPlane, y, indexRowBytes), bytesPerRow);
  }
}

void DiffuseDarkenPick(const uint8_t* src, uint8_t* indexes, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t indexRowBytes) {
  PickBy(src, indexes, rows, cols, srcRowBytes, indexRowBytes,
         [](uint8_t a, uint8_t b) { return std::min(a, b); });
}

void DiffuseLightenPick(const uint8_t* src, uint8_t* indexes, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t indexRowBytes) {
  PickBy(src, indexes, rows, cols, srcRowBytes, indexRowBytes,
         [](uint8_t a, uint8_t b) { return std::max(a, b); });
}

void UniformNoiseFill16(int16_t* values, uint16_t count, int16_t amount) {
  // The span fits 16 bits for amounts up to 16383. Amount 0 gives a span of 1 and a table of
  // zeros.
  const auto span = static_cast<int16_t>(2 * amount + 1);
  for (int32_t i = 0; i < count; ++i) {
    values[i] = static_cast<int16_t>(StepRandomSeed() % span - amount);
  }
}

void GaussianNoiseFill16(int16_t* values, uint16_t count, int16_t amount) {
  // The extreme draws reach about 4.24 times the amount, so amounts above roughly 7,700 can go
  // beyond 16 bits; NoiseFill16 clamps for such amounts.
  for (int32_t i = 0; i < count; ++i) values[i] = static_cast<int16_t>(GaussianValue(amount));
}

void NoiseFill16(int16_t* values, int32_t count, int32_t amount, int32_t mode) {
  for (int32_t i = 0; i < count; ++i) {
    // Every mode other than kGaussianNoise means uniform. Gaussian values take three draws each
    // and uniform ones a single draw, so the mode also changes where the seed ends up.
    const int64_t value = mode == kGaussianNoise ? GaussianValue(amount) : UniformValue(amount);
    values[i] = static_cast<int16_t>(std::clamp<int64_t>(value, -kLargestNoise, kLargestNoise));
  }
}

void NoiseFillF32(float* values, int32_t count, float amount, int32_t mode) {
  // Keeps 28 bits and scales by 2^-27, which gives 0 to 2. Subtracting 1, or the amount after
  // multiplying, centres the value on zero.
  const auto draw = [] {
    return static_cast<float>(static_cast<uint32_t>(StepRandomSeed()) & kFloatFieldMask) *
           kFloatFieldUnit;
  };
  const auto scale = static_cast<float>(std::sqrt(2.0) * amount);
  for (int32_t i = 0; i < count; ++i) {
    if (mode != kGaussianNoise) {
      values[i] = draw() * amount - amount;
      continue;
    }
    float sum = 0;
    for (int32_t k = 0; k < kFloatGaussianTerms; ++k) sum += draw() - 1.0f;
    values[i] = sum * scale;
  }
}

void AddNoiseRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const int16_t* noiseTable,
                   const uint16_t* rowOffsets, int32_t firstRowIndex, int32_t columnOffset) {
  AddNoise(src, dst, rows, cols, srcRowBytes, dstRowBytes, noiseTable, rowOffsets, firstRowIndex,
           columnOffset);
}

void AddNoiseRows16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  AddNoiseFromParameters<uint16_t, int16_t>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void AddNoiseRowsF32(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  AddNoiseFromParameters<float, float>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void MosaicCells8(const uint8_t* src, uint8_t* dst, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                  int32_t cellRows, int32_t cellsPerRow, int32_t cellHeight, int32_t cellWidth) {
  // An empty cell would make the area zero and the reciprocal a division by zero.
  if (cellHeight < 1 || cellWidth < 1) return;
  const auto area = static_cast<uint32_t>(cellHeight * cellWidth);
  const uint32_t reciprocal = (uint32_t{1} << kMosaicReciprocalBits) / area;
  // From 33,157 samples on, the rounded-down reciprocal would give a bright flat cell back a level
  // darker; such cells take the exact mean instead.
  const bool exact = !TruncatedReciprocalKeepsLevels(area, kMosaicReciprocalBits);
  for (int32_t row = 0; row < cellRows; ++row) {
    for (int32_t cell = 0; cell < cellsPerRow; ++cell) {
      const auto source = RowsOf(src, srcRowBytes).From(row * cellHeight, cell * cellWidth);
      const auto destination = RowsOf(dst, dstRowBytes).From(row * cellHeight, cell * cellWidth);
      // Starting from half the area rounds to nearest. For samples 1, 2, 3, 4 the sum is 2 + 10 =
      // 12, the reciprocal is 4194304, and the product shifts down to 3.
      uint64_t sum = area / 2;
      for (int32_t y = 0; y < cellHeight; ++y) {
        for (int32_t x = 0; x < cellWidth; ++x) sum += source[y][x];
      }
      const auto mean =
          static_cast<uint8_t>(exact ? sum / area : (sum * reciprocal) >> kMosaicReciprocalBits);
      // The cell is filled after all its samples have been summed, and no other cell reads them.
      kPixelRoutines.fillPlane(destination.first, cellHeight, cellWidth, dstRowBytes, mean);
    }
  }
}

}  // namespace gvf
