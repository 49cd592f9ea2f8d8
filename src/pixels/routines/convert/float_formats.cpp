/*
 * Rewrites floating-point samples between single precision and doubles, halves or three-byte
 * floats. Each public converter gives TransformStrided a function for one sample and leaves the
 * walk over rows and columns to it. Except for doubles, which are cast, the work is done on bit
 * patterns held in integers. Both narrow formats widen through one template, while each has its
 * own narrowing function, because they differ in rounding, overflow and underflow.
 */
#include "pixels/routines/convert/float_formats.h"

#include <array>

#include "pixels/routines/row_loops.h"

namespace gvf::routines {
namespace {

// The bit fields of a binary floating-point format.
template <int kExponentBits, int kMantissaWidth>
struct Format {
  static constexpr int kMantissaBits = kMantissaWidth;
  static constexpr uint32_t kImplicitBit = 1u << kMantissaBits;
  static constexpr uint32_t kMantissaMask = kImplicitBit - 1;
  static constexpr int32_t kSpecialExponent = (1 << kExponentBits) - 1;  // Infinities and NaNs.
  // Half of the all-ones exponent, rounded down: 127 for Single, 15 for Half and 63 for Float24.
  static constexpr int32_t kBias = kSpecialExponent / 2;

  // There is no mask here, so the bits above the format's own width must be clear.
  static uint32_t Sign(uint32_t bits) { return bits >> (kExponentBits + kMantissaBits); }
  static int32_t Exponent(uint32_t bits) { return bits >> kMantissaBits & kSpecialExponent; }
  static uint32_t Mantissa(uint32_t bits) { return bits & kMantissaMask; }

