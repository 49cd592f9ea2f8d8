/*
 * Builds and samples chains of ever smaller copies of an image, kept with their header in one
 * block that the caller supplies. PyramidBytesNeeded sizes the block, BuildPyramid fills it from
 * the current kernel source, and SetPyramid puts it in the slot where samplers find it by index,
 * in that order. Channel 0 is coverage; the other channels are stored multiplied by it, and
 * samplers that write colours divide it out again. A border of zeros around each level lets
 * bilinear reads fade out at the edges.
 */
#include "pixels/kernels/pyramids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::kernels {
namespace {

constexpr uint32_t kHeadBytes = 264;
constexpr uint32_t kTrailingBytes = 4;
constexpr int64_t kLevelReach = 16385;

constinit std::array<KernelPyramid*, kPyramidSlots> pyramids{};

KernelPyramid& PyramidAt(int32_t index) {
  Require(index >= 0 && index < kPyramidSlots && pyramids[index] != nullptr);
  return *pyramids[index];
}

// Layout.

struct LevelSize {
  int32_t rows;
  int32_t cols;
};

struct Layout {
  int32_t levels = 1;
  std::array<LevelSize, kMostPyramidLevels> sizes{};
  std::array<uint32_t, kMostPyramidLevels> firstSample{};  // of each level block, in samples
  uint32_t channelSamples = 0;
};

// A side of n samples becomes (n >> 1) + 1, the number that ReducePyramidLine puts out: 5 leads to
// 3, then to 2, and stays there. PyramidBytesNeeded and BuildPyramid both lay out through here, so
// the size and the offsets agree.
Layout LayoutOf(int32_t rows, int32_t cols) {
  Layout layout;
  layout.sizes[0] = {rows, cols};
  // The longest side in 16.16 is halved until it falls below 16385. A side of 1 goes 65536, 32768,
  // 16384 and so gets two levels beyond the first. In int32_t a side of 32768 would already
  // overflow.
  for (int64_t m = int64_t{std::max(rows, cols)} * 65536;
       m >= kLevelReach && layout.levels < kMostPyramidLevels; m >>= 1) {
    const LevelSize previous = layout.sizes[layout.levels - 1];
    layout.sizes[layout.levels++] = {(previous.rows >> 1) + 1, (previous.cols >> 1) + 1};
  }
  for (int32_t l = 0; l < layout.levels; ++l) {
    layout.firstSample[l] = layout.channelSamples;
    layout.channelSamples +=
        uint32_t(layout.sizes[l].rows + 2) * uint32_t(layout.sizes[l].cols + 2);
  }
  return layout;
}

uint32_t BytesPerSample(int32_t bitsPerSample) { return bitsPerSample == 16 ? 2 : 1; }

// One level of one channel of a pyramid.
template <class Sample>
struct Level {
  // Sample (0, 0), inside the border, so rows and columns -1 can be addressed too.
  Sample* origin;
  ptrdiff_t stride;  // in samples
  int32_t rows;
  int32_t cols;

