/*
 * Works row by row on 8-bit and 16-bit planes to lighten shadows, darken highlights and adjust
 * levels, contrast and masks. ToneDepth holds the fixed-point arithmetic of a depth, so that one
 * template body can serve both. In the shadow and highlight routines a pixel's two masks become
 * mix weights, the weights blend table corrections with the sample, and a midtone table and a
 * contrast or gamma step follow. Values stay in a wide signed type between steps and are limited
 * to the depth where they index a table or are stored.
 */
#include "pixels/neighborhood/tone/tone_adjustment_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/math/saturate.h"
#include "pixels/blend/arithmetic/rgb_modes.h"

namespace gvf {
namespace {

// The arithmetic of one depth.
template <class Sample>
struct ToneDepth;

// Full scale is 255 here, so weights and samples share one range and Mix serves for both.
template <>
struct ToneDepth<uint8_t> {
  using Wide = int32_t;
  using Blend = blend::Depth8;
  static constexpr Wide kFull = kFull8;

  // x / 255 rounded, for the products of a sample and a weight.
  static constexpr Wide Mix(Wide x) { return ((x + 128) + ((x + 128) >> 8)) >> 8; }
  // x / full scale, for products with a weight of that scale.
  static constexpr Wide Scale(Wide x) { return Mix(x); }
  static constexpr uint8_t Index(uint8_t v) { return v; }
  static constexpr Wide Amount(double amount) {
    // Saturating before the clamp lets an amount of any size end within 0..255. An amount of 0.5
    // gives 127.5 + 0.5 = 128, and a negative one gives 0.
    return std::clamp<Wide>(SaturateCast<int32_t>(std::trunc(amount * 255 + 0.5)), 0, kFull8);
  }

  // 255 at mid-grey, 0 at either end.
  static constexpr Wide MidtoneWeight(Wide v) {
    // The curve is (1 - u * u) squared, with u the distance from mid-grey as a share of half the
    // range. For v = 64, t is 16 and the weight 16 - 128 + 255 = 143, about 0.56 of full.
    const Wide t0 = (v - 127) * (v - 127) + 128;
    const Wide t = ((t0 >> 8) + t0) >> 8;
    const Wide q = (t * t + 8) << 4;
    return (((q >> 8) + q) >> 8) - 8 * t + 255;
  }
};

template <>
struct ToneDepth<uint16_t> {
  using Wide = int64_t;
  using Blend = blend::Depth16;
  static constexpr Wide kFull = kFull16;

  // The weights stay 0..255 at this depth too.
  static constexpr Wide Mix(Wide x) { return (x + 127) / 255; }
  static constexpr Wide Scale(Wide x) { return (x + kHalf16) >> 15; }
  // Tables looked up by mask or level have 8-bit indices at both depths, so the sample is pinned
  // and then narrowed.
  static constexpr uint8_t Index(uint16_t v) { return Narrow16To8Sample(PinSample16(v)); }
  static constexpr Wide Amount(double amount) { return ToneDepth<uint8_t>::Amount(amount); }

  // 32768 at mid-grey, 0 at either end.
  static constexpr Wide MidtoneWeight(Wide v) {
    // The same curve as at 8 bits, in shifts. For v = 8192, t is 2048 and the weight 2048 - 16384
    // + 32768 = 18432, or 0.5625 of full.
    const Wide t = ((v - kHalf16) * (v - kHalf16)) >> 15;
    return ((t * t) >> 11) - 8 * t + kFull16;
  }
};

// Signed and wider than a sample, so that differences below zero and overshoots above full scale
// survive until they are clipped or pinned.
template <class Sample>
using Wide = typename ToneDepth<Sample>::Wide;

template <class Sample>
constexpr Sample Pinned(Wide<Sample> value) {
  // The clamp has to come before the cast, which would wrap: 260 would be stored as 4 at 8 bits.
  return static_cast<Sample>(std::clamp<Wide<Sample>>(value, 0, ToneDepth<Sample>::kFull));
}

template <class Sample>
using Color = blend::RGB<typename ToneDepth<Sample>::Blend>;

// Toward grey at unchanged luminance until every component lies within the depth.
template <class Sample>
Color<Sample> KeepLuminance(const Color<Sample>& color, Wide<Sample> luminance) {
  using Steps = blend::RGBSteps<typename ToneDepth<Sample>::Blend, blend::Division::kBiased>;
  // Callers clamp the luminance to the depth first, so the grey that the colour is drawn toward is
  // itself a level that can be stored.
  return Steps::ClipColor(color, luminance);
}

// Blends v with its entry in the midtone table, by a weight from 0 to full scale. v is used as an
// index, so callers must bring it within the depth first. At 8 bits, v = 64 with an entry of 80
// and a weight of 143 gives (80 * 143 + 64 * 112) / 255 = 73.
template <class Sample>
Wide<Sample> MidtoneMix(const Sample* midtone, Wide<Sample> v, Wide<Sample> weight) {
  using D = ToneDepth<Sample>;
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    return D::Mix(midtone[v] * weight + (D::kFull - weight) * v);
  } else {
    return D::Scale(midtone[v] * weight + (D::kFull - weight) * v);
  }
}

// The weights that a pixel gives the shadow correction, the highlight correction and itself.
template <class Sample>
struct MixWeights {
  Wide<Sample> shadow;
  Wide<Sample> highlight;
  Wide<Sample> rest;

