/*
 * Checks the pyramid kernels and the noise dither, by fixed small cases and by random input
 * compared with results computed here in plain arithmetic. BuiltPyramid and RandomPyramid each
 * size a block, set the kernel source, build from it and register the block, in that order,
 * because the build takes its base from the kernel source and the samplers find a pyramid by index
 * alone. RandomPyramid doubles as the reference model: it reads samples through the block's head
 * and blends them itself. CheckBuiltLevels ties those stored samples back to the source, so the
 * span checks that read them rest on its result. Outputs are mostly prefilled with 7, which shows
 * which samples a routine leaves unwritten.
 */
#include "pixels/kernels/pyramids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// A pyramid built from `channels` planes of rows x cols 8-bit samples, registered under index 0.
class BuiltPyramid {
 public:
  // The planes must lie one after another without row padding: the row stride passed on is cols
  // bytes and the channel offset rows * cols.
  BuiltPyramid(int32_t rows, int32_t cols, int32_t channels, std::vector<uint8_t> planes)
      : source_(std::move(planes)) {
    uint32_t scratchBytes = 0;
    block_.resize(kKernelRoutines.pyramidBytesNeeded(&scratchBytes, rows, cols, 8, channels) / 4);
    scratch_.resize(scratchBytes);
    // Needed before the build, which is given only strides and sizes and no source pointer.
    kKernelRoutines.setKernelSource(source_.data(), rows, cols, uint32_t(cols), 0, 8);
    kKernelRoutines.buildPyramid(block_.data(), scratch_.data(), cols, ptrdiff_t{rows} * cols, rows,
                                 cols, 8, channels);
    kKernelRoutines.setPyramid(block_.data(), 0);
  }
  const kernels::KernelPyramid& Head() const {
    return *reinterpret_cast<const kernels::KernelPyramid*>(block_.data());
  }

 private:
  std::vector<uint8_t> source_;
  // Held as 32-bit words so that the head's fields are aligned when Head() reads the block through
  // a cast.
  std::vector<uint32_t> block_;
  std::vector<uint8_t> scratch_;
};

using Pyramids = PixelTablesTest;

// Each level has (n >> 1) + 1 samples per axis, so 60 x 100 is followed by 31 x 51. A row of level
// 1 takes 53 bytes: 51 samples and one border sample at either end. The halving settles at 2,
// since (2 >> 1) + 1 is 2 again.
TEST_F(Pyramids, SizesFollowTheLevels) {
  uint32_t scratch = 0;
  EXPECT_EQ(kKernelRoutines.pyramidBytesNeeded(&scratch, 1, 1, 8, 1), 295u);
  EXPECT_EQ(scratch, 3u);
  const BuiltPyramid pyramid(60, 100, 1, std::vector<uint8_t>(6000, 9));
  EXPECT_EQ(pyramid.Head().marker, 2u);
  EXPECT_EQ(pyramid.Head().levels, 10u);
  EXPECT_EQ(pyramid.Head().sizes[2], 31u);  // rows of level 1
  EXPECT_EQ(pyramid.Head().sizes[3], 51u);
  EXPECT_EQ(pyramid.Head().rowBytes[1], 53u);
}

// Valid indexes end at kPyramidSlots - 1, so 13 is the first one past the table and -1 the last
// before it. Refusal is by exception, both when registering and when sampling.
TEST_F(Pyramids, IndexesOutsideTheTableAreRefused) {
  std::vector<uint32_t> block(100);
  EXPECT_ANY_THROW(kKernelRoutines.setPyramid(block.data(), kernels::kPyramidSlots));
  EXPECT_ANY_THROW(kKernelRoutines.setPyramid(block.data(), -1));
  uint8_t out = 0;
  EXPECT_ANY_THROW(kKernelRoutines.samplePyramidSpan8(&out, 40, 0, 0, 1, 0, 0, 0, 0, 1, 0));
}

// Output i is centred on input 2i, with weights -1, 9, 16, 9, -1 over 32 at offsets -3, -1, 0, 1,
// 3. The lone 255 sits under the centre of output 1: (16 * 255 + 16) >> 5 = 128.
TEST_F(Pyramids, FilterHalvesALine) {
  const uint8_t line[] = {0, 0, 255, 0, 0};
  uint8_t out[3] = {9, 9, 9};
  kernels::ReducePyramidLine(line, 5, 1, out, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0, 128, 0}));
  const uint8_t four[] = {200, 200, 200, 200};
  uint8_t three[4] = {1, 1, 1, 1};
  kernels::ReducePyramidLine(four, 4, 1, three, 1);
  // Four inputs give three outputs. The last is centred on input 4, one past the end, and still
  // collects (9 * 200 - 200 + 16) >> 5 = 50 from inputs 3 and 1. The fourth element must stay
  // untouched.
  EXPECT_NE(three[2], 1);
  EXPECT_EQ(three[3], 1);
  const uint8_t one[] = {201};
  kernels::ReducePyramidLine(one, 1, 1, three, 1);
  // A single input has only zeros around it, so it keeps half its value: (16 * 201 + 16) >> 5 =
  // 101.
  EXPECT_EQ(three[0], 101);
}