  Sample* Row(int32_t y) const { return origin + y * stride; }
  // Bilinear sampling also reads the samples to the right and below, so indices from -1 to one
  // short of the size stay within the border.
  bool Reads(int32_t ix, int32_t iy) const {
    return ix >= -1 && ix < cols && iy >= -1 && iy < rows;
  }
};

template <class Sample>
Level<Sample> LevelOf(const KernelPyramid& pyramid, int32_t level, int32_t channel) {
  // Origins are byte offsets from the start of the block, which holds no pointers. The cast drops
  // const because building writes through the same view that sampling reads.
  auto* base = reinterpret_cast<uint8_t*>(const_cast<KernelPyramid*>(&pyramid));
  return {reinterpret_cast<Sample*>(base + pyramid.origins[level] +
                                    ptrdiff_t{channel} * pyramid.channelStride),
          static_cast<ptrdiff_t>(pyramid.rowBytes[level] / sizeof(Sample)),
          static_cast<int32_t>(pyramid.sizes[2 * level]),
          static_cast<int32_t>(pyramid.sizes[2 * level + 1])};
}

// The two full rows take in the corners. Without these zeros Bilerp would mix leftover memory into
// the edge samples.
template <class Sample>
void ClearBorder(const Level<Sample>& level) {
  std::fill_n(level.Row(-1) - 1, level.cols + 2, Sample{0});
  std::fill_n(level.Row(level.rows) - 1, level.cols + 2, Sample{0});
  for (int32_t y = 0; y < level.rows; ++y) {
    level.Row(y)[-1] = 0;
    level.Row(y)[level.cols] = 0;
  }
}

// Filters each row into `scratch` at half width, then each scratch column into `to`. Scratch rows
// are outCols + 2 samples apart, the (cols >> 1) + 3 that PyramidBytesNeeded counts. Later levels
// are no larger than level 0, so one scratch area serves them all.
template <class Sample>
void ReduceLevel(const Level<Sample>& from, const Level<Sample>& to, Sample* scratch) {
  const int32_t outCols = (from.cols >> 1) + 1;
  const ptrdiff_t scratchStride = outCols + 2;
  for (int32_t y = 0; y < from.rows; ++y) {
    ReducePyramidLine(from.Row(y), from.cols, 1, scratch + y * scratchStride, 1);
  }
  for (int32_t x = 0; x < outCols; ++x) {
    ReducePyramidLine(scratch + x, from.rows, scratchStride, to.Row(0) + x, to.stride);
  }
}

// Channel 0 has to be copied first, because the other channels are multiplied by it. Reducing
// premultiplied colours weighs each sample by its coverage, so colour under zero coverage does not
// bleed into the smaller levels.
template <class Sample>
void Build(KernelPyramid& pyramid, Sample* scratch, ptrdiff_t srcRowBytes, ptrdiff_t channelOffset,
           int32_t channels) {
  const uint8_t* source = CurrentKernelSource().base;
  const Level<Sample> alpha = LevelOf<Sample>(pyramid, 0, 0);
  for (int32_t c = 0; c < channels; ++c) {
    const Level<Sample> level = LevelOf<Sample>(pyramid, 0, c);
    ClearBorder(level);
    const ptrdiff_t rowBytes = level.stride * ptrdiff_t{sizeof(Sample)};
    routines::CopyPlane(source + c * channelOffset, level.origin, level.rows,
                        level.cols * int32_t{sizeof(Sample)}, srcRowBytes, rowBytes);
    if (c == 0) continue;
    if constexpr (sizeof(Sample) == 1) {
      kBlendLoops.multiplyPlanes8(alpha.origin, level.origin, level.rows, level.cols, rowBytes,
                                  rowBytes);
    } else {
      kBlendLoops.multiplyPlanes16(alpha.origin, level.origin, level.rows, level.cols, rowBytes,
                                   rowBytes);
    }
  }
  // Each level is reduced from the finished one before it. The reduction itself counts samples
  // beyond a line as 0; the border is cleared for the samplers.
  for (uint32_t l = 0; l + 1 < pyramid.levels; ++l) {
    for (int32_t c = 0; c < channels; ++c) {
      const Level<Sample> next = LevelOf<Sample>(pyramid, int32_t(l) + 1, c);
      ReduceLevel(LevelOf<Sample>(pyramid, int32_t(l), c), next, scratch);
      ClearBorder(next);
    }
  }
}

// Sampling.

constexpr uint32_t Reduce(uint32_t t) { return (t + (t >> 8)) >> 8; }

// A 16.16 position moved on, wrapping as unsigned words do.
constexpr int32_t Step(int32_t position, int32_t step) {
  // Signed overflow would be undefined, and the step after the last sample can leave the range.
  return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(step));
}
// The 128 makes Reduce round its division by 255: 100 and 200 mixed at 128 give 38300 + 128, which
// reduces to 150. A weight of 255 yields b alone.
constexpr uint32_t Mix255(uint32_t a, uint32_t b, uint32_t f) {
  return Reduce(a * (255 - f) + b * f + 128);
}

