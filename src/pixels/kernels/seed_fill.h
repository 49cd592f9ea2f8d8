#pragma once

// Grey-level reconstruction from a seed: every pixel of a mask keeps the strongest value that a
// 4-connected path from the seed can carry to it. A step from q to p first loses the fall of the
// cost plane, if there is one, is then held to mask(p), and with a limit is cut to 0 where the mask
// rises by more than the limit.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// The area that a fill covers; larger areas are cut down to it and the rest is left alone.
inline constexpr int32_t kSeedFillMaxRows = 2600;
inline constexpr int32_t kSeedFillMaxCols = 32767;

// Replaces the mask area by the fill, using `work` (same size) on the way. A seed outside the area
// or on a 0 clears the mask area.
template <class Sample>
void ReconstructFromSeed(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                         int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                         ptrdiff_t costRowBytes, Sample limit);
// The same with the cost plane's falls.
template <class Sample>
void ReconstructWithCost(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                         int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                         ptrdiff_t costRowBytes, Sample limit);
// The same with the rise limit, and with the cost plane's falls when there is one.
template <class Sample>
void ReconstructLimited(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                        int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                        ptrdiff_t costRowBytes, Sample limit);

// A limit below full takes the limited fill; otherwise a cost plane takes the costed one.
template <class Sample>
void SeedFill(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols, int32_t y,
              int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes, ptrdiff_t costRowBytes,
              Sample limit);

inline constexpr auto& SeedFill8 = SeedFill<uint8_t>;
inline constexpr auto& SeedFill16 = SeedFill<uint16_t>;
inline constexpr auto& ReconstructFromSeed8 = ReconstructFromSeed<uint8_t>;
inline constexpr auto& ReconstructFromSeed16 = ReconstructFromSeed<uint16_t>;
inline constexpr auto& ReconstructWithCost8 = ReconstructWithCost<uint8_t>;
inline constexpr auto& ReconstructWithCost16 = ReconstructWithCost<uint16_t>;
inline constexpr auto& ReconstructLimited8 = ReconstructLimited<uint8_t>;
inline constexpr auto& ReconstructLimited16 = ReconstructLimited<uint16_t>;

}  // namespace gvf::kernels