// With level 0, scale 65536 must give level 0 alone and 32768 level 1 alone. The second is
// compared with the single-level sampler at level 1, whose scale argument of 0 plays no part in
// the result.
TEST_F(Pyramids, ScaleChoosesTheLevels) {
  // Level 0 holds 200, level 1 the filtered (and so edge-darkened) copy.
  const BuiltPyramid pyramid(8, 8, 1, std::vector<uint8_t>(64, 200));
  const int32_t at = 3 << 16;
  uint8_t out = 0, onlyNext = 0, next = 0;
  kKernelRoutines.samplePyramidSpanBlend8(&out, 0, 0, 65536, 1, at, 0, at, 0, 1, 0);
  EXPECT_EQ(out, 200);
  kKernelRoutines.samplePyramidSpanBlend8(&onlyNext, 0, 0, 32768, 1, at, 0, at, 0, 1, 0);
  kKernelRoutines.samplePyramidSpan8(&next, 0, 1, 0, 1, at, 0, at, 0, 1, 0);
  EXPECT_EQ(onlyNext, next);
  // Off the level, a fixed row clears the span.
  uint8_t cleared[3] = {5, 5, 5};
  // Row 9 is off a level of 8 rows and dy is 0, so the whole span is off the level, even at
  // columns 0 to 2, which exist.
  kKernelRoutines.samplePyramidSpan8(cleared, 0, 0, 0, 3, 0, 65536, 9 << 16, 0, 1, 0);
  EXPECT_EQ(std::vector<uint8_t>(cleared, cleared + 3), std::vector<uint8_t>(3, 0));
}

// Compares a span of dx = 65536 and dy = 0 with the same samples fetched singly. Starts from -12
// to 10 on a level 9 wide make spans that enter from the left, leave on the right or miss the
// level altogether.
TEST_F(Pyramids, UnitStepRowsMatchTheGeneralSampler) {
  Random random(8);
  constexpr int32_t kRows = 6, kCols = 9, kChannels = 3, kCount = 16;
  const BuiltPyramid pyramid(kRows, kCols, kChannels, random.Bytes(kRows * kCols * kChannels));
  for (int32_t trial = 0; trial < 40; ++trial) {
    // Half of the positions lose their fraction, so that whole-sample alignment, which random
    // 16.16 values would hardly ever hit, is covered on each axis independently.
    const int32_t x = random.Int(-12 << 16, 10 << 16) & (random.Bool() ? ~0xFFFF : ~0);
    const int32_t y = random.Int(-1 << 16, kRows << 16) & (random.Bool() ? ~0xFFFF : ~0);
    uint8_t fast[kChannels][kCount];
    uint8_t plain[kChannels][kCount];
    std::memset(fast, 7, sizeof fast);
    std::memset(plain, 7, sizeof plain);
    kKernelRoutines.samplePyramidSpan8(&fast[0][0], 0, 0, 0, kCount, x, 65536, y, 0, kChannels,
                                       kCount);
    // One sample at a time, which never takes the unit-step path.
    for (int32_t i = 0; i < kCount; ++i) {
      // A dy of 1 keeps the call from being a fixed-row span, and with a count of 1 the step never
      // moves the position. The channel stride of kCount puts channel k in plain[k][i].
      kKernelRoutines.samplePyramidSpan8(&plain[0][i], 0, 0, 0, 1, x + i * 65536, 0, y, 1,
                                         kChannels, kCount);
    }
    ASSERT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << x << " " << y;
  }
}

