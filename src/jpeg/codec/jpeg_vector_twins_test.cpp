/*
 * Runs the codec's block and row loops on random input and hands their output to ExpectTwinsAgree
 * as bytes. Each lambda draws all its variation from the generator it is given and builds its
 * state afresh, so equal draws give equal input. Buffers are cleared or filled before use, because
 * an indeterminate byte in the result would look like a disagreement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

TEST_F(VectorTwins, EncoderLoopsAgreeWithTheBaseline) {
  ExpectTwinsAgree("JPEGForwardDCT, JPEGQuantiseBlock", [](Random& random) {
    JPEGComponent comp;
    comp.elevenBit = random.Bool();
    comp.rowStride = random.Int(8, 40);
    comp.samples.resize(8 * comp.rowStride);
    for (auto& s : comp.samples) s = random.Byte();
    if (comp.elevenBit) {
      // 8.8 samples, as the scaled path gives them.
      comp.samples11.resize(8 * comp.rowStride);
      for (auto& s : comp.samples11) s = static_cast<uint16_t>(random.Int(0, 65535));
    }
    alignas(32) int32_t work[64];
    // The block may start at any column that leaves eight in the row: with a stride of 40, 0 to
    // 32. Starts that are not multiples of eight exercise unaligned loads.
    JPEGForwardDCT(comp, random.Int(0, int32_t(comp.rowStride) - 8), 0, work);
    std::vector<uint8_t> bytes;
    // The transform's output is recorded now, because the loop below overwrites some of it.
    AppendBytes(bytes, work);
    // Quantisers from fine to coarse, so that few or many positions are coded.
    JPEGCodec c;
    c.quantTableCount = 1;
    const int coarsest = random.Int(1, 255);
    for (int k = 0; k < 64; ++k) {
      // Quantisers start at 1, never 0, and both tables must hold the same values.
      c.quant8[0][k] = static_cast<uint8_t>(random.Int(1, coarsest));
      c.quant[0][k] = c.quant8[0][k];
    }
    // Must follow the filling of the quantisers and precede the reading of the thresholds below.
    JPEGPrepareEncoderTables(c);
    // Some coefficients at the edges of the zero range [-T, T), where the coded positions change.
    for (int n = 1; n < 64; ++n) {
      if (!random.OneIn(6)) continue;
      const int32_t t = c.zeroThreshold[0][kJPEGZigZag[n]];
      // With T = 100, -101 and 100 are coded while -100 and 99 become zero, so a comparison that
      // is off by one shows at either end.
      const int32_t edges[] = {-t - 1, -t, t - 1, t};
      work[n] = edges[random.Int(0, 3)];
    }
    alignas(32) int16_t values[64];
    // The call also fills values, so it has to come before they are appended.
    AppendBytes(bytes, JPEGQuantiseBlock(c, 0, work, values));
    AppendBytes(bytes, values);
    return bytes;
  });
}

TEST_F(VectorTwins, DecoderLoopsAgreeWithTheBaseline) {
  ExpectTwinsAgree("JPEGInverseDCT", [](Random& random) {
    const int lastRow = random.Int(0, 7), lastColumn = random.Int(0, 7);
    const bool eleven = random.Bool();
    // Mostly the values of real blocks, sometimes far beyond them so that samples clamp.
    const int32_t range = random.OneIn(4) ? 1 << 28 : 3000000;
    alignas(32) int32_t work[64] = {};
    for (int y = 0; y <= lastRow; ++y)
      for (int x = 0; x <= lastColumn; ++x) work[y * 8 + x] = random.Int(-range, range);
    const int64_t stride = random.Int(8, 40);
    // Both buffers start at zero and are returned whole, so a write into the padding between rows,
    // or into the buffer of the other depth, is compared as well.
    std::vector<uint8_t> out8(8 * stride);
    std::vector<uint16_t> out16(8 * stride);
    JPEGInverseDCT(work, lastColumn, lastRow, eleven, out8.data(), out16.data(), stride);
    std::vector<uint8_t> bytes = out8;
    for (const uint16_t sample : out16) AppendBytes(bytes, sample);
    return bytes;
  });

  // Layouts 1 to 5 with 8-bit samples, 2 to 5 with 11-bit ones, at every width.
  ExpectTwinsAgree("JPEGConvertRow, JPEGConvertRow11", [](Random& random) {
    struct Layout {
      int components, transform, lumaH, lastH;
    };
    // The middle components keep h = 1, so they have half the luma's resolution where lumaH is 2.
    // The fourth component matches the first in both four-component layouts.
    constexpr Layout kLayouts[] = {{3, kJPEGNoTransform, 2, 1},
                                   {3, kJPEGYCbCr, 1, 1},
                                   {3, kJPEGYCbCr, 2, 1},
                                   {4, kJPEGYCCK, 1, 1},
                                   {4, kJPEGYCCK, 2, 2}};
    const Layout& layout = kLayouts[random.Int(0, 4)];
    JPEGCodec c;
    // The added one rules out an empty row should the drawn length be 0.
    c.width = TwinLength(random) + 1;
    c.height = 8;
    c.components = layout.components;
    c.transform = layout.transform;
    c.elevenBit = layout.transform != kJPEGNoTransform && random.Bool();
    c.decoding = true;
    for (int i = 0; i < layout.components; ++i) c.component[i].h = c.component[i].v = 1;
    c.component[0].h = layout.lumaH;
    if (layout.components == 4) c.component[3].h = layout.lastH;
    // The sampling factors and the depth must be set by now; the row strides read below size the
    // sample buffers.
    JPEGSetupFrame(c, false);
    for (int i = 0; i < layout.components; ++i) {
      JPEGComponent& comp = c.component[i];
      comp.samples.resize(comp.rowStride * 8);
      for (auto& s : comp.samples) s = random.Byte();
      if (comp.elevenBit) {
        comp.samples11.resize(comp.rowStride * 8);
        for (auto& s : comp.samples11) s = static_cast<uint16_t>(random.Int(0, 2047));
      }
    }
    // The whole buffer is returned, so stores past the last pixel are compared too: a width of 10
    // gives 104 bytes.
    c.rowBuffer.assign(c.width * 4 + 64, 0);
    // The layout without a transform needs no colour tables, so neither builder runs for it.
    if (c.elevenBit)
      JPEGBuildColorTables11(c);
    else if (c.transform != kJPEGNoTransform)
      JPEGBuildColorTables(c);
    std::vector<uint8_t> bytes;
    const int row = random.Int(0, 7);
    if (c.elevenBit)
      JPEGConvertRow11(c, row, 0);
    else
      JPEGConvertRow(c, row, 0);
    bytes.insert(bytes.end(), c.rowBuffer.begin(), c.rowBuffer.end());
    return bytes;
  });
}

}  // namespace
}  // namespace gvf
