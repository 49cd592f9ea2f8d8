// Approximate distances by steps within a 5 by 5 window. A map is relaxed in place: each pixel
// takes the best of its own value and of every neighbour's value one step further on.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/math/fixed.h"
#include "pixels/neighborhood/sample_rows.h"
#include "pixels/routines/vectorized.h"

namespace gvf::fx {

// The outer rows and columns of a map, which are read but never relaxed.
inline constexpr int32_t kChamferReach = 2;

// The lengths of the steps, in a map whose full value is reached one pixel beyond `size`.
struct ChamferWeights {
  ChamferWeights(Fixed size, int32_t fullValue);

  int32_t full;
  double unit;  // One pixel.
  int32_t straight;
  int32_t diagonal;
  int32_t doubleStraight;
  int32_t knight;
  int32_t doubleDiagonal;
};

// Distances into a shape: whatever is not above 0 is the outside that they are measured from.
struct RelaxInside {
  template <class T>
  static T Best(T a, T b) {
    return std::min(a, b);
  }
  int32_t Step(int32_t from, int32_t weight) const { return std::max(from, 0) + weight; }
};

// Distances out of a shape, as negative numbers: whatever is not below `edge` is the inside.
struct RelaxOutside {
  template <class T>
  static T Best(T a, T b) {
    return std::max(a, b);
  }
  int32_t Step(int32_t from, int32_t weight) const { return std::min(from, edge) - weight; }

  int32_t edge;
};

// A pass runs along a row in the direction `ahead`, +1 or -1. Only the two neighbours behind a
// pixel change meanwhile, so the other 22 can be settled for the whole row first, as vectors.
template <class Rule, class Sample>
void BestOfSettledNeighbors(Rule rule, ChamferWeights weights, SampleRows<const Sample> pixels,
                            ptrdiff_t ahead, int32_t count, int32_t* best) {
  Vectorized(
      [=](int32_t* __restrict settled) {
        const Sample* row = pixels[0];
        const Sample* up = pixels[-1];
        const Sample* down = pixels[1];
        const Sample* twoUp = pixels[-2];
        const Sample* twoDown = pixels[2];
        for (ptrdiff_t x = 0; x < count; ++x) {
          const auto near = [=](ptrdiff_t dx) { return Rule::Best(up[x + dx], down[x + dx]); };
          const auto far = [=](ptrdiff_t dx) { return Rule::Best(twoUp[x + dx], twoDown[x + dx]); };
          const Sample knight =
              Rule::Best(Rule::Best(near(-2), near(2)), Rule::Best(far(-1), far(1)));

          int32_t value = rule.Step(knight, weights.knight);
          const auto offer = [&](Sample from, int32_t weight) {
            value = Rule::Best(value, rule.Step(from, weight));
          };
          offer(Rule::Best(near(0), row[x + ahead]), weights.straight);
          offer(Rule::Best(far(0), row[x + 2 * ahead]), weights.doubleStraight);
          offer(Rule::Best(near(-1), near(1)), weights.diagonal);
          offer(Rule::Best(far(-2), far(2)), weights.doubleDiagonal);
          settled[x] = Rule::Best(value, int32_t{row[x]});
        }
      },
      best);
}

// The pixel's new value, from its best settled neighbour and the two values behind it.
template <class Rule>
int32_t FinishRelaxing(Rule rule, const ChamferWeights& weights, int32_t settled, int32_t behind,
                       int32_t twoBehind) {
  return Rule::Best(Rule::Best(settled, rule.Step(twoBehind, weights.doubleStraight)),
                    rule.Step(behind, weights.straight));
}

}  // namespace gvf::fx
