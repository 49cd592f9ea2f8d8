#pragma once

// Reversal of the bytes of each sample of a run, in place and at any alignment.

#include <cstddef>

namespace gvf::routines {

void SwapRun16(void* samples, size_t count);
void SwapRun24(void* samples, size_t count);
void SwapRun32(void* samples, size_t count);
void SwapRun64(void* samples, size_t count);

}  // namespace gvf::routines