  MixWeights(const ToneMix<Sample>& mix, Sample shadowMask, Sample highlightMask) {
    using D = ToneDepth<Sample>;
    // The table entry for the mask level is scaled by the amount: an entry of 200 at amount 0.5
    // gives 200 * 128 / 255 = 100. The result is a weight of 0..255 scale at either depth.
    shadow = D::Mix(mix.shadowWeights[D::Index(shadowMask)] * D::Amount(mix.shadowAmount));
    highlight =
        D::Mix(mix.highlightWeights[D::Index(highlightMask)] * D::Amount(mix.highlightAmount));
    // The pixel keeps what the corrections leave: weights of 100 and 60 leave 95. Where the two
    // exceed 255 together the rest is 0 rather than negative, and the blend can then pass full
    // scale: 200 and 100 on two corrections of 255 give 300. Callers therefore limit the result.
    rest = std::max<Wide<Sample>>(0, kFull8 - shadow - highlight);
  }

  Wide<Sample> Apply(Wide<Sample> shadowValue, Wide<Sample> highlightValue,
                     Wide<Sample> value) const {
    return ToneDepth<Sample>::Mix(shadowValue * shadow + highlightValue * highlight + value * rest);
  }
};

template <class Sample>
Wide<Sample> Correct(const ToneMix<Sample>& mix, const MixWeights<Sample>& weights, Sample v) {
  // Pinned because it indexes both correction tables, and the same pinned level is what the rest
  // weight applies to.
  const Sample at = PinSample16(v);
  return weights.Apply(mix.shadowCorrection[at], mix.highlightCorrection[at], at);
}

// 4 ^ c', with c' the square root of a positive contrast.
double ContrastPower(double contrast) {
  // A contrast of 0 gives 1, which changes nothing; 0.25 gives 2 and -0.5 gives 0.5.
  return std::pow(4.0, contrast > 0 ? std::sqrt(contrast) : contrast);
}

// Rebuilds the pixel from the source's colour and the corrected luminance. Every source component
// is shifted by the luminance change d, which keeps the differences between components, then moved
// toward or away from the grey l3 by a share a. That share grows with the relative size of the
// change and with the contrast, and a contrast of 0 makes it 0.
template <class Sample>
Color<Sample> ColorCorrect(const Color<Sample>& corrected, const Color<Sample>& source,
                           double contrast) {
  using D = ToneDepth<Sample>;
  using W = Wide<Sample>;
  const W l3 = corrected.Luminance();
  const W l0 = source.Luminance();
  const W d = l3 - l0;
  // The change in luminance relative to the sum of both, at full scale. Going from 100 to 150
  // gives 255 * 50 / 250 = 51. Two blacks have no sum to divide by and take full scale.
  const W k = l3 + l0 == 0 ? D::kFull : D::kFull * std::abs(d) / (l3 + l0);
  const auto power = static_cast<W>(D::kFull * ContrastPower(contrast));
  W a;
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    // Negative contrast makes a positive and draws the colour toward grey; positive contrast makes
    // it negative and pushes the colour away. With k = 51 and contrast -0.5, power is 127 and a =
    // 51 * 256 / 255 = 51.
    a = D::Mix(k * ((D::kFull - power) * 2));
  } else {
    a = D::Scale(k * ((D::kFull - power) / 4));
  }
  const Color<Sample> toward = source.Map([&](W c) {
    // With a = 51, d = 50 and l3 = 150, a component of 120 shifts to 170 and then mixes to (204 *
    // 170 + 51 * 150) / 255 = 166. A negative a can take the result outside the depth, which the
    // clipping below resolves.
    const W mixed = (D::kFull - a) * (c + d) + a * l3;
    return std::is_same_v<Sample, uint8_t> ? D::Mix(mixed) : D::Scale(mixed);
  });
  return KeepLuminance<Sample>(toward, std::clamp<W>(l3, 0, D::kFull));
}

