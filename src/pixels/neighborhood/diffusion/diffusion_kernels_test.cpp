/*
 * Checks the entries of kFilterKernels for the diffusion engine on planes small enough to follow
 * by hand. Two styles are used: planes whose answer is known beforehand, such as constants and
 * ramps, and random planes compared with slow scalar models written out here. Field supplies the
 * margin that the relaxations read around the piece, while the blend and step tests build padded
 * vectors and pass a pointer to the first inner sample. NaiveAdaptive and NaiveBlend are integer
 * models compared for exact equality, so a change of rounding or shift in a kernel must be made in
 * its model too.
 */
#include <gmock/gmock.h>

#include "foundation/math/wide.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using testing::Each;

// A plane of accumulators with a margin of `margin` around rows by cols.
struct Field {
  // The plane has the margin on all four sides, so Field(5, 5, 2) has a stride of 9 and 81
  // samples. They start at zero.
  Field(int32_t rows, int32_t cols, int32_t margin)
      : rows(rows),
        cols(cols),
        margin(margin),
        stride(cols + 2 * margin),
        values(static_cast<size_t>(rows + 2 * margin) * stride) {}

  // Covers the margin as well, since the kernels read it. Samples are visited row by row, which
  // fixes the order in which a random valueAt draws its numbers.
  template <class ValueAt>
  void Fill(ValueAt valueAt) {
    for (int32_t y = -margin; y < rows + margin; ++y) {
      for (int32_t x = -margin; x < cols + margin; ++x) (*this)(y, x) = valueAt(y, x);
    }
  }
  // Coordinates count from the inner piece, so they may run from -margin up to rows + margin - 1
  // or cols + margin - 1. With 5 by 5 and a margin of 2, (0, 0) is values[2 * 9 + 2] = values[20].
  int32_t& operator()(int32_t y, int32_t x) { return values[(y + margin) * stride + x + margin]; }
  int32_t* First() { return &(*this)(0, 0); }

  int32_t rows, cols, margin;
  // Must stay declared before values: members are initialised in order of declaration, and the
  // size of values is computed from stride.
  ptrdiff_t stride;
  std::vector<int32_t> values;
};

TEST(Accumulators, RoundTripSamples) {
  std::vector<int32_t> acc(256);
  std::vector<uint8_t> bytes(256);
  for (int32_t v = 0; v < 256; ++v) acc[v] = v * 65536;
  kFilterKernels.storeAccumulator8(acc.data(), bytes.data(), nullptr, 16, 16, 16, 16);
  for (int32_t v = 0; v < 256; ++v) ASSERT_EQ(bytes[v], v);
  // -1 is a tiny fraction below zero and has to come out as 0, while 300 has to clamp to 255. The
  // third sample holds 2 in the accumulator but is masked off, so the 9 already in the destination
  // must survive.
  acc[0] = -1;
  acc[1] = 300 << 16;
  const std::vector<uint8_t> mask = {1, 1, 0};
  bytes[2] = 9;
  kFilterKernels.storeAccumulator8(acc.data(), bytes.data(), mask.data(), 1, 3, 3, 3);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[2], 9);

  const uint8_t a[] = {10, 20};
  const uint8_t b[] = {30, 5};
  int32_t difference[2];
  kFilterKernels.differenceToAccumulator8(a, b, difference, 1, 2, 2, 2, false);
  EXPECT_EQ(difference[0], 20 * 65536);
  EXPECT_EQ(difference[1], -15 * 65536);
  // With the flag set, b is still passed but must not count: the second sample becomes -20, not 5
  // - 20 = -15.
  kFilterKernels.differenceToAccumulator8(a, b, difference, 1, 2, 2, 2, true);
  EXPECT_EQ(difference[1], -20 * 65536);

  // Smoothing keeps the plane's edges and a constant.
  const std::vector<uint16_t> deep(12, 1000);
  std::vector<int32_t> loaded(12);
  // Twelve samples with a width of 4 make three rows, so the call covers both edge samples and
  // smoothed inner ones. The weights sum to 16, which is why a constant must come back exactly.
  kFilterKernels.loadAccumulator16(deep.data(), loaded.data(), 12, 4, true);
  EXPECT_THAT(loaded, Each(1000 * 256));
  float unit = 0;
  kFilterKernels.accumulatorToFloat8(&loaded[0], &unit, 1, 1, 1, 1);
  // The conversion drops the fraction: 1000 * 256 = 256000, and 256000 / 65536 = 3.9 gives 3.
  EXPECT_EQ(unit, 3.0f);
  kFilterKernels.floatToAccumulator16(&loaded[0], &unit, 1, 1, 1, 1);
  // One step of the 8-bit scale is 128 steps of the 16-bit one, so 3 becomes 384, held as 384 *
  // 256.
  EXPECT_EQ(loaded[0], 384 * 256);
  // The expected values are those of adding a half and truncating toward zero: 2.5 gives 3, and
  // -0.7 gives -0.2 and then 0. The last value would overflow the accumulator and has to saturate.
  const float units[] = {2.5f, -0.7f, 1e9f};
  kFilterKernels.floatToAccumulator8(loaded.data(), units, 1, 3, 3, 3);
  EXPECT_THAT((std::vector(loaded.begin(), loaded.begin() + 3)),
              testing::ElementsAre(3 * 65536, 0, INT32_MAX));
}