// The bilinear sample of one level at a 16.16 position, 0 off the level.
template <class Sample>
uint32_t Bilerp(const Level<Sample>& level, int32_t l, int32_t x, int32_t y) {
  // Positions count level 0 samples on every level, so level l shifts by l more bits. At x = 3.0
  // (196608), level 1 gives ix = 1 and fx = 128, halfway between its samples 1 and 2. The shift
  // rounds down, so -0.5 on level 0 gives ix = -1 and mixes in the border.
  const int32_t ix = x >> (l + 16);
  const int32_t iy = y >> (l + 16);
  if (!level.Reads(ix, iy)) return 0;
  const uint32_t fx = (x >> (l + 8)) & 255;
  const uint32_t fy = (y >> (l + 8)) & 255;
  const Sample* p = level.Row(iy) + ix;
  const uint32_t top = Mix255(p[0], p[1], fx);
  const uint32_t bottom = Mix255(p[level.stride], p[level.stride + 1], fx);
  return Mix255(top, bottom, fy);
}

// The share of level + 1 grows from 0 at a scale of 65536 >> level to 255 at half of that. On
// level 0, 65536 gives 0, 49152 gives 128 and 32768 gives 255; scales outside that range are
// clamped.
uint32_t BlendWeight(int32_t level, int32_t scale) {
  const int32_t s = 65536 >> level;
  const double w = 255.0 / (s - (s >> 1)) * (s - scale) + 0.5;
  return static_cast<uint32_t>(std::clamp(SaturateCast<int32_t>(w), 0, 255));
}

template <class Sample>
Sample Unpremultiply(uint32_t colour, uint32_t coverage) {
  if constexpr (sizeof(Sample) == 1) {
    return Divide255(static_cast<uint8_t>(colour), static_cast<uint8_t>(coverage));
  } else {
    return blend::Samples16::Quotient(static_cast<uint16_t>(colour),
                                      static_cast<uint16_t>(coverage));
  }
}

template <class Sample>
Sample* Output(void* dst, int32_t channel, ptrdiff_t dstChannelStride) {
  return RowOf(static_cast<Sample*>(dst), channel, dstChannelStride);
}

// Where a sampler reads: one level, or two with a blend weight.
template <class Sample, bool kBlend>
struct Sampler {
  const KernelPyramid& pyramid;
  int32_t level;
  uint32_t weight;

  // Looks at `level` alone, which suffices when nothing is blended. Level + 1 reaches a little
  // further out, so a blend cannot skip a position on this test.
  bool Inside(int32_t x, int32_t y) const {
    return LevelOf<Sample>(pyramid, level, 0).Reads(x >> (level + 16), y >> (level + 16));
  }
  uint32_t At(int32_t channel, int32_t x, int32_t y) const {
    const uint32_t here = Bilerp(LevelOf<Sample>(pyramid, level, channel), level, x, y);
    if constexpr (!kBlend) {
      return here;
    } else {
      // A blend reads the next level as well, so `level` must not be the last one.
      const uint32_t next = Bilerp(LevelOf<Sample>(pyramid, level + 1, channel), level + 1, x, y);
      return Mix255(here, next, weight);
    }
  }
};

template <class Sample, bool kBlend>
Sampler<Sample, kBlend> SamplerOf(int32_t index, int32_t level, int32_t scale) {
  return {PyramidAt(index), level, kBlend ? BlendWeight(level, scale) : 0};
}

constexpr int32_t kMostSingleLevelChannels = 5;

constexpr int32_t kUnitStep = 65536;