// Colour 100 under coverage 128 is stored as about 100 * 128 / 255, or 50, and comes back as 50 *
// 255 / 128, rounded to 100. The expected value repeats that round trip because the 8-bit store
// loses precision.
TEST_F(Pyramids, ColourIsUnpremultipliedWhereThereIsCoverage) {
  std::vector<uint8_t> planes(2 * 16);
  for (int32_t i = 0; i < 16; ++i) {
    planes[i] = i < 8 ? 0 : 128;  // coverage: rows 0 and 1 empty
    planes[16 + i] = 100;
  }
  const BuiltPyramid pyramid(4, 4, 2, planes);
  // Two outputs: one row 0 (no coverage), one row 3.
  uint8_t out[2][2] = {{7, 7}, {7, 7}};
  // With dx = 0 and dy = 3 << 16 the two samples fall on column 1 of rows 0 and 3, one without
  // coverage and one with it.
  kKernelRoutines.samplePyramidSpanBlend8(&out[0][0], 0, 0, 65536, 2, 1 << 16, 0, 0, 3 << 16, 2, 2);
  EXPECT_EQ(out[0][0], 0);
  EXPECT_EQ(out[1][0], 7);  // colour left as it was
  EXPECT_EQ(out[0][1], 128);
  const uint8_t premultiplied = Mul255(100, 128);
  EXPECT_EQ(out[1][1], Divide255(premultiplied, 128));

  uint8_t copy[2][4] = {};
  // Starts at column -2 of row 3: two columns off the level's samples, which give 0, then columns
  // 0 and 1 with coverage 128. Element 2 of each output row is therefore column 0.
  kKernelRoutines.copyPyramidRegion(&copy[0][0], 0, 4, 1, -2, 3, 4, 2, 4);
  EXPECT_EQ(std::vector<uint8_t>(copy[0], copy[0] + 4), (std::vector<uint8_t>{0, 0, 128, 128}));
  EXPECT_EQ(copy[1][2], Divide255(premultiplied, 128));
}

// A pyramid of `Sample` built from random channels, premultiplied as the build leaves them,
// registered under index 1.
template <class Sample>
class RandomPyramid {
 public:
  // Fills the channels with independent random samples from 0 to full, so colour may exceed
  // coverage in the source; the build does the premultiplying. Index 1 keeps this pyramid apart
  // from the slot BuiltPyramid uses.
  RandomPyramid(Random& random, int32_t rows, int32_t cols, int32_t channels)
      : source_(size_t(rows) * cols * channels) {
    for (Sample& sample : source_) {
      sample = static_cast<Sample>(random.Int(0, SampleTraits<Sample>::kFull));
    }
    const int32_t bits = 8 * sizeof(Sample);
    uint32_t scratchBytes = 0;
    block_.resize(kKernelRoutines.pyramidBytesNeeded(&scratchBytes, rows, cols, bits, channels) /
                  4);
    scratch_.resize(scratchBytes);
    const auto rowBytes = uint32_t(cols * sizeof(Sample));
    kKernelRoutines.setKernelSource(source_.data(), rows, cols, rowBytes, 0, bits);
    kKernelRoutines.buildPyramid(block_.data(), scratch_.data(), rowBytes,
                                 ptrdiff_t{rows} * rowBytes, rows, cols, bits, channels);
    kKernelRoutines.setPyramid(block_.data(), 1);
  }

  const kernels::KernelPyramid& Head() const {
    return *reinterpret_cast<const kernels::KernelPyramid*>(block_.data());
  }
  // Positions count level-0 samples, so the shift by level + 16 yields an index at this level: 1.5
  // is index 1 at level 0 and index 0 at level 1. The shift rounds down, which puts -0.5 at index
  // -1, where the border still blends with row 0.
  bool RowInside(int32_t level, int32_t y) const {
    const int32_t iy = y >> (level + 16);
    return iy >= -1 && iy < int32_t(Head().sizes[2 * level]);
  }
  // Indexes run from -1 to size - 1. Bilerp also reads the next sample, so it touches -1 to size,
  // which is the level with its border ring and nothing more.
  bool Inside(int32_t level, int32_t x, int32_t y) const {
    const int32_t ix = x >> (level + 16);
    return RowInside(level, y) && ix >= -1 && ix < int32_t(Head().sizes[2 * level + 1]);
  }

  // Sample (r, c) of a level, border included.
  uint32_t At(int32_t level, int32_t channel, int32_t r, int32_t c) const {
    const kernels::KernelPyramid& head = Head();
    const auto* bytes = reinterpret_cast<const uint8_t*>(block_.data()) + head.origins[level] +
                        channel * head.channelStride;
    Sample sample;
    // The row stride and sample size are cast to signed because r and c may be -1; an unsigned
    // product would wrap to a huge offset instead of stepping back into the border.
    std::memcpy(&sample, bytes + r * int32_t(head.rowBytes[level]) + c * int32_t(sizeof sample),
                sizeof sample);
    return sample;
  }
  uint32_t Source(int32_t channel, int32_t r, int32_t c) const {
    // Level 0 has the size of the source, so its head entries serve as the plane's rows and
    // columns.
    return source_[(size_t(channel) * Head().sizes[0] + r) * Head().sizes[1] + c];
  }