TEST(Accumulators, CopyWhereBothMasksAreSet) {
  const uint8_t mask[] = {1, 0, 9, 9, 0, 3};
  const uint8_t second[] = {1, 1, 0, 5, 0, 0};
  const uint16_t from[] = {10, 11, 12, 13, 14, 15, 16, 17};
  uint16_t to[8] = {};
  // The samples have a stride of 4 and the mask a stride of 3, so to[3] and to[7] lie in the gap
  // between rows and stay 0. Any non-zero mask byte counts as set, not just 1 or 255.
  kFilterKernels.copyUnderMask16(from, to, mask, nullptr, 2, 3, 4, 4, 3);
  EXPECT_THAT(to, testing::ElementsAre(10, 0, 12, 0, 14, 0, 16, 0));
  uint8_t bytes[6] = {};
  const uint8_t source[] = {1, 2, 3, 4, 5, 6};
  kFilterKernels.copyUnderMask8(source, bytes, mask, second, 2, 3, 3, 3, 3);
  EXPECT_THAT(bytes, testing::ElementsAre(1, 0, 0, 4, 0, 0));
}

// A linear field has no second or higher differences, so every relaxation must leave it exactly as
// it is. The calls share one field, and the comparison with the model at the end covers them all,
// margin included. The margin of 5 is what the adaptive relaxation needs.
TEST(Relaxations, RampsAreFixedPoints) {
  const auto ramp = [](int32_t y, int32_t x) { return (3 * x + 5 * y + 7) << 16; };
  Field field(6, 7, 5);
  std::vector<uint8_t> mask(6 * 7, 1);
  field.Fill(ramp);
  EXPECT_TRUE(kFilterKernels.relaxHarmonicMasked(field.First(), 6, 7, field.stride, mask.data(),
                                                 nullptr, 7, 7, 50));
  EXPECT_TRUE(kFilterKernels.relaxBiharmonicMasked(field.First(), 6, 7, field.stride, mask.data(),
                                                   nullptr, 7, 7, 50));
  EXPECT_TRUE(kFilterKernels.relaxSixthOrderMasked(field.First(), 6, 7, field.stride, mask.data(),
                                                   nullptr, 7, 7, 50));
  // The first sweep changes nothing, so the relaxation stops after 1 of the 50.
  EXPECT_EQ(kFilterKernels.relaxBiharmonic(field.First(), 6, 7, field.stride, 50), 1);
  std::vector<std::vector<int32_t>> planes(6, std::vector<int32_t>(field.values.size()));
  AdaptiveWork work;
  // Work planes are addressed like the field, from the first inner sample with the same stride.
  // Here that is 5 * 17 + 5 = 90 samples into each plane, which leaves room for access at negative
  // offsets.
  for (size_t i = 0; i < work.size(); ++i)
    work[i] = planes[i].data() + (field.First() - field.values.data());
  EXPECT_EQ(
      kFilterKernels.relaxAdaptive(field.First(), 6, 7, field.stride, mask.data(), 7, 50, work), 0);
  Field model(6, 7, 5);
  model.Fill(ramp);
  EXPECT_EQ(field.values, model.values);

  std::vector<uint8_t> empty(6 * 7, 0);
  EXPECT_FALSE(kFilterKernels.relaxHarmonicMasked(field.First(), 6, 7, field.stride, empty.data(),
                                                  nullptr, 7, 7, 50));
  EXPECT_EQ(field.values, model.values);
}