template <class Sample>
void StoreColor(const Color<Sample>& color, Sample& red, Sample& green, Sample& blue) {
  red = Pinned<Sample>(color.red);
  green = Pinned<Sample>(color.green);
  blue = Pinned<Sample>(color.blue);
}

// The mapping of one levels range in fixed point.
template <class Sample>
struct Levels {
  // Fraction bits of slope and offset. The deeper samples get more of them, with 64-bit products
  // to hold the result.
  static constexpr int kBits = std::is_same_v<Sample, uint8_t> ? 14 : 30;

  // Puts a line through (inLow, outLow) and (inHigh, outHigh), with offset its value at input 0.
  // An empty or reversed input range would divide by zero or flip the line, so it leaves slope 1
  // and offset 0, which returns samples unchanged.
  Levels(double inLow, double inHigh, double outLow, double outHigh) {
    double slopeValue = 1;
    double offsetValue = 0;
    if (inHigh > inLow) {
      slopeValue = (outHigh - outLow) / (inHigh - inLow);
      offsetValue = (inHigh * outLow - inLow * outHigh) / (inHigh - inLow);
    }
    slope = SaturateCast<int64_t>(std::trunc(slopeValue * (int64_t{1} << kBits)));
    offset = SaturateCast<int64_t>(std::trunc(offsetValue * (int64_t{1} << kBits)));
  }

  // The shift rounds down and the result is not limited, so callers clip or pin it. Mapping
  // 50..200 to 0..255 at 8 bits gives slope 27852 and offset -85 * 16384; an input of 100 then
  // yields 84, just under the exact 85, because the slope was truncated.
  int64_t operator()(Sample v) const { return (v * slope + offset) >> kBits; }

  int64_t slope;
  int64_t offset;
};

}  // namespace

template <class Sample>
void ShadowHighlightRowsRGB(const Sample* red, const Sample* green, const Sample* blue,
                            const Sample* shadowMask, const Sample* highlightMask, Sample* dstRed,
                            Sample* dstGreen, Sample* dstBlue, int32_t rows, int32_t cols,
                            ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes,
                            const ToneMix<Sample>& mix, const Sample* midtone, double contrast) {
  using D = ToneDepth<Sample>;
  using W = Wide<Sample>;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* r = RowAt(red, y, srcRowBytes);
    const Sample* g = RowAt(green, y, srcRowBytes);
    const Sample* b = RowAt(blue, y, srcRowBytes);
    const Sample* sm = RowAt(shadowMask, y, maskRowBytes);
    const Sample* hm = RowAt(highlightMask, y, maskRowBytes);
    Sample* outR = RowAt(dstRed, y, dstRowBytes);
    Sample* outG = RowAt(dstGreen, y, dstRowBytes);
    Sample* outB = RowAt(dstBlue, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // The masks vary by pixel, so the weights are worked out here once and shared by the three
      // channels, which keeps them in step.
      const MixWeights<Sample> weights(mix, sm[x], hm[x]);
      const Color<Sample> source{PinSample16(r[x]), PinSample16(g[x]), PinSample16(b[x])};
      const Color<Sample> corrected =
          source.Map([&](W c) { return Correct(mix, weights, static_cast<Sample>(c)); });
      // The corrections can overshoot the depth. Clipping toward grey, rather than pinning each
      // channel, holds the luminance that the midtone weight is about to be read from.
      const Color<Sample> clipped =
          KeepLuminance<Sample>(corrected, std::clamp<W>(corrected.Luminance(), 0, D::kFull));
      // One weight from the pixel's luminance serves all three channels, so the midtone table acts
      // fully at mid-grey and not at all at black or white.
      const W weight = D::MidtoneWeight(clipped.Luminance());
      const Color<Sample> midtoned = clipped.Map(
          [&](W c) { return MidtoneMix(midtone, std::clamp<W>(c, 0, D::kFull), weight); });
      // The midtoned colour supplies only its luminance from here on; the colour differences come
      // from the pinned source.
      StoreColor<Sample>(ColorCorrect<Sample>(midtoned, source, contrast), outR[x], outG[x],
                         outB[x]);
    }
  }
}

