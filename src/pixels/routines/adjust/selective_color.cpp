/*
 * Recolours each pixel by averaging table lookups, weighted by how much the pixel belongs to each
 * colour range. SelectiveColor gathers a pixel, SharesOf divides it among five ranges with the
 * help of HueRanges, and every channel is then looked up in the tables of those ranges. The shares
 * always add up to kFull, which is why dividing by kFull gives a true average.
 */
#include "pixels/routines/adjust/selective_color.h"

#include <algorithm>
#include <utility>

#include "pixels/routines/tables/fine_table.h"

namespace gvf::routines {
namespace {

struct Share {
  SelectiveColorRange range;
  int32_t weight;
};

// The primary and the secondary colour between which the hue lies.
std::pair<SelectiveColorRange, SelectiveColorRange> HueRanges(int32_t red, int32_t green,
                                                              int32_t blue) {
  // Blue is least here, so the secondary is yellow. Below, the least is red or green. Where two
  // colours tie, the range picked arbitrarily gets a share of 0.
  if (red >= blue && green >= blue) return {red >= green ? kReds : kGreens, kYellows};
  if (green > red) return {green >= blue ? kGreens : kBlues, kCyans};
  return {red >= blue ? kReds : kBlues, kMagentas};
}

template <class Sample>
std::array<Share, 5> SharesOf(const std::array<Sample, 4>& pixel) {
  using Traits = SampleTraits<Sample>;
  const auto [red, green, blue, black] = pixel;
  const auto [least, greatest] = std::minmax({red, green, blue});
  const int32_t min = Traits::Mul(least, black);
  const int32_t mid = Traits::Mul(red + green + blue - least - greatest, black);
  const int32_t max = Traits::Mul(greatest, black);

  const auto [primary, secondary] = HueRanges(red, green, blue);
  // Whites need min above half scale and blacks need max below it, so at most one of them is
  // nonzero.
  const int32_t whites = std::max(0, 2 * min - Traits::kFull);
  const int32_t blacks = std::max(0, Traits::kFull - 2 * max);
  // At 8 bits, a min, mid and max of 40, 150 and 200 give 50 to the primary, 110 to the secondary
  // and 95 to the neutrals, 255 in all.
  return {{{primary, max - mid},
           {secondary, mid - min},
           {kWhites, whites},
           {kBlacks, blacks},
           {kNeutrals, Traits::kFull - (max - min) - whites - blacks}}};
}

}  // namespace

template <class Sample>
void SelectiveColor(const Sample* src0, const Sample* src1, const Sample* src2, const Sample* src3,
                    Sample* dst0, Sample* dst1, Sample* dst2, Sample* dst3,
                    const SelectiveColorTables<Sample>& tables, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  constexpr uint32_t kFull = SampleTraits<Sample>::kFull;
  const std::array src = {src0, src1, src2, src3};
  const std::array dst = {dst0, dst1, dst2, dst3};
  // A null src3 selects RGB, and dst3 is then never touched.
  const size_t channels = src3 ? 4 : 3;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      // Without a black plane, black stays at full scale, which stands for no black ink. The whole
      // pixel is copied before any store, so the outputs may be the inputs.
      std::array<Sample, 4> pixel = {0, 0, 0, kFull};
      for (size_t k = 0; k < channels; ++k)
        pixel[k] = PinSample16(RowAt(src[k], y, srcRowBytes)[x]);
      const auto shares = SharesOf(pixel);
      for (size_t k = 0; k < channels; ++k) {
        // Starting at half the divisor rounds the average to nearest.
        uint32_t sum = kFull / 2;
        for (const auto [range, weight] : shares) {
          sum += weight * LookUpSample(tables[range][k], pixel[k]);
        }
        RowAt(dst[k], y, dstRowBytes)[x] = sum / kFull;
      }
    }
  }
}
template decltype(SelectiveColor<uint8_t>) SelectiveColor<uint8_t>;
template decltype(SelectiveColor<uint16_t>) SelectiveColor<uint16_t>;

}  // namespace gvf::routines
