/*
 * Measures distances from the edge of a coverage mask by relaxing a map in place, then turns them
 * into choked masks, bands or distance fields. A job first seeds the map from the mask, then
 * RunPasses sweeps it forward and, for larger sizes, backward, and WriteResult converts the part
 * inside the margin. Within a sweep, Settle must handle a run before WalkRun changes it. Signed
 * maps hold both sides of the edge at once and choose the relaxing rule pixel by pixel.
 */
#include "effects/kernels/distance_maps.h"

#include <array>
#include <utility>

#include "effects/kernels/chamfer.h"
#include "pixels/routines/row_loops.h"

namespace gvf::fx {
namespace {

// A signed map runs from -32640 to 32640, which fits 16 bits, and adding this constant brings it
// to the 8.8 range of 0 to 65280.
constexpr int32_t kFullSigned = kFull88 / 2;
constexpr Fixed kLargestSinglePassSize = 2 * kFixedOne;

// Rows are relaxed in runs of at most this many pixels.
constexpr int32_t kRun = 1024;

ChamferWeights MakeChamferWeights16(Fixed size) { return {size, kFull88}; }
ChamferWeights MakeChamferWeights8(Fixed size) { return {size, kFull8}; }
ChamferWeights MakeSignedChamferWeights(Fixed size) { return {size, kFullSigned}; }

// Seeding

template <class Sample, class Seed>
void SeedMap(const DistanceJob& job, SampleRows<Sample> map, Seed seed) {
  // The whole map is written, since relaxing reads the two outer rows and columns but leaves them
  // as seeded.
  routines::TransformPlane(job.mask.first, map.first, job.rows, job.cols, job.mask.rowBytes,
                           map.rowBytes, seed);
}

// Partial coverage lies within one pixel of the edge.
template <class Sample>
void SeedDistanceSmooth(const DistanceJob& job, SampleRows<Sample> map,
                        const ChamferWeights& weights, int32_t uncovered = 0) {
  std::array<Sample, 256> seeds;
  double distance = 0;
  for (Sample& seed : seeds) {
    seed = static_cast<Sample>(distance);
    // One 255th of a pixel for each level: at size 3 in an 8.8 map a pixel is 16320, so coverage
    // 102 is seeded with about 6528.
    distance += 0.00392156862745098 * weights.unit;
  }
  // The two ends are not partial coverage. Full coverage starts at the full value for relaxing to
  // pull down, where the sum above would leave it at a single pixel.
  seeds.front() = static_cast<Sample>(uncovered);
  seeds.back() = static_cast<Sample>(weights.full);
  SeedMap(job, map, [table = seeds.data()](uint8_t coverage) { return table[coverage]; });
}

// Relaxing

// A stretch of one row, to be walked in the direction `ahead`.
struct Run {
  int32_t y;
  // The lowest column of the run in either direction; a backward walk starts at left + count - 1.
  int32_t left;
  int32_t count;
  int32_t ahead;
};

// Runs follow one another in walking order, so each later run in a row finds the two finished
// pixels behind it. With 1060 columns the forward runs start at 2 and 1026, with 1024 and 32
// pixels; the backward ones cover 1024 pixels from column 34, then 32 from column 2.
template <class RelaxRun>
void RunPasses(const DistanceJob& job, RelaxRun relax) {
  const int32_t bottom = job.rows - kChamferReach;
  const int32_t right = job.cols - kChamferReach;
  for (int32_t y = kChamferReach; y < bottom; ++y) {
    for (int32_t x = kChamferReach; x < right; x += kRun)
      relax({y, x, std::min(right - x, kRun), 1});
  }
  // Here the full value is at most 3 pixels away, and any shorter offset fits the 5 by 5 window,
  // which looks both ways, so one pass sees it directly.
  if (job.size <= kLargestSinglePassSize) return;
  for (int32_t y = bottom - 1; y >= kChamferReach; --y) {
    for (int32_t end = right; end > kChamferReach; end -= kRun) {
      const int32_t count = std::min(end - kChamferReach, kRun);
      relax({y, end - count, count, -1});
    }
  }
}

// Replaces each pixel of the run, in its order, by next(index, behind, twoBehind).
template <class Sample, class Next>
void WalkRun(SampleRows<Sample> map, const Run& run, Next next) {
  Sample* pixels = map[run.y] + run.left;
  int32_t x = run.ahead > 0 ? 0 : run.count - 1;
  // At the start of a run these lie outside it, in the previous run or in the outer columns.
  int32_t behind = pixels[x - run.ahead];
  int32_t twoBehind = pixels[x - 2 * run.ahead];
  for (int32_t left = run.count; left > 0; --left, x += run.ahead) {
    // The new value is computed from the old pair before the exchange moves both along by one
    // pixel.
    twoBehind = std::exchange(behind, next(x, behind, twoBehind));
    pixels[x] = static_cast<Sample>(behind);
  }
}

template <class Rule, class Sample>
void Settle(Rule rule, const ChamferWeights& weights, SampleRows<Sample> map, const Run& run,
            int32_t* settled) {
  // The row must still hold its values from before this walk, as the settled neighbours include
  // the pixel itself and the two ahead.
  BestOfSettledNeighbors<Rule, Sample>(rule, weights, map.From(run.y, run.left), run.ahead,
                                       run.count, settled);
}

template <class Sample>
void RelaxChokeMap(const DistanceJob& job, SampleRows<Sample> map, const ChamferWeights weights) {
  int32_t settled[kRun];
  RunPasses(job, [&](const Run& run) {
    Settle(RelaxInside(), weights, map, run, settled);
    WalkRun(map, run, [&settled, weights](int32_t x, int32_t behind, int32_t twoBehind) {
      return FinishRelaxing(RelaxInside(), weights, settled[x], behind, twoBehind);
    });
  });
}

// side(y, x) is positive for a pixel inside, negative for one outside, and 0 for one that stays.
template <class Side>
void RelaxSignedMap(const DistanceJob& job, SampleRows<int16_t> map, const ChamferWeights weights,
                    RelaxOutside outward, Side side) {
  int32_t inside[kRun];
  int32_t outside[kRun];
  RunPasses(job, [&](const Run& run) {
    // Both rules are settled for the whole run, because pixels on either side of the edge may
    // alternate within it.
    Settle(RelaxInside(), weights, map, run, inside);
    Settle(outward, weights, map, run, outside);
    WalkRun(map, run, [&](int32_t x, int32_t behind, int32_t twoBehind) -> int32_t {
      const int32_t sign = side(run.y, run.left + x);
      if (sign > 0) return FinishRelaxing(RelaxInside(), weights, inside[x], behind, twoBehind);
      if (sign < 0) return FinishRelaxing(outward, weights, outside[x], behind, twoBehind);
      return map[run.y][run.left + x];
    });
  });
}

// Results

template <class Sample, class Result, class Convert>
void WriteResult(const DistanceJob& job, SampleRows<Sample> map, SampleRows<Result> result,
                 Convert convert) {
  const int32_t margin = DistanceMargin(job.size);
  // A null result, or a map with nothing left inside its margin, is skipped.
  if (!result || job.rows <= 2 * margin || job.cols <= 2 * margin) return;
  routines::TransformPlane(map[margin] + margin, result.first, job.rows - 2 * margin,
                           job.cols - 2 * margin, map.rowBytes, result.rowBytes, convert);
}

// Turns the last pixel of a map's distances into coverage.
class ThresholdDistance {
 public:
  // At very large sizes the straight step can truncate to 0, so the divisor is kept at 1 or more.
  explicit ThresholdDistance(const ChamferWeights& weights)
      : full_(weights.full), pixel_(weights.straight), scale_(255.0 / std::max(pixel_, 1)) {}