  // The bilinear sample of a level, written out from the block's head; 0 off the level.
  uint32_t Bilerp(int32_t level, int32_t channel, int32_t x, int32_t y) const {
    if (!Inside(level, x, y)) return 0;
    const int32_t ix = x >> (level + 16), iy = y >> (level + 16);
    const auto at = [&](int32_t r, int32_t c) { return At(level, channel, r, c); };
    // The top 8 bits of the fraction at this level. Position 1.5 (0x18000) gives 128 at level 0,
    // and 192 at level 1, where it lies at 0.75.
    const uint32_t fx = (x >> (level + 8)) & 255, fy = (y >> (level + 8)) & 255;
    return Mix(Mix(at(iy, ix), at(iy, ix + 1), fx), Mix(at(iy + 1, ix), at(iy + 1, ix + 1), fx),
               fy);
  }

  // Weights of 255 - f and f, with a rounded division by 255 done in shifts. f = 0 gives a and f =
  // 255 gives b exactly. Mixing 0 and 200 at f = 128: t = 25728, and (25728 + 100) >> 8 = 100.
  static uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t t = a * (255 - f) + b * f + 128;
    return (t + (t >> 8)) >> 8;
  }

  static Sample Unpremultiplied(uint32_t v, uint32_t a) {
    // The order of the tests matters: zero colour stays 0 even without coverage, and colour at or
    // above its coverage saturates. Past both, a is greater than v and so nonzero, which makes the
    // division valid.
    if (v == 0) return 0;
    if (a <= v) return SampleTraits<Sample>::kFull;
    const uint32_t full = SampleTraits<Sample>::kFull;
    return static_cast<Sample>((v * full + a / 2) / a);
  }

 private:
  std::vector<Sample> source_;
  std::vector<uint32_t> block_;
  std::vector<uint8_t> scratch_;
};

// Sample does not enter the signature, so 8-bit and 16-bit routines have the same type and the
// compiler cannot tell a mixed-up pair.
template <class Sample>
using PyramidSpan = void (*)(void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t, ptrdiff_t);

// Spans along random lines, trilinear between two levels and bilinear at one, against the
// samples written out.
template <class Sample>
struct SpanRoutines {
  // Filled by position at the call, and all four have one type, so the order here must match the
  // initialisers.
  PyramidSpan<Sample> blended, single, overBlended, over;
};

// The coverage s laid over d.
template <class Sample>
Sample Over(uint32_t d, uint32_t s) {
  // For 8 bits, d = 100 and s = 128 give 100 + 78 = 178. For 16 bits full is 32768, and half over
  // half gives 24576. There the sum stays near 2^30 at most, within 32 bits.
  if constexpr (sizeof(Sample) == 1) {
    const uint32_t t = s * (255 - d) + 128;
    return static_cast<Sample>(d + ((t + (t >> 8)) >> 8));
  } else {
    return static_cast<Sample>(((32768 - s) * d + s * 32768 + 16384) >> 15);
  }
}