  // A mantissa that rounding has carried out of its field raises the exponent.
  static uint32_t Compose(uint32_t sign, int32_t exponent, uint32_t mantissa) {
    // The sum, unlike an OR, lets the carry through. For a half, exponent 15 with mantissa 1024
    // gives 0x3C00 + 0x400 = 0x4000, which is 2.
    return (((sign << kExponentBits) + exponent) << kMantissaBits) + mantissa;
  }
};

using Single = Format<8, 23>;
using Half = Format<5, 10>;
using Float24 = Format<7, 16>;
using Bytes24 = std::array<uint8_t, 3>;

template <class Narrow>
constexpr int kDroppedBits = Single::kMantissaBits - Narrow::kMantissaBits;

template <class Narrow>
uint32_t WidenToSingle(uint32_t bits) {
  const uint32_t sign = Narrow::Sign(bits);
  int32_t exponent = Narrow::Exponent(bits);
  uint32_t mantissa = Narrow::Mantissa(bits);
  // Rebiasing would turn a half's exponent 31 into 143, an ordinary number, so infinities and NaNs
  // are given the wide special exponent directly.
  if (exponent == Narrow::kSpecialExponent) {
    return Single::Compose(sign, Single::kSpecialExponent, mantissa << kDroppedBits<Narrow>);
  }
  if (exponent == 0) {
    // Zero has to leave before the loop below, which would never end on a mantissa without a set
    // bit.
    if (mantissa == 0) return Single::Compose(sign, 0, 0);
    // Subnormals have the scale of exponent 1 but no implicit bit. Each shift towards that bit
    // costs one exponent. The half 0x0001 takes ten shifts to exponent -9, which is rebiased to
    // 103, and so becomes 2^-24.
    for (exponent = 1; mantissa < Narrow::kImplicitBit; mantissa <<= 1) --exponent;
  }
  // Mantissa() drops the implicit bit that the loop has brought up; left in, it would raise the
  // exponent by one.
  return Single::Compose(sign, exponent + Single::kBias - Narrow::kBias,
                         Narrow::Mantissa(mantissa) << kDroppedBits<Narrow>);
}

uint16_t HalfOfSingle(uint32_t bits) {
  constexpr int kDropped = kDroppedBits<Half>;
  // Adding half of the last kept unit before the shift rounds ties up in magnitude. The result can
  // be one more than the mantissa field holds, which Compose turns into a higher exponent.
  const auto round = [](uint32_t mantissa) {
    return (mantissa + (1 << (kDropped - 1))) >> kDropped;
  };
  const uint32_t sign = Single::Sign(bits);
  const uint32_t mantissa = Single::Mantissa(bits);
  const int32_t exponent = Single::Exponent(bits) - Single::kBias + Half::kBias;

  if (Single::Exponent(bits) == Single::kSpecialExponent) {
    return Half::Compose(sign, Half::kSpecialExponent, mantissa >> kDropped);
  }
  if (exponent >= Half::kSpecialExponent) return Half::Compose(sign, Half::kSpecialExponent, 0);
  // The carry may reach the special exponent: 65520 has exponent 30 and its mantissa rounds to
  // 1024, which gives 0x7C00, infinity.
  if (exponent > 0) return Half::Compose(sign, exponent, round(mantissa));
  // At exponent -10 the shift below leaves 4096 or more, which still rounds to 1; at -11 it leaves
  // at most 4095, which rounds to 0. Leaving here also keeps that shift below the width of the
  // word.
  if (exponent < -Half::kMantissaBits) return 0;
  // In a subnormal half the leading 1 is written out, so it is put back before the shift. The bits
  // this shift drops cannot change the rounding, which depends on whether 4096 or more remains
  // below the kept bits.
  return Half::Compose(sign, 0, round((mantissa | Single::kImplicitBit) >> (1 - exponent)));
}

uint32_t Float24OfSingle(uint32_t bits) {
  const uint32_t sign = Single::Sign(bits);
  uint32_t mantissa = Single::Mantissa(bits) >> kDroppedBits<Float24>;
  const int32_t exponent = Single::Exponent(bits) - Single::kBias + Float24::kBias;

  // This comes before the overflow test because the rebiased special exponent, 191, would pass for
  // a number that is too large.
  if (Single::Exponent(bits) == Single::kSpecialExponent) {
    // Only the NaN whose every bit is set may look like an overflow.
    if (mantissa == Float24::kMantissaMask && Single::Mantissa(bits) != Single::kMantissaMask) {
      // 0x7FFFFFFE would otherwise truncate to 0x7FFFFF, the mark of an overflow. Halving its
      // mantissa gives 0x7F7FFF, which is still a NaN.
      mantissa >>= 1;
    }
    return Float24::Compose(sign, Float24::kSpecialExponent, mantissa);
  }
  if (exponent > Float24::kSpecialExponent) {
    return Float24::Compose(sign, Float24::kSpecialExponent, Float24::kMantissaMask);
  }
  // Unlike in HalfOfSingle, a value that is too small keeps its sign.
  return exponent < 0 ? Float24::Compose(sign, 0, 0) : Float24::Compose(sign, exponent, mantissa);
}

}  // namespace

void ConvertDoubleToFloat(const void* src, void* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes,
                          ptrdiff_t dstColBytes) {
  TransformStrided<double, float>(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes,
                                  dstColBytes,
                                  [](double value) { return static_cast<float>(value); });
}

void ConvertHalfToFloat(const void* src, void* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes,
                        ptrdiff_t dstColBytes) {
  TransformStrided<uint16_t, uint32_t>(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes,
                                       dstColBytes, WidenToSingle<Half>);
}

void ConvertFloatToHalf(const void* src, void* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes,
                        ptrdiff_t dstColBytes) {
  TransformStrided<uint32_t, uint16_t>(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes,
                                       dstColBytes, HalfOfSingle);
}

void ConvertFloatTo24(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstColBytes) {
  TransformStrided<uint32_t, Bytes24>(src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes,
                                      dstColBytes, [](uint32_t bits) {
                                        const uint32_t narrow = Float24OfSingle(bits);
                                        return LoadSample<Bytes24>(&narrow);
                                      });
}

void Convert24ToFloat(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstColBytes) {
  TransformStrided<Bytes24, uint32_t>(
      src, dst, rows, cols, srcRowBytes, dstRowBytes, srcColBytes, dstColBytes, [](Bytes24 bytes) {
        // The first byte is the least significant. The top byte of the word stays clear, as Sign()
        // needs.
        return WidenToSingle<Float24>(bytes[2] << 16 | bytes[1] << 8 | bytes[0]);
      });
}

}  // namespace gvf::routines
