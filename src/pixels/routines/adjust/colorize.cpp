/*
 * Replaces each pixel with table entries chosen by a single lightness value. ColorizeRGB and
 * ColorizeCMYK pack their planes and tables into arrays for the shared Colorize loop, which
 * reduces a pixel to its lightness and then looks that up once per plane. All planes share one row
 * step and are overwritten in place.
 */
#include "pixels/routines/adjust/colorize.h"

#include <algorithm>
#include <array>

#include "pixels/routines/tables/fine_table.h"

namespace gvf::routines {
namespace {

template <class Sample, size_t kPlanes>
void Colorize(std::array<Sample*, kPlanes> planes, std::array<const Sample*, kPlanes> tables,
              int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const ptrdiff_t first = y * StepInSamples<Sample>(rowBytes);
    for (ptrdiff_t i = first; i < first + cols; ++i) {
      // The initializer list form of minmax returns copies, so both values outlive the list.
      const auto [min, max] = std::minmax({planes[0][i], planes[1][i], planes[2][i]});
      // The middle colour has no effect: 200, 100 and 40 give (40 + 200) >> 1 = 120.
      Sample lightness = (PinSample16(min) + PinSample16(max)) >> 1;
      if constexpr (kPlanes == 4) {
        // Black has to be read before the loop below, which overwrites it along with the colours.
        lightness = SampleTraits<Sample>::Mul(lightness, PinSample16(planes[3][i]));
      }
      for (size_t k = 0; k < kPlanes; ++k) planes[k][i] = LookUpSample(tables[k], lightness);
    }
  }
}

}  // namespace

template <class Sample>
void ColorizeRGB(Sample* red, Sample* green, Sample* blue, const Sample* table0,
                 const Sample* table1, const Sample* table2, int32_t rows, int32_t cols,
                 ptrdiff_t rowBytes) {
  Colorize<Sample, 3>({red, green, blue}, {table0, table1, table2}, rows, cols, rowBytes);
}
template decltype(ColorizeRGB<uint8_t>) ColorizeRGB<uint8_t>;
template decltype(ColorizeRGB<uint16_t>) ColorizeRGB<uint16_t>;

template <class Sample>
void ColorizeCMYK(Sample* cyan, Sample* magenta, Sample* yellow, Sample* black,
                  const Sample* table0, const Sample* table1, const Sample* table2,
                  const Sample* table3, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  Colorize<Sample, 4>({cyan, magenta, yellow, black}, {table0, table1, table2, table3}, rows, cols,
                      rowBytes);
}
template decltype(ColorizeCMYK<uint8_t>) ColorizeCMYK<uint8_t>;
template decltype(ColorizeCMYK<uint16_t>) ColorizeCMYK<uint16_t>;

}  // namespace gvf::routines
