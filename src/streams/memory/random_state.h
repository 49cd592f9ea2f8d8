// The state of a random generator, kept in a memory block.

#pragma once

#include "foundation/math/subtractive_random.h"
#include "streams/memory/mem_block.h"

namespace gvf {

// Moves `block` to a new block.
inline void SaveState(const SubtractiveRandom& generator, MemBlock& block) {
  block = NewMemBlockFromBytes(sizeof(SavedRandomState), generator.SaveState().data());
}

inline void RestoreState(SubtractiveRandom& generator, const MemBlock& block) {
  generator.RestoreState(StConstMemBlockLock(block).Bytes());
}

}  // namespace gvf
