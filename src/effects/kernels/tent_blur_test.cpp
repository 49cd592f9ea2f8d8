/*
 * Compares TentBlur with a slow reference that adds up the weighted samples one by one.
 * ExpectTheDirectSums blurs a random source through PlaneOf views and repeats both passes with
 * Tent, the second over the 16-bit results of the first, since what the first pass loses has to
 * match too. The tests vary the radius, the rectangles and the sample width.
 */
#include "effects/kernels/tent_blur.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/errors/exceptions.h"
#include "tests/support/random.h"
#include "tests/support/sample_grid.h"

namespace gvf::fx {
namespace {

template <class Sample>
FXPlane PlaneOf(SampleGrid<Sample>& grid) {
  return {
      {0, 0, grid.cols, grid.rows}, grid.samples.data(), grid.Rows().rowBytes, 8 * sizeof(Sample)};
}

// The weighted sum around `position` of a line of `length` samples, over the square of the radius.
template <class SampleAt>
int64_t Tent(int64_t radius, int position, int length, bool rounds, SampleAt sampleAt) {
  int64_t sum = 0;
  for (int i = 0; i < length; ++i)
    sum += std::max<int64_t>(radius - std::abs(i - position), 0) * sampleAt(i);
  // The weights add up to the square of the radius, 1 + 2 + 1 = 4 for radius 2; adding half the
  // divisor before dividing rounds to nearest.
  return (2 * sum + (rounds ? radius * radius : 0)) / (2 * radius * radius);
}

template <class Sample>
void ExpectTheDirectSums(int radius, const GRect& from, const GRect& to, Random& random) {
  constexpr int kScale = sizeof(Sample) == 1 ? 256 : 1;
  SampleGrid<Sample> source(from.Height(), from.Width(), [&](int, int) {
    // About three samples in four are full, which drives the sums close to their largest values.
    return (random.OneIn(4) ? random.Int(0, kFull88) : kFull88) / kScale;
  });
  SampleGrid<uint16_t> between(from.Height(), to.Width());
  SampleGrid<uint16_t> result(to.Height(), to.Width());
  const auto blur = sizeof(Sample) == 1 ? &TentBlur::Blur8 : &TentBlur::Blur16;
  (TentBlur().*blur)(radius << 16, PlaneOf(source), PlaneOf(between), PlaneOf(result), from, to);

  const bool rounds = sizeof(Sample) == 1 && radius > 50;
  const SampleGrid<uint16_t> across(between.rows, between.cols, [&](int y, int x) {
    // The position is relative to the source and may lie outside it; Tent adds only samples that
    // exist, so everything beyond the source counts as 0.
    return Tent(radius, x + to.left - from.left, source.cols, rounds,
                [&](int i) { return source(y, i) * kScale; });
  });
  const SampleGrid<uint16_t> expected(result.rows, result.cols, [&](int y, int x) {
    return Tent(radius, y + to.top - from.top, across.rows, rounds,
                [&](int i) { return across(i, x); });
  });
  EXPECT_EQ(result.samples, expected.samples) << radius << " over " << source.cols;
}

TEST(TentBlur, EqualsTheDirectSums) {
  Random random;
  // 50 and 51 lie on either side of the change from truncating to rounding; 2 and 250 are the
  // limits of RadiusOf.
  for (const int r : {2, 50, 51, 182, 250}) {
    const std::pair<GRect, GRect> kCases[] = {
        {{-7, 3, -4, 4}, {-6 - r, 2, -5 + r, 5}},                  // Narrow and growing.
        {{0, 0, 2 * r + 9, 2 * r + 3}, {r, r - 1, r + 9, r + 4}},  // Wide and shrinking.
        {{0, 0, r + 1, r}, {1 - r, r - 1, 3, 2 * r - 1}}};
    for (const auto& [from, to] : kCases) {
      ExpectTheDirectSums<uint8_t>(r, from, to, random);
      ExpectTheDirectSums<uint16_t>(r, from, to, random);
    }
  }
}

TEST(TentBlur, LimitsTheRadiusAndTheWidth) {
  EXPECT_EQ(TentBlur::RadiusOf(kFixedHalf), 2);
  EXPECT_EQ(TentBlur::RadiusOf(3 * kFixedOne + 1), 3);
  EXPECT_EQ(TentBlur::RadiusOf(INT32_MAX), 250);

  Random random;
  ExpectTheDirectSums<uint8_t>(2, {0, 0, 628, 1}, {0, 0, 628, 1}, random);
  EXPECT_THROW(ExpectTheDirectSums<uint8_t>(2, {0, 0, 629, 1}, {0, 0, 629, 1}, random),
               Quellmark::OperationFailedException);
}

}  // namespace
}  // namespace gvf::fx