// The adaptive relaxation step by step, over the piece grown by the five samples of its margin:
// the smoothed field, its gradient, the tensor of the gradients around each sample, then explicit
// steps of the flux that the tensor makes of the field's own gradient.
std::vector<int32_t> NaiveAdaptive(Field field, const std::vector<uint8_t>& mask,
                                   int32_t iterations) {
  const int32_t rows = field.rows;
  const int32_t cols = field.cols;
  Field smooth = field, g1 = field, g2 = field, t3 = field, t4 = field, t5 = field;
  // Visits the piece and its margin less `border` outer rings. Each stage gives up as many rings
  // as its stencil reaches into the stage before: 1 for smoothing, 2 for gradients, 4 for the 5x5
  // window, and 5 for the divergence, which is the piece itself. That is why five samples of
  // margin suffice.
  const auto within = [&](int32_t border, auto visit) {
    for (int32_t y = border - 5; y < rows + 5 - border; ++y) {
      for (int32_t x = border - 5; x < cols + 5 - border; ++x) visit(y, x);
    }
  };
  within(1, [&](int32_t y, int32_t x) {
    smooth(y, x) = (field(y, x - 1) + field(y, x + 1) + field(y - 1, x) + field(y + 1, x) +
                    4 * field(y, x) + 4) >>
                   3;
  });
  int64_t slope = 0;
  // g1 is the vertical gradient, upper minus lower, and g2 the horizontal one, right minus left.
  // The shift brings them to whole 8-bit steps, so that their products below fit 32 bits.
  within(2, [&](int32_t y, int32_t x) {
    g1(y, x) = (smooth(y - 1, x) - smooth(y + 1, x)) >> 16;
    g2(y, x) = (smooth(y, x + 1) - smooth(y, x - 1)) >> 16;
    slope += std::abs(g1(y, x)) + std::abs(g2(y, x));
  });
  if (slope == 0) return field.values;
  within(4, [&](int32_t y, int32_t x) {
    // The weights sum to 4 + 4 * 2 + 20 = 32, so the shift by 5 makes a weighted mean and the
    // initial 16 rounds it.
    int32_t p = 16, q = 16, a = 16;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        const int32_t weight = dy == 0 && dx == 0 ? 4 : std::abs(dy) + std::abs(dx) == 1 ? 2 : 1;
        p += weight * g1(y + dy, x + dx) * g1(y + dy, x + dx);
        q += weight * g2(y + dy, x + dx) * g2(y + dy, x + dx);
        a += weight * g1(y + dy, x + dx) * g2(y + dy, x + dx);
      }
    }
    p >>= 5;
    q >>= 5;
    a >>= 5;
    // Unsigned, because the squares may pass 32 bits and must then wrap in a defined way: 4 * a *
    // a does so once a reaches 32768, which crossed gradients of about 181 already give.
    const auto b = static_cast<uint32_t>(p - q);
    const int32_t r =
        LongSquareRoot(b * b + 4 * static_cast<uint32_t>(a) * static_cast<uint32_t>(a));
    // The larger eigenvalue of the matrix (p a; a q), less p. This makes (a, v), read as (x, y),
    // the direction along the edge, across the gradient. The ramp 3x + 5y has g1 = -10 and g2 = 6,
    // so p = 100, q = 36, a = -60, r = 136 and v = 36: a step of (-60, 36) stays at the same
    // height.
    const int32_t v = ((r + q + p + 1) >> 1) - p;
    // Scales the squared length of (a, v) to about 65, so t3 + t5 never exceeds that. The 0.1
    // keeps the division defined where both are zero, and the tensor is then zero too.
    const double f = 65 / (static_cast<double>(v) * v + static_cast<double>(a) * a + 0.1);
    t3(y, x) = static_cast<int32_t>(static_cast<double>(a) * a * f);
    t4(y, x) = static_cast<int32_t>(static_cast<double>(v) * a * f);
    t5(y, x) = static_cast<int32_t>(static_cast<double>(v) * v * f);
  });
  for (int32_t iteration = 0; iteration < iterations; ++iteration) {
    // The gradient planes are reused for the flux. It is computed for the whole piece before any
    // sample moves, so the result doesn't depend on the order of the updates below.
    within(4, [&](int32_t y, int32_t x) {
      // Shifting first leaves room for the product: a difference of 510 * 65536 times 65 would
      // pass 32 bits. It also sets the step size, as 64 * (d >> 8) is about d / 4.
      const int32_t dx = (field(y, x + 1) - field(y, x - 1)) >> 8;
      const int32_t dy = (field(y + 1, x) - field(y - 1, x)) >> 8;
      g1(y, x) = t3(y, x) * dx + t4(y, x) * dy;
      g2(y, x) = t4(y, x) * dx + t5(y, x) * dy;
    });
    int64_t change = 0;
    within(5, [&](int32_t y, int32_t x) {
      // The mask has no margin and a stride of cols, which works because a border of 5 visits only
      // the piece itself.
      if (mask[y * cols + x] == 0) return;
      const int32_t divergence = g1(y, x + 1) - g1(y, x - 1) + g2(y + 1, x) - g2(y - 1, x);
      field(y, x) += divergence;
      change += std::abs(divergence);
    });
    if (change == 0) break;
  }
  return field.values;
}

