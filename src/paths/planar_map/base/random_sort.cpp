/*
 * Keeps one seed for the whole program and advances it on each draw, so setting the same seed
 * again repeats the numbers.
 */
#include "paths/planar_map/base/random_sort.h"

#include <algorithm>

#include "foundation/math/park_miller.h"

namespace gvf::planar {
namespace {

int32_t currentSeed = 1;

}  // namespace

int32_t seed1(int32_t seed) { return std::exchange(currentSeed, std::max(seed, 1)); }

int32_t rand1() {
  currentSeed = ParkMillerStep(std::max(currentSeed, 1));
  if (currentSeed == 0) currentSeed = kParkMillerModulus;
  return currentSeed;
}

}  // namespace gvf::planar
