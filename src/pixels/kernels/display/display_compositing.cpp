/*
 * Draws 32-bit and 64-bit pixels over a plain colour or a checkerboard, in place, and does a few
 * per-pixel jobs on 64-bit pixels. The work is split three ways: a pixel type knows the byte
 * layout and how a channel moves towards a target, a rule decides what happens to one pixel, and
 * two loop templates walk the pixels and choose the colour. The flattening and filling functions
 * only pick a combination of the three. The others run loops of their own and borrow the layout of
 * Pixel64.
 */
#include "pixels/kernels/display/display_compositing.h"

#include <algorithm>
#include <cstring>

#include "pixels/routines/environment/environment.h"
#include "pixels/routines/sample_math.h"

namespace gvf::display {
namespace {

// Serves as the last channel index too: loops run k from 1 to 3, because index 0 is alpha in the
// 32-bit form and the word of alpha and further byte in the 64-bit form.
constexpr int32_t kColorBytes = 3;
constexpr int32_t kOpaque = 255;
constexpr int32_t kOne15 = 32768;

// An A, R, G, B pixel.
struct Pixel32 {
  static constexpr int32_t kBytes = 4;
  using Color = uint32_t;

  static uint8_t Alpha(const uint8_t* p) { return p[0]; }
  // c moves towards target by weight / 255, the magnitude rounded.
  static uint8_t Toward(uint8_t c, uint8_t target, int32_t weight) {
    // The branch keeps the product given to Div255 from going negative, so both directions round
    // alike: at weight 127, 0 moves to 127 towards 255, and 255 moves to 128 towards 0.
    return c < target ? c + Div255((target - c) * weight) : c - Div255((c - target) * weight);
  }
  static void Blend(uint8_t* p, const uint8_t* color, int32_t weight) {
    for (int32_t k = 1; k <= kColorBytes; ++k) p[k] = Toward(p[k], color[k], weight);
  }
};

// An alpha byte, a further byte, and 16-bit R, G, B.
struct Pixel64 {
  static constexpr int32_t kBytes = 8;
  using Color = uint64_t;

  static uint8_t Alpha(const uint8_t* p) { return p[0]; }
  // Index 0 reads the alpha byte and the further byte as one word, which TintMasked64 relies on.
  // The memcpy asks no alignment of p.
  static uint16_t Channel(const uint8_t* p, int32_t k) {
    uint16_t value;
    std::memcpy(&value, p + 2 * k, sizeof value);
    return value;
  }
  static void SetChannel(uint8_t* p, int32_t k, int32_t value) {
    const auto word = static_cast<uint16_t>(value);
    std::memcpy(p + 2 * k, &word, sizeof word);
  }
  static int32_t Toward(int32_t c, int32_t target, int32_t weight) {
    const int32_t d = target - c;
    // For d of 0 or less, 127 - weight * d stays positive, so the division truncates alike in both
    // directions. At weight 128, going from 0 to 10 adds 1407 / 255 = 5, and going from 10 to 0
    // takes off the same 5.
    return d >= 1 ? c + (weight * d + 127) / 255 : c - (127 - weight * d) / 255;
  }
  static void Blend(uint8_t* p, const uint8_t* color, int32_t weight) {
    for (int32_t k = 1; k <= kColorBytes; ++k)
      SetChannel(p, k, Toward(Channel(p, k), Channel(color, k), weight));
  }
};

// Slot 18's rule: alpha 0 takes all four bytes of the colour; any other pixel moves towards it by
// its transparency and then has alpha 0.
struct FlattenClearingAlpha {
  static void Apply(uint8_t* p, const uint8_t* color) {
    const uint8_t alpha = Pixel32::Alpha(p);
    // Returns before alpha is cleared, so the pixel ends with the colour's own first byte as its
    // alpha.
    if (alpha == 0) {
      std::memcpy(p, color, Pixel32::kBytes);
      return;
    }
    if (alpha != kOpaque) Pixel32::Blend(p, color, kOpaque - alpha);
    // Reached by opaque pixels too: they keep R, G and B but lose their alpha of 255.
    p[0] = 0;
  }
};

// The 64-bit rule: alpha is kept, opaque pixels are left alone.
struct FlattenKeepingAlpha {
  static void Apply(uint8_t* p, const uint8_t* color) {
    const uint8_t alpha = Pixel64::Alpha(p);
    if (alpha == 0) {
      // All eight bytes are copied, so in this case the alpha and the further byte become the
      // colour's as well.
      std::memcpy(p, color, Pixel64::kBytes);
    } else if (alpha != kOpaque) {
      Pixel64::Blend(p, color, kOpaque - alpha);
    }
  }
};

// Ignores what the pixel held; sharing the Apply signature of the rules lets the checkerboard loop
// fill as well as flatten.
template <class Pixel>
struct Fill {
  static void Apply(uint8_t* p, const uint8_t* color) { std::memcpy(p, color, Pixel::kBytes); }
};

template <class Pixel, class Rule>
void ForEachOverColor(uint8_t* pixels, int32_t count, typename Pixel::Color color) {
  uint8_t bytes[Pixel::kBytes];
  std::memcpy(bytes, &color, sizeof bytes);
  for (int32_t i = 0; i < count; ++i) Rule::Apply(pixels + i * Pixel::kBytes, bytes);
}

template <class Pixel, class Rule>
void ForEachOverChecker(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart,
                        int32_t colStart, int32_t squareSize, typename Pixel::Color colorA,
                        typename Pixel::Color colorB) {
  uint8_t a[Pixel::kBytes];
  uint8_t b[Pixel::kBytes];
  std::memcpy(a, &colorA, sizeof a);
  std::memcpy(b, &colorB, sizeof b);
  // A mask, one less than the width of two squares, after which the pattern repeats. For squares
  // of 2 it is 3, so a row start of 9 becomes 1 and a column start of 6 becomes 2, with the bit
  // tested below intact.
  const int32_t period = 2 * squareSize - 1;
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t cy = (rowStart & period) + y;
    // Widened before multiplying, since the byte offset of a row can pass 32 bits in a large
    // image.
    uint8_t* row = pixels + ptrdiff_t{y} * cols * Pixel::kBytes;
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t cx = (colStart & period) + x;
      Rule::Apply(row + x * Pixel::kBytes, (squareSize & (cx ^ cy)) != 0 ? b : a);
    }
  }
}

}  // namespace