TEST(Relaxations, AdaptiveDiffusionFollowsItsTensor) {
  // A difference of two planes with a hard diagonal edge, whose crossed gradients outgrow 32 bits
  // under the tensor's root, and noise.
  Random random(31);
  Field field(7, 9, 5);
  field.Fill([&](int32_t y, int32_t x) {
    return (x > y ? 240 + random.Int(0, 12) : -240 - random.Int(0, 12)) * 65536;
  });
  std::vector<uint8_t> mask(7 * 9);
  for (uint8_t& m : mask) m = random.Int(0, 3) != 0;
  const std::vector<int32_t> before = field.values;
  const std::vector<int32_t> model = NaiveAdaptive(field, mask, 3);
  std::vector<std::vector<int32_t>> planes(6, std::vector<int32_t>(field.values.size()));
  AdaptiveWork work;
  for (size_t i = 0; i < work.size(); ++i) {
    work[i] = planes[i].data() + (field.First() - field.values.data());
  }
  EXPECT_EQ(
      kFilterKernels.relaxAdaptive(field.First(), 7, 9, field.stride, mask.data(), 9, 3, work), 0);
  EXPECT_EQ(field.values, model);
  // Shows that the field really moved; without this, a kernel and a model that both did nothing
  // would agree.
  EXPECT_NE(field.values, before);
}