template <class Sample>
void ShadowHighlightRowsGray(const Sample* src, const Sample* shadowMask,
                             const Sample* highlightMask, Sample* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes,
                             const ToneMix<Sample>& mix, const Sample* midtone, double gamma) {
  using D = ToneDepth<Sample>;
  using W = Wide<Sample>;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(src, y, srcRowBytes);
    const Sample* sm = RowAt(shadowMask, y, maskRowBytes);
    const Sample* hm = RowAt(highlightMask, y, maskRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const MixWeights<Sample> weights(mix, sm[x], hm[x]);
      // Limited to full scale because the corrections can add up to more, and l1 indexes the
      // midtone table next.
      const W l1 = std::min<W>(D::kFull, Correct(mix, weights, in[x]));
      const W l2 = MidtoneMix(midtone, l1, D::MidtoneWeight(l1));
      const double unit = static_cast<double>(l2) / D::kFull;
      // The gamma works on a 0..1 level and the result is truncated: at 8 bits, l2 = 64 with gamma
      // 0.5 gives 127.75, stored as 127.
      out[x] = Pinned<Sample>(static_cast<W>(std::trunc(D::kFull * std::pow(unit, gamma))));
    }
  }
}

// Adds the ratio of numerator to denominator to the accumulator, weighted by how near the sample
// in a lies to the target. The weight is full at the target and falls in a straight line to
// nothing at the tolerance. Target and tolerance are in 8-bit levels at both depths.
template <class Sample>
void RangeWeightedAddRows(const Sample* a, const Sample* numerator, const Sample* denominator,
                          Sample* accumulator, int32_t rows, int32_t cols, ptrdiff_t aRowBytes,
                          ptrdiff_t numeratorRowBytes, ptrdiff_t denominatorRowBytes,
                          ptrdiff_t accumulatorRowBytes, double target, double tolerance) {
  const auto center = SaturateCast<int32_t>(std::trunc(target));
  // The upper limit keeps the reach, and with it any part of it, within the uint8_t that the 8-bit
  // quotient takes.
  const int32_t reach = std::clamp(SaturateCast<int32_t>(std::trunc(tolerance)), 0, kFull8);
  // round(full * part / whole), full where the part reaches the whole.
  const auto ratio = [](int32_t part, int32_t whole) -> int32_t {
    if constexpr (std::is_same_v<Sample, uint8_t>) {
      return blend::Depth8::Quotient(static_cast<uint8_t>(part), static_cast<uint8_t>(whole));
    } else {
      // The two early returns also settle a zero denominator before the division: 0 over 0 is 0,
      // and any other part over 0 is full scale.
      if (part == 0) return 0;
      if (whole <= part) return kFull16;
      return static_cast<int32_t>((int64_t{part} * kFull16 + whole / 2) / whole);
    }
  };
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(a, y, aRowBytes);
    const Sample* n = RowAt(numerator, y, numeratorRowBytes);
    const Sample* d = RowAt(denominator, y, denominatorRowBytes);
    Sample* sum = RowAt(accumulator, y, accumulatorRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t distance = std::abs(ToneDepth<Sample>::Index(in[x]) - center);
      // A reach of 0 skips every pixel, so the ratio below never has a zero whole for its weight.
      if (distance >= reach) continue;
      // With target 100 and tolerance 20, a level of 115 lies 15 away and weighs 255 * 5 / 20,
      // rounded to 64 at 8 bits.
      const int64_t product = int64_t{ratio(n[x], d[x])} * ratio(reach - distance, reach);
      const int64_t add = std::is_same_v<Sample, uint8_t>
                              ? ToneDepth<uint8_t>::Mix(static_cast<int32_t>(product))
                              : (product + kHalf16) >> 15;
      sum[x] = static_cast<Sample>(sum[x] + add);
    }
  }
}

