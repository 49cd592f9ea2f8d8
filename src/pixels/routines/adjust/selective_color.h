#pragma once

// Selective colour. A pixel belongs to several colour ranges, with weights that add up to full
// scale; each channel becomes the weighted mean of what those ranges' tables make of it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf::routines {

enum SelectiveColorRange {
  kReds,
  kYellows,
  kGreens,
  kCyans,
  kBlues,
  kMagentas,
  kWhites,
  kNeutrals,
  kBlacks,
  kSelectiveColorRanges
};

// By range, then channel. A table has 256 entries at 8 bits and kFineTableSize at 16.
template <class Sample>
using SelectiveColorTables = std::array<std::array<const Sample*, 4>, kSelectiveColorRanges>;

// The first three planes count as red, green and blue. The fourth, black, darkens them; when `src3`
// is null, `dst3` and the fourth tables are not used. The outputs may be the inputs.
template <class Sample>
void SelectiveColor(const Sample* src0, const Sample* src1, const Sample* src2, const Sample* src3,
                    Sample* dst0, Sample* dst1, Sample* dst2, Sample* dst3,
                    const SelectiveColorTables<Sample>& tables, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& SelectiveColor8 = SelectiveColor<uint8_t>;
inline constexpr auto& SelectiveColor16 = SelectiveColor<uint16_t>;

}  // namespace gvf::routines
