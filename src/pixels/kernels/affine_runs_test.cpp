#include "pixels/kernels/affine_runs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// A source whose sample at (row, column) is its own position, so a run shows where it read.
struct PositionSource {
  static constexpr int32_t kRows = 64, kCols = 64;
  std::vector<uint32_t> samples = [] {
    std::vector<uint32_t> all(kRows * kCols);
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kCols; ++x) all[y * kCols + x] = uint32_t(y << 16 | x);
    }
    return all;
  }();
  ptrdiff_t RowBytes() const { return kCols * 4; }
};

TEST(AffineRuns, LongRunsRestartEveryQuarterThousand) {
  // 1000 samples split into four runs of 250, each starting from its own rounded position.
  const PositionSource source;
  const float x = 1.3f, y = 2.6f, dx = 0.0137f, dy = 0.0311f;
  std::vector<uint32_t> whole(1000), parts(1000);
  kKernelRoutines.affineRun32(x, y, dx, dy, source.samples.data(), whole.data(), nullptr, 1000,
                              source.RowBytes());
  float px = x, py = y;
  for (int32_t run = 0; run < 4; ++run) {
    kKernelRoutines.affineRun32(px, py, dx, dy, source.samples.data(), parts.data() + 250 * run,
                                nullptr, 250, source.RowBytes());
    // The halving adds a step times the half in double, first 500 and then 250 samples.
    if (run == 1) {
      px = static_cast<float>(double{x} + double{dx} * 500);
      py = static_cast<float>(double{y} + double{dy} * 500);
    } else {
      px = static_cast<float>(double{px} + double{dx} * 250);
      py = static_cast<float>(double{py} + double{dy} * 250);
    }
  }
  EXPECT_EQ(whole, parts);
}

TEST(AffineRuns, ConvertDepthsAndClipToOneStretch) {
  const uint8_t full8 = 255;
  uint16_t wide = 0;
  kKernelRoutines.affineRun8To16(0, 0, 0, 0, &full8, &wide, nullptr, 1, 1);
  EXPECT_EQ(wide, 32768);
  const uint16_t full16 = 32768;
  uint8_t narrow = 0;
  kKernelRoutines.affineRun16To8(0, 0, 0, 0, &full16, &narrow, nullptr, 1, 2);
  EXPECT_EQ(narrow, 255);

  // A line along row 3 that enters the 8 columns at sample 5 and leaves at sample 12.
  std::vector<uint8_t> row(4 * 16, 9);
  std::vector<uint8_t> out(20, 0);
  const kernels::RunBounds bounds{4, 8};
  kKernelRoutines.affineRun8Clip(-5, 3, 1, 0, row.data(), out.data(), &bounds, 20, 16);
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(out[i], i >= 5 && i < 13 ? 9 : 0) << i;
}

TEST(SpanScans, CoverColumnsWhoseCentresLieBetweenTheEdges) {
  std::vector<uint8_t> src(16, 7);
  struct Case {
    float left, right;
    int32_t first, last;  // last < first: none
  };
  const Case cases[] = {{2.5f, 5.5f, 2, 5}, {2.6f, 2.9f, 3, 2}, {5.5f, 2.5f, 2, 5}, {-3, 1, 0, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> dst(10, 0);
    kernels::TexturedEdge a{c.left, 0, 0, 0, 0, 0};
    kernels::TexturedEdge b{c.right, 0, 0, 0, 0, 0};
    kKernelRoutines.scanTexturedSpans(kKernelRoutines.affineRun8, src.data(), dst.data(), nullptr,
                                      &a, &b, 9, 1, 16, 10, 0);
    for (int32_t x = 0; x < 10; ++x) {
      EXPECT_EQ(dst[x], x >= c.first && x <= c.last ? 7 : 0) << c.left << " " << x;
    }
  }
}

TEST(SpanScans, ClippedScanSkipsSpansOutsideTheBounds) {
  std::vector<uint8_t> src(4 * 4, 5);
  std::vector<uint8_t> dst(8, 0);
  const kernels::RunBounds bounds{4, 4};
  // The source position runs from u = 10 to the right: wholly outside, so nothing is read.
  kernels::TexturedEdge a{0.5f, 0, 10, 1, 0, 0};
  kernels::TexturedEdge b{7.5f, 0, 17, 1, 0, 0};
  kKernelRoutines.scanTexturedSpansClip(kKernelRoutines.affineRun8, kKernelRoutines.affineRun8Clip,
                                        src.data(), dst.data(), &bounds, &a, &b, 7, 1, 4, 8, 0);
  EXPECT_EQ(dst, std::vector<uint8_t>(8, 0));
  // From u = -2: the clipped run writes where it is inside.
  kernels::TexturedEdge c{0.5f, 0, -2, 1, 0, 0};
  kernels::TexturedEdge d{7.5f, 0, 5, 1, 0, 0};
  kKernelRoutines.scanTexturedSpansClip(kKernelRoutines.affineRun8, kKernelRoutines.affineRun8Clip,
                                        src.data(), dst.data(), &bounds, &c, &d, 7, 1, 4, 8, 0);
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 0, 5, 5, 5, 5, 0, 0}));
}