// Writes two planes at once: the table's value for each sample, and the sample multiplied by that
// value. At 8 bits, a sample of 200 with a table value of 128 stores 128 and 25600 / 255 = 100.
template <class Sample>
void TableMaskRows(const Sample* src, Sample* product, Sample* looked, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t productRowBytes, ptrdiff_t lookedRowBytes,
                   const uint8_t* table) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(src, y, srcRowBytes);
    Sample* p = RowAt(product, y, productRowBytes);
    Sample* t = RowAt(looked, y, lookedRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Copied first, because t and p are written before the pixel is finished with the sample.
      const Sample v = in[x];
      if constexpr (std::is_same_v<Sample, uint8_t>) {
        t[x] = table[v];
        p[x] = static_cast<uint8_t>(ToneDepth<uint8_t>::Mix(v * t[x]));
      } else {
        // The table has 8-bit entries at both depths, so the index is narrowed and the entry
        // widened back to the 16-bit scale.
        t[x] = Widen8To16Sample(table[ToneDepth<uint16_t>::Index(v)]);
        p[x] = static_cast<uint16_t>((uint32_t{v} * t[x] + kHalf16) >> 15);
      }
    }
  }
}

template <class Sample>
void LumaToMaxMixRows(const Sample* red, const Sample* green, const Sample* blue, Sample* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      double amount) {
  using D = ToneDepth<Sample>;
  using W = Wide<Sample>;
  // This weight runs to the depth's own full scale, unlike Amount, which stops at 255; the mix
  // below must therefore divide with Scale and not Mix.
  const W weight =
      std::clamp<W>(SaturateCast<int32_t>(std::trunc(amount * D::kFull + 0.5)), 0, D::kFull);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* r = RowAt(red, y, srcRowBytes);
    const Sample* g = RowAt(green, y, srcRowBytes);
    const Sample* b = RowAt(blue, y, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const W luminance = GrayOfRGB(r[x], g[x], b[x]);
      const W most = std::max({r[x], g[x], b[x]});
      // Amount 0 gives the luminance and 1 the largest component. The two weights add up to full
      // scale, so the result stays between the two levels and the cast needs no pin. At 8 bits,
      // luminance 100 and maximum 200 at amount 0.5 give (100 * 127 + 200 * 128) / 255 = 150.
      out[x] = static_cast<Sample>(D::Scale(luminance * (D::kFull - weight) + most * weight));
    }
  }
}

// Adds to the counts without clearing them, so calls can gather several planes into one histogram.
// 16-bit samples are narrowed and share the 8-bit bins.
template <class Sample>
void HistogramRows(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                   ToneHistogram& counts) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(plane, y, rowBytes);
    for (int32_t x = 0; x < cols; ++x) ++counts[ToneDepth<Sample>::Index(in[x])];
  }
}