// Predicts the results of four samplers for the same random line, sample by sample from
// RandomPyramid, then compares whole arrays. Samples that must be left alone are thus checked as
// strictly as those written.
template <class Sample>
void CheckSpansAgainstTheirSamples(const SpanRoutines<Sample>& routines) {
  Random random(30 + sizeof(Sample));
  constexpr int32_t kChannels = 3, kCount = 12;
  const RandomPyramid<Sample> pyramid(random, 7, 11, kChannels);
  using Model = RandomPyramid<Sample>;
  for (int32_t trial = 0; trial < 60; ++trial) {
    const int32_t level = random.Int(0, 2);
    const int32_t most = 65536 >> level;
    const int32_t scale = random.Int(most / 2, most);
    const int32_t x = random.Int(-3 << 16, 13 << 16), dx = random.Int(-98304, 98304);
    // Half of the spans keep a fixed row, because a row off the level is then handled for the
    // whole span at once.
    const int32_t y = random.Int(-3 << 16, 9 << 16),
                  dy = random.Bool() ? 0 : random.Int(-65536, 65536);
    // The share of level + 1 runs from 0 at scale most to 255 at half of it. At level 1, most is
    // 32768, and scale 24576 gives 255 / 16384 * 8192 + 0.5 = 128. The 0.5 rounds, and the cast
    // drops what is left.
    const double weight = 255.0 / (most - (most >> 1)) * (most - scale) + 0.5;
    const auto w = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(weight), 0, 255));
    Sample mixed[kChannels][kCount], expectMixed[kChannels][kCount];
    Sample plain[kChannels][kCount], expectPlain[kChannels][kCount];
    Sample overMixed[kCount], expectOverMixed[kCount], overPlain[kCount], expectOverPlain[kCount];
    for (int32_t i = 0; i < kCount; ++i) {
      overMixed[i] = expectOverMixed[i] = overPlain[i] = expectOverPlain[i] =
          static_cast<Sample>(random.Int(0, SampleTraits<Sample>::kFull));
    }
    for (auto* samples : {&mixed, &expectMixed, &plain, &expectPlain}) {
      std::fill_n(&(*samples)[0][0], kChannels * kCount, Sample{7});
    }
    for (int32_t i = 0; i < kCount; ++i) {
      const int32_t px = int32_t(uint32_t(x) + uint32_t(i) * uint32_t(dx));
      const int32_t py = int32_t(uint32_t(y) + uint32_t(i) * uint32_t(dy));
      // Only the finer level decides this. At y = 7.5, row 7 is off the 7 rows of level 0 while
      // level 1, with 4 rows, still has index 3. A fixed row there clears the blended coverage,
      // but a moving one picks up the share of level 1.
      const bool fixedRowOff = dy == 0 && !pyramid.RowInside(level, y);
      const auto blend = [&](int32_t k) {
        return Model::Mix(pyramid.Bilerp(level, k, px, py), pyramid.Bilerp(level + 1, k, px, py),
                          w);
      };
      const uint32_t c = blend(0);
      // Applied before the fixed-row case is considered: the blended over routine keeps the share
      // of the coarser level even where the fixed row is off the finer one.
      expectOverMixed[i] = Over<Sample>(expectOverMixed[i], c);
      if (pyramid.Inside(level, px, py)) {
        // Off the level the destination stays as it is, which equals laying a coverage of 0 over
        // it.
        expectOverPlain[i] = Over<Sample>(expectOverPlain[i], pyramid.Bilerp(level, 0, px, py));
      }
      if (fixedRowOff) {
        expectMixed[0][i] = expectPlain[0][i] = 0;
        continue;
      }
      expectMixed[0][i] = static_cast<Sample>(c);
      // Without blended coverage the colour is not written and keeps its 7. The single-level
      // routine below differs: anywhere inside the level it writes colour, even at zero coverage.
      for (int32_t k = 1; k < kChannels && c != 0; ++k) {
        expectMixed[k][i] = Model::Unpremultiplied(blend(k), c);
      }
      if (!pyramid.Inside(level, px, py)) {
        expectPlain[0][i] = 0;
        continue;
      }
      const uint32_t a = pyramid.Bilerp(level, 0, px, py);
      expectPlain[0][i] = static_cast<Sample>(a);
      for (int32_t k = 1; k < kChannels; ++k) {
        expectPlain[k][i] = Model::Unpremultiplied(pyramid.Bilerp(level, k, px, py), a);
      }
    }
    routines.blended(&mixed[0][0], 1, level, scale, kCount, x, dx, y, dy, kChannels,
                     sizeof mixed[0]);
    ASSERT_EQ(std::memcmp(mixed, expectMixed, sizeof mixed), 0) << trial;
    routines.single(&plain[0][0], 1, level, scale, kCount, x, dx, y, dy, kChannels,
                    sizeof plain[0]);
    ASSERT_EQ(std::memcmp(plain, expectPlain, sizeof plain), 0) << trial;
    // One channel and a stride of 0 are enough, since the over routines combine coverage only.
    routines.overBlended(overMixed, 1, level, scale, kCount, x, dx, y, dy, 1, 0);
    ASSERT_EQ(std::memcmp(overMixed, expectOverMixed, sizeof overMixed), 0) << trial;
    routines.over(overPlain, 1, level, scale, kCount, x, dx, y, dy, 1, 0);
    ASSERT_EQ(std::memcmp(overPlain, expectOverPlain, sizeof overPlain), 0) << trial;
  }
}

TEST_F(Pyramids, SpansSampleTheirLevelsAtEachDepth) {
  CheckSpansAgainstTheirSamples<uint8_t>(
      {kKernelRoutines.samplePyramidSpanBlend8, kKernelRoutines.samplePyramidSpan8,
       kKernelRoutines.samplePyramidSpanOverBlend8, kKernelRoutines.samplePyramidSpanOver8});
  CheckSpansAgainstTheirSamples<uint16_t>(
      {kKernelRoutines.samplePyramidSpanBlend16, kKernelRoutines.samplePyramidSpan16,
       kKernelRoutines.samplePyramidSpanOverBlend16, kKernelRoutines.samplePyramidSpanOver16});
}