// Level 0 stepped one whole sample at a time along a fixed row: the fractions stay put, so the
// runs off the level on either side are cleared at once, and the covered run reads its samples
// straight, without interpolating when both fractions are 0.
template <class Sample>
void SampleUnitStepRow(const KernelPyramid& pyramid, void* dst, int32_t count, int32_t x, int32_t y,
                       int32_t colours, ptrdiff_t dstChannelStride) {
  const Level<Sample> alpha = LevelOf<Sample>(pyramid, 0, 0);
  const int32_t ix = x >> 16;
  const int32_t iy = y >> 16;
  const uint32_t fx = (x >> 8) & 255;
  const uint32_t fy = (y >> 8) & 255;
  // Reads accepts columns -1 to cols - 1. With ix = -3, 10 columns and a count of 20, first is 2
  // and end is 13. Holding end at `first` or above leaves an empty run when the span misses the
  // level. The caller has already checked the row.
  const int32_t first = std::clamp(-1 - ix, 0, count);
  const int32_t end = std::clamp(alpha.cols - ix, first, count);
  Sample* coverage = static_cast<Sample*>(dst);
  ZeroBytes(coverage, first * int32_t{sizeof(Sample)});
  ZeroBytes(coverage + end, (count - end) * int32_t{sizeof(Sample)});
  // Channel 0 goes first, as the colours are divided by the coverage it writes.
  for (int32_t k = 0; k < colours; ++k) {
    const Level<Sample> level = LevelOf<Sample>(pyramid, 0, k);
    const Sample* p = level.Row(iy) + ix;
    Sample* out = Output<Sample>(dst, k, dstChannelStride);
    for (int32_t i = first; i < end; ++i) {
      uint32_t value = p[i];
      if (fx != 0 || fy != 0) {
        value = Mix255(Mix255(p[i], p[i + 1], fx),
                       Mix255(p[i + level.stride], p[i + level.stride + 1], fx), fy);
      }
      out[i] = k == 0 ? static_cast<Sample>(value) : Unpremultiply<Sample>(value, coverage[i]);
    }
  }
}

// Writes coverage to channel 0 of dst and undivided-by-coverage colours are never left there: each
// colour is divided by the coverage of its sample. Off the level only the coverage is set to 0 and
// the colours keep what they held, so a reader must look at the coverage first.
template <class Sample, bool kBlend>
void SampleSpan(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count, int32_t x,
                int32_t dx, int32_t y, int32_t dy, int32_t channels, ptrdiff_t dstChannelStride) {
  if (count < 1) return;
  const auto sampler = SamplerOf<Sample, kBlend>(index, level, scale);
  Sample* coverage = static_cast<Sample*>(dst);
  if (dy == 0) {
    const int32_t iy = y >> (level + 16);
    if (iy < -1 || iy >= LevelOf<Sample>(sampler.pyramid, level, 0).rows) {
      ZeroBytes(coverage, count * int32_t{sizeof(Sample)});
      return;
    }
  }
  // Beyond five channels a single-level span writes coverage only, while a blend writes them all.
  const int32_t colours = kBlend || channels <= kMostSingleLevelChannels ? channels : 1;
  if (!kBlend && level == 0 && dx == kUnitStep && dy == 0) {
    return SampleUnitStepRow<Sample>(sampler.pyramid, dst, count, x, y, colours, dstChannelStride);
  }
  for (int32_t i = 0; i < count; ++i, x = Step(x, dx), y = Step(y, dy)) {
    if (!kBlend && !sampler.Inside(x, y)) {
      coverage[i] = 0;
      continue;
    }
    const uint32_t c = sampler.At(0, x, y);
    coverage[i] = static_cast<Sample>(c);
    if (kBlend && c == 0) continue;
    for (int32_t k = 1; k < colours; ++k) {
      Output<Sample>(dst, k, dstChannelStride)[i] = Unpremultiply<Sample>(sampler.At(k, x, y), c);
    }
  }
}