TEST(Relaxations, HarmonicFillsAHoleSmoothly) {
  // A hole inside a plane of 100 relaxes to 100; outside the mask nothing moves.
  Field field(5, 5, 2);
  field.Fill([](int32_t y, int32_t x) { return y == 2 && x == 2 ? 0 : 100 << 16; });
  std::vector<uint8_t> mask(25, 0);
  // Index 12 is row 2, column 2. All four direct neighbours hold 100 and are fixed, so their
  // average is reached exactly.
  mask[12] = 1;
  EXPECT_TRUE(kFilterKernels.relaxHarmonicMasked(field.First(), 5, 5, field.stride, mask.data(),
                                                 nullptr, 5, 5, 10));
  EXPECT_EQ(field(2, 2), 100 << 16);
}

TEST(BlendRelaxed, MixesInsideAndOutside) {
  // Flat planes, so that the Laplacian terms vanish.
  const std::vector<uint8_t> x(9, 100);
  const std::vector<uint8_t> y(9, 40);
  const std::vector<int32_t> acc(9, 20 << 16);
  std::vector<uint8_t> out(9, 0);
  const std::vector<uint8_t> inside(9, 255);
  const std::vector<uint8_t> outside(9, 0);
  // Pointers go to the centre of each 3x3 plane, because the Laplacian reads all eight neighbours.
  kFilterKernels.blendRelaxed8(x.data() + 4, y.data() + 4, acc.data() + 4, inside.data() + 4,
                               nullptr, out.data() + 4, 1, 1, 3, 3, 3, false);
  EXPECT_EQ(out[4], 120);
  kFilterKernels.blendRelaxed8(x.data() + 4, y.data() + 4, acc.data() + 4, inside.data() + 4,
                               outside.data() + 4, out.data() + 4, 1, 1, 3, 3, 3, false);
  // A second mask of zero gives x itself, neither the relaxed 120 nor the 40 of y.
  EXPECT_EQ(out[4], 100);
  const std::vector<uint16_t> deepX(9, 10000);
  const std::vector<uint16_t> deepY(9, 2000);
  std::vector<uint16_t> deepOut(9, 0);
  const std::vector<int32_t> deepAcc(9, 500 << 8);
  kFilterKernels.blendRelaxed16(deepX.data() + 4, deepY.data() + 4, deepAcc.data() + 4,
                                inside.data() + 4, nullptr, deepOut.data() + 4, 1, 1, 3, 3, 3,
                                false);
  // The scaling to 14 bits falls slightly short of one: the steps of NaiveBlend give 10499 here,
  // hence the tolerance.
  EXPECT_NEAR(deepOut[4], 10500, 2);
}

// The blend of one sample as its steps read, on planes with a margin of one and a common stride.
template <class Sample>
int64_t NaiveBlend(const std::vector<Sample>& x, const std::vector<Sample>& y, int32_t acc,
                   int32_t m1, const uint8_t* m2, ptrdiff_t at, ptrdiff_t stride, bool wide) {
  constexpr bool kIs8 = std::is_same_v<Sample, uint8_t>;
  if (m2 && *m2 == 0) return x[at];
  // The weight a runs from 0 to full. For 16-bit samples the product of the masks is divided by 4,
  // and 255 * 255 gives (65025 + 2) >> 2 = 16256. As a never exceeds full, full - a is never
  // negative under the second root.
  const int64_t full = kIs8 ? 65025 : 16256;
  const int64_t root = kIs8 ? 255 : 127;
  const int64_t a = kIs8 ? m1 * (m2 ? *m2 : 255) : (m1 * (m2 ? *m2 : 255) + 2) >> 2;
  const int64_t s1 = LongSquareRoot(static_cast<uint32_t>(a));
  const int64_t s2 = LongSquareRoot(static_cast<uint32_t>(full - a));
  const auto laplacian = [&](const std::vector<Sample>& plane) {
    int64_t sum = 9 * int64_t{plane[at]};
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) sum -= plane[at + dy * stride + dx];
    }
    return sum;
  };
  // The factor (root - s) * s vanishes at both ends, so the Laplacians act only on a soft edge.
  // With s1 = 127 in 8 bits it is (128 * 127) >> 3 = 2032.
  const int64_t edges =
      laplacian(x) * (((root - s1) * s1) >> 3) + laplacian(y) * (((root - s2) * s2) >> 3);
  if constexpr (kIs8) {
    const int64_t d = (int64_t{acc} + 32768) >> (wide ? 24 : 16);
    const int64_t t = a * (x[at] + d) + (full - a) * y[at] + edges;
    // Replaces a division by 65025: adding t / 128 turns that full weight into about 65533, close
    // enough to 65536 for a shift. A full weight on 120 gives t = 7803000, then 7896729 after both
    // additions, and 120 after the shift. The 16-bit branch does the same with 16256, which
    // becomes 16383.
    return std::clamp<int64_t>((t + ((t + 64) >> 7) + 32768) >> 16, 0, 255);
  } else {
    const int64_t v = ((wide ? acc >> 16 : acc) + int64_t{x[at]} * 256 + 128) >> 8;
    const int64_t t = a * v + (full - a) * y[at] + edges;
    return std::clamp<int64_t>((t + ((t + 64) >> 7) + 8192) >> 14, 0, kFull16);
  }
}