// Moves x and y toward or away from mid-grey by a share m, which grows with the relative
// difference of p and q. The power is 4 ^ contrast without the square root that ContrastPower
// takes. The outputs are laid out with q's row stride, not that of p, x and y.
template <class Sample>
void ContrastToGreyRows(const Sample* p, const Sample* x, const Sample* y, const Sample* q,
                        Sample* dstX, Sample* dstY, int32_t rows, int32_t cols,
                        ptrdiff_t pxyRowBytes, ptrdiff_t qRowBytes, double contrast) {
  const double power = std::pow(4.0, contrast);
  for (int32_t row = 0; row < rows; ++row) {
    const Sample* rp = RowAt(p, row, pxyRowBytes);
    const Sample* rx = RowAt(x, row, pxyRowBytes);
    const Sample* ry = RowAt(y, row, pxyRowBytes);
    const Sample* rq = RowAt(q, row, qRowBytes);
    Sample* outX = RowAt(dstX, row, qRowBytes);
    Sample* outY = RowAt(dstY, row, qRowBytes);
    for (int32_t col = 0; col < cols; ++col) {
      const int64_t sum = int64_t{rp[col]} + rq[col];
      const int64_t spread = std::abs(int64_t{rq[col]} - rp[col]);
      int64_t m;
      if constexpr (std::is_same_v<Sample, uint8_t>) {
        const auto grey = static_cast<int64_t>(std::trunc(power * kFull8));
        const int64_t k = sum == 0 ? kFull8 : kFull8 * spread / sum;
        // For p = 100, q = 150 and contrast -0.5, k is 51, grey 127 and m = 51 * 128 * 2 / 255 =
        // 51. Contrast above 0 makes m negative.
        m = k * (kFull8 - grey) * 2 / kFull8;
      } else {
        const int64_t grey = (kFull16 - static_cast<int64_t>(std::trunc(power * kFull16))) / 4;
        const int64_t k = sum == 0 ? kFull16 : (spread << 15) / sum;
        // The division by 4 above and this shift by 12 together double the share and divide it by
        // 32768, as the 8-bit branch does with 2 and 255.
        m = (k * grey) >> 12;
      }
      // With m = 51 an 8-bit value of 200 becomes (200 * 204 + 127 * 51) / 255 = 185. A negative m
      // pushes values away from mid-grey and possibly past the depth, hence the pin.
      const auto toward = [&](Sample value) -> Sample {
        if constexpr (std::is_same_v<Sample, uint8_t>) {
          return Pinned<uint8_t>(
              ToneDepth<uint8_t>::Mix(static_cast<int32_t>(value * (kFull8 - m) + 127 * m)));
        } else {
          return Pinned<uint16_t>((value * (kFull16 - m) + (m << 14) + kHalf16) >> 15);
        }
      };
      outX[col] = toward(rx[col]);
      outY[col] = toward(ry[col]);
    }
  }
}

template <class Sample>
void LinearLevelsRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, double inLow, double inHigh,
                      double outLow, double outHigh) {
  // Built once for the whole plane, so the loop needs only integer arithmetic.
  const Levels<Sample> levels(inLow, inHigh, outLow, outHigh);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(src, y, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) out[x] = Pinned<Sample>(levels(in[x]));
  }
}

template <class Sample>
void ChannelLevelsRGB(const Sample* red, const Sample* green, const Sample* blue, Sample* dstRed,
                      Sample* dstGreen, Sample* dstBlue, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      const std::array<double, 3>& inLow, const std::array<double, 3>& inHigh,
                      double outLow, double outHigh) {
  using D = ToneDepth<Sample>;
  using W = Wide<Sample>;
  // Each channel has its own input range, in the order red, green, blue, while the output range is
  // common to them.
  const Levels<Sample> levelsR(inLow[0], inHigh[0], outLow, outHigh);
  const Levels<Sample> levelsG(inLow[1], inHigh[1], outLow, outHigh);
  const Levels<Sample> levelsB(inLow[2], inHigh[2], outLow, outHigh);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* r = RowAt(red, y, srcRowBytes);
    const Sample* g = RowAt(green, y, srcRowBytes);
    const Sample* b = RowAt(blue, y, srcRowBytes);
    Sample* outR = RowAt(dstRed, y, dstRowBytes);
    Sample* outG = RowAt(dstGreen, y, dstRowBytes);
    Sample* outB = RowAt(dstBlue, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Components stay wide and unpinned here. Pinning each one alone would change the colour
      // before the clipping toward grey could bring it into the depth.
      const Color<Sample> mapped{static_cast<W>(levelsR(r[x])), static_cast<W>(levelsG(g[x])),
                                 static_cast<W>(levelsB(b[x]))};
      // A colour mapped below black has a negative grey: it is pinned to black, not divided by.
      const W luminance = std::clamp<W>(mapped.Luminance(), 0, D::kFull);
      StoreColor<Sample>(KeepLuminance<Sample>(mapped, luminance), outR[x], outG[x], outB[x]);
    }
  }
}

