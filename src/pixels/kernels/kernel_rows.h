#pragma once

// How the kernels step through caller memory. Strides are signed byte distances; a 16-bit kernel
// rounds them down to whole samples, a float kernel to whole words, before it uses them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace gvf::kernels {

template <class Sample>
constexpr ptrdiff_t AlignedStride(ptrdiff_t bytes) {
  return bytes & ~static_cast<ptrdiff_t>(sizeof(Sample) - 1);
}

// Row `row` of memory whose rows lie `rowBytes` apart; the stride is first rounded as above.
template <class Sample>
Sample* RowOf(Sample* first, ptrdiff_t row, ptrdiff_t rowBytes) {
  using Byte = std::conditional_t<std::is_const_v<Sample>, const uint8_t, uint8_t>;
  return reinterpret_cast<Sample*>(reinterpret_cast<Byte*>(first) +
                                   row * AlignedStride<std::remove_const_t<Sample>>(rowBytes));
}

// An index that a table gives as unsigned, less an origin: the difference is a signed 32-bit
// offset, which may well be negative.
constexpr ptrdiff_t IndexFrom(uint32_t entry, int32_t origin) {
  return static_cast<int32_t>(entry - static_cast<uint32_t>(origin));
}

inline uint32_t LoadWord(const void* address) {
  uint32_t word;
  std::memcpy(&word, address, sizeof word);
  return word;
}

inline void StoreWord(void* address, uint32_t word) { std::memcpy(address, &word, sizeof word); }

// Calls run.template operator()<k>() for the first k of kValues that equals `value`, or for
// kOtherwise when none does, so that a loop is built for each value that it may meet.
template <int kOtherwise, int... kValues, class Run>
void WithConstant(int value, const Run& run) {
  const bool met = ((value == kValues && (run.template operator()<kValues>(), true)) || ...);
  if (!met) run.template operator()<kOtherwise>();
}

}  // namespace gvf::kernels