// The pyramid filter at output i of a line, samples outside it 0.
template <class Sample, class At>
uint32_t Filtered(At at, int32_t n, int32_t i) {
  const auto in = [&](int32_t k) -> int32_t { return k >= 0 && k < n ? int32_t(at(k)) : 0; };
  const int32_t j = 2 * i;
  const int32_t sum = -in(j - 3) + 9 * in(j - 1) + 16 * in(j) + 9 * in(j + 1) - in(j + 3) + 16;
  return uint32_t(std::clamp(sum >> 5, 0, int32_t{SampleTraits<Sample>::kFull}));
}

// Checks each level against the one stored before it, starting from the source, so a mismatch
// points at the first level that went wrong.
template <class Sample>
void CheckBuiltLevels() {
  Random random(40 + sizeof(Sample));
  constexpr int32_t kChannels = 2;
  const RandomPyramid<Sample> pyramid(random, 5, 8, kChannels);
  const kernels::KernelPyramid& head = pyramid.Head();
  for (int32_t c = 0; c < kChannels; ++c) {
    // Level 0: the source, colour premultiplied by coverage.
    for (int32_t r = 0; r < 5; ++r) {
      for (int32_t x = 0; x < 8; ++x) {
        uint32_t expected = pyramid.Source(c, r, x);
        if (c > 0) {
          const uint32_t m = pyramid.Source(0, r, x);
          // The two depths round differently: 8 bits divides by 255, while 16 bits has its full
          // value at 32768 and shifts by 15 after adding a half.
          expected = sizeof(Sample) == 1 ? Mul255(uint8_t(m), uint8_t(expected))
                                         : (m * expected + 16384) >> 15;
        }
        ASSERT_EQ(pyramid.At(0, c, r, x), expected) << c << " " << r << " " << x;
      }
    }
    // Each further level: the rows filtered, then the columns, inside a border of 0.
    for (int32_t l = 1; l < int32_t(head.levels); ++l) {
      const auto rows = int32_t(head.sizes[2 * l - 2]), cols = int32_t(head.sizes[2 * l - 1]);
      const auto outRows = int32_t(head.sizes[2 * l]), outCols = int32_t(head.sizes[2 * l + 1]);
      ASSERT_EQ(outRows, (rows >> 1) + 1);
      ASSERT_EQ(outCols, (cols >> 1) + 1);
      for (int32_t x = 0; x < outCols; ++x) {
        // The value of column x after the row pass, already rounded and clamped. The column filter
        // takes these values as input, so swapping the passes could change results.
        const auto column = [&](int32_t r) {
          return Filtered<Sample>([&](int32_t k) { return pyramid.At(l - 1, c, r, k); }, cols, x);
        };
        for (int32_t r = 0; r < outRows; ++r) {
          ASSERT_EQ(pyramid.At(l, c, r, x), Filtered<Sample>(column, rows, r)) << l << " " << r;
        }
      }
      // Goes from -1 to the size inclusive, so the corners of the ring are checked as well.
      for (int32_t r = -1; r <= outRows; ++r) {
        EXPECT_EQ(pyramid.At(l, c, r, -1), 0u);
        EXPECT_EQ(pyramid.At(l, c, r, outCols), 0u);
      }
      for (int32_t x = -1; x <= outCols; ++x) {
        EXPECT_EQ(pyramid.At(l, c, -1, x), 0u);
        EXPECT_EQ(pyramid.At(l, c, outRows, x), 0u);
      }
    }
  }
}

TEST_F(Pyramids, BuildPremultipliesAndHalvesEachLevelAtEachDepth) {
  CheckBuiltLevels<uint8_t>();
  CheckBuiltLevels<uint16_t>();
}

TEST_F(Pyramids, AreasAreRowsOfSpans) {
  // Rows of an area are spans along fixed rows y0 + r dy; a 16-bit area takes an odd row stride
  // as the even one below it.
  Random random(22);
  const RandomPyramid<uint16_t> pyramid(random, 6, 9, 2);
  // One spare sample per row holds its 7 on both sides of the comparison and exposes a write past
  // the last column.
  constexpr int32_t kCols = 7, kRows = 4, kRowSamples = kCols + 1;
  for (const bool blend : {false, true}) {
    const auto area =
        blend ? kKernelRoutines.samplePyramidAreaBlend16 : kKernelRoutines.samplePyramidArea16;
    const auto span =
        blend ? kKernelRoutines.samplePyramidSpanBlend16 : kKernelRoutines.samplePyramidSpan16;
    for (int32_t trial = 0; trial < 10; ++trial) {
      // Three quarters of the level's full scale lies midway between the two levels, so the
      // blended routines mix both about equally.
      const int32_t level = random.Int(0, 1), scale = (65536 >> level) * 3 / 4;
      const int32_t x0 = random.Int(-2 << 16, 9 << 16), dx = random.Bool() ? 65536 : 40000;
      const int32_t y0 = random.Int(-3 << 16, 7 << 16), dy = random.Int(20000, 90000);
      uint16_t got[2][kRows][kRowSamples], want[2][kRows][kRowSamples];
      std::fill_n(&got[0][0][0], 2 * kRows * kRowSamples, uint16_t{7});
      std::fill_n(&want[0][0][0], 2 * kRows * kRowSamples, uint16_t{7});
      // The stride is 17 bytes for rows 16 bytes apart, which must land where the spans write.
      area(&got[0][0][0], 1, level, scale, kCols, kRows, x0, dx, y0, dy, kRowSamples * 2 + 1, 2,
           sizeof got[0]);
      for (int32_t r = 0; r < kRows; ++r) {
        // A dy of 0 makes each expected row a fixed-row span, so area rows off the level must
        // clear coverage and leave colour just as those do.
        span(&want[0][r][0], 1, level, scale, kCols, x0, dx, y0 + r * dy, 0, 2, sizeof want[0]);
      }
      ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << blend << " " << trial;
    }
  }
}

