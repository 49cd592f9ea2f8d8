#pragma once

// Walks an 8-bit mask row a 32-bit word at a time once its address is aligned, so that four
// samples under an empty or a full word are handled at once.

#include <algorithm>
#include <cstdint>

#include "pixels/kernels/kernel_rows.h"

namespace gvf::kernels {

// partial(x) for each sample whose mask is neither 0 nor under a full word, full(x) for each
// sample under a full word; samples with a mask of 0 are skipped.
template <class Partial, class Full>
void ForEachMaskedSample(const uint8_t* mask, int32_t cols, Partial partial, Full full) {
  constexpr uint32_t kFullWord = 0xFFFFFFFF;
  constexpr int32_t kWord = 4;
  const auto misalignment = static_cast<int32_t>(reinterpret_cast<uintptr_t>(mask) & (kWord - 1));
  const int32_t head = std::min((kWord - misalignment) & (kWord - 1), cols);
  int32_t x = 0;
  for (; x < head; ++x) {
    if (mask[x] != 0) partial(x);
  }
  for (; x + kWord <= cols; x += kWord) {
    const uint32_t word = LoadWord(mask + x);
    if (word == 0) continue;
    for (int32_t k = 0; k < kWord; ++k) {
      if (word == kFullWord) {
        full(x + k);
      } else if (mask[x + k] != 0) {
        partial(x + k);
      }
    }
  }
  for (; x < cols; ++x) {
    if (mask[x] != 0) partial(x);
  }
}

}  // namespace gvf::kernels
