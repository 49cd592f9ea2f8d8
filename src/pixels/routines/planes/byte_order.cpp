/*
 * Reverses the bytes of each sample in place, for runs of 2, 3, 4 or 8-byte samples. Counts are in
 * samples, not bytes.
 */
#include "pixels/routines/planes/byte_order.h"

#include <utility>

#include "foundation/bytes/byte_swap.h"
#include "pixels/routines/row_loops.h"

namespace gvf::routines {
namespace {

template <class Word, Word (&kSwap)(Word)>
void SwapWords(uint8_t* bytes, size_t count) {
  // `mutable` lets the lambda advance its own copy of `bytes`.
  Vectorized([=]() mutable {
    for (size_t i = 0; i < count; ++i, bytes += sizeof(Word)) {
      StoreSample(bytes, kSwap(LoadSample<Word>(bytes)));
    }
  });
}

}  // namespace

void SwapRun16(void* samples, size_t count) {
  SwapWords<uint16_t, SwapBytes16>(BytesOf(samples), count);
}

void SwapRun24(void* samples, size_t count) {
  uint8_t* group = BytesOf(samples);
  // Reversing three bytes leaves the middle one in place: 1 2 3 becomes 3 2 1.
  for (size_t i = 0; i < count; ++i, group += 3) std::swap(group[0], group[2]);
}

void SwapRun32(void* samples, size_t count) {
  SwapWords<uint32_t, SwapBytes32>(BytesOf(samples), count);
}

void SwapRun64(void* samples, size_t count) {
  SwapWords<uint64_t, SwapBytes64>(BytesOf(samples), count);
}

}  // namespace gvf::routines
