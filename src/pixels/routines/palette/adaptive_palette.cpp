/*
 * Chooses a palette for a colour histogram, keeping any forced colours. The colour cube is split
 * into boxes, the mean of each box becomes a first guess, and Refinement moves the guesses by
 * weighted k-means before they are rounded to bytes. Forced colours come first in the shared array
 * of centres and keep their values: they attract colours in every pass, but only the centres after
 * them move. An empty histogram still yields one guess, black, when more colours are wanted than
 * forced.
 */
#include "pixels/routines/palette/adaptive_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "foundation/math/saturate.h"
#include "foundation/memory/scoped_array.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::routines {
namespace {

using Center = std::array<float, 3>;
using AxisWeights = std::array<float, 3>;

constexpr AxisWeights kPlainWeights = {1, 1, 1};
// The weights apply to squared differences. They steer which centre is nearest and how wide a
// cluster is; movement is measured with the plain ones.
constexpr AxisWeights kPerceptualWeights = {3, 6, 2};

Center CenterAt(const PaletteColor& color) {
  return {static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2])};
}

float WeightedDistanceSquared(const Center& a, const Center& b, const AxisWeights& weights) {
  float sum = 0;
  for (int k = 0; k < 3; ++k) sum += weights[k] * (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

// Calls visit(colour, count) for every colour that was counted.
template <class Visit>
void ForEachColor(const ColorHistogram& histogram, Visit visit) {
  for (const HistogramEntry& entry : histogram.Used()) {
    if (entry.count > 0) visit(histogram.ColorOf(entry.key), entry.count);
  }
}

struct ColorSum {
  uint64_t population = 0;
  std::array<double, 3> sums = {};

  void Add(const PaletteColor& color, uint64_t count) {
    population += count;
    for (int k = 0; k < 3; ++k) sums[k] += static_cast<double>(count) * color[k];
  }

  Center Mean() const {
    Center mean = {};
    // An empty sum skips the loop and gives 0, 0, 0 instead of dividing by zero.
    for (int k = 0; k < 3 && population > 0; ++k)
      mean[k] = static_cast<float>(sums[k] / population);
    return mean;
  }
};

// ---- First guesses, from splitting the colour cube ----

struct Box {
  PaletteColor min = {0, 0, 0};
  PaletteColor max = {255, 255, 255};  // Inclusive.
  ColorSum content;

  int32_t Extent(int axis) const { return max[axis] - min[axis]; }
  // Every axis must span at least three values, since an octant split halves all of them.
  bool IsSplittable() const { return std::min({Extent(0), Extent(1), Extent(2)}) > 1; }

  // Ties go to the later axis, so a cube is split along axis 2.
  int LongestAxis() const {
    if (Extent(0) > Extent(1) && Extent(0) > Extent(2)) return 0;
    return Extent(1) >= Extent(0) && Extent(1) > Extent(2) ? 1 : 2;
  }

  void KeepHalf(int axis, bool upper) {
    const int32_t middle = (min[axis] + max[axis]) / 2;
    if (upper) {
      min[axis] = middle + 1;
    } else {
      max[axis] = middle;
    }
  }

  void Gather(const ColorHistogram& histogram) {
    // A part starts as a copy of its parent, so the parent's content has to go first. Each call
    // scans the whole histogram.
    content = {};
    ForEachColor(histogram, [this](const PaletteColor& color, uint64_t count) {
      for (int k = 0; k < 3; ++k) {
        if (color[k] < min[k] || color[k] > max[k]) return;
      }
      content.Add(color, count);
    });
  }
};

// The octants of the box, or its halves along the longest axis, without the empty ones.
std::vector<Box> Split(const Box& box, bool intoOctants, const ColorHistogram& histogram) {
  std::vector<Box> parts;
  for (int32_t index = 0; index < (intoOctants ? 8 : 2); ++index) {
    Box part = box;
    if (intoOctants) {
      // Bit `axis` of the index picks the half: index 5 is the upper half of axes 0 and 2 and the
      // lower half of axis 1.
      for (int axis = 0; axis < 3; ++axis) part.KeepHalf(axis, index >> axis & 1);
    } else {
      part.KeepHalf(box.LongestAxis(), index == 1);
    }
    part.Gather(histogram);
    if (part.content.population > 0) parts.push_back(part);
  }
  return parts;
}

// Up to `wanted` boxes, the most populous first.
std::vector<Box> SplitColorCube(const ColorHistogram& histogram, size_t wanted) {
  const auto urge = [](const Box& box) { return box.IsSplittable() ? box.content.population : 0; };
  // Parts take their box's place, so ties go to the first leaf of a depth-first walk.
  std::vector<Box> boxes(1);
  boxes[0].Gather(histogram);
  while (boxes.size() < wanted) {
    const auto box = std::max_element(
        boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return urge(a) < urge(b); });
    if (urge(*box) == 0) break;
    // Octants add at most seven boxes and halves at most one, so the count never passes `wanted`:
    // for 16 it can go 1, 8, 15, 16. When all colours fall in one part the count stays, but the
    // box has shrunk, so the loop still ends.
    const std::vector<Box> parts = Split(*box, boxes.size() + 8 <= wanted, histogram);
    boxes.insert(boxes.erase(box), parts.begin(), parts.end());
  }
  std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
    return a.content.population > b.content.population;
  });
  return boxes;
}

// ---- Refinement by weighted k-means ----

// The colours that are nearest to one centre.
struct Cluster {
  struct Member {
    Center color = {};
    uint64_t count = 0;
  };

  ColorSum content;
  double sumOfDistances = 0;
  double sumOfSquares = 0;
  Member commonest;
  Member runnerUp;
  bool reseeded = false;

