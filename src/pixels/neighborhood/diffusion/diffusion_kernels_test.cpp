#include <gmock/gmock.h>

#include "pixels/neighborhood/filter_kernel_table.h"

namespace gvf {
namespace {

using testing::Each;

// A plane of accumulators with a margin of `margin` around rows by cols.
struct Field {
  Field(int32_t rows, int32_t cols, int32_t margin)
      : rows(rows),
        cols(cols),
        margin(margin),
        stride(cols + 2 * margin),
        values(static_cast<size_t>(rows + 2 * margin) * stride) {}

  template <class ValueAt>
  void Fill(ValueAt valueAt) {
    for (int32_t y = -margin; y < rows + margin; ++y) {
      for (int32_t x = -margin; x < cols + margin; ++x) (*this)(y, x) = valueAt(y, x);
    }
  }
  int32_t& operator()(int32_t y, int32_t x) { return values[(y + margin) * stride + x + margin]; }
  int32_t* First() { return &(*this)(0, 0); }

  int32_t rows, cols, margin;
  ptrdiff_t stride;
  std::vector<int32_t> values;
};

TEST(Accumulators, RoundTripSamples) {
  std::vector<int32_t> acc(256);
  std::vector<uint8_t> bytes(256);
  for (int32_t v = 0; v < 256; ++v) acc[v] = v * 65536;
  kFilterKernels.storeAccumulator8(acc.data(), bytes.data(), nullptr, 16, 16, 16, 16);
  for (int32_t v = 0; v < 256; ++v) ASSERT_EQ(bytes[v], v);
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
  kFilterKernels.differenceToAccumulator8(a, b, difference, 1, 2, 2, 2, true);
  EXPECT_EQ(difference[1], -20 * 65536);

  // Smoothing keeps the plane's edges and a constant.
  const std::vector<uint16_t> deep(12, 1000);
  std::vector<int32_t> loaded(12);
  kFilterKernels.loadAccumulator16(deep.data(), loaded.data(), 12, 4, true);
  EXPECT_THAT(loaded, Each(1000 * 256));
  float unit = 0;
  kFilterKernels.accumulatorToFloat8(&loaded[0], &unit, 1, 1, 1, 1);
  EXPECT_EQ(unit, 3.0f);
  kFilterKernels.floatToAccumulator16(&loaded[0], &unit, 1, 1, 1, 1);
  EXPECT_EQ(loaded[0], 384 * 256);
}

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
  EXPECT_EQ(kFilterKernels.relaxBiharmonic(field.First(), 6, 7, field.stride, 50), 1);
  std::vector<std::vector<int32_t>> planes(6, std::vector<int32_t>(field.values.size()));
  AdaptiveWork work;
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

TEST(Relaxations, HarmonicFillsAHoleSmoothly) {
  // A hole inside a plane of 100 relaxes to 100; outside the mask nothing moves.
  Field field(5, 5, 2);
  field.Fill([](int32_t y, int32_t x) { return y == 2 && x == 2 ? 0 : 100 << 16; });
  std::vector<uint8_t> mask(25, 0);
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
  kFilterKernels.blendRelaxed8(x.data() + 4, y.data() + 4, acc.data() + 4, inside.data() + 4,
                               nullptr, out.data() + 4, 1, 1, 3, 3, 3, false);
  EXPECT_EQ(out[4], 120);
  kFilterKernels.blendRelaxed8(x.data() + 4, y.data() + 4, acc.data() + 4, inside.data() + 4,
                               outside.data() + 4, out.data() + 4, 1, 1, 3, 3, 3, false);
  EXPECT_EQ(out[4], 100);
  const std::vector<uint16_t> deepX(9, 10000);
  const std::vector<uint16_t> deepY(9, 2000);
  std::vector<uint16_t> deepOut(9, 0);
  const std::vector<int32_t> deepAcc(9, 500 << 8);
  kFilterKernels.blendRelaxed16(deepX.data() + 4, deepY.data() + 4, deepAcc.data() + 4,
                                inside.data() + 4, nullptr, deepOut.data() + 4, 1, 1, 3, 3, 3,
                                false);
  EXPECT_NEAR(deepOut[4], 10500, 2);
}

TEST(DiffusionTensor, IsIsotropicOnAConstantPlane) {
  const std::vector<float> flat(7 * 7, 0.5f);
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
  kFilterKernels.diffusionStep({a.data() + 6, b.data() + 6}, a.data() + 6, ones.data(), ones.data(),
                               ones.data(), 3, 3, 5, 3, 0.2f, 0.5f, result);
  EXPECT_EQ(result, 1);
  EXPECT_THAT(b, Each(0.25f));
}

}  // namespace
}  // namespace gvf