TEST(SpanScans, FlatSpansKeepToTheClipAndSwapCrossedEdges) {
  // The clip's left is column 10 and its right, inclusive, column 14.
  const VRect clip(0, 10, 3, 15);
  std::vector<uint8_t> dst(3 * 5, 0);
  kKernelRoutines.fillSpans8(3, 0, 13.5, 1, dst.data(), clip, 1, 2, 5, 1);
  EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 5), std::vector<uint8_t>(5, 0));
  EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 5, dst.begin() + 10),
            (std::vector<uint8_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 10, dst.end()), std::vector<uint8_t>(5, 1));
  std::vector<uint32_t> words(5, 0);
  kKernelRoutines.fillSpans32(12.5, 0, 11.5, 0, words.data(), clip, 0xABCDEF01, 1, 0, 0);
  EXPECT_EQ(words, (std::vector<uint32_t>{0, 0xABCDEF01, 0xABCDEF01, 0, 0}));
  // A 16-bit fill takes an odd stride of 11 bytes as 10: its rows are five samples apart.
  std::vector<uint16_t> deep(2 * 5, 0);
  kKernelRoutines.fillSpans16(10, 0, 15, 0, deep.data(), clip, 9, 2, 11, 0);
  EXPECT_EQ(deep, std::vector<uint16_t>(10, 9));
}

TEST(CoordinateMaps, NearestAndInterpolatedPositions) {
  // One destination row reading down source column 0; rows hold 10, 20, 30, ...
  std::vector<uint8_t> src(8);
  for (int32_t i = 0; i < 8; ++i) src[i] = uint8_t(10 * (i + 1));
  const int32_t first = 1;
  const uint32_t coords[] = {uint32_t((first + 2.5) * 65536), uint32_t(-5 * 65536), 99u << 16};
  uint8_t out[3] = {};
  kKernelRoutines.coordMap1D8(coords, src.data(), out, 1, 3, 0, 1, 3, 1, first, 7, 0);
  EXPECT_EQ(out[0], src[first + 2]);  // 2.5 less the half-sample bias
  EXPECT_EQ(out[1], src[first]);      // clamped
  EXPECT_EQ(out[2], src[6]);
  kKernelRoutines.coordMap1D8(coords, src.data(), out, 1, 1, 0, 1, 3, 1, first, 7, 1);
  // Fraction 127 between 40 and 50.
  const int32_t t = 10 * 127 + 128;
  EXPECT_EQ(out[0], 40 + ((t + (t >> 8)) >> 8));
  uint8_t clipped[3] = {1, 1, 1};
  kKernelRoutines.coordMap1D8Clip(coords, src.data(), clipped, 1, 3, 0, 1, 3, 1, first, 7, 0);
  EXPECT_EQ(clipped[1], 1);
  EXPECT_EQ(clipped[2], 1);

  // Two axes with both fractions 0 copy the sample at (k, j), for each channel.
  const uint8_t pixels[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  const int64_t pair[] = {(1 << 16) + 32768, (1 << 16) + 32768};
  uint8_t two[2] = {};
  kKernelRoutines.coordMap2DWideN8Clip(pair, &pixels[0][0], two, 1, 1, 2, 2, 4, 2, 2, 0, 2, 0, 2,
                                       0);
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[1], 8);
}

// A source position along one axis as the maps take it: the index from the range's first, and
// the 8-bit fraction; nothing where a clipping map skips the sample.
struct MapAxis {
  int32_t k;
  int32_t f;
};

