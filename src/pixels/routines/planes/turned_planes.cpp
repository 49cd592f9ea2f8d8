#include "pixels/routines/planes/turned_planes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace gvf {
namespace routines {
namespace {

// Columns turned at a time, so that what they touch stays in the fastest memory.
constexpr int32_t kStretch = 64;
// 8-bit samples turn in blocks of this side.
constexpr int32_t kBlock = 8;

// The 8 by 8 bytes at `from` turned into those at `to`: byte j of row i becomes byte i of row j.
// Each row is one word, little-endian, whose bytes trade places in pairs, then in pairs of pairs,
// then in halves.
void TurnEightByEight(const uint8_t* from, ptrdiff_t fromStep, uint8_t* to, ptrdiff_t toStep) {
  uint64_t rows[kBlock];
  for (int i = 0; i < kBlock; ++i) std::memcpy(&rows[i], from + i * fromStep, sizeof(uint64_t));
  // The upper parts of `high` and the lower parts of `low` change places.
  const auto trade = [](uint64_t& high, uint64_t& low, int shift, uint64_t lowParts) {
    const uint64_t traded = ((high >> shift) ^ low) & lowParts;
    low ^= traded;
    high ^= traded << shift;
  };
  for (const int i : {0, 2, 4, 6}) trade(rows[i], rows[i + 1], 8, 0x00FF00FF00FF00FF);
  for (const int i : {0, 1, 4, 5}) trade(rows[i], rows[i + 2], 16, 0x0000FFFF0000FFFF);
  for (const int i : {0, 1, 2, 3}) trade(rows[i], rows[i + 4], 32, 0x00000000FFFFFFFF);
  for (int i = 0; i < kBlock; ++i) std::memcpy(to + i * toStep, &rows[i], sizeof(uint64_t));
}

}  // namespace

template <class Sample>
void TurnPlane(const Sample* from, ptrdiff_t fromStep, int32_t rows, int32_t cols, Sample* to,
               ptrdiff_t toStep) {
  constexpr bool kByBlocks =
      std::is_same_v<Sample, uint8_t> && std::endian::native == std::endian::little;
  for (int32_t start = 0; start < cols; start += kStretch) {
    const int32_t end = std::min(cols, start + kStretch);
    int32_t r = 0;
    if constexpr (kByBlocks) {
      for (; r + kBlock <= rows; r += kBlock) {
        int32_t c = start;
        for (; c + kBlock <= end; c += kBlock) {
          TurnEightByEight(from + r * fromStep + c, fromStep, to + c * toStep + r, toStep);
        }
        for (; c < end; ++c) {
          for (int32_t i = r; i < r + kBlock; ++i) to[c * toStep + i] = from[i * fromStep + c];
        }
      }
    }
    for (; r < rows; ++r) {
      for (int32_t c = start; c < end; ++c) to[c * toStep + r] = from[r * fromStep + c];
    }
  }
}

template void TurnPlane<uint8_t>(const uint8_t*, ptrdiff_t, int32_t, int32_t, uint8_t*, ptrdiff_t);
template void TurnPlane<uint16_t>(const uint16_t*, ptrdiff_t, int32_t, int32_t, uint16_t*,
                                  ptrdiff_t);
template void TurnPlane<float>(const float*, ptrdiff_t, int32_t, int32_t, float*, ptrdiff_t);

}  // namespace routines
}  // namespace gvf