// Joins two coverages as d + s - d * s over full: at 8 bits, 128 over 128 gives 128 + 64 = 192.
template <class Sample>
Sample Over(uint32_t d, uint32_t s) {
  if constexpr (sizeof(Sample) == 1) {
    return static_cast<Sample>(d + Reduce(s * (255 - d) + 128));
  } else {
    return static_cast<Sample>(((kFull16 - s) * d + s * kFull16 + kHalf16) >> 15);
  }
}

// Adds to the coverage already in dst and touches no colours. A position off the level would add
// 0, so it is skipped.
template <class Sample, bool kBlend>
void SampleSpanOver(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                    int32_t x, int32_t dx, int32_t y, int32_t dy) {
  const auto sampler = SamplerOf<Sample, kBlend>(index, level, scale);
  Sample* out = static_cast<Sample*>(dst);
  for (int32_t i = 0; i < count; ++i, x = Step(x, dx), y = Step(y, dy)) {
    if (!kBlend && !sampler.Inside(x, y)) continue;
    out[i] = Over<Sample>(out[i], sampler.At(0, x, y));
  }
}

// Each row is a span with dy 0, so an area is sampled without rotation. Row positions wrap as they
// do in Step.
template <class Sample, bool kBlend>
void SampleArea(void* dst, int32_t index, int32_t level, int32_t scale, int32_t cols, int32_t rows,
                int32_t x0, int32_t dx, int32_t y0, int32_t dy, ptrdiff_t dstRowBytes,
                int32_t channels, ptrdiff_t dstChannelStride) {
  for (int32_t r = 0; r < rows; ++r) {
    SampleSpan<Sample, kBlend>(
        RowOf(static_cast<Sample*>(dst), r, dstRowBytes), index, level, scale, cols, x0, dx,
        static_cast<int32_t>(y0 + uint32_t(r) * uint32_t(dy)), 0, channels, dstChannelStride);
  }
}

// Copies level 0 at a whole-sample offset without interpolating. Runs off the level are clipped as
// in SampleUnitStepRow, with the coverage cleared and the colours left as they were.
template <class Sample>
void CopyRegion(const KernelPyramid& pyramid, void* dst, int32_t cols, int32_t rows, int32_t x,
                int32_t y, ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride) {
  const Level<Sample> alpha = LevelOf<Sample>(pyramid, 0, 0);
  for (int32_t r = 0; r < rows; ++r) {
    Sample* coverage = RowOf(static_cast<Sample*>(dst), r, dstRowBytes);
    const int32_t iy = y + r;
    if (iy < -1 || iy >= alpha.rows) {
      ZeroBytes(coverage, cols * int32_t{sizeof(Sample)});
      continue;
    }
    const int32_t first = std::clamp(-1 - x, 0, cols);
    const int32_t end = std::clamp(alpha.cols - x, first, cols);
    ZeroBytes(coverage, first * int32_t{sizeof(Sample)});
    ZeroBytes(coverage + end, (cols - end) * int32_t{sizeof(Sample)});
    const Sample* in = alpha.Row(iy) + x;
    std::copy(in + first, in + end, coverage + first);
    for (int32_t k = 1; k < channels; ++k) {
      const Sample* colour = LevelOf<Sample>(pyramid, 0, k).Row(iy) + x;
      Sample* out = Output<Sample>(coverage, k, dstChannelStride);
      for (int32_t i = first; i < end; ++i) out[i] = Unpremultiply<Sample>(colour[i], in[i]);
    }
  }
}

}  // namespace

// Counts the header, the bordered levels of all channels and 4 bytes more. A 1 x 1 image with one
// 8-bit channel has three levels of 3 x 3 samples: 27 + 264 + 4 = 295 bytes, with 3 bytes of
// scratch.
uint32_t PyramidBytesNeeded(uint32_t* scratchBytes, int32_t rows, int32_t cols,
                            int32_t bitsPerSample, int32_t channels) {
  const uint32_t bytes = BytesPerSample(bitsPerSample);
  *scratchBytes = uint32_t((cols >> 1) + 3) * bytes * uint32_t(rows);
  return LayoutOf(rows, cols).channelSamples * bytes * uint32_t(channels) + kHeadBytes +
         kTrailingBytes;
}

