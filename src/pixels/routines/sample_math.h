#pragma once

// The arithmetic that every pixel loop shares. Samples come in three depths: 8-bit (0..255), 16-bit
// (0..32768, so that a product scales by a shift) and float (0..1).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace gvf {

inline constexpr int32_t kFull8 = 255;
inline constexpr int32_t kFull16 = 32768;
inline constexpr int32_t kHalf16 = 16384;

// Whether the mean of n 8-bit samples taken as ((sum + n / 2) * floor(2^bits / n)) >> bits gives
// every flat window of n samples its own level back. The shortfall of the rounded-down reciprocal
// grows with the level, so the brightest decides.
constexpr bool TruncatedReciprocalKeepsLevels(uint32_t n, int32_t bits) {
  const uint64_t reciprocal = (uint64_t{1} << bits) / n;
  return ((uint64_t{kFull8} * n + n / 2) * reciprocal >> bits) == uint64_t{kFull8};
}

// product / 255 to the nearest integer, for a product of at most 255 * 255. It stays within 16 bits
// so that a vector holds twice as many. For every 16-bit b, (b * 257) >> 16 is (b + (b >> 8)) >> 8,
// and a vector unit takes it as the high half of one product.
constexpr uint8_t Div255(uint16_t product) {
  const uint16_t biased = product + 128;
  return uint32_t{biased} * 257 >> 16;
}

// The same quotient left in the product's 16 bits, for loops that keep each sample in a lane of
// that width: it fits the low byte, and narrowing it would cost a shuffle. It is written out rather
// than shared with Div255, because the compiler vectorises the loops over bytes differently, and
// more slowly, when their Div255 narrows a call to this one.
constexpr uint16_t Div255InLane(uint16_t product) {
  const uint16_t biased = product + 128;
  return uint32_t{biased} * 257 >> 16;
}

// a * b / 255, rounded to nearest.
constexpr uint8_t Mul255(uint8_t a, uint8_t b) { return Div255(a * b); }

// weight * difference / 255 for a difference of either sign; the magnitude rounds to nearest.
constexpr int32_t MulSigned255(int32_t weight, int32_t difference) {
  const int32_t biased = weight * difference + 128 - (difference < 0 ? 1 : 0);
  return (biased + (biased >> 8)) >> 8;
}

// from + MulSigned255(weight, to - from), which is the same as Div255(from * (255 - weight) +
// to * weight). That sum lies within 16 bits, so it is taken here as from * 255 plus one product,
// modulo 2^16: exact, and a multiplication fewer for the vector units.
constexpr uint8_t Lerp255(uint8_t from, uint8_t to, uint8_t weight) {
  return Div255(static_cast<uint16_t>(from * 255 + (to - from) * weight));
}

// Lerp255 on samples of 0..255 that each fill a 16-bit lane, as Div255InLane leaves them.
constexpr uint16_t Lerp255InLane(uint16_t from, uint16_t to, uint16_t weight) {
  return Div255InLane(static_cast<uint16_t>(from * 255 + (to - from) * weight));
}

// a * b / 32768, halves rounded up. Either factor may be negative; the product must fit 31 bits.
constexpr int32_t Mul32768(int32_t a, int32_t b) { return (a * b + kHalf16) >> 15; }

// Files may hold 16-bit samples above full scale; pin them before they index a table.
constexpr uint16_t PinSample16(uint16_t value) { return std::min<uint16_t>(value, kFull16); }

// The gray of an RGB colour, in the depth of its (8 or 16-bit) components.
constexpr int32_t GrayOfRGB(int32_t red, int32_t green, int32_t blue) {
  return (4915 * red + 9667 * green + 1802 * blue + 8192) >> 14;
}

// Pins to 0..1; a NaN gives 0.
constexpr float PinUnitSample(float value) {
  const float positive = value > 0.0f ? value : 0.0f;
  return positive < 1.0f ? positive : 1.0f;
}

constexpr uint16_t Widen8To16Sample(uint8_t value) { return (value * 257 + 1) >> 1; }
constexpr uint8_t Narrow16To8Sample(uint16_t value) { return (value * 255 + kHalf16) >> 15; }
constexpr uint8_t FloatTo8Sample(float value) {
  return static_cast<int32_t>(PinUnitSample(value) * 255.0 + 0.5);
}
constexpr uint16_t FloatTo16Sample(float value) {
  return static_cast<int32_t>(PinUnitSample(value) * 32768.0 + 0.5);
}

// What a loop templated over the depth needs to know. Wide holds sums and products of samples.
template <class Sample>
struct SampleTraits;

template <>
struct SampleTraits<uint8_t> {
  using Wide = int32_t;
  static constexpr int kDepth = 8;
  static constexpr uint8_t kFull = kFull8;
  static constexpr uint8_t kHalf = 128;
  static constexpr uint8_t Mul(uint8_t a, uint8_t b) { return Mul255(a, b); }
};

template <>
struct SampleTraits<uint16_t> {
  using Wide = int32_t;
  static constexpr int kDepth = 16;
  static constexpr uint16_t kFull = kFull16;
  static constexpr uint16_t kHalf = kHalf16;
  // Unsigned, so that samples above full scale cannot overflow.
  static constexpr uint16_t Mul(uint16_t a, uint16_t b) {
    return (uint32_t{a} * b + kHalf16) >> 15;
  }
};

template <>
struct SampleTraits<float> {
  using Wide = double;
  static constexpr int kDepth = 32;
  static constexpr float kFull = 1.0f;
  static constexpr float kHalf = 0.5f;
  static constexpr float Mul(float a, float b) { return a * b; }
};

// A sample in another depth (or the same), rounded to nearest.
template <class To, class From>
constexpr To ConvertSample(From value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_same_v<To, float>) {
    return value / static_cast<float>(SampleTraits<From>::kFull);
  } else if constexpr (std::is_same_v<From, float>) {
    return std::is_same_v<To, uint8_t> ? FloatTo8Sample(value) : FloatTo16Sample(value);
  } else if constexpr (std::is_same_v<To, uint8_t>) {
    return Narrow16To8Sample(value);
  } else {
    return Widen8To16Sample(value);
  }
}

// A step in bytes as a step in samples, rounded toward zero.
template <class Sample>
constexpr ptrdiff_t StepInSamples(ptrdiff_t bytes) {
  return bytes / static_cast<ptrdiff_t>(sizeof(Sample));
}

// Row `row` of a plane whose row step, of either sign, is given in bytes.
template <class Sample>
constexpr Sample* RowAt(Sample* first, ptrdiff_t row, ptrdiff_t rowBytes) {
  return first + row * StepInSamples<Sample>(rowBytes);
}

}  // namespace gvf