std::optional<MapAxis> MapAxisOf(int64_t coord, int32_t first, int32_t end, bool clamp) {
  int64_t y = coord - ((int64_t{first} << 16) + 128);
  const int64_t last = int64_t(end - first - 1) << 16;
  if (y < 0 || y > last) {
    if (!clamp) return std::nullopt;
    y = std::clamp<int64_t>(y, 0, last);
  }
  return MapAxis{int32_t(y >> 16), int32_t((y >> 8) & 255)};
}

template <class Sample>
int32_t MapMix(int32_t a, int32_t b, int32_t f) {
  if (f == 0) return a;
  const int32_t e = b - a;
  if constexpr (sizeof(Sample) == 1) {
    const int32_t t = e * f - (e < 0 ? 1 : 0) + 128;
    return (a + ((t + (t >> 8)) >> 8)) & 255;
  } else {
    return a + e * f / 255;
  }
}

template <class Sample, class Coord>
using TwoAxisMap = void (*)(const Coord*, const Sample*, Sample*, int32_t, int32_t, int32_t,
                            ptrdiff_t, ptrdiff_t, ptrdiff_t, ptrdiff_t, int32_t, int32_t, int32_t,
                            int32_t, uint16_t);

// Interpolating two-axis maps over random positions, some outside the ranges, against the
// vertical-then-horizontal mix written out.
template <class Sample, class Coord>
void CheckTwoAxisMap(TwoAxisMap<Sample, Coord> map, int32_t channels, bool clamp) {
  Random random(50 + channels);
  constexpr int32_t kRows = 3, kCols = 5, kHFirst = 1, kHEnd = 8, kVFirst = 2, kVEnd = 6;
  PaddedPlane<Sample> src(random, 7, 9 * channels);
  std::vector<Coord> coords(2 * kRows * kCols);
  for (size_t i = 0; i < coords.size(); i += 2) {
    coords[i] = Coord(random.Int((kHFirst - 1) << 16, kHEnd << 16));
    coords[i + 1] = Coord(random.Int((kVFirst - 1) << 16, kVEnd << 16));
  }
  PaddedPlane<Sample> dst(random, kRows, kCols * channels);
  PaddedPlane<Sample> expected = dst;
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kCols; ++c) {
      const Coord* pair = &coords[2 * (r * kCols + c)];
      const auto h = MapAxisOf(int64_t(pair[0]), kHFirst, kHEnd, clamp);
      const auto v = MapAxisOf(int64_t(pair[1]), kVFirst, kVEnd, clamp);
      if (!h || !v) continue;
      for (int32_t ch = 0; ch < channels; ++ch) {
        const auto down = [&](int32_t column) {
          const int32_t x = (kHFirst + column) * channels + ch;
          const int32_t y = kVFirst + v->k;
          return MapMix<Sample>(src(y, x), v->f == 0 ? 0 : src(y + 1, x), v->f);
        };
        const int32_t left = down(h->k);
        expected(r, c * channels + ch) =
            Sample(MapMix<Sample>(left, h->f == 0 ? 0 : down(h->k + 1), h->f));
      }
    }
  }
  const ptrdiff_t sampleBytes = channels * ptrdiff_t{sizeof(Sample)};
  map(coords.data(), src.Data(), dst.Data(), kRows, kCols, channels, sampleBytes, src.RowBytes(),
      dst.RowBytes(), sampleBytes, kHFirst, kHEnd, kVFirst, kVEnd, 1);
  EXPECT_EQ(dst, expected) << channels << " " << clamp;
}

TEST(CoordinateMaps, TwoAxisMapsMixDownThenAcrossAtEachDepth) {
  CheckTwoAxisMap<uint8_t, uint32_t>(
      [](const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
         int32_t, ptrdiff_t srcSample, ptrdiff_t srcRow, ptrdiff_t dstRow, ptrdiff_t dstSample,
         int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd, uint16_t interpolate) {
        kKernelRoutines.coordMap2D8(coords, src, dst, rows, cols, srcSample, srcRow, dstRow,
                                    dstSample, hFirst, hEnd, vFirst, vEnd, interpolate);
      },
      1, true);
  CheckTwoAxisMap<uint8_t, uint32_t>(kKernelRoutines.coordMap2DN8Clip, 3, false);
  CheckTwoAxisMap<uint8_t, int64_t>(kKernelRoutines.coordMap2DWideN8Clip, 2, false);
  CheckTwoAxisMap<uint16_t, int64_t>(kKernelRoutines.coordMap2DWideN16Clip, 2, false);
}

}  // namespace
}  // namespace gvf