template <class Sample>
class BlendRelaxedRows : public testing::Test {};
using BlendDepths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(BlendRelaxedRows, BlendDepths);

// Across soft masks, through both masks and both accumulator widths, with busy planes so that the
// Laplacian terms count.
TYPED_TEST(BlendRelaxedRows, MixAcrossSoftMasksAsTheirStepsRead) {
  using Sample = TypeParam;
  constexpr bool kIs8 = std::is_same_v<Sample, uint8_t>;
  const FilterKernelTable& k = kFilterKernels;
  Random random(kIs8 ? 41 : 42);
  const int32_t rows = 3, cols = 5, stride = cols + 2;
  const size_t size = static_cast<size_t>(rows + 2) * stride;
  std::vector<Sample> x(size), y(size);
  std::vector<int32_t> acc(size);
  std::vector<uint8_t> m1(size), m2(size);
  for (size_t i = 0; i < size; ++i) {
    x[i] = static_cast<Sample>(random.Int(0, SampleTraits<Sample>::kFull));
    y[i] = static_cast<Sample>(random.Int(0, SampleTraits<Sample>::kFull));
    m1[i] = static_cast<uint8_t>(random.Int(0, 3) == 0 ? 0 : random.Int(1, 255));
    m2[i] = static_cast<uint8_t>(random.Int(0, 3) == 0 ? 0 : random.Int(1, 255));
  }
  const ptrdiff_t first = stride + 1;
  for (const bool wide : {false, true}) {
    for (size_t i = 0; i < size; ++i) {
      const int32_t difference = random.Int(-60, 60) * (kIs8 ? 65536 : 256);
      // The range of 60 keeps the wide 8-bit accumulator within 32 bits, as 60 * 65536 * 256 is 60
      // << 24.
      acc[i] = wide ? difference * (kIs8 ? 256 : 65536 / 256) : difference;
    }
    for (const uint8_t* second : std::array<const uint8_t*, 2>{nullptr, m2.data() + first}) {
      // Filled with 7 so that samples the first mask leaves out can be seen to stay untouched.
      std::vector<Sample> out(size, 7);
      ByDepth<Sample>(k.blendRelaxed8, k.blendRelaxed16, nullptr)(
          x.data() + first, y.data() + first, acc.data() + first, m1.data() + first, second,
          out.data() + first, rows, cols, stride, stride, stride, wide);
      if constexpr (!kIs8) {
        std::vector<Sample> spare(size, 7);
        k.blendRelaxed16Spare(x.data() + first, y.data() + first, acc.data() + first,
                              m1.data() + first, second, spare.data() + first, rows, cols, stride,
                              stride, stride, wide);
        EXPECT_EQ(spare, out);
      }
      for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
          const ptrdiff_t at = first + r * stride + c;
          const int64_t expected =
              m1[at] == 0
                  ? 7
                  : NaiveBlend(x, y, acc[at], m1[at], second ? &m2[at] : nullptr, at, stride, wide);
          ASSERT_EQ(out[at], expected) << r << " " << c << " " << wide;
        }
      }
    }
  }
}

