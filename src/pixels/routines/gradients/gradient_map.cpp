/*
 * Recolours pixels by reducing the inputs to one ramp index and looking it up in a separate ramp
 * for each output plane. The public functions pack their arguments into a Mapping for Map, which
 * picks 8-bit or 16-bit arithmetic. MapAtDepth walks the rows, and the number of inputs selects
 * the Entry overload, so maps of one, three and four inputs share one loop. Output brings the 8.8
 * ramp value back to the sample's scale.
 */
#include "pixels/routines/gradients/gradient_map.h"

#include <algorithm>
#include <array>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {
namespace {

struct Depth8 {
  using Sample = uint8_t;

  static int32_t Entry(int32_t gray) { return gray * 16; }
  static int32_t Entry(int32_t red, int32_t green, int32_t blue) {
    // The weights sum to 16448 rather than 16384 so that white reaches the last entry: (16448 *
    // 255 + 512) >> 10 is 4096. Red 255 alone gives 1229.
    return (4934 * red + 9705 * green + 1809 * blue + 512) >> 10;
  }
  static int32_t Entry(int32_t cyan, int32_t magenta, int32_t yellow, int32_t black) {
    // Black scales the brightness of the other three: 0 gives entry 0, and 255 changes nothing.
    // Full colours with black at 128 give (4096 * 128 + 127) / 255 = 2056.
    return (Entry(cyan, magenta, yellow) * black + 127) / kFull8;
  }
  static Sample Output(int32_t rampValue) { return (rampValue + 128) >> 8; }
};

struct Depth16 {
  using Sample = uint16_t;

  static int32_t Entry(int32_t gray) { return (gray + 4) >> 3; }
  static int32_t Entry(int32_t red, int32_t green, int32_t blue) {
    // Full scale is 32768 here and the weights sum to 16384, so white gives 2^29, which fits 32
    // bits and shifts down to 4096.
    return (4915 * red + 9667 * green + 1802 * blue + 65536) >> 17;
  }
  static int32_t Entry(int32_t cyan, int32_t magenta, int32_t yellow, int32_t black) {
    return Mul32768(Entry(cyan, magenta, yellow), black);
  }
  static Sample Output(int32_t rampValue) { return rampValue * 128 / kFull8; }
};

// The planes are untyped because the sample type follows from the depth at run time. One row step
// serves all inputs and another all outputs.
template <size_t kOutputs>
struct Mapping {
  std::array<void*, kOutputs> planes;
  std::array<const uint16_t*, kOutputs> ramps;
  int32_t rows;
  int32_t cols;
  ptrdiff_t srcRowBytes;
  ptrdiff_t dstRowBytes;
  bool dither;
  NoisePlace place;
};

template <class Depth, size_t kOutputs, class... Input>
void MapAtDepth(const Mapping<kOutputs> mapping, const Input*... inputs) {
  using Sample = typename Depth::Sample;
  for (int32_t y = 0; y < mapping.rows; ++y) {
    const ptrdiff_t in = y * StepInSamples<Sample>(mapping.srcRowBytes);
    const ptrdiff_t out = y * StepInSamples<Sample>(mapping.dstRowBytes);
    const auto mapSpan = [=](int32_t first, int32_t count, const uint8_t* noise) {
      for (int32_t x = first; x < first + count; ++x) {
        // All inputs of the pixel are read before its first output is written, which lets an
        // output plane overwrite an input. Pinning keeps 16-bit samples above 32768 from indexing
        // past the ramp.
        int32_t entry = Depth::Entry(PinSample16(static_cast<const Sample*>(inputs)[in + x])...);
        // The low five bits give a shift of -16 to 15, and the clamp keeps it inside the ramp:
        // entry 4090 with bits 31 would be 4105 and becomes 4096. `noise` starts at the run's
        // first pixel, hence x - first.
        if (noise) entry = std::clamp(entry + (noise[x - first] & 31) - 16, 0, kGradientRampLast);
        for (size_t k = 0; k < kOutputs; ++k) {
          static_cast<Sample*>(mapping.planes[k])[out + x] = Depth::Output(mapping.ramps[k][entry]);
        }
      }
    };
    if (mapping.dither) {
      ForEachNoiseRun(mapping.place.Moved(0, y), mapping.cols, mapSpan);
    } else {
      mapSpan(0, mapping.cols, nullptr);
    }
  }
}

template <size_t kOutputs, class... Input>
void Map(int32_t depth, const Mapping<kOutputs>& mapping, const Input*... inputs) {
  if (depth == 16) {
    MapAtDepth<Depth16>(mapping, inputs...);
  } else {
    MapAtDepth<Depth8>(mapping, inputs...);
  }
}

}  // namespace

void GradientMapGray(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                     ptrdiff_t dstRowBytes, int32_t depth, bool dither, const uint16_t* ramp,
                     NoisePlace place) {
  Map<1>(depth, {{dst}, {ramp}, rows, cols, srcRowBytes, dstRowBytes, dither, place}, src);
}

void GradientMapOneToThree(const void* src, void* dst0, void* dst1, void* dst2, int32_t rows,
                           int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                           int32_t depth, bool dither, const uint16_t* ramp0, const uint16_t* ramp1,
                           const uint16_t* ramp2, NoisePlace place) {
  const std::array planes = {dst0, dst1, dst2};
  const std::array ramps = {ramp0, ramp1, ramp2};
  Map<3>(depth, {planes, ramps, rows, cols, srcRowBytes, dstRowBytes, dither, place}, src);
}

void GradientMapRGB(const void* red, const void* green, const void* blue, void* dst0, void* dst1,
                    void* dst2, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, int32_t depth, bool dither, const uint16_t* ramp0,
                    const uint16_t* ramp1, const uint16_t* ramp2, NoisePlace place) {
  const std::array planes = {dst0, dst1, dst2};
  const std::array ramps = {ramp0, ramp1, ramp2};
  Map<3>(depth, {planes, ramps, rows, cols, srcRowBytes, dstRowBytes, dither, place}, red, green,
         blue);
}

void GradientMapCMYK(const void* cyan, const void* magenta, const void* yellow, const void* black,
                     void* dst0, void* dst1, void* dst2, void* dst3, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t depth, bool dither,
                     const uint16_t* ramp0, const uint16_t* ramp1, const uint16_t* ramp2,
                     const uint16_t* ramp3, NoisePlace place) {
  const std::array planes = {dst0, dst1, dst2, dst3};
  const std::array ramps = {ramp0, ramp1, ramp2, ramp3};
  Map<4>(depth, {planes, ramps, rows, cols, srcRowBytes, dstRowBytes, dither, place}, cyan, magenta,
         yellow, black);
}

}  // namespace gvf::routines