  uint8_t operator()(int32_t distance) const {
    // At size 3 in an 8.8 map the ramp starts at 48960 and is 16320 long, so a distance of 57120
    // gives 127 and anything up to 48960 gives 0.
    return distance >= full_ ? kFull8 : Ramp(std::max(distance - RampStart(), 0));
  }

  // The same on both sides of the edge, which lies one pixel below the first value inside.
  uint8_t Signed(int32_t distance) const {
    // At size 3 a pixel is 8160: the first pixel inside holds 8160 and the first outside 0, and
    // both count as 8160.
    return (*this)(distance > 0 ? distance : pixel_ - distance);
  }

  // Below a size of one pixel, both sides' ramps fall within the pixels of partial coverage.
  uint8_t SignedThin(int32_t distance) const {
    const int32_t start = RampStart();
    if (distance <= 0 || distance >= full_ || distance + start >= pixel_) return Signed(distance);
    return Ramp(distance > start ? start : start - distance);
  }

 private:
  // One pixel short of full, which is the value that stands for the size itself.
  int32_t RampStart() const { return full_ - pixel_; }
  uint8_t Ramp(int32_t rise) const {
    return static_cast<uint8_t>(static_cast<int32_t>(rise * scale_));
  }

  int32_t full_;
  int32_t pixel_;
  double scale_;
};

uint16_t SignedDistanceTo16(int16_t distance) {
  return static_cast<uint16_t>(std::clamp(distance + kFullSigned, 0, kFull88));
}

void ThresholdSignedDistance(const DistanceJob& job, SampleRows<int16_t> map,
                             const ChamferWeights& weights, SampleRows<uint8_t> band) {
  const ThresholdDistance threshold(weights);
  if (job.size >= kFixedOne) {
    WriteResult(job, map, band, [threshold](int16_t value) { return threshold.Signed(value); });
  } else {
    WriteResult(job, map, band, [threshold](int16_t value) { return threshold.SignedThin(value); });
  }
}

}  // namespace

int32_t DistanceMargin(Fixed size) {
  // A size of 2.5 gives 3 + 2 = 5. The sum is 64-bit so that rounding up cannot overflow near the
  // largest size.
  return static_cast<int32_t>((int64_t{size} + kFixedOne - 1) >> kFixedBits) + kChamferReach;
}

void ChokeMask16(const DistanceJob& job, bool smooth, SampleRows<uint16_t> map,
                 SampleRows<uint8_t> distances, SampleRows<uint8_t> choked) {
  const ChamferWeights weights = MakeChamferWeights16(job.size);
  if (smooth) {
    SeedDistanceSmooth(job, map, weights);
  } else {
    // Coverage 255 becomes 65280, the full value, so partial coverage is spread over the whole
    // distance.
    SeedMap(job, map, [](uint8_t coverage) { return coverage << 8; });
  }
  RelaxChokeMap(job, map, weights);
  WriteResult(job, map, distances, [](uint16_t value) { return value >> 8; });
  WriteResult(job, map, choked, ThresholdDistance(weights));
}

void ChokeMask8(const DistanceJob& job, SampleRows<uint8_t> map, SampleRows<uint8_t> choked) {
  // Weights are whole numbers out of 255, so at size 6 a pixel counts 36 instead of 36.43 and the
  // loss grows along a chain.
  const ChamferWeights weights = MakeChamferWeights8(job.size);
  SeedDistanceSmooth(job, map, weights);
  RelaxChokeMap(job, map, weights);
  WriteResult(job, map, choked, ThresholdDistance(weights));
}

void SignedDistanceMap(const DistanceJob& job, SampleRows<int16_t> map,
                       const SignedDistanceOutputs& outputs) {
  const ChamferWeights weights = MakeSignedChamferWeights(job.size);
  SeedDistanceSmooth(job, map, weights, -kFullSigned);
  // Outward steps start from one straight step, the value of the first pixel inside, so the first
  // pixel outside gets 0 and the next minus one pixel. Partly covered pixels stay as seeded.
  RelaxSignedMap(job, map, weights, RelaxOutside{weights.straight}, [&job](int32_t y, int32_t x) {
    return (job.mask[y][x] == kFull8) - (job.mask[y][x] == 0);
  });
  WriteResult(job, map, outputs.field, [](int16_t value) { return SignedDistanceTo16(value); });
  WriteResult(job, map, outputs.field8,
              [](int16_t value) { return SignedDistanceTo16(value) >> 8; });
  ThresholdSignedDistance(job, map, weights, outputs.band);
}

void SignedDistanceMapLinear(const DistanceJob& job, SampleRows<int16_t> map,
                             SampleRows<uint16_t> field) {
  // Coverage 127 becomes -128 and 128 becomes 128, so no seed is 0 and each pixel starts on one
  // side.
  SeedMap(job, map, [](uint8_t coverage) { return (coverage << 8) - kFullSigned; });
  // The map itself tells the side. That holds through both passes because steps above 0 keep
  // positive values positive and negative ones negative.
  RelaxSignedMap(job, map, MakeSignedChamferWeights(job.size), RelaxOutside{0},
                 [map](int32_t y, int32_t x) { return map[y][x]; });
  WriteResult(job, map, field, [](int16_t value) { return SignedDistanceTo16(value); });
}

}  // namespace gvf::fx