// `block` and `scratch` need the sizes that PyramidBytesNeeded gives for the same image, and the
// kernel source must be set beforehand, as the pixels come from its base. An empty image leaves
// the block unwritten.
void BuildPyramid(void* block, void* scratch, ptrdiff_t srcRowBytes, ptrdiff_t channelOffset,
                  int32_t rows, int32_t cols, int32_t bitsPerSample, int32_t channels) {
  if (rows < 1 || cols < 1 || channels < 1) return;
  const Layout layout = LayoutOf(rows, cols);
  const uint32_t bytes = BytesPerSample(bitsPerSample);
  auto& pyramid = *static_cast<KernelPyramid*>(block);
  pyramid.marker = kPyramidMarker;
  pyramid.bitsPerSample = static_cast<uint32_t>(bitsPerSample);
  pyramid.channelStride = layout.channelSamples * bytes;
  pyramid.totalBytes = pyramid.channelStride * uint32_t(channels);
  pyramid.channels = static_cast<uint32_t>(channels);
  pyramid.levels = static_cast<uint32_t>(layout.levels);
  for (int32_t l = 0; l < layout.levels; ++l) {
    const LevelSize size = layout.sizes[l];
    pyramid.rowBytes[l] = uint32_t(size.cols + 2) * bytes;
    // Skips the top border row and the left border sample. For 4 columns at 8 bits, level 0 has
    // its origin at 264 + 6 + 1 = 271.
    pyramid.origins[l] = kHeadBytes + layout.firstSample[l] * bytes + pyramid.rowBytes[l] + bytes;
    pyramid.sizes[2 * l] = static_cast<uint32_t>(size.rows);
    pyramid.sizes[2 * l + 1] = static_cast<uint32_t>(size.cols);
  }
  if (bytes == 2) {
    Build(pyramid, static_cast<uint16_t*>(scratch), srcRowBytes, channelOffset, channels);
  } else {
    Build(pyramid, static_cast<uint8_t*>(scratch), srcRowBytes, channelOffset, channels);
  }
}

// Keeps only the pointer, so the block must stay alive and in place while samplers use the slot. A
// null block empties the slot, and PyramidAt then rejects it.
void SetPyramid(void* block, int32_t index) {
  Require(index >= 0 && index < kPyramidSlots);
  pyramids[index] = static_cast<KernelPyramid*>(block);
}

// Halves a line with the weights -1, 0, 9, 16, 9, 0, -1 over 32, centred on even samples. Inside a
// line a flat 100 stays (3200 + 16) >> 5 = 100; at its first sample it drops to 2416 >> 5 = 75, as
// samples beyond the ends count as 0. `out` must not overlap `in`, which later outputs read again.
template <class Sample>
void ReducePyramidLine(const Sample* in, int32_t n, ptrdiff_t inStep, Sample* out,
                       ptrdiff_t outStep) {
  const auto at = [&](int32_t i) -> int32_t { return i >= 0 && i < n ? in[i * inStep] : 0; };
  // An even n also gets an output centred one past the end: 4 samples give centres 0, 2 and 4.
  const int32_t outputs = (n >> 1) + 1;
  for (int32_t i = 0; i < outputs; ++i) {
    const int32_t j = 2 * i;
    const int32_t sum = -at(j - 3) + 9 * at(j - 1) + 16 * at(j) + 9 * at(j + 1) - at(j + 3) + 16;
    // Next to a hard edge the negative weights can push the sum below 0 or above full.
    out[i * outStep] =
        static_cast<Sample>(std::clamp(sum >> 5, 0, int32_t{SampleTraits<Sample>::kFull}));
  }
}