TEST_F(Pyramids, RegionCopiesFollowThePyramidsOwnDepth) {
  Random random(21);
  const RandomPyramid<uint16_t> pyramid(random, 4, 6, 2);
  uint8_t other[4] = {};
  // Registered after the build, with other sizes and depth, so the copy below passes only if it
  // takes the depth from the pyramid rather than from the current source.
  kKernelRoutines.setKernelSource(other, 1, 4, 4, 0, 8);  // an 8-bit source now
  // Three rows from (-1, -2): the border row, then rows 0 and 1, each from two columns left.
  uint16_t copy[2][3][5];
  std::fill_n(&copy[0][0][0], 2 * 3 * 5, uint16_t{7});
  kKernelRoutines.copyPyramidRegion(&copy[0][0][0], 1, 5, 3, -2, -1, sizeof copy[0][0], 2,
                                    sizeof copy[0]);
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 5; ++c) {
      const int32_t y = r - 1, x = c - 2;
      // Column -2 lies beyond the border ring, where At has no sample to read, so the expected 0
      // is given directly.
      const uint32_t a = x < -1 ? 0 : pyramid.At(0, 0, y, x);
      EXPECT_EQ(copy[0][r][c], a) << r << " " << c;
      if (x >= -1) {
        EXPECT_EQ(copy[1][r][c],
                  RandomPyramid<uint16_t>::Unpremultiplied(pyramid.At(0, 1, y, x), a));
      }
    }
  }
}

TEST_F(Pyramids, QuadScanHandsEachRowItsSpan) {
  struct Call {
    int32_t column, count, x, dx;
  };
  // Static because the recorder must convert to a plain function pointer and so cannot capture.
  // They outlive the test body, hence the clear before use.
  static std::vector<Call> calls;
  static uint8_t* base = nullptr;
  calls.clear();
  std::vector<uint8_t> row(16);
  base = row.data();
  const auto record = [](void* dst, int32_t, int32_t, int32_t, int32_t count, int32_t x, int32_t dx,
                         int32_t, int32_t, int32_t, ptrdiff_t) {
    // With a row stride of 0 and one byte per pixel, the distance from the base is the column
    // itself in both rows.
    calls.push_back({int32_t(static_cast<uint8_t*>(dst) - base), count, x, dx});
  };
  // Both edges move right by 0.5 per row and keep their source positions. They coincide at 3 in
  // the first row, which still yields one sample, and at 3.5 in the second, which yields two from
  // column 3.
  const double edgeA[] = {3.0, 1.0, 0.0}, edgeB[] = {3.0, 1.5, 0.0}, still[] = {0.5, 0, 0};
  kKernelRoutines.scanQuadSpans(edgeA, edgeB, still, still, row.data(), record, 2, 16, 0, 0, 0, 0,
                                1, 1, 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].column, 3);
  EXPECT_EQ(calls[0].count, 1);
  EXPECT_EQ(calls[0].x, 65536);
  EXPECT_EQ(calls[0].dx, 32768);  // the edges meet: du is B.u - A.u
  EXPECT_EQ(calls[1].column, 3);  // both at 3.5 now
  EXPECT_EQ(calls[1].count, 2);
}

