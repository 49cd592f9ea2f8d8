/*
 * Shades a 16-bit height plane into 8-bit highlight and shadow planes, with the unmasked form
 * running the masked one.
 */
#include "pixels/neighborhood/bevel/bevel_rows.h"

namespace gvf {

void BevelShadeRows16(SampleRows<const uint16_t> heights, SampleRows<uint8_t> highlights,
                      SampleRows<uint8_t> shadows, int32_t rows, int32_t cols,
                      const LightTerms& light) {
  // The empty mask tests false, which lights all pixels that are not level.
  BevelShadeRows16Masked(heights, {}, highlights, shadows, rows, cols, light);
}

void BevelShadeRows16Masked(SampleRows<const uint16_t> heights, SampleRows<const uint8_t> mask,
                            SampleRows<uint8_t> highlights, SampleRows<uint8_t> shadows,
                            int32_t rows, int32_t cols, const LightTerms& light) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      // Output row y reads height rows y to y + 2, so heights needs two rows more than the output.
      const auto gradient =
          HeightGradient::Of(heights[y] + x, heights[y + 1] + x, heights[y + 2] + x);
      // The mask is tested before it is indexed, since it may be empty. Level or masked-out pixels
      // are written as 0, not skipped.
      const bool isLit = !gradient.IsLevel() && (!mask || mask[y][x] != 0);
      const auto shade = static_cast<int32_t>(gradient.Shade(light));
      highlights[y][x] = isLit ? HighlightOfShade(shade) : 0;
      shadows[y][x] = isLit ? ShadowOfShade(shade) : 0;
    }
  }
}

}  // namespace gvf
