/*
 * Checks the colour conversion of JPEG rows in both directions on sample buffers filled by hand,
 * so no compressed stream is read. A codec is given its size, factors and transform, set-up
 * derives strides and layout from them, and one row at a time goes through the converter. Decoded
 * rows land interleaved in rowBuffer and are held against floating-point equations, fixed values,
 * or the general path. That path is reached by changing the layout field of the same codec for one
 * call, which keeps samples and tables equal on both sides. The random engines have fixed seeds,
 * so a failing row comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"

namespace gvf {
namespace {

// 256 pixels give one for each byte value, which lets the decoder test use x itself as the fourth
// component. With a horizontal factor of 3 an MCU is 24 pixels wide, so the row ends within one
// (10 × 24 + 16).
constexpr int kWidth = 256;

using Factors = std::array<std::array<int, 2>, kJPEGMaxComponents>;
constexpr Factors kFullResolution = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};

// A decoder with one MCU row of samples at the given sampling factors (h, v), ready to convert.
void SetUpDecoder(JPEGCodec& c, int components, int transform, bool eleven,
                  const Factors& factors = kFullResolution) {
  c.width = kWidth;
  c.height = 0;
  c.components = components;
  c.transform = transform;
  c.elevenBit = eleven;
  c.decoding = true;
  c.extendedLimits = true;
  for (int i = 0; i < components; ++i) {
    c.component[i].h = factors[i][0];
    c.component[i].v = factors[i][1];
    // The tallest component sets the height: a largest v of 4 gives 32 rows, exactly one MCU row.
    c.height = std::max(c.height, 8 * factors[i][1]);
  }
  // Must come after the factors and before the buffers, whose sizes depend on the rowStride read
  // below.
  JPEGSetupFrame(c, false);
  for (int i = 0; i < components; ++i) {
    JPEGComponent& comp = c.component[i];
    // Both sample types are allocated whichever path is chosen, because the eleven-bit case with
    // four components still keeps its fourth one in the 8-bit buffer.
    comp.samples.assign(comp.rowStride * 8 * comp.v, 0);
    comp.samples11.assign(comp.rowStride * 8 * comp.v, 0);
  }
  c.rowBuffer.assign(kWidth * components + 64, 0);
  if (eleven)
    JPEGBuildColorTables11(c);
  else
    JPEGBuildColorTables(c);
}

// Within 1 of the JFIF equations on every channel, for both transforms and both paths.
TEST(JPEGColor, DecoderTablesFollowTheJFIFEquations) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> sample(0, 255), fraction(0, 7);
  for (const int transform : {kJPEGYCbCr, kJPEGYCCK}) {
    for (const bool eleven : {false, true}) {
      const int n = transform == kJPEGYCCK ? 4 : 3;
      JPEGCodec c;
      SetUpDecoder(c, n, transform, eleven);
      // Set-up must have left the requested precision alone; otherwise the test would fill one
      // kind of buffer and convert from the other.
      ASSERT_EQ(c.elevenBit, eleven);
      std::vector<std::array<double, 3>> ycc(kWidth);
      for (int x = 0; x < kWidth; ++x) {
        for (int i = 0; i < 3; ++i) {
          // Eleven-bit samples count eighths of an 8-bit step. For example v = 100 and f = 3 are
          // stored as 803 and stand for 100.375, while the largest, 8 × 255 + 7, is 2047.
          const int v = sample(random), f = eleven ? fraction(random) : 0;
          ycc[x][i] = v + f / 8.0;
          if (eleven)
            c.component[i].samples11[x] = static_cast<uint16_t>(8 * v + f);
          else
            c.component[i].samples[x] = static_cast<uint8_t>(v);
        }
        if (n == 4) c.component[3].samples[x] = static_cast<uint8_t>(x);
      }
      if (eleven)
        JPEGConvertRow11(c, 0, 0);
      else
        JPEGConvertRow(c, 0, 0);
      for (int x = 0; x < kWidth; ++x) {
        const auto [y, cb, cr] = ycc[x];
        double rgb[3] = {y + 1.402 * (cr - 128), y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128),
                         y + 1.772 * (cb - 128)};
        for (int i = 0; i < 3; ++i) {
          double expected = std::clamp(rgb[i], 0.0, 255.0);
          // The inversion follows the clamp: a red of 300 becomes 255 and is then expected as 0.
          if (transform == kJPEGYCCK) expected = 255.0 - expected;
          ASSERT_NEAR(c.rowBuffer[x * n + i], expected, 1.0)
              << "transform " << transform << " eleven " << eleven << " x " << x << " ch " << i;
        }
        // The fourth component passes through unchanged, so it is compared exactly and without the
        // tolerance.
        if (n == 4) {
          ASSERT_EQ(c.rowBuffer[x * 4 + 3], x);
        }
      }
    }
  }
}

// Each fused layout gives the samples of the general path (layout 0), which has no shortcut.
TEST(JPEGColor, FusedLayoutsEqualTheGeneralPath) {
  struct Case {
    // lastH is the horizontal factor of the fourth component and is read only in the
    // four-component cases.
    int layout, components, transform, lumaH, lastH;
  };
  std::mt19937 random(8);
  std::uniform_int_distribution<int> sample(0, 255);
  for (const Case& k :
       {Case{1, 3, kJPEGNoTransform, 2, 1}, Case{2, 3, kJPEGYCbCr, 1, 1},
        Case{3, 3, kJPEGYCbCr, 2, 1}, Case{4, 4, kJPEGYCCK, 1, 1}, Case{5, 4, kJPEGYCCK, 2, 2}}) {
    JPEGCodec c;
    // An odd width of 253 leaves the last pixel without a partner where two luma samples share one
    // chroma sample, so the fused loops must also handle a row's tail.
    c.width = kWidth - 3;
    c.height = 8;
    c.components = k.components;
    c.transform = k.transform;
    for (int i = 0; i < k.components; ++i) c.component[i].h = c.component[i].v = 1;
    c.component[0].h = k.lumaH;
    if (k.components == 4) c.component[3].h = k.lastH;
    JPEGSetupFrame(c, false);
    // Proves that set-up picked the fused layout under test; with layout 0 here the general path
    // would be compared with itself.
    ASSERT_EQ(c.layout, k.layout);
    for (int i = 0; i < k.components; ++i) {
      JPEGComponent& comp = c.component[i];
      comp.samples.resize(comp.rowStride * 8);
      for (auto& s : comp.samples) s = static_cast<uint8_t>(sample(random));
    }
    c.rowBuffer.assign(kWidth * 4 + 64, 0);
    if (k.transform != kJPEGNoTransform) JPEGBuildColorTables(c);
    for (int row = 0; row < 8; ++row) {
      JPEGConvertRow(c, row, 0);
      // Copied because the second conversion writes to the same rowBuffer.
      const std::vector<uint8_t> fused(c.rowBuffer.begin(),
                                       c.rowBuffer.begin() + c.width * k.components);
      c.layout = 0;
      JPEGConvertRow(c, row, 0);
      // Restored before the assertion so that the next row starts on the fused path again.
      c.layout = k.layout;
      ASSERT_TRUE(std::equal(fused.begin(), fused.end(), c.rowBuffer.begin()))
          << "layout " << k.layout << " row " << row;
    }
  }
}

TEST(JPEGColor, MidGreyAndExtremesConvertAsStated) {
  JPEGCodec c;
  SetUpDecoder(c, 3, kJPEGYCbCr, false);
  // Each row is Y, Cb, Cr. Red is 255 + 1.402 × 127, about 433, in the second case and 1.402 ×
  // −128, about −179, in the third, so these two clamp to 255 and 0.
  const int cases[][3] = {{128, 128, 128}, {255, 128, 255}, {0, 128, 0}};
  const int red[] = {128, 255, 0};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) c.component[k].samples[i] = static_cast<uint8_t>(cases[i][k]);
  JPEGConvertRow(c, 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.rowBuffer[i * 3], red[i]);
  EXPECT_EQ(c.rowBuffer[1], 128);
  EXPECT_EQ(c.rowBuffer[2], 128);
}

// Where chroma has fewer rows than luma, the rows of each vertical pair share the conversion of
// their chroma; every row gets the bytes of the general path, also beneath clamped colours, in
// layout 0 and in the fused layouts that the 8-bit path reaches. Random samples clamp often, and
// often come back into range in the row beneath.
TEST(JPEGColor, VerticalPairShortcutEqualsDirectConversion) {
  struct Case {
    int layout, components, transform;
    Factors factors;
  };
  std::mt19937 random(4);
  std::uniform_int_distribution<int> sample(0, 255);
  for (const Case& k : {
           Case{0, 3, kJPEGYCbCr, {{{3, 2}, {1, 1}, {1, 1}}}},
           Case{0, 3, kJPEGYCbCr, {{{4, 2}, {1, 1}, {1, 1}}}},
           Case{0, 3, kJPEGYCbCr, {{{3, 2}, {2, 1}, {1, 1}}}},  // the averaged middle pixel
           Case{0, 3, kJPEGYCbCr, {{{4, 4}, {3, 1}, {2, 1}}}},  // three rows beneath each
           Case{0, 3, kJPEGNoTransform, {{{3, 2}, {1, 1}, {1, 1}}}},
           Case{2, 3, kJPEGYCbCr, {{{1, 2}, {1, 1}, {1, 1}}}},
           Case{3, 3, kJPEGYCbCr, {{{2, 2}, {1, 1}, {1, 1}}}},
           Case{0, 4, kJPEGYCCK, {{{3, 2}, {1, 1}, {1, 1}, {3, 2}}}},
           Case{4, 4, kJPEGYCCK, {{{1, 2}, {1, 1}, {1, 1}, {1, 2}}}},
           Case{5, 4, kJPEGYCCK, {{{2, 2}, {1, 1}, {1, 1}, {2, 2}}}},
       }) {
    JPEGCodec c;
    SetUpDecoder(c, k.components, k.transform, false, k.factors);
    // Guards the comparison below: without the flag, no shortcut would be exercised.
    ASSERT_TRUE(c.verticalPair);
    ASSERT_EQ(c.layout, k.layout);
    for (int i = 0; i < k.components; ++i)
      for (auto& s : c.component[i].samples) s = static_cast<uint8_t>(sample(random));
    const auto bytes = c.width * k.components;
    for (int blockRow = 0; blockRow < 8; ++blockRow) {
      // Sub-rows run innermost and upwards, the order in which JPEGReadRow asks for them, so a row
      // follows the one whose chroma it shares.
      for (int subRow = 0; subRow < c.maxV; ++subRow) {
        JPEGConvertRow(c, blockRow, subRow);
        const std::vector<uint8_t> shortcut(c.rowBuffer.begin(), c.rowBuffer.begin() + bytes);
        // Both switches are needed for the direct conversion: the flag turns off sharing between
        // rows, and layout 0 turns off the fused loops.
        c.verticalPair = false;
        c.layout = 0;
        JPEGConvertRow(c, blockRow, subRow);
        c.verticalPair = true;
        c.layout = k.layout;
        ASSERT_TRUE(std::equal(shortcut.begin(), shortcut.end(), c.rowBuffer.begin()))
            << "layout " << k.layout << " factors " << k.factors[0][0] << "x" << k.factors[0][1]
            << " row " << blockRow * c.maxV + subRow;
      }
    }
  }
}

TEST(JPEGColor, EncoderFollowsTheJFIFEquations) {
  for (const bool eleven : {false, true}) {
    JPEGCodec c;
    c.width = kWidth;
    c.height = 8;
    c.components = 3;
    c.transform = kJPEGYCbCr;
    c.elevenBit = eleven;
    c.component[0].h = 2;  // a layout, so that the 16-bit path is kept
    JPEGStartCompress(c);
    ASSERT_EQ(c.elevenBit, eleven);
    std::mt19937 random(6);
    std::uniform_int_distribution<int> sample(0, 255);
    // Taken after JPEGStartCompress, since the row is filled in the codec's own buffer. The
    // expected values are computed from it after the conversion, which therefore has to leave its
    // input as it was.
    std::vector<uint8_t>& row = c.rowBuffer;
    for (int i = 0; i < kWidth * 3; ++i) row[i] = static_cast<uint8_t>(sample(random));
    JPEGConvertInputRow(c, row.data(), 0);
    // The encoder's wide samples are in 1/256 steps, unlike the decoder's eighths. Pure red has a
    // luma of 76.245, stored near 19519; dividing by the unit lets one tolerance serve both paths.
    const double unit = eleven ? 256.0 : 1.0;
    for (int x = 0; x < kWidth; ++x) {
      const double r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
      const JPEGComponent& y = c.component[0];
      const double luma = eleven ? y.samples11[x] : y.samples[x];
      ASSERT_NEAR(luma / unit, 0.299 * r + 0.587 * g + 0.114 * b, 1.0) << x;
    }
    // Luma has twice the horizontal factor, so pixels x and x + 1 share the chroma sample at x /
    // 2, which must be near the mean of their two values.
    for (int x = 0; x + 1 < kWidth; x += 2) {
      double cb = 0, cr = 0;
      for (int p = x; p < x + 2; ++p) {
        const double r = row[3 * p], g = row[3 * p + 1], b = row[3 * p + 2];
        cb += -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
        // Two pure red pixels give a mean of 255.5, just above the 8-bit range; a stored 255 is
        // still within the tolerance.
        cr += 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
      }
      const JPEGComponent& u = c.component[1];
      const JPEGComponent& v = c.component[2];
      ASSERT_NEAR((eleven ? u.samples11[x / 2] : u.samples[x / 2]) / unit, cb / 2, 1.0) << x;
      ASSERT_NEAR((eleven ? v.samples11[x / 2] : v.samples[x / 2]) / unit, cr / 2, 1.0) << x;
    }
  }
}

}  // namespace
}  // namespace gvf
