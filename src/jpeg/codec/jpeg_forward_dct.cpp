// The encoder's forward DCT and quantisation.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"
#include "pixels/routines/vectorized.h"

namespace gvf {

namespace {

// Taking 128 from each of the 64 samples changes nothing but their sum, so one subtraction from
// the DC value does for the whole block.
constexpr int32_t kLevelShift = 1 << 29;  // 128 × 64 × 2^16

// z × 0.7071 by shifts and additions. For z = 1024, t is 1280, the inner sum 1344 >> 3 = 168, and
// (168 + 1280) >> 1 = 724.
inline int32_t R(int32_t z) {
  const int32_t t = z + (z >> 2);
  return ((((z >> 4) + t) >> 3) + t) >> 1;
}
// z × 0.3827. For z = 1024 this gives 7 + 384 = 391.
inline int32_t S(int32_t z) { return ((z - (z >> 6)) >> 7) + ((z - (z >> 2)) >> 1); }
// z × 0.5412.
inline int32_t T(int32_t z) { return (((((z + (z >> 4)) >> 2) + z) >> 6) + z + (z >> 4)) >> 1; }

// The row pass on samples with kFraction fractional bits: 8-bit samples take the factors times
// 65536, samples with 8 fractional bits the factors times 256.
template <bool kWide>
inline void RowPass(const int32_t* x, int32_t* y) {
  const int32_t s07 = x[0] + x[7], d07 = x[0] - x[7];
  const int32_t s16 = x[1] + x[6], d16 = x[1] - x[6];
  const int32_t s25 = x[2] + x[5], d25 = x[2] - x[5];
  const int32_t s34 = x[3] + x[4], d34 = x[3] - x[4];
  const int32_t a = s07 + s34, b = s07 - s34, c = s16 + s25;
  // Both forms leave 16 fractional bits: 0 + 16 for 8-bit samples, 8 + 8 for wide ones. The column
  // pass and the level shift rely on that common scale.
  const int32_t one = kWide ? 256 : 65536;
  // cos(π/4) at the same scale: 181 / 256 and 46336 / 65536 are both 0.70703125, the factor that R
  // approximates.
  const int32_t root = kWide ? 181 : 46336;
  y[0] = (a + c) * one;
  y[4] = (a - c) * one;
  const int32_t e = (s16 - s25 + b) * root;
  y[2] = b * one + e;
  y[6] = b * one - e;
  const int32_t t10 = d34 + d25, t11 = d25 + d16, t12 = d16 + d07;
  const int32_t f = t11 * root;
  const int32_t z11 = d07 * one + f, z13 = d07 * one - f;
  const int32_t d = t12 - t10;
  int32_t z2, z4;
  if constexpr (kWide) {
    // The narrow form's factors divided by 256, with their fractions made by shifts: 98 - 1/32 =
    // 25080 / 256, 138 + 17/32 = 35464 / 256 and 336 - 1.5 = 85632 / 256. Changing a factor in one
    // form calls for the same change in the other.
    const int32_t common = 98 * d - (d >> 5);
    z2 = 138 * t10 + ((17 * t10) >> 5) - common;
    z4 = (336 * t12 - t12 - (t12 >> 1)) - common;
  } else {
    z2 = 35464 * t10 - 25080 * d;
    z4 = 85632 * t12 - 25080 * d;
  }
  y[5] = z13 + z2;
  y[3] = z13 - z2;
  y[1] = z11 + z4;
  y[7] = z11 - z4;
}

// The same transform as RowPass, down one column in steps of 8. The values already carry 16
// fractional bits, so a multiplication by a scaled factor could overflow 32 bits; R, S and T use
// shifts instead. All eight inputs are read before the first is overwritten.
inline void ColumnPass(int32_t* w) {
  const int32_t x0 = w[0], x1 = w[8], x2 = w[16], x3 = w[24];
  const int32_t x4 = w[32], x5 = w[40], x6 = w[48], x7 = w[56];
  const int32_t s07 = x0 + x7, d07 = x0 - x7;
  const int32_t s16 = x1 + x6, d16 = x1 - x6;
  const int32_t s25 = x2 + x5, d25 = x2 - x5;
  const int32_t s34 = x3 + x4, d34 = x3 - x4;
  const int32_t a = s07 + s34, b = s07 - s34, c = s16 + s25;
  w[0] = a + c;
  w[32] = a - c;
  const int32_t e = R(s16 - s25 + b);
  w[16] = b + e;
  w[48] = b - e;
  const int32_t t10 = d34 + d25, t11 = d25 + d16, t12 = d16 + d07;
  const int32_t f = R(t11);
  const int32_t z11 = d07 + f, z13 = d07 - f;
  const int32_t sd = S(t12 - t10);
  // t12 × 1.3066, from 1 + 1/4 + 1/16 - 3/512, less the shared term sd.
  const int32_t z4 = (t12 >> 4) + (t12 >> 2) + t12 - ((t12 - (t12 >> 2)) >> 7) - sd;
  const int32_t z2 = T(t10) - sd;
  w[40] = z13 + z2;
  w[24] = z13 - z2;
  w[8] = z11 + z4;
  w[56] = z11 - z4;
}

}  // namespace

namespace {

// Rows first, then columns in place. The results are in natural order and still hold the
// transform's own scale factors, which JPEGPrepareEncoderTables puts into the divisors. For 8-bit
// samples, the largest DC sum is 64 × 255 × 65536 = 1069547520, which fits in 32 bits.
template <bool kWide, class Sample>
inline void ForwardDCT(const Sample* samples, int64_t stride, int32_t* work) {
  for (int r = 0; r < 8; ++r) {
    int32_t in[8];
    for (int i = 0; i < 8; ++i) in[i] = samples[r * stride + i];
    RowPass<kWide>(in, work + 8 * r);
  }
  for (int column = 7; column >= 0; --column) ColumnPass(work + column);
  work[0] -= kLevelShift;
}

}  // namespace

// x and y are the sample position of the block's top left corner. The full 8 × 8 samples are read
// from there, so the component's buffer must hold them.
void JPEGForwardDCT(const JPEGComponent& comp, int64_t x, int64_t y, int32_t* work) {
  const int64_t stride = comp.rowStride;
  if (comp.elevenBit) {
    const uint16_t* s = comp.samples11.data() + y * stride + x;
    Vectorized([=](int32_t* __restrict w) { ForwardDCT<true>(s, stride, w); }, work);
  } else {
    const uint8_t* s = comp.samples.data() + y * stride + x;
    Vectorized([=](int32_t* __restrict w) { ForwardDCT<false>(s, stride, w); }, work);
  }
}

// Has to run before JPEGQuantiseBlock, which reads all three tables made here, and again when
// quantisation values change. The tables are in zig-zag order.
void JPEGPrepareEncoderTables(JPEGCodec& c) {
  const auto& scale = JPEGForwardScale();
  for (int t = 0; t < c.quantTableCount; ++t) {
    for (int k = 0; k < 64; ++k) {
      // The scale is in natural order, so the zig-zag index is mapped first.
      const int32_t s = scale[kJPEGNatural[k]];
      c.dequant[t][k] = WrapMul(c.quant[t][k], s);
      c.zeroThreshold[t][k] = WrapMul(c.quant8[t][k], s);
      // Twice the divisor, because RoundedQuotient divides by 2 × divisor after adding the divisor
      // for rounding.
      c.reciprocal[t][k] =
          JPEGReciprocal::Of(2 * static_cast<uint32_t>(c.dequant[t][k])).multiplier;
    }
  }
}

namespace {

// x / (2 divisor), rounded half away from zero. Magnitudes stay below 2^31 with the divisor
// added, so the division is done unsigned in 32 bits, through the divisor's reciprocal.
inline int32_t RoundedQuotient(int32_t x, int32_t divisor, uint64_t reciprocal) {
  // Negated as unsigned, which is defined even for the lowest int32_t. With divisor 100, x = 700
  // gives (700 + 100) / 200 = 4, and -700 gives -4.
  const uint32_t magnitude = x >= 0 ? static_cast<uint32_t>(x) : 0u - static_cast<uint32_t>(x);
  const auto q = static_cast<int32_t>(
      JPEGReciprocal{reciprocal}.Divide(magnitude + static_cast<uint32_t>(divisor)));
  return x >= 0 ? q : -q;
}

// A coefficient is coded when it lies outside [-T, T).
inline bool Outside(int32_t x, int32_t t) {
  // One unsigned comparison tests both ends. For T = 10, x = -10 becomes 0 and 9 becomes 19, both
  // below 20; 10 becomes 20, and -11 wraps to a huge number.
  return static_cast<uint32_t>(x) + static_cast<uint32_t>(t) >= 2 * static_cast<uint32_t>(t);
}

// The highest zig-zag position whose coefficient is coded. DC is not tested, so 0 means that no AC
// coefficient is coded.
int LastCoded(const int32_t* work, const int32_t* threshold) {
  for (int k = 63; k >= 1; --k)
    if (Outside(work[kJPEGNatural[k]], threshold[k])) return k;
  return 0;
}

}  // namespace

// Takes the work values of JPEGForwardDCT in natural order, writes the quantised values in zig-zag
// order and returns the last coded zig-zag position, 0 for a block with DC alone. The work values
// may be changed on the way.
int JPEGQuantiseBlock(const JPEGCodec& c, int table, int32_t* work, int16_t* values) {
  const int32_t* divisor = c.dequant[table].data();
  const int32_t* threshold = c.zeroThreshold[table].data();
  const uint64_t* reciprocal = c.reciprocal[table].data();
  // Without buffering, the extra division is done on the work values, before the thresholds decide
  // what is coded; with buffering, it is done on the quantised values at the end.
  if (c.extraChannels > 0 && c.blockDivisor != 1.0f && !c.buffered) {
    // The work values at natural positions 1 to the last coded (zig-zag) position; then the last
    // coded position is found again, so that no zero value is coded after it.
    const int first = LastCoded(work, threshold);
    for (int n = 1; n <= first; ++n) {
      int32_t& x = work[n];
      if (std::abs(x) > 1) x = static_cast<int32_t>(static_cast<double>(x) / c.blockDivisor);
    }
  }
  // The coded positions first, as zig-zag bits found in natural order without a branch; then
  // only they are divided.
  const uint64_t coded = Vectorized([=] {
    uint64_t bits = 0;
    // Starts at 1: DC is quantised whatever its size and has no bit in the mask.
    for (int n = 1; n < 64; ++n) {
      const int k = kJPEGZigZag[n];
      bits |= uint64_t{Outside(work[n], threshold[k])} << k;
    }
    return bits;
  });
  // The loop below writes coded positions alone, so the others must be zero beforehand.
  JPEGZeroBlock(values);
  values[0] = static_cast<int16_t>(RoundedQuotient(work[0], divisor[0], reciprocal[0]));
  // Clears the lowest set bit on each turn, so the number of divisions follows the number of coded
  // coefficients.
  for (uint64_t rest = coded; rest != 0; rest &= rest - 1) {
    const int k = __builtin_ctzll(rest);
    values[k] =
        static_cast<int16_t>(RoundedQuotient(work[kJPEGNatural[k]], divisor[k], reciprocal[k]));
  }
  // __builtin_clzll is undefined for 0, hence the test. With bits 1 and 5 set, there are 58
  // leading zeros and the result is 5.
  const int last = coded == 0 ? 0 : 63 - __builtin_clzll(coded);
  if (c.extraChannels > 0 && c.blockDivisor != 1.0f && c.buffered) {
    // Values of 1 and -1 stay as they are; others are cut towards zero, so 7 divided by 2 becomes
    // 3.
    for (int k = 1; k <= last; ++k)
      if (std::abs(values[k]) > 1)
        values[k] = static_cast<int16_t>(static_cast<double>(values[k]) / c.blockDivisor);
  }
  return last;
}

}  // namespace gvf
