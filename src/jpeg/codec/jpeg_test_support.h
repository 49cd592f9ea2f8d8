#pragma once

// Images and decodes that the codec's tests share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "streams/ports/static_ram_file.h"

namespace gvf::testing {

// An image whose samples `sample`(x, y, component) gives, called row by row, pixel by pixel.
template <class Sample>
JPEGImage ImageOf(int32_t width, int32_t height, int32_t components, Sample sample) {
  JPEGImage image{width, height, components, {}};
  image.pixels.resize(size_t(width) * height * components);
  uint8_t* out = image.pixels.data();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int32_t c = 0; c < components; ++c) *out++ = sample(x, y, c);
  return image;
}

// Smooth shapes with noise, so that every band of coefficients is used, negative ones too.
inline JPEGImage TestImage(int32_t width, int32_t height, int32_t components, uint32_t seed = 1) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  return ImageOf(width, height, components, [&](int32_t x, int32_t y, int32_t c) {
    const int base = ((x * (3 + c) + y * (5 - c)) % 256 + ((x / 9 + y / 7 + c) % 2) * 60);
    return static_cast<uint8_t>(std::clamp(base / 2 + 40 + noise(random), 0, 255));
  });
}

// Smooth light and shade in strong colours, with sensor noise: a photograph whose highlights,
// shadows and pure colours reach the ends of the range, where the colour conversion clamps.
inline JPEGImage PhotoImage(int32_t width, int32_t height, int32_t components, uint32_t seed = 1) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-6, 6);
  return ImageOf(width, height, components, [&](int32_t x, int32_t y, int32_t c) {
    const double light = 128 + 150 * std::sin(x * 0.045 + y * 0.02) * std::cos(y * 0.035);
    const double colour = 110 * std::sin(x * 0.06 - y * 0.05 + c * 2.1);
    return static_cast<uint8_t>(
        std::clamp(static_cast<int>(light + colour) + noise(random), 0, 255));
  });
}

// Entropy bits, with stuffed zeros after 0xFF and padded with ones.
struct BitWriter {
  std::vector<uint8_t> bytes;
  uint32_t accumulator = 0;
  int count = 0;
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      accumulator = accumulator << 1 | (value >> i & 1);
      if (++count < 8) continue;
      bytes.push_back(static_cast<uint8_t>(accumulator));
      if (accumulator == 0xFF) bytes.push_back(0);
      accumulator = count = 0;
    }
  }
  std::vector<uint8_t> Done() {
    while (count != 0) Put(1, 1);
    return bytes;
  }
};

// A decoding codec that reads `file`, which must outlive it.
struct TestDecoder {
  explicit TestDecoder(const std::vector<uint8_t>& file)
      : port(NewReadOnlyStaticRamFile(file.data(), uint32_t(file.size()))), stream(*port) {
    pair.reader = &stream;
    codec.compressed = &pair;
    codec.decoding = true;
  }
  std::unique_ptr<FilePort> port;
  SReadStream stream;
  JPEGPortPair pair;
  JPEGCodec codec;
};

// The quantised coefficients of every component, decoded whole into the coefficient buffers.
// With `byteWide`, also whether the first component kept them in bytes.
inline std::vector<std::vector<int16_t>> DecodeCoefficients(const std::vector<uint8_t>& file,
                                                            bool* byteWide = nullptr) {
  TestDecoder decoder(file);
  JPEGCodec& codec = decoder.codec;
  codec.buffered = true;
  while (JPEGConsumeInput(codec) == 0) {
  }
  std::vector<std::vector<int16_t>> result;
  for (int i = 0; i < codec.components; ++i) {
    const JPEGComponent& c = codec.component[i];
    if (c.byteWide)
      result.emplace_back(c.byteCoefficients.data(),
                          c.byteCoefficients.data() + c.byteCoefficients.size());
    else
      result.emplace_back(c.coefficients.data(), c.coefficients.data() + c.coefficients.size());
    if (byteWide != nullptr && i == 0) *byteWide = c.byteWide;
  }
  return result;
}

}  // namespace gvf::testing
