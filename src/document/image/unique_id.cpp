/*
 * Runs the caller's seed through a Park-Miller step; one flag for the whole program decides
 * whether the clock may push that seed forward first.
 */
#include "document/image/unique_id.h"

#include <algorithm>

#include "foundation/math/park_miller.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {
namespace {

bool areIDsDeterministic = false;

}  // namespace

uint32_t GenerateUniqueID(uint32_t& seed) {
  if (!areIDsDeterministic) seed = std::max(seed, GetTicks());
  // The step turns 0 into 0, so a first seed of 0 takes a second round.
  int32_t id = 0;
  while (id == 0) id = ParkMillerStep(static_cast<int32_t>(seed++));
  return static_cast<uint32_t>(id);
}

void SetDeterministicIDs(bool deterministic) { areIDsDeterministic = deterministic; }

bool AreIDsDeterministic() { return areIDsDeterministic; }

}  // namespace gvf
