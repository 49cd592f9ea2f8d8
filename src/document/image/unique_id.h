// Identifiers for layers, channels and frames. They look random, so that those of different
// documents rarely meet.

#pragma once

#include <cstdint>

namespace gvf {

// Draws a candidate from 1 to 2^31 - 2, which the caller still tests against those in use. `seed`
// is the caller's own word, 0 at first: it catches up with the clock and grows with each draw, so
// that many draws within one tick do not go over the same candidates again.
uint32_t GenerateUniqueID(uint32_t& seed);

// While this is on the clock is left out, and the identifiers depend on the seed alone.
void SetDeterministicIDs(bool deterministic);
bool AreIDsDeterministic();

}  // namespace gvf