template void ReducePyramidLine(const uint8_t*, int32_t, ptrdiff_t, uint8_t*, ptrdiff_t);
template void ReducePyramidLine(const uint16_t*, int32_t, ptrdiff_t, uint16_t*, ptrdiff_t);

template <class Sample>
void SamplePyramidSpanBlend(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                            int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t channels,
                            ptrdiff_t dstChannelStride) {
  SampleSpan<Sample, true>(dst, index, level, scale, count, x, dx, y, dy, channels,
                           dstChannelStride);
}

template <class Sample>
void SamplePyramidSpan(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                       int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t channels,
                       ptrdiff_t dstChannelStride) {
  SampleSpan<Sample, false>(dst, index, level, scale, count, x, dx, y, dy, channels,
                            dstChannelStride);
}

// Keeps the argument list that ScanQuadSpans calls its span routine with, though only coverage is
// written and the last two go unread.
template <class Sample>
void SamplePyramidSpanOverBlend(void* dst, int32_t index, int32_t level, int32_t scale,
                                int32_t count, int32_t x, int32_t dx, int32_t y, int32_t dy,
                                int32_t /*channels*/, ptrdiff_t /*dstChannelStride*/) {
  SampleSpanOver<Sample, true>(dst, index, level, scale, count, x, dx, y, dy);
}

template <class Sample>
void SamplePyramidSpanOver(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                           int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t /*channels*/,
                           ptrdiff_t /*dstChannelStride*/) {
  SampleSpanOver<Sample, false>(dst, index, level, scale, count, x, dx, y, dy);
}

template <class Sample>
void SamplePyramidAreaBlend(void* dst, int32_t index, int32_t level, int32_t scale, int32_t cols,
                            int32_t rows, int32_t x0, int32_t dx, int32_t y0, int32_t dy,
                            ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride) {
  SampleArea<Sample, true>(dst, index, level, scale, cols, rows, x0, dx, y0, dy, dstRowBytes,
                           channels, dstChannelStride);
}

template <class Sample>
void SamplePyramidArea(void* dst, int32_t index, int32_t level, int32_t scale, int32_t cols,
                       int32_t rows, int32_t x0, int32_t dx, int32_t y0, int32_t dy,
                       ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride) {
  SampleArea<Sample, false>(dst, index, level, scale, cols, rows, x0, dx, y0, dy, dstRowBytes,
                            channels, dstChannelStride);
}

// The sampler bodies stand in this file, so callers elsewhere can link only to the instances
// listed here. A new sampler has to join the list.
#define GVF_PYRAMID_SAMPLERS(Sample)                                                               \
  template void SamplePyramidSpanBlend<Sample>(void*, int32_t, int32_t, int32_t, int32_t, int32_t, \
                                               int32_t, int32_t, int32_t, int32_t, ptrdiff_t);     \
  template void SamplePyramidSpan<Sample>(void*, int32_t, int32_t, int32_t, int32_t, int32_t,      \
                                          int32_t, int32_t, int32_t, int32_t, ptrdiff_t);          \
  template void SamplePyramidSpanOverBlend<Sample>(void*, int32_t, int32_t, int32_t, int32_t,      \
                                                   int32_t, int32_t, int32_t, int32_t, int32_t,    \
                                                   ptrdiff_t);                                     \
  template void SamplePyramidSpanOver<Sample>(void*, int32_t, int32_t, int32_t, int32_t, int32_t,  \
                                              int32_t, int32_t, int32_t, int32_t, ptrdiff_t);      \
  template void SamplePyramidAreaBlend<Sample>(void*, int32_t, int32_t, int32_t, int32_t, int32_t, \
                                               int32_t, int32_t, int32_t, int32_t, ptrdiff_t,      \
                                               int32_t, ptrdiff_t);                                \
  template void SamplePyramidArea<Sample>(void*, int32_t, int32_t, int32_t, int32_t, int32_t,      \
                                          int32_t, int32_t, int32_t, int32_t, ptrdiff_t, int32_t,  \
                                          ptrdiff_t);