// Puts the difference between target and reference through the shadow and highlight corrections
// and rewrites the target as the reference plus or minus the result. With both amounts at 0 the
// rest weight is 255 and the target keeps its value as long as its difference is within full
// scale.
template <class Sample>
void ToneDifferenceRows(const Sample* reference, const Sample* shadowMask,
                        const Sample* highlightMask, Sample* target, int32_t rows, int32_t cols,
                        ptrdiff_t referenceRowBytes, ptrdiff_t maskRowBytes,
                        ptrdiff_t targetRowBytes, const ToneMix<Sample>& mix) {
  using W = Wide<Sample>;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* p = RowAt(reference, y, referenceRowBytes);
    const Sample* sm = RowAt(shadowMask, y, maskRowBytes);
    const Sample* hm = RowAt(highlightMask, y, maskRowBytes);
    Sample* q = RowAt(target, y, targetRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Equal samples have no difference to correct, so the target stays as it is and the weights
      // are not worked out.
      if (q[x] == p[x]) continue;
      const MixWeights<Sample> weights(mix, sm[x], hm[x]);
      const auto reapplied = [&](W delta) {
        // The size of the difference serves as a table index. 16-bit samples may lie above full
        // scale, so their difference is limited to it.
        const auto at = static_cast<Sample>(std::min<W>(delta, ToneDepth<Sample>::kFull));
        return weights.Apply(mix.shadowCorrection[at], mix.highlightCorrection[at], at);
      };
      const W base = p[x];
      // The tables take sizes only, so the sign is handled here. Against a reference of 100,
      // targets of 130 and 70 both look up 30; if that comes back as 40, they become 140 and 60.
      q[x] = Pinned<Sample>(q[x] > p[x] ? base + reapplied(q[x] - base)
                                        : base - reapplied(base - q[x]));
    }
  }
}

// The templates are defined in this source file, so other files can link only to the instances
// listed here. A new row routine needs an entry, and a changed signature must be changed here as
// well.
#define GVF_TONE_ROWS(Sample)                                                                      \
  template void ShadowHighlightRowsRGB<Sample>(                                                    \
      const Sample*, const Sample*, const Sample*, const Sample*, const Sample*, Sample*, Sample*, \
      Sample*, int32_t, int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t, const ToneMix<Sample>&,          \
      const Sample*, double);                                                                      \
  template void ShadowHighlightRowsGray<Sample>(                                                   \
      const Sample*, const Sample*, const Sample*, Sample*, int32_t, int32_t, ptrdiff_t,           \
      ptrdiff_t, ptrdiff_t, const ToneMix<Sample>&, const Sample*, double);                        \
  template void RangeWeightedAddRows<Sample>(const Sample*, const Sample*, const Sample*, Sample*, \
                                             int32_t, int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t,    \
                                             ptrdiff_t, double, double);                           \
  template void TableMaskRows<Sample>(const Sample*, Sample*, Sample*, int32_t, int32_t,           \
                                      ptrdiff_t, ptrdiff_t, ptrdiff_t, const uint8_t*);            \
  template void LumaToMaxMixRows<Sample>(const Sample*, const Sample*, const Sample*, Sample*,     \
                                         int32_t, int32_t, ptrdiff_t, ptrdiff_t, double);          \
  template void HistogramRows<Sample>(const Sample*, int32_t, int32_t, ptrdiff_t, ToneHistogram&); \
  template void ContrastToGreyRows<Sample>(const Sample*, const Sample*, const Sample*,            \
                                           const Sample*, Sample*, Sample*, int32_t, int32_t,      \
                                           ptrdiff_t, ptrdiff_t, double);                          \
  template void LinearLevelsRows<Sample>(const Sample*, Sample*, int32_t, int32_t, ptrdiff_t,      \
                                         ptrdiff_t, double, double, double, double);               \
  template void ChannelLevelsRGB<Sample>(const Sample*, const Sample*, const Sample*, Sample*,     \
                                         Sample*, Sample*, int32_t, int32_t, ptrdiff_t, ptrdiff_t, \
                                         const std::array<double, 3>&,                             \
                                         const std::array<double, 3>&, double, double);            \
  template void ToneDifferenceRows<Sample>(const Sample*, const Sample*, const Sample*, Sample*,   \
                                           int32_t, int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t,      \
                                           const ToneMix<Sample>&);
GVF_TONE_ROWS(uint8_t)
GVF_TONE_ROWS(uint16_t)
#undef GVF_TONE_ROWS

}  // namespace gvf
