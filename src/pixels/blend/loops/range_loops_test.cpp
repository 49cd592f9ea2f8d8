/*
 * Checks the loops that reduce a mask by the weight of a channel, of a gray, or of a gray times a
 * fourth plane. ExpectRangeLoops runs a whole set of them against one model, and the caller
 * supplies the range in the form the loops read along with a function that gives the same weights.
 * One test does this for byte curves and another for 16-bit limits. The last test bypasses the
 * model and spells out the results at the edges of the ranges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

// The tests fill this by position, so the order of the fields must match their lists. The last
// three loops also take a coverage plane, which may be null.
template <class T, class Range>
struct RangeLoops {
  RangeLoop<T, Range> channel;
  GrayRangeLoop<T, Range> gray;
  GrayKRangeLoop<T, Range> grayK;
  RangeUnderLoop<T, Range> channelUnder;
  GrayRangeUnderLoop<T, Range> grayUnder;
  GrayKRangeUnderLoop<T, Range> grayKUnder;
};

template <class T, class Range, class WeightOf>
void ExpectRangeLoops(const RangeLoops<T, Range>& set, const Range* range, WeightOf weightOf) {
  constexpr int kTop = kFull<T>;
  using P = TestPlane<T>;
  // The second argument must match that of the planes built for ExpectLoopNear below: 1 for the
  // tested planes, 2 for the destination and 3 for the coverage. Otherwise the loops would step by
  // the wrong row size.
  const ptrdiff_t srcBytes = P(0, 1).RowBytes();
  const ptrdiff_t dstBytes = P(0, 2).RowBytes();
  const ptrdiff_t coverBytes = P(0, 3).RowBytes();

  // run(p0, p1, p2, k, dst, coverage) must test that many planes, with or without the coverage.
  const auto expect = [&](int planes, bool covered, auto run) {
    SCOPED_TRACE(testing::Message() << planes << " planes, coverage " << covered);
    const auto model = [&](int p0, int p1, int p2, int k, T& dst, int coverage) {
      const int gray = Gray({p0, p1, p2});
      const int weight = weightOf(planes == 1 ? p0 : planes == 3 ? gray : Product(gray, k, kTop));
      // Coverage limits the loss, not the weight. For bytes, a weight of 102 on a destination of
      // 200 loses 120: full coverage leaves 80, as the plain product does, and zero coverage
      // leaves 200. The loss is rounded before the coverage scales it, as in RangeJob.
      dst = covered ? dst - Product(Product(kTop - weight, dst, kTop), coverage, kTop)
                    : Product(weight, dst, kTop);
    };
    ExpectLoopNear(
        0, [&](auto&... p) { run(p.First()...); }, model, P(1, 1), P(2, 1), P(3, 1), P(4, 1),
        P(5, 2), P(6, 3));
  };

  expect(1, false, [&](T* p0, T*, T*, T*, T* dst, T*) {
    set.channel(p0, dst, kRows, kCols, srcBytes, dstBytes, range);
  });
  expect(3, false, [&](T* p0, T* p1, T* p2, T*, T* dst, T*) {
    set.gray(p0, p1, p2, dst, kRows, kCols, srcBytes, dstBytes, range);
  });
  expect(4, false, [&](T* p0, T* p1, T* p2, T* k, T* dst, T*) {
    set.grayK(p0, p1, p2, k, dst, kRows, kCols, srcBytes, dstBytes, range);
  });
  // With a null coverage these loops must give what the plain ones give.
  for (const bool covered : {false, true}) {
    expect(1, covered, [&](T* p0, T*, T*, T*, T* dst, T* cover) {
      set.channelUnder(p0, dst, covered ? cover : nullptr, kRows, kCols, srcBytes, dstBytes,
                       coverBytes, range);
    });
    expect(3, covered, [&](T* p0, T* p1, T* p2, T*, T* dst, T* cover) {
      set.grayUnder(p0, p1, p2, dst, covered ? cover : nullptr, kRows, kCols, srcBytes, dstBytes,
                    coverBytes, range);
    });
    // A null fourth plane must make the loop test the gray alone.
    for (const int planes : {3, 4}) {
      expect(planes, covered, [&](T* p0, T* p1, T* p2, T* k, T* dst, T* cover) {
        set.grayKUnder(p0, p1, p2, planes == 4 ? k : nullptr, dst, covered ? cover : nullptr, kRows,
                       kCols, srcBytes, dstBytes, coverBytes, range);
      });
    }
  }
}

TEST(RangeLoops, EightBitMasksAreScaledByTheCurve) {
  // One entry for each byte value, since the tested value is itself the index.
  const std::vector<uint8_t> curve = Random().Bytes(256);
  ExpectRangeLoops<uint8_t, uint8_t>(
      {loops.blendIfCurve8, loops.blendIfGrayCurve8, loops.blendIfGrayKCurve8,
       loops.blendIfCurveUnder8, loops.blendIfGrayCurveUnder8, loops.blendIfGrayKCurveUnder8},
      curve.data(), [&](int value) { return curve[value]; });
}

TEST(RangeLoops, SixteenBitMasksAreScaledByRampsBetweenTheLimits) {
  // The black limits are given in descending order on purpose, as the loops sort each pair.
  const int16_t limits[] = {100, 20, 130, 250};  // 12850, 2570, 16705, 32125
  const auto weightOf = [](int value) {
    // The ramp starts one below the lower limit, so that the limit itself already has some weight:
    // 2570 gives 32768 / 10281, cut to 3. The fall likewise ends one above 32125.
    const int rising = 32768.0 * (value - 2569) / (12850 - 2569);
    const int falling = 32768.0 * (32126 - value) / (32126 - 16705);
    return std::clamp(std::min(rising, falling), 0, 32768);
  };
  ExpectRangeLoops<uint16_t, int16_t>(
      {loops.blendIfRange16, loops.blendIfGrayRange16, loops.blendIfGrayKRange16,
       loops.blendIfRangeUnder16, loops.blendIfGrayRangeUnder16, loops.blendIfGrayKRangeUnder16},
      limits, weightOf);
}

TEST(RangeLoops, UnsplitLimitsAreStepsAndCrossedOnesKeepBothEnds) {
  using Row = std::array<uint16_t, 6>;
  // Limits of 50 and 200 widen to 6425 and 25700; the values lie on those steps and right beside
  // them.
  const Row values = {0, 6425, 6426, 25699, 25700, 32768};
  const std::pair<std::array<int16_t, 4>, Row> kCases[] = {
      {{0, 0, 255, 255}, {9, 9, 9, 9, 9, 9}},
      {{200, 200, 50, 50}, {9, 9, 0, 0, 9, 9}},
      {{50, 50, 50, 50}, {0, 9, 0, 0, 0, 0}},
  };
  for (const auto& [limits, expected] : kCases) {
    Row mask = {9, 9, 9, 9, 9, 9};
    // There is a single row, so the row steps can be 0.
    loops.blendIfRange16(values.data(), mask.data(), 1, 6, 0, 0, limits.data());
    EXPECT_EQ(mask, expected);
  }
}

}  // namespace
}  // namespace gvf::blend_test