void FlattenOverColor(uint8_t* pixels, int32_t count, uint32_t color) {
  kCoreSuite.idleRelay();
  ForEachOverColor<Pixel32, FlattenClearingAlpha>(pixels, count, color);
}

void FlattenOverChecker(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart,
                        int32_t colStart, int32_t squareSize, uint32_t colorA, uint32_t colorB) {
  kCoreSuite.idleRelay();
  ForEachOverChecker<Pixel32, FlattenClearingAlpha>(pixels, rows, cols, rowStart, colStart,
                                                    squareSize, colorA, colorB);
}

void FillChecker(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart,
                 int32_t squareSize, uint32_t colorA, uint32_t colorB) {
  kCoreSuite.idleRelay();
  ForEachOverChecker<Pixel32, Fill<Pixel32>>(pixels, rows, cols, rowStart, colStart, squareSize,
                                             colorA, colorB);
}

void InvertAlpha64(uint8_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) pixels[i * Pixel64::kBytes] ^= 0xFF;
}

void ColorTransparent64(uint8_t* pixels, int32_t count, uint16_t red, uint16_t green,
                        uint16_t blue) {
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * Pixel64::kBytes;
    // Alpha and the further byte stay as they are, so the pixel is still transparent afterwards
    // and only its hidden colour changes.
    if (Pixel64::Alpha(p) != 0) continue;
    Pixel64::SetChannel(p, 1, red);
    Pixel64::SetChannel(p, 2, green);
    Pixel64::SetChannel(p, 3, blue);
  }
}

void FlattenOverChecker64(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart,
                          int32_t colStart, int32_t squareSize, uint64_t colorA, uint64_t colorB) {
  ForEachOverChecker<Pixel64, FlattenKeepingAlpha>(pixels, rows, cols, rowStart, colStart,
                                                   squareSize, colorA, colorB);
}

void FillChecker64(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart,
                   int32_t squareSize, uint64_t colorA, uint64_t colorB) {
  ForEachOverChecker<Pixel64, Fill<Pixel64>>(pixels, rows, cols, rowStart, colStart, squareSize,
                                             colorA, colorB);
}

void FlattenOverColor64(uint8_t* pixels, int32_t count, uint64_t color) {
  ForEachOverColor<Pixel64, FlattenKeepingAlpha>(pixels, count, color);
}

void FadeToColor64(uint8_t* pixels, int32_t count, uint16_t red, uint16_t green, uint16_t blue,
                   uint8_t opacity) {
  const int32_t color[] = {red, green, blue};
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * Pixel64::kBytes;
    const int32_t alphaShare = Mul255(Pixel64::Alpha(p), opacity);
    // The less opaque the pixel, the more colour it takes: at opacity 255, alpha 255 gives weight
    // 0 and alpha 0 gives weight 255. Alpha itself is not written.
    const int32_t weight = (opacity - alphaShare) & 0xFF;
    for (int32_t k = 1; k <= kColorBytes; ++k)
      Pixel64::SetChannel(p, k, Pixel64::Toward(Pixel64::Channel(p, k), color[k - 1], weight));
  }
}

// The sums are in 64 bits because a 16-bit sample times a 16-bit factor can pass the signed 32-bit
// range. The record is read before the loop, so it must not be null even when count is 0.
void TintMasked64(uint8_t* pixels, int32_t count, const TintRecord* tint) {
  const int64_t tints[] = {tint->red, tint->green, tint->blue};
  const int64_t opacity = tint->opacity;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * Pixel64::kBytes;
    const int64_t weight = tint->weight[Pixel64::Channel(p, 0)];
    // A weight of one would blend all the way back to the original sample, so skipping gives the
    // same result.
    if (weight == kOne15) continue;
    for (int32_t k = 1; k <= kColorBytes; ++k) {
      const int64_t c = Pixel64::Channel(p, k);
      // The multiplier is capped at one, but the step after it aims at the uncapped tint. Sample
      // 20000 with tint 16384 becomes 10000, then 16384 at full opacity, then 18192 if the weight
      // is 16384.
      const int64_t tinted = (c * std::min<int64_t>(tints[k - 1], kOne15) + 16384) >> 15;
      const int64_t toward = tinted + (((tints[k - 1] - tinted) * opacity + 16384) >> 15);
      Pixel64::SetChannel(p, k,
                          static_cast<int32_t>(toward + (((c - toward) * weight + 16384) >> 15)));
    }
  }
}

void ExpandGrayTo64(const uint8_t* src, uint8_t* dst, int32_t count, int32_t byteOffset,
                    const uint16_t* table) {
  for (int32_t i = 0; i < count; ++i) {
    // The byte offset picks which of the four source bytes is the gray, and the table needs an
    // entry for each of the 256 byte values. The first word of each output pixel is not written.
    const uint16_t value = table[src[i * 4 + byteOffset]];
    for (int32_t k = 1; k <= kColorBytes; ++k)
      Pixel64::SetChannel(dst + i * Pixel64::kBytes, k, value);
  }
}

}  // namespace gvf::display