// Explicit steps with busy tensors: each sample moves by its second differences and its fidelity.
TEST(DiffusionStep, FollowsItsTensorsAndItsFidelity) {
  Random random(43);
  const int32_t rows = 3, cols = 4, stride = cols + 2;
  const size_t size = static_cast<size_t>(rows + 2) * stride;
  std::vector<float> u(size), f(size), t2(size), t3(size), t4(size);
  for (auto* plane : {&u, &f, &t2, &t3, &t4}) {
    for (float& value : *plane) value = static_cast<float>(random.Real());
  }
  const float tau = 0.2f;
  const float lambda = 0.3f;
  const ptrdiff_t first = stride + 1;
  // The step runs on copies, so u keeps the values from before it for the expectation below.
  std::vector<float> other = u;
  int32_t result = -1;
  std::vector<float> stepped = u;
  kFilterKernels.diffusionStep({stepped.data() + first, other.data() + first}, f.data() + first,
                               t2.data() + first, t3.data() + first, t4.data() + first, rows, cols,
                               stride, 1, tau, lambda, result);
  // A single step reads buffer 0 and writes buffer 1.
  EXPECT_EQ(result, 1);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      const ptrdiff_t i = first + r * stride + c;
      const float uxx = u[i - 1] + u[i + 1] - 2 * u[i];
      const float uyy = u[i - stride] + u[i + stride] - 2 * u[i];
      // The plain sum of the diagonal samples, without the usual division by 4; the factor 0.5 on
      // t4 below belongs to this form.
      const float uxy =
          u[i - stride - 1] + u[i + stride + 1] - u[i - stride + 1] - u[i + stride - 1];
      const float expected =
          u[i] + tau * (t3[i] * uxx - 0.5f * t4[i] * uxy + t2[i] * uyy + lambda * (f[i] - u[i]));
      ASSERT_FLOAT_EQ(other[i], expected) << r << " " << c;
    }
  }
}

TEST(DiffusionTensor, IsIsotropicOnAConstantPlane) {
  const std::vector<float> flat(7 * 7, 0.5f);
  // r starts at 1 so that the final 0 proves it was written. Without gradients only epsilon
  // remains: e2 = 0.25, norm = 1 / (0.25 * 0.8125), and p = q = 1 / 0.8125, about 1.23.
  float p = 0, q = 0, r = 1;
  const float epsilon = 0.5f;
  const float k = 0.25f;
  kFilterKernels.diffusionTensor(flat.data() + 3 * 7 + 3, &p, &q, &r, 1, 1, 7, epsilon, k);
  const float e2 = epsilon * epsilon;
  const float norm = 1 / (e2 * (k * e2 + (1 - k)));
  EXPECT_FLOAT_EQ(p, e2 * norm);
  EXPECT_FLOAT_EQ(q, e2 * norm);
  EXPECT_EQ(r, 0);

  // A plane at its fidelity target stays put, through either buffer.
  std::vector<float> a(5 * 5, 0.25f);
  std::vector<float> b(5 * 5, 0.25f);
  const std::vector<float> ones(5 * 5, 1.0f);
  int32_t result = -1;
  // Three steps go from buffer 0 to 1, back to 0 and to 1 again, so both serve as source and the
  // result lies in b. Offset 6 is row 1, column 1 of the 5x5 plane, leaving one sample of margin.
  kFilterKernels.diffusionStep({a.data() + 6, b.data() + 6}, a.data() + 6, ones.data(), ones.data(),
                               ones.data(), 3, 3, 5, 3, 0.2f, 0.5f, result);
  EXPECT_EQ(result, 1);
  EXPECT_THAT(b, Each(0.25f));
}

}  // namespace
}  // namespace gvf