  void Add(const PaletteColor& color, uint64_t count, double distanceSquared) {
    content.Add(color, count);
    sumOfSquares += count * distanceSquared;
    sumOfDistances += count * std::sqrt(distanceSquared);
    // A new colour enters as runner-up and is swapped up if it beats the commonest. Counts 5, 9, 7
    // leave 9 and 7.
    if (count > runnerUp.count) runnerUp = {CenterAt(color), count};
    if (runnerUp.count > commonest.count) std::swap(runnerUp, commonest);
  }

  // The variance of the distances; 0 when there is no second colour to give away.
  double Spread() const {
    // A runner-up means at least two pixels, so population - 1 is not zero. A cluster already
    // split in this pass reports 0 and is not split again.
    if (reseeded || runnerUp.count == 0) return 0;
    const auto population = static_cast<double>(content.population);
    return (sumOfSquares - sumOfDistances * sumOfDistances / population) / (population - 1);
  }
};

class Refinement {
 public:
  Refinement(const ColorHistogram& histogram, std::span<Center> centers, size_t fixedCount,
             const AxisWeights& weights)
      : histogram_(histogram), centers_(centers), fixedCount_(fixedCount), weights_(weights) {}

  void Run() {
    // Reseeding can undo what moving has gained, so the passes need not settle.
    constexpr int kMaxPasses = 256;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
      kCoreSuite.testAbort();
      FormClusters();
      if (MoveCenters()) return;
    }
  }

 private:
  void FormClusters() {
    clusters_.assign(centers_.size(), {});
    ForEachColor(histogram_, [this](const PaletteColor& color, uint64_t count) {
      size_t nearest = 0;
      // Larger than any distance, which is at most 11 * 255^2 = 715275, so the first centre is
      // always accepted. Ties stay with the lower index, which favours the forced colours.
      float nearestDistance = 1e8f;
      for (size_t i = 0; i < centers_.size(); ++i) {
        const float distance = WeightedDistanceSquared(centers_[i], CenterAt(color), weights_);
        if (distance < nearestDistance) {
          nearest = i;
          nearestDistance = distance;
        }
      }
      clusters_[nearest].Add(color, count, nearestDistance);
    });
  }

  // True once the centres have settled.
  bool MoveCenters() {
    constexpr double kSettledMovement = 0.0625;
    bool reseeded = false;
    double movement = 0;
    for (size_t i = fixedCount_; i < centers_.size(); ++i) {
      if (clusters_[i].content.population == 0) {
        // Reseeding may place a centre that this loop has yet to reach; the check below then keeps
        // the mean from overwriting it.
        reseeded |= Reseed(centers_[i]);
      } else if (!clusters_[i].reseeded) {
        const Center mean = clusters_[i].content.Mean();
        movement += std::sqrt(WeightedDistanceSquared(centers_[i], mean, kPlainWeights));
        centers_[i] = mean;
      }
    }
    // The average move per free centre must be at most 1/16 of a level. There has to be at least
    // one free centre, or this would divide by zero.
    return !reseeded && movement / (centers_.size() - fixedCount_) <= kSettledMovement;
  }

  // Puts a centre that no colour wants into the cluster of the widest spread, if there is one.
  bool Reseed(Center& idle) {
    const auto widest = std::max_element(
        clusters_.begin(), clusters_.end(),
        [](const Cluster& a, const Cluster& b) { return a.Spread() < b.Spread(); });
    if (widest->Spread() <= 0) return false;
    widest->reseeded = true;

    const size_t index = widest - clusters_.begin();
    const Center first = widest->commonest.color;
    const Center second = widest->runnerUp.color;
    // A fixed centre can't move, so the idle one takes whichever of the two commonest colours lies
    // farther from it. Otherwise the two centres take one colour each.
    if (index < fixedCount_) {
      const auto gap = [&](const Center& color) {
        return WeightedDistanceSquared(centers_[index], color, kPlainWeights);
      };
      idle = gap(first) >= gap(second) ? first : second;
    } else {
      centers_[index] = first;
      idle = second;
    }
    return true;
  }

  const ColorHistogram& histogram_;
  std::span<Center> centers_;
  size_t fixedCount_;
  AxisWeights weights_;
  std::vector<Cluster> clusters_;
};

}  // namespace

void BuildAdaptivePalette(const ColorHistogram& histogram, const Palette& forced, Palette& palette,
                          int32_t wanted, bool perceptual) {
  const int32_t forcedCount = std::clamp(forced.count, 0, Palette::kMaxColors);
  // Forced colours within the palette's limit are kept even if fewer colours are wanted.
  wanted = std::clamp(wanted, forcedCount, Palette::kMaxColors);

  const ScopedArray<Center> centers(new Center[wanted]);
  int32_t count = 0;
  for (; count < forcedCount; ++count) centers[count] = CenterAt(forced.At(count));
  if (wanted > forcedCount) {
    // There may be fewer boxes than asked for, but there is at least one, as Refinement needs.
    for (const Box& box : SplitColorCube(histogram, wanted - forcedCount)) {
      centers[count++] = box.content.Mean();
    }
    Refinement(histogram, {centers.get(), centers.get() + count}, forcedCount,
               perceptual ? kPerceptualWeights : kPlainWeights)
        .Run();
  }

  // `forced` has been read in full by now, so it may be the same object as `palette`.
  palette = {};
  const auto round = [](float value) { return SaturateCast<uint8_t>(value + 0.5); };
  for (int32_t i = 0; i < count; ++i) {
    palette.Append({round(centers[i][0]), round(centers[i][1]), round(centers[i][2])});
  }
  OrderPaletteByHue(palette, forcedCount);
}

}  // namespace gvf::routines