GVF_PYRAMID_SAMPLERS(uint8_t)
GVF_PYRAMID_SAMPLERS(uint16_t)
#undef GVF_PYRAMID_SAMPLERS

void CopyPyramidRegion(void* dst, int32_t index, int32_t cols, int32_t rows, int32_t x, int32_t y,
                       ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride) {
  // An empty region returns before the slot is looked up, so it needs no pyramid.
  if (rows < 1 || cols < 1) return;
  const KernelPyramid& pyramid = PyramidAt(index);
  if (BytesPerSample(int32_t(pyramid.bitsPerSample)) == 2) {
    CopyRegion<uint16_t>(pyramid, dst, cols, rows, x, y, dstRowBytes, channels, dstChannelStride);
  } else {
    CopyRegion<uint8_t>(pyramid, dst, cols, rows, x, y, dstRowBytes, channels, dstChannelStride);
  }
}

// Walks down two edges row by row and has `span` fill the pixels between them. Each edge carries
// x, u and v for the current row and moves on by its step even when the row was empty.
void ScanQuadSpans(const double* edgeA, const double* edgeB, const double* stepA,
                   const double* stepB, void* dst, PyramidSpanRoutine span, int32_t rows,
                   int32_t width, int32_t index, int32_t level, int32_t scale,
                   ptrdiff_t dstRowBytes, int32_t bytesPerPixel, int32_t channels,
                   ptrdiff_t dstChannelStride) {
  using Edge = std::array<double, 3>;  // x, u, v
  Edge a{edgeA[0], edgeA[1], edgeA[2]};
  Edge b{edgeB[0], edgeB[1], edgeB[2]};
  Edge da{stepA[0], stepA[1], stepA[2]};
  Edge db{stepB[0], stepB[1], stepB[2]};
  constexpr double kOne = 65536;
  const auto fixed = [](double value) { return SaturateCast<int32_t>(std::floor(value * kOne)); };
  auto* row = static_cast<uint8_t*>(dst);
  for (int32_t r = 0; r < rows; ++r, row += dstRowBytes) {
    // Edges that cross trade places along with their steps; swapping positions alone would send
    // each one down the other's path.
    if (b[0] < a[0]) {
      std::swap(a, b);
      std::swap(da, db);
    }
    const int32_t x0 = std::max(0, SaturateCast<int32_t>(std::floor(a[0])));
    const int32_t x1 = std::min(width - 1, SaturateCast<int32_t>(std::ceil(b[0])));
    const int32_t count = x1 - x0 + 1;
    if (count > 0) {
      // Edges at the same x would divide by zero, so a factor of 1 is used.
      const double f = b[0] == a[0] ? 1.0 : 1.0 / (b[0] - a[0]);
      const double du = (b[1] - a[1]) * f;
      const double dv = (b[2] - a[2]) * f;
      // u and v are taken at pixel x0, not at the edge, to allow for rounding and clipping on the
      // left. With a at x = -2.5, u = 0 and du = 1, x0 is 0 and u starts at 2.5.
      const double u = du * (x0 - a[0]) + a[1];
      const double v = dv * (x0 - a[0]) + a[2];
      span(row + ptrdiff_t{x0} * bytesPerPixel, index, level, scale, count, fixed(u), fixed(du),
           fixed(v), fixed(dv), channels, dstChannelStride);
    }
    for (int k = 0; k < 3; ++k) {
      a[k] += da[k];
      b[k] += db[k];
    }
  }
}

void ZeroBytes(void* dst, int32_t count) {
  // A negative count takes the short path, where it is raised to 0 and clears nothing; as a size_t
  // it would become huge.
  constexpr int32_t kLongRun = 32;
  if (count >= kLongRun) return routines::FillBytes(dst, size_t(count), 0);
  std::fill_n(static_cast<uint8_t*>(dst), std::max(count, 0), uint8_t{0});
}

}  // namespace gvf::kernels