// Strength 0 must change nothing, and equal position, seed and strength must give equal output.
// Samples at 0 or full stay put at any strength.
TEST_F(Pyramids, NoiseDitherKeepsTheEndsAndRepeatsItself) {
  Random random(7);
  std::vector<uint8_t> plane = random.Bytes(6 * 9);
  plane[0] = 0;
  plane[1] = 255;
  std::vector<uint8_t> again = plane;
  const std::vector<uint8_t> before = plane;
  kKernelRoutines.ditherByNoise8(plane.data(), 10, 20, 6, 9, 9, 0x55, 0);
  EXPECT_EQ(plane, before);
  kKernelRoutines.ditherByNoise8(plane.data(), 10, 20, 6, 9, 9, 0x55, 255);
  kKernelRoutines.ditherByNoise8(again.data(), 10, 20, 6, 9, 9, 0x55, 255);
  EXPECT_EQ(plane, again);
  EXPECT_NE(plane, before);
  EXPECT_EQ(plane[0], 0);
  EXPECT_EQ(plane[1], 255);
  std::vector<uint16_t> deep = {0, 32768, 16384, 100};
  kKernelRoutines.ditherByNoise16(deep.data(), 0, 0, 1, 4, 8, 1, 128);
  EXPECT_EQ(deep[0], 0);
  EXPECT_EQ(deep[1], 32768);
  // Below half of full the spread reaches at most 2v, so 100 can become 200 at most, and a partial
  // strength moves it less far.
  EXPECT_LE(deep[3], 200);
}

// The noise dither written out: hashed rows and columns pick a noise byte, which spreads v
// between 0 and 2v (or 2v - full and full), and the strength scales the change.
TEST_F(Pyramids, NoiseDitherFollowsItsHashAtEachDepth) {
  Random random(11);
  // The multiplication wraps modulo 2^32, so the negative first row hashes as a large unsigned
  // value and needs no special case.
  const auto hash = [](int32_t p) { return uint32_t(p) * 1103515245u + 12345u; };
  const uint8_t* noise = GetNoiseTableBase();
  constexpr int32_t kRows = 5, kCols = 7, kFirstRow = -3, kFirstCol = 40000;
  const auto reduce = [](uint32_t t) { return (t + (t >> 8)) >> 8; };
  for (const uint8_t strength : {255, 90}) {
    const uint32_t seed = random.Bits32();
    std::vector<uint8_t> shallow = random.Bytes(kRows * kCols);
    std::vector<uint16_t> deep(kRows * kCols);
    for (uint16_t& v : deep) v = uint16_t(random.Int(0, 32768));
    std::vector<uint8_t> expectShallow = shallow;
    std::vector<uint16_t> expectDeep = deep;
    for (int32_t r = 0; r < kRows; ++r) {
      for (int32_t c = 0; c < kCols; ++c) {
        // Rows and columns hash separately and join by exclusive or, with the mask keeping the
        // index within 16384 noise bytes. The position is the absolute one, first row and column
        // included.
        const uint32_t n =
            noise[((hash(kFirstCol + c) >> 3) ^ (hash(kFirstRow + r) >> 3) ^ seed) & 0x3FFF];
        uint8_t& v = expectShallow[r * kCols + c];
        if (v != 0 && v != 255) {
          const uint32_t spread =
              v < 128 ? reduce(2 * v * n + 128) : 255 - reduce(2 * (255 - v) * n + 128);
          // Only a partial strength uses this. For v = 100 and n = 51 the spread is 40; strength
          // 90 then moves v by 60 * 90 / 255, rounded to 21, giving 79.
          const uint32_t change = reduce((spread > v ? spread - v : v - spread) * strength + 128);
          v = uint8_t(strength == 255 ? spread : spread > v ? v + change : v - change);
        }
        uint16_t& w = expectDeep[r * kCols + c];
        if (w != 0 && w != 32768) {
          // The upper half mirrors the lower one around full: w = 20000 with n = 255 gives 32768 -
          // 25536 = 7232, which is 2w - full, and n = 0 gives full. This depth divides by 255
          // after adding 127 instead of using the shifts.
          const uint32_t spread =
              w < 16384 ? (n * w * 2 + 127) / 255 : 32768 - ((32768 - w) * n * 2 + 127) / 255;
          const uint32_t change = ((spread > w ? spread - w : w - spread) * strength + 127) / 255;
          w = uint16_t(strength == 255 ? spread : spread > w ? w + change : w - change);
        }
      }
    }
    kKernelRoutines.ditherByNoise8(shallow.data(), kFirstRow, kFirstCol, kRows, kCols, kCols, seed,
                                   strength);
    kKernelRoutines.ditherByNoise16(deep.data(), kFirstRow, kFirstCol, kRows, kCols, 2 * kCols,
                                    seed, strength);
    EXPECT_EQ(shallow, expectShallow) << int32_t(strength);
    EXPECT_EQ(deep, expectDeep) << int32_t(strength);
  }
}

}  // namespace
}  // namespace gvf
